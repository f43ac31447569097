// Shows the desktop timer with the real window-system adapters on the X display it is started
// on, for a test to look at from outside with the X tools. Runs until it is stopped.
#include "FakeDefaultsStore.h"
#include "FakeDesktop.h"
#include "FakeSharedContainer.h"
#include "SystemColorScheme.h"
#include "platform/TimelineReloader.h"
#include "platform/linux/OwnWindowHintsX11.h"
#include "platform/linux/ScreenListQt.h"
#include "windows/DesktopPresentation.h"

#include <QApplication>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    ombrel::AppearanceResolver appearance;
    const ombrel::AppearanceResolver::Scope appearanceInstalled(appearance);
    QApplication application(argc, argv);

    const std::unique_ptr<ombrel::platform::OwnWindowHints> hints =
        ombrel::platform::makeOwnWindowHints();
    ombrel::platform::ScreenListQt screens;
    ombrel::test::FakeSharedContainer container;
    ombrel::platform::NullTimelineReloader reloader;
    ombrel::test::FakeDefaultsStore defaults;
    ombrel::test::FakeTaskbarPresence taskbar;
    ombrel::DesktopPresentation presentation(
        {&container, &reloader, &defaults, &screens, hints.get(), &taskbar});
    presentation.apply({ombrel::Appearance::system, true, ombrel::DesktopWidgetSize::small}, false);
    presentation.showOnPanel(
        ombrel::TimerDisplay{"Focus", 1500, 900, std::nullopt, true, ombrel::Appearance::system},
        0);
    return application.exec();
}
