/*
 * Turns report data into the texts, sections and rows that the reports page shows, without
 * touching a widget or the model. The current time, time zone and locale come in as arguments, so
 * a result follows from what the caller passes. The date functions go through toDateTime() to
 * place a Date in the report's zone before DateText writes it.
 */
#include "views/ReportsState.h"

#include "BrandTheme.h"
#include "SessionKind.h"
#include "views/DateText.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ombrel::ReportsState {

using namespace Qt::StringLiterals;

namespace {

QDateTime toDateTime(Date date, const DateStyle &style)
{
    // A Date counts seconds from 2001, with fractions, while Qt counts whole milliseconds from
    // 1970. Rounding rather than truncating keeps a value such as 249.9999 ms, left by
    // floating-point arithmetic, at 250.
    const double ms = std::round((date + kSecondsFrom1970To2001) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), style.zone);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString abbreviatedDate(Date date, const DateStyle &style)
{
    return DateText::date(toDateTime(date, style).date(), style.locale);
}

QString abbreviatedDateTime(Date date, const DateStyle &style)
{
    return DateText::dateTime(toDateTime(date, style), style.locale);
}

QString dayLabel(Date date, const DateStyle &style)
{
    return DateText::weekdayMonthDay(toDateTime(date, style).date(), style.locale);
}

QString sessionStartText(Date date, const DateStyle &style)
{
    return DateText::monthDayTime(toDateTime(date, style), style.locale);
}

SessionHistory
sessionHistory(std::span<const FocusSession> visible, const DateInterval &window, Date now)
{
    // Pointers are sorted instead of sessions, so only the rows that are shown get copied. They
    // point into `visible` and are not used after the return.
    std::vector<const FocusSession *> kept;
    for (const FocusSession &s : visible) {
        const Date end = s.endedAt.value_or(now);
        // The start of the window is inclusive and its end is not. For a window from 100 to 200, a
        // session that ended at 100 is kept and one that started at 200 is left out.
        if (s.startedAt < window.end && end >= window.start)
            kept.push_back(&s);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const FocusSession *a, const FocusSession *b) {
        return a->startedAt > b->startedAt;
    });
    SessionHistory history;
    history.moreThanShown = kept.size() > kLatestSessionLimit;
    const std::size_t shown = std::min(kept.size(), kLatestSessionLimit);
    history.rows.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i)
        history.rows.push_back(*kept[i]);
    return history;
}

QString sessionStatus(const FocusSession &session)
{
    // Completion is tested first, so a completed session without an end time still reads as
    // completed.
    if (session.completed)
        return u"Completed"_s;
    if (!session.endedAt)
        return u"In progress"_s;
    return u"Ended early"_s;
}

QString sessionSubtitle(const FocusSession &session)
{
    const QString profile =
        session.profile ? QString::fromStdString(session.profile->name) : u"No profile"_s;
    return profile + u" · "_s + fromUtf8(title(session.kind));
}

ComparisonLines comparisonLines(const ReportWindow &window, const DateStyle &style)
{
    ComparisonLines lines;
    lines.current = abbreviatedDate(window.current.start, style) + u" – "_s +
                    abbreviatedDateTime(window.current.end, style);
    lines.previous = u"Previous: "_s + abbreviatedDateTime(window.previous.start, style) +
                     u" – "_s + abbreviatedDateTime(window.previous.end, style) + u" · "_s +
                     (window.isPartial ? u"equal elapsed time"_s : u"full periods"_s);
    if (window.comparisonCurrent.end < window.current.end)
        lines.capped = u"Comparison capped at "_s +
                       abbreviatedDateTime(window.comparisonCurrent.end, style) +
                       u"; the prior period is shorter."_s;
    return lines;
}

QString focusShareText(std::optional<double> share, const QLocale &locale)
{
    QString lead = u"No"_s;
    if (share && std::isfinite(*share)) {
        // A share of 0.374 becomes 37.4 and is written as 37. The clamp keeps the rounded value
        // within the range of an integer however large the share is. A share of zero gives "0%",
        // unlike a missing one.
        const double percent = std::clamp(*share * 100.0, -1e9, 1e9);
        lead = locale.toString(static_cast<qlonglong>(std::llround(percent))) + locale.percent();
    }
    return lead + u" active focus share of measured screen time"_s;
}

ActivitySection activitySection(const AnalyticsReport &report, ReportPeriod period)
{
    if (report.current.screenSeconds == 0)
        return ActivitySection::nothingRecorded;
    return period == ReportPeriod::day ? ActivitySection::byHour : ActivitySection::byDay;
}

QString activityTitle(ActivitySection section)
{
    switch (section) {
    case ActivitySection::byHour:
        return u"Activity by hour"_s;
    case ActivitySection::byDay:
        return u"Activity by day"_s;
    case ActivitySection::nothingRecorded:
        break;
    }
    return u"No activity recorded"_s;
}

std::vector<LegendEntry> legendEntries(const MetricsReport &current)
{
    std::vector<LegendEntry> entries;
    entries.reserve(current.categories.size() + 1);
    for (const UsageRow &row : current.categories)
        entries.push_back(
            {QString::fromStdString(row.name), &BrandTheme::categoryColor(row.name), false});
    // Added even when there are no categories, so the legend is never empty. Entries hold pointers
    // to colours, which must therefore outlive them.
    entries.push_back({u"Active focus"_s, &OmbrelTheme::focus(), true});
    return entries;
}

std::string_view profileColorKey(std::string_view metricId)
{
    // The result is a view into the argument's own characters and lives no longer than they do:
    // "a1:Work" gives "a1".
    const std::size_t colon = metricId.find(':');
    return colon == std::string_view::npos ? metricId : metricId.substr(0, colon);
}

int hourOfRow(std::string_view id)
{
    int hour = 0;
    // The whole id must be consumed: "09" gives 9, while "9h" and an empty id give 0.
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), hour);
    if (error != std::errc() || end != id.data() + id.size())
        return 0;
    return hour;
}

} // namespace ombrel::ReportsState
