#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace ombrel::platform {

// Our GNOME Shell extension, which the Shell needs before the app can see or act on windows.
// It is written for the user (no root) in the form the running Shell loads, and named in the
// Shell's list of enabled extensions; a running Shell only finds new extensions when it
// starts, so the user logs out and back in once after the first install.
class GnomeShellExtension
{
public:
    static constexpr auto kUuid = "ombrel-bridge@ombrel.org";

    // $XDG_DATA_HOME/gnome-shell/extensions/<uuid>.
    [[nodiscard]] static QString folder(const QString &dataHome);

    // Writes the extension for a Shell of major version `shellMajor` (the module form from
    // 45), trusting calls from `executable` only. False when it could not be written.
    static bool install(const QString &dataHome, int shellMajor, const QString &executable);
    // Whether the installed files are what install would write now.
    [[nodiscard]] static bool
    isInstalled(const QString &dataHome, int shellMajor, const QString &executable);

    // The value of org.gnome.shell enabled-extensions with our uuid added, from the value
    // gsettings printed ("@as []" or "['a', 'b']"); empty when it is already there or the text
    // is not such a list.
    [[nodiscard]] static QString enabledWithOurs(const QString &printed);
    // Whether that printed value names our uuid.
    [[nodiscard]] static bool isEnabledIn(const QString &printed);
    // Adds our uuid to the enabled extensions with gsettings, in the background; the processes
    // belong to `owner` and end with it.
    static void enable(QObject *owner);
    // Whether a Shell of that major version loads the form written for it.
    [[nodiscard]] static bool loadsOn(int shellMajor);

    // Asks the Shell on `bus` for its version, writes and enables the extension unless it is
    // installed in that Shell's form already, and then calls `done` once, in `owner`'s context,
    // with whether a new session would start the extension: after writing it, and when it was
    // installed and enabled after this Shell started, so that the Shell has not read it. Never
    // true where a new session cannot help: on a Shell the form does not name, when the Shell
    // has read ours already (it failed, is switched off or is on its way), or when the Shell
    // does not answer.
    static void prepare(QDBusConnection bus,
                        const QString &dataHome,
                        const QString &executable,
                        QObject *owner,
                        std::function<void(bool needsNewSession)> done);

    // The extension's script for that Shell.
    [[nodiscard]] static QString script(int shellMajor);
    [[nodiscard]] static QString metadata(int shellMajor);
};

} // namespace ombrel::platform
