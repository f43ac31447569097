#pragma once

#include <QSize>
#include <QWidget>

namespace ombrel {

// The four dots of the current set, the first `filled` in the accent colour.
class SessionDots : public QWidget
{
    Q_OBJECT

public:
    explicit SessionDots(QWidget *parent = nullptr);
    void setFilled(int filled);
    [[nodiscard]] int filled() const { return m_filled; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_filled = 0;
};

} // namespace ombrel
