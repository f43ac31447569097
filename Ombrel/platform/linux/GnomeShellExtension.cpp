#include "platform/linux/GnomeShellExtension.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

namespace ombrel::platform {

namespace gnome_shell_sources {
extern const char *const kLegacy;
extern const char *const kModule;
} // namespace gnome_shell_sources

namespace {

constexpr int kFirstModuleShell = 45;

bool write(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    return file.commit();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString uuid()
{
    return QString::fromLatin1(GnomeShellExtension::kUuid);
}

} // namespace

QString GnomeShellExtension::folder(const QString &dataHome)
{
    return dataHome + QStringLiteral("/gnome-shell/extensions/") + uuid();
}

QString GnomeShellExtension::script(int shellMajor)
{
    return QString::fromUtf8(shellMajor >= kFirstModuleShell ? gnome_shell_sources::kModule
                                                             : gnome_shell_sources::kLegacy);
}

QString GnomeShellExtension::metadata(int shellMajor)
{
    const QJsonArray versions = shellMajor >= kFirstModuleShell
                                    ? QJsonArray{QStringLiteral("45"), QStringLiteral("46")}
                                    : QJsonArray{QStringLiteral("43"), QStringLiteral("44")};
    const QJsonObject object{
        {QStringLiteral("uuid"), uuid()},
        {QStringLiteral("name"), QStringLiteral("Tarvel Focus")},
        {QStringLiteral("description"),
         QStringLiteral("Lets Tarvel Focus see which application is in front and pause the "
                        "ones you listed.")},
        {QStringLiteral("shell-version"), versions},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson());
}

bool GnomeShellExtension::isInstalled(const QString &dataHome,
                                      int shellMajor,
                                      const QString &executable)
{
    const QString at = folder(dataHome);
    return read(at + QStringLiteral("/extension.js")) == script(shellMajor).toUtf8() &&
           read(at + QStringLiteral("/metadata.json")) == metadata(shellMajor).toUtf8() &&
           read(at + QStringLiteral("/trusted-executable")) == executable.toUtf8();
}

bool GnomeShellExtension::install(const QString &dataHome,
                                  int shellMajor,
                                  const QString &executable)
{
    if (!dataHome.startsWith(u'/') || !executable.startsWith(u'/'))
        return false;
    const QString at = folder(dataHome);
    if (!QDir().mkpath(at))
        return false;
    return write(at + QStringLiteral("/extension.js"), script(shellMajor).toUtf8()) &&
           write(at + QStringLiteral("/metadata.json"), metadata(shellMajor).toUtf8()) &&
           write(at + QStringLiteral("/trusted-executable"), executable.toUtf8());
}

QString GnomeShellExtension::enabledWithOurs(const QString &printed)
{
    QString text = printed.trimmed();
    if (text.startsWith(QStringLiteral("@as ")))
        text = text.mid(4).trimmed();
    if (!text.startsWith(u'[') || !text.endsWith(u']'))
        return {};
    static const QRegularExpression entry(QStringLiteral(R"('((?:[^'\\]|\\.)*)'\s*(,|$))"));
    const QString inner = text.mid(1, text.size() - 2).trimmed();
    QStringList entries;
    qsizetype at = 0;
    while (at < inner.size()) {
        const QRegularExpressionMatch match =
            entry.match(inner,
                        at,
                        QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return {};
        entries.append(match.captured(1));
        at = match.capturedEnd();
        while (at < inner.size() && inner.at(at).isSpace())
            ++at;
    }
    if (entries.contains(uuid()))
        return {};
    entries.append(uuid());
    QStringList quoted;
    for (const QString &e : std::as_const(entries))
        quoted.append(u'\'' + e + u'\'');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

void GnomeShellExtension::enable(QObject *owner)
{
    auto *get = new QProcess(owner);
    QObject::connect(
        get, &QProcess::finished, get, [get, owner](int code, QProcess::ExitStatus status) {
            get->deleteLater();
            if (status != QProcess::NormalExit || code != 0)
                return;
            const QString value = enabledWithOurs(QString::fromUtf8(get->readAllStandardOutput()));
            if (value.isEmpty())
                return;
            auto *set = new QProcess(owner);
            QObject::connect(set, &QProcess::finished, set, &QObject::deleteLater);
            QObject::connect(set, &QProcess::errorOccurred, set, &QObject::deleteLater);
            set->start(QStringLiteral("gsettings"),
                       {QStringLiteral("set"),
                        QStringLiteral("org.gnome.shell"),
                        QStringLiteral("enabled-extensions"),
                        value});
        });
    QObject::connect(get, &QProcess::errorOccurred, get, &QObject::deleteLater);
    get->start(QStringLiteral("gsettings"),
               {QStringLiteral("get"),
                QStringLiteral("org.gnome.shell"),
                QStringLiteral("enabled-extensions")});
}

} // namespace ombrel::platform
