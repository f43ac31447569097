#include "CSVExporter.h"
#include "GoldenFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ombrel;
using ombrel::test::matchesGoldenFile;

namespace {

// 2026-03-14T08:30:00Z, 09:05:00Z and 10:00:00Z.
constexpr Date k0830 = 795169800.0;
constexpr Date k0905 = 795171900.0;
constexpr Date k1000 = 795175200.0;

Uuid uuid(const char *text)
{
    return *Uuid::parse(text);
}

FocusProfile profile(const char *id, std::string name)
{
    return {uuid(id), std::move(name), TimerConfiguration(1500, 300, 900)};
}

std::vector<FocusSession> sampleSessions()
{
    // Out of order on purpose: the 08:30 break comes first in the text, and the two sessions
    // that start at 09:05 keep their input order.
    FocusSession focus(
        uuid("2f1b6c1e-4d5a-4b8e-9c3d-1a2b3c4d5e6f"),
        SessionKind::focus,
        k0905,
        1500,
        {TimeSpan(k0905 + 0.75, k0905 + 1000.75), TimeSpan(k0905 + 1100.75, k0905 + 1600)},
        k0905 + 1600,
        true,
        profile("0A0B0C0D-0E0F-4011-8213-141516171819", "=HYPERLINK(\"x\")"));
    FocusSession open(uuid("00000000-0000-4000-8000-000000000002"),
                      SessionKind::longBreak,
                      k0905,
                      900,
                      {TimeSpan(k0905, k0905 + 120.5)},
                      std::nullopt,
                      false,
                      profile("0A0B0C0D-0E0F-4011-8213-14151617181A", "Reading, \"slow\""));
    FocusSession shortBreak(uuid("00000000-0000-4000-8000-000000000001"),
                            SessionKind::shortBreak,
                            k0830,
                            300,
                            {TimeSpan(k0830, k0830 + 300)},
                            k0830 + 300,
                            false);
    return {focus, open, shortBreak};
}

// The fields of the one data row of an export, without their quotes. Only for rows whose
// fields hold no "," and no double quote.
std::vector<std::string> onlyRowFields(const std::string &csv)
{
    std::size_t first = csv.find("\r\n");
    std::string row = csv.substr(first + 2, csv.size() - first - 4);
    EXPECT_EQ(row.find("\r\n"), std::string::npos) << "more than one row";
    std::vector<std::string> fields;
    std::size_t at = 1;
    while (true) {
        std::size_t next = row.find("\",\"", at);
        if (next == std::string::npos) {
            fields.push_back(row.substr(at, row.size() - 1 - at));
            return fields;
        }
        fields.push_back(row.substr(at, next - at));
        at = next + 3;
    }
}

ActivityInterval interval(std::string app,
                          std::string bundle,
                          std::optional<std::string> domain,
                          Date start,
                          double seconds)
{
    return {Uuid::random(),
            {std::move(bundle), std::move(app), std::move(domain)},
            TimeSpan(start, start + seconds)};
}

std::vector<TrackingRule> sampleRules()
{
    using Kind = TrackingRule::Kind;
    return {
        TrackingRule(
            Uuid::random(), Kind::app, "org.gnome.TextEditor", ActivityCategory::work, false),
        TrackingRule(
            Uuid::random(), Kind::domain, "example.org", ActivityCategory::learning, false),
        TrackingRule(Uuid::random(), Kind::app, "games.app", ActivityCategory::entertainment, true),
        TrackingRule(
            Uuid::random(), Kind::domain, "video.example", ActivityCategory::entertainment, true),
    };
}

std::vector<ActivityInterval> sampleActivity()
{
    return {
        interval("Text Editor", "org.gnome.TextEditor", std::nullopt, k0905, 1800),
        interval("Games", "games.app", std::nullopt, k0830, 600),
        interval("Firefox", "firefox", "example.org", k0830, 1234.5),
        interval("-rm", "evil.app", std::nullopt, k0905, 60),
        interval("Firefox", "firefox", "video.example", k0905 + 60, 300),
        interval("@Chat \"beta\"", "chat", std::nullopt, k1000, 59.25),
    };
}

FocusSession sessionAt(Date start, double planned)
{
    return FocusSession(Uuid(), SessionKind::focus, start, planned);
}

// Sets the process locale for the lifetime of the object and restores the earlier one.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char *name)
        : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

    [[nodiscard]] bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace

TEST(CSVExporter, EscapeQuotesEveryFieldAndDefusesFormulaStarts)
{
    struct Case
    {
        std::string field;
        std::string escaped;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"Editor", "\"Editor\""},
        {"=1+2", "\"'=1+2\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        // A line feed or a later formula character is harmless inside quotes.
        {"\nx", "\"\nx\""},
        {"a=b", "\"a=b\""},
        {" =1", "\" =1\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=\"x\"", "\"'=\"\"x\"\"\""},
        // "=" with a combining acute accent is one user-perceived character, yet a spreadsheet
        // still reads the leading "=" as a formula.
        {"=\xCC\x81"
         "1",
         "\"'=\xCC\x81"
         "1\""},
        {"\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(CSVExporter::escape(c.field), c.escaped);
    }
}

TEST(CSVExporter, TextsWithNoRowsAreTheHeaderLine)
{
    EXPECT_TRUE(matchesGoldenFile(CSVExporter::activity({}, sampleRules()), "activity-empty.csv"));
    EXPECT_TRUE(matchesGoldenFile(CSVExporter::sessions({}), "sessions-empty.csv"));
    // Only excluded activity also leaves the header alone.
    EXPECT_TRUE(matchesGoldenFile(
        CSVExporter::activity({interval("Games", "games.app", std::nullopt, k0830, 60)},
                              sampleRules()),
        "activity-empty.csv"));
}

TEST(CSVExporter, ActivityTextMatchesGoldenFile)
{
    // Excluded applications and websites are left out; rows are sorted by start with ties in
    // input order; the category comes from the current rules ("Uncategorized" when none
    // matches); durations have three decimals; formula starts are defused.
    EXPECT_TRUE(
        matchesGoldenFile(CSVExporter::activity(sampleActivity(), sampleRules()), "activity.csv"));
}

TEST(CSVExporter, ActivityRowsCarryTheWholeSpanAndTheCurrentCategory)
{
    std::vector<ActivityInterval> one = {
        interval("Text Editor", "org.gnome.TextEditor", std::nullopt, k0830 - 0.25, 86400.5)};
    auto fields = onlyRowFields(CSVExporter::activity(one, sampleRules()));
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "2026-03-14T08:29:59Z");
    EXPECT_EQ(fields[1], "2026-03-15T08:30:00Z");
    EXPECT_EQ(fields[5], "Work");
    EXPECT_EQ(fields[6], "86400.500");
    // With its rule deleted, the same interval is written as uncategorized.
    EXPECT_EQ(onlyRowFields(CSVExporter::activity(one, {}))[5], "Uncategorized");
}

TEST(CSVExporter, SessionsTextMatchesGoldenFile)
{
    // Sorted by start with ties kept in input order; the open session has an empty end and
    // counts only its closed segment; the profile name is defused and its quotes doubled; the
    // break without a profile has two empty profile fields.
    EXPECT_TRUE(matchesGoldenFile(CSVExporter::sessions(sampleSessions()), "sessions.csv"));
}

TEST(CSVExporter, SessionNumbersAreShortestRoundTripWithADecimalPoint)
{
    struct Case
    {
        double planned;
        const char *text;
    };
    const Case cases[] = {
        {1500, "1500.0"},
        {1499.25, "1499.25"},
        {0, "0.0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {9007199254740991.0, "9007199254740991.0"},
        {1e16, "1e+16"},
        {0.00001, "1e-05"},
        {0.0001, "0.0001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto fields = onlyRowFields(CSVExporter::sessions({sessionAt(k0905, c.planned)}));
        ASSERT_EQ(fields.size(), 9u);
        EXPECT_EQ(fields[4], c.text);
        EXPECT_EQ(fields[5], "0.0"); // no segments yet
    }
}

TEST(CSVExporter, DatesAreUtcWithTheFractionDropped)
{
    struct Case
    {
        Date date;
        const char *text;
    };
    const Case cases[] = {
        {k0905 + 0.999, "2026-03-14T09:05:00Z"},
        // The last double before 09:05:01 still belongs to 09:05:00.
        {std::nextafter(k0905 + 1, 0.0), "2026-03-14T09:05:00Z"},
        {0, "2001-01-01T00:00:00Z"},
        // Before 2001 the fraction still goes down to the earlier second.
        {-31622400.5, "1999-12-31T23:59:59Z"},
        {-kSecondsFrom1970To2001, "1970-01-01T00:00:00Z"},
        {-63145526400.0, "0000-01-01T00:00:00Z"},
        {252423993599.5, "9999-12-31T23:59:59Z"},
        // Dates with no four-digit year have no such text.
        {252423993600.0, ""},
        {-63145526400.5, ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto fields = onlyRowFields(CSVExporter::sessions({sessionAt(c.date, 60)}));
        ASSERT_EQ(fields.size(), 9u);
        EXPECT_EQ(fields[2], c.text);
    }
}

TEST(CSVExporter, SessionsWithUnorderableStartsStillSortStably)
{
    FocusSession late = sessionAt(k1000, 1);
    FocusSession broken = sessionAt(std::numeric_limits<double>::quiet_NaN(), 2);
    FocusSession early = sessionAt(k0830, 3);
    std::string text = CSVExporter::sessions({late, broken, early, broken});
    EXPECT_LT(text.find("\"3.0\""), text.find("\"1.0\""));
    EXPECT_LT(text.find("\"1.0\""), text.find("\"2.0\""));
}

TEST(CSVExporter, OutputIsTheSameUnderACommaDecimalLocale)
{
    std::vector<FocusSession> sessions = sampleSessions();
    sessions.push_back(sessionAt(k1000, 1234.5));
    const std::string inC = CSVExporter::sessions(sessions);
    const std::string activityInC = CSVExporter::activity(sampleActivity(), sampleRules());
    ASSERT_NE(activityInC.find("\"1234.500\""), std::string::npos);

    ScopedLocale spanish("es_ES.UTF-8");
    if (!spanish.active())
        GTEST_SKIP() << "setlocale(LC_ALL, \"es_ES.UTF-8\") failed: the locale is not generated "
                        "on this system (scripts/setup generates it)";
    // Proves that the locale really changes what the printf family writes.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(CSVExporter::sessions(sessions), inC);
    EXPECT_EQ(CSVExporter::activity(sampleActivity(), sampleRules()), activityInC);
}
