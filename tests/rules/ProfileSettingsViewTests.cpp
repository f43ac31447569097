/*
 * Tests the list of focus profiles, the editor and the deletion dialog on a started model with
 * profiles read from JSON. The editor works on a draft: typing and stepping change that draft
 * alone, and the preferences change when it is saved. Saving replaces the profile with the draft's
 * id in its place, or appends the draft when the list has no such id. Rows, editor and dialog are
 * looked up again as needed, because editor and dialog exist for the tests just while they are
 * shown.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "ShownChildren.h"
#include "StepperParts.h"

#include "views/settings/FocusProfileEditor.h"
#include "views/settings/ProfileSettingsView.h"
#include "views/settings/Stepper.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::AppModelHarness;
using test::child;
using test::stepper;

// The ids repeat those written in the JSON below, and the tests compare stored ids with them, so
// both places have to change together.
constexpr const char *kDeep = "11111111-1111-4111-8111-111111111111";
// This profile sits on the edges: its focus of 90 s is no whole number of minutes, its short break
// of 60 s is the lowest value and its long break of 7200 s the highest.
constexpr const char *kRead = "22222222-2222-4222-8222-222222222222";

// Two stored profiles, the second selected, and a custom timer of 50 / 10 / 20 minutes.
constexpr const char *kTwoProfiles =
    R"({"onboardingCompleted":true,"timer":{"focus":3000,"shortBreak":600,"longBreak":1200},)"
    R"("profiles":[)"
    R"({"id":"11111111-1111-4111-8111-111111111111","name":"Deep work",)"
    R"("timer":{"focus":1500,"shortBreak":300,"longBreak":900}},)"
    R"({"id":"22222222-2222-4222-8222-222222222222","name":"Reading",)"
    R"("timer":{"focus":90,"shortBreak":60,"longBreak":7200}}],)"
    R"("selectedProfileID":"22222222-2222-4222-8222-222222222222"})";

// One row of the list as a user works with it.
struct Row
{
    // Borrowed pointers into the view's widgets, which the view keeps and deletes. After a change
    // to the list, the rows have to be asked for again.
    QWidget *widget = nullptr;
    ProfileUseButton *use = nullptr;
    QPushButton *edit = nullptr;
    QToolButton *more = nullptr;
};

struct ProfilesFixture
{
    explicit ProfilesFixture(const std::string &preferences = kTwoProfiles)
    {
        // The model has the preferences before it starts, and the view is built on the started
        // model, so the first rows already come from the JSON.
        h.setPreferences(preferences);
        h.start();
        view = std::make_unique<ProfileSettingsView>(*h.model);
        view->resize(560, 500);
        view->show();
        QCoreApplication::processEvents();
    }

    [[nodiscard]] const Preferences &preferences() const { return h.model->preferences(); }
    // Reads the stored names, not the ones on screen; a name still being typed in the editor does
    // not appear here.
    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const FocusProfile &p : preferences().profiles)
            out.push_back(p.name);
        return out;
    }
    // The rows on screen, top to bottom.
    [[nodiscard]] std::vector<Row> rows() const
    {
        std::vector<Row> out;
        // The rows are taken in layout order, which the tests rely on when they pick one by its
        // index.
        for (QWidget *widget :
             test::shownInLayout<QWidget>(*child<QWidget>(*view, u"profileRows"_s)->layout()))
            out.push_back({widget,
                           child<ProfileUseButton>(*widget, u"profileUse"_s),
                           child<QPushButton>(*widget, u"profileEdit"_s),
                           child<QToolButton>(*widget, u"profileMore"_s)});
        return out;
    }
    [[nodiscard]] FocusProfileEditor *editor() const
    {
        // Null while no editor is shown. The two helpers that reach into the editor use this
        // result directly, so a test has to open it first.
        return test::shownChild<FocusProfileEditor>(*view, u"profileEditor"_s);
    }
    [[nodiscard]] QMessageBox *deleteDialog() const
    {
        return test::shownChild<QMessageBox>(*view, u"deleteProfileDialog"_s);
    }
    [[nodiscard]] QPushButton *editorButton(const char *name) const
    {
        return child<QPushButton>(*editor(), QString::fromLatin1(name));
    }
    [[nodiscard]] QWidget *part(const char *name) const
    {
        return child<QWidget>(*view, QString::fromLatin1(name));
    }
    void typeName(const QString &name) { editor()->nameField()->setText(name); }
    static void trigger(const Row &row, const char *action)
    {
        // Triggers the action straight from the row's menu, without opening the menu on screen.
        // Events are processed afterwards, so that a dialog or editor opened by it can be looked
        // up.
        child<QAction>(*row.more->menu(), QString::fromLatin1(action))->trigger();
        QCoreApplication::processEvents();
    }

    AppModelHarness h;
    std::unique_ptr<ProfileSettingsView> view;
};

Uuid uuid(const char *text)
{
    // The parse result is used unchecked, so the text has to be a valid id; the tests pass their
    // constants.
    return *Uuid::parse(text);
}

TEST(ProfileList, RowsShowNameSummaryAndTheSelectedMark)
{
    ProfilesFixture t;
    ASSERT_EQ(t.rows().size(), 2U);
    EXPECT_TRUE(qobject_cast<QLabel *>(t.part("profilesEmpty"))->isHidden());
    const Row deep = t.rows()[0];
    const Row reading = t.rows()[1];
    EXPECT_EQ(deep.use->name(), u"Deep work"_s);
    EXPECT_EQ(deep.use->accessibleDescription(), u"25m focus · 5m / 15m breaks"_s);
    // Minutes are cut, not rounded: 90 s reads as 1m, where rounding would give 2m. Long times
    // stay in minutes too, 7200 s being 120m.
    EXPECT_EQ(reading.use->accessibleDescription(), u"1m focus · 1m / 120m breaks"_s);
    EXPECT_EQ(deep.use->accessibleName(), u"Use Deep work for next session"_s);
    EXPECT_EQ(deep.more->accessibleName(), u"More actions for Deep work"_s);
    EXPECT_FALSE(deep.use->isChecked());
    EXPECT_TRUE(reading.use->isChecked());
    t.rows()[0].edit->click();
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    t.view->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/profiles.png"));
    // The editor was opened for the picture alone and is closed again before the choice of a
    // profile is tested.
    t.view->cancelEdit();

    // Choosing moves the mark at once, also while a session runs.
    t.h.model->startFocus();
    QTest::mouseClick(deep.use, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The running session does not hold the choice back: the new id is stored at once, and the
    // mark moves from the second row to the first.
    EXPECT_EQ(t.preferences().selectedProfileID, uuid(kDeep));
    EXPECT_TRUE(t.rows()[0].use->isChecked());
    EXPECT_FALSE(t.rows()[1].use->isChecked());
}

TEST(ProfileList, NoProfilesShowTheEmptyTextCreateAndTheCaption)
{
    ProfilesFixture t(R"({"onboardingCompleted":true})");
    EXPECT_TRUE(t.rows().empty());
    EXPECT_FALSE(qobject_cast<QLabel *>(t.part("profilesEmpty"))->isHidden());
    EXPECT_EQ(qobject_cast<QLabel *>(t.part("profilesEmpty"))->text(),
              u"Save a rhythm for work, study, or reading."_s);
    EXPECT_FALSE(qobject_cast<QPushButton *>(t.part("createProfile"))->isHidden());
    EXPECT_FALSE(t.part("profilesCaption")->isHidden());
    EXPECT_EQ(t.editor(), nullptr);
}

TEST(ProfileEditor, SaveFollowsValidityAtFortyUserPerceivedCharacters)
{
    ProfilesFixture t;
    qobject_cast<QPushButton *>(t.part("createProfile"))->click();
    ASSERT_NE(t.editor(), nullptr);
    // A new profile starts from the custom timer.
    EXPECT_EQ(stepper(*t.editor(), u"profileFocus"_s).label->text(), u"Focus: 50 minutes"_s);
    // The breaks are the custom timer's 600 s and 1200 s, not those of the selected profile, which
    // are 60 s and 7200 s.
    EXPECT_EQ(stepper(*t.editor(), u"profileShortBreak"_s).label->text(),
              u"Short break: 10 minutes"_s);
    EXPECT_EQ(stepper(*t.editor(), u"profileLongBreak"_s).label->text(),
              u"Long break: 20 minutes"_s);
    EXPECT_TRUE(t.editor()->nameField()->text().isEmpty());

    const auto repeated = [](const QString &piece, int times) {
        QString out;
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    // Forty of these are 120 code units long and still have to pass, so a limit on the string's
    // length would fail here.
    const QString marked = u"e\u0301\u0323"_s; // one character, three points
    // Three emoji of two code units and two joiners make eight units, so forty of them come to
    // 320.
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one joined emoji
    // Outer white space is cut before counting: two spaces, forty letters, a tab and a space are
    // 44 characters, but count as 40. The last case has 39 joined emoji and two letters, which is
    // one too many.
    const struct
    {
        QString name;
        bool valid;
    } cases[] = {
        {u""_s, false},
        {u"   \n"_s, false},
        {repeated(u"a"_s, 40), true},
        {u"  "_s + repeated(u"a"_s, 40) + u"\t "_s, true},
        {repeated(u"a"_s, 41), false},
        {repeated(marked, 40), true},
        {repeated(marked, 41), false},
        {repeated(family, 40), true},
        {repeated(family, 39) + u"ab"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        t.typeName(c.name);
        EXPECT_EQ(t.editorButton("profileSave")->isEnabled(), c.valid);
    }
}

TEST(ProfileEditor, SavingATrimmedNewProfileListsItLastAndClosesTheEditor)
{
    ProfilesFixture t;
    qobject_cast<QPushButton *>(t.part("createProfile"))->click();
    t.typeName(u"  Study  "_s);
    stepper(*t.editor(), u"profileFocus"_s).increment->click();
    t.editorButton("profileSave")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.names(), (std::vector<std::string>{"Deep work", "Reading", "Study"}));
    // The draft began with the custom timer of 3000 s, and one step added 60 s. The breaks were
    // not touched.
    EXPECT_EQ(t.preferences().profiles.back().timer, TimerConfiguration(3060, 600, 1200));
    EXPECT_EQ(t.view->draft(), std::nullopt);
    EXPECT_EQ(t.editor(), nullptr);
    ASSERT_EQ(t.rows().size(), 3U);
    EXPECT_EQ(t.rows()[2].use->name(), u"Study"_s);
}

TEST(ProfileEditor, StepsInWholeMinutesWithinTheirRanges)
{
    ProfilesFixture t;
    t.rows()[1].edit->click();
    ASSERT_NE(t.editor(), nullptr);
    const test::StepperParts focus = stepper(*t.editor(), u"profileFocus"_s);
    // 90 s reads as one minute; one step up stores two whole minutes.
    EXPECT_EQ(focus.label->text(), u"Focus: 1 minutes"_s);
    EXPECT_FALSE(focus.decrement->isEnabled());
    // The step starts from the minute shown, not from the stored seconds: 90 s reads as 1, goes to
    // 2 and gives 120, where adding 60 would have given 150.
    focus.increment->click();
    EXPECT_EQ(t.editor()->profile().timer.focus, 120);
    // The long break already sits at its end; the short break stops at one.
    EXPECT_FALSE(stepper(*t.editor(), u"profileLongBreak"_s).increment->isEnabled());
    // Qt ignores a click on a disabled button, so the value has to stay where it is.
    stepper(*t.editor(), u"profileLongBreak"_s).increment->click();
    EXPECT_EQ(t.editor()->profile().timer.longBreak, 7200);
    EXPECT_FALSE(stepper(*t.editor(), u"profileShortBreak"_s).decrement->isEnabled());
    stepper(*t.editor(), u"profileShortBreak"_s).decrement->click();
    EXPECT_EQ(t.editor()->profile().timer.shortBreak, 60);
    // Seventy steps from one minute would lead to 71. The button is disabled on reaching 60, and
    // the clicks after that do nothing.
    for (int i = 0; i < 70; ++i)
        stepper(*t.editor(), u"profileShortBreak"_s).increment->click();
    EXPECT_EQ(t.editor()->profile().timer.shortBreak, 3600);
    EXPECT_EQ(stepper(*t.editor(), u"profileShortBreak"_s).label->text(),
              u"Short break: 60 minutes"_s);
    // Nothing is stored until saved, and saving keeps the profile's place.
    EXPECT_EQ(t.preferences().profiles[1].timer.focus, 90);
    t.editorButton("profileSave")->click();
    QCoreApplication::processEvents();
    // All three times come from the draft at once. The names below show that the profile was
    // replaced in its place and not added a second time.
    EXPECT_EQ(t.preferences().profiles[1].timer, TimerConfiguration(120, 3600, 7200));
    EXPECT_EQ(t.names(), (std::vector<std::string>{"Deep work", "Reading"}));
}

TEST(ProfileEditor, AnotherRowsEditDropsUnsavedChangesTheSameIdKeepsThem)
{
    ProfilesFixture t;
    t.rows()[0].edit->click();
    t.typeName(u"Deep work, changed"_s);
    // Asking to edit the profile already in the editor must not load it again, or the typed name
    // would be lost.
    t.rows()[0].edit->click();
    EXPECT_EQ(t.editor()->nameField()->text(), u"Deep work, changed"_s);
    t.rows()[1].edit->click();
    EXPECT_EQ(t.editor()->nameField()->text(), u"Reading"_s);
    t.rows()[0].edit->click();
    // The stored name is back: the text typed earlier was dropped when the other row was opened,
    // not set aside for a return.
    EXPECT_EQ(t.editor()->nameField()->text(), u"Deep work"_s);
    t.editorButton("profileCancel")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.editor(), nullptr);
    EXPECT_EQ(t.names(), (std::vector<std::string>{"Deep work", "Reading"}));
}

TEST(ProfileEditor, AFailedSaveKeepsTheEditorAndTheValues)
{
    ProfilesFixture t;
    t.rows()[0].edit->click();
    t.typeName(u"Deep work 2"_s);
    // The failure is set after the editor is open, so the save is the first write it hits.
    t.h.defaults.writeFailure = "disk full";
    t.editorButton("profileSave")->click();
    QCoreApplication::processEvents();
    ASSERT_NE(t.editor(), nullptr);
    EXPECT_EQ(t.editor()->nameField()->text(), u"Deep work 2"_s);
    // The list still has the old name, while the editor keeps the new one, so the user can try the
    // save again.
    EXPECT_EQ(t.names(), (std::vector<std::string>{"Deep work", "Reading"}));
    EXPECT_TRUE(t.h.model->errorMessage().has_value());
}

TEST(ProfileEditor, DuplicateIsADraftUntilSavedThenListedLast)
{
    const std::string forty(40, 'x');
    ProfilesFixture t(R"({"onboardingCompleted":true,"profiles":[)"
                      R"({"id":"11111111-1111-4111-8111-111111111111","name":")" +
                      forty + R"(","timer":{"focus":1500,"shortBreak":300,"longBreak":900}}]})");
    ProfilesFixture::trigger(t.rows()[0], "profileDuplicate");
    ASSERT_NE(t.editor(), nullptr);
    // The suffix takes five characters, so a name of forty is cut to 35 before it is added. The
    // copy then has exactly forty and can be saved as it stands.
    EXPECT_EQ(t.editor()->nameField()->text().toStdString(), std::string(35, 'x') + " copy");
    // The copy needs an id of its own; with the original's id, saving it would replace the
    // original instead of adding a profile.
    EXPECT_NE(t.editor()->profile().id, uuid(kDeep));
    EXPECT_EQ(t.preferences().profiles.size(), 1U);
    t.editorButton("profileSave")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.names(), (std::vector<std::string>{forty, std::string(35, 'x') + " copy"}));
}

TEST(ProfileDeletion, ConfirmedOnlyAndTheSelectedOneClearsTheSelection)
{
    ProfilesFixture t;
    // Cancel deletes nothing.
    ProfilesFixture::trigger(t.rows()[1], "profileDelete");
    QMessageBox *dialog = t.deleteDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(), u"Delete Reading?"_s);
    // The view remembers which profile the question is about until it is answered; the cancel
    // below clears it.
    EXPECT_EQ(t.view->deleting()->id, uuid(kRead));
    child<QPushButton>(*dialog, u"deleteProfileCancel"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.view->deleting(), std::nullopt);
    EXPECT_EQ(t.names(), (std::vector<std::string>{"Deep work", "Reading"}));

    // The selected profile goes, and with it the selection: the custom timer applies next.
    ProfilesFixture::trigger(t.rows()[1], "profileDelete");
    child<QPushButton>(*t.deleteDialog(), u"deleteProfileConfirm"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.names(), std::vector<std::string>{"Deep work"});
    // The selection is cleared and does not pass to the remaining profile, so no row carries the
    // mark afterwards.
    EXPECT_EQ(t.preferences().selectedProfileID, std::nullopt);
    EXPECT_EQ(t.deleteDialog(), nullptr);
    ASSERT_EQ(t.rows().size(), 1U);
    EXPECT_FALSE(t.rows()[0].use->isChecked());
}

TEST(ProfileDeletion, DeletingTheDraftsProfileLeavesTheEditorAndSavingAddsItBackLast)
{
    ProfilesFixture t;
    t.rows()[0].edit->click();
    // The profile is deleted while its draft is open. The draft is a copy, so it outlives the
    // stored profile.
    ProfilesFixture::trigger(t.rows()[0], "profileDelete");
    child<QPushButton>(*t.deleteDialog(), u"deleteProfileConfirm"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.names(), std::vector<std::string>{"Reading"});
    ASSERT_NE(t.editor(), nullptr);
    t.editorButton("profileSave")->click();
    QCoreApplication::processEvents();
    // The draft's id is no longer in the list, so saving appends it: Deep work comes back last and
    // not in its former first place.
    EXPECT_EQ(t.names(), (std::vector<std::string>{"Reading", "Deep work"}));
    // The id is the one it had before, so it returns as the same profile and not as a duplicate
    // with a new id.
    EXPECT_EQ(t.preferences().profiles.back().id, uuid(kDeep));
}

} // namespace
} // namespace ombrel
