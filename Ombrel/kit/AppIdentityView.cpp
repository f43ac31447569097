/*
 * Shows an application's icon with its name beside it and fills in what the provider knows later.
 * The constructor and each provider revision request a load, which runs from the event loop and
 * stores the presentation. The accessible name, the size hint and the painting then all read that
 * one stored value. Until it arrives, or when it holds no usable icon, painting falls back to the
 * drawn symbol.
 */
#include "kit/AppIdentityView.h"

#include "OmbrelTheme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

namespace ombrel {

// A size below 1 is raised to 1, so the icon frame keeps a positive side. A null provider selects
// the current one.
AppIdentityView::AppIdentityView(const QString &bundleID,
                                 const QString &name,
                                 bool iconOnly,
                                 int size,
                                 AppIconProvider *provider,
                                 QWidget *parent)
    : QWidget(parent)
    , m_bundleID(bundleID)
    , m_name(name)
    , m_iconOnly(iconOnly)
    , m_size(qMax(1, size))
    , m_provider(provider ? provider : &AppIconProvider::current())
{
    if (!m_iconOnly)
        setToolTip(Qt::convertFromPlainText(m_name, Qt::WhiteSpaceNormal));
    setAccessibleName(displayedName());
    connect(m_provider, &AppIconProvider::revisionChanged, this, &AppIdentityView::scheduleLoad);
    scheduleLoad();
}

QString AppIdentityView::displayedName(const QString &bundleID,
                                       const QString &name,
                                       const std::optional<AppPresentation> &presentation)
{
    if (name == bundleID && presentation && presentation->name)
        return *presentation->name;
    return name;
}

QString AppIdentityView::displayedName() const
{
    return displayedName(m_bundleID, m_name, m_presentation);
}

// Folds a burst of requests into one load: three revisions signalled before the event loop runs
// again lead to a single call. The timer is bound to this widget, so a pending load is dropped if
// the widget is destroyed first.
void AppIdentityView::scheduleLoad()
{
    if (m_loadScheduled)
        return;
    m_loadScheduled = true;
    QTimer::singleShot(0, this, &AppIdentityView::load);
}

void AppIdentityView::load()
{
    // Cleared before the provider is asked, so that a revision signalled during the call schedules
    // another load instead of being swallowed.
    m_loadScheduled = false;
    if (!m_provider)
        return;
    m_presentation = m_provider->presentation(m_bundleID);
    setAccessibleName(displayedName());
    // The size hint measures the displayed name, which the new presentation may have changed.
    updateGeometry();
    update();
}

QString AppIdentityView::shownName() const
{
    if (m_iconOnly)
        return {};
    // At width 100 and size 24 the name gets 100 - 24 - 10 = 66 pixels; a widget narrower than the
    // icon and gap gives 0.
    const int room = qMax(0, width() - m_size - kSpacing);
    return fontMetrics().elidedText(displayedName(), Qt::ElideRight, room);
}

QRectF AppIdentityView::iconFrame() const
{
    return {0, (height() - m_size) / 2.0, qreal(m_size), qreal(m_size)};
}

QSize AppIdentityView::sizeHint() const
{
    if (m_iconOnly)
        return {m_size, m_size};
    // The whole-pixel advance can fall short of the text's real width, which the cut then
    // shortens by a letter: room for the fractional width, rounded up.
    const QFontMetricsF metrics(font());
    // A text 57.3 pixels wide reserves 58 + 1 = 59, so with a 24 pixel icon the hint is 24 + 10 +
    // 59 = 93 wide.
    const int text = int(std::ceil(metrics.horizontalAdvance(displayedName()))) + 1;
    return {m_size + kSpacing + text, qMax(m_size, int(std::ceil(metrics.height())))};
}

QSize AppIdentityView::minimumSizeHint() const
{
    return {m_size, m_size};
}

void paintAppSymbol(QPainter &painter, const QRectF &frame, const QColor &color)
{
    const QRectF inner = frame.adjusted(AppIdentityView::kSymbolInset,
                                        AppIdentityView::kSymbolInset,
                                        -AppIdentityView::kSymbolInset,
                                        -AppIdentityView::kSymbolInset);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const qreal side = qMin(inner.width(), inner.height());
    const QRectF tile(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
    // A small application window, filled, so that it never reads as an empty check box: a
    // faint body, a stronger title bar with its three buttons, two lines of content.
    const qreal radius = side * 0.18;
    QPainterPath body;
    body.addRoundedRect(tile, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor faint = color;
    faint.setAlphaF(0.22F);
    painter.fillPath(body, faint);
    const qreal bar = side * 0.3;
    // The clip gives the square-cornered title bar the rounded top corners of the body.
    painter.setClipPath(body);
    QColor strong = color;
    strong.setAlphaF(0.85F);
    painter.fillRect(QRectF(tile.left(), tile.top(), tile.width(), bar), strong);
    painter.setClipping(false);
    painter.setBrush(strong);
    const qreal line = qMax(1.0, side * 0.08);
    painter.drawRoundedRect(
        QRectF(tile.left() + side * 0.16, tile.top() + bar + side * 0.16, side * 0.56, line),
        line / 2,
        line / 2);
    painter.drawRoundedRect(
        QRectF(tile.left() + side * 0.16, tile.top() + bar + side * 0.34, side * 0.38, line),
        line / 2,
        line / 2);
    painter.restore();
}

void AppIdentityView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = iconFrame();
    if (m_presentation && m_presentation->icon && !m_presentation->icon->isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Asked for in device pixels: size 24 at a ratio of 1.5 requests 36 x 36, which keeps the
        // icon sharp on scaled screens.
        const QSize pixels(qRound(m_size * ratio), qRound(m_size * ratio));
        // Stretched to the frame, whatever size the theme had nearest.
        const QPixmap pixmap = m_presentation->icon->pixmap(pixels);
        painter.drawPixmap(frame, pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    } else {
        paintAppSymbol(painter, frame, OmbrelTheme::muted().resolve(this));
    }
    if (m_iconOnly)
        return;
    const QRectF textRect(m_size + kSpacing, 0, qMax(0, width() - m_size - kSpacing), height());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownName());
}

} // namespace ombrel
