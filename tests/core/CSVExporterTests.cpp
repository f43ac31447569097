#include "CSVExporter.h"
#include "GoldenFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ombrel;
using ombrel::testing::matchesGoldenFile;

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

TEST(CSVExporter, SessionsTextWithNoSessionsIsTheHeaderLine)
{
    EXPECT_TRUE(matchesGoldenFile(CSVExporter::sessions({}), "sessions-empty.csv"));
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

    ScopedLocale spanish("es_ES.UTF-8");
    if (!spanish.active())
        GTEST_SKIP() << "setlocale(LC_ALL, \"es_ES.UTF-8\") failed: the locale is not generated "
                        "on this system (scripts/setup generates it)";
    // Proves that the locale really changes what the printf family writes.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(CSVExporter::sessions(sessions), inC);
}
