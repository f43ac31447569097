// The main of the blocker's X11 tests: before Qt starts, a private X display with openbox is
// started, and the QApplication runs on it through xcb, so the pause panel is a real window on
// the same desktop as the clients it covers. Listing the tests, or a machine without the X
// programs, gets the offscreen platform instead (and the tests skip).
#include "X11Main.h"
#include "SystemColorScheme.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

namespace ombrel::test {

namespace {
X11Session *g_session = nullptr;
}

X11Session *sharedX11Session()
{
    return g_session;
}

} // namespace ombrel::test

int main(int argc, char **argv)
{
    try {
        ombrel::test::enterTestEnvironment(OMBREL_TEST_ROOT);
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);

    // Declared before the application, so the server outlives every X connection of Qt.
    std::unique_ptr<ombrel::test::X11Session> session;
    if (!GTEST_FLAG_GET(list_tests) && ombrel::test::X11Session::missingProgram().isEmpty()) {
        try {
            session = std::make_unique<ombrel::test::X11Session>();
            ::setenv("DISPLAY", session->display().toLocal8Bit().constData(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        } catch (const std::exception &error) {
            std::cerr << "no X display for the tests: " << error.what() << '\n';
            return 2;
        }
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ombrel::test::g_session = session.get();
    int result = 0;
    {
        ombrel::AppearanceResolver appearance;
        const ombrel::AppearanceResolver::Scope installed(appearance);
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
