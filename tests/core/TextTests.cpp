/*
 * Checks the Unicode text helpers, and the profile validity rules that depend on them. Trimming,
 * counting, cutting, case folding and comparison are tried on text where bytes, code points and
 * visible characters disagree. The profile tests then apply trimming and counting to the name
 * limit, and check the allowed range of each timer length.
 */
#include "FocusProfile.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace ombrel;

namespace {

// Joins `times` copies of the piece; zero or a negative number gives an empty string.
std::string repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(Text, TrimsUnicodeWhiteSpaceAndLineBreaks)
{
    EXPECT_EQ(text::trimmed("  \t\r\nname\n "), "name");
    // NO-BREAK SPACE, IDEOGRAPHIC SPACE, LINE SEPARATOR, NEXT LINE around a name with inner spaces.
    EXPECT_EQ(text::trimmed("\u00A0\u3000a b\u2028\u0085"), "a b");
    // Text made up of white space alone trims to nothing, which is why a blank profile name is
    // refused further down.
    EXPECT_EQ(text::trimmed(" \u2029 \n"), "");
    EXPECT_EQ(text::trimmed(""), "");
}

TEST(Text, CountsUserPerceivedCharacters)
{
    // The count is in visible characters, not bytes or code points: a line break of two characters
    // counts as one, and so does an emoji joined from several code points.
    struct Case
    {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\r\n", 1},
        {"e\u0301", 1},                    // e + combining acute
        {"a\u0308\u0301", 1},              // two combining marks
        {"\U0001F469\u200D\U0001F4BB", 1}, // woman technologist, joined by ZWJ
        {"\U0001F1EA\U0001F1F8", 1},       // a flag from two regional indicators
        {"\U0001F44D\U0001F3FD", 1},       // a skin-tone modifier
        {"\xFF\xFE", 2},                   // invalid bytes count one each
    };
    for (const Case &c : cases)
        EXPECT_EQ(text::graphemeCount(c.text), c.count) << c.text;
}

TEST(Text, PrefixKeepsWholeUserPerceivedCharacters)
{
    // A cut never falls inside a visible character. Four regional indicators with a count of 1
    // give the first two, which is one whole flag. A count beyond the end returns the whole text,
    // and 0 returns none of it.
    struct Case
    {
        std::string text;
        std::size_t count;
        std::string prefix;
    } cases[] = {
        {"abcdef", 3, "abc"},
        {"ab", 5, "ab"},
        {"a\r\nb", 2, "a\r\n"},
        {"e\u0301e\u0301e", 2, "e\u0301e\u0301"},
        {"x\U0001F469\u200D\U0001F4BBy", 2, "x\U0001F469\u200D\U0001F4BB"},
        {"\U0001F1EA\U0001F1F8\U0001F1EB\U0001F1F7", 1, "\U0001F1EA\U0001F1F8"},
        {"\u00E9", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::graphemePrefix(c.text, c.count), c.prefix);
    }
}

TEST(Text, LowerCasesFully)
{
    EXPECT_EQ(text::lowercased("Hello WORLD"), "hello world");
    // One code point becomes two here, so lower-casing can change the length of a text.
    EXPECT_EQ(text::lowercased("\u0130"), "i\u0307"); // I with dot above
    EXPECT_EQ(text::lowercased("\u00C9COLE"), "\u00E9cole");
}

TEST(Text, CanonicalEquivalenceAndCaseInsensitiveComparison)
{
    EXPECT_TRUE(text::canonicallyEqual("caf\u00E9", "cafe\u0301"));
    EXPECT_FALSE(text::canonicallyEqual("cafe", "caf\u00E9"));
    // Canonical equality joins different spellings of the same character but keeps case apart.
    EXPECT_FALSE(text::canonicallyEqual("Cafe", "cafe"));
    EXPECT_TRUE(text::equalsIgnoringCase("CAF\u00C9", "cafe\u0301"));
    // Needs full case folding, where the sharp s becomes "ss"; lower-casing both sides would leave
    // them different.
    EXPECT_TRUE(text::equalsIgnoringCase("Stra\u00DFe", "STRASSE"));
    EXPECT_FALSE(text::equalsIgnoringCase("Slack", "Slacker"));
}

TEST(Text, OrdersByCodePointsAfterComposition)
{
    // Only the sign of the result is checked, not its size.
    EXPECT_LT(text::compareCodePoints("B", "a"), 0); // case-sensitive: upper case first
    EXPECT_EQ(text::compareCodePoints("caf\u00E9", "cafe\u0301"), 0);
    // U+00E9 sorts after "f" and before U+4E00; a decomposed form sorts as the composed one.
    EXPECT_GT(text::compareCodePoints("e\u0301", "f"), 0);
    EXPECT_LT(text::compareCodePoints("\u00E9", "\u4E00"), 0);
    // A supplementary-plane character sorts after every BMP one (UTF-16 order would not).
    EXPECT_GT(text::compareCodePoints("\U0001F600", "\uFF5E"), 0);
}

TEST(FocusProfileValidity, NameLengthCountsGraphemesAfterTrimming)
{
    const std::string accented = "e\u0301";                  // one character, two code points
    const std::string family = "\U0001F469\u200D\U0001F4BB"; // one character, three code points
    struct Case
    {
        std::string name;
        bool valid;
    } cases[] = {
        {"", false},
        {" \n\t\u00A0", false},
        {"Deep work", true},
        {repeat("a", 40), true},
        {repeat("a", 41), false},
        {"   " + repeat("a", 40) + " \n", true},
        {repeat(accented, 40), true},
        {repeat(accented, 41), false},
        {repeat(family, 40), true},
        {repeat(family, 41), false},
        {repeat("a", 39) + family, true},
        {repeat("a", 39) + accented + family, false},
    };
    // The limit is 40 visible characters after trimming. Forty joined emoji are 120 code points
    // and pass; 39 letters plus one such emoji make 40 and pass, and adding an accented letter
    // makes 41 and fails.
    for (const Case &c : cases) {
        FocusProfile profile{Uuid::random(), c.name, TimerConfiguration()};
        EXPECT_EQ(profile.isValid(), c.valid) << c.name;
    }
}

TEST(FocusProfileValidity, DurationsWithinTheirRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bounds are inclusive: focus and long break run from 60 to 7200 seconds, the short break
    // from 60 to 3600. Each failing row breaks one field and keeps the other two in range, so no
    // other field can be the cause.
    struct Case
    {
        double focus, shortBreak, longBreak;
        bool valid;
    } cases[] = {
        {60, 60, 60, true},
        {7200, 3600, 7200, true},
        {59.9, 300, 900, false},
        {7200.1, 300, 900, false},
        {1500, 59.9, 900, false},
        {1500, 3600.1, 900, false},
        {1500, 300, 59.9, false},
        {1500, 300, 7200.1, false},
        {nan, 300, 900, false},
        {1500, inf, 900, false},
        {1500, 300, -inf, false},
    };
    for (const Case &c : cases) {
        FocusProfile profile{Uuid::random(), "Work", TimerConfiguration()};
        // Set directly: the initializer's floor must not hide what a decoded profile can hold.
        profile.timer.focus = c.focus;
        profile.timer.shortBreak = c.shortBreak;
        profile.timer.longBreak = c.longBreak;
        EXPECT_EQ(profile.isValid(), c.valid)
            << c.focus << " " << c.shortBreak << " " << c.longBreak;
    }
}

TEST(FocusProfileValidity, JudgesWithoutChangingTheName)
{
    FocusProfile profile{Uuid::random(), "  Work  ", TimerConfiguration()};
    EXPECT_TRUE(profile.isValid());
    // Validity trims a copy for measuring; the stored name keeps its spaces.
    EXPECT_EQ(profile.name, "  Work  ");
}
