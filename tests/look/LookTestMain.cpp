// The look tests run once in English and once in Spanish: given --spanish, the program asks
// for Spanish texts and formats, the way a desktop set to Spanish does. The language is picked
// once per process, so the two runs are two processes.
#include "SystemColorScheme.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include <unistd.h>

int main(int argc, char **argv)
{
    try {
        ombrel::test::enterTestEnvironment(OMBREL_TEST_ROOT);
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--spanish") == 0) {
            ::setenv("LANGUAGE", "es", 1);
            ::setenv("LANG", "es_ES.UTF-8", 1);
            ::setenv("LC_ALL", "es_ES.UTF-8", 1);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    // One screen of 1280x800, the smallest common laptop screen, instead of the offscreen
    // platform's 800x600, on which no window of ours could take its default size.
    // Every look test program writes this file as it starts, while others may be reading it:
    // it is written under a name of this process's own and then renamed over the old one, so a
    // reader never sees it half written.
    const std::string screens = std::string(OMBREL_TEST_ROOT) + "/screens.json";
    const std::string written = screens + "." + std::to_string(::getpid());
    {
        std::ofstream file(written, std::ios::trunc);
        file << R"({"screens":[{"name":"laptop","x":0,"y":0,"width":1280,)"
             << R"("height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        if (!file.flush()) {
            std::cerr << "could not write " << written << '\n';
            return 2;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(written, screens, renamed);
    if (renamed) {
        std::cerr << "could not rename " << written << ": " << renamed.message() << '\n';
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 0);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    ombrel::AppearanceResolver appearance;
    const ombrel::AppearanceResolver::Scope installed(appearance);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
