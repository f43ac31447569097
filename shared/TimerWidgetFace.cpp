/*
 * Draws the timer face in two steps: layout() turns the state, the date and a size into texts, a
 * time style and rectangles, and paint() puts them on a painter. Text goes through fit(), which
 * picks the font size and measures the line, so paint() can stack the header and the time before
 * it draws either. Digits of the time are measured and drawn with the same cell width, and the two
 * functions that do so have to agree. Positions are relative to the face's own corner; paint()
 * moves the painter there and restores it at the end.
 */
#include "TimerWidgetFace.h"

#include "AscentTrail.h"
#include "Hiker.h"
#include "MountainBackdrop.h"
#include "OmbrelTheme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ombrel {

namespace {

constexpr double kPadding = 15;
constexpr double kStackSpacing = 3;
constexpr double kRowSpacing = 8;
constexpr double kMinimumSpacer = 2;
constexpr double kTitleSize = 17;
constexpr double kTitleMinimumScale = 0.8;
constexpr double kTimeSizeWide = 36;
constexpr double kTimeSizeSquare = 29;
constexpr double kTimeMinimumScale = 0.65;
constexpr double kCaptionSize = 10;
// 99999 hours, 59 minutes and 59 seconds, or 359999999 s: the largest value countdownText() shows.
constexpr double kMaximumCountdownSeconds = 99999.0 * 3600 + 59 * 60 + 59;

// Fonts are asked for in logical pixels (the face's points), whatever the device's dpi.
QFont fontOfSize(QFont font, double pixels, const QPaintDevice *device)
{
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    // Converts pixels to the points QFont takes: 17 pixels at 96 dpi are 12.75 points. The floor
    // of one pixel keeps the size above 0, which QFont does not accept.
    font.setPointSizeF(std::max(1.0, pixels) * 72.0 / dpi);
    return font;
}

QFont titleFont()
{
    QFont font(QStringLiteral("serif"));
    // The hint lets Qt choose another serif face where no family answers to the generic name.
    font.setStyleHint(QFont::Serif);
    return font;
}

QFont systemFont(QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setWeight(weight);
    return font;
}

// Digits laid out in cells of the widest digit's advance, so the time does not jitter as it
// counts down; other characters take their own advance.
double tabularWidth(const QString &text, const QFontMetricsF &metrics)
{
    double cell = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        cell = std::max(cell, metrics.horizontalAdvance(digit));
    double width = 0;
    for (QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

// Uses the same cells as tabularWidth(), so the line comes out as wide as fit() measured it. The
// metrics come from the painter's current font, which the caller therefore has to set first.
void drawTabular(QPainter &painter, QPointF baseline, const QString &text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    double cell = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        cell = std::max(cell, metrics.horizontalAdvance(digit));
    double x = baseline.x();
    for (QChar c : text) {
        const double advance = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        const double own = metrics.horizontalAdvance(c);
        // A narrow digit is centred in its cell: 12 wide in a cell of 20, it starts 4 further
        // right. For other characters the shift is 0.
        painter.drawText(QPointF(x + (advance - own) / 2, baseline.y()), QString(c));
        x += advance;
    }
}

// One line of text that shrinks down to `minimumScale` of its size before it is cut short.
struct FittedText
{
    QString text;
    QFont font;
    double width = 0;
    double height = 0;
    double ascent = 0;
};

// Tries the full size first, then one smaller size, and only then cuts the text. `tabular` has to
// match the way the line is drawn later, or the measured width is not the drawn one. The device is
// needed because both the point size and the metrics depend on its dpi.
FittedText fit(const QString &text,
               const QFont &base,
               double size,
               double minimumScale,
               double available,
               bool tabular,
               const QPaintDevice *device)
{
    const auto measure = [&](const QFont &font, const QString &t) {
        const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
        return tabular ? tabularWidth(t, metrics) : metrics.horizontalAdvance(t);
    };
    // A face narrower than its padding gives a negative width here.
    available = std::max(0.0, available);
    QFont font = fontOfSize(base, size, device);
    double width = measure(font, text);
    if (width > available && width > 0) {
        const double scale = std::max(minimumScale, available / width);
        font = fontOfSize(base, size * scale, device);
        // Measured again instead of multiplied by the scale, since hinting and rounding keep
        // advances from shrinking in exact proportion.
        width = measure(font, text);
    }
    QString shown = text;
    if (width > available) {
        const QString ellipsis(QChar(0x2026));
        // The ellipsis is part of each measurement, so it still fits after the cut. When not even
        // one character fits beside it, the loop ends on an empty text and the ellipsis stands
        // alone.
        while (!shown.isEmpty() && measure(font, shown + ellipsis) > available)
            shown.chop(1);
        shown += ellipsis;
        width = measure(font, shown);
    }
    // Taken from the final font, so that the height and the ascent belong to the size really
    // drawn.
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(device));
    return {shown, font, width, metrics.height(), metrics.ascent()};
}

// The two rounded bars of the pause mark, sized from the caption-2 type.
QSizeF pauseMarkSize()
{
    return {kCaptionSize * 0.8, kCaptionSize * 0.95};
}

void drawPauseMark(QPainter &painter, const QRectF &frame, const QColor &color)
{
    // Two bars of 0.36 leave a gap of 0.28 of the width: for a mark 8 wide, bars of 2.88 and a gap
    // of 2.24.
    const double bar = frame.width() * 0.36;
    const double radius = bar * 0.35;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(frame.left(), frame.top(), bar, frame.height()), radius, radius);
    path.addRoundedRect(
        QRectF(frame.right() - bar, frame.top(), bar, frame.height()), radius, radius);
    painter.fillPath(path, color);
}

} // namespace

QString countdownText(double seconds)
{
    // Rounded up before the split, so 59.5 s reads "1:00" and not "0:60".
    double whole = std::ceil(seconds);
    if (!(whole > 0))
        whole = 0;
    whole = std::min(whole, kMaximumCountdownSeconds);
    const long long n = static_cast<long long>(whole);
    const long long hours = n / 3600;
    // 3725 s gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "1:02:05". Without hours
    // the minutes are below 60 and are not padded: 65 s is "1:05".
    const long long minutes = n / 60 % 60;
    const long long secs = n % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QChar(u'0'))
            .arg(secs, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(secs, 2, 10, QChar(u'0'));
}

TimerWidgetFace::Layout TimerWidgetFace::layout(QSizeF size, std::optional<Date> countdownAt) const
{
    Layout layout;
    if (state) {
        layout.seconds = state->seconds(date);
        layout.progress = state->progress(date);
        layout.title = QString::fromStdString(state->title);
        layout.pauseMark = state->paused;
        // A deadline already reached at `date` falls through to the clock style, where the clamped
        // seconds are 0 and the text is "00:00".
        if (liveCountdown && state->deadline && *state->deadline > date) {
            layout.timeStyle = TimeStyle::countdown;
            // Only this text follows `countdownAt`; the seconds and the progress were taken at
            // `date` above. A `countdownAt` past the deadline makes the difference negative, which
            // countdownText() shows as "0:00".
            layout.time = countdownText(*state->deadline - countdownAt.value_or(date));
        } else {
            layout.timeStyle = TimeStyle::clock;
            layout.time = QString::fromStdString(clockText(layout.seconds));
        }
    } else {
        layout.title = QStringLiteral("Tarvel Focus");
        layout.time = QStringLiteral("Open timer");
        layout.timeStyle = TimeStyle::caption;
    }
    layout.timePointSize = wide ? kTimeSizeWide : kTimeSizeSquare;

    const double w = size.width();
    const double h = size.height();
    const double sw = w * (wide ? 0.58 : 0.95);
    // The scene takes its height from its width unless that is too tall for the face. Wide, 300 x
    // 150: the width is 174 and the height 99.18, under the limit of 123. Square, 150 x 150: the
    // width is 142.5, and the limit of 76.5 wins over 81.225.
    const double sh = std::min(0.57 * sw, h * (wide ? 0.82 : 0.51));
    layout.scene = QRectF(w - sw, h - sh - 6, sw, sh);
    // Without a state the progress is still 0, so the figure is placed for the start of the climb.
    layout.figureX = AscentTrail::xForProgress(layout.progress);
    layout.figure = AscentTrail::figureFrame(layout.figureX, QSizeF(sw, sh), 0.19 * sh)
                        .translated(layout.scene.topLeft());
    return layout;
}

void TimerWidgetFace::paint(QPainter &painter,
                            const QRectF &bounds,
                            ColorScheme scheme,
                            std::optional<Date> countdownAt) const
{
    // Written as a negation so that a NaN size is turned away as well as an empty one.
    if (!(bounds.width() > 0 && bounds.height() > 0))
        return;
    const Layout l = layout(bounds.size(), countdownAt);
    const QColor ink = OmbrelTheme::ink().resolve(scheme);
    const QPaintDevice *device = painter.device();

    // The translation, the hints, the pen and the font set below are all undone by restore(), so
    // the caller's painter comes back as it was.
    painter.save();
    painter.translate(bounds.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Behind the text: the mountain and the figure standing where the climb has got to.
    if (l.scene.width() > 0 && l.scene.height() > 0) {
        MountainBackdrop::paint(painter, l.scene, scheme);
        Hiker(0, false, l.figureX, l.scene.size()).paint(painter, l.figure, scheme);
    }

    const QRectF content(QPointF(0, 0), bounds.size());
    const QRectF inner = content.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    // Header: the title, then the pause mark at the trailing edge.
    const QSizeF mark = pauseMarkSize();
    const double markSpace = l.pauseMark ? kRowSpacing + mark.width() : 0;
    // On a face 150 wide the inner width is 120: the title gets 110 without the pause mark, and 94
    // with it, since the mark takes 8 of spacing and 8 of its own.
    const FittedText title = fit(l.title,
                                 titleFont(),
                                 kTitleSize,
                                 kTitleMinimumScale,
                                 inner.width() - kRowSpacing - kMinimumSpacer - markSpace,
                                 false,
                                 device);
    const double headerHeight = std::max(title.height, l.pauseMark ? mark.height() : 0.0);

    const bool caption = l.timeStyle == TimeStyle::caption;
    // A minimum scale of 1.0 means that the caption never shrinks: when it is too wide it is cut
    // at once. The time may go down to 0.65 of its size first.
    const FittedText time = caption ? fit(l.time,
                                          systemFont(QFont::Normal),
                                          kCaptionSize,
                                          1.0,
                                          inner.width(),
                                          false,
                                          device)
                                    : fit(l.time,
                                          systemFont(QFont::Light),
                                          l.timePointSize,
                                          kTimeMinimumScale,
                                          inner.width(),
                                          true,
                                          device);

    // The square face keeps its text at the top; the wide one centres it.
    const double stackHeight = headerHeight + kStackSpacing + time.height;
    const double top = wide ? inner.top() + (inner.height() - stackHeight) / 2 : inner.top();

    painter.setPen(ink);
    painter.setFont(title.font);
    // drawText() takes the baseline, not the top edge, hence the ascent. Title and pause mark are
    // each centred in the header height, which is that of the taller one.
    painter.drawText(QPointF(inner.left(), top + (headerHeight - title.height) / 2 + title.ascent),
                     title.text);
    if (l.pauseMark)
        drawPauseMark(
            painter,
            QRectF(QPointF(inner.right() - mark.width(), top + (headerHeight - mark.height()) / 2),
                   mark),
            ink);

    const double timeTop = top + headerHeight + kStackSpacing;
    painter.setFont(time.font);
    // Follows the `tabular` flag given to fit() above: plain for the caption, digit cells for the
    // time.
    if (caption)
        painter.drawText(QPointF(inner.left(), timeTop + time.ascent), time.text);
    else
        drawTabular(painter, QPointF(inner.left(), timeTop + time.ascent), time.text);
    painter.restore();
}

} // namespace ombrel
