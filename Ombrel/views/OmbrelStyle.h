#pragma once

#include <QProxyStyle>

namespace ombrel {

// The look of the stock controls in the design's colours, over the Fusion style so that it is
// the same on every desktop: push buttons and their segmented groups, flat and tool buttons with
// a hover, one keyboard-focus ring, progress bars, scroll bars, and disclosure headers that look
// the same open or closed. Colours come from the widget's palette (see ViewKit::setPagePalette)
// and the theme, resolved at each drawing, so a change of scheme needs only a repaint.
class OmbrelStyle : public QProxyStyle
{
    Q_OBJECT
public:
    OmbrelStyle();

    // Makes this the application's style unless it already is.
    static void install();

    // A button of a segmented control: its place in the row ("first", "middle", "last") as the
    // dynamic property kSegmentProperty.
    static constexpr const char *kSegmentProperty = "ombrelSegment";

    void drawPrimitive(PrimitiveElement element,
                       const QStyleOption *option,
                       QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element,
                     const QStyleOption *option,
                     QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control,
                            const QStyleOptionComplex *option,
                            QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    [[nodiscard]] QSize sizeFromContents(ContentsType type,
                                         const QStyleOption *option,
                                         const QSize &contents,
                                         const QWidget *widget = nullptr) const override;
    [[nodiscard]] int pixelMetric(PixelMetric metric,
                                  const QStyleOption *option = nullptr,
                                  const QWidget *widget = nullptr) const override;
};

} // namespace ombrel
