#include "WidgetPlacements.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>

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
    std::filesystem::path base;
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        base = std::filesystem::path(home) / ".config";
    else
        return std::nullopt;
    return base / "ombrel" / "widgets.json";
}

std::vector<WidgetPlacement> WidgetPlacements::load(const std::filesystem::path &file)
{
    QFile in(text(file));
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaximumRecordSize)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(in.read(kMaximumRecordSize));
    std::vector<WidgetPlacement> placements;
    const QJsonArray widgets = document.object().value(u"widgets").toArray();
    for (const QJsonValue &value : widgets) {
        const QJsonObject widget = value.toObject();
        const std::optional<WidgetFamily> family =
            familyFromName(widget.value(u"family").toString());
        if (!family)
            continue;
        WidgetPlacement placement{*family, std::nullopt};
        const QJsonValue x = widget.value(u"x");
        const QJsonValue y = widget.value(u"y");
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
    return out.commit();
}

std::vector<WidgetPlacement> WidgetPlacements::chosen(const std::vector<WidgetPlacement> &stored,
                                                      const std::vector<WidgetFamily> &families)
{
    if (families.empty())
        return stored.empty() ? std::vector<WidgetPlacement>{WidgetPlacement{}} : stored;
    std::vector<WidgetPlacement> result;
    for (WidgetFamily family : families) {
        WidgetPlacement placement{family, std::nullopt};
        for (const WidgetPlacement &old : stored)
            if (old.family == family) {
                placement.position = old.position;
                break;
            }
        if (std::find(result.begin(), result.end(), placement) == result.end())
            result.push_back(placement);
    }
    return result;
}

} // namespace ombrel
