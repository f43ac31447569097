#pragma once

#include <QWidget>

class QTimer;

namespace ombrel {

// A small indeterminate progress indicator: twelve ticks in the muted colour, the brightest
// going round while it is shown. Read as a busy progress bar.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    explicit Spinner(int size, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    int m_step = 0;
    QTimer *m_timer;
};

} // namespace ombrel
