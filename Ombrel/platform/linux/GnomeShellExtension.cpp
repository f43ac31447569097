#include "platform/linux/GnomeShellExtension.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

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

// The entries of a printed gsettings list of strings; nothing when the text is not one.
std::optional<QStringList> listEntries(const QString &printed)
{
    QString text = printed.trimmed();
    if (text.startsWith(QStringLiteral("@as ")))
        text = text.mid(4).trimmed();
    if (!text.startsWith(u'[') || !text.endsWith(u']'))
        return std::nullopt;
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
            return std::nullopt;
        entries.append(match.captured(1));
        at = match.capturedEnd();
        while (at < inner.size() && inner.at(at).isSpace())
            ++at;
    }
    return entries;
}

// Runs `gsettings get org.gnome.shell enabled-extensions` and hands its output to `then`, or
// nothing when gsettings failed.
void readEnabled(QObject *owner, std::function<void(std::optional<QString>)> then)
{
    auto *get = new QProcess(owner);
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(then));
    QObject::connect(
        get, &QProcess::finished, get, [get, answer](int code, QProcess::ExitStatus status) {
            get->deleteLater();
            if (!*answer)
                return;
            const auto reply = std::exchange(*answer, nullptr);
            if (status != QProcess::NormalExit || code != 0)
                reply(std::nullopt);
            else
                reply(QString::fromUtf8(get->readAllStandardOutput()));
        });
    QObject::connect(get, &QProcess::errorOccurred, get, [get, answer](QProcess::ProcessError) {
        // A program that ran and then failed also says finished; one that never ran does not.
        if (get->state() != QProcess::NotRunning || !*answer)
            return;
        get->deleteLater();
        std::exchange(*answer, nullptr)(std::nullopt);
    });
    get->start(QStringLiteral("gsettings"),
               {QStringLiteral("get"),
                QStringLiteral("org.gnome.shell"),
                QStringLiteral("enabled-extensions")});
}

// The Shell versions each form of the extension is written for.
QStringList shellVersions(int shellMajor)
{
    return shellMajor >= kFirstModuleShell
               ? QStringList{QStringLiteral("45"), QStringLiteral("46")}
               : QStringList{QStringLiteral("43"), QStringLiteral("44")};
}

// The extension's files below its folder, with their contents: the script, its description and
// the one program it answers.
std::array<std::pair<QString, QByteArray>, 3> extensionFiles(int shellMajor,
                                                             const QString &executable)
{
    return {{{QStringLiteral("/extension.js"), GnomeShellExtension::script(shellMajor).toUtf8()},
             {QStringLiteral("/metadata.json"), GnomeShellExtension::metadata(shellMajor).toUtf8()},
             {QStringLiteral("/trusted-executable"), executable.toUtf8()}}};
}

QDBusMessage shellCall(const QString &interface, const QString &method)
{
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"), interface, method);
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
    const QJsonArray versions = QJsonArray::fromStringList(shellVersions(shellMajor));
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
    const auto files = extensionFiles(shellMajor, executable);
    return std::all_of(files.begin(), files.end(), [&](const auto &file) {
        return read(at + file.first) == file.second;
    });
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
    const auto files = extensionFiles(shellMajor, executable);
    return std::all_of(files.begin(), files.end(), [&](const auto &file) {
        return write(at + file.first, file.second);
    });
}

QString GnomeShellExtension::enabledWithOurs(const QString &printed)
{
    std::optional<QStringList> entries = listEntries(printed);
    if (!entries || entries->contains(uuid()))
        return {};
    entries->append(uuid());
    QStringList quoted;
    for (const QString &e : std::as_const(*entries))
        quoted.append(u'\'' + e + u'\'');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

bool GnomeShellExtension::isEnabledIn(const QString &printed)
{
    const std::optional<QStringList> entries = listEntries(printed);
    return entries && entries->contains(uuid());
}

void GnomeShellExtension::enable(QObject *owner)
{
    readEnabled(owner, [owner](const std::optional<QString> &printed) {
        const QString value = printed ? enabledWithOurs(*printed) : QString();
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
}

bool GnomeShellExtension::loadsOn(int shellMajor)
{
    return shellVersions(shellMajor).contains(QString::number(shellMajor));
}

void GnomeShellExtension::prepare(QDBusConnection bus,
                                  const QString &dataHome,
                                  const QString &executable,
                                  QObject *owner,
                                  std::function<void(bool)> done)
{
    QDBusMessage version =
        shellCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    version << QStringLiteral("org.gnome.Shell") << QStringLiteral("ShellVersion");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(version), owner);
    QObject::connect(
        watcher,
        &QDBusPendingCallWatcher::finished,
        owner,
        [bus, dataHome, executable, owner, done = std::move(done)](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusMessage reply = w->reply();
            bool ok = false;
            const int major =
                reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"v"
                    ? reply.arguments()
                          .at(0)
                          .value<QDBusVariant>()
                          .variant()
                          .toString()
                          .section(u'.', 0, 0)
                          .toInt(&ok)
                    : 0;
            if (!ok) {
                done(false);
                return;
            }
            if (!isInstalled(dataHome, major, executable)) {
                if (!install(dataHome, major, executable)) {
                    done(false);
                    return;
                }
                enable(owner);
                done(loadsOn(major));
                return;
            }
            if (!loadsOn(major)) {
                done(false);
                return;
            }
            // The Shell knows only the extensions it found when it started.
            QDBusMessage info = shellCall(QStringLiteral("org.gnome.Shell.Extensions"),
                                          QStringLiteral("GetExtensionInfo"));
            info << uuid();
            auto *asked = new QDBusPendingCallWatcher(bus.asyncCall(info), owner);
            QObject::connect(asked,
                             &QDBusPendingCallWatcher::finished,
                             owner,
                             [owner, done](QDBusPendingCallWatcher *a) {
                                 a->deleteLater();
                                 const QDBusMessage known = a->reply();
                                 if (known.type() != QDBusMessage::ReplyMessage ||
                                     known.signature() != u"a{sv}" ||
                                     !qdbus_cast<QVariantMap>(known.arguments().at(0)).isEmpty()) {
                                     done(false);
                                     return;
                                 }
                                 readEnabled(owner, [done](const std::optional<QString> &printed) {
                                     done(printed && isEnabledIn(*printed));
                                 });
                             });
        });
}

} // namespace ombrel::platform
