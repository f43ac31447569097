/*
 * Drives DesktopPresentation through fakes for its ports and checks the desktop timer window, its
 * stored position, the taskbar entry, the appearance and the published timer state. Most tests
 * call apply with settings and a preview flag, then look at the panel and at what the fakes
 * recorded. A second fixture adds an AppModel to check the values taken from the model and the
 * errors reported back to it. The last test covers TaskbarPresenceWindows by itself.
 */
#include "windows/DesktopPresentation.h"

#include "AppModelHarness.h"
#include "AppearanceScheme.h"
#include "FakeDefaultsStore.h"
#include "FakeDesktop.h"
#include "FakeSharedContainer.h"
#include "FakeSystemColorScheme.h"
#include "MountainLandscape.h"
#include "RenderTest.h"
#include "SystemColorScheme.h"
#include "TemporaryFolder.h"
#include "platform/linux/TaskbarPresenceWindows.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using Screen = platform::ScreenList::Screen;
using Settings = DesktopPresentation::Settings;

// The first rectangle is the whole screen, the second the part left free for windows. Here 32
// pixels are taken at the top, on the right screen 40 at the bottom.
const Screen kPrimary{{0, 0, 1920, 1080}, {0, 32, 1920, 1048}};
const Screen kRight{{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}};

// A fixed moment that deadlines are counted from, so nothing depends on the real clock.
constexpr Date kTen = 788954400.0;

// The presentation gets plain pointers to the fakes beside it, so they have to outlive it. Screens
// are set before it is made.
class DesktopPresentationTest : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;
    test::FakeSharedContainer container;
    test::FakeTimelineReloader reloader;
    test::FakeDefaultsStore defaults;
    test::FakeScreenList screens;
    test::FakeOwnWindowHints hints;
    test::FakeTaskbarPresence taskbar;
    std::unique_ptr<DesktopPresentation> presentation;

    DesktopPresentationTest()
    {
        container.path = folder.path();
        screens.list = {kPrimary, kRight};
        presentation = std::make_unique<DesktopPresentation>(DesktopPresentation::Ports{
            &container, &reloader, &defaults, &screens, &hints, &taskbar});
    }
    // The mountain picture is made on the first paint, which takes a while; made here, it does
    // not hold up the event loop while a test waits for a timer.
    static void SetUpTestSuite() { (void)MountainLandscape::image(); }

    // The presentation goes first, while the fakes it points to still exist. The appearance
    // belongs to the whole process and would otherwise carry over into the next test.
    ~DesktopPresentationTest() override
    {
        presentation.reset();
        AppearanceResolver::current().setApplicationAppearance(Appearance::system);
    }

    // Writes the position in the same form the presentation stores, under the key that
    // storedPosition reads. It must be called before the window opens, since an open window does
    // not go back to the stored value.
    void savePosition(QPoint position)
    {
        defaults.put(test::FakeDefaultsStore::kDomain,
                     "OmbrelDesktopTimer",
                     "{\"x\":" + std::to_string(position.x()) +
                         ",\"y\":" + std::to_string(position.y()) + "}");
    }
    // Nullopt until something has been stored under the key.
    [[nodiscard]] std::optional<std::string> storedPosition() const
    {
        return defaults.get(test::FakeDefaultsStore::kDomain, "OmbrelDesktopTimer");
    }
    // Opens the timer, or changes the size of the one already open. The size must not be off,
    // because the panel is then null and could not be dereferenced. The reference is good until
    // the timer is turned off.
    DesktopTimerWindow &shown(DesktopWidgetSize size, bool preview = false)
    {
        presentation->apply({Appearance::system, true, size}, preview);
        EXPECT_NE(presentation->panel(), nullptr);
        return *presentation->panel();
    }
};

TEST_F(DesktopPresentationTest, OffShowsNoTimer)
{
    presentation->apply({Appearance::system, true, DesktopWidgetSize::off}, false);
    EXPECT_EQ(presentation->panel(), nullptr);
}

TEST_F(DesktopPresentationTest, OpensAFramelessTimerBelowOtherWindowsThatTakesNoFocus)
{
    DesktopTimerWindow &panel = shown(DesktopWidgetSize::small);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Tarvel Focus timer"));
    const Qt::WindowFlags flags = panel.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(flags.testFlag(Qt::Tool)) << "some window managers hide tools of inactive apps";
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(panel.isActiveWindow());
    // The window hints are told once about the native window behind the widget.
    ASSERT_EQ(hints.desktopPanels.size(), 1u);
    EXPECT_EQ(hints.desktopPanels.front(), panel.windowHandle());

    // With nothing stored, the timer opens 22 pixels in from the corner of the free area: 0 + 22
    // across and 32 + 22 = 54 down.
    EXPECT_EQ(panel.pos(), QPoint(22, 54));
    EXPECT_EQ(panel.size(), QSize(158, 158));
    EXPECT_FALSE(panel.face().wide);
}

TEST_F(DesktopPresentationTest, WideningKeepsTheOriginUnlessTheEdgeIsCrossed)
{
    DesktopTimerWindow &panel = shown(DesktopWidgetSize::small);
    // There is room to widen here: 600 + 338 = 938, well inside 1920.
    panel.move(600, 400);
    DesktopTimerWindow &same = shown(DesktopWidgetSize::medium);
    EXPECT_EQ(&same, &panel) << "a shown timer is reconfigured, not replaced";
    EXPECT_EQ(panel.pos(), QPoint(600, 400));
    EXPECT_EQ(panel.size(), QSize(338, 158));
    EXPECT_TRUE(panel.face().wide);
    // Still one entry, since the same window was kept and needed no second hint.
    EXPECT_EQ(hints.desktopPanels.size(), 1u);

    // Without the right screen there is nothing beyond x = 1920 for the wide timer to reach onto.
    screens.list = {kPrimary};
    shown(DesktopWidgetSize::small);
    // The small timer fits, as 1700 + 158 = 1858. The wide one would end at 2038, so it is moved
    // left to 1920 - 338 = 1582.
    panel.move(1700, 400);
    shown(DesktopWidgetSize::medium);
    EXPECT_EQ(panel.pos(), QPoint(1582, 400));
}

TEST_F(DesktopPresentationTest, OpensWhereTheUserLeftItKeptOnAScreen)
{
    // The small timer is 158 pixels square, so its last position on the primary screen is 1920 -
    // 158 = 1762 across and 1080 - 158 = 922 down. A position off every screen ends in that same
    // corner and not on the right screen.
    struct Case
    {
        const char *name;
        QPoint saved;
        QPoint opened;
    } cases[] = {
        {"saved", {700, 500}, {700, 500}},
        {"partly off screen", {1850, 1000}, {1762, 922}},
        {"wholly off every screen", {5000, 3000}, {1762, 922}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored while no window is open. Each pass turns the timer off at its end, so the next
        // one opens a new window that has to read the new value.
        savePosition(c.saved);
        EXPECT_EQ(shown(DesktopWidgetSize::small).pos(), c.opened);
        presentation->apply({Appearance::system, true, DesktopWidgetSize::off}, false);
        EXPECT_EQ(presentation->panel(), nullptr);
    }
    // Text that cannot be read as a position is treated like no position at all.
    defaults.put(test::FakeDefaultsStore::kDomain, "OmbrelDesktopTimer", "not a position");
    EXPECT_EQ(shown(DesktopWidgetSize::small).pos(), QPoint(22, 54));
}

TEST_F(DesktopPresentationTest, RemembersWhereItWasMoved)
{
    // The mountain picture is made on the first paint, which takes a while; made first, it does
    // not hold up the event loop while the test waits for the save.
    (void)MountainLandscape::image();
    DesktopTimerWindow &panel = shown(DesktopWidgetSize::small);
    panel.move(300, 200);
    const std::string moved = R"({"x":300,"y":200})";
    // The save follows the move after a delay, so the test runs the event loop until it arrives,
    // for five seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedPosition() == moved; }, 5000))
        << storedPosition().value_or("(nothing stored)");

    // A move just before the timer is turned off is not lost.
    panel.move(320, 240);
    // There is no wait between the move and this call, so the delayed save cannot have run yet.
    // Turning the timer off has to write the position itself.
    presentation->apply({Appearance::system, true, DesktopWidgetSize::off}, false);
    EXPECT_EQ(storedPosition(), std::string(R"({"x":320,"y":240})"));
    // The next timer is a new window that takes the position back.
    EXPECT_EQ(shown(DesktopWidgetSize::medium).pos(), QPoint(320, 240));
    // Two windows were made in all, the one that was turned off and its successor.
    EXPECT_EQ(hints.desktopPanels.size(), 2u);
}

TEST_F(DesktopPresentationTest, PreviewNeitherReadsNorRecordsThePosition)
{
    // A stored position that differs from the default, so that reading it in preview would show.
    savePosition({700, 500});
    DesktopTimerWindow &panel = shown(DesktopWidgetSize::small, true);
    EXPECT_EQ(panel.pos(), QPoint(22, 54));
    // Counted after the setup, because savePosition writes to the same store.
    const int writes = defaults.writes;
    panel.move(300, 200);
    // Waits past the save delay, so a save started by the move would have happened. Turning the
    // timer off is the other moment at which a position is written, so it is tried in preview too.
    QTest::qWait(DesktopPresentation::kSaveDelayMilliseconds + 200);
    presentation->apply({Appearance::system, true, DesktopWidgetSize::off}, true);
    EXPECT_EQ(defaults.writes, writes);
}

TEST_F(DesktopPresentationTest, ATimerOnNoScreenIsLeftWhereItIsWithoutScreens)
{
    // With no screen there is nothing to fit the position to, so the stored one is used unchanged
    // instead of being lost.
    screens.list.clear();
    savePosition({5000, 3000});
    EXPECT_EQ(shown(DesktopWidgetSize::small).pos(), QPoint(5000, 3000));
}

TEST_F(DesktopPresentationTest, TaskbarEntryIsRequestedOnlyOnAChangeAndARefusalIsReported)
{
    QSignalSpy errors(presentation.get(), &DesktopPresentation::errorRaised);
    // Shown in the taskbar is the state at the start, so asking for it again sends no request.
    presentation->apply({Appearance::system, true, DesktopWidgetSize::off}, false);
    EXPECT_TRUE(taskbar.requests.empty());

    presentation->apply({Appearance::system, false, DesktopWidgetSize::off}, false);
    EXPECT_EQ(taskbar.requests, std::vector<bool>{false});
    // Only the size differs from the call before, so the count stays at one.
    presentation->apply({Appearance::system, false, DesktopWidgetSize::small}, false);
    EXPECT_EQ(taskbar.requests.size(), 1u);
    EXPECT_EQ(errors.count(), 0);

    // From here the fake turns requests down. The entry is hidden at this point, so asking to show
    // it is a real change and does reach the fake.
    taskbar.refuse = true;
    presentation->apply({Appearance::system, true, DesktopWidgetSize::small}, false);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.front().front().toString(),
              QStringLiteral("Could not change taskbar visibility. Try restarting Tarvel Focus."));
    EXPECT_NE(presentation->panel(), nullptr) << "the rest of the update still runs";
}

TEST_F(DesktopPresentationTest, AForcedAppearanceReachesTheApplicationAndTheTimer)
{
    // A light system scheme, so the forced dark one cannot be mistaken for what the system asked
    // for.
    test::FakeSystemColorScheme light;
    AppearanceResolver::current().setSystemColorScheme(&light);
    presentation->apply({Appearance::dark, true, DesktopWidgetSize::small}, false);
    EXPECT_EQ(AppearanceResolver::current().applicationAppearance(), Appearance::dark);
    EXPECT_EQ(appliedAppearance(presentation->panel()), Appearance::dark);
    EXPECT_EQ(drawingScheme(presentation->panel()), ColorScheme::dark);

    // Going back to system must drop the forced scheme from the open window, which then follows
    // the light fake.
    presentation->apply({Appearance::system, true, DesktopWidgetSize::small}, false);
    EXPECT_EQ(drawingScheme(presentation->panel()), ColorScheme::light);
    // The resolver outlives this test and holds a pointer to a local object, so the pointer is
    // cleared before that object goes.
    AppearanceResolver::current().setSystemColorScheme(nullptr);
}

TEST_F(DesktopPresentationTest, PublishesOutsidePreviewAndReportsAFailingWriteOnce)
{
    QSignalSpy errors(presentation.get(), &DesktopPresentation::errorRaised);
    // Name, full duration, time remaining, deadline, paused flag and appearance, in that order.
    const TimerDisplay state{"Focus", 1500, 1500, kTen + 1500, false, Appearance::system};

    presentation->publish(state, true);
    EXPECT_EQ(container.asked, 0) << "preview never touches the shared container";
    EXPECT_EQ(presentation->lastState(), std::nullopt);

    // A directory in the place of the file makes the write fail.
    std::filesystem::create_directory(folder.path() / "timer.json");
    presentation->publish(state, false);
    presentation->publish(state, false);
    // Two failing writes in a row give one message, so a lasting problem is not reported on every
    // update.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.front().front().toString().startsWith(
        QStringLiteral("The desktop widget could not update. ")));

    // With the directory gone, the same state is written and remembered. The single reload shows
    // that the failed attempts asked for none.
    std::filesystem::remove(folder.path() / "timer.json");
    presentation->publish(state, false);
    EXPECT_EQ(presentation->lastState(), state);
    EXPECT_EQ(reloader.kinds.size(), 1u);
}

TEST_F(DesktopPresentationTest, PaintsTheFaceOnARoundedCard)
{
    DesktopTimerWindow &panel = shown(DesktopWidgetSize::medium);
    // 900 of 1500 seconds remain, with a deadline that agrees with the time passed in.
    presentation->showOnPanel(TimerDisplay{"Focus", 1500, 900, kTen + 900, false, {}}, kTen);
    EXPECT_EQ(panel.face().state->remaining, 900);
    // Painted straight into an image by the static function, so neither the window system nor its
    // scaling affects the pixels.
    const QImage image = test::renderScene(panel.size(), [&](QPainter &p, QRectF r) {
        DesktopTimerWindow::paintCard(p, r, panel.face(), ColorScheme::light);
    });
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corners are cut round";
    // The middle of the top edge, 338 / 2 = 169, lies away from the round corners and must be
    // fully opaque.
    EXPECT_EQ(qAlpha(image.pixel(169, 3)), 255);
    EXPECT_TRUE(
        test::matchesGoldenImage(image, QStringLiteral("desktop-timer-medium.png"), {8, 40}));
}

// The model's side: what it hands over and what it is told.
class DesktopPresentationModelTest : public DesktopPresentationTest
{
protected:
    // Brings its own clock and defaults store, separate from the fixture's defaults that hold the
    // window position.
    test::AppModelHarness harness;
};

TEST_F(DesktopPresentationModelTest, DisplayFollowsTheTimer)
{
    AppModel &model = harness.start();
    // Before the start the whole duration remains and there is no deadline, since no end time is
    // known yet.
    TimerDisplay ready = DesktopPresentation::display(model, harness.clock.now());
    EXPECT_EQ(ready, (TimerDisplay{"Focus", 1500, 1500, std::nullopt, false, Appearance::system}));

    model.startFocus();
    // Ten seconds on, 1500 - 10 = 1490 remain. The deadline is the present time plus 1490, which
    // is the same moment as when the timer started.
    harness.advance(10);
    const TimerDisplay running = DesktopPresentation::display(model, harness.clock.now());
    EXPECT_EQ(running.duration, 1500);
    EXPECT_NEAR(running.remaining, 1490, 1e-9);
    ASSERT_TRUE(running.deadline);
    EXPECT_NEAR(*running.deadline, harness.clock.value + 1490, 1e-9);
    EXPECT_FALSE(running.paused);

    model.pause();
    const TimerDisplay paused = DesktopPresentation::display(model, harness.clock.now());
    // A pause takes the deadline away and keeps the remaining time at 1490. The paused flag tells
    // this state from a timer that has not started.
    EXPECT_EQ(paused.deadline, std::nullopt);
    EXPECT_TRUE(paused.paused);
    EXPECT_NEAR(paused.remaining, 1490, 1e-9);
}

TEST_F(DesktopPresentationModelTest, TheModelHearsOfFailuresAndTheTimerFollowsTheModel)
{
    AppModel &model = harness.start();
    // Connects both directions: errors go to the model, and changes in the model reach the panel.
    presentation->attach(model, harness.clock);
    shown(DesktopWidgetSize::small);

    std::filesystem::create_directory(folder.path() / "timer.json");
    presentation->publish(model);
    // Lets queued events run before the message is read from the model.
    QCoreApplication::processEvents();
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(
        model.errorMessage()->startsWith(QStringLiteral("The desktop widget could not update. ")));

    model.startFocus();
    harness.advance(5);
    QCoreApplication::processEvents();
    const TimerWidgetFace &face = presentation->panel()->face();
    ASSERT_TRUE(face.state);
    EXPECT_TRUE(face.state->deadline);
    EXPECT_EQ(face.date, model.now());
    // 1500 - 5 = 1495 seconds, which is 24 minutes and 55 seconds.
    EXPECT_EQ(face.layout(QSizeF(158, 158)).time, QStringLiteral("24:55"));
}

TEST_F(DesktopPresentationModelTest, AHugeCustomDurationShowsACappedTimeText)
{
    // The settings accept any finite duration above zero.
    Preferences preferences;
    // Must be saved before the harness starts the model, which takes its preferences from that
    // store.
    preferences.timer = TimerConfiguration(1e300, 300, 900);
    preferences.save(harness.defaults);
    AppModel &model = harness.start();
    ASSERT_EQ(model.preferences().timer.focus, 1e300);

    // The text stops at 99999 minutes and 59 seconds, while the duration itself is passed on
    // uncapped below.
    EXPECT_EQ(model.remainingText(), QStringLiteral("99999:59"));
    const TimerDisplay state = DesktopPresentation::display(model, harness.clock.now());
    EXPECT_EQ(state.duration, 1e300);
    const TimerWidgetFace face{state, model.now(), false, false};
    EXPECT_EQ(face.layout(QSizeF(158, 158)).time, QStringLiteral("99999:59"));
    // Nothing has run yet, so progress is plain 0 even with a duration this large.
    EXPECT_EQ(face.layout(QSizeF(158, 158)).progress, 0);
}

TEST(TaskbarPresenceWindows, LeavesTheTaskbarOnlyWhileATrayIconCanBeShown)
{
    test::FakeOwnWindowHints hints;
    bool tray = false;
    // The tray is asked about through a callback, so changing the local variable later changes the
    // answer.
    platform::TaskbarPresenceWindows taskbar(hints, [&] { return tray; });
    QWindow dashboard;
    taskbar.attach(&dashboard);
    // Attaching a window tells the hints at once whether it belongs in the taskbar.
    ASSERT_EQ(hints.taskbar.size(), 1u);
    EXPECT_EQ(hints.taskbar.back(), std::make_pair(&dashboard, true));

    // Without a tray the taskbar entry is the only way back to the application.
    EXPECT_FALSE(taskbar.setShownInTaskbar(false));
    // A refused request leaves the state as it was and sends no hint to the window.
    EXPECT_TRUE(taskbar.shownInTaskbar());
    EXPECT_EQ(hints.taskbar.size(), 1u);

    tray = true;
    EXPECT_TRUE(taskbar.setShownInTaskbar(false));
    EXPECT_FALSE(taskbar.shownInTaskbar());
    EXPECT_EQ(hints.taskbar.back(), std::make_pair(&dashboard, false));

    // A window attached later gets the current choice; a window that is gone is skipped.
    auto later = std::make_unique<QWindow>();
    taskbar.attach(later.get());
    EXPECT_EQ(hints.taskbar.back(), std::make_pair(later.get(), false));
    // The window is destroyed while still attached. The last hint below is for the dashboard,
    // although the later window was attached after it, so the destroyed one was passed over.
    later.reset();
    EXPECT_TRUE(taskbar.setShownInTaskbar(true));
    EXPECT_EQ(hints.taskbar.back(), std::make_pair(&dashboard, true));
}

} // namespace
} // namespace ombrel
