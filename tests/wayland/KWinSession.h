#pragma once

#include "TemporaryFolder.h"
#include "WaylandCompositor.h"

#include <QString>

#include <memory>

namespace ombrel::test {

// KWin as a headless Wayland compositor on the test's session bus, with the clients the test
// starts. Every process is killed when the session goes, and also if the test program dies.
class KWinSession
{
public:
    // What a session needs that is not installed, empty when all is there.
    [[nodiscard]] static QString missingProgram();

    // Starts KWin and waits until its scripting interface answers. Throws std::runtime_error
    // when that fails.
    KWinSession();
    KWinSession(const KWinSession &) = delete;
    KWinSession &operator=(const KWinSession &) = delete;

    // The compositor's socket, as an absolute path.
    [[nodiscard]] const QString &display() const { return m_compositor->display(); }
    // A folder of the test's own, as a runtime folder for the program under test.
    [[nodiscard]] QString runtimeFolder() const;

    // Starts a Qt Wayland client whose app id is `desktopFileName`; it runs until the session
    // ends. Returns its process id.
    qint64 startClient(const QString &desktopFileName, const QString &title);

private:
    TemporaryFolder m_folder;
    std::unique_ptr<WaylandCompositor> m_compositor;
};

} // namespace ombrel::test
