/*
 * Draws a landscape picture, with a video clip's current frame laid over part of it, behind other
 * content. The art and the softened patch are first composed on a transparent off-screen image,
 * then the fades cut its alpha, and only the finished layer is blended onto the caller's painter.
 * The widget around this holds at most one clip player. Show, hide, activation, palette and
 * appearance changes all lead to updateBreeze(), which decides whether that player exists, has the
 * right tint and runs.
 */
#include "scenes/QuietLandscape.h"

#include "SystemColorScheme.h"
#include "scenes/LandscapeArt.h"
#include "scenes/OliveBreeze.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

namespace ombrel {

namespace {

// Multiplies the layer's alpha by a gradient that is clear at both ends and opaque inside
// [inset, 1 - inset] of the rectangle, along x or y.
void applyEdgeFade(QPainter &painter, const QRectF &rect, Qt::Orientation along, qreal inset)
{
    QLinearGradient fade(rect.topLeft(),
                         along == Qt::Horizontal ? rect.topRight() : rect.bottomLeft());
    fade.setColorAt(0, Qt::transparent);
    fade.setColorAt(inset, Qt::black);
    fade.setColorAt(1 - inset, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    // DestinationIn keeps the colours already drawn and multiplies their alpha by the gradient's,
    // so black only stands for opaque here. Calling this once along x and once along y multiplies
    // the two fades in the corners.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(rect, fade);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// At least one pixel each way, because a zero-sized QImage is null and a QPainter cannot open on
// it. A width of 300.4 at ratio 2 gives 601 pixels. With the device pixel ratio set, painters on
// the layer work in logical coordinates.
QImage transparentLayer(const QSizeF &size, qreal ratio)
{
    QImage layer(qMax(1, qRound(size.width() * ratio)),
                 qMax(1, qRound(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    return layer;
}

} // namespace

QRectF landscapePatchRect(const QRectF &artRect)
{
    const qreal w = artRect.width();
    const qreal h = artRect.height();
    return {artRect.x() + w * LandscapeArt::kPatchX / LandscapeArt::kArtWidth,
            artRect.y() + h * LandscapeArt::kPatchY / LandscapeArt::kArtHeight,
            w * LandscapeArt::kPatchWidth / LandscapeArt::kArtWidth,
            h * LandscapeArt::kPatchHeight / LandscapeArt::kArtHeight};
}

void paintQuietLandscape(QPainter &painter,
                         const QRectF &bounds,
                         const QImage &art,
                         const QImage *patch,
                         QPainter::CompositionMode blend)
{
    if (art.isNull() || bounds.width() <= 0 || bounds.height() <= 0)
        return;
    const qreal W = bounds.width();
    const qreal H = bounds.height();
    const QSizeF artSize = QSizeF(art.size()) / art.devicePixelRatio();
    const qreal scale = qMin(W / artSize.width(), H / artSize.height());
    const QSizeF fitted = artSize * scale;
    // The art touches the right edge and is centred vertically: a 300 × 200 art in 600 × 200
    // bounds has scale min(2, 1) = 1 and starts at x = 300. These are the layer's own coordinates;
    // the bounds' position comes in only at the final draw.
    const QRectF artRect(
        W - fitted.width(), (H - fitted.height()) / 2, fitted.width(), fitted.height());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    QImage layer = transparentLayer(bounds.size(), ratio);
    QPainter on(&layer);
    on.setRenderHint(QPainter::SmoothPixmapTransform);
    on.drawImage(artRect, art);

    if (patch && !patch->isNull()) {
        const QRectF patchRect = landscapePatchRect(artRect);
        QImage patchLayer = transparentLayer(patchRect.size(), ratio);
        QPainter onPatch(&patchLayer);
        onPatch.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF local(QPointF(0, 0), patchRect.size());
        // Stretched to the patch whatever the clip's own aspect ratio.
        onPatch.drawImage(local, *patch);
        // Faded on a layer of its own, since DestinationIn on the shared layer would cut the art
        // underneath too.
        applyEdgeFade(onPatch, local, Qt::Horizontal, 0.02);
        applyEdgeFade(onPatch, local, Qt::Vertical, 0.05);
        onPatch.end();
        on.drawImage(patchRect.topLeft(), patchLayer);
    }

    const QRectF whole(0, 0, W, H);
    // Clear up to 28 % of the width, in full from 60 %, and out again over the last 8 %, so
    // that the card's right edge never cuts it.
    QLinearGradient sideFade(QPointF(0, 0), QPointF(W, 0));
    sideFade.setColorAt(0, Qt::transparent);
    sideFade.setColorAt(0.28, Qt::transparent);
    sideFade.setColorAt(0.6, Qt::black);
    sideFade.setColorAt(0.92, Qt::black);
    sideFade.setColorAt(1, Qt::transparent);
    on.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    on.fillRect(whole, sideFade);
    applyEdgeFade(on, whole, Qt::Vertical, 0.12);
    on.end();

    painter.save();
    // Scales the caller's opacity instead of replacing it: 0.5 on entry becomes 0.43.
    painter.setOpacity(painter.opacity() * 0.86);
    painter.setCompositionMode(blend);
    painter.drawImage(bounds.topLeft(), layer);
    painter.restore();
}

QuietLandscape::QuietLandscape(QWidget *parent)
    : QuietLandscape(LandscapeArt::current(), parent)
{}

QuietLandscape::QuietLandscape(const LandscapeArt &art, QWidget *parent)
    : QWidget(parent)
    , m_art(art)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&AppearanceResolver::current(), &AppearanceResolver::changed, this, [this] {
        updateBreeze();
        update();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] { updateBreeze(); });
}

QuietLandscape::~QuietLandscape() = default;

void QuietLandscape::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    updateBreeze();
    update();
}

bool QuietLandscape::isLight() const
{
    return drawingScheme(this) == ColorScheme::light;
}

bool QuietLandscape::isActive() const
{
    return isVisible() && window()->isActiveWindow() &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Brings the clip player in line with the current state, so it can be called repeatedly. A player
// that is unwanted or has the old tint goes first, then a missing one is made, and whichever
// remains is told whether it is active.
void QuietLandscape::updateBreeze()
{
    const bool wanted = isVisible() && !m_reduceMotion && !m_art.videoPath().isEmpty();
    if (m_breeze && (!wanted || m_breeze->isLight() != isLight())) {
        delete m_breeze;
        m_breeze = nullptr;
    }
    if (wanted && !m_breeze) {
        m_breeze = new OliveBreeze(m_art.videoPath(), isLight(), this);
        connect(m_breeze, &OliveBreeze::frameChanged, this, qOverload<>(&QWidget::update));
    }
    if (m_breeze)
        m_breeze->setActive(isActive());
}

void QuietLandscape::paintEvent(QPaintEvent *)
{
    const QImage &art = isLight() ? m_art.inked() : m_art.still();
    QPainter painter(this);
    const QImage *patch = m_breeze && !m_breeze->frame().isNull() ? &m_breeze->frame() : nullptr;
    paintQuietLandscape(painter,
                        rect(),
                        art,
                        patch,
                        isLight() ? QPainter::CompositionMode_Darken
                                  : QPainter::CompositionMode_Lighten);
}

void QuietLandscape::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateBreeze();
}

// An explicit hide delivers this event with isVisible() already false, so the player is deleted
// rather than only made inactive; the next show makes another.
void QuietLandscape::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateBreeze();
}

void QuietLandscape::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange)
        updateBreeze();
}

} // namespace ombrel
