#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace ombrel {

// Whether a list of preferred languages (BCP 47 tags, most preferred first) asks for Spanish:
// the first tag starts with the lower-case letters "es". An empty list means English.
[[nodiscard]] bool prefersSpanishFrom(const QStringList &preferredLanguages);

// The pick made once from a source of preferred languages: the source is asked on the first
// query only, and concurrent first queries all see the one answer.
class LanguagePick
{
public:
    explicit LanguagePick(std::function<QStringList()> preferredLanguages);

    [[nodiscard]] bool prefersSpanish() const;

private:
    std::function<QStringList()> m_preferredLanguages;
    mutable std::once_flag m_once;
    mutable bool m_spanish = false;
};

// The process's pick, made from the desktop's language list on first use; a change of the list
// takes effect at the next start.
[[nodiscard]] bool prefersSpanish();

// The Spanish text when the process prefers Spanish, else the English one.
[[nodiscard]] QString localized(const QString &spanish, const QString &english);

} // namespace ombrel
