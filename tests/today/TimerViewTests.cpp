/*
 * Drives the timer card through simulated clicks and keys, in a compact copy and a full copy that
 * watch one model, and checks that what is done in one shows up in the other. Widgets are found by
 * object name, and a card is condensed into a comparable value so that both copies can be held
 * against one expectation. The flow tests share a fixture that assembles the application; the
 * remaining tests build a harness and bare cards. Time moves through the harness in seconds, and
 * posted events are usually processed between an input and the reading of the widgets.
 */
#include "AppModelHarness.h"
#include "BlockedIconRow.h"
#include "Children.h"
#include "FakeMotionPreference.h"
#include "TrayClicks.h"

#include "BreathGuide.h"
#include "app/OmbrelApplication.h"
#include "app/TrayController.h"
#include "scenes/AscentView.h"
#include "scenes/BreathCue.h"
#include "scenes/OliveBreeze.h"
#include "scenes/QuietLandscape.h"
#include "views/BlockingLine.h"
#include "views/DashboardView.h"
#include "views/MenuBarView.h"
#include "views/MetricSummary.h"
#include "views/ProfileSelectionView.h"
#include "views/TaskLine.h"
#include "views/TimerCardState.h"
#include "views/TimerView.h"
#include "views/TodayView.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::AppModelHarness;
using test::child;
using test::hasChild;
using test::shows;

// Reads a label found by its object name. The result is dereferenced at once, so the label has to
// exist; ask hasChild or shows first where a form of the card may lack it.
QString text(const QWidget &root, const QString &name)
{
    return child<QLabel>(root, name)->text();
}

// Returns a mutable pointer even from a const root, because the tests click what they find.
QPushButton *button(const QWidget &root, const QString &name)
{
    return child<QPushButton>(root, name);
}

// What a card shows, for comparing the tray's card with the Today page's.
struct CardFace
{
    QString kind;
    QString state;
    QString remaining;
    // The accessible name of the primary control, not its visible text, which is read for the
    // second control.
    QString first;
    QString second; // empty when hidden
    // Whether the group with elapsed time and progress is shown; the two fields below are filled
    // in only then.
    bool runningGroup = false;
    QString elapsed;
    // The raw value of the progress bar: 300 of 1500 seconds gives 200, so a full session
    // corresponds to 1000.
    int progress = 0;
    // The defaulted comparison covers every member, so a new field takes part at once, but it also
    // has to be filled in by face() and printed by PrintTo().
    bool operator==(const CardFace &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CardFace. With it a failed comparison prints both faces as readable text instead of raw bytes.
void PrintTo(const CardFace &f, std::ostream *os)
{
    *os << f.kind.toStdString() << " | " << f.state.toStdString() << " | "
        << f.remaining.toStdString() << " | " << f.first.toStdString() << " | "
        << f.second.toStdString() << " | " << f.runningGroup << " | " << f.elapsed.toStdString()
        << " | " << f.progress;
}

// Condenses one card into a CardFace by reading its child widgets, without asking the model, so
// two equal faces mean that two cards really display the same thing.
CardFace face(const TimerView &card)
{
    const QPushButton *second = button(card, u"secondaryControl"_s);
    // The initialisers follow the order in which the members are declared; reordering the struct
    // would silently swap strings. isHidden() tells whether the button itself was hidden, so a
    // closed window around it does not empty the field.
    CardFace f{text(card, u"kindTitle"_s),
               text(card, u"stateWord"_s),
               text(card, u"remaining"_s),
               button(card, u"primaryControl"_s)->accessibleName(),
               second->isHidden() ? QString() : second->text(),
               shows(card, u"runningSession"_s),
               {},
               0};
    // Outside a session the two values stay at an empty string and 0, so leftovers in a hidden
    // group cannot make two ready cards differ.
    if (f.runningGroup) {
        f.elapsed = text(card, u"elapsed"_s);
        f.progress = child<QProgressBar>(card, u"sessionProgress"_s)->value();
    }
    return f;
}

// The mountain behind a ready card appears once it is made.
void waitForMountain(const TimerView &card)
{
    // qWaitFor keeps the event loop running while it polls, for up to 30 seconds. A fatal
    // assertion returns from this helper alone, so the calling test goes on and has to check the
    // result itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(card, u"ascent"_s); }, 30000));
}

// The program as it is assembled: the compact card in the tray's panel, opened by a click on
// the icon, and the full card on the dashboard's Today page, both on screen. An editor is in
// front and tracking is on, so today's totals grow during a session.
class TimerViewFlow : public ::testing::Test
{
protected:
    // Preferences and the front application are in place before the model starts, and the model
    // has started before the shell is built on it. The pointers into the widgets are looked up
    // only after launch, once the tray and the dashboard exist.
    void SetUp() override
    {
        h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true})");
        h.windows.front =
            platform::RunningApplication{u"org.gnome.TextEditor"_s, u"Text Editor"_s, 7};
        h.start();
        OmbrelApplication::Options options;
        options.services = h.views();
        shell = std::make_unique<OmbrelApplication>(*h.model, options);
        // Fatal, because the lines below dereference the tray.
        ASSERT_NE(shell->tray(), nullptr);
        shell->launch();
        QCoreApplication::processEvents();
        panel = child<TimerView>(*shell->tray()->panelView(), u"compactTimerCard"_s);
        today = child<TodayView>(shell->dashboard(), u"todayPage"_s);
        totals = child<QLabel>(*shell->tray()->panelView(), u"panelTotals"_s);
        // The destination is chosen before the dashboard is brought up, so that it shows the Today
        // page; the last assertion of this method makes sure of it.
        h.model->setDestination(Destination::today);
        shell->reopen();
        shell->dashboard().resize(1100, 1000);
        openPanel();
        ASSERT_TRUE(today->isVisible());
    }

    // The qualified call is needed, since the member of the same name hides the free function.
    // With the panel open, a click closes it.
    void clickTrayIcon() { ASSERT_TRUE(test::clickTrayIcon(*shell->tray())); }

    void openPanel() { ASSERT_TRUE(test::openPanelByClicks(*shell->tray())); }

    // Clicks as a user would, so the button has to be visible on screen. The events processed
    // afterwards let both cards catch up before the test reads them. A failed assertion leaves
    // this method, not the test.
    void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The panel's totals line as the Today page's tiles would have it.
    QString totalsFromTiles() const
    {
        // Builds the sentence from the labels of the page, so comparing it with the panel's line
        // catches the two places drifting apart, whatever the numbers are.
        return u"Today: "_s + text(*today, u"activeFocusValue"_s) + u" active focus · "_s +
               text(*today, u"pomodorosValue"_s) + u" Pomodoros"_s;
    }

    // Declared before the shell on purpose: members are destroyed in reverse order, so the shell
    // goes first, while the model it refers to still exists.
    AppModelHarness h;
    std::unique_ptr<OmbrelApplication> shell;
    // The three pointers below do not own anything; they point at widgets that belong to the shell
    // and are valid as long as it lives.
    TimerView *panel = nullptr;
    TodayView *today = nullptr;
    QLabel *totals = nullptr;
};

// Walks one session through start, pause, resume and early end, switching between panel and page
// at each step, so that every change has to travel through the model to reach the other card.
TEST_F(TimerViewFlow, AFocusSessionFromStartToEndEarlyLooksTheSameEverywhere)
{
    TimerView &page = *child<TimerView>(*today, u"timerCard"_s);
    // Nothing has run yet, so the second control is hidden and the running group is absent. The
    // same value is used again at the end, when the card must be back to exactly this.
    const CardFace ready{u"Focus"_s, u"Ready"_s, u"25:00"_s, u"Start focus"_s, {}, false, {}, 0};
    EXPECT_EQ(face(*panel), ready);
    EXPECT_EQ(face(page), ready);
    EXPECT_FALSE(child<QWidget>(*panel, u"profileSelection"_s)->isHidden());
    EXPECT_EQ(text(page, u"sessionsInSet"_s), u"0 of 4 sessions"_s);
    EXPECT_EQ(text(page, u"durations"_s), u"25 min focus · 5 min break"_s);
    EXPECT_EQ(text(page, u"longBreak"_s), u"15 min break after four"_s);
    // The compact card does not contain the dots at all, which is stronger than having them
    // hidden.
    EXPECT_FALSE(hasChild<SessionDots>(*panel, u"sessionDots"_s));
    EXPECT_EQ(totals->text(), u"Today: 0s active focus · 0 Pomodoros"_s);
    EXPECT_EQ(totals->text(), totalsFromTiles());

    click(button(*panel, u"primaryControl"_s)); // Start, in the tray panel
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
    h.advance(300);
    // After 300 of 1500 seconds, 1200 remain, shown as 20:00, and the progress is 300 / 1500 =
    // 0.2, shown as 200.
    const CardFace running{u"Focus"_s,
                           u"In progress"_s,
                           u"20:00"_s,
                           u"Pause"_s,
                           u"End early"_s,
                           true,
                           u"5m elapsed"_s,
                           200};
    EXPECT_EQ(face(*panel), running);
    EXPECT_EQ(face(page), running);
    // A screen reader gets the kind and the time in words, not the digits of the clock.
    EXPECT_EQ(child<QLabel>(*panel, u"remaining"_s)->accessibleName(),
              u"Focus, 20 minutes remaining"_s);
    EXPECT_EQ(text(page, u"runningProfile"_s), u"Custom timer"_s);
    EXPECT_TRUE(child<QWidget>(*panel, u"profileSelection"_s)->isHidden());

    click(button(page, u"primaryControl"_s)); // Pause, on the Today page
    h.advance(120);
    // Two minutes pass during the pause, yet remaining time, elapsed time and progress equal those
    // of the running face; only the state word and the first control change.
    const CardFace paused{u"Focus"_s,
                          u"Paused"_s,
                          u"20:00"_s,
                          u"Resume"_s,
                          u"End early"_s,
                          true,
                          u"5m elapsed"_s,
                          200};
    EXPECT_EQ(face(*panel), paused);
    EXPECT_EQ(face(page), paused);

    click(button(*panel, u"primaryControl"_s)); // Resume, in the panel
    h.advance(60);
    // Counting goes on from 20:00, not from the moment of the pause: one minute later it is 19:00.
    EXPECT_EQ(face(page).remaining, u"19:00"_s);
    EXPECT_EQ(face(*panel), face(page));

    // The panel is closed for the rest of the session, as it is most of the time.
    clickTrayIcon();
    ASSERT_FALSE(test::trayPanel()->isVisible());
    h.advance(60);
    click(button(page, u"secondaryControl"_s)); // End early, on the Today page
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::ready);
    EXPECT_EQ(face(page).state, u"Ready"_s);
    EXPECT_FALSE(shows(page, u"runningSession"_s));
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(h.model->visibleSessions().empty());
    EXPECT_FALSE(h.model->visibleSessions().back().completed);
    // An early end is not a completed session: the set stays empty.
    EXPECT_EQ(text(page, u"sessionsInSet"_s), u"0 of 4 sessions"_s);

    // Opened again, the panel agrees with the page: the card and today's totals, which count
    // the seven minutes the timer ran with the editor in front and no Pomodoro.
    openPanel();
    EXPECT_EQ(face(*panel), ready);
    EXPECT_EQ(face(page), ready);
    // The timer ran for 300 + 60 + 60 = 420 seconds, which is 7m; the 120 paused seconds are left
    // out, although the editor stayed in front.
    EXPECT_EQ(text(*today, u"activeFocusValue"_s), u"7m"_s);
    EXPECT_EQ(text(*today, u"pomodorosValue"_s), u"0"_s);
    EXPECT_EQ(totals->text(), totalsFromTiles());
}

// Completes two focus sessions, skipping the break between them, then starts a break from the
// panel and ends it on the page. This covers the count of the set, the offered next step and the
// choice of background.
TEST_F(TimerViewFlow, FocusInsteadAndTheDotsOfACompletedSession)
{
    TimerView &page = *child<TimerView>(*today, u"timerCard"_s);
    click(button(page, u"primaryControl"_s));
    // Exactly the planned 25 minutes, so the session completes by itself and the card offers the
    // break.
    h.advance(1500);
    EXPECT_EQ(text(page, u"sessionsInSet"_s), u"1 of 4 sessions"_s);
    EXPECT_EQ(child<SessionDots>(page, u"sessionDots"_s)->filled(), 1);
    EXPECT_EQ(face(page).first, u"Start short break"_s);
    EXPECT_EQ(face(*panel).second, u"Focus instead"_s);
    click(button(page, u"secondaryControl"_s)); // Focus instead
    // The session has to exist before its kind is read. That it does also shows that the secondary
    // control starts focus at once, without a further click.
    ASSERT_TRUE(h.model->timer().session());
    EXPECT_EQ(h.model->timer().session()->kind, SessionKind::focus);
    h.advance(1500);
    // Skipping the break does not reset the set: the second session fills the second dot.
    EXPECT_EQ(child<SessionDots>(page, u"sessionDots"_s)->filled(), 2);
    EXPECT_EQ(face(page).first, u"Start short break"_s);
    EXPECT_EQ(text(*today, u"pomodorosValue"_s), u"2"_s);
    EXPECT_EQ(totals->text(), totalsFromTiles());

    click(button(*panel, u"primaryControl"_s));
    ASSERT_TRUE(h.model->timer().session());
    EXPECT_EQ(h.model->timer().session()->kind, SessionKind::shortBreak);
    // The break was started in the panel, and the page has followed.
    EXPECT_EQ(face(page).kind, u"Short break"_s);
    // A break draws the landscape behind the full card and nothing behind the compact one.
    EXPECT_EQ(TimerCard::background(h.model->timer(), false), TimerCard::Background::landscape);
    EXPECT_EQ(TimerCard::background(h.model->timer(), true), TimerCard::Background::none);
    EXPECT_TRUE(shows(page, u"breakLandscape"_s));
    EXPECT_FALSE(shows(page, u"ascent"_s));
    EXPECT_FALSE(shows(*panel, u"ascent"_s));
    // The compact card has no landscape widget at all, whereas the ascent is merely checked for
    // not being shown.
    EXPECT_FALSE(hasChild<QuietLandscape>(*panel, u"breakLandscape"_s));
    click(button(page, u"secondaryControl"_s)); // End early: the break is over, focus is next
    EXPECT_EQ(face(page).first, u"Start focus"_s);
    EXPECT_EQ(TimerCard::background(h.model->timer(), false), TimerCard::Background::ascent);
    // The mountain is made away from the GUI thread; the view appears once it is.
    waitForMountain(page);
    EXPECT_TRUE(shows(page, u"ascent"_s));
    // The break that was ended early neither added to the set nor cleared it.
    EXPECT_EQ(text(page, u"sessionsInSet"_s), u"2 of 4 sessions"_s);
}

// With a guided start, the primary control begins a breath instead of a session. The test leaves
// the breath once by cancelling and once by starting at once, and checks where the timer stands
// after each.
TEST(TimerViewGuidedStart, TheBreathReplacesTheCardUntilStartNowOrCancel)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"guidedStart":true})");
    h.start();
    // The second argument chooses the form: false for the full card, true for the compact one.
    TimerView card(*h.model, false, h.views());
    card.show();
    QTest::mouseClick(button(card, u"primaryControl"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shows(card, u"guidedStart"_s));
    // The cue takes its start from the model's breath, so the drawing and the model count from the
    // same moment.
    EXPECT_EQ(child<BreathCue>(card, u"breathCue"_s)->start(), h.model->breath());
    EXPECT_EQ(button(card, u"startNow"_s)->text(), u"Start now"_s);
    EXPECT_EQ(button(card, u"cancelBreath"_s)->text(), u"Cancel"_s);

    QTest::mouseClick(button(card, u"cancelBreath"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shows(card, u"guidedStart"_s));
    EXPECT_EQ(text(card, u"stateWord"_s), u"Ready"_s);
    EXPECT_EQ(button(card, u"primaryControl"_s)->accessibleName(), u"Start focus"_s);
    // Moves the clock one second past the full length of a breath. The timer must still be ready,
    // which shows that a cancelled breath does not start a session later.
    h.advance(BreathGuide::session().duration() + 1);
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::ready);

    QTest::mouseClick(button(card, u"primaryControl"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shows(card, u"guidedStart"_s));
    QTest::mouseClick(button(card, u"startNow"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shows(card, u"guidedStart"_s));
    // No time has passed since the second breath began, so the session was started by the button
    // and not by the breath running out.
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
    EXPECT_EQ(button(card, u"primaryControl"_s)->text(), u"Pause"_s);
}

// Types as an input method commits text: whole characters, emoji and combining marks included.
void commit(QLineEdit *field, const QString &text)
{
    // sendEvent delivers directly and does not take ownership, so the event may live on the stack.
    // The text arrives in one piece, which keeps surrogate pairs and combining marks together.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
    QCoreApplication::processEvents();
}

TEST(TimerViewMotion, TheBreakLandscapeFollowsTheDesktopsWishForLessMotion)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true})");
    h.start();
    // Declared before the card so that it outlives it; the services carry just its address.
    test::FakeMotionPreference motion(true);
    ViewServices services = h.views();
    services.motion = &motion;
    TimerView card(*h.model, false, services);
    // The landscape can be found although no break is running, so its setting can be checked
    // without starting one.
    const QuietLandscape *landscape = child<QuietLandscape>(card, u"breakLandscape"_s);
    EXPECT_TRUE(landscape->reduceMotion()) << "still from the start";
    // No events are processed before the next check, so the change has to reach the landscape
    // directly, not through a queued call.
    motion.set(false);
    EXPECT_FALSE(landscape->reduceMotion());
    motion.set(true);
    EXPECT_TRUE(landscape->reduceMotion()) << "and still again once asked";
}

// Each case types a task, presses Return and compares the display with the task after trimming and
// cutting. The limit is 80 graphemes, not code units, so an emoji or accent on the boundary is
// kept whole.
TEST(TaskLineWidget, ReturnStartsFocusAndTheDisplayShowsTheModelsCut)
{
    const QString thumb = u"\U0001F44D\U0001F3FD"_s; // one grapheme, four code units
    // A letter and a combining accent: two code units that form one grapheme.
    const QString accented = u"e\u0301"_s;
    struct Case
    {
        const char *name;
        bool guided;
        QString typed;
        QString shown; // during the session; empty: the line shows nothing
    };
    // The last thumb falls on the 80th grapheme: 79 letters plus one, or 78 letters, the accented
    // e and the thumb, which is 78 + 2 + 4 = 84 code units. The two leading spaces of that case
    // show that trimming comes before cutting; otherwise they would use up two of the 80 places.
    const Case cases[] = {
        {"Empty", false, {}, {}},
        {"Spaces", false, u"    "_s, {}},
        {"Long", false, QString(200, u'x'), QString(80, u'x')},
        {"EmojiAtTheCut", false, QString(79, u'a') + thumb + u"bbb"_s, QString(79, u'a') + thumb},
        {"CombiningAtTheCut",
         false,
         u"  "_s + QString(78, u'a') + accented + thumb + u"tail"_s,
         QString(78, u'a') + accented + thumb},
        {"GuidedShort", true, u" Draft the plan "_s, u"Draft the plan"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        h.setPreferences(
            c.guided ? R"({"onboardingCompleted":true,"taskEnabled":true,"guidedStart":true})"
                     : R"({"onboardingCompleted":true,"taskEnabled":true})");
        h.start();
        TimerView card(*h.model, false, h.views());
        card.show();
        TaskLine &line = *child<TaskLine>(card, u"taskLine"_s);
        QLineEdit *field = child<QLineEdit>(line, u"taskField"_s);
        QLabel *display = child<QLabel>(line, u"taskDisplay"_s);
        // The form the line shows: the field, the task as text, or nothing.
        const auto form = [&]() -> std::optional<TaskLineState::Form> {
            // isVisibleTo ignores whether the line itself is shown, so the two answers describe
            // just the field and the display.
            const bool editing = field->isVisibleTo(&line);
            const bool showing = display->isVisibleTo(&line);
            if (line.isHidden())
                return TaskLineState::Form::nothing;
            if (editing != showing)
                return editing ? TaskLineState::Form::edit : TaskLineState::Form::display;
            // Both or neither visible is not a valid form. The empty optional equals none of the
            // expected values, so the comparison fails.
            return std::nullopt;
        };
        ASSERT_EQ(form(), TaskLineState::Form::edit);
        EXPECT_EQ(field->placeholderText(), u"What will you work on?"_s);
        field->setFocus();
        if (!c.typed.isEmpty())
            commit(field, c.typed);
        // The field keeps everything typed.
        EXPECT_EQ(field->text(), c.typed);
        // The model holds the raw text, spaces and excess included; trimming and cutting show only
        // in the display.
        EXPECT_EQ(h.model->task(), c.typed);

        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (c.guided) {
            // The first Return begins the breath; the field stays, as typed.
            EXPECT_TRUE(h.model->breath().has_value());
            EXPECT_EQ(form(), TaskLineState::Form::edit);
            EXPECT_FALSE(field->isHidden());
            EXPECT_EQ(field->text(), c.typed);
            // The second Return ends the breath and starts the session, so guided and plain cases
            // meet again below.
            QTest::keyClick(field, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_FALSE(h.model->breath().has_value());
        }
        EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
        // A task that is empty or made of spaces leaves nothing to show, so the whole line
        // disappears rather than leaving a gap.
        if (c.shown.isEmpty()) {
            EXPECT_EQ(form(), TaskLineState::Form::nothing);
            EXPECT_TRUE(line.isHidden());
        } else {
            EXPECT_EQ(form(), TaskLineState::Form::display);
            // On screen the task takes at most two lines, cut with an ellipsis; it is spoken whole.
            QString shown = display->text();
            // Where the text wraps and is cut depends on font and width. The break and the
            // ellipsis are therefore removed, and what is left has to be a beginning of the
            // expected task.
            shown.replace(u'\n', QString());
            if (shown.endsWith(u'…'))
                shown.chop(1);
            EXPECT_TRUE(c.shown.startsWith(shown)) << shown.toStdString();
            EXPECT_LE(display->text().count(u'\n'), 1);
            EXPECT_EQ(display->accessibleName(), u"Task: "_s + c.shown);
        }
    }
}

// Two cards on one model edit the same task. Each takes over the other's text while its own cursor
// stays where it was.
TEST(TaskLineWidget, TwoCopiesMirrorKeystrokesWithoutMovingTheCursor)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"taskEnabled":true})");
    h.start();
    TimerView panel(*h.model, true, h.views());
    TimerView page(*h.model, false, h.views());
    panel.show();
    page.show();
    QLineEdit *typing = child<QLineEdit>(page, u"taskField"_s);
    QLineEdit *mirror = child<QLineEdit>(panel, u"taskField"_s);
    typing->setFocus();
    QTest::keyClicks(typing, u"Wrte"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(mirror->text(), u"Wrte"_s);
    // A position away from both ends, so that a cursor reset by the incoming text would be
    // noticed.
    mirror->setCursorPosition(1);

    // Between "Wr" and "te", where the missing letter turns "Wrte" into "Write".
    typing->setCursorPosition(2);
    QTest::keyClicks(typing, u"i"_s);
    QCoreApplication::processEvents();
    QTest::keyClick(typing, Qt::Key_End);
    QTest::keyClicks(typing, u" notes"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.model->task(), u"Write notes"_s);
    EXPECT_EQ(mirror->text(), u"Write notes"_s);
    // 11 is the length of "Write notes": the cursor sits at the end of what was typed and is not
    // disturbed by the model's echo.
    EXPECT_EQ(typing->cursorPosition(), 11);
    EXPECT_EQ(mirror->cursorPosition(), 1);

    // Typing in the other copy comes back the same way, and a setting that is off hides both.
    typing->setCursorPosition(3);
    mirror->setFocus();
    mirror->setCursorPosition(0);
    QTest::keyClicks(mirror, u"> "_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(typing->text(), u"> Write notes"_s);
    EXPECT_EQ(mirror->cursorPosition(), 2);
    // The position is kept as a number, not moved along with the letters: 3 was after "Wri" and is
    // now after "> W".
    EXPECT_EQ(typing->cursorPosition(), 3);
    ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) { p.taskEnabled = false; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shows(panel, u"taskLine"_s));
    EXPECT_FALSE(shows(page, u"taskLine"_s));
}

// Checks that the chips reflect the stored choice in both forms of the card, and that choosing one
// changes the durations the card quotes.
TEST(ProfileSelectionWidget, ChipsStoreTheChoiceAndTheCardQuotesIt)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true})");
    h.start();
    FocusProfile deep;
    deep.id = Uuid::random();
    deep.name = "Deep work on the quarterly planning doc";
    // In seconds: 3000 and 600 are what the card later quotes as 50 min focus and 10 min break.
    deep.timer = TimerConfiguration(3000, 600, 1200);
    ASSERT_TRUE(h.model->saveProfile(deep));
    TimerView page(*h.model, false, h.views());
    TimerView panel(*h.model, true, h.views());
    page.show();
    panel.show();
    QCoreApplication::processEvents();

    // Collects the chips below the profile selection; the buttons stay owned by their card.
    const auto chipsOf = [](const TimerView &card) {
        const QList<ProfileChipButton *> found =
            child<ProfileSelectionView>(card, u"profileSelection"_s)
                ->findChildren<ProfileChipButton *>(u"profileChip"_s);
        return std::vector<ProfileChipButton *>(found.begin(), found.end());
    };
    // These pointers are used again after the selection has changed, so the page has to keep its
    // chip widgets and update them in place.
    const std::vector<ProfileChipButton *> chips = chipsOf(page);
    ASSERT_EQ(chips.size(), 2U);
    EXPECT_EQ(chips[0]->accessibleName(), u"Profile: Custom"_s);
    EXPECT_TRUE(chips[0]->chip().selected);
    EXPECT_TRUE(hasChild<QPushButton>(page, u"editProfiles"_s));
    EXPECT_FALSE(hasChild<QPushButton>(panel, u"editProfiles"_s));
    // The compact chip cuts a long name; the full one shows it whole; both explain it on hover.
    EXPECT_NE(chipsOf(panel)[1]->shownName(), chips[1]->chip().name);
    EXPECT_EQ(chips[1]->shownName(), chips[1]->chip().name);
    EXPECT_TRUE(chipsOf(panel)[1]->toolTip().contains(u"quarterly"_s));

    // Taken as a baseline so that earlier writes do not count; the two clicks below add one each.
    const int writes = h.defaults.writes;
    QTest::mouseClick(chips[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.model->preferences().selectedProfileID, deep.id);
    EXPECT_TRUE(chipsOf(panel)[1]->chip().selected);
    EXPECT_EQ(text(page, u"durations"_s), u"50 min focus · 10 min break"_s);
    EXPECT_EQ(text(page, u"remaining"_s), u"50:00"_s);
    // The selected chip again stores the preferences again.
    QTest::mouseClick(chips[1], Qt::LeftButton);
    EXPECT_EQ(h.defaults.writes, writes + 2);

    QTest::mouseClick(button(page, u"editProfiles"_s), Qt::LeftButton);
    EXPECT_EQ(h.model->destination(), Destination::settings);
    EXPECT_EQ(h.model->settingsPane(), SettingsPane::focus);
}

// The icons of the card's blocking line.
const QWidget &blockedApps(const QWidget &card)
{
    return *child<QWidget>(card, u"blockedApps"_s);
}

// Covers the line in three stages: blocking off, on without apps, and on with five apps.
TEST(BlockingLineWidget, IconsAndBadgePerFormAndTheChooseButton)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true})");
    h.start();
    TimerView page(*h.model, false, h.views());
    TimerView panel(*h.model, true, h.views());
    page.show();
    panel.show();
    EXPECT_TRUE(!shows(page, u"blockingLine"_s));

    ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) { p.blocking.enabled = true; }));
    QCoreApplication::processEvents();
    // With nothing chosen yet, the full card offers the way to the settings, while the compact one
    // leaves the line out.
    EXPECT_FALSE(button(page, u"chooseApps"_s)->isHidden());
    EXPECT_TRUE(!shows(panel, u"blockingLine"_s));
    QTest::mouseClick(button(page, u"chooseApps"_s), Qt::LeftButton);
    EXPECT_EQ(h.model->destination(), Destination::settings);

    ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) {
        for (const char *name : {"Chess", "Mail", "Chat", "Games", "News"})
            p.blocking.apps.push_back({std::string("org.example.") + name, name});
    }));
    QCoreApplication::processEvents();
    // The compact form stops at four icons and counts the rest, 5 - 4 = 1, in the badge. The full
    // form has room for five and needs no badge.
    EXPECT_EQ(test::shownIcons(blockedApps(panel)), 4);
    EXPECT_EQ(test::badgeText(blockedApps(panel)), u"+1"_s);
    EXPECT_EQ(test::shownIcons(blockedApps(page)), 5);
    EXPECT_EQ(test::badgeText(blockedApps(page)), QString());
    EXPECT_TRUE(child<QWidget>(page, u"blockedApps"_s)->accessibleName().contains(u"News"_s));
    EXPECT_EQ(text(page, u"blockingStatus"_s), u"Pause when you start"_s);
    QTest::mouseClick(button(page, u"primaryControl"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The session was started on the page; the panel's status has followed.
    EXPECT_EQ(text(panel, u"blockingStatus"_s), u"Apps paused"_s);
}

} // namespace
} // namespace ombrel
