#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ombrel {

// What the program's command line asks for, read before anything else starts: no display, no
// bus and no running copy is needed to answer --help or --version, or to refuse an option.
struct CommandLine
{
    enum class Action {
        run,     // start, or hand over to the running copy
        help,    // print usageText() and exit 0
        version, // print versionText() and exit 0
        refuse,  // print `problem` and shortUsage() on standard error and exit 2
    };
    Action action = Action::run;
    bool preview = false;
    std::string problem; // for refuse: "unknown option '--fast'" and the like

    // `arguments` without the program's name. Besides our own options, Qt's generic ones
    // (-platform NAME, -display NAME, -style NAME, -session ID, -reverse and the like, with one
    // or two dashes) are let through for Qt to read.
    [[nodiscard]] static CommandLine parse(std::span<const std::string_view> arguments);
};

[[nodiscard]] std::string usageText();
[[nodiscard]] std::string shortUsage();
[[nodiscard]] std::string versionText();

} // namespace ombrel
