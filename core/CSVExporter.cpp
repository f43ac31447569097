#include "CSVExporter.h"

#include "RuleResolver.h"

#include <date/date.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace ombrel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kActivityHeader = "start,end,app,bundle_id,domain,category,seconds";
constexpr std::string_view kSessionsHeader =
    "id,kind,start,end,planned_seconds,elapsed_seconds,completed,profile_id,profile_name";

void appendPadded(std::string &out, long value, int width)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec; // cannot fail: the buffer holds any long
    for (auto n = static_cast<int>(end - buffer); n < width; ++n)
        out += '0';
    out.append(buffer, end);
}

// 2026-03-14T09:05:00Z, the fraction dropped. A date without a four-digit year (or not finite)
// has no such form and gives the empty text rather than a wrong or overflowing one.
std::string internetDateTime(Date d)
{
    // The fraction goes before the epochs are shifted: adding first would round a date just
    // short of a whole second up to it, and write the next second.
    double unix = std::floor(d) + kSecondsFrom1970To2001;
    if (!(unix >= kFourDigitYearsStartSince1970 && unix < kFourDigitYearsEndSince1970))
        return {};
    auto seconds = static_cast<std::int64_t>(unix);
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    date::year_month_day ymd{date::sys_days{date::days{days}}};
    std::string out;
    out.reserve(20);
    appendPadded(out, static_cast<int>(ymd.year()), 4);
    out += '-';
    appendPadded(out, static_cast<long>(static_cast<unsigned>(ymd.month())), 2);
    out += '-';
    appendPadded(out, static_cast<long>(static_cast<unsigned>(ymd.day())), 2);
    out += 'T';
    appendPadded(out, static_cast<long>(rest / 3600), 2);
    out += ':';
    appendPadded(out, static_cast<long>(rest % 3600 / 60), 2);
    out += ':';
    appendPadded(out, static_cast<long>(rest % 60), 2);
    out += 'Z';
    return out;
}

// The shortest decimal text that reads back as the same double, always with a decimal point
// (1500 gives "1500.0"). Very large and very small magnitudes use the exponent form ("1e+16",
// "1e-05"). Independent of the C locale, unlike the printf family.
std::string shortestDecimal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Fixed notation up to 2^53, where every whole number is still exact.
    constexpr double kExponentFrom = 9007199254740992.0;
    double magnitude = std::fabs(value);
    bool fixed = magnitude == 0 || (magnitude >= 1e-4 && magnitude < kExponentFrom);
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer,
                      buffer + sizeof buffer,
                      value,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
    (void)ec; // cannot fail: both forms of any double fit in 64 characters
    std::string out(buffer, end);
    if (fixed && out.find('.') == std::string::npos)
        out += ".0";
    return out;
}

// Exactly three decimals with a decimal point and no grouping (1800 gives "1800.000"),
// whatever the C locale says.
std::string threeDecimals(double value)
{
    // The fixed form of the largest double has 309 digits before the point.
    char buffer[400];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    (void)ec; // cannot fail: the buffer holds the fixed form of any double
    return std::string(buffer, end);
}

// Dates that are not numbers sort after all others, so that the order stays a strict weak
// order whatever a record holds.
bool earlier(Date a, Date b)
{
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

void appendRow(std::string &out, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            out += ',';
        first = false;
        out += CSVExporter::escape(field);
    }
    out += kLineEnd;
}

} // namespace

std::string CSVExporter::escape(std::string_view field)
{
    // Every character that triggers defusal is ASCII, and in UTF-8 a byte below 0x80 is always a
    // whole code point, so the first byte decides. A combining mark after "=" changes nothing:
    // the spreadsheet still reads a formula.
    bool defuse = false;
    if (!field.empty()) {
        switch (field.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            defuse = true;
            break;
        default:
            break;
        }
    }
    std::string out;
    out.reserve(field.size() + 3);
    out += '"';
    if (defuse)
        out += '\'';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CSVExporter::activity(const std::vector<ActivityInterval> &intervals,
                                  std::span<const TrackingRule> rules)
{
    std::vector<const ActivityInterval *> kept;
    kept.reserve(intervals.size());
    for (const ActivityInterval &interval : intervals)
        if (!RuleResolver::isExcluded(interval.identity, rules))
            kept.push_back(&interval);
    std::stable_sort(
        kept.begin(), kept.end(), [](const ActivityInterval *a, const ActivityInterval *b) {
            return earlier(a->span.start, b->span.start);
        });

    std::string out(kActivityHeader);
    out += kLineEnd;
    for (const ActivityInterval *interval : kept) {
        const ActivityIdentity &identity = interval->identity;
        appendRow(out,
                  {internetDateTime(interval->span.start),
                   internetDateTime(interval->span.end),
                   identity.appName,
                   identity.bundleID,
                   identity.domain ? std::string_view(*identity.domain) : std::string_view(),
                   rawValue(RuleResolver::category(identity, rules)),
                   threeDecimals(interval->span.duration())});
    }
    return out;
}

std::string CSVExporter::sessions(const std::vector<FocusSession> &sessions)
{
    std::vector<const FocusSession *> sorted;
    sorted.reserve(sessions.size());
    for (const FocusSession &s : sessions)
        sorted.push_back(&s);
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const FocusSession *a, const FocusSession *b) {
            return earlier(a->startedAt, b->startedAt);
        });

    std::string out(kSessionsHeader);
    out += kLineEnd;
    for (const FocusSession *s : sorted) {
        std::string end = s->endedAt ? internetDateTime(*s->endedAt) : std::string();
        std::string profileId = s->profile ? s->profile->id.toString() : std::string();
        std::string_view profileName = s->profile ? std::string_view(s->profile->name) : "";
        appendRow(out,
                  {s->id.toString(),
                   rawValue(s->kind),
                   internetDateTime(s->startedAt),
                   end,
                   shortestDecimal(s->plannedDuration),
                   shortestDecimal(s->elapsed()),
                   s->completed ? "true" : "false",
                   profileId,
                   profileName});
    }
    return out;
}

} // namespace ombrel
