/*
 * Runs the real setup widget against fake clocks, so breaths and closings that last seconds are
 * stepped through instantly. SetupFixture owns the fakes, records every save and builds the widget
 * on top of them; a test shows it, then acts through key presses, button clicks or direct calls.
 * Results are read from three places: the widget's flow, its named child widgets and the recorded
 * saves. Real event loop turns are still needed for showing the window and for removing the breath
 * scene.
 */
#include "Children.h"
#include "FakeAnnouncer.h"
#include "FakeClocks.h"
#include "FakeMotionPreference.h"
#include "scenes/BreathScene.h"
#include "scenes/setup/RhythmSetup.h"
#include "scenes/setup/SetupControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace ombrel;
using S = SetupStep;

namespace {

// A setup on fake clocks, shown, with a save that answers `accept` and keeps every call.
struct SetupFixture
{
    explicit SetupFixture(FocusRhythm initial = {},
                          bool reviewing = false,
                          bool reduce = false,
                          bool spanish = false,
                          RhythmSetup::AppsPicker picker = {})
        : motion(reduce)
    {
        // Set before the setup is built, so the widget sees this wall time from its first use of
        // the clock.
        clock.value = 5000;
        RhythmSetupInputs inputs;
        inputs.initial = std::move(initial);
        inputs.reviewing = reviewing;
        // Looks up `accept` at each call and stores the value first, so a refused save is counted
        // as well. It refers to this fixture, which therefore must not be moved while the setup
        // lives.
        inputs.save = [this](const std::optional<FocusRhythm> &r) {
            saves.push_back(r);
            return accept;
        };
        RhythmSetup::Ports ports;
        ports.clock = &clock;
        ports.scheduler = &scheduler;
        ports.motion = &motion;
        ports.announcer = &announcer;
        ports.spanish = spanish;
        setup = std::make_unique<RhythmSetup>(std::move(inputs), ports, std::move(picker));
    }

    // The assertion inside ends only this method, not the test. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that a window that never appears stops the test there.
    void show()
    {
        setup->show();
        // Qt gives the keyboard focus to a widget in the active window only, and press() relies on
        // that focus to choose its target.
        QApplication::setActiveWindow(setup.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(setup.get()));
    }

    // Looks a child up by object name. The default type suits the many checks on buttons; labels
    // and custom controls name their own type.
    template<typename T = QAbstractButton>
    T *find(const char *name) const
    {
        return test::child<T>(setup.get(), QString::fromLatin1(name));
    }
    [[nodiscard]] bool hasBreathScene() const
    {
        return test::hasChild<BreathScene>(*setup, QStringLiteral("setupBreathScene"));
    }
    BreathScene *breathScene() const { return find<BreathScene>("setupBreathScene"); }
    QString counter() const { return find<QLabel>("setupStepCounter")->text(); }
    // A key as typed: to the widget with the keyboard focus, from which it travels up.
    void press(Qt::Key key)
    {
        // With no focused widget, or one that lies outside this setup, the key goes to the setup
        // itself, so a step without a focused control still reacts to Return.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target && setup->isAncestorOf(target) ? target : setup.get(), key);
    }

    test::FakeWallClock clock;
    test::FakeScheduler scheduler;
    test::FakeMotionPreference motion;
    test::FakeAnnouncer announcer;
    bool accept = true;
    std::vector<std::optional<FocusRhythm>> saves;
    // Declared last so that it is destroyed first: its ports point at the fakes above, and its
    // save function writes to `saves`.
    std::unique_ptr<RhythmSetup> setup;
};

FocusRhythm rhythm(std::set<FocusAid> aids)
{
    FocusRhythm r;
    r.minutes = 25;
    r.rest = 5;
    r.aids = std::move(aids);
    return r;
}

} // namespace

TEST(RhythmSetup, WalksTheRouteFromTheKeyboardAndSavesTheDraft)
{
    SetupFixture f(rhythm({FocusAid::usage}));
    ASSERT_NO_FATAL_FAILURE(f.show());
    EXPECT_EQ(f.setup->size(), RhythmSetup::kSize);
    // Usage alone gives welcome, aids, day, privacy and review. The session step is absent until
    // the timer aid is chosen further down.
    EXPECT_EQ(f.counter(), QStringLiteral("1 / 5"));
    EXPECT_FALSE(f.find("setupBackButton")->isEnabled());
    EXPECT_EQ(f.find("setupPrimaryButton")->text(), QStringLiteral("Take a breath"));
    EXPECT_EQ(f.find<QLabel>("setupHeading")->text(), QStringLiteral("This time is yours."));

    // Continue without it: the aids step, no breath.
    f.find("setupWithoutBreathButton")->click();
    EXPECT_EQ(f.setup->flow().step(), S::aids);
    EXPECT_FALSE(f.hasBreathScene());
    EXPECT_FALSE(f.find("setupWithoutBreathButton")->isVisible());
    EXPECT_TRUE(f.find("setupBackButton")->isEnabled());

    // Timers add the session step and its dot at once.
    auto *timers = f.find("setupAid_timer");
    ASSERT_NE(timers, nullptr);
    EXPECT_FALSE(timers->isChecked());
    timers->click();
    EXPECT_TRUE(timers->isChecked());
    EXPECT_EQ(f.counter(), QStringLiteral("2 / 6"));

    // Return is the primary button on every step.
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.setup->flow().step(), S::session);
    // Searched by type alone, so this takes the first segments control found in the widget, here
    // the one for session length. The daily control below is fetched by name.
    auto *focus = f.setup->findChild<SetupSegments *>();
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    f.press(Qt::Key_Right); // 25 -> 45
    // The session choices around the start value are 20, 25, 45 and 60, so one press to the right
    // goes from 25 straight to 45.
    EXPECT_EQ(f.setup->flow().draft().minutes, 45);
    // The segments control still has the focus. It uses the arrow keys itself but has to let
    // Return pass up to the setup, or the step would not change.
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.setup->flow().step(), S::day);
    auto *daily = f.find<SetupSegments>("setupDailyMinutes");
    ASSERT_NE(daily, nullptr);
    daily->setFocus();
    f.press(Qt::Key_Right);
    f.press(Qt::Key_Right); // 0 -> 30 -> 60
    EXPECT_EQ(f.setup->flow().draft().daily, 60);
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.setup->flow().step(), S::privacy);
    EXPECT_TRUE(f.find("setupTrackApps")->isChecked());
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.setup->flow().step(), S::review);
    EXPECT_EQ(f.find("setupPrimaryButton")->text(), QStringLiteral("Save my rhythm"));
    EXPECT_EQ(f.find<QLabel>("setupReviewValue0")->text(), QStringLiteral("45 min"));
    EXPECT_EQ(f.find<QLabel>("setupReviewValue6")->text(), QStringLiteral("60 min"));
    // Walking through the steps hands nothing over; the draft leaves the setup only with the
    // primary button on the last step.
    ASSERT_TRUE(f.saves.empty());
    f.press(Qt::Key_Return);
    ASSERT_EQ(f.saves.size(), 1u);
    ASSERT_TRUE(f.saves[0].has_value());
    EXPECT_EQ(f.saves[0]->minutes, 45);
    EXPECT_EQ(f.saves[0]->daily, 60);
    // Usage comes from the initial rhythm and timer from the click on the aids page, so the save
    // carries both old and new choices.
    EXPECT_EQ(f.saves[0]->aids, (std::set<FocusAid>{FocusAid::timer, FocusAid::usage}));
}

TEST(RhythmSetup, ARefusedSaveKeepsTheSheetAndSaysSo)
{
    SetupFixture f(rhythm({}), true);
    ASSERT_NO_FATAL_FAILURE(f.show());
    // Changed after the setup was built, which works because the save function reads the flag
    // late.
    f.accept = false;
    EXPECT_EQ(f.find("setupSkipButton")->text(), QStringLiteral("Cancel"));
    while (f.setup->flow().step() != S::review)
        f.setup->move(1);
    auto *failure = f.find<QLabel>("setupFailure");
    EXPECT_FALSE(failure->isVisible());
    f.find("setupPrimaryButton")->click();
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->text(), QStringLiteral("Couldn’t save your changes. Please try again."));
    EXPECT_EQ(f.setup->flow().step(), S::review);
    f.find("setupBackButton")->click();
    EXPECT_FALSE(failure->isVisible());

    // Cancel hands none to the caller.
    f.accept = true;
    f.find("setupSkipButton")->click();
    // The first entry is the refused draft and the second the cancel, so a cancel also goes
    // through the save function, with an empty optional.
    ASSERT_EQ(f.saves.size(), 2u);
    EXPECT_EQ(f.saves[1], std::nullopt);
}

TEST(RhythmSetup, TheWelcomeBreathOpensFromTheLandscapeAndEndsOnTheAidsStep)
{
    SetupFixture f(rhythm({}));
    ASSERT_NO_FATAL_FAILURE(f.show());
    f.press(Qt::Key_Return);
    BreathScene *scene = f.breathScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isVisible());
    EXPECT_TRUE(f.setup->flow().open()) << "the scene opens as it appears";
    // The top is taken from the rectangle itself, so the check fixes the left edge, width and
    // height but leaves the vertical position open to the layout.
    EXPECT_EQ(f.setup->landscapeRect(),
              QRectF(0,
                     f.setup->landscapeRect().top(),
                     RhythmSetup::kColumnWidth,
                     RhythmSetup::kLandscapeHeight));
    // The scene stands in for the landscape while it runs, so the setup's own drawing is fully
    // hidden and returns to 1 once the scene is gone.
    EXPECT_DOUBLE_EQ(f.setup->landscapeOpacity(), 0);
    // Navigation is ignored while it runs.
    f.setup->move(1);
    EXPECT_EQ(f.setup->flow().step(), S::welcome);

    // The guide's 23.5 s end the breath: the page is the aids step at once.
    f.scheduler.advance(23.4);
    EXPECT_EQ(f.setup->flow().step(), S::welcome);
    f.scheduler.advance(0.1);
    EXPECT_EQ(f.setup->flow().step(), S::aids);
    EXPECT_TRUE(f.setup->flow().arrived());
    EXPECT_TRUE(f.hasBreathScene()) << "the scene closes back first";
    // The closing takes 2 s; then the scene goes and the setup takes input again.
    f.scheduler.advance(1.9);
    EXPECT_TRUE(f.setup->flow().breathing());
    f.scheduler.advance(0.1);
    EXPECT_FALSE(f.setup->flow().breathing());
    // The fake scheduler can't finish this: the widget goes away in a later turn of the real event
    // loop, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.hasBreathScene(); }));
    EXPECT_DOUBLE_EQ(f.setup->landscapeOpacity(), 1);
    f.press(Qt::Key_Return);
    // With no aids chosen the route has a session step right after aids, which also proves that
    // input works again.
    EXPECT_EQ(f.setup->flow().step(), S::session);
}

TEST(RhythmSetup, UnderReducedMotionTheBreathClosesInAMomentAndTheLandscapeStays)
{
    SetupFixture f(rhythm({}), false, true);
    ASSERT_NO_FATAL_FAILURE(f.show());
    f.setup->startBreath();
    ASSERT_TRUE(f.hasBreathScene());
    EXPECT_DOUBLE_EQ(f.setup->landscapeOpacity(), 1);
    // Continue ends it early.
    f.breathScene()->continueButton().click();
    EXPECT_EQ(f.setup->flow().step(), S::aids);
    // Only 0.6 s is enough here, against the 2 s closing with full motion.
    f.scheduler.advance(0.6);
    EXPECT_FALSE(f.setup->flow().breathing());
    // Step changes are immediate: the walker is already there.
    f.setup->move(1);
    // No time is advanced after the move. The session step has raw value 3, hence 3/6 at once.
    EXPECT_DOUBLE_EQ(f.setup->walkerProgress(), 3.0 / 6.0);
}

TEST(RhythmSetup, TheAppsStepWritesTheBlockList)
{
    // Declared before the fixture because the picker writes to them by reference while the setup
    // builds its apps page.
    std::function<void(std::vector<BlockedApp>)> report;
    std::vector<BlockedApp> shown;
    RhythmSetup::AppsPicker picker = [&](const std::vector<BlockedApp> &selection,
                                         std::function<void(std::vector<BlockedApp>)> changed,
                                         QWidget *parent) {
        shown = selection;
        // Kept so that the test can play the user's part and report a new selection later, without
        // a real list of apps.
        report = std::move(changed);
        return new QWidget(parent);
    };
    FocusRhythm initial = rhythm({FocusAid::apps});
    initial.blocked = {{"org.example.Chat", "Chat"}};
    SetupFixture f(initial, false, false, false, picker);
    ASSERT_NO_FATAL_FAILURE(f.show());
    // Two places along the route from welcome: aids, then apps, which is there because the initial
    // aids include it.
    f.setup->move(2);
    ASSERT_EQ(f.setup->flow().step(), S::apps);
    ASSERT_TRUE(report);
    EXPECT_EQ(shown, initial.blocked);
    // The stub returns a widget without a name, so this name has to come from the setup.
    EXPECT_NE(f.find<QWidget>("setupAppsPicker"), nullptr);
    // The report carries the whole new selection, not an addition. Chat appears again, yet the
    // review counts 2 apps, so the list replaces the old one.
    report({{"org.example.Chat", "Chat"}, {"org.example.Video", "Video"}});
    while (f.setup->flow().step() != S::review)
        f.setup->move(1);
    EXPECT_EQ(f.find<QLabel>("setupReviewValue4")->text(), QStringLiteral("2 apps"));
    f.setup->primaryAction();
    ASSERT_EQ(f.saves.size(), 1u);
    EXPECT_EQ(f.saves[0]->blocked.size(), 2u);
}

TEST(RhythmSetup, SpeaksSpanishWhenAsked)
{
    SetupFixture f(rhythm({}), false, false, true);
    ASSERT_NO_FATAL_FAILURE(f.show());
    EXPECT_EQ(f.find("setupPrimaryButton")->text(), QStringLiteral("Respirar un momento"));
    EXPECT_EQ(f.find("setupSkipButton")->text(), QStringLiteral("Más tarde"));
    EXPECT_EQ(f.find("setupWithoutBreathButton")->text(), QStringLiteral("Seguir sin respirar"));
    EXPECT_EQ(f.find("setupBackButton")->accessibleName(), QStringLiteral("Atrás"));
    f.setup->move(1);
    EXPECT_EQ(f.find<QLabel>("setupHeading")->text(),
              QString::fromUtf8("¿Cómo quieres mejorar tu foco?"));
    EXPECT_EQ(f.find("setupPrimaryButton")->text(), QStringLiteral("Continuar"));
}

TEST(RhythmSetup, OnlyAReviewMayBeClosedFromOutside)
{
    for (bool reviewing : {false, true}) {
        SetupFixture f(rhythm({}), reviewing);
        ASSERT_NO_FATAL_FAILURE(f.show());
        int dismissed = 0;
        QObject::connect(f.setup.get(), &RhythmSetup::dismissRequested, [&] { ++dismissed; });
        // close() answers false in both modes: the widget refuses to close by itself. For a review
        // it emits dismissRequested once and leaves the decision to its owner; a first run stays
        // silent. Neither way counts as a skip, so nothing is saved.
        EXPECT_FALSE(f.setup->close());
        EXPECT_EQ(dismissed, reviewing ? 1 : 0);
        EXPECT_TRUE(f.saves.empty());
    }
}
