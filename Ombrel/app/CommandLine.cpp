/*
 * Sorts the arguments into one of four outcomes, run, help, version or refuse, and holds the texts
 * printed for them. parse() walks the list once: our own switches set flags, Qt's options are
 * stepped over together with their values, and the first argument it does not know ends the walk
 * as a refusal.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>

namespace ombrel {

namespace {

// Qt's own options, as QGuiApplication, QApplication and the xcb platform read them.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "display",
    "geometry",
    "name",
    "title",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "style",
    "stylesheet",
};
// These stand alone: -reverse passes, while -reverse=1 falls through to the refusal at the end of
// the loop.
constexpr std::array<std::string_view, 4> kQtFlags = {"reverse", "widgetcount", "sync", "nograb"};

bool contains(std::span<const std::string_view> list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

CommandLine CommandLine::parse(std::span<const std::string_view> arguments)
{
    CommandLine line;
    const auto refuse = [&line](std::string problem) {
        line.action = Action::refuse;
        line.problem = std::move(problem);
        return line;
    };
    bool help = false;
    bool version = false;
    // A refusal wins over an earlier --help: with --help --fast the second argument returns before
    // the flag is used.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        if (argument == "--preview") {
            line.preview = true;
            continue;
        }
        // An empty argument and a lone dash are refused here too; the size test comes first
        // because front() may not be called on an empty view.
        if (argument.size() < 2 || argument.front() != '-')
            return refuse("unexpected argument '" + std::string(argument) + "'");
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const auto equals = name.find('=');
        const bool inlineValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (contains(kQtOptionsWithValue, name)) {
            // Without an = the next argument is the value, whatever it looks like: -title --help
            // takes --help as the title and prints no help.
            if (!inlineValue && ++i >= arguments.size())
                return refuse("option '" + std::string(argument) + "' needs a value");
            continue;
        }
        if (contains(kQtFlags, name) && !inlineValue)
            continue;
        return refuse("unknown option '" + std::string(argument) + "'");
    }
    // Decided after the loop, so the order of the two does not matter and help wins when both are
    // given.
    if (help)
        line.action = Action::help;
    else if (version)
        line.action = Action::version;
    return line;
}

std::string usageText()
{
    return "Usage: ombrel [--preview]\n"
           "Tarvel Focus: a calm focus timer and activity tracker that lives in the tray.\n"
           "\n"
           "Options:\n"
           "  --preview   show sample data; nothing is read, recorded or written\n"
           "  -h, --help  print this text and exit\n"
           "  --version   print the version and exit\n"
           "\n"
           "One copy runs per user: starting the program again brings the running copy's\n"
           "dashboard to the front. Qt's own options (-platform, -display, -style, -session\n"
           "and the like) are accepted as well.\n";
}

std::string shortUsage()
{
    return "Usage: ombrel [--preview] [--help] [--version]\n";
}

std::string versionText()
{
    return std::string("ombrel (Tarvel Focus) ") + OMBREL_VERSION + "\n";
}

} // namespace ombrel
