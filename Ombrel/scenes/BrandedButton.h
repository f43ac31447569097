#pragma once

#include <QPushButton>

namespace ombrel {

// The brand's action button: a medium 13-pixel label in onAccent on an ink rounded rectangle
// (radius 5), padded 21 by 10. The fill is ink at 45 % while disabled (pressed or not), 76 %
// while pressed, else opaque.
class BrandedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BrandedButton(const QString &text, QWidget *parent = nullptr);

    [[nodiscard]] static qreal backgroundOpacity(bool enabled, bool pressed);
    [[nodiscard]] static QFont labelFont();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ombrel
