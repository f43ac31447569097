#include "BrowserBridgeSupport.h"
#include "TemporaryFolder.h"
#include "X11Session.h"
#include "platform/linux/BrowserActivityProvider.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace ombrel {
namespace {

QString pathOf(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// Serves one small page for any address on 127.0.0.1.
class LocalPages
{
public:
    LocalPages()
    {
        // No port is given, so the system picks a free one; address() reads it back from the
        // server for the URL.
        if (!m_server.listen(QHostAddress::LocalHost))
            throw std::runtime_error("no local port for the pages");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One newConnection signal can stand for several waiting connections, so the loop
            // empties the queue.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // A socket from nextPendingConnection() belongs to the server and would otherwise
                // live as long as it does. deleteLater() is used because the signal comes from the
                // socket itself.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    for (const QByteArray &line : request.split('\n')) {
                        // For "Host: alpha.test:4000\r", mid(5) drops the field name, trimmed()
                        // the space and the carriage return, and the split at the colon leaves
                        // "alpha.test".
                        if (line.toLower().startsWith("host:"))
                            m_hostsServed.insert(line.mid(5).trimmed().split(':').front());
                    }
                    const QByteArray body = "<!doctype html><title>page</title><p>page</p>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                                  "close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes after the queued bytes have been written, so the response is not cut
                    // short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    [[nodiscard]] QString address(const char *host) const
    {
        return QStringLiteral("http://%1:%2/").arg(QLatin1String(host)).arg(m_server.serverPort());
    }

    // The hosts that a page was asked for, without the port.
    [[nodiscard]] bool served(const QByteArray &host) const { return m_hostsServed.contains(host); }

private:
    QTcpServer m_server;
    // Filled by the socket handlers, which run on the test's own thread while its waits process
    // events, so no lock is needed. It also means that nothing is served while the test blocks
    // without an event loop.
    QSet<QByteArray> m_hostsServed;
};

// Asks until the provider reports `host` for Chromium, or the time is up; the last answer.
platform::BrowserResult waitForHost(BrowserActivityProvider &provider,
                                    const std::string &host,
                                    std::chrono::milliseconds limit)
{
    // Lives outside the lambda so that a timeout still leaves the last answer, whose status the
    // caller prints when its expectation fails.
    platform::BrowserResult result;
    (void)QTest::qWaitFor(
        [&] {
            result = test::ask(provider, QStringLiteral("org.chromium.Chromium"));
            return result.domain == host;
        },
        static_cast<int>(std::chrono::milliseconds(limit).count()));
    return result;
}

TEST(BrowserEndToEndTest, ChromiumWithOurExtensionReportsTheHostOfEachPageInTurnButNoPrivateOne)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";

    // Declared before the browser's process and its guard, so the folders are destroyed after the
    // browser has been stopped.
    test::TemporaryFolder home;
    test::TemporaryFolder runtime;
    const QString configHome = pathOf(home.path() / ".config");
    // Shared by the install and the browser, and through the browser by the host it starts. The
    // host finds the socket through XDG_RUNTIME_DIR, so this has to be the folder from which the
    // provider's path is built.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), pathOf(home.path()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), pathOf(home.path() / ".cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), pathOf(runtime.path()));

    // Runs to its end before the browser starts, so the manifests are in place when the extension
    // asks for the host.
    QProcess install;
    install.setProcessEnvironment(environment);
    install.start(QStringLiteral(OMBREL_BROWSER_HOST), {QStringLiteral("--install")});
    ASSERT_TRUE(install.waitForFinished(test::desktopDeadlineMs()));
    ASSERT_EQ(install.exitCode(), 0);

    BrowserActivityProvider provider({pathOf(runtime.path() / "ombrel" / "browser.sock"),
                                      ::geteuid(),
                                      std::chrono::milliseconds(1000)});
    ASSERT_TRUE(provider.listening());
    LocalPages pages;
    test::X11Session session;
    // The display is known only once the session exists, so it is added here, after the install
    // and before the browser is given its environment.
    environment.insert(QStringLiteral("DISPLAY"), session.display());

    // Chromium reads the host manifests from its user data folder, which is ~/.config/chromium
    // unless told otherwise: the temporary home's is the one the install wrote to.
    QStringList arguments{
        QStringLiteral("--user-data-dir=") + configHome + QStringLiteral("/chromium"),
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-quic"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--password-store=basic"),
        QStringLiteral("--disable-features=DisableLoadExtensionCommandLineSwitch"),
        QStringLiteral("--load-extension=") + QStringLiteral(OMBREL_EXTENSION_DIR "/chromium"),
        // Two hosts of our own, both served by the local pages.
        QStringLiteral("--host-resolver-rules=MAP *.test 127.0.0.1"),
    };
    // Chromium refuses to start as root with its sandbox on, as happens when the tests run as root
    // in a container.
    if (::geteuid() == 0)
        arguments.append(QStringLiteral("--no-sandbox"));

    auto browser = std::make_unique<QProcess>();
    browser->setProcessEnvironment(environment);
    browser->setStandardOutputFile(QProcess::nullDevice());
    browser->setStandardErrorFile(QProcess::nullDevice());
    browser->start(chromium, arguments + QStringList{pages.address("alpha.test")});
    ASSERT_TRUE(browser->waitForStarted(test::desktopDeadlineMs()));
    // Stops the browser on every return from the test, a failed ASSERT included. It asks with
    // terminate(), waits up to 10 seconds, and uses kill() if the process is still there. Being
    // declared after the browser pointer, it is destroyed first, while the QProcess it refers to
    // still exists.
    struct Stop
    {
        QProcess &process;
        ~Stop()
        {
            process.terminate();
            if (!process.waitForFinished(10000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    } stop{*browser};

    // This wait takes in the browser's start and the extension's first connection, so it gets
    // three deadlines; the later pages get one and a half.
    const auto first = waitForHost(provider, "alpha.test", 3 * test::desktopDeadline());
    EXPECT_EQ(first.domain, "alpha.test") << first.status.toStdString();
    EXPECT_EQ(first.status, u"Connected");

    // A second start hands the address to the running browser, which opens it in a new tab.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setStandardOutputFile(QProcess::nullDevice());
    second.setStandardErrorFile(QProcess::nullDevice());
    // The arguments must name the same user data folder as the first start, since that is how
    // Chromium finds the instance already running.
    second.start(chromium, arguments + QStringList{pages.address("beta.test")});
    ASSERT_TRUE(second.waitForStarted(test::desktopDeadlineMs()));
    const auto next = waitForHost(provider, "beta.test", 3 * test::desktopDeadline() / 2);
    EXPECT_EQ(next.domain, "beta.test") << next.status.toStdString();
    EXPECT_EQ(next.status, u"Connected");
    second.waitForFinished(10000);

    // A private window shows a page of a third host: the extension says nothing about it, so
    // the browser is in front with no website (the last one is not carried over).
    QProcess incognito;
    incognito.setProcessEnvironment(environment);
    incognito.setStandardOutputFile(QProcess::nullDevice());
    incognito.setStandardErrorFile(QProcess::nullDevice());
    incognito.start(chromium,
                    arguments +
                        QStringList{QStringLiteral("--incognito"), pages.address("secret.test")});
    ASSERT_TRUE(incognito.waitForStarted(test::desktopDeadlineMs()));
    // One deadline covers both the wait for the page request and the polling after it, so the
    // polling gets what the first wait has left.
    QDeadlineTimer deadline(3 * test::desktopDeadline() / 2);
    // Without proof that the private page was requested, a missing host could just mean that the
    // window had not opened yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.served("secret.test"); },
                                static_cast<int>(deadline.remainingTime())))
        << "the private window opened its page";
    platform::BrowserResult hidden;
    // Asks at least once, even if the deadline is used up. "beta.test" may still be reported for a
    // moment, so the loop goes on until the domain is gone, while "secret.test" in any of the
    // answers fails the test at once.
    do {
        hidden = test::ask(provider, QStringLiteral("org.chromium.Chromium"));
        ASSERT_NE(hidden.domain, "secret.test");
    } while (hidden.domain && !deadline.hasExpired());
    EXPECT_EQ(hidden.domain, std::nullopt);
    EXPECT_EQ(hidden.status, u"No trackable website — app time only");
    incognito.waitForFinished(10000);
}

} // namespace
} // namespace ombrel
