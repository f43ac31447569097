/*
 * Opens real widget windows, alone and through a host, and checks what they show, where they stand
 * and what is saved about them. The host fixture points the runtime directory and the placements
 * file into a temporary folder, so a test sets the timer's state by writing a file there before it
 * starts the host. startHost then runs the event loop until the host reports its windows shown,
 * and only after that are they inspected. A primary screen is needed, since the expected positions
 * are compared with its available area.
 */
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "WidgetHost.h"
#include "WidgetPlacements.h"
#include "WidgetWindow.h"
#include "platform/OwnWindowHints.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace ombrel {
namespace {

constexpr Date kNow = 788954400;

// One extension for all tests, made on first use. Being static, it outlives the windows and hosts
// that are handed a reference to it.
TimerWidgetExtension &widget()
{
    static TimerWidgetExtension extension;
    return extension;
}

// Records which windows were made desktop panels.
class RecordingHints final : public platform::OwnWindowHints
{
public:
    // Counts calls, not distinct windows, so a window made a panel twice would show in the total.
    // The other overrides give fixed answers.
    void makeDesktopPanel(QWindow &) override { ++panels; }
    void setShownInTaskbar(QWindow &, bool) override {}
    [[nodiscard]] bool showsTranslucency() const override { return true; }
    [[nodiscard]] bool setShapeInDevicePixels(QWindow &, const QRegion &) override { return false; }
    int panels = 0;
};

TEST(WidgetWindow, PutsUpTheEntryDueOnTheWallClock)
{
    // The window's clock reads this variable by reference. 310 lies between the entries at 300 and
    // 600, so the one at 300 is due.
    Date now = kNow + 310;
    WidgetWindow window(widget(), WidgetFamily::systemMedium, false, [&] { return now; });
    EXPECT_EQ(window.size(), QSize(338, 158));
    EXPECT_EQ(window.windowTitle(), u"Tarvel Focus");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    const TimerDisplay state{"Focus", 1500, 1500, kNow + 750, false, Appearance::system};
    window.setTimeline(TimerProvider::timeline(TimerEntry{kNow, state}));
    EXPECT_EQ(window.view().entry.date, kNow + 300);
    EXPECT_EQ(window.view().family, WidgetFamily::systemMedium);

    // A new timeline replaces the old one at once.
    window.setTimeline(TimerTimeline{{TimerEntry{kNow + 305, std::nullopt}}});
    EXPECT_EQ(window.view().entry, (TimerEntry{kNow + 305, std::nullopt}));
}

class WidgetHostTest : public ::testing::Test
{
protected:
    // Waits for shown after start() has returned, as QSignalSpy::wait counts only signals emitted
    // while it runs. The check is an EXPECT because ASSERT can't be used in a function that
    // returns a value.
    std::unique_ptr<WidgetHost> startHost(std::vector<WidgetPlacement> placements,
                                          bool preview = false,
                                          std::vector<QRect> occupied = {})
    {
        WidgetHost::Options options{std::move(placements), file, preview, std::move(occupied)};
        auto host = std::make_unique<WidgetHost>(widget(), hints, options);
        QSignalSpy shown(host.get(), &WidgetHost::shown);
        host->start();
        EXPECT_TRUE(shown.wait(20000));
        return host;
    }

    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    // Set from folder, so it is declared after it and, as members are destroyed in reverse, goes
    // before it.
    const test::ScopedEnvironment runtimeDir{"XDG_RUNTIME_DIR", folder.path().string()};
    std::filesystem::path file = folder.path() / "ombrel" / "widgets.json";
    // Tests keep the host in a local variable, which is destroyed before this member of the
    // fixture.
    RecordingHints hints;
};

TEST_F(WidgetHostTest, ShowsEachChosenFamilyAsADesktopPanelWithTheFilesState)
{
    const TimerDisplay state{"Reading", 600, 120, std::nullopt, true, Appearance::dark};
    std::filesystem::create_directory(folder.path() / TimerDisplay::kContainerName);
    // The temporary stream closes at the end of the statement, so the state is fully written
    // before the host starts.
    std::ofstream(folder.path() / TimerDisplay::kContainerName / TimerDisplay::kFileName)
        << state.toJson().dump();

    // The desktop timer at its first place.
    const QRect timer = WidgetPlacements::desktopTimerFrames(
                            std::nullopt, QGuiApplication::primaryScreen()->availableGeometry())
                            .front();
    // Neither family has a place of its own, so the host has to find both, with the timer's frame
    // already taken.
    const std::unique_ptr<WidgetHost> host = startHost(
        {{WidgetFamily::systemSmall, std::nullopt}, {WidgetFamily::systemMedium, std::nullopt}},
        false,
        {timer});
    ASSERT_EQ(host->windows().size(), 2u);
    EXPECT_EQ(hints.panels, 2);
    EXPECT_EQ(host->windows()[0]->family(), WidgetFamily::systemSmall);
    EXPECT_EQ(host->windows()[1]->family(), WidgetFamily::systemMedium);
    for (const auto &window : host->windows()) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->view().entry.state, state);
    }
    // Side by side, not on top of each other nor of the desktop timer.
    EXPECT_FALSE(
        host->windows()[0]->frameGeometry().intersects(host->windows()[1]->frameGeometry()));
    for (const auto &window : host->windows())
        EXPECT_FALSE(window->frameGeometry().intersects(timer));

    // A reload reads the file again.
    std::filesystem::remove(folder.path() / TimerDisplay::kContainerName / TimerDisplay::kFileName);
    host->reload();
    for (const auto &window : host->windows())
        EXPECT_FALSE(window->view().entry.state.has_value());
}

TEST_F(WidgetHostTest, RemembersWhereTheWidgetWasMoved)
{
    {
        // The inner scope ends this host's life before the file is read again below.
        const std::unique_ptr<WidgetHost> host =
            startHost({{WidgetFamily::systemMedium, QPoint(120, 90)}});
        WidgetWindow &window = *host->windows().front();
        EXPECT_EQ(window.pos(), QPoint(120, 90));
        window.move(200, 140);
        // The save does not have to follow the move at once, so the file is polled while the event
        // loop runs, for up to three seconds.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return WidgetPlacements::load(file) ==
                       std::vector<WidgetPlacement>{{WidgetFamily::systemMedium, QPoint(200, 140)}};
            },
            3000));
        // No event loop runs between this move and the end of the scope, so a delayed save gets no
        // chance to write it.
        window.move(260, 150);
    }
    // The host going away saves a move it had not saved yet.
    EXPECT_EQ(WidgetPlacements::load(file),
              (std::vector<WidgetPlacement>{{WidgetFamily::systemMedium, QPoint(260, 150)}}));

    // A place no screen shows any more is given up for the default one.
    const std::unique_ptr<WidgetHost> host =
        startHost({{WidgetFamily::systemSmall, QPoint(-50000, 40000)}});
    // Touching the available area is enough; the exact default place is not fixed here.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(
        host->windows().front()->frameGeometry()));
}

TEST_F(WidgetHostTest, APreviewShowsTheSampleAndRemembersNothing)
{
    const std::unique_ptr<WidgetHost> host =
        startHost({{WidgetFamily::systemSmall, std::nullopt}}, true);
    WidgetWindow &window = *host->windows().front();
    // No timer file was written for this test, so the state shown has to be the built-in sample.
    EXPECT_EQ(window.view().entry.state, TimerProvider::sample());
    window.move(300, 300);
    // Leaves time for a delayed save to happen, so that the missing file means something.
    QTest::qWait(700);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace ombrel
