#include "ActivityCategory.h"
#include "Appearance.h"
#include "FocusAid.h"
#include "ReportPeriod.h"
#include "SessionKind.h"
#include "TimerPhase.h"
#include "TrackingRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace ombrel;

namespace {

std::string flippedCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The list of cases, their raw texts and their parsing agree: each text names its own case,
// only the exact text parses, and the list holds each case once, in the order given.
template<typename Enum, std::size_t N, typename Raw, typename Parse>
void expectOneTable(const std::array<Enum, N> &all,
                    Raw raw,
                    Parse parse,
                    const std::vector<std::string> &expected)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Enum value = all[i];
        SCOPED_TRACE(std::string(raw(value)));
        EXPECT_EQ(static_cast<std::size_t>(value), i);
        texts.emplace_back(raw(value));
        EXPECT_EQ(parse(raw(value)), std::optional<Enum>(value));
        EXPECT_EQ(parse(flippedCase(raw(value))), std::nullopt);
        EXPECT_EQ(parse(std::string(raw(value)) + " "), std::nullopt);
    }
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(parse(""), std::nullopt);
}

} // namespace

TEST(Enumerations, RawTextsParsingAndCasesComeFromOneTable)
{
    auto str = [](auto value) {
        return rawValue(value);
    };
    {
        SCOPED_TRACE("SessionKind");
        expectOneTable(
            allSessionKinds(), str, sessionKindFromRaw, {"focus", "shortBreak", "longBreak"});
    }
    {
        SCOPED_TRACE("TimerPhase");
        expectOneTable(allTimerPhases(), str, timerPhaseFromRaw, {"ready", "running", "paused"});
    }
    {
        SCOPED_TRACE("ActivityCategory");
        expectOneTable(
            allActivityCategories(),
            str,
            activityCategoryFromRaw,
            {"Work", "Communication", "Learning", "Entertainment", "Other", "Uncategorized"});
    }
    {
        SCOPED_TRACE("Appearance");
        expectOneTable(allAppearances(), str, appearanceFromRaw, {"system", "light", "dark"});
    }
    {
        SCOPED_TRACE("FocusAid");
        expectOneTable(
            allFocusAids(), str, focusAidFromRaw, {"task", "apps", "calm", "timer", "usage"});
    }
    {
        SCOPED_TRACE("ReportPeriod");
        expectOneTable(allReportPeriods(), str, reportPeriodFromRaw, {"Day", "Week", "Month"});
    }
    {
        SCOPED_TRACE("TrackingRule::Kind");
        expectOneTable(TrackingRule::allKinds(),
                       TrackingRule::rawValue,
                       TrackingRule::kindFromRaw,
                       {"app", "domain"});
    }
}
