// The main of every test program that uses Qt: the fixed environment, the offscreen platform
// unless the caller chose one (an X11 test sets xcb with its own display), a QApplication, then
// GoogleTest. The platform is chosen here rather than by ctest because GoogleTest lists the tests
// before ctest's environment applies. The appearance resolver that every drawing reaches is made
// here for the whole program; a test that needs one of its own installs it over this one.
#include "SystemColorScheme.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
    try {
        ombrel::test::enterTestEnvironment(OMBREL_TEST_ROOT);
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    ombrel::AppearanceResolver appearance;
    const ombrel::AppearanceResolver::Scope installed(appearance);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
