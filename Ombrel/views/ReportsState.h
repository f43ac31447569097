#pragma once

#include "AnalyticsReport.h"
#include "FocusSession.h"
#include "OmbrelTheme.h"
#include "ReportPeriod.h"
#include "ReportWindow.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ombrel::ReportsState {

// The session history never lists more than this; the export holds the rest.
inline constexpr std::size_t kLatestSessionLimit = 50;

// How dates and times are written: the user's locale, in the report calendar's zone.
struct DateStyle
{
    QLocale locale;
    QTimeZone zone;
};

// "Mar 1, 2026"
[[nodiscard]] QString abbreviatedDate(Date date, const DateStyle &style);
// "Mar 1, 2026, 9:41 AM"
[[nodiscard]] QString abbreviatedDateTime(Date date, const DateStyle &style);
// "Wed, Jan 7"
[[nodiscard]] QString dayLabel(Date date, const DateStyle &style);
// "Jan 7, 9:41 AM"
[[nodiscard]] QString sessionStartText(Date date, const DateStyle &style);

// The sessions of the history list: those overlapping `window` (an open session reaches to
// `now`), newest start first with ties in their given order, at most kLatestSessionLimit.
struct SessionHistory
{
    std::vector<FocusSession> rows;
    bool moreThanShown = false; // the footnote pointing at the export

    [[nodiscard]] bool empty() const { return rows.empty(); }
};
[[nodiscard]] SessionHistory
sessionHistory(std::span<const FocusSession> visible, const DateInterval &window, Date now);

// "Completed", "In progress" or "Ended early".
[[nodiscard]] QString sessionStatus(const FocusSession &session);
// "<profile or No profile> · <kind>"
[[nodiscard]] QString sessionSubtitle(const FocusSession &session);

// The lines above the summary tiles.
struct ComparisonLines
{
    QString current;
    QString previous;
    std::optional<QString> capped; // only when the prior period is shorter than what has elapsed
};
[[nodiscard]] ComparisonLines comparisonLines(const ReportWindow &window, const DateStyle &style);

// "37% active focus share of measured screen time", or "No active focus …" without screen time.
[[nodiscard]] QString focusShareText(std::optional<double> share, const QLocale &locale);

// What the activity section holds.
enum class ActivitySection { nothingRecorded, byHour, byDay };
[[nodiscard]] ActivitySection activitySection(const AnalyticsReport &report, ReportPeriod period);
[[nodiscard]] QString activityTitle(ActivitySection section);

// One entry of the category legend; the last stands for the dashed focus rule.
struct LegendEntry
{
    QString name;
    const AdaptiveColor *color = nullptr;
    bool focusRule = false;

    bool operator==(const LegendEntry &) const = default;
};
[[nodiscard]] std::vector<LegendEntry> legendEntries(const MetricsReport &current);

// The part of a profile metric's id that names the profile itself: the identifier before the
// first ':' (the stored name follows it), or the whole id when there is none. The dot's colour
// is picked from this, so renaming a profile keeps its colour.
[[nodiscard]] std::string_view profileColorKey(std::string_view metricId);

// The hour of an hour row's id, read as a decimal number; 0 when it is not one.
[[nodiscard]] int hourOfRow(std::string_view id);

} // namespace ombrel::ReportsState
