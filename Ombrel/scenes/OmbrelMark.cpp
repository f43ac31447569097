#include "scenes/OmbrelMark.h"

#include "OmbrelTheme.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace ombrel {

namespace {

void strokeRays(QPainter &painter, const std::vector<QLineF> &rays, const QPen &pen)
{
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(rays.data(), int(rays.size()));
    painter.restore();
}

} // namespace

std::vector<QLineF> rayMarkSegments(qreal w, qreal h, int rays)
{
    std::vector<QLineF> segments;
    if (rays <= 0)
        return segments;
    const QPointF centre(w / 2, 0.225 * w + h / 2);
    const qreal inner = 0.14 * w;
    const qreal outer = 0.47 * w;
    segments.reserve(std::size_t(rays) + 1);
    for (int i = 0; i <= rays; ++i) {
        const qreal angle = i * std::numbers::pi / rays;
        const qreal c = std::cos(angle);
        const qreal s = std::sin(angle);
        segments.emplace_back(centre.x() + inner * c,
                              centre.y() - inner * s,
                              centre.x() + outer * c,
                              centre.y() - outer * s);
    }
    return segments;
}

void paintOmbrelMark(QPainter &painter, const QRectF &frame, const QColor &color)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    std::vector<QLineF> rays = rayMarkSegments(frame.width(), frame.height(), 24);
    for (QLineF &ray : rays)
        ray.translate(frame.topLeft());
    QPen pen(color, 0.023 * frame.width(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    strokeRays(painter, rays, pen);
}

QImage trayMarkImage(const QColor &color, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QImage image(qRound(22 * ratio), qRound(16 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    strokeRays(painter,
               rayMarkSegments(22, 16, 12),
               QPen(color, 1.25, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.end();
    return image;
}

const QIcon &trayMarkIcon(ColorScheme panel)
{
    static const auto build = [](ColorScheme scheme) {
        // Ink is the text colour of the scheme, so it reads on a panel of that scheme.
        const QColor color = OmbrelTheme::ink().resolve(scheme);
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(trayMarkImage(color, 1)));
        icon.addPixmap(QPixmap::fromImage(trayMarkImage(color, 2)));
        return icon;
    };
    static const QIcon light = build(ColorScheme::light);
    static const QIcon dark = build(ColorScheme::dark);
    return panel == ColorScheme::dark ? dark : light;
}

OmbrelMarkView::OmbrelMarkView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OmbrelMarkView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintOmbrelMark(painter, rect(), palette().color(QPalette::WindowText));
}

} // namespace ombrel
