/*
 * Fills a history store with a year of made-up activity, one checkpoint per day from the oldest
 * day to the newest. Application choices and interval lengths come from one generator with a fixed
 * seed, while ids come from Uuid::random() outside it. The website option draws no random numbers,
 * so runs with and without it get the same applications and spans.
 */
#include "SyntheticYear.h"

#include "store/HistoryStore.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

// The Firefox entry must stay spelled as in the comparison inside writeSyntheticYear(), or no
// interval gets a website.
const std::array<const char *, 12> kSyntheticApplications{"org.gnome.TextEditor",
                                                          "org.mozilla.firefox",
                                                          "org.chromium.Chromium",
                                                          "org.gnome.Terminal",
                                                          "org.kde.kate",
                                                          "thunderbird",
                                                          "org.gnome.Nautilus",
                                                          "code",
                                                          "libreoffice-writer",
                                                          "org.gnome.Calendar",
                                                          "slack",
                                                          "org.inkscape.Inkscape"};

void writeSyntheticYear(HistoryStore &store, Date end, bool withSites)
{
    constexpr double kDay = 86400.0;
    constexpr int kDays = 365;
    constexpr int kIntervalsPerDay = 400;
    constexpr int kSessionsPerDay = 11;
    std::mt19937_64 random(20260302);
    const auto &apps = kSyntheticApplications;
    std::uniform_int_distribution<std::size_t> pick(0, apps.size() - 1);
    std::uniform_real_distribution<double> length(20.0, 100.0);
    for (int day = kDays; day >= 1; --day) {
        const Date dayStart = end - day * kDay;
        std::vector<ActivityInterval> intervals;
        Date t = dayStart;
        // Intervals run back to back from the day's start. At 20 to 100 seconds each, 400 of them
        // take at most 40,000 seconds, so a day's chain ends well inside its 86,400 seconds and
        // cannot overlap the next day's.
        for (int i = 0; i < kIntervalsPerDay; ++i) {
            const char *app = apps[pick(random)];
            const Date intervalEnd = t + length(random);
            ActivityIdentity identity{app, app, std::nullopt};
            if (withSites && std::string_view(app) == "org.mozilla.firefox")
                identity.domain = "site" + std::to_string(i % 50) + ".example.org";
            intervals.push_back({Uuid::random(), identity, TimeSpan(t, intervalEnd)});
            t = intervalEnd;
        }
        std::vector<FocusSession> sessions;
        // The last session, number 10, starts 18,000 seconds into the day and ends at 19,500;
        // neighbours are 300 seconds apart.
        for (int s = 0; s < kSessionsPerDay; ++s) {
            const Date start = dayStart + s * 1800.0;
            sessions.emplace_back(Uuid::random(),
                                  SessionKind::focus,
                                  start,
                                  1500.0,
                                  std::vector<TimeSpan>{TimeSpan(start, start + 1500.0)},
                                  start + 1500.0,
                                  true,
                                  std::nullopt);
        }
        store.checkpoint(intervals, {}, TimerSnapshot{}, sessions);
    }
}

} // namespace ombrel
