// Desktop files are written by whoever installed an application: any bytes in any locale either
// parse to an entry or give none, and the parts taken from an entry (its launch arguments, where
// it is shown, whether its TryExec exists) answer without crashing. A launch always names a
// program.
#include "FuzzSupport.h"

#include "platform/linux/DesktopEntry.h"

using namespace ombrel;
using namespace Qt::StringLiterals;
using ombrel::platform::DesktopEntry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QString locales[] = {QString(), u"C"_s, u"es_ES.UTF-8"_s, u"sr_RS@latin"_s};
    const QString &locale = locales[data[0] % 4];
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    std::optional<DesktopEntry> entry = DesktopEntry::parse(bytes, locale);
    if (!entry)
        return 0;
    (void)entry->shownIn({u"GNOME"_s, u"KDE"_s});
    (void)entry->tryExecFound(u"/usr/bin:/bin"_s);
    if (std::optional<QStringList> arguments = entry->launchArguments())
        fuzz::require(!arguments->isEmpty() && !arguments->constFirst().isEmpty(),
                      "a launch names a program");
    (void)platform::splitExecLine(entry->exec);
    return 0;
}
