#pragma once

#include "PrivateBus.h"
#include "TemporaryFolder.h"
#include "WaylandCompositor.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace ombrel::test {

// GNOME Shell as a headless Wayland compositor on the test's session bus, with a stand-in
// system bus (the Shell exits without one) and the clients the test starts. Settings go to a
// key file in the test's own configuration folder. Every process is killed when the session
// goes, and also if the test program dies.
class GnomeSession
{
public:
    // What a session needs that is not installed, empty when all is there.
    [[nodiscard]] static QString missingProgram();
    // Makes this process and the Shell read and write settings in a key file, not through a
    // settings service started outside the test's environment. Call before anything else.
    static void useKeyFileSettings();

    // Starts the Shell and waits until it answers on the bus. Throws std::runtime_error when
    // that fails.
    GnomeSession();
    GnomeSession(const GnomeSession &) = delete;
    GnomeSession &operator=(const GnomeSession &) = delete;

    // Starts a Qt Wayland client whose app id is `desktopFileName`. Returns its process id.
    qint64 startClient(const QString &desktopFileName, const QString &title);
    // Runs a program to its end; its exit code.
    static int run(const QString &program, const QStringList &arguments);

private:
    TemporaryFolder m_folder;
    PrivateBus m_systemBus;
    std::unique_ptr<WaylandCompositor> m_shell;
};

} // namespace ombrel::test
