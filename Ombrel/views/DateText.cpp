#include "views/DateText.h"

#include <QRegularExpression>

namespace ombrel::DateText {

using namespace Qt::StringLiterals;

namespace {

// The locale's long date ("dddd, MMMM d, yyyy", "dddd, d 'de' MMMM 'de' yyyy") is the one
// pattern that states the locale's order of day, month and year with a month name; the short
// forms are read from it: no weekday, an abbreviated month, Spanish's "de" dropped.
QString abbreviated(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(u"d{4}[,.]?\\s*|\\s*[,.]?\\s*d{4}"_s);
    static const QRegularExpression particle(u"\\s*'[^']*'\\s*"_s);
    static const QRegularExpression month(u"M{3,4}"_s);
    static const QRegularExpression spaces(u"\\s+"_s);
    pattern.remove(weekday);
    pattern.replace(particle, u" "_s);
    pattern.replace(month, u"MMM"_s);
    pattern.replace(spaces, u" "_s);
    return pattern.trimmed();
}

} // namespace

QString datePattern(const QLocale &locale)
{
    thread_local QLocale cachedFor(QLocale::C);
    thread_local QString cached;
    if (cached.isEmpty() || cachedFor != locale) {
        cachedFor = locale;
        cached = abbreviated(locale);
    }
    return cached;
}

QString monthDayPattern(const QLocale &locale)
{
    QString pattern = datePattern(locale);
    // The year and the separator that joins it to the rest.
    static const QRegularExpression year(u"[,.]?\\s*y+|y+[,.]?\\s*"_s);
    pattern.remove(year);
    return pattern.trimmed();
}

QString shortTimePattern(const QLocale &locale)
{
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(u"[:.]s+"_s);
    pattern.remove(seconds);
    return pattern;
}

QString shortTime(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, shortTimePattern(locale));
}

QString date(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, datePattern(locale));
}

QString monthDay(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, monthDayPattern(locale));
}

QString weekdayMonthDay(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, u"ddd, "_s + monthDayPattern(locale));
}

QString dateTime(const QDateTime &when, const QLocale &locale)
{
    return date(when.date(), locale) + u", "_s + shortTime(when.time(), locale);
}

QString monthDayTime(const QDateTime &when, const QLocale &locale)
{
    return monthDay(when.date(), locale) + u", "_s + shortTime(when.time(), locale);
}

} // namespace ombrel::DateText
