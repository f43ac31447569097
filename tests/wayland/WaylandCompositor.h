#pragma once

#include "TemporaryFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ombrel::test {

// A folder below `folder` that only its owner may enter, as a runtime folder wants; made when
// missing.
[[nodiscard]] QString privateFolder(const TemporaryFolder &folder, const char *name);

// A headless Wayland compositor the test started, and the clients it started on it. Every
// process is killed when this goes (the clients first), and also if the test program dies.
class WaylandCompositor
{
public:
    // Starts `program` in `environment` and waits until its socket `display` exists and
    // `answers` says so. Throws std::runtime_error, naming `name`, when that fails.
    WaylandCompositor(const QString &name,
                      const QString &program,
                      const QStringList &arguments,
                      const QProcessEnvironment &environment,
                      QString display,
                      int startTimeoutMs,
                      const std::function<bool()> &answers);
    WaylandCompositor(const WaylandCompositor &) = delete;
    WaylandCompositor &operator=(const WaylandCompositor &) = delete;
    ~WaylandCompositor();

    // The compositor's socket, as an absolute path.
    [[nodiscard]] const QString &display() const { return m_display; }

    // Starts a Qt Wayland client whose app id is `desktopFileName`; it runs until the compositor
    // goes. Returns its process id.
    qint64 startClient(const QString &desktopFileName, const QString &title);

private:
    QString m_display;
    int m_startTimeoutMs;
    std::unique_ptr<QProcess> m_compositor;
    std::vector<std::unique_ptr<QProcess>> m_clients;
};

} // namespace ombrel::test
