/*
 * Keeps the list of widgets and their places as a small JSON record, and works out places for
 * cards that have none. load() and save() mirror each other, with a missing position standing for
 * a card not placed yet. chosen() combines that record with the families asked for, and
 * firstPlace() finds a gap beside rectangles already taken, among them those from
 * desktopTimerFrames(). Bad input is dropped piece by piece or gives an empty list, not an error.
 */
#include "WidgetPlacements.h"

#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace ombrel {

namespace {

// The record is a handful of numbers; anything larger is not ours.
constexpr qint64 kMaximumRecordSize = 64 * 1024;

QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

} // namespace

QString familyName(WidgetFamily family)
{
    return family == WidgetFamily::systemMedium ? QStringLiteral("medium")
                                                : QStringLiteral("small");
}

// The inverse of familyName(); the names are what the record stores, so changing one makes
// existing records lose their widgets of that family. The match is exact, case included.
std::optional<WidgetFamily> familyFromName(const QString &name)
{
    if (name == u"small")
        return WidgetFamily::systemSmall;
    if (name == u"medium")
        return WidgetFamily::systemMedium;
    return std::nullopt;
}

std::optional<std::filesystem::path> WidgetPlacements::defaultFile()
{
    const std::optional<std::filesystem::path> base = xdg::configHome();
    if (!base)
        return std::nullopt;
    return *base / "ombrel" / "widgets.json";
}

std::vector<WidgetPlacement> WidgetPlacements::load(const std::filesystem::path &file)
{
    QFile in(text(file));
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaximumRecordSize)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(in.read(kMaximumRecordSize));
    std::vector<WidgetPlacement> placements;
    // Broken JSON gives a null document, whose object and array are empty, so the loop does not
    // run and the result is an empty list.
    const QJsonArray widgets = document.object().value(u"widgets").toArray();
    for (const QJsonValue &value : widgets) {
        const QJsonObject widget = value.toObject();
        const std::optional<WidgetFamily> family =
            familyFromName(widget.value(u"family").toString());
        // An unknown family drops that widget alone; the others are still loaded.
        if (!family)
            continue;
        WidgetPlacement placement{*family, std::nullopt};
        const QJsonValue x = widget.value(u"x");
        const QJsonValue y = widget.value(u"y");
        // Both coordinates must be numbers within a million of zero, which keeps them well inside
        // the range of int. Otherwise the widget stays in the list without a position and is
        // placed anew.
        if (x.isDouble() && y.isDouble() && std::abs(x.toDouble()) < 1e6 &&
            std::abs(y.toDouble()) < 1e6)
            placement.position = QPoint(x.toInt(), y.toInt());
        placements.push_back(placement);
    }
    return placements;
}

bool WidgetPlacements::save(const std::filesystem::path &file,
                            const std::vector<WidgetPlacement> &placements)
{
    QJsonArray widgets;
    for (const WidgetPlacement &placement : placements) {
        QJsonObject widget{{QStringLiteral("family"), familyName(placement.family)}};
        // With no position the two keys are left out, and load() reads that back as no position.
        if (placement.position) {
            widget.insert(u"x", placement.position->x());
            widget.insert(u"y", placement.position->y());
        }
        widgets.append(widget);
    }
    if (!QDir().mkpath(text(file.parent_path())))
        return false;
    QSaveFile out(text(file));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(QJsonObject{{QStringLiteral("widgets"), widgets}})
                  .toJson(QJsonDocument::Compact));
    // The data goes to a temporary file that replaces the record only here. An earlier write error
    // makes this return false and leaves the old record as it was.
    return out.commit();
}

std::vector<WidgetPlacement> WidgetPlacements::chosen(const std::vector<WidgetPlacement> &stored,
                                                      const std::vector<WidgetFamily> &families)
{
    // With no families asked for, the stored list is used as it is, even with several cards of one
    // family; an empty one becomes a single default card.
    if (families.empty())
        return stored.empty() ? std::vector<WidgetPlacement>{WidgetPlacement{}} : stored;
    std::vector<WidgetPlacement> result;
    for (WidgetFamily family : families) {
        WidgetPlacement placement{family, std::nullopt};
        // The first stored card of the family lends its position.
        for (const WidgetPlacement &old : stored)
            if (old.family == family) {
                placement.position = old.position;
                break;
            }
        // Asking for one family twice gives two equal placements, and the second is left out, so
        // the result holds at most one card per family.
        if (std::find(result.begin(), result.end(), placement) == result.end())
            result.push_back(placement);
    }
    return result;
}

// Tries each pairing of the candidate left and top edges, upper rows first and left to right
// within a row. In an area of 1024 by 768 at the origin, with margin 22 and a 338 by 158 card
// taken at (22, 22), the edges are x 22 and 382, y 22 and 202. A 158 by 158 card overlaps at (22,
// 22) and fits at (382, 22).
QPoint WidgetPlacements::firstPlace(const QSize &size,
                                    const QRect &workArea,
                                    const std::vector<QRect> &taken,
                                    int margin)
{
    const QPoint fallback = workArea.topLeft() + QPoint(margin, margin);
    const QRect room = workArea.marginsRemoved(QMargins(margin, margin, margin, margin));
    // A free place, if any, starts margin past an edge of the area or of a taken rectangle.
    std::vector<int> xs{room.left()};
    std::vector<int> ys{room.top()};
    for (const QRect &t : taken) {
        // right() and bottom() name the last pixel inside the rectangle, hence the extra 1.
        xs.push_back(t.right() + 1 + margin);
        ys.push_back(t.bottom() + 1 + margin);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (int y : ys)
        for (int x : xs) {
            const QRect candidate(QPoint(x, y), size);
            if (!room.contains(candidate))
                continue;
            // The taken rectangles are widened by the margin, so a free place keeps that distance
            // on all sides.
            const bool clear = std::none_of(taken.begin(), taken.end(), [&](const QRect &t) {
                return candidate.intersects(
                    t.marginsAdded(QMargins(margin, margin, margin, margin)));
            });
            if (clear)
                return candidate.topLeft();
        }
    // When nothing is free the card goes to the top left corner of the area, even over another
    // card.
    return fallback;
}

// Gives the rectangles to keep clear for the desktop timer: its inset corner at the top left of
// the work area in each case, and its stored place as well when the file can be read and holds two
// numbers. Both may be in the list at once.
std::vector<QRect>
WidgetPlacements::desktopTimerFrames(const std::optional<std::filesystem::path> &configHome,
                                     const QRect &workArea)
{
    // The application's own figures (its desktop timer's inset and its medium size), kept here
    // because the host links none of the application.
    constexpr int kTimerInset = 22;
    const QSize timerSize(338, 158);
    std::vector<QRect> frames{
        QRect(workArea.topLeft() + QPoint(kTimerInset, kTimerInset), timerSize)};
    if (!configHome)
        return frames;
    QFile in(text(*configHome / "org.ombrel.Ombrel" / "OmbrelDesktopTimer.json"));
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaximumRecordSize)
        return frames;
    const QJsonObject stored = QJsonDocument::fromJson(in.read(kMaximumRecordSize)).object();
    const QJsonValue x = stored.value(u"x");
    const QJsonValue y = stored.value(u"y");
    if (x.isDouble() && y.isDouble())
        frames.emplace_back(QPoint(x.toInt(), y.toInt()), timerSize);
    return frames;
}

} // namespace ombrel
