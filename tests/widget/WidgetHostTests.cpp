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
    const TimerDisplay state{"Focus", 1500, 1500, kNow + 750, false, Appearance::system};
    const WidgetSchedule schedule(TimerProvider::timeline(TimerEntry{kNow, state}));
    const struct
    {
        double at;
        double shown;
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
    EXPECT_EQ(WidgetSchedule().entryAt(kNow), nullptr);
}

class ReloadListenerTest : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directory(container); }

    void publish(const std::string &bytes)
    {
        QSaveFile out(QString::fromStdString((container / "timer.json").string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        ASSERT_TRUE(out.commit());
    }

    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    std::filesystem::path container = folder.path() / "group.org.ombrel.shared";
};

TEST_F(ReloadListenerTest, TheApplicationsSignalForOurKindReloads)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ReloadListener listener(bus, QStringLiteral("org.ombrel.timer"), std::nullopt);
    ASSERT_TRUE(listener.listensOnBus());
    QSignalSpy reloads(&listener, &ReloadListener::reloadRequested);

    platform::TimelineReloaderDBus app(bus);
    app.reloadTimelines("org.ombrel.other");
    QTest::qWait(300);
    EXPECT_EQ(reloads.count(), 0) << "another kind is not ours";

    app.reloadTimelines("org.ombrel.timer");
    app.reloadTimelines("org.ombrel.timer");
    EXPECT_TRUE(reloads.wait(3000));
    QTest::qWait(200);
    EXPECT_EQ(reloads.count(), 1) << "a burst is one reload";
}

TEST_F(ReloadListenerTest, WithoutABusTheContainerIsWatched)
{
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
    std::filesystem::remove(container);
    ReloadListener listener(
        QDBusConnection(QStringLiteral("none")), QStringLiteral("org.ombrel.timer"), container);
    QSignalSpy reloads(&listener, &ReloadListener::reloadRequested);
    std::filesystem::create_directory(container);
    ASSERT_TRUE(reloads.wait(3000));
    QTest::qWait(100);
    reloads.clear();
    publish("{}");
    EXPECT_TRUE(reloads.wait(3000));
}

TEST(WidgetPlacements, RemembersEachFamilysPlace)
{
    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    const std::filesystem::path file = folder.path() / "ombrel" / "widgets.json";
    EXPECT_TRUE(WidgetPlacements::load(file).empty());

    const std::vector<WidgetPlacement> placed{
        {WidgetFamily::systemMedium, QPoint(400, -20)},
        {WidgetFamily::systemSmall, std::nullopt},
    };
    ASSERT_TRUE(WidgetPlacements::save(file, placed));
    EXPECT_EQ(WidgetPlacements::load(file), placed);

    // The families asked for on the command line, each where it stood before.
    EXPECT_EQ(WidgetPlacements::chosen(placed, {WidgetFamily::systemMedium}),
              (std::vector<WidgetPlacement>{{WidgetFamily::systemMedium, QPoint(400, -20)}}));
    EXPECT_EQ(WidgetPlacements::chosen(placed, {}), placed);
    EXPECT_EQ(WidgetPlacements::chosen({}, {}), (std::vector<WidgetPlacement>{{}}));

    std::ofstream(file)
        << R"({"widgets":[{"family":"huge","x":1,"y":2},{"family":"small","x":1e300,"y":0}]})";
    EXPECT_EQ(WidgetPlacements::load(file),
              (std::vector<WidgetPlacement>{{WidgetFamily::systemSmall, std::nullopt}}));
    std::ofstream(file) << "not json";
    EXPECT_TRUE(WidgetPlacements::load(file).empty());
}

TEST(Autostart, TheEntryStartsThisHostAtLogin)
{
    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    const std::filesystem::path entry = folder.path() / "autostart" / autostart::kEntryName;
    const QString program = QStringLiteral("/opt/my tools/ombrel-widget-host");
    ASSERT_TRUE(autostart::setEnabled(entry, true, program));
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"/opt/my tools/ombrel-widget-host\"\n"), std::string::npos)
        << text;
    EXPECT_EQ(autostart::entryText(QStringLiteral("/a/$HOME/b%u\nX=1")).contains(u"\nX=1"), false);
    // The Exec rules escape "$" inside quotes, the string rules that backslash again.
    EXPECT_TRUE(autostart::entryText(QStringLiteral("/a/$b%u"))
                    .contains(QStringLiteral("Exec=\"/a/\\\\$b%%u\"")));
    for (const char *path : {"/opt/my tools/ombrel-widget-host", "/a/\"b\"/$HOME/`x`/1\\2/%u"}) {
        SCOPED_TRACE(path);
        test::writeBytes(folder.path() / "checked.desktop",
                         autostart::entryText(QString::fromUtf8(path)).toStdString());
        EXPECT_EQ(test::desktopEntryProblems(folder.path() / "checked.desktop"), QString());
    }
    ASSERT_TRUE(autostart::setEnabled(entry, false, program));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(autostart::setEnabled(entry, false, program)) << "already off";
}

} // namespace
} // namespace ombrel
