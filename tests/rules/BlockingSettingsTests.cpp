/*
 * Tests the choice of blocked apps at two levels: first the picker alone, with a plain vector
 * standing in for its host, then the settings rows and their sheet on a started model. A tap hands
 * the whole new selection to the host's write callback, and the picker then reads the selection
 * back, so the cells show what was kept and not what was tapped. The catalog is scanned when the
 * picker is first shown and arrives through the event loop; tests have to wait for it before they
 * look for cells.
 */
#include "AppModelHarness.h"
#include "BlockedIconRow.h"
#include "Children.h"
#include "FakeMotionPreference.h"
#include "PickerCells.h"
#include "ShownChildren.h"

#include "platform/linux/InstalledApplicationsXdg.h"
#include "views/BlockingLine.h"
#include "views/settings/BlockedAppPicker.h"
#include "views/settings/BlockingSettings.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::AppModelHarness;
using test::badgeText;
using test::child;
using test::pickerCell;
using test::shownIcons;

constexpr int kWaitMs = 5000;

// The catalog is built on the fixture folder, with the other parts of the environment left empty,
// so the expected ids come from the test's own desktop entries.
std::shared_ptr<const platform::InstalledApplications> fixtureCatalog()
{
    return std::make_shared<const platform::InstalledApplicationsXdg>(
        platform::InstalledApplicationsXdg::Environment{
            {QStringLiteral(OMBREL_RULES_FIXTURES)}, {}, {}, {}});
}

// The ids keep the order in which the cells are given, so one comparison checks which apps are
// listed, how they are sorted and in what letter case they appear.
std::vector<std::string> cellIds(const BlockedAppPicker &picker)
{
    std::vector<std::string> ids;
    for (PickerCell *cell : test::pickerCells(picker))
        ids.push_back(cell->entry().app.id);
    return ids;
}

// A picker on a list of its own, as another host would give it, over the fixture folder and a
// running application without a desktop entry.
struct PickerFixture
{
    // The window system, the motion preference and the selection have to exist before the picker,
    // which gets pointers to the first two and reads the third through a callback. The catalog is
    // handed over while the picker is still hidden, as showing it starts the scan.
    explicit PickerFixture(std::vector<BlockedApp> initial = {})
        : selection(std::move(initial))
    {
        windows.running = {{u"org.example.Radio"_s, u"Radio"_s, 77}};
        ViewServices services;
        services.motion = &motion;
        picker = std::make_unique<BlockedAppPicker>(
            BlockedAppPicker::Selection{[this] { return selection; },
                                        [this](const std::vector<BlockedApp> &apps) {
                                            // Refused writes are counted too, so a test can tell a
                                            // tap that was turned down from one that never reached
                                            // the host. The refresh runs in both cases; after a
                                            // refusal it reads the old selection.
                                            ++writes;
                                            if (!refuse)
                                                selection = apps;
                                            // As the settings sheet does, on the model's
                                            // announcement of the change.
                                            picker->refresh();
                                        }},
            &windows,
            services);
        picker->setInstalledApplications(fixtureCatalog());
        picker->resize(460, 600);
    }

    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this function but
    // not the test that called it. On a picker already shown, the call just waits for the scan to
    // end.
    void showAndLoad()
    {
        picker->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker->catalog().has_value(); }, kWaitMs));
    }

    // The picker is declared last and so is destroyed first, while the objects it points to and
    // the members its callbacks use are still alive.
    test::FakeWindowSystem windows;
    test::FakeMotionPreference motion;
    std::vector<BlockedApp> selection;
    int writes = 0;
    bool refuse = false;
    std::unique_ptr<BlockedAppPicker> picker;
};

TEST(BlockedAppPicker, SpinnerAndCountBeforeTheCatalogThenTheGroupsInOrder)
{
    // One chosen id differs from the running application's in letter case alone; the other belongs
    // to an app found neither in the catalog nor among the running ones. Between them they cover
    // matching and the group of missing apps.
    PickerFixture t(
        std::vector<BlockedApp>{{"ORG.EXAMPLE.RADIO", "Radio"}, {"org.gone.Player", "Player"}});
    // Not shown yet: nothing is scanned, the count already reads the selection.
    EXPECT_FALSE(t.picker->catalog().has_value());
    EXPECT_FALSE(t.picker->isLoading());
    EXPECT_EQ(child<QLabel>(*t.picker, u"pickerCount"_s)->text(), u"2 chosen"_s);
    EXPECT_TRUE(test::pickerCells(*t.picker).empty());
    // Without a catalog it is not yet known that nothing matches, so the empty text stays hidden
    // although there are no cells.
    EXPECT_TRUE(child<QLabel>(*t.picker, u"pickerEmpty"_s)->isHidden());

    // Shown, it scans; the result arrives through the event loop, the spinner shows until then.
    t.picker->show();
    EXPECT_TRUE(t.picker->isLoading());
    EXPECT_TRUE(child<QWidget>(*t.picker, u"pickerSpinner"_s)->isVisible());
    // Even the two chosen apps get no cell before the catalog is there; until then the count is
    // the one sign of them.
    EXPECT_TRUE(test::pickerCells(*t.picker).empty());
    t.showAndLoad();
    EXPECT_FALSE(child<QWidget>(*t.picker, u"pickerSpinner"_s)->isVisible());
    // The chosen application the catalog lacks first, then the suggestions, then the others;
    // the running application is found in another letter case once, and chosen.
    EXPECT_EQ(cellIds(*t.picker),
              (std::vector<std::string>{"org.gone.Player",
                                        "cafe-racer",
                                        "slack",
                                        "org.example.Atlas",
                                        "org.example.Notes",
                                        "org.example.Radio"}));
    // The selection holds the id in capitals, so the check mark depends on a comparison that
    // ignores case. The cell keeps the spelling of the running application.
    EXPECT_TRUE(pickerCell(*t.picker, u"org.example.Radio"_s)->isChecked());
    EXPECT_TRUE(pickerCell(*t.picker, u"org.gone.Player"_s)->isChecked());
    EXPECT_FALSE(pickerCell(*t.picker, u"slack"_s)->isChecked());
    EXPECT_FALSE(child<QLabel>(*t.picker, u"pickerDistractingTitle"_s)->isHidden());
    EXPECT_FALSE(child<QLabel>(*t.picker, u"pickerOtherTitle"_s)->isHidden());
    EXPECT_EQ(pickerCell(*t.picker, u"cafe-racer"_s)->accessibleName(), u"Café Racer"_s);
    // Once laid out, every row of cells has its room.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A cell's geometry is relative to its parent, so its bottom edge can be compared with
            // the parent's height. A cell at 100 that is 80 high ends at 179 and would be cut off
            // in a parent of 150. The layout may need several passes, hence the wait.
            for (PickerCell *cell : test::pickerCells(*t.picker))
                if (cell->parentWidget()->height() < cell->geometry().bottom())
                    return false;
            return true;
        },
        kWaitMs));
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    t.picker->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/picker.png"));
}

TEST(BlockedAppPicker, EveryTapIsWrittenAndTheLookFollowsWhatTheHostKept)
{
    PickerFixture t(std::vector<BlockedApp>{{"org.gone.Player", "Player"}});
    // Reduced motion is set before the first tap, so the chosen look can be checked right after
    // the click without waiting for an animation.
    t.motion.set(true);
    t.showAndLoad();

    QTest::mouseClick(pickerCell(*t.picker, u"slack"_s), Qt::LeftButton);
    // A new choice goes to the end of the selection and takes its name from the catalog.
    EXPECT_EQ(t.selection,
              (std::vector<BlockedApp>{{"org.gone.Player", "Player"}, {"slack", "Slack"}}));
    // Under reduced motion the chosen look is there at once.
    EXPECT_TRUE(pickerCell(*t.picker, u"slack"_s)->isChecked());
    EXPECT_EQ(pickerCell(*t.picker, u"slack"_s)->chosenAmount(), 1.0);
    EXPECT_EQ(child<QLabel>(*t.picker, u"pickerCount"_s)->text(), u"2 chosen"_s);

    // A chosen application that is not installed leaves the grid once taken out.
    QTest::mouseClick(pickerCell(*t.picker, u"org.gone.Player"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Nothing but the selection kept this cell in the grid, since neither the catalog nor the
    // running applications have the app. Slack, when taken out, would stay as an unchosen cell.
    EXPECT_EQ(pickerCell(*t.picker, u"org.gone.Player"_s), nullptr);
    EXPECT_EQ(child<QLabel>(*t.picker, u"pickerCount"_s)->text(), u"1 chosen"_s);

    // With motion allowed, the look eases in.
    t.motion.set(false);
    QTest::mouseClick(pickerCell(*t.picker, u"cafe-racer"_s), Qt::LeftButton);
    EXPECT_TRUE(pickerCell(*t.picker, u"cafe-racer"_s)->isChecked());
    // Read straight after the click, before the event loop has run, so the animation cannot have
    // finished. The checked state does not wait for it and is already set.
    EXPECT_LT(pickerCell(*t.picker, u"cafe-racer"_s)->chosenAmount(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pickerCell(*t.picker, u"cafe-racer"_s)->chosenAmount() == 1.0; }, kWaitMs));

    // A refused write keeps the former look.
    t.refuse = true;
    QTest::mouseClick(pickerCell(*t.picker, u"org.example.Atlas"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The four are Slack chosen, Player taken out, Café Racer chosen and Atlas refused. The last
    // one shows that the tap did reach the host.
    EXPECT_EQ(t.writes, 4);
    EXPECT_FALSE(pickerCell(*t.picker, u"org.example.Atlas"_s)->isChecked());
    // Motion is allowed at this point, yet the look does not even begin to ease in: it follows the
    // selection read back, which has not changed.
    EXPECT_EQ(pickerCell(*t.picker, u"org.example.Atlas"_s)->chosenAmount(), 0.0);
}

TEST(BlockedAppPicker, SearchIgnoresCaseAndAccentsAndAnEmptyResultSaysSo)
{
    PickerFixture t;
    t.showAndLoad();
    // The cases cover an accent left out, another letter case, part of a name, and text that no
    // name contains. "no" finds Notes alone, and only the group with a match keeps its title.
    const struct
    {
        QString search;
        std::vector<std::string> ids;
        bool distractingShown;
        bool otherShown;
    } cases[] = {
        {u"cafe"_s, {"cafe-racer"}, true, false},
        {u"SLACK"_s, {"slack"}, true, false},
        {u"no"_s, {"org.example.Notes"}, false, true},
        {u"com.slack"_s, {}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        child<QLineEdit>(*t.picker, u"pickerSearch"_s)->setText(c.search);
        QCoreApplication::processEvents();
        EXPECT_EQ(cellIds(*t.picker), c.ids);
        EXPECT_EQ(!child<QLabel>(*t.picker, u"pickerDistractingTitle"_s)->isHidden(),
                  c.distractingShown);
        EXPECT_EQ(!child<QLabel>(*t.picker, u"pickerOtherTitle"_s)->isHidden(), c.otherShown);
        // The empty text is shown exactly when there is no cell, so the two are compared as
        // opposites in each case.
        EXPECT_EQ(child<QLabel>(*t.picker, u"pickerEmpty"_s)->isHidden(), !c.ids.empty());
    }
    EXPECT_EQ(child<QLabel>(*t.picker, u"pickerEmpty"_s)->text(), u"No app has that name."_s);
}

TEST(BlockedAppPicker, AnEmptyCatalogSaysNoAppHasThatName)
{
    PickerFixture t;
    // Running applications are listed beside the catalog, so they have to be cleared as well, or
    // Radio would still get a cell. Both changes are made before the picker is shown.
    t.windows.running.clear();
    t.picker->setInstalledApplications(std::make_shared<const platform::InstalledApplicationsXdg>(
        platform::InstalledApplicationsXdg::Environment{}));
    t.showAndLoad();
    EXPECT_TRUE(test::pickerCells(*t.picker).empty());
    EXPECT_FALSE(child<QLabel>(*t.picker, u"pickerEmpty"_s)->isHidden());
    // With nothing chosen the count is hidden; it does not read as zero.
    EXPECT_TRUE(child<QLabel>(*t.picker, u"pickerCount"_s)->isHidden());
}

// The settings rows on a started model.
struct SettingsFixture
{
    explicit SettingsFixture(const std::string &preferences = R"({"onboardingCompleted":true})")
    {
        h.windows.running = {{u"org.example.Radio"_s, u"Radio"_s, 77}};
        h.setPreferences(preferences);
        h.start();
        settings = std::make_unique<BlockingSettings>(*h.model, h.views());
        settings->resize(560, 200);
        settings->show();
        QCoreApplication::processEvents();
    }

    // A reference to the live preferences, so a test that needs the earlier state copies it before
    // it clicks.
    [[nodiscard]] const BlockList &blocking() const { return h.model->preferences().blocking; }
    [[nodiscard]] BlockedIcons *icons() const
    {
        return child<BlockedIcons>(*settings, u"blockingIcons"_s);
    }
    // The sheet while it is open, else none.
    [[nodiscard]] BlockingSheet *sheet() const
    {
        return test::shownChild<BlockingSheet>(*settings, u"blockingSheet"_s);
    }

    // The settings view refers to the model and is declared after it, so it is destroyed first.
    AppModelHarness h;
    std::unique_ptr<BlockingSettings> settings;
};

TEST(BlockingSettingsRows, TurningOnWithNoAppOpensTheSheetOnlyThen)
{
    const struct
    {
        const char *preferences;
        bool click; // turn on (from off) or off (from on)
        bool opens;
    } cases[] = {
        {R"({"onboardingCompleted":true})", true, true},
        {R"({"onboardingCompleted":true,"blocking":{"enabled":false,"apps":[{"id":"slack","name":"Slack"}]}})",
         true,
         false},
        {R"({"onboardingCompleted":true,"blocking":{"enabled":true,"apps":[]}})", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preferences);
        SettingsFixture t(c.preferences);
        // The expected result is the opposite of the state stored at the start. The sheet does not
        // hold the switch back: in the first case blocking is on at once, while the list is still
        // empty.
        const bool wasOn = t.blocking().enabled;
        child<QAbstractButton>(*t.settings, u"blockingToggle"_s)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(t.blocking().enabled, !wasOn);
        EXPECT_EQ(child<QAbstractButton>(*t.settings, u"blockingToggle"_s)->isChecked(), !wasOn);
        EXPECT_EQ(t.sheet() != nullptr, c.opens);
    }
}

TEST(BlockingSettingsRows, ARefusedSwitchGoesBackAndStillOpensTheSheetForAnEmptyList)
{
    SettingsFixture t;
    t.h.defaults.writeFailure = "read-only";
    child<QAbstractButton>(*t.settings, u"blockingToggle"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.blocking().enabled);
    // The button flips on the click by itself. After the failed write it has to be set back from
    // the preferences, or it would show blocking as on while the stored value is off.
    EXPECT_FALSE(child<QAbstractButton>(*t.settings, u"blockingToggle"_s)->isChecked());
    EXPECT_NE(t.sheet(), nullptr);
    EXPECT_TRUE(t.h.model->errorMessage().has_value());
}

TEST(BlockingSettingsRows, NineIconsFitTheTenthIsCounted)
{
    std::string apps;
    // Builds the entries A0 to A9 as JSON, with a comma before each but the first. A9 is the
    // tenth, the one that gets no icon.
    for (int i = 0; i < 10; ++i)
        apps += (i ? "," : "") + (R"({"id":"org.example.A)" + std::to_string(i) + R"(","name":"A)" +
                                  std::to_string(i) + R"("})");
    SettingsFixture t(R"({"onboardingCompleted":true,"blocking":{"enabled":false,"apps":[)" + apps +
                      "]}}");
    EXPECT_TRUE(child<QLabel>(*t.settings, u"blockingNone"_s)->isHidden());
    EXPECT_EQ(shownIcons(*t.icons()), 9);
    EXPECT_EQ(badgeText(*t.icons()), u"+1"_s);
    // The badge merely counts the tenth app, but the accessible name still names it, so a screen
    // reader user learns of it.
    EXPECT_TRUE(t.icons()->accessibleName().contains(u"A9"_s));
    // The list is changed through the model and not through the view's controls, so the row has to
    // follow the model's announcement. Nine apps fill the row exactly, and the badge goes away.
    ASSERT_TRUE(t.h.model->updatePreferences([](Preferences &p) { p.blocking.apps.pop_back(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownIcons(*t.icons()), 9);
    EXPECT_TRUE(badgeText(*t.icons()).isEmpty());
    ASSERT_TRUE(t.h.model->updatePreferences([](Preferences &p) { p.blocking.apps.clear(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(child<QLabel>(*t.settings, u"blockingNone"_s)->isHidden());
    EXPECT_EQ(child<QLabel>(*t.settings, u"blockingNone"_s)->text(), u"No apps chosen"_s);
}

TEST(BlockingSheetDialog, EveryTapIsSavedAndReturnMeansDone)
{
    SettingsFixture t;
    child<QPushButton>(*t.settings, u"blockingChoose"_s)->click();
    BlockingSheet *sheet = t.sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), QSize(520, 520));
    BlockedAppPicker *picker = child<BlockedAppPicker>(*sheet, u"blockedAppPicker"_s);
    // The services give no installed applications; the running application is listed all the
    // same.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->catalog().has_value(); }, kWaitMs));
    PickerCell *radio = pickerCell(*picker, u"org.example.Radio"_s);
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The choice is stored by the tap itself, while the sheet is still open. Closing it later has
    // nothing left to save.
    EXPECT_EQ(t.blocking().apps, (std::vector<BlockedApp>{{"org.example.Radio", "Radio"}}));
    EXPECT_EQ(t.h.defaults.writes > 0, true);
    // The settings row shows the choice at once, behind the sheet.
    EXPECT_EQ(shownIcons(*t.icons()), 1);
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    QCoreApplication::processEvents();
    sheet->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/blocking-sheet.png"));
    t.settings->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/blocking-settings.png"));

    // Return, wherever the focus is in the sheet, presses "Done".
    child<QLineEdit>(*picker, u"pickerSearch"_s)->setFocus();
    QTest::keyClick(child<QLineEdit>(*picker, u"pickerSearch"_s), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.sheet(), nullptr);

    // A new opening scans again with a new picker.
    child<QPushButton>(*t.settings, u"blockingChoose"_s)->click();
    ASSERT_NE(t.sheet(), nullptr);
    // No events have been processed since the click, so a new picker cannot have its result yet.
    // The earlier picker had a catalog; finding none here shows that it was not used again.
    EXPECT_FALSE(child<BlockedAppPicker>(*t.sheet(), u"blockedAppPicker"_s)->catalog().has_value());
    t.sheet()->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.sheet(), nullptr);
}

} // namespace
} // namespace ombrel
