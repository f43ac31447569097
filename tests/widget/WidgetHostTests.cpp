/*
 * Tests, without opening a window, how a widget picks the entry to show, learns of a changed
 * timer, finds its place on the desktop and gets started at login. The schedule and geometry cases
 * are plain calls with fixed numbers. The listener cases depend on a running event loop, because a
 * signal over the session bus or a change in the watched folder arrives only while a spy or a
 * timed wait spins it. Cases that touch files do so under a temporary folder made for that test.
 */
#include "Autostart.h"
#include "DesktopFileValidate.h"
#include "FileContents.h"
#include "ReloadListener.h"
#include "TemporaryFolder.h"
#include "WidgetCenter.h"
#include "WidgetPlacements.h"
#include "WidgetSchedule.h"
#include "platform/linux/TimelineReloaderDBus.h"

#include <QDBusConnection>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace ombrel {
namespace {

constexpr Date kNow = 788954400;

TEST(WidgetSchedule, ShowsTheLatestEntryDueAndWaitsForTheNext)
{
    // The deadline at 750 cuts the last step short: the entries fall at 0, 300, 600 and 750, not
    // at 900.
    const TimerDisplay state{"Focus", 1500, 1500, kNow + 750, false, Appearance::system};
    const WidgetSchedule schedule(TimerProvider::timeline(TimerEntry{kNow, state}));
    const struct
    {
        double at;
        double shown;
        // Empty once the last entry is showing, as there is nothing left to wait for.
        std::optional<double> next;
    } cases[] = {
        {-10, 0, 0}, // a clock set back: the first entry, and it is due again
        {0, 0, 300},
        {299.9, 0, 300},
        {300, 300, 600},
        {700, 600, 750},
        {750, 750, std::nullopt},
        {5000, 750, std::nullopt}, // after the last entry the face keeps the deadline's state
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        const TimerEntry *shown = schedule.entryAt(kNow + c.at);
        ASSERT_NE(shown, nullptr);
        EXPECT_DOUBLE_EQ(shown->date, kNow + c.shown);
        const std::optional<Date> next = schedule.nextChange(kNow + c.at);
        ASSERT_EQ(next.has_value(), c.next.has_value());
        if (next) {
            EXPECT_DOUBLE_EQ(*next, kNow + *c.next);
        }
    }
    // A schedule without entries answers with a null pointer, so callers have to check before they
    // read the entry.
    EXPECT_EQ(WidgetSchedule().entryAt(kNow), nullptr);
}

class ReloadListenerTest : public ::testing::Test
{
protected:
    // The folder exists before a listener starts; the test for a late container removes it again
    // first.
    void SetUp() override { std::filesystem::create_directory(container); }

    // QSaveFile writes to a temporary file and renames it on commit, so a watcher sees a whole
    // file replaced, not one growing. A failed ASSERT here leaves only this helper, and the test
    // itself goes on.
    void publish(const std::string &bytes)
    {
        QSaveFile out(QString::fromStdString((container / "timer.json").string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        ASSERT_TRUE(out.commit());
    }

    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    // Built from folder.path(), so it has to stay declared after the folder.
    std::filesystem::path container = folder.path() / "group.org.ombrel.shared";
};

TEST_F(ReloadListenerTest, TheApplicationsSignalForOurKindReloads)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    // No container is given, so a reload here can come only over the bus.
    ReloadListener listener(bus, QStringLiteral("org.ombrel.timer"), std::nullopt);
    ASSERT_TRUE(listener.listensOnBus());
    QSignalSpy reloads(&listener, &ReloadListener::reloadRequested);

    platform::TimelineReloaderDBus app(bus);
    app.reloadTimelines("org.ombrel.other");
    // Silence can't be waited for as a signal can, so the loop runs for a fixed time in which a
    // wrong reload would show up.
    QTest::qWait(300);
    EXPECT_EQ(reloads.count(), 0) << "another kind is not ours";

    app.reloadTimelines("org.ombrel.timer");
    app.reloadTimelines("org.ombrel.timer");
    EXPECT_TRUE(reloads.wait(3000));
    // The wait above ends at the first reload; this extra time lets a second one arrive and spoil
    // the count.
    QTest::qWait(200);
    EXPECT_EQ(reloads.count(), 1) << "a burst is one reload";
}

TEST_F(ReloadListenerTest, WithoutABusTheContainerIsWatched)
{
    // No connection was opened under this name, so it counts as disconnected and the listener has
    // to fall back to the folder.
    ReloadListener listener(
        QDBusConnection(QStringLiteral("none")), QStringLiteral("org.ombrel.timer"), container);
    EXPECT_FALSE(listener.listensOnBus());
    QSignalSpy reloads(&listener, &ReloadListener::reloadRequested);
    publish("{}");
    EXPECT_TRUE(reloads.wait(3000)) << "a new file";
    // Each publish renames a new file over the old one; the watch must survive that.
    for (int i = 0; i < 2; ++i) {
        reloads.clear();
        publish("{\"n\":" + std::to_string(i) + "}");
        EXPECT_TRUE(reloads.wait(3000)) << "replacement " << i;
    }
}

TEST_F(ReloadListenerTest, AContainerMadeAfterTheStartIsWatchedToo)
{
    // Undoes SetUp, so the listener starts with nothing at the path it is to watch.
    std::filesystem::remove(container);
    ReloadListener listener(
        QDBusConnection(QStringLiteral("none")), QStringLiteral("org.ombrel.timer"), container);
    QSignalSpy reloads(&listener, &ReloadListener::reloadRequested);
    std::filesystem::create_directory(container);
    ASSERT_TRUE(reloads.wait(3000));
    // Making the folder already causes a reload. Signals still on their way are let in and
    // cleared, so that the last wait is answered by the published file.
    QTest::qWait(100);
    reloads.clear();
    publish("{}");
    EXPECT_TRUE(reloads.wait(3000));
}

TEST(WidgetPlacements, RemembersEachFamilysPlace)
{
    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    const std::filesystem::path file = folder.path() / "ombrel" / "widgets.json";
    // A missing file is no error, just an empty list. Its parent folder is missing too, so the
    // save below has to create it.
    EXPECT_TRUE(WidgetPlacements::load(file).empty());

    // A negative coordinate and a family with no place yet must both survive the round trip.
    const std::vector<WidgetPlacement> placed{
        {WidgetFamily::systemMedium, QPoint(400, -20)},
        {WidgetFamily::systemSmall, std::nullopt},
    };
    ASSERT_TRUE(WidgetPlacements::save(file, placed));
    EXPECT_EQ(WidgetPlacements::load(file), placed);

    // The families asked for on the command line, each where it stood before.
    EXPECT_EQ(WidgetPlacements::chosen(placed, {WidgetFamily::systemMedium}),
              (std::vector<WidgetPlacement>{{WidgetFamily::systemMedium, QPoint(400, -20)}}));
    // Asking for no family means all the saved ones; with none saved either, the result is one
    // default placement, so there is still a widget to show.
    EXPECT_EQ(WidgetPlacements::chosen(placed, {}), placed);
    EXPECT_EQ(WidgetPlacements::chosen({}, {}), (std::vector<WidgetPlacement>{{}}));

    // An unknown family drops its whole entry, while a coordinate too large for an int drops only
    // the place: "small" stays and is placed afresh.
    std::ofstream(file)
        << R"({"widgets":[{"family":"huge","x":1,"y":2},{"family":"small","x":1e300,"y":0}]})";
    EXPECT_EQ(WidgetPlacements::load(file),
              (std::vector<WidgetPlacement>{{WidgetFamily::systemSmall, std::nullopt}}));
    std::ofstream(file) << "not json";
    EXPECT_TRUE(WidgetPlacements::load(file).empty());
}

TEST(WidgetPlacements, AFirstPlaceCoversNoOtherCardOfOurs)
{
    // The area starts at y 27, so code that took the origin for zero would give wrong places
    // below.
    const QRect area(0, 27, 1280, 773);
    const std::vector<QRect> timer =
        WidgetPlacements::desktopTimerFrames(std::nullopt, area); // at its default place
    ASSERT_EQ(timer.size(), 1u);
    const QSize small(170, 170);
    const QSize medium(364, 170);

    // The small card, then the medium one: each clear of the timer and of the one before.
    std::vector<QRect> taken = timer;
    // The gap asked for is 22. Growing the other card by 21 leaves one pixel free at that
    // distance, so a gap smaller than 21 would intersect.
    for (const QSize &size : {small, medium}) {
        const QRect placed(WidgetPlacements::firstPlace(size, area, taken, 22), size);
        for (const QRect &other : taken)
            EXPECT_FALSE(placed.intersects(other.marginsAdded(QMargins(21, 21, 21, 21))))
                << placed.x() << "," << placed.y();
        EXPECT_TRUE(area.contains(placed));
        taken.push_back(placed);
    }
    // The first free place on the timer's row, right of it.
    EXPECT_EQ(WidgetPlacements::firstPlace(small, area, timer, 22),
              QPoint(timer.front().right() + 1 + 22, 27 + 22));
    // A row that is full sends the card below.
    const std::vector<QRect> row{QRect(22, 49, 1236, 158)};
    EXPECT_EQ(WidgetPlacements::firstPlace(small, area, row, 22), QPoint(22, 49 + 158 + 22));
    // No room at all: the top left corner, as before.
    EXPECT_EQ(WidgetPlacements::firstPlace(small, area, {area}, 22), QPoint(22, 49));
}

TEST(WidgetPlacements, TheDesktopTimerWhereTheUserMovedIt)
{
    test::TemporaryFolder config;
    const std::filesystem::path folder = config.path() / "org.ombrel.Ombrel";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "OmbrelDesktopTimer.json") << R"({"x":600,"y":300})";
    const std::vector<QRect> frames =
        WidgetPlacements::desktopTimerFrames(config.path(), QRect(0, 0, 1280, 800));
    // The saved position adds a second frame to the one returned without it. The size is asserted
    // first because the next line indexes into the list.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].topLeft(), QPoint(600, 300));
    // Anything else in its place is no position.
    std::ofstream(folder / "OmbrelDesktopTimer.json") << R"({"x":"600"})";
    EXPECT_EQ(WidgetPlacements::desktopTimerFrames(config.path(), QRect(0, 0, 1280, 800)).size(),
              1u);
}

TEST(Autostart, TheEntryStartsThisHostAtLogin)
{
    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    const std::filesystem::path entry = folder.path() / "autostart" / autostart::kEntryName;
    // The space in the path makes the quotes around the Exec value necessary.
    const QString program = QStringLiteral("/opt/my tools/ombrel-widget-host");
    ASSERT_TRUE(autostart::setEnabled(entry, true, program));
    std::ifstream in(entry);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"/opt/my tools/ombrel-widget-host\"\n"), std::string::npos)
        << text;
    // A line break in the program's path must not begin a new line in the entry, where X=1 would
    // read as a key of its own.
    EXPECT_EQ(autostart::entryText(QStringLiteral("/a/$HOME/b%u\nX=1")).contains(u"\nX=1"), false);
    // The Exec rules escape "$" inside quotes, the string rules that backslash again.
    EXPECT_TRUE(autostart::entryText(QStringLiteral("/a/$b%u"))
                    .contains(QStringLiteral("Exec=\"/a/\\\\$b%%u\"")));
    // The second path gathers the characters that need escaping: double quote, dollar, backtick,
    // backslash and percent.
    for (const char *path : {"/opt/my tools/ombrel-widget-host", "/a/\"b\"/$HOME/`x`/1\\2/%u"}) {
        SCOPED_TRACE(path);
        test::writeBytes(folder.path() / "checked.desktop",
                         autostart::entryText(QString::fromUtf8(path)).toStdString());
        EXPECT_EQ(test::desktopEntryProblems(folder.path() / "checked.desktop"), QString());
    }
    ASSERT_TRUE(autostart::setEnabled(entry, false, program));
    EXPECT_FALSE(std::filesystem::exists(entry));
    // Turning it off twice succeeds, although there is no file left to remove.
    EXPECT_TRUE(autostart::setEnabled(entry, false, program)) << "already off";
}

} // namespace
} // namespace ombrel
