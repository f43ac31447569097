#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// The one place where the views write times and dates, so that every page and the date field
// agree: times in hours and minutes (never seconds, whatever the locale's short style holds),
// dates with an abbreviated month in the locale's own order ("Jan 4, 2027", "4 ene 2027").
namespace ombrel::DateText {

// The locale's short time without seconds: "4:54 PM", "16:54".
[[nodiscard]] QString shortTime(const QTime &time, const QLocale &locale = QLocale());
// Day, abbreviated month and year: "Jan 4, 2027", "4 ene 2027".
[[nodiscard]] QString date(const QDate &date, const QLocale &locale = QLocale());
// Day and abbreviated month: "Jan 4", "4 ene".
[[nodiscard]] QString monthDay(const QDate &date, const QLocale &locale = QLocale());
// Abbreviated weekday, day and month: "Mon, Jan 4", "lun, 4 ene".
[[nodiscard]] QString weekdayMonthDay(const QDate &date, const QLocale &locale = QLocale());
// A date and its short time: "Jan 4, 2027, 4:54 PM".
[[nodiscard]] QString dateTime(const QDateTime &when, const QLocale &locale = QLocale());
// Day and month with the short time: "Jan 4, 4:54 PM".
[[nodiscard]] QString monthDayTime(const QDateTime &when, const QLocale &locale = QLocale());

// The patterns behind the texts above, for a field that edits a date (QDateTimeEdit).
[[nodiscard]] QString datePattern(const QLocale &locale = QLocale());
[[nodiscard]] QString monthDayPattern(const QLocale &locale = QLocale());
[[nodiscard]] QString shortTimePattern(const QLocale &locale = QLocale());

} // namespace ombrel::DateText
