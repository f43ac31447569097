/*
 * Decides once per process between Spanish and English, and picks every localized text by that
 * answer. The decision rests on the first preferred language alone.
 */
#include "LanguagePick.h"

#include <QLocale>

namespace ombrel {

bool prefersSpanishFrom(const QStringList &preferredLanguages)
{
    // "es" and "es-MX" pass; "ES" does not, nor does Spanish in second place.
    return !preferredLanguages.isEmpty() &&
           preferredLanguages.front().startsWith(QStringLiteral("es"), Qt::CaseSensitive);
}

LanguagePick::LanguagePick(std::function<QStringList()> preferredLanguages)
    : m_preferredLanguages(std::move(preferredLanguages))
{}

bool LanguagePick::prefersSpanish() const
{
    std::call_once(m_once, [this] {
        // An empty function is not called and means English.
        m_spanish = m_preferredLanguages && prefersSpanishFrom(m_preferredLanguages());
    });
    return m_spanish;
}

bool prefersSpanish()
{
    // On Unix the system locale's interface languages follow LANGUAGE, then LC_ALL,
    // LC_MESSAGES and LANG.
    static const LanguagePick pick([] { return QLocale::system().uiLanguages(); });
    return pick.prefersSpanish();
}

QString localized(const QString &spanish, const QString &english)
{
    return prefersSpanish() ? spanish : english;
}

} // namespace ombrel
