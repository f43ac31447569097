/*
 * Runs CommandLine::parse over a table of argument lists and compares the action, the preview flag
 * and the exact text of the problem. The rows fix which arguments belong to the program, which are
 * passed over as Qt's, and which are refused.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ombrel {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ReadsOurOptionsLetsQtsThroughAndRefusesTheRest)
{
    struct Case
    {
        // Views are enough here, since the rows point at string literals.
        std::vector<std::string_view> arguments;
        Action action;
        bool preview;
        // Empty unless the action is refuse.
        std::string problem;
    };
    // "offscreen" passes only as the value of "-platform"; alone it would be an unexpected
    // argument, like "notes.txt". "-reverse" takes no value, so "--reverse=yes" is refused. Our
    // own options need both dashes, hence "-preview" fails.
    const Case cases[] = {
        {{}, Action::run, false, ""},
        {{"--preview"}, Action::run, true, ""},
        {{"--help"}, Action::help, false, ""},
        {{"-h"}, Action::help, false, ""},
        {{"--version"}, Action::version, false, ""},
        // Help wins over the version, wherever each stands; a refusal wins over both.
        {{"--version", "--help"}, Action::help, false, ""},
        {{"--help", "--fast"}, Action::refuse, false, "unknown option '--fast'"},
        // Qt's own options, with one dash or two, their value apart or after "=".
        {{"-platform", "offscreen", "--preview"}, Action::run, true, ""},
        {{"--style=Fusion", "-reverse"}, Action::run, false, ""},
        {{"-session", "10abc"}, Action::run, false, ""},
        {{"-display"}, Action::refuse, false, "option '-display' needs a value"},
        {{"--reverse=yes"}, Action::refuse, false, "unknown option '--reverse=yes'"},
        {{"--previews"}, Action::refuse, false, "unknown option '--previews'"},
        {{"-preview"}, Action::refuse, false, "unknown option '-preview'"},
        {{"--"}, Action::refuse, false, "unknown option '--'"},
        {{"-"}, Action::refuse, false, "unexpected argument '-'"},
        {{"notes.txt"}, Action::refuse, false, "unexpected argument 'notes.txt'"},
    };
    for (const Case &c : cases) {
        std::string trace;
        for (std::string_view a : c.arguments)
            trace += std::string(a) + ' ';
        // Names the row in a failure, as the checks below are the same for each of them.
        SCOPED_TRACE(trace);
        const CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.preview, c.preview);
        EXPECT_EQ(line.problem, c.problem);
    }
}

} // namespace
} // namespace ombrel
