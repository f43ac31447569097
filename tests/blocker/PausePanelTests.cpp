/*
 * Opens the real pause panel twice, with and without a window system that can activate our
 * windows, and compares its window flags and activation requests. The panel is reached through the
 * host's interface, and its widget is looked up separately.
 */
#include "AppModelHarness.h"
#include "FakeWindowSystem.h"
#include "services/AppBlocker.h"
#include "windows/PausePanel.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// The panel interface does not expose its widget, so it is found by object name. The visibility
// check passes over a panel already closed. Null when none is shown.
QWidget *shownPanel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"pausePanel"_s && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Where the window system activates our windows (a compositor), the panel is a window it
// manages and is made active each time it takes the keyboard; elsewhere it bypasses the window
// manager and is never activated.
TEST(PausePanels, AreActivatedThroughTheDesktopWhereItActivatesOurWindows)
{
    for (const bool compositor : {false, true}) {
        SCOPED_TRACE(compositor ? "compositor" : "X11 window manager");
        test::FakeWindowSystem windows;
        // Set before the panel is opened, as the window flags checked below depend on it.
        if (compositor)
            windows.caps |= platform::WindowSystem::Capability::activateOwnWindows;
        test::AppModelHarness h;
        h.start();
        PausePanels::Ports panelPorts;
        panelPorts.windows = &windows;
        panelPorts.clock = &h.clock;
        panelPorts.scheduler = &h.scheduler;
        PausePanels panels(panelPorts);
        AppBlocker blocker(windows, h.scheduler, &panels);
        blocker.start(*h.model);
        const std::unique_ptr<PausePanelWindow> panel = panels.open(blocker, QRect(0, 0, 800, 600));
        ASSERT_NE(panel, nullptr);
        QWidget *widget = shownPanel();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::X11BypassWindowManagerHint), !compositor);
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus), !compositor);
        EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        // Asked twice, because each request must activate the window again, not just the first.
        panel->makeKey();
        panel->makeKey();
        if (compositor) {
            EXPECT_EQ(windows.ownActivated,
                      (std::vector<QString>{widget->windowTitle(), widget->windowTitle()}));
            EXPECT_TRUE(widget->isFullScreen());
        } else {
            EXPECT_TRUE(windows.ownActivated.empty());
        }
        // Closed so that shownPanel() cannot find this panel in the next pass.
        panel->close();
    }
}

} // namespace
} // namespace ombrel
