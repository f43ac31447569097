/*
 * Checks the scene shown over a covered application: its texts and layout as plain functions, its
 * behaviour in a real widget, and its looks against golden images. The fixture first brings a
 * blocker to the point where a game is covered, then builds the scene on the same blocker and
 * model. Keys and buttons act on the scene, and their effect is read from the recorded panel, the
 * timer and the fake desktop. A breath runs in stages (opening, breathing, closing), and which of
 * them is active decides what Return and Escape do.
 */
#include "AppModelHarness.h"
#include "FakeAnnouncer.h"
#include "FakeMotionPreference.h"
#include "FakePausePanels.h"
#include "RenderTest.h"

#include "AppearanceScheme.h"
#include "BreathGuide.h"
#include "scenes/BreathScene.h"
#include "services/AppBlocker.h"
#include "services/AppIconProvider.h"
#include "windows/PauseScene.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ombrel {
using namespace Qt::StringLiterals;
namespace {

using test::AppModelHarness;

const QString kGame = u"org.example.Game"_s;

TEST(PauseSceneTexts, MinutesLeftRoundUpAndNeverFallBelowOne)
{
    struct Case
    {
        double remaining;
        int minutes;
    };
    // Whole minutes stay, fractions go up: 61 s is 2 minutes and 1499.2 s, or 24.99 minutes, is
    // 25. Zero, negative and not-a-number input all give 1, and a value too large for an int ends
    // at its maximum instead of overflowing.
    const Case cases[] = {
        {59, 1},
        {60, 1},
        {61, 2},
        {0, 1},
        {1499.2, 25},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {-5, 1},
        {1e300, std::numeric_limits<int>::max()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remaining);
        EXPECT_EQ(PauseScene::minutesLeft(c.remaining), c.minutes);
    }
    EXPECT_EQ(PauseScene::minutesSentence(1), u"There is 1 minute left in this session."_s);
    EXPECT_EQ(PauseScene::minutesSentence(2), u"There are 2 minutes left in this session."_s);
}

TEST(PauseSceneTexts, HeadingAndWayBackFollowTheTaskLine)
{
    struct Case
    {
        bool breathed;
        bool taskEnabled;
        QString task;
        QString heading;
        QString back;
    };
    // Before a breath the heading ignores the task, but the button label does not depend on the
    // breath at all. A task counts only when it is enabled and not empty, and its spaces are kept
    // as typed.
    const Case cases[] = {
        {false, true, u"Write the report"_s, u"One step at a time."_s, u"Back to my task"_s},
        {true, true, u"Write the report"_s, u"“Write the report”"_s, u"Back to my task"_s},
        {true, true, u""_s, u"The trail is still here."_s, u"Back to my session"_s},
        {true,
         false,
         u"Write the report"_s,
         u"The trail is still here."_s,
         u"Back to my session"_s},
        {true, true, u" spaced "_s, u"“ spaced ”"_s, u"Back to my task"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.task.toStdString());
        EXPECT_EQ(PauseScene::heading(c.breathed, c.taskEnabled, c.task), c.heading);
        EXPECT_EQ(PauseScene::backLabel(c.taskEnabled, c.task), c.back);
    }
}

TEST(PauseSceneTexts, LongHeadingsAreSetSmallerCountingWhatTheReaderSees)
{
    const QString thirty(30, u'a');
    // Thirty characters still get the large size and the thirty-first brings the small one.
    EXPECT_EQ(PauseScene::headingFont(thirty).pixelSize(), 44);
    // QFont stores letter spacing in steps of 1/64, so the value read back may differ slightly
    // from the one set.
    EXPECT_NEAR(PauseScene::headingFont(thirty).letterSpacing(), -0.9, 1.0 / 64);
    EXPECT_EQ(PauseScene::headingFont(thirty + u'a').pixelSize(), 32);
    EXPECT_NEAR(PauseScene::headingFont(thirty + u'a').letterSpacing(), -0.5, 1.0 / 64);
    // 28 letters and two emoji are 30 characters, though 32 UTF-16 units.
    const QString emoji = QString(28, u'a') + u"🌿🌿"_s;
    ASSERT_EQ(emoji.size(), 32);
    EXPECT_EQ(PauseScene::headingFont(emoji).pixelSize(), 44);
}

TEST(PauseSceneTexts, LandscapeRectangle)
{
    // Both samples have a height of 0.39 times the window's, twice that as width, and are centred
    // across: 900 gives 351 by 702, and (1440 - 702) / 2 is 369.
    EXPECT_EQ(PauseScene::landscapeRect(QSizeF(1440, 900)), QRectF(369, 112, 702, 351));
    // A low window keeps the landscape 16 from the top.
    EXPECT_EQ(PauseScene::landscapeRect(QSizeF(800, 400)), QRectF(244, 16, 312, 156));
}

// A covered game during a running focus session, and the scene in a window of its own.
class PauseSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.setPreferences(R"({"onboardingCompleted":true})");
        h.windows.running = {{kGame, u"Game"_s, 100}};
        h.start();
        blocker = std::make_unique<AppBlocker>(h.windows, h.scheduler, &panels);
        blocker->start(*h.model);
        ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) {
            p.blocking.enabled = true;
            p.blocking.apps = {{kGame.toStdString(), "Game"}};
        }));
        h.model->startFocus();
        QCoreApplication::processEvents();
        // Gets past the quiet time at the start of the session, so that bringing the game forward
        // covers it at once.
        h.advance(2.0);
        h.windows.bringToFront(kGame, u"Game"_s);
        QCoreApplication::processEvents();
        ASSERT_TRUE(blocker->covered());
    }

    // Builds a new window and scene from the state the blocker and model have at that moment, so
    // tests set the task and the cover beforehand. With show false the scene never comes on
    // screen, which one test relies on.
    PauseScene &
    makeScene(bool show = true, bool breathed = false, Appearance appearance = Appearance::system)
    {
        window = std::make_unique<QWidget>();
        applyAppearance(window.get(), appearance);
        window->resize(1440, 900);
        // The window is the parent and owns the scene. The member is a plain pointer that is valid
        // only as long as that window.
        scene = new PauseScene(*blocker,
                               *h.model,
                               {&motion, &announcer, &icons, &h.clock, &h.scheduler},
                               breathed,
                               window.get());
        scene->setGeometry(0, 0, 1440, 900);
        if (show) {
            window->show();
            // Keyboard focus needs an active window, and a test checks that the heading has it.
            QApplication::setActiveWindow(window.get());
            // EXPECT and not ASSERT, because the fatal form returns without a value and this
            // function returns a reference.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        QCoreApplication::processEvents();
        return *scene;
    }

    void key(Qt::Key k) { QTest::keyClick(scene, k); }

    // True only while the fade is the latest call. Once it has run its 0.24 s, "close" follows and
    // this turns false, so ask before moving time on.
    [[nodiscard]] bool panelFadingOut() const
    {
        return !panels.panels.empty() &&
               panels.last()->calls.back() == QStringLiteral("fade 0 0.24");
    }

    // Starts a breath, lets it open and runs it to its end.
    void breathe()
    {
        // Needs a shown scene, since the breath opens only on screen. After its full duration the
        // breath counts as taken while the scene is still closing, and the further 1.7 s outlast
        // that closing.
        key(Qt::Key_Return);
        ASSERT_TRUE(scene->isBreathing());
        ASSERT_TRUE(scene->isBreathOpen()) << "the breath scene came on screen";
        h.advance(BreathGuide::pause().duration());
        ASSERT_TRUE(scene->breathed());
        h.advance(1.7);
        ASSERT_FALSE(scene->isBreathing());
    }

    AppModelHarness h;
    test::FakePausePanels panels;
    test::FakeMotionPreference motion;
    test::FakeAnnouncer announcer;
    // Supplies an empty application index, so icon lookups do not depend on what is installed on
    // the machine.
    AppIconProvider icons{[](std::stop_token) {
        return platform::InstalledApplicationIndex();
    }};
    // The window comes after the blocker and everything else the scene was given, so it is
    // destroyed first and takes the scene with it.
    std::unique_ptr<AppBlocker> blocker;
    std::unique_ptr<QWidget> window;
    PauseScene *scene = nullptr;
};

TEST_F(PauseSceneTest, EscapeBeforeABreathGoesBackToTheSession)
{
    makeScene();
    EXPECT_EQ(scene->headerText(), u"Game is paused"_s);
    EXPECT_EQ(scene->headingText(), u"One step at a time."_s);
    key(Qt::Key_Escape);
    EXPECT_TRUE(panelFadingOut());
    // An empty gate with the timer still running shows that this was a return to the session and
    // not a way into the game.
    EXPECT_FALSE(blocker->gate().app());
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
}

TEST_F(PauseSceneTest, TheWayBackButtonOnlyResumes)
{
    makeScene();
    // The fixture sets no task, so the label speaks of the session.
    EXPECT_EQ(scene->backButton().text(), u"Back to my session"_s);
    scene->backButton().click();
    EXPECT_TRUE(panelFadingOut());
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
    EXPECT_FALSE(scene->isBreathing());
}

TEST_F(PauseSceneTest, ReturnBreathesFirstAndGoesBackAfterwards)
{
    // Enabled and set before the scene is built, so that the heading and both ways back have a
    // task to name.
    ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) { p.taskEnabled = true; }));
    h.model->setTask(u"Write the report"_s);
    makeScene();

    key(Qt::Key_Return);
    ASSERT_TRUE(scene->isBreathing());
    ASSERT_NE(scene->breathScene(), nullptr);
    // During the breath neither Return nor the hidden Escape reach the blocker.
    key(Qt::Key_Return);
    EXPECT_FALSE(panelFadingOut());

    h.advance(BreathGuide::pause().duration());
    EXPECT_TRUE(scene->breathed());
    EXPECT_TRUE(scene->isBreathing()) << "still closing";
    key(Qt::Key_Return);
    EXPECT_FALSE(panelFadingOut()) << "nothing while the breath closes";
    h.advance(1.7);
    EXPECT_FALSE(scene->isBreathing());

    EXPECT_EQ(scene->headingText(), u"“Write the report”"_s);
    EXPECT_EQ(scene->primaryButton().text(), u"Back to my task"_s);
    // The plural form holds because well over a minute of the session remains.
    EXPECT_TRUE(scene->sentenceText().startsWith(u"There are "_s));
    EXPECT_TRUE(
        scene->sentenceText().endsWith(u" Be patient with yourself. One small step is enough."_s));
    EXPECT_TRUE(scene->againButton().isVisible());
    EXPECT_EQ(scene->openButton().text(), u"Pause the session and open Game"_s);
    EXPECT_TRUE(scene->headingLabel().hasFocus());

    // The same key now has another meaning: with a breath taken, Return goes back to the task
    // instead of starting a breath.
    key(Qt::Key_Return);
    EXPECT_TRUE(panelFadingOut());
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
}

TEST_F(PauseSceneTest, EscapeDuringABreathEndsTheBreathAndNotTheCover)
{
    makeScene();
    key(Qt::Key_Return);
    ASSERT_TRUE(scene->isBreathing());
    ASSERT_TRUE(scene->isBreathOpen());
    key(Qt::Key_Escape);
    // Set at once, before the closing has run, just as after a complete breath.
    EXPECT_TRUE(scene->breathed()) << "an ended breath counts as taken";
    EXPECT_FALSE(panelFadingOut()) << "the panel stays";
    h.advance(1.7);
    EXPECT_FALSE(scene->isBreathing());
    EXPECT_TRUE(scene->openButton().isVisible()) << "the choice after a breath is offered";

    key(Qt::Key_Escape);
    EXPECT_TRUE(panelFadingOut()) << "outside a breath Escape goes back to the session";
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
}

TEST_F(PauseSceneTest, ASecondBreathKeepsTheBreathedState)
{
    makeScene();
    breathe();
    scene->againButton().click();
    ASSERT_TRUE(scene->isBreathing());
    // The earlier breath still counts while the second one runs, so the heading does not fall back
    // to the invitation.
    EXPECT_TRUE(scene->breathed());
    EXPECT_EQ(scene->headingText(), u"The trail is still here."_s);
    // A single jump over the breath and its closing, so both ends have to be handled within one
    // advance.
    h.advance(BreathGuide::pause().duration() + 1.7);
    EXPECT_FALSE(scene->isBreathing());
    key(Qt::Key_Escape);
    EXPECT_TRUE(panelFadingOut());
}

TEST_F(PauseSceneTest, TheWayOnPausesTheSessionAndOpensTheApplication)
{
    makeScene();
    breathe();
    scene->openButton().click();
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::paused);
    EXPECT_EQ(h.windows.unhidden, std::vector<QString>{kGame});
    // The game is in the fake's list of running applications, so it is activated and not launched.
    EXPECT_EQ(h.windows.activated, std::vector<QString>{kGame});
    EXPECT_TRUE(panelFadingOut());
}

TEST_F(PauseSceneTest, ABreathThatNeverComesOnScreenIsAbandoned)
{
    // A scene that is not shown: its breath never appears and never opens.
    makeScene(false);
    scene->primaryAction();
    ASSERT_TRUE(scene->isBreathing());
    ASSERT_FALSE(scene->isBreathOpen());
    // Just past the limit for a breath to appear. Without this watchdog the scene would stay in
    // its breathing state, where Return does nothing.
    h.advance(PauseScene::kOpenWatchdog + 0.05);
    EXPECT_FALSE(scene->isBreathing());
    // An abandoned breath does not count as taken, unlike one ended with Escape.
    EXPECT_FALSE(scene->breathed());
    EXPECT_EQ(scene->breathScene(), nullptr);
    // The controls work again.
    scene->primaryAction();
    EXPECT_TRUE(scene->isBreathing());
}

TEST_F(PauseSceneTest, TheClosingEndsByItsTimerEvenWhenItsAnimationIsStopped)
{
    makeScene();
    key(Qt::Key_Return);
    h.advance(BreathGuide::pause().duration());
    ASSERT_TRUE(scene->isBreathing());
    // Whatever happens to the breath scene's own animation, the scene's timer ends the breath.
    scene->breathScene()->setOpen(true, 0);
    h.advance(1.7);
    EXPECT_FALSE(scene->isBreathing());
    key(Qt::Key_Escape);
    EXPECT_TRUE(panelFadingOut());
}

TEST_F(PauseSceneTest, NamesAndTasksAreNeverReadAsMarkup)
{
    // Replaces the whole list, so the game from the fixture is no longer blocked and the cover can
    // move to this application.
    ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) {
        p.taskEnabled = true;
        p.blocking.apps = {{"org.example.Spoof", "<b>Spoof</b> & Co"}};
    }));
    h.model->setTask(u"<img src=x>"_s);
    h.windows.running.push_back({u"org.example.Spoof"_s, u"Spoof"_s, 101});
    h.advance(2.0);
    h.windows.bringToFront(u"org.example.Spoof"_s, u"Spoof"_s);
    QCoreApplication::processEvents();
    makeScene();
    // The label shows the name as it is, with a single ampersand, because plain text needs no
    // escaping.
    EXPECT_EQ(scene->headerText(), u"<b>Spoof</b> & Co is paused"_s);
    // On a button an ampersand would turn the next letter into a keyboard shortcut.
    EXPECT_EQ(scene->openButton().text(), u"Pause the session and open <b>Spoof</b> && Co"_s);
    // A doubled ampersand is drawn as one and defines no shortcut, so no mnemonic may be found.
    EXPECT_TRUE(QKeySequence::mnemonic(scene->openButton().text()).isEmpty());
    // The search includes nested children, so a label added anywhere in the scene is checked as
    // well.
    for (QLabel *label : scene->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

TEST_F(PauseSceneTest, TheHeaderFollowsTheCoverAndStaysWithoutOne)
{
    makeScene();
    h.windows.running.push_back({u"org.example.Chat"_s, u"Chat"_s, 102});
    ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) {
        p.blocking.apps.push_back({"org.example.Chat", "Chat"});
    }));
    h.advance(0.1);
    // The cover changes while the scene is on screen, and its header must follow without the scene
    // being rebuilt.
    h.windows.bringToFront(u"org.example.Chat"_s, u"Chat"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(scene->headerText(), u"Chat is paused"_s);

    blocker->resume();
    // Outlasts the 0.24 s fade, after which nothing is covered.
    h.advance(0.3);
    EXPECT_FALSE(blocker->covered());
    // The name part is now empty, which leaves the space in front of "is".
    EXPECT_EQ(scene->headerText(), u" is paused"_s);
}

// ---- Renderings

struct RenderCase
{
    const char *golden;
    Appearance appearance;
    bool breathed;
    bool task;
    bool covered;
};

class PauseSceneRendering : public PauseSceneTest, public ::testing::WithParamInterface<RenderCase>
{
};

TEST_P(PauseSceneRendering, MatchesItsGoldenImage)
{
    const RenderCase &c = GetParam();
    if (c.task) {
        ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) { p.taskEnabled = true; }));
        h.model->setTask(u"Finish the chapter on rivers"_s);
    }
    // Ten minutes into the session: the hiker is part of the way up.
    h.advance(600);
    if (!c.covered) {
        // The cover is removed before the scene exists, so this shows a scene built with nothing
        // covered, not one that lost its cover.
        blocker->resume();
        h.advance(0.3);
    }
    makeScene(true, c.breathed, c.appearance);
    QCoreApplication::processEvents();
    // The grab takes the whole window at the 1440 by 900 set in makeScene(), so changing that size
    // would call for new golden images.
    const QImage image = window->grab().toImage();
    EXPECT_TRUE(test::matchesGoldenImage(
        image, QString::fromLatin1(c.golden), {.channel = 8, .pixels = 400}));
}

INSTANTIATE_TEST_SUITE_P(
    States,
    PauseSceneRendering,
    ::testing::Values(RenderCase{"invited-light.png", Appearance::light, false, false, true},
                      RenderCase{"invited-dark.png", Appearance::dark, false, false, true},
                      RenderCase{"breathed-task-light.png", Appearance::light, true, true, true},
                      RenderCase{"breathed-dark.png", Appearance::dark, true, false, true},
                      RenderCase{
                          "nothing-covered-light.png", Appearance::light, false, false, false}),
    [](const auto &param) {
        // "invited-light.png" becomes "invited_light", as dots and hyphens are not allowed in test
        // names. Two cases may not share an image name, because GoogleTest requires the names to
        // be unique.
        std::string name = param.param.golden;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace ombrel
