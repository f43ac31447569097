/*
 * Relays tab reports from a browser's pipe to the app's local socket, and registers the host
 * program with browsers. After start(), the input notifier drives readInput(), which decodes
 * frames and keeps the latest report in m_last; relay() sends that report when the socket is
 * connected. A retry timer renews the connection on its own, so input and socket progress
 * separately and meet in m_last. The end of the input or an oversized frame leads to finish(),
 * which ends the event loop.
 */
#include "BrowserHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace ombrel::bridge {

namespace {

constexpr int kRetryMs = 2000;
constexpr qsizetype kReadChunk = 4096;

QString rawValueOfHint(const QString &hint)
{
    if (hint == u"firefox")
        return QStringLiteral("org.mozilla.firefox");
    if (hint == u"chromium")
        return QStringLiteral("org.chromium.Chromium");
    if (hint == u"chrome")
        return QStringLiteral("com.google.Chrome");
    return {};
}

// Writes the manifest into `folder`; the error text, or empty once `written` has the file.
QString writeManifest(const QString &folder, const QJsonObject &manifest, QStringList &written)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("could not create ") + folder;
    // Browsers look a native-messaging manifest up by host name, so the file name has to match the
    // "name" entry inside it.
    const QString path = folder + u'/' + QString::fromUtf16(kHostName) + QStringLiteral(".json");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path + QStringLiteral(": ") + file.errorString();
    // The result of write() needs no check of its own: QSaveFile remembers a failed write and
    // commit() then returns false, leaving an existing manifest untouched.
    file.write(QJsonDocument(manifest).toJson());
    if (!file.commit())
        return path + QStringLiteral(": ") + file.errorString();
    written.append(path);
    return {};
}

} // namespace

QString browserOfExecutable(const QString &executable)
{
    const QString name = QFileInfo(executable).fileName();
    if (name == u"firefox" || name == u"firefox-esr" || name == u"firefox-bin")
        return QStringLiteral("org.mozilla.firefox");
    if (name == u"chromium" || name == u"chromium-browser")
        return QStringLiteral("org.chromium.Chromium");
    // The bare name is not enough here, so the path decides: /opt/google/chrome/chrome matches,
    // /opt/other/chrome gives an empty string.
    if (name == u"chrome" && executable.contains(u"/google/chrome"))
        return QStringLiteral("com.google.Chrome");
    return {};
}

ManifestInstall
installHostManifests(const QString &hostPath, const QString &home, const QString &configHome)
{
    QJsonObject base;
    base.insert(u"name", QString::fromUtf16(kHostName));
    base.insert(u"description", QStringLiteral("Tarvel Focus browser bridge"));
    base.insert(u"path", hostPath);
    base.insert(u"type", QStringLiteral("stdio"));

    QJsonObject firefox = base;
    firefox.insert(u"allowed_extensions", QJsonArray{QString::fromUtf16(kFirefoxExtensionId)});
    QJsonObject chromium = base;
    chromium.insert(u"allowed_origins", QJsonArray{QString::fromUtf16(kChromiumExtensionOrigin)});

    ManifestInstall result;
    const std::pair<QString, const QJsonObject *> places[] = {
        {home + QStringLiteral("/.mozilla/native-messaging-hosts"), &firefox},
        {configHome + QStringLiteral("/chromium/NativeMessagingHosts"), &chromium},
        {configHome + QStringLiteral("/google-chrome/NativeMessagingHosts"), &chromium},
    };
    // The first failure ends the loop with its error text; manifests written before it stay in
    // place and remain listed in result.written.
    for (const auto &[folder, manifest] : places) {
        result.error = writeManifest(folder, *manifest, result.written);
        if (!result.error.isEmpty())
            break;
    }
    return result;
}

QString hostUsageLine()
{
    return QStringLiteral("Usage: ombrel-browser-host [--install | --help] (otherwise the browser "
                          "starts it)\n");
}

QString hostHelpText()
{
    return hostUsageLine() +
           QStringLiteral(
               "Relays the focused tab's website from the Tarvel Focus browser extension to the\n"
               "app. Firefox, Chromium and Chrome start it themselves once it is registered.\n"
               "\n"
               "  --install  register it with Firefox, Chromium and Chrome for this user (run it\n"
               "             again after moving the program)\n"
               "  --help     print this text\n");
}

BrowserHost::BrowserHost(QString socketPath, QString browser, int input)
    : m_socketPath(std::move(socketPath))
    , m_browser(std::move(browser))
    , m_input(input)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { connectToApp(); });
    connect(&m_socket, &QLocalSocket::connected, this, [this] {
        // The socket's folder is private to the user, but the app end is checked as well: the
        // reports say what the user is looking at.
        if (!peerRunsAs(static_cast<int>(m_socket.socketDescriptor()), ::geteuid())) {
            m_socket.abort();
            return;
        }
        // Sends the latest report right after connecting, which covers tab changes that came in
        // while the app was unreachable.
        relay();
    });
    connect(&m_socket, &QLocalSocket::disconnected, this, [this] { m_retry.start(); });
    // A failed attempt never reaches the connected state, so the disconnected signal does not
    // cover it and this handler schedules the next try. The isActive() test keeps a countdown
    // already running from starting over.
    connect(&m_socket, &QLocalSocket::errorOccurred, this, [this] {
        if (m_socket.state() == QLocalSocket::UnconnectedState && !m_retry.isActive())
            m_retry.start();
    });
    // The app never writes to the host; anything it sends is dropped unread.
    connect(&m_socket, &QLocalSocket::readyRead, this, [this] { m_socket.readAll(); });
}

void BrowserHost::start()
{
    // readInput() reads until nothing is left, so the descriptor must not block; otherwise its
    // last read() would stall the event loop and the socket with it.
    const int flags = ::fcntl(m_input, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_input, F_SETFL, flags | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_input, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readInput(); });
    connectToApp();
}

void BrowserHost::connectToApp()
{
    // An empty path means no attempt and so no retry, though input is still read and its end still
    // noticed.
    if (m_socketPath.isEmpty() || m_socket.state() != QLocalSocket::UnconnectedState)
        return;
    m_socket.connectToServer(m_socketPath);
}

void BrowserHost::readInput()
{
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(m_input, buffer, sizeof buffer);
        if (n > 0) {
            if (!m_reader.append(QByteArrayView(buffer, n))) {
                finish(1);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The end of the stream (or an error reading it): the browser is done with us. An
        // unfinished frame is dropped.
        while (auto payload = m_reader.next()) {
            if (auto message = parseExtensionMessage(*payload)) {
                const QString browser =
                    m_browser.isEmpty() ? rawValueOfHint(message->browserHint) : m_browser;
                if (!browser.isEmpty())
                    m_last = RelayedReport{browser, message->tab};
            }
        }
        relay();
        finish(0);
        return;
    }
    bool changed = false;
    // Each usable message overwrites the one before, so five buffered reports lead to a single
    // relayed frame holding the newest. Messages that do not parse or whose browser stays unknown
    // are skipped without ending the stream.
    while (auto payload = m_reader.next()) {
        const auto message = parseExtensionMessage(*payload);
        if (!message)
            continue;
        const QString browser =
            m_browser.isEmpty() ? rawValueOfHint(message->browserHint) : m_browser;
        if (browser.isEmpty())
            continue;
        m_last = RelayedReport{browser, message->tab};
        changed = true;
    }
    if (changed)
        relay();
}

void BrowserHost::relay()
{
    // Without a connection the report stays in m_last, where a newer one may replace it, and the
    // connected handler calls here again.
    if (!m_last || m_socket.state() != QLocalSocket::ConnectedState)
        return;
    m_socket.write(encodeFrame(encodeRelayedReport(*m_last)));
    m_socket.flush();
}

void BrowserHost::finish(int code)
{
    // An input at its end stays readable and would keep activating the notifier, so that goes
    // first. The wait below gives the last report up to one second to leave before the socket
    // closes.
    m_notifier.reset();
    if (m_socket.state() == QLocalSocket::ConnectedState) {
        m_socket.waitForBytesWritten(1000);
        m_socket.disconnectFromServer();
    }
    QCoreApplication::exit(code);
}

} // namespace ombrel::bridge
