#include "services/AppCatalog.h"

#include "Text.h"

#include <QCollator>
#include <QString>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace ombrel::AppCatalog {

using namespace Qt::StringLiterals;

namespace {

constexpr std::string_view kOwnPrefix = "org.ombrel.";

// File managers and settings panels: pausing them would leave the user without a way out.
constexpr std::array<std::string_view, 13> kExcluded = {
    "org.gnome.nautilus",
    "nautilus",
    "org.kde.dolphin",
    "thunar",
    "pcmanfm",
    "pcmanfm-qt",
    "nemo",
    "caja",
    "org.gnome.settings",
    "gnome-control-center",
    "systemsettings",
    "org.kde.systemsettings",
    "xfce4-settings-manager",
};

constexpr std::array<std::string_view, 7> kDistractingIds = {
    "slack",
    "com.slack.slack",
    "discord",
    "com.discordapp.discord",
    "spotify",
    "com.spotify.client",
    "org.gnome.podcasts",
};

// Chat, news, music and video players stand for the social, news, music and entertainment
// kinds; every game category ends in "Game".
const QStringList &distractingCategories()
{
    static const QStringList categories = {
        u"News"_s, u"Music"_s, u"TV"_s, u"Player"_s, u"Chat"_s, u"InstantMessaging"_s};
    return categories;
}

// The desktops' own applications, which come after other makers' among the suggestions.
constexpr std::array<std::string_view, 3> kSystemPrefixes = {
    "org.gnome.", "org.kde.", "org.freedesktop."};

std::string lowered(std::string_view id)
{
    return text::lowercased(id);
}

bool isSystemOwn(std::string_view id)
{
    const std::string lower = lowered(id);
    return std::any_of(kSystemPrefixes.begin(),
                       kSystemPrefixes.end(),
                       [&](std::string_view prefix) { return lower.starts_with(prefix); });
}

class Collector
{
public:
    void add(const std::string &id, const std::string &name, const QStringList &categories)
    {
        if (id.empty() || isExcluded(id))
            return;
        if (!m_seen.insert(lowered(id)).second)
            return;
        m_entries.push_back(
            {BlockedApp{id, name.empty() ? id : name}, isDistracting(id, categories)});
    }

    std::vector<AppCatalogEntry> take() { return std::move(m_entries); }

private:
    std::unordered_set<std::string> m_seen;
    std::vector<AppCatalogEntry> m_entries;
};

} // namespace

std::vector<platform::RunningApplication> running(const platform::WindowSystem &windows)
{
    return windows.runningApplications();
}

bool isExcluded(std::string_view id)
{
    const std::string lower = lowered(id);
    return lower.starts_with(kOwnPrefix) ||
           std::find(kExcluded.begin(), kExcluded.end(), lower) != kExcluded.end();
}

bool isDistracting(std::string_view id, const QStringList &categories)
{
    const bool byCategory =
        std::any_of(categories.begin(), categories.end(), [](const QString &category) {
            return category.endsWith(u"Game") || distractingCategories().contains(category);
        });
    return byCategory || std::find(kDistractingIds.begin(), kDistractingIds.end(), lowered(id)) !=
                             kDistractingIds.end();
}

std::vector<AppCatalogEntry> installed(const std::vector<platform::RunningApplication> &leading,
                                       const platform::InstalledApplicationIndex &index)
{
    Collector collector;
    for (const platform::RunningApplication &app : leading) {
        // A running application is shown whatever its entry says about menus: it is plainly
        // there. Without an entry it keeps the window system's name.
        if (const platform::InstalledApplication *entry = index.byId(app.id))
            collector.add(entry->id.toStdString(),
                          (entry->name.isEmpty() ? app.name : entry->name).toStdString(),
                          entry->categories);
        else
            collector.add(app.id.toStdString(), app.name.toStdString(), {});
    }
    for (const platform::InstalledApplication &entry : index.entries()) {
        if (!entry.listed)
            continue;
        collector.add(entry.id.toStdString(), entry.name.toStdString(), entry.categories);
    }
    std::vector<AppCatalogEntry> entries = collector.take();
    sort(entries);
    return entries;
}

std::vector<AppCatalogEntry> installed(const std::vector<platform::RunningApplication> &leading,
                                       const platform::InstalledApplications &applications,
                                       std::stop_token stop)
{
    return installed(leading, applications.scan(stop));
}

void sort(std::vector<AppCatalogEntry> &entries)
{
    // The C locale compares code points and ignores numeric mode; names then fall back to a
    // neutral language's order.
    const QLocale locale =
        QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<AppCatalogEntry, QString>> keyed;
    keyed.reserve(entries.size());
    for (AppCatalogEntry &entry : entries) {
        QString name = QString::fromStdString(entry.app.name);
        keyed.emplace_back(std::move(entry), std::move(name));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        if (a.first.distracting != b.first.distracting)
            return a.first.distracting;
        if (a.first.distracting) {
            const bool aOwn = isSystemOwn(a.first.app.id);
            const bool bOwn = isSystemOwn(b.first.app.id);
            if (aOwn != bOwn)
                return bOwn;
        }
        return collator.compare(a.second, b.second) < 0;
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = std::move(keyed[i].first);
}

} // namespace ombrel::AppCatalog
