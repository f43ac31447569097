#include "TemporaryFolder.h"
#include "TestEnvironment.h"
#include "X11Session.h"
#include "platform/linux/DefaultsStoreFiles.h"
#include "platform/linux/HistoryLocationFiles.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/WallClockSystem.h"
#include "store/HistoryStore.h"
#include "store/Preferences.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace ombrel {
namespace {

using test::X11Session;

constexpr int kWaitMs = 15000;

// A display with a window manager and a tray host, and the settings of a user who finished the
// onboarding, so that the dashboard goes to the tray at launch.
class ProgramProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ctest runs the tests of this program side by side, and each saves the user's
        // settings before it starts the program: every test gets folders of its own.
        const char *home = std::getenv("HOME");
        ASSERT_NE(home, nullptr);
        test::enterTestEnvironment(std::filesystem::path(home).parent_path() / "process" /
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const QString missing = X11Session::missingProgram();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            GTEST_SKIP() << "trayer is not installed";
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
    }

    static void saveSettings(const std::function<void(Preferences &)> &change)
    {
        Preferences preferences;
        preferences.onboardingCompleted = true;
        change(preferences);
        platform::DefaultsStoreFiles store(platform::DefaultsStoreFiles::configHome());
        preferences.save(store);
    }

    QProcess &start(const QStringList &arguments = {})
    {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = m_session->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(OMBREL_PROGRAM), arguments);
        EXPECT_TRUE(program->waitForStarted(kWaitMs));
        m_programs.push_back(std::move(program));
        return *m_programs.back();
    }

    // The ids of the shown windows whose title starts with `title`.
    QStringList shownWindows(const QString &title)
    {
        return m_session->visibleWindows({QStringLiteral("--name"), QStringLiteral("^") + title});
    }

    bool activate(const QString &window)
    {
        m_session->run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), window});
        QTest::qWait(300);
        const QString active =
            m_session->run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        // wmctrl names windows in hexadecimal, xdotool in decimal.
        return active.trimmed().toULongLong(nullptr, 0) == window.trimmed().toULongLong(nullptr, 0);
    }

    static bool nameOwned()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.ombrel.Ombrel"));
    }

    std::unique_ptr<X11Session> m_session;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

TEST_F(ProgramProcess, ASecondLaunchShowsTheFirstsDashboardAndExits)
{
    saveSettings([](Preferences &p) { p.showInDock = false; });
    QProcess &first = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameOwned(); }, kWaitMs));
    // With a tray, and nothing that needs the user, the dashboard leaves at launch.
    QTest::qWait(1500);
    // A loaded machine may still be between the show and the hide.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownWindows(QStringLiteral("Today")).isEmpty(); }, kWaitMs));

    QProcess &second = start();
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !shownWindows(QStringLiteral("Today")).isEmpty(); }, kWaitMs));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(ProgramProcess, APreviewBesideTheRealCopyLeavesItsBrowserSocketAlone)
{
    saveSettings([](Preferences &p) { p.showInDock = false; });
    // A socket's path has room for about a hundred bytes, fewer than the test's own folders take.
    const test::TemporaryFolder folder{"/tmp"};
    ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    const std::filesystem::path socket = folder.path() / "ombrel" / "browser.sock";
    QProcess &real = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(socket); }, kWaitMs));
    // The real copy's dashboard leaves at launch, so a dashboard on screen later is the preview's.
    QTest::qWait(1500);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shownWindows(QStringLiteral("Today")).isEmpty(); }, kWaitMs));
    struct stat before
    {
    };
    ASSERT_EQ(::stat(socket.c_str(), &before), 0);

    QProcess &preview = start({QStringLiteral("--preview")});
    // The preview's dashboard stays on screen; once it is there the preview is fully up.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !shownWindows(QStringLiteral("Today")).isEmpty(); }, kWaitMs));
    preview.terminate();
    ASSERT_TRUE(preview.waitForFinished(kWaitMs));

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
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !shownWindows(QStringLiteral("Today")).isEmpty(); }, kWaitMs));
    m_session->startClient(QStringLiteral("xlogo"));
    const QString logo = m_session->waitForWindow(QStringLiteral("XLogo"));
    // The program's own window may still be taking the focus as it settles: activate xlogo
    // until it is the one in front.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activate(logo); }, kWaitMs));
    // Shorter than the checkpoint period: only the final checkpoint can write this activity.
    QTest::qWait(5000);

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(kWaitMs));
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
        kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activate(sheets.front()); }, kWaitMs));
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
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownWindows(QStringLiteral("Tarvel Focus")).isEmpty(); }, kWaitMs));

    Preferences saved = Preferences::load(store);
    EXPECT_TRUE(saved.onboardingCompleted);
    EXPECT_DOUBLE_EQ(saved.timer.focus, 45 * 60);
    EXPECT_EQ(saved.dailyFocusMinutes, 60);
    EXPECT_TRUE(saved.taskEnabled);
    EXPECT_FALSE(saved.guidedStart);
    EXPECT_FALSE(saved.trackingEnabled);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(kWaitMs));

    // The next start shows no setup; with no taskbar entry wanted it goes to the tray alone.
    saved.showInDock = false;
    saved.save(store);
    QProcess &again = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameOwned(); }, kWaitMs));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownWindows(QStringLiteral("Today")).isEmpty(); }, kWaitMs));
    EXPECT_TRUE(shownWindows(QStringLiteral("Tarvel Focus")).isEmpty());
    again.terminate();
    ASSERT_TRUE(again.waitForFinished(kWaitMs));
}

} // namespace
} // namespace ombrel
