/*
 * Exercises the rules pane on a real model: the fixture writes activity to a history file, starts
 * the harness on it and shows the view, and the tests then work the controls as a user would. A
 * change goes from a control through the view into the model's preferences, and the tests read it
 * back both from the stored rules and from the rows on screen. Widgets are found by object name.
 * Events have to be processed after a change before the rows are read again, and rows are looked
 * up afresh rather than kept across changes.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "IntervalRows.h"
#include "ShownChildren.h"
#include "TemporaryFolder.h"

#include "kit/AppIdentityView.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/InstalledApplicationsXdg.h"
#include "store/HistoryStore.h"
#include "views/TodayView.h"
#include "views/settings/AppRulesView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::AppModelHarness;
using test::child;

// Intervals are placed relative to the harness's start time, so that they fall before the model's
// own clock and the later of two can be told from the earlier.
constexpr Date kNow = AppModelHarness::kStart;
constexpr int kWaitMs = 5000;

ActivityInterval interval(const std::string &id, const std::string &name, Date end)
{
    // The span is counted back from its end: with kNow - 3600 it runs from kNow - 3720 to kNow -
    // 3600. The end therefore decides which of two intervals is the latest, as all of them are
    // equally long.
    return ActivityInterval{
        Uuid::random(), ActivityIdentity{id, name, std::nullopt}, TimeSpan(end - 120, end)};
}

// What a user works with in a row of the rules.
QComboBox *categoryOf(const TrackingRuleRow *row)
{
    return child<QComboBox>(row, u"ruleCategory"_s);
}

QCheckBox *excludeOf(const TrackingRuleRow *row)
{
    return child<QCheckBox>(row, u"ruleExclude"_s);
}

QToolButton *removeOf(const TrackingRuleRow *row)
{
    return child<QToolButton>(row, u"ruleRemove"_s);
}

// The pane on a model whose store holds some of today's activity.
struct RulesFixture
{
    // The order matters: the history file is filled first, then the harness is given its path and
    // the preferences, and only then is the model started. Activity or rules supplied after the
    // start would not be what the model starts from. The view comes last because it takes the
    // running model.
    explicit RulesFixture(std::vector<ActivityInterval> stored = {},
                          const std::string &preferences = R"({"onboardingCompleted":true})")
    {
        const auto file = folder.path() / "history.store";
        HistoryStore store = platform::openHistoryFile(file);
        store.checkpoint(stored, {}, TimerSnapshot{}, {});
        h.historyStores.file = file;
        h.setPreferences(preferences);
        h.start();
        view = std::make_unique<AppRulesView>(*h.model, h.views());
        view->resize(640, 700);
        view->show();
        QCoreApplication::processEvents();
    }

    // The rows of the section named `section`, as shown.
    [[nodiscard]] std::vector<TrackingRuleRow *> rowsOf(const char *section) const
    {
        // The section is found by name first and its box within it, since both sections use the
        // same name for their box. Searching the whole view for the box could not tell apps from
        // websites.
        const auto *box =
            child<QWidget>(*child<QWidget>(*view, QString::fromLatin1(section)), u"sectionBox"_s);
        return test::shownInLayout<TrackingRuleRow>(*box->layout());
    }
    [[nodiscard]] std::vector<TrackingRuleRow *> appRows() const { return rowsOf("rulesApps"); }
    [[nodiscard]] std::vector<TrackingRuleRow *> websiteRows() const
    {
        return rowsOf("rulesWebsites");
    }
    template<typename T = QWidget>
    [[nodiscard]] T *part(const char *name) const
    {
        return child<T>(*view, QString::fromLatin1(name));
    }
    [[nodiscard]] AddAppDialog *addAppDialog() const
    {
        // Gives null once the dialog is closed, which the tests use to check that a cancel took it
        // away.
        return test::shownChild<AddAppDialog>(*view, u"addAppDialog"_s);
    }
    [[nodiscard]] std::vector<QString> appNames() const
    {
        std::vector<QString> names;
        for (TrackingRuleRow *row : appRows())
            names.push_back(row->name());
        return names;
    }
    [[nodiscard]] std::vector<QString> websites() const
    {
        std::vector<QString> names;
        for (TrackingRuleRow *row : websiteRows())
            names.push_back(row->name());
        return names;
    }
    [[nodiscard]] TrackingRuleRow *appRow(const QString &name) const
    {
        // Matches the displayed name exactly and returns the first hit, or null when no row has
        // it. For an app known only from its rule, the displayed name is its id.
        for (TrackingRuleRow *row : appRows())
            if (row->name() == name)
                return row;
        return nullptr;
    }
    [[nodiscard]] const std::vector<TrackingRule> &rules() const
    {
        // This is a reference to the model's live preferences. A test that compares before and
        // after has to copy the vector first.
        return h.model->preferences().rules;
    }
    static void choose(QComboBox *picker, ActivityCategory category)
    {
        // The items carry the category as an integer, so the choice does not depend on their order
        // or their text. Setting the index from code does not make Qt emit activated, which is
        // reserved for a user's choice; it is therefore emitted by hand, or the row would not hear
        // of the change.
        const int index = picker->findData(static_cast<int>(category));
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
        QCoreApplication::processEvents();
    }
    void typeWebsite(const QString &text, ActivityCategory category)
    {
        // The category is set before Return is pressed because the add takes both values at that
        // moment. Return is sent to the field itself, so this path also works for blank text, for
        // which the "Add" button is disabled.
        part<QComboBox>("rulesNewCategory")
            ->setCurrentIndex(
                part<QComboBox>("rulesNewCategory")->findData(static_cast<int>(category)));
        part<QLineEdit>("rulesHostname")->setText(text);
        QTest::keyClick(part<QLineEdit>("rulesHostname"), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the view goes before the model it refers to, and the
    // folder with the history file goes last.
    test::TemporaryFolder folder;
    AppModelHarness h;
    std::unique_ptr<AppRulesView> view;
};

TEST(RulesEditor, WithNothingSeenOnlyTheEmptyTextAndAddApp)
{
    RulesFixture t;
    EXPECT_TRUE(t.appRows().empty());
    EXPECT_TRUE(t.websiteRows().empty());
    // isHidden tells whether the label itself was hidden, whatever the state of the windows around
    // it.
    EXPECT_FALSE(t.part<QLabel>("rulesNoApps")->isHidden());
    EXPECT_EQ(t.part<QLabel>("rulesNoApps")->text(),
              u"No matching apps. Add one or enable tracking."_s);
    EXPECT_FALSE(t.part<QPushButton>("rulesAddApp")->isHidden());
    EXPECT_FALSE(t.part<QPushButton>("rulesAddWebsite")->isEnabled());
}

TEST(RulesEditor, AppRowsInNameOrderOneForEveryCaseOfAnIdAndRuleOnlyAppsByTheirId)
{
    // Four intervals and one app rule make four rows, not five. The ids ending in Editor and
    // editor differ in case alone and share a row, which takes both name and id from the interval
    // ending at kNow - 3600. The app that was never recorded has no name, so it is listed by its
    // id. An order by character code would put alpha last.
    RulesFixture t({interval("org.example.Editor", "Editor 10", kNow - 7200),
                    interval("org.example.Zebra", "Zebra", kNow - 7000),
                    interval("org.example.editor", "Editor 9", kNow - 3600),
                    interval("com.example.alpha", "alpha", kNow - 6000)},
                   R"({"onboardingCompleted":true,"rules":[)"
                   R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"app",)"
                   R"("value":"org.never.seen","category":"Work","excluded":false},)"
                   R"({"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"domain",)"
                   R"("value":"example.org","category":"Work","excluded":false}]})");
    // The latest interval names the row; digits go by value, letter case plays no part.
    EXPECT_EQ(t.appNames(),
              (std::vector<QString>{u"alpha"_s, u"Editor 9"_s, u"org.never.seen"_s, u"Zebra"_s}));
    EXPECT_EQ(t.appRow(u"Editor 9"_s)->value(), u"org.example.editor"_s);
    EXPECT_TRUE(t.part<QLabel>("rulesNoApps")->isHidden());
    // The website rule is not an app row; it is a website row with a trash button, which app
    // rows lack.
    EXPECT_EQ(t.websites(), std::vector<QString>{u"example.org"_s});
    EXPECT_TRUE(test::hasChild<QToolButton>(*t.websiteRows()[0], u"ruleRemove"_s));
    EXPECT_FALSE(test::hasChild<QToolButton>(*t.appRow(u"Zebra"_s), u"ruleRemove"_s));
    EXPECT_EQ(categoryOf(t.appRow(u"org.never.seen"_s))->currentText(), u"Work"_s);
    EXPECT_EQ(categoryOf(t.appRow(u"Zebra"_s))->currentText(), u"Uncategorized"_s);
    // The picture is for looking at; whether it was saved is not checked. The folder has to exist
    // first, as saving does not create it.
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    t.view->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/rules.png"));

    // The search: part of an id, any case; it filters websites on their host.
    t.part<QLineEdit>("rulesSearch")->setText(u"EXAMPLE.Z"_s);
    QCoreApplication::processEvents();
    // Lowered, the search text is example.z. It occurs in org.example.Zebra, but not in the ids of
    // the other apps nor in the host example.org, so the website list empties too.
    EXPECT_EQ(t.appNames(), std::vector<QString>{u"Zebra"_s});
    EXPECT_TRUE(t.websites().empty());
    t.part<QLineEdit>("rulesSearch")->setText(u"nothing"_s);
    QCoreApplication::processEvents();
    // A search without a match shows the same text as a pane with no apps at all.
    EXPECT_FALSE(t.part<QLabel>("rulesNoApps")->isHidden());
}

TEST(RulesEditor, AChangedCategoryRenamesTheTodaySubtitleAndLeavesOneRule)
{
    RulesFixture t({interval("org.example.Editor", "Editor", kNow - 3600)});
    // A second view on the same model shows that an edit in the rules pane reaches Today through
    // the model, with no link between the views. It is declared after the fixture and so is
    // destroyed before the model.
    TodayView today(*t.h.model, t.h.views());
    today.resize(900, 800);
    today.show();
    QCoreApplication::processEvents();
    // The count is asserted, not just expected, because the next step takes the first element.
    ASSERT_EQ(test::intervalRows(today).size(), 1U);
    EXPECT_EQ(test::child<QLabel>(*test::intervalRows(today)[0], u"intervalSubtitle"_s)->text(),
              u"Editor · Uncategorized"_s);

    TrackingRuleRow *row = t.appRow(u"Editor"_s);
    ASSERT_NE(row, nullptr);
    // The row passes the id as recorded, in capitals; each change replaces the one rule.
    for (const ActivityCategory category : {ActivityCategory::learning, ActivityCategory::work}) {
        RulesFixture::choose(categoryOf(t.appRow(u"Editor"_s)), category);
        ASSERT_EQ(t.rules().size(), 1U);
        // The id was recorded as org.example.Editor but is stored in lower case. That is what lets
        // the second pass of the loop find the first rule and replace it instead of adding
        // another.
        EXPECT_EQ(t.rules()[0].value, "org.example.editor");
        EXPECT_EQ(t.rules()[0].category, category);
    }
    EXPECT_EQ(test::child<QLabel>(*test::intervalRows(today)[0], u"intervalSubtitle"_s)->text(),
              u"Editor · Work"_s);
    EXPECT_EQ(categoryOf(t.appRow(u"Editor"_s))->currentText(), u"Work"_s);

    // Exclude keeps the category and takes the row out of Today.
    excludeOf(t.appRow(u"Editor"_s))->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(t.rules().size(), 1U);
    EXPECT_TRUE(t.rules()[0].excluded);
    EXPECT_EQ(t.rules()[0].category, ActivityCategory::work);
    // The activity disappears from Today, yet its row stays in the rules pane with the box
    // checked, so the exclusion can be undone there.
    EXPECT_TRUE(test::intervalRows(today).empty());
    EXPECT_TRUE(excludeOf(t.appRow(u"Editor"_s))->isChecked());
}

TEST(RulesEditor, ExcludingAnItemWithoutARuleMakesAnUncategorizedExcludedRule)
{
    RulesFixture t({interval("org.example.Player", "Player", kNow - 3600)});
    excludeOf(t.appRow(u"Player"_s))->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(t.rules().size(), 1U);
    EXPECT_EQ(t.rules()[0].category, ActivityCategory::uncategorized);
    EXPECT_TRUE(t.rules()[0].excluded);
    excludeOf(t.appRow(u"Player"_s))->click();
    QCoreApplication::processEvents();
    // Taking the exclusion back leaves an uncategorized rule that excludes nothing; the rule is
    // not dropped, although it now says the same as having none.
    ASSERT_EQ(t.rules().size(), 1U);
    EXPECT_FALSE(t.rules()[0].excluded);
}

TEST(RulesEditor, AWebsiteTypedWithCapitalsAndSpacesReplacesItsEarlierRuleKeepingExclusion)
{
    RulesFixture t;
    t.typeWebsite(u"news.example.com"_s, ActivityCategory::entertainment);
    ASSERT_EQ(t.websites(), std::vector<QString>{u"news.example.com"_s});
    // The exclusion is set between the two adds so that the second one has something to lose: a
    // rule built from the typed values alone would come out as not excluded.
    excludeOf(t.websiteRows()[0])->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.part<QLineEdit>("rulesHostname")->text().isEmpty());

    t.typeWebsite(u"  News.EXAMPLE.com  "_s, ActivityCategory::learning);
    // The typed text is trimmed and lowered before it is compared, so "  News.EXAMPLE.com  " meets
    // news.example.com and the count stays at one.
    ASSERT_EQ(t.rules().size(), 1U);
    EXPECT_EQ(t.rules()[0].value, "news.example.com");
    EXPECT_EQ(t.rules()[0].category, ActivityCategory::learning);
    EXPECT_TRUE(t.rules()[0].excluded);
    EXPECT_TRUE(t.part<QLineEdit>("rulesHostname")->text().isEmpty());
    EXPECT_TRUE(t.part<QLabel>("rulesValidation")->isHidden());
    // The picker keeps its choice for the next website.
    EXPECT_EQ(t.part<QComboBox>("rulesNewCategory")->currentText(), u"Learning"_s);
}

TEST(RulesEditor, RefusedWebsitesShowTheOneMessageUntilASuccessfulAdd)
{
    RulesFixture t;
    // One case for each kind of refusal: blank text, a scheme, a path, and a single word without a
    // dot.
    for (const QString &typed :
         {u""_s, u"https://example.org"_s, u"example.org/x"_s, u"intranet"_s}) {
        SCOPED_TRACE(typed.toStdString());
        t.typeWebsite(typed, ActivityCategory::work);
        EXPECT_FALSE(t.part<QLabel>("rulesValidation")->isHidden());
        EXPECT_EQ(t.part<QLabel>("rulesValidation")->text(),
                  u"Enter a hostname without a URL scheme or path."_s);
        // The refused text stays as typed, so the user can correct it instead of starting over.
        EXPECT_EQ(t.part<QLineEdit>("rulesHostname")->text(), typed);
        EXPECT_TRUE(t.rules().empty());
    }
    // Typing does not clear it; "Add" follows the field's blankness.
    t.part<QLineEdit>("rulesHostname")->setText(u"   "_s);
    EXPECT_FALSE(t.part<QPushButton>("rulesAddWebsite")->isEnabled());
    t.part<QLineEdit>("rulesHostname")->setText(u"www.example.org:8080"_s);
    EXPECT_TRUE(t.part<QPushButton>("rulesAddWebsite")->isEnabled());
    EXPECT_FALSE(t.part<QLabel>("rulesValidation")->isHidden());
    t.part<QPushButton>("rulesAddWebsite")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.part<QLabel>("rulesValidation")->isHidden());
    EXPECT_EQ(t.websites(), std::vector<QString>{u"example.org"_s});
}

TEST(RulesEditor, TrashRemovesEveryCopyOfTheWebsitesRule)
{
    // The same host is stored twice with different settings, and another host stands between the
    // two. Loading keeps all three rules in their stored order.
    RulesFixture t({},
                   R"({"onboardingCompleted":true,"rules":[)"
                   R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"domain",)"
                   R"("value":"example.org","category":"Work","excluded":false},)"
                   R"({"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"domain",)"
                   R"("value":"other.org","category":"Work","excluded":false},)"
                   R"({"id":"8F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"domain",)"
                   R"("value":"example.org","category":"Other","excluded":true}]})");
    EXPECT_EQ(t.websites(),
              (std::vector<QString>{u"example.org"_s, u"other.org"_s, u"example.org"_s}));
    // Both rows of the duplicated host show its last rule.
    EXPECT_EQ(categoryOf(t.websiteRows()[0])->currentText(), u"Other"_s);
    EXPECT_EQ(removeOf(t.websiteRows()[0])->accessibleName(), u"Remove rule for example.org"_s);
    // The click is on the first copy, while the last one decides what is shown. Removing just one
    // of them would leave the host under a rule, so both go and other.org remains.
    removeOf(t.websiteRows()[0])->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.websites(), std::vector<QString>{u"other.org"_s});
    ASSERT_EQ(t.rules().size(), 1U);
}

TEST(RulesEditor, RefusedChangesLeaveEveryControlAsStored)
{
    RulesFixture t({interval("org.example.Editor", "Editor", kNow - 3600)});
    // This rule is added while writes still work, because the removal tried below needs a stored
    // website.
    t.typeWebsite(u"example.org"_s, ActivityCategory::work);
    ASSERT_EQ(t.rules().size(), 1U);
    t.h.defaults.writeFailure = "disk full";

    RulesFixture::choose(categoryOf(t.appRow(u"Editor"_s)), ActivityCategory::learning);
    // The picker had already moved to Learning when the signal was sent, so the view has to set it
    // back to the stored state itself. The same holds for the checkbox, which toggles on the click
    // before anything is written.
    EXPECT_EQ(categoryOf(t.appRow(u"Editor"_s))->currentText(), u"Uncategorized"_s);
    excludeOf(t.appRow(u"Editor"_s))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(excludeOf(t.appRow(u"Editor"_s))->isChecked());
    removeOf(t.websiteRows()[0])->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.websites(), std::vector<QString>{u"example.org"_s});
    t.typeWebsite(u"docs.example.org"_s, ActivityCategory::work);
    EXPECT_EQ(t.part<QLineEdit>("rulesHostname")->text(), u"docs.example.org"_s);
    // The host is well formed, so the message about hostnames stays hidden. The failed write is
    // reported through the model's error instead, and the text is kept for another try.
    EXPECT_TRUE(t.part<QLabel>("rulesValidation")->isHidden());
    EXPECT_EQ(t.rules().size(), 1U);
    EXPECT_TRUE(t.h.model->errorMessage().has_value());
}

TEST(RulesEditor, AddAppChoosesFromTheDesktopEntriesAndNeverDuplicatesARule)
{
    RulesFixture t;
    t.view->setInstalledApplications(std::make_shared<const platform::InstalledApplicationsXdg>(
        platform::InstalledApplicationsXdg::Environment{
            {QStringLiteral(OMBREL_RULES_FIXTURES)}, {}, {}, {}}));
    // The dialog is opened without blocking: the click returns and the test goes on while the
    // dialog is still loading.
    t.part<QPushButton>("rulesAddApp")->click();
    AddAppDialog *dialog = t.addAppDialog();
    ASSERT_NE(dialog, nullptr);
    // The scan's result comes through the event loop; until then the spinner shows.
    QWidget *spinner = child<QWidget>(*dialog, u"addAppSpinner"_s);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_FALSE(spinner->isVisible());
    QListWidget *list = child<QListWidget>(*dialog, u"addAppList"_s);
    ASSERT_GT(list->count(), 0);
    // A search narrows the list; a hidden entry is never offered.
    child<QLineEdit>(*dialog, u"addAppSearch"_s)->setText(u"atl"_s);
    // findItems also returns items that a search has hidden. An empty result therefore means the
    // entry was never put in the list, while Slack below is in the list and merely hidden.
    EXPECT_TRUE(list->findItems(u"Hidden Helper"_s, Qt::MatchExactly).isEmpty());
    QListWidgetItem *atlas = list->findItems(u"Atlas"_s, Qt::MatchExactly).value(0);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(list->findItems(u"Slack"_s, Qt::MatchExactly).value(0)->isHidden());
    list->setCurrentItem(atlas);
    child<QPushButton>(*dialog, u"addAppConfirm"_s)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(t.rules().size(), 1U);
    EXPECT_EQ(t.rules()[0].value, "org.example.atlas");
    EXPECT_EQ(t.rules()[0].category, ActivityCategory::uncategorized);
    // The row is named by the id, not Atlas: the rule stores no name, and no activity has been
    // recorded that would supply one.
    EXPECT_EQ(t.appNames(), std::vector<QString>{u"org.example.atlas"_s});

    // The same application again, in other letters, changes nothing; neither does a cancel.
    excludeOf(t.appRow(u"org.example.atlas"_s))->click();
    QCoreApplication::processEvents();
    // Excluding the app first makes the comparison sharper: had the second add replaced the rule,
    // its exclusion would have been lost, even with the count still at one. The vector is copied,
    // since rules() would follow any change.
    const std::vector<TrackingRule> before = t.rules();
    t.view->addApp(u"ORG.EXAMPLE.ATLAS"_s);
    t.view->addApp(QString());
    EXPECT_EQ(t.rules(), before);
    t.part<QPushButton>("rulesAddApp")->click();
    ASSERT_NE(t.addAppDialog(), nullptr);
    t.addAppDialog()->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.rules(), before);
    EXPECT_EQ(t.addAppDialog(), nullptr);
}

} // namespace
} // namespace ombrel
