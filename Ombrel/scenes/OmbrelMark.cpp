#include "scenes/OmbrelMark.h"

#include "OmbrelTheme.h"
#include "scenes/DrawnIcon.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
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

int trayMarkRays(qreal deviceWidth)
{
    // The full 12 intervals from the drawing's own 22 pixels up. Below, the outer ends of the
    // rays stay at least three device pixels apart, a stroke and a clear gap; an even number,
    // so that one ray still stands upright.
    if (deviceWidth >= 22 - 1e-6)
        return 12;
    const int rays = int(std::floor(std::numbers::pi * 0.47 * deviceWidth / 3.0));
    return std::clamp(rays - rays % 2, 4, 12);
}

TrayMarkLayout trayMarkLayout(const QSizeF &size, qreal devicePixelRatio)
{
    TrayMarkLayout layout;
    if (size.isEmpty())
        return layout;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // The 22 x 16 drawing, as large as fits and centred.
    const qreal w = std::min(size.width(), size.height() * 22 / 16);
    const qreal h = w * 16 / 22;
    layout.stroke = std::max(1.0 / ratio, 1.25 * w / 22);
    layout.intervals = trayMarkRays(w * ratio);
    // The point the rays fan from goes where the upright and the level rays cover the most whole
    // device pixels: a pixel's middle when the stroke spans an odd number of whole pixels, its
    // edge otherwise.
    const bool oddStroke = int(std::floor(layout.stroke * ratio)) % 2 == 1;
    const auto snap = [&](qreal v) {
        const qreal device = v * ratio;
        return (oddStroke ? std::floor(device) + 0.5 : std::round(device)) / ratio;
    };
    const QPointF topLeft((size.width() - w) / 2, (size.height() - h) / 2);
    const QPointF centre = topLeft + QPointF(w / 2, 0.225 * w + h / 2);
    layout.centre = QPointF(snap(centre.x()), snap(centre.y()));
    layout.frame = QRectF(topLeft + (layout.centre - centre), QSizeF(w, h));
    return layout;
}

void paintTrayMark(QPainter &painter,
                   const QSizeF &size,
                   qreal devicePixelRatio,
                   const QColor &color)
{
    const TrayMarkLayout layout = trayMarkLayout(size, devicePixelRatio);
    if (layout.frame.isEmpty())
        return;
    std::vector<QLineF> rays =
        rayMarkSegments(layout.frame.width(), layout.frame.height(), layout.intervals);
    for (QLineF &ray : rays)
        ray.translate(layout.frame.topLeft());
    strokeRays(
        painter, rays, QPen(color, layout.stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

QImage trayMarkImage(const QColor &color, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QImage image(qRound(22 * ratio), qRound(16 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image's own size, which rounding to whole pixels may make a little wider or taller.
    paintTrayMark(painter, QSizeF(image.size()) / ratio, ratio, color);
    painter.end();
    return image;
}

const QIcon &trayMarkIcon(ColorScheme panel)
{
    static const auto build = [](ColorScheme scheme) {
        // Ink is the text colour of the scheme, so it reads on a panel of that scheme.
        const QColor color = OmbrelTheme::ink().resolve(scheme);
        return drawnIcon([color](QPainter &painter,
                                 const QSizeF &size,
                                 qreal ratio) { paintTrayMark(painter, size, ratio, color); },
                         {QSize(22, 16),
                          QSize(16, 16),
                          QSize(22, 22),
                          QSize(24, 24),
                          QSize(32, 32),
                          QSize(48, 48)});
    };
    static const QIcon light = build(ColorScheme::light);
    static const QIcon dark = build(ColorScheme::dark);
    return panel == ColorScheme::dark ? dark : light;
}

ProgramIconLayout programIconLayout(qreal pixels)
{
    ProgramIconLayout layout;
    if (pixels <= 0)
        return layout;
    layout.tile = QRectF(pixels * 0.06, pixels * 0.06, pixels * 0.88, pixels * 0.88);
    const QRectF frame(pixels * 0.17, pixels * 0.3, pixels * 0.66, pixels * 0.46);
    const qreal w = frame.width();
    // Four pixels between the rays' outer ends, an even number so one ray stands upright.
    const int fit = int(std::floor(std::numbers::pi * 0.47 * w / 4.0));
    layout.intervals = std::clamp(fit - fit % 2, 4, 24);
    layout.stroke = std::max(1.0, 0.023 * w);
    const bool oddStroke = int(std::floor(layout.stroke)) % 2 == 1;
    const auto snap = [&](qreal v) {
        return oddStroke ? std::floor(v) + 0.5 : std::round(v);
    };
    const QPointF centre = frame.topLeft() + QPointF(w / 2, 0.225 * w + frame.height() / 2);
    layout.centre = QPointF(snap(centre.x()), snap(centre.y()));
    layout.markFrame = frame.translated(layout.centre - centre);
    return layout;
}

void paintProgramIcon(QPainter &painter, qreal pixels)
{
    const ProgramIconLayout layout = programIconLayout(pixels);
    if (layout.tile.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x5d, 0x50));
    painter.drawRoundedRect(layout.tile, pixels * 0.2, pixels * 0.2);
    std::vector<QLineF> rays =
        rayMarkSegments(layout.markFrame.width(), layout.markFrame.height(), layout.intervals);
    for (QLineF &ray : rays)
        ray.translate(layout.markFrame.topLeft());
    QPen pen(QColor(0xf6, 0xf1, 0xe7), layout.stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    strokeRays(painter, rays, pen);
    painter.restore();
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
