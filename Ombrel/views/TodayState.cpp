/*
 * Turns model values into what the Today page, the summary tiles and the usage lists display:
 * filtered intervals, row texts, comparison lines and bar lengths. The interval path runs from
 * intervals(), which picks and orders the day's activity, to intervalRow(), which formats one
 * interval through timeText() and categoryName(). Dates pass through localDateTime(), whose
 * invalid result becomes an empty string in both text functions. Nothing here keeps state between
 * calls.
 */
#include "views/TodayState.h"

#include "views/DateText.h"

#include "LanguagePick.h"
#include "MetricsAggregator.h"
#include "RuleResolver.h"
#include "views/DurationText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace TodayState {

std::vector<ActivityInterval> intervals(std::span<const ActivityInterval> visible,
                                        Date now,
                                        const Calendar &calendar,
                                        std::span<const TrackingRule> rules)
{
    std::vector<ActivityInterval> result;
    // Without a day for `now` there is nothing to compare against, so the list stays empty.
    const std::optional<DateInterval> today = MetricsAggregator::day(now, calendar);
    if (!today)
        return result;
    for (const ActivityInterval &interval : visible) {
        // Both comparisons are strict, so an interval that ends exactly at midnight does not count
        // for the day that begins then. One from 23:50 to 00:10 overlaps both days and is listed
        // on each.
        if (interval.span.end > today->start && interval.span.start < today->end &&
            !RuleResolver::isExcluded(interval.identity, rules))
            result.push_back(interval);
    }
    std::stable_sort(result.begin(), result.end(), [](const auto &a, const auto &b) {
        return a.span.start > b.span.start;
    });
    return result;
}

// Expects the count before the list is cut to the limit: 100 intervals give false, 101 give true.
bool showsFootnote(std::size_t intervalCount)
{
    return intervalCount > kIntervalLimit;
}

QString footnoteText()
{
    return u"Showing the latest 100 intervals. Export CSV for full history."_s;
}

QString categoryName(ActivityCategory category)
{
    switch (category) {
    case ActivityCategory::work:
        return u"Work"_s;
    case ActivityCategory::communication:
        return u"Communication"_s;
    case ActivityCategory::learning:
        return u"Learning"_s;
    case ActivityCategory::entertainment:
        return u"Entertainment"_s;
    case ActivityCategory::other:
        return u"Other"_s;
    case ActivityCategory::uncategorized:
        return u"Uncategorized"_s;
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can still warn when a new category lacks a name.
    return u"Uncategorized"_s;
}

namespace {

// Shifts a date counted from 2001 to the 1970 epoch and places it in the calendar's zone. The
// range test comes before the cast because converting NaN, infinity or a huge double to qint64 is
// undefined.
QDateTime localDateTime(Date date, const Calendar &calendar)
{
    const double since1970 = date + kSecondsFrom1970To2001;
    if (!std::isfinite(since1970) || since1970 < kFourDigitYearsStartSince1970 ||
        since1970 >= kFourDigitYearsEndSince1970)
        return {};
    // A zone name that Qt does not know falls back to UTC, so a time is still displayed.
    const QTimeZone zone(QByteArray::fromStdString(std::string(calendar.zoneName())));
    // Floor rounds towards the earlier millisecond on both sides of 1970: -0.5 ms becomes -1,
    // where a plain cast would give 0.
    const auto ms = static_cast<qint64>(std::floor(since1970 * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms, zone.isValid() ? zone : QTimeZone::utc());
}

} // namespace

QString timeText(Date date, const Calendar &calendar, const QLocale &locale)
{
    const QDateTime local = localDateTime(date, calendar);
    if (!local.isValid())
        return {};
    return DateText::shortTime(local.time(), locale);
}

QString dayText(Date date, const Calendar &calendar, const QLocale &locale)
{
    const QDateTime local = localDateTime(date, calendar);
    return local.isValid() ? DateText::monthDay(local.date(), locale) : QString();
}

IntervalRow intervalRow(const ActivityInterval &interval,
                        std::span<const TrackingRule> rules,
                        const Calendar &calendar,
                        const QLocale &locale)
{
    const ActivityIdentity &identity = interval.identity;
    const QString appName = QString::fromStdString(identity.appName);
    // The values are matched to the row's fields by position, and several are strings, so a
    // swapped pair would still compile. The title is the domain when there is one, otherwise the
    // app name.
    return {interval.id,
            timeText(interval.span.start, calendar, locale),
            QString::fromStdString(identity.bundleID),
            appName,
            identity.domain ? QString::fromStdString(*identity.domain) : appName,
            appName + u" · "_s + categoryName(RuleResolver::category(identity, rules)),
            formatDuration(interval.span.duration())};
}

QString dailyFocusText(const DailyFocus &focus)
{
    const QString minutes = QString::number(focus.minutes());
    const QString reference = QString::number(focus.reference());
    if (focus.reached())
        return localized(minutes + u" de "_s + reference +
                             u" min de enfoque hoy. Buen momento para descansar."_s,
                         minutes + u" of "_s + reference +
                             u" min focus today. A good moment to rest."_s);
    return localized(minutes + u" de "_s + reference + u" min de enfoque hoy"_s,
                     minutes + u" of "_s + reference + u" min focus today"_s);
}

} // namespace TodayState

namespace MetricTiles {

std::optional<QString> comparisonText(std::optional<double> current, std::optional<double> prior)
{
    if (!current || !prior)
        return std::nullopt;
    // Written as a negated test so that NaN also takes this branch; `*prior <= 0` would let it
    // through.
    if (!(*prior > 0))
        return u"No prior recorded time"_s;
    // The sign carries the direction and the duration only the size: 1800 against 2400 gives the
    // minus sign and a formatted 600. Equal values get a plus.
    const QString sign = *current >= *prior ? u"+"_s : QString(QChar(0x2212));
    return sign + formatDuration(std::fabs(*current - *prior)) + u" vs previous"_s;
}

std::optional<QString> pomodorosComparison(const std::optional<MetricsReport> &previous)
{
    if (!previous)
        return std::nullopt;
    return u"Previously "_s + QString::number(previous->completedPomodoros);
}

} // namespace MetricTiles

namespace UsageLists {

std::span<const UsageRow> shownRows(std::span<const UsageRow> rows)
{
    // span::first() requires a count within the span, hence the minimum. The result still points
    // into the caller's rows.
    return rows.first(std::min(rows.size(), kRowLimit));
}

double barFraction(std::span<const UsageRow> rows, const UsageRow &row)
{
    // With a first row of 200 seconds, a row of 50 gives 0.25. With a first row of 0.5 seconds
    // nothing is divided and that row gives 0.5.
    double fraction = row.seconds;
    if (!rows.empty() && rows.front().seconds > 1)
        fraction /= rows.front().seconds;
    // NaN has to be caught before std::min, which would return it unchanged.
    if (std::isnan(fraction) || fraction < 0)
        return 0;
    return std::min(fraction, 1.0);
}

QString emptyText(const QString &title)
{
    return u"No "_s + title.toLower() + u" recorded."_s;
}

} // namespace UsageLists

} // namespace ombrel
