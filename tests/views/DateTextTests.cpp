/*
 * Checks one fixed moment against a table of locales, comparing the texts DateText gives for it
 * with literal strings. The combined date and time is not in the table but built from the row's
 * own date and time, and the date text is parsed back with the pattern for the same locale.
 */
#include "views/DateText.h"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

TEST(DateText, EveryLocaleGetsItsOwnOrderAndNoSeconds)
{
    // The 10 seconds would show as 16:54:10 in a short time that kept them, and the one-digit day
    // shows whether a locale pads it.
    const QDateTime when(QDate(2027, 1, 4), QTime(16, 54, 10));
    const struct
    {
        QLocale locale;
        const char *date, *monthDay, *weekday, *time;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "Jan 4, 2027",
         "Jan 4",
         "Mon, Jan 4",
         "4:54 PM"},
        {QLocale(QLocale::Spanish, QLocale::Spain), "4 ene 2027", "4 ene", "lun, 4 ene", "16:54"},
        // The C locale's short time holds seconds; its long date no comma.
        {QLocale::c(), "4 Jan 2027", "4 Jan", "Mon, 4 Jan", "16:54"},
        {QLocale(QLocale::German, QLocale::Germany),
         "4. Jan. 2027",
         "4. Jan.",
         "Mo., 4. Jan.",
         "16:54"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(DateText::date(when.date(), c.locale).toStdString(), c.date);
        EXPECT_EQ(DateText::monthDay(when.date(), c.locale).toStdString(), c.monthDay);
        EXPECT_EQ(DateText::weekdayMonthDay(when.date(), c.locale).toStdString(), c.weekday);
        EXPECT_EQ(DateText::shortTime(when.time(), c.locale).toStdString(), c.time);
        EXPECT_EQ(DateText::dateTime(when, c.locale).toStdString(),
                  std::string(c.date) + ", " + c.time);
        // The date field reads back what it writes.
        EXPECT_EQ(
            c.locale.toDate(DateText::date(when.date(), c.locale), DateText::datePattern(c.locale)),
            when.date());
    }
}

} // namespace
} // namespace ombrel
