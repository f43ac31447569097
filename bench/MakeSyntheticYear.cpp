// Writes a synthetic year of history ending today into the store file given as the only
// argument: each day, working hours filled with short intervals of a dozen applications and
// eleven focus sessions. Used by program-startup.sh.
#include "Uuid.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/WallClockSystem.h"
#include "store/HistoryStore.h"

#include <array>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <vector>

using namespace ombrel;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ombrel_make_synthetic_year STORE-FILE\n");
        return 2;
    }
    try {
        HistoryStore store = platform::openHistoryFile(argv[1]);
        const Date now = platform::WallClockSystem().now();
        constexpr double kDay = 86400.0;
        std::mt19937_64 random(20260302);
        static const std::array<const char *, 12> apps{"org.gnome.TextEditor",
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
        std::uniform_int_distribution<std::size_t> pick(0, apps.size() - 1);
        std::uniform_real_distribution<double> length(20.0, 100.0);
        for (int day = 365; day >= 1; --day) {
            const Date dayStart = now - day * kDay;
            std::vector<ActivityInterval> intervals;
            Date t = dayStart;
            for (int i = 0; i < 400; ++i) {
                const char *app = apps[pick(random)];
                const Date end = t + length(random);
                intervals.push_back(
                    {Uuid::random(), ActivityIdentity{app, app, std::nullopt}, TimeSpan(t, end)});
                t = end;
            }
            std::vector<FocusSession> sessions;
            for (int s = 0; s < 11; ++s) {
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
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
