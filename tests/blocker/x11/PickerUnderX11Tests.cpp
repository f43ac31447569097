/*
 * Takes an application through the whole path from settings to blocking on a real X display: a
 * running xlogo is chosen with simulated clicks in the settings sheet, and its window has to be
 * iconified once a focus session starts. The choice travels through the model's preferences, which
 * the settings page writes and the blocker started by the fixture acts on. The order matters: the
 * client is running and recognised before the settings are built, and the sheet is closed before
 * the session begins.
 */
#include "BlockerOnDisplay.h"
#include "Children.h"
#include "DesktopDeadline.h"
#include "PickerCells.h"
#include "ShownChildren.h"
#include "X11Main.h"

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/WindowSystemEwmh.h"
#include "services/AppBlocker.h"
#include "views/settings/BlockedAppPicker.h"
#include "views/settings/BlockingSettings.h"
#include "windows/PausePanel.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// The blocking settings on the real window system of the private display: the application to
// pause is chosen the way a user does, in the sheet's picker.
class PickerUnderX11 : public test::BlockerOnDisplay
{
};

TEST_F(PickerUnderX11, ARunningClientChosenInThePickerIsPausedWhenFocusStarts)
{
    session->startClient(u"xlogo"_s);
    const QString logo = session->waitForWindow(u"XLogo"_s);
    // A mapped window is not enough here: the window system must also list the client under its
    // desktop entry's id, which differs from the program name xlogo.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto &app : windows->runningApplications())
                if (app.id == u"org.example.Logo"_s)
                    return true;
            return false;
        },
        test::desktopDeadlineMs()));

    BlockingSettings settings(*h.model, h.views());
    settings.show();
    // Switched on with nothing chosen, the sheet opens at once.
    test::child<QAbstractButton>(settings, QStringLiteral("blockingToggle"))->click();
    ASSERT_TRUE(h.model->preferences().blocking.enabled);
    // Looks the sheet up afresh on each call, so the same lambda finds it after the toggle and
    // later reports that it has closed.
    auto shownSheet = [&] {
        return test::shownChild<BlockingSheet>(settings, QStringLiteral("blockingSheet"));
    };
    BlockingSheet *sheet = shownSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto *picker = test::child<BlockedAppPicker>(*sheet, QStringLiteral("blockedAppPicker"));
    // The catalog is an optional that may still be empty when the sheet appears, so the cell is
    // looked up only once it is filled.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return picker->catalog().has_value(); }, test::desktopDeadlineMs()));
    PickerCell *cell = test::pickerCell(*picker, u"org.example.Logo"_s);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->accessibleName(), u"Logo Viewer"_s);
    QTest::mouseClick(cell, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(h.model->preferences().blocking.apps.size(), 1U);
    EXPECT_EQ(h.model->preferences().blocking.apps[0].id, "org.example.Logo");
    EXPECT_TRUE(cell->isChecked());
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownSheet() == nullptr; }, test::desktopDeadlineMs()));
    // Listing an application does not hide it while no session runs, so the iconic state awaited
    // below can be put down to startFocus().
    EXPECT_TRUE(wmState(logo).contains(u"Normal"_s));

    h.model->startFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(logo).contains(u"Iconic"_s); },
                                test::desktopDeadlineMs()));
}

} // namespace
} // namespace ombrel
