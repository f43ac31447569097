#include "DesktopDeadline.h"
#include "TemporaryFolder.h"
#include "TestEnvironment.h"
#include "X11Session.h"
#include "platform/linux/DefaultsStoreFiles.h"
#include "platform/linux/HistoryLocationFiles.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/WallClockSystem.h"
#include "store/HistoryStore.h"
#include "store/Preferences.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace ombrel {
namespace {

using test::X11Session;

struct Finished
{
    int code = -1;
    QString out;
    QString err;
};

// Runs the program to its end with neither a display nor a Wayland socket.
Finished runWithoutDisplay(const QStringList &arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(OMBREL_PROGRAM), arguments);
    if (!program.waitForFinished(test::desktopDeadlineMs()) ||
        program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(),
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

// --help, --version and a refused option are answered before the display, the bus or a running
// copy is reached: here a running copy is played by the test, which counts the hand-overs.
TEST(ProgramCommandLine, AnswersHelpAndVersionAndRefusesOptionsBeforeReachingARunningCopy)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    auto running = platform::SingleInstance::claim(QDBusConnection::sessionBus(), {});
    ASSERT_EQ(running->role(), platform::SingleInstance::Role::First);
    int handedOver = 0;
    QObject::connect(running.get(),
                     &platform::SingleInstance::activationRequested,
                     running.get(),
                     [&handedOver] { ++handedOver; });

    const Finished help = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith(u"Usage: ombrel [--preview]\n")) << help.out.toStdString();
    for (const char *option : {"--preview", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    EXPECT_EQ(help.err, QString());

    const Finished version = runWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, QStringLiteral("ombrel (Tarvel Focus) " OMBREL_VERSION "\n"));
    EXPECT_EQ(version.err, QString());

    const Finished unknown = runWithoutDisplay({QStringLiteral("--fast")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.out, QString());
    EXPECT_EQ(unknown.err,
              QStringLiteral("ombrel: unknown option '--fast'\n"
                             "Usage: ombrel [--preview] [--help] [--version]\n"));
    EXPECT_EQ(handedOver, 0);

    // A plain second launch does reach the running copy, on the offscreen platform.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(OMBREL_PROGRAM), QStringList{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver == 1; }, test::desktopDeadlineMs()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; },
                                test::desktopDeadlineMs()));
    EXPECT_EQ(second.exitCode(), 0);
}

// A display with a window manager and a tray host, and the settings of a user who finished the
// onboarding, so that the dashboard goes to the tray at launch.
class ProgramProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ctest runs the tests of this program side by side, and each saves the user's
        // settings before it starts the program: every test gets folders of its own, beside the
        // program's (not inside the previous test's when they all run in one process).
        test::enterTestEnvironment(std::filesystem::path(OMBREL_TEST_ROOT) / "process" /
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const QString missing = X11Session::missingProgram();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        for (const char *program : {"trayer", "xev"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed";
        }
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        m_session = std::make_unique<X11Session>();
        m_session->startClient(QStringLiteral("trayer"),
                               {QStringLiteral("--edge"),
                                QStringLiteral("top"),
                                QStringLiteral("--align"),
                                QStringLiteral("right"),
                                QStringLiteral("--widthtype"),
                                QStringLiteral("pixel"),
                                QStringLiteral("--width"),
                                QStringLiteral("80")});
        m_session->waitForWindow(QStringLiteral("trayer"));
    }

    void TearDown() override
    {
        for (auto &program : m_programs) {
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(5000);
            }
        }
        // The next test in this process starts from the program's own folders, with none of
        // this test's (such as a runtime folder that is gone with it).
        test::enterTestEnvironment(OMBREL_TEST_ROOT);
    }

    static void saveSettings(const std::function<void(Preferences &)> &change)
    {
        Preferences preferences;
        preferences.onboardingCompleted = true;
        change(preferences);
        platform::DefaultsStoreFiles store(platform::DefaultsStoreFiles::configHome());
        preferences.save(store);
    }

    // The program's standard error is the test's, unless `keepErrors` keeps it to be read.
    QProcess &start(const QStringList &arguments = {}, bool keepErrors = false)
    {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = m_session->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Under the sanitizers, their summary of the suppressions used is no output of ours.
        const QString leaks = environment.value(QStringLiteral("LSAN_OPTIONS"));
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           leaks + (leaks.isEmpty() ? QString() : QStringLiteral(":")) +
                               QStringLiteral("print_suppressions=0"));
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(keepErrors ? QProcess::SeparateChannels
                                                  : QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(OMBREL_PROGRAM), arguments);
        EXPECT_TRUE(program->waitForStarted(test::desktopDeadlineMs()));
        m_programs.push_back(std::move(program));
        return *m_programs.back();
    }

    // The ids of the shown windows whose title starts with `title`.
    QStringList shownWindows(const QString &title)
    {
        return m_session->visibleWindows({QStringLiteral("--name"), QStringLiteral("^") + title});
    }

    // Follows the windows that are withdrawn from now on: a program that hides a window says
    // so to the root window (the synthetic UnmapNotify of the ICCCM), which xev reports
    // whether or not the window manager had taken the window on yet.
    void watchWithdrawals()
    {
        auto spy = std::make_unique<QProcess>();
        spy->setProcessEnvironment(m_session->environment());
        spy->start(
            QStringLiteral("xev"),
            {QStringLiteral("-root"), QStringLiteral("-event"), QStringLiteral("substructure")});
        ASSERT_TRUE(spy->waitForStarted(test::desktopDeadlineMs()));
        m_withdrawals = spy.get();
        m_programs.push_back(std::move(spy));
        // xev has selected the events once it reports one: windows of our own are made until
        // it does, since a window made before its selection goes unseen.
        QDeadlineTimer deadline(test::desktopDeadlineMs());
        do {
            m_session->startClient(QStringLiteral("xlogo"));
            if (QTest::qWaitFor(
                    [&] {
                        readWithdrawals();
                        return m_sawEvent;
                    },
                    500))
                return;
        } while (!deadline.hasExpired());
        FAIL() << "xev reported no window";
    }

    void readWithdrawals()
    {
        while (m_withdrawals->canReadLine()) {
            const QString line = QString::fromLatin1(m_withdrawals->readLine());
            m_sawEvent = m_sawEvent || line.contains(u"Notify event");
            if (line.startsWith(u"UnmapNotify event") && line.contains(u"synthetic YES")) {
                m_nextIsWithdrawn = true;
                continue;
            }
            if (m_nextIsWithdrawn)
                m_withdrawn.insert(line.section(QStringLiteral("window "), 1)
                                       .section(u',', 0, 0)
                                       .toULongLong(nullptr, 0));
            m_nextIsWithdrawn = false;
        }
    }

    // Waits until a window whose title starts with `title` was hidden by its program since
    // watchWithdrawals and is not shown.
    bool waitUntilHidden(const QString &title)
    {
        return QTest::qWaitFor(
            [&] {
                readWithdrawals();
                const QStringList all = m_session
                                            ->run(QStringLiteral("xdotool"),
                                                  {QStringLiteral("search"),
                                                   QStringLiteral("--name"),
                                                   QStringLiteral("^") + title})
                                            .split(u'\n', Qt::SkipEmptyParts);
                const QStringList shown = shownWindows(title);
                return std::any_of(all.begin(), all.end(), [&](const QString &window) {
                    return m_withdrawn.contains(window.toULongLong(nullptr, 0)) &&
                           !shown.contains(window);
                });
            },
            test::desktopDeadlineMs());
    }

    static bool nameOwned()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.ombrel.Ombrel"));
    }

    std::unique_ptr<X11Session> m_session;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QProcess *m_withdrawals = nullptr; // xev on the root window
    bool m_sawEvent = false;
    bool m_nextIsWithdrawn = false; // the line after a synthetic UnmapNotify names the window
    QSet<unsigned long long> m_withdrawn;
};

TEST_F(ProgramProcess, ASecondLaunchShowsTheFirstsDashboardAndExits)
{
    saveSettings([](Preferences &p) { p.showInDock = false; });
    watchWithdrawals();
    QProcess &first = start({}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameOwned(); }, test::desktopDeadlineMs()));
    // With a tray, and nothing that needs the user, the dashboard leaves at launch.
    EXPECT_TRUE(waitUntilHidden(QStringLiteral("Today")));

    QProcess &second = start();
    ASSERT_TRUE(second.waitForFinished(test::desktopDeadlineMs()));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownWindows(QStringLiteral("Today")).isEmpty(); },
                                test::desktopDeadlineMs()));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(test::desktopDeadlineMs()));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(first.readAllStandardError(), QByteArray()) << "nothing is printed in normal use";
}

// A settings file that cannot be read is named on standard error, in one line, besides the
// dashboard's banner.
TEST_F(ProgramProcess, ASettingsFailureIsOneLineOnStandardError)
{
    platform::DefaultsStoreFiles store(platform::DefaultsStoreFiles::configHome());
    const std::string file = store.location(Preferences::kKey);
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file); // a folder where the file should be: unreadable
    QProcess &program = start({}, true);
    QByteArray errors;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            errors += program.readAllStandardError();
            return errors.contains('\n');
        },
        test::desktopDeadlineMs()));
    // The dashboard stays up to show the banner; once it is there the start is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownWindows(QStringLiteral("Today")).isEmpty(); },
                                test::desktopDeadlineMs()));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(test::desktopDeadlineMs()));
    errors += program.readAllStandardError();
    std::filesystem::remove_all(file);
    EXPECT_TRUE(errors.startsWith(
        "ombrel: the settings could not be read: " + QByteArray::fromStdString(file) + ": "))
        << errors.toStdString();
    EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
}

TEST_F(ProgramProcess, APreviewBesideTheRealCopyLeavesItsBrowserSocketAlone)
{
    saveSettings([](Preferences &p) { p.showInDock = false; });
    // A socket's path has room for about a hundred bytes, fewer than the test's own folders take.
    const test::TemporaryFolder folder{"/tmp"};
    ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    const std::filesystem::path socket = folder.path() / "ombrel" / "browser.sock";
    watchWithdrawals();
    QProcess &real = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(socket); },
                                test::desktopDeadlineMs()));
    // The real copy's dashboard leaves at launch, so a dashboard on screen later is the preview's.
    ASSERT_TRUE(waitUntilHidden(QStringLiteral("Today")));
    struct stat before
    {
    };
    ASSERT_EQ(::stat(socket.c_str(), &before), 0);

    QProcess &preview = start({QStringLiteral("--preview")});
    // The preview's dashboard stays on screen; once it is there the preview is fully up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownWindows(QStringLiteral("Today")).isEmpty(); },
                                test::desktopDeadlineMs()));
    preview.terminate();
    ASSERT_TRUE(preview.waitForFinished(test::desktopDeadlineMs()));

    struct stat after
    {
    };
    ASSERT_EQ(::stat(socket.c_str(), &after), 0) << "the real copy's socket is still there";
    EXPECT_EQ(after.st_ino, before.st_ino) << "and it is the real copy's own";
    EXPECT_EQ(real.state(), QProcess::Running);
}

TEST_F(ProgramProcess, RecordsActivityUntilSigtermAndKeepsTheFinalCheckpoint)
{
    saveSettings([](Preferences &p) { p.trackingEnabled = true; });
    // The private home outlives one run of the tests: count only what this run recorded.
    const Date startedAt = platform::WallClockSystem().now();
    QProcess &program = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownWindows(QStringLiteral("Today")).isEmpty(); },
                                test::desktopDeadlineMs()));
    m_session->startClient(QStringLiteral("xlogo"));
    const QString logo = m_session->waitForWindow(QStringLiteral("XLogo"));
    // The program's own window may still be taking the focus as it settles: activate xlogo
    // until it is the one in front.
    ASSERT_TRUE(m_session->activate(logo));
    // Five seconds of activity to record: shorter than the checkpoint period, so only the final
    // checkpoint can write them. This is the length of what is measured, not a wait for
    // something to happen.
    QTest::qWait(5000);

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(test::desktopDeadlineMs()));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const auto file =
        platform::HistoryLocationFiles::locateFile(platform::HistoryLocationFiles::dataHome());
    HistoryStore store = platform::openHistoryFile(file);
    double logoSeconds = 0;
    for (const ActivityInterval &interval : store.intervals(std::nullopt, false))
        if (interval.span.start >= startedAt &&
            QString::fromStdString(interval.identity->bundleID)
                .contains(QStringLiteral("xlogo"), Qt::CaseInsensitive))
            logoSeconds += interval.span.duration();
    EXPECT_GE(logoSeconds, 2.0);
    EXPECT_LE(logoSeconds, 10.0);
}

TEST_F(ProgramProcess, AFirstStartWalksTheRhythmSetupFromTheKeyboardAndKeepsTheChoice)
{
    // No settings file (the private home outlives a run): the rhythm setup opens over the
    // dashboard.
    platform::DefaultsStoreFiles store(platform::DefaultsStoreFiles::configHome());
    std::filesystem::remove(
        store.fileFor(platform::DefaultsStoreFiles::kApplicationDomain, Preferences::kKey));
    QProcess &program = start();
    QStringList sheets;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheets = shownWindows(QStringLiteral("Tarvel Focus"));
            return !sheets.isEmpty();
        },
        test::desktopDeadlineMs()));
    ASSERT_TRUE(m_session->activate(sheets.front()));
    const auto keys = [&](const QStringList &names) {
        for (const QString &name : names)
            m_session->run(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
    };
    // Continue without the breath, then on the aids page the first row (one task at a time)
    // and the fourth (timers); Return moves on.
    keys({QStringLiteral("Tab"), QStringLiteral("space")});
    keys({QStringLiteral("Tab"), QStringLiteral("space")});
    keys({QStringLiteral("Tab"),
          QStringLiteral("Tab"),
          QStringLiteral("Tab"),
          QStringLiteral("space"),
          QStringLiteral("Return")});
    // The session page: focus 25 -> 45 minutes.
    keys({QStringLiteral("Tab"), QStringLiteral("Right"), QStringLiteral("Return")});
    // The day page: 0 -> 30 -> 60 minutes; then the review, and Return saves.
    keys({QStringLiteral("Tab"),
          QStringLiteral("Right"),
          QStringLiteral("Right"),
          QStringLiteral("Return"),
          QStringLiteral("Return")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownWindows(QStringLiteral("Tarvel Focus")).isEmpty(); },
                        test::desktopDeadlineMs()));

    Preferences saved = Preferences::load(store);
    EXPECT_TRUE(saved.onboardingCompleted);
    EXPECT_DOUBLE_EQ(saved.timer.focus, 45 * 60);
    EXPECT_EQ(saved.dailyFocusMinutes, 60);
    EXPECT_TRUE(saved.taskEnabled);
    EXPECT_FALSE(saved.guidedStart);
    EXPECT_FALSE(saved.trackingEnabled);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(test::desktopDeadlineMs()));

    // The next start shows no setup; with no taskbar entry wanted it goes to the tray alone.
    saved.showInDock = false;
    saved.save(store);
    QProcess &again = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameOwned(); }, test::desktopDeadlineMs()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindows(QStringLiteral("Today")).isEmpty(); },
                                test::desktopDeadlineMs()));
    EXPECT_TRUE(shownWindows(QStringLiteral("Tarvel Focus")).isEmpty());
    again.terminate();
    ASSERT_TRUE(again.waitForFinished(test::desktopDeadlineMs()));
}

} // namespace
} // namespace ombrel
