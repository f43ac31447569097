#pragma once

#include <QAbstractButton>

namespace ombrel {

// A settings switch: its text on the leading side and a rounded track with a knob on the
// trailing side, the track in the accent colour while on. Checkable; Space toggles it.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString &text, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int kTrackWidth = 34;
    static constexpr int kTrackHeight = 20;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;

private:
    // Where the track is drawn.
    [[nodiscard]] QRectF trackRect() const;
};

} // namespace ombrel
