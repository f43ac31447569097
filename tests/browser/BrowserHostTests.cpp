/*
 * Runs the browser host program as a separate process in the ways it can be started: with an
 * extension's origin, by hand on a terminal, with --help and with --install. For the relay tests
 * the fixture holds a runtime folder, a provider listening on a socket in it, and the process. A
 * test calls startHost(), writes framed JSON to the host's standard input and asks the provider
 * what arrived; finish() ends the input and returns the exit code. The mapping from executable to
 * browser is tested directly, without a process.
 */
#include "BrowserBridgeSupport.h"
#include "BrowserHost.h"
#include "TemporaryFolder.h"
#include "platform/linux/BrowserActivityProvider.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace ombrel {
namespace {

const QString kChromium = QStringLiteral("org.chromium.Chromium");

QString pathOf(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// The host program as a browser starts it, with its own runtime folder, relaying to a provider
// listening there.
class BrowserHostProgramTest : public ::testing::Test
{
protected:
    void startHost()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The provider's socket lies in this same folder, at ombrel/browser.sock, so this variable
        // is what brings host and provider together.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), pathOf(runtime.path()));
        host.setProcessEnvironment(environment);
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Chromium passes the calling extension's origin as an argument when it starts a native
        // messaging host, and the test does the same.
        host.start(QStringLiteral(OMBREL_BROWSER_HOST),
                   {QStringLiteral("chrome-extension://nkiajjmchlombnmmhimjgcegbhlhaocg/")});
        ASSERT_TRUE(host.waitForStarted(5000));
    }
    void tell(const QByteArray &json) { host.write(bridge::encodeFrame(json)); }
    // Closing the write channel gives the host its end of input, on which it exits by itself.
    // Nothing can be written after this call, so it comes after the last tell().
    int finish()
    {
        host.closeWriteChannel();
        EXPECT_TRUE(host.waitForFinished(5000));
        return host.exitCode();
    }

    // The order of these members matters: the provider's socket path is built from runtime, which
    // must therefore be initialised first. In destruction the process goes first and the folder
    // last.
    test::TemporaryFolder runtime;
    BrowserActivityProvider provider{{pathOf(runtime.path() / "ombrel" / "browser.sock"),
                                      ::geteuid(),
                                      std::chrono::milliseconds(3000)}};
    QProcess host;
};

TEST_F(BrowserHostProgramTest, RelaysTheExtensionsReportToTheApp)
{
    startHost();
    // Started by no browser it knows (the test), the host goes by the extension's word.
    tell(R"({"focused":true,"scheme":"https","host":"www.Example.org","browser":"chromium"})");
    const auto result = test::ask(provider, kChromium);
    EXPECT_EQ(result.domain, "example.org");
    EXPECT_EQ(result.status, u"Connected");

    tell(R"({"focused":true,"browser":"chromium"})");
    // The frame is written asynchronously, so the first questions may still be answered with
    // "example.org". A report without a host must clear that domain and not leave the old one
    // standing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !test::ask(provider, kChromium).domain; },
                                test::desktopDeadlineMs()));
    EXPECT_EQ(finish(), 0);
}

TEST_F(BrowserHostProgramTest, StopsAtAnOversizedFrameWithoutRelayingIt)
{
    startHost();
    // The padding alone is kMaximumFrameSize bytes long, so with the JSON around it the payload is
    // over the limit. The report is otherwise complete, with a host and a browser.
    const QByteArray payload =
        R"({"focused":true,"scheme":"https","host":"example.org","browser":"chromium","pad":")" +
        QByteArray(bridge::kMaximumFrameSize, 'x') + "\"}";
    host.write(bridge::encodeFrame(payload));
    // The write channel is still open here, so the host has to stop because of the frame itself
    // and not because its input ended.
    ASSERT_TRUE(host.waitForFinished(5000));
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_EQ(test::ask(provider, kChromium).status, u"Unavailable — app time only");
}

TEST_F(BrowserHostProgramTest, DropsATruncatedFrameAtTheEndOfInput)
{
    startHost();
    const QByteArray frame = bridge::encodeFrame(
        R"({"focused":true,"scheme":"https","host":"example.org","browser":"chromium"})");
    // The last three bytes never come. End of input in the middle of a frame still gives exit code
    // 0, unlike the oversized frame, but nothing is passed on.
    host.write(frame.left(frame.size() - 3));
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(test::ask(provider, kChromium).status, u"Unavailable — app time only");
}

TEST(BrowserHostTest, KnowsItsBrowserByTheParentsExecutable)
{
    EXPECT_EQ(bridge::browserOfExecutable(QStringLiteral("/usr/lib/chromium/chromium")), kChromium);
    EXPECT_EQ(bridge::browserOfExecutable(QStringLiteral("/usr/lib/firefox-esr/firefox-esr")),
              u"org.mozilla.firefox");
    EXPECT_EQ(bridge::browserOfExecutable(QStringLiteral("/opt/google/chrome/chrome")),
              u"com.google.Chrome");
    // An unknown program and an empty path both give an empty string. In that case the host goes
    // by the browser named in the report.
    EXPECT_EQ(bridge::browserOfExecutable(QStringLiteral("/usr/bin/bash")), u"");
    EXPECT_EQ(bridge::browserOfExecutable(QString()), u"");
}

// Started by hand, the host says how it is used instead of waiting for frames from a terminal.
TEST(BrowserHostTest, ByHandItPrintsItsUsage)
{
    // The host must find a terminal on its standard input, which a QProcess pipe is not. O_NOCTTY
    // keeps this one from becoming the test's controlling terminal, and grantpt() and unlockpt()
    // have to succeed before the other end can be opened.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const QString usage = QStringLiteral(
        "Usage: ombrel-browser-host [--install | --help] (otherwise the browser starts it)\n");
    {
        // The inner block ends the process object before the terminal's master side is closed.
        QProcess host;
        host.setStandardInputFile(QString::fromLocal8Bit(::ptsname(terminal)));
        host.start(QStringLiteral(OMBREL_BROWSER_HOST), QStringList{});
        ASSERT_TRUE(host.waitForFinished(test::desktopDeadlineMs()));
        EXPECT_EQ(host.exitCode(), 2);
        EXPECT_EQ(QString::fromUtf8(host.readAllStandardError()), usage);
    }
    ::close(terminal);

    // Asking for help is a success: exit code 0 and text on standard output. The start without
    // arguments gave code 2 and wrote the same usage line to standard error.
    QProcess help;
    help.start(QStringLiteral(OMBREL_BROWSER_HOST), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(test::desktopDeadlineMs()));
    EXPECT_EQ(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.startsWith(usage)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"--install")) << text.toStdString();
}

TEST(BrowserHostTest, InstallsManifestsThatAdmitOnlyOurExtension)
{
    test::TemporaryFolder home;
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), pathOf(home.path()));
    // Set as well as HOME, because a value inherited from the test's own environment could lead
    // the install out of the temporary home.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), pathOf(home.path() / ".config"));
    install.setProcessEnvironment(environment);
    install.start(QStringLiteral(OMBREL_BROWSER_HOST), {QStringLiteral("--install")});
    ASSERT_TRUE(install.waitForFinished(test::desktopDeadlineMs()));
    ASSERT_EQ(install.exitCode(), 0);
    // The output is compared as a whole, so the order of the manifests, Firefox, Chromium, Chrome,
    // is part of what is checked.
    QStringList said;
    for (const char *folder : {"/.mozilla/native-messaging-hosts/",
                               "/.config/chromium/NativeMessagingHosts/",
                               "/.config/google-chrome/NativeMessagingHosts/"})
        said << QStringLiteral("Wrote ") + pathOf(home.path()) + QLatin1String(folder) +
                    QStringLiteral("org.ombrel.browser_host.json\n");
    EXPECT_EQ(QString::fromUtf8(install.readAllStandardOutput()), said.join(QString()));

    struct Manifest
    {
        const char *path;
        // Firefox admits extensions by id under "allowed_extensions", Chromium and Chrome by
        // origin under "allowed_origins".
        const char *allowedKey;
        const char *allowed;
    };
    const Manifest manifests[] = {
        {".mozilla/native-messaging-hosts", "allowed_extensions", "browser-bridge@ombrel.org"},
        {".config/chromium/NativeMessagingHosts",
         "allowed_origins",
         "chrome-extension://nkiajjmchlombnmmhimjgcegbhlhaocg/"},
        {".config/google-chrome/NativeMessagingHosts",
         "allowed_origins",
         "chrome-extension://nkiajjmchlombnmmhimjgcegbhlhaocg/"},
    };
    for (const Manifest &m : manifests) {
        SCOPED_TRACE(m.path);
        QFile file(pathOf(home.path() / m.path / "org.ombrel.browser_host.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(manifest.value(u"name").toString(), u"org.ombrel.browser_host");
        EXPECT_EQ(manifest.value(u"type").toString(), u"stdio");
        // The browser starts whatever this path names, so it has to be the program that ran the
        // install.
        EXPECT_EQ(manifest.value(u"path").toString(), QStringLiteral(OMBREL_BROWSER_HOST));
        // Comparing the whole array makes an additional entry fail as well as a missing one.
        EXPECT_EQ(manifest.value(QString::fromLatin1(m.allowedKey)).toArray(),
                  QJsonArray{QString::fromLatin1(m.allowed)});
    }
}

} // namespace
} // namespace ombrel
