#include "Autostart.h"

#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ombrel::autostart {

namespace {

// A desktop entry's Exec argument, quoted so that spaces and the characters the format reserves
// stay part of the path. Inside double quotes the Exec rules escape " ` $ and \ with a backslash;
// "%" is the field-code character anywhere. The string-value rule then doubles every backslash
// again, so a "$" is written as \\$ in the file.
QString quotedArgument(const QString &argument)
{
    QString quoted;
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted.replace(u'\\', QStringLiteral("\\\\")) + u'"';
}

} // namespace

std::optional<std::filesystem::path> entryFile()
{
    const std::optional<std::filesystem::path> base = xdg::configHome();
    if (!base)
        return std::nullopt;
    return *base / "autostart" / kEntryName;
}

QString entryText(const QString &program)
{
    QString line = program;
    line.remove(u'\n');
    line.remove(u'\r');
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tarvel Focus\n"
                          "Comment=Keep your interval and the mountain in sight.\n"
                          "Exec=%1\n"
                          "Icon=org.ombrel.Ombrel\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quotedArgument(line));
}

bool setEnabled(const std::filesystem::path &entry, bool enabled, const QString &program)
{
    const QString path = QString::fromStdString(entry.string());
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QString::fromStdString(entry.parent_path().string())))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(entryText(program).toUtf8());
    return out.commit();
}

} // namespace ombrel::autostart
