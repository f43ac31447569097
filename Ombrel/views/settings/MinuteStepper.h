#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace ombrel {

// A whole number of minutes with − and + beside its label ("Focus: 25 minutes"). It keeps no
// value: it reads through `read` and writes one step through `write`, then reads again, so it
// shows whatever its owner holds. The steps stop at the range's ends.
class MinuteStepper : public QWidget
{
    Q_OBJECT

public:
    MinuteStepper(const QString &title,
                  int minimum,
                  int maximum,
                  std::function<int()> read,
                  std::function<void(int)> write,
                  QWidget *parent = nullptr);

    void refresh();
    void stepUp();
    void stepDown();

    [[nodiscard]] int value() const { return m_read(); }
    [[nodiscard]] QLabel *label() const { return m_label; }
    [[nodiscard]] QToolButton *upButton() const { return m_up; }
    [[nodiscard]] QToolButton *downButton() const { return m_down; }

private:
    QString m_title;
    int m_minimum;
    int m_maximum;
    std::function<int()> m_read;
    std::function<void(int)> m_write;
    QLabel *m_label;
    QToolButton *m_down;
    QToolButton *m_up;
};

} // namespace ombrel
