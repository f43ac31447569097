#pragma once

#include <QWidget>

namespace ombrel {

class AdaptiveColor;

// A filled circle of one colour, resolved for the scheme at every paint; nothing is drawn
// until a colour is set. `inset` keeps the circle that far inside the widget's square.
class ColorDot : public QWidget
{
public:
    ColorDot(int size, qreal inset, QWidget *parent = nullptr);

    // Not owned; must outlive the dot.
    void setColor(const AdaptiveColor *color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_inset = 0;
    const AdaptiveColor *m_color = nullptr;
};

} // namespace ombrel
