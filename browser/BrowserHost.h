#pragma once

#include "BridgeProtocol.h"

#include <QLocalSocket>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

namespace ombrel::bridge {

// The program a browser starts for our extension: reads the extension's messages from standard
// input and relays the last one to the app's local socket, connecting again whenever the app
// comes (back). Ends when the browser closes standard input or breaks the framing.
class BrowserHost : public QObject
{
public:
    // `browser` is the raw value of the browser that started the host, when its process is
    // known; otherwise the extension's own hint decides. `input` is the descriptor read.
    BrowserHost(QString socketPath, QString browser, int input = 0);

    // Reads the browser's messages until the end; the exit code: 0 at the end of the stream,
    // 1 when it broke the framing.
    void start();

private:
    void readInput();
    void relay();
    void connectToApp();
    void finish(int code);

    QString m_socketPath;
    QString m_browser;
    int m_input;
    FrameReader m_reader;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QLocalSocket m_socket;
    QTimer m_retry;
    std::optional<RelayedReport> m_last;
};

// The raw value of the browser whose executable is `executable` (the host's parent process),
// or empty when it is none we know.
[[nodiscard]] QString browserOfExecutable(const QString &executable);

// Writes the manifests that let Firefox, Chromium and Chrome start `hostPath` for our
// extension only, in the user's own folders under `home` and `configHome`. Stops at the first
// that cannot be written: the files written until then, and the error text (empty on success).
struct ManifestInstall
{
    QStringList written;
    QString error;
};
[[nodiscard]] ManifestInstall
installHostManifests(const QString &hostPath, const QString &home, const QString &configHome);

// The host's command line by hand: the browser starts it with its own arguments.
[[nodiscard]] QString hostUsageLine(); // one line, with its line break
[[nodiscard]] QString hostHelpText();  // the usage line and what the options do

// Our extension's identity in each family, fixed by the key in its manifest (Chromium) and by
// its declared id (Firefox).
inline constexpr char16_t kHostName[] = u"org.ombrel.browser_host";
inline constexpr char16_t kChromiumExtensionOrigin[] =
    u"chrome-extension://nkiajjmchlombnmmhimjgcegbhlhaocg/";
inline constexpr char16_t kFirefoxExtensionId[] = u"browser-bridge@ombrel.org";

} // namespace ombrel::bridge
