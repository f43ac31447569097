#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace ombrel {

class LandscapeArt;
class OliveBreeze;

// Paints the landscape backdrop into `bounds`: `art` fitted to its aspect ratio against the
// trailing edge, the clip's current `patch` (may be null) over its place on the art with softened
// edges, the whole fading out towards the left, at the right end and at the top and bottom, at
// 86 % opacity. `blend` is how it lies on what is behind: the card draws the light art with
// Darken and the dark art with Lighten, so that the art's own ground never shows as a box on the
// paper. Nothing is painted without art.
void paintQuietLandscape(QPainter &painter,
                         const QRectF &bounds,
                         const QImage &art,
                         const QImage *patch,
                         QPainter::CompositionMode blend = QPainter::CompositionMode_SourceOver);

// Where the clip's patch lies for art drawn into `artRect`.
[[nodiscard]] QRectF landscapePatchRect(const QRectF &artRect);

// The backdrop as a widget: the inked art in the light appearance, the still art otherwise, and
// the clip over it unless reduced motion is asked for or there is no clip. The clip plays only
// while the window is active and is made anew, with the other tint, when the appearance changes.
// It takes no input and is transparent to the mouse.
class QuietLandscape : public QWidget
{
    Q_OBJECT
public:
    explicit QuietLandscape(QWidget *parent = nullptr);
    // `art` is not owned and must outlive the widget.
    QuietLandscape(const LandscapeArt &art, QWidget *parent = nullptr);
    ~QuietLandscape() override;

    void setReduceMotion(bool reduce);
    [[nodiscard]] bool reduceMotion() const { return m_reduceMotion; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] bool isLight() const;
    [[nodiscard]] bool isActive() const;
    void updateBreeze();

    const LandscapeArt &m_art;
    bool m_reduceMotion = false;
    // The clip's player, named "landscapeClip", or none (reduced motion, no clip, or not shown).
    QPointer<OliveBreeze> m_breeze;
};

} // namespace ombrel
