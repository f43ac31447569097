#include "platform/linux/WindowSystemEwmh.h"

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/IdleTimeXss.h"
#include "platform/linux/InstalledApplicationsXdg.h"
#include "platform/linux/NetWmIcon.h"
#include "services/AppIconProvider.h"

#include "DesktopDeadline.h"
#include "FileContents.h"
#include "TemporaryFolder.h"
#include "TestWindows.h"
#include "X11Session.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// xeyes asks for no keyboard focus unless told to, and a window manager activates no window
// that takes no focus.
const QStringList kTakesFocus{u"-xrm"_s, u"*input: true"_s};

// xlogo resolves through StartupWMClass, xeyes through its id, xcalc has no entry.
class WindowSystemEwmhTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        m_session = std::make_unique<test::X11Session>();
        m_windows = WindowSystemEwmh::connect(m_session->display().toStdString(), m_resolver);
        ASSERT_NE(m_windows, nullptr);
    }

    QString front() const
    {
        const auto application = m_windows->frontApplication();
        return application ? application->id : QString();
    }

    bool waitForFront(const QString &id)
    {
        return QTest::qWaitFor([&] { return front() == id; }, test::desktopDeadlineMs());
    }

    // Activates `window` through the window manager until `id` is the front application.
    bool activateUntilFront(const QString &window, const QString &id)
    {
        return m_session->activate(window, [&] { return front() == id; });
    }

    QString windowState(const QString &window)
    {
        return m_session->run(u"xprop"_s, {u"-id"_s, window, u"WM_STATE"_s});
    }

    DesktopEntryIndex m_index =
        DesktopEntryIndex::scan({QStringLiteral(OMBREL_PLATFORM_FIXTURES)}, QString());
    AppIdentityResolver m_resolver{m_index};
    std::unique_ptr<test::X11Session> m_session;
    std::unique_ptr<WindowSystemEwmh> m_windows;
};

TEST_F(WindowSystemEwmhTest, FollowsTheFrontApplicationAsTheWindowManagerSwitches)
{
    QSignalSpy changes(m_windows.get(), &WindowSystem::applicationActivated);
    m_session->startClient(u"xlogo"_s);
    const QString logo = m_session->waitForWindow(u"XLogo"_s);
    ASSERT_TRUE(activateUntilFront(logo, u"org.example.Logo"_s)) << front().toStdString();
    EXPECT_EQ(m_windows->frontApplication()->name, u"Logo Viewer"_s);
    EXPECT_GE(changes.count(), 1);

    m_session->startClient(u"xeyes"_s, kTakesFocus);
    const QString eyes = m_session->waitForWindow(u"XEyes"_s);
    ASSERT_TRUE(activateUntilFront(eyes, u"xeyes"_s)) << front().toStdString();
    EXPECT_EQ(m_windows->frontApplication()->name, u"Eyes"_s);

    // Back through the window manager's own pager request.
    const int before = changes.count();
    m_session->run(u"wmctrl"_s, {u"-i"_s, u"-a"_s, logo});
    ASSERT_TRUE(waitForFront(u"org.example.Logo"_s)) << front().toStdString();
    EXPECT_GT(changes.count(), before);

    m_session->startClient(u"xcalc"_s);
    const QString calculator = m_session->waitForWindow(u"XCalc"_s);
    ASSERT_TRUE(activateUntilFront(calculator, u"xcalc"_s)) << front().toStdString();
    EXPECT_EQ(m_windows->frontApplication()->name, u"XCalc"_s);

    const auto running = m_windows->runningApplications();
    QStringList ids;
    for (const auto &application : running)
        ids.append(application.id);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u"org.example.Logo"_s, u"xcalc"_s, u"xeyes"_s}));
}

TEST_F(WindowSystemEwmhTest, HidesUnhidesAndActivatesEveryWindowOfAnApplication)
{
    m_session->startClient(u"xlogo"_s);
    m_session->startClient(u"xlogo"_s);
    m_session->startClient(u"xeyes"_s, kTakesFocus);
    const QString eyes = m_session->waitForWindow(u"XEyes"_s);
    QStringList logos;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            logos = m_session->managedWindows(u"XLogo"_s);
            return logos.size() == 2;
        },
        test::desktopDeadlineMs()));

    m_windows->hide(u"org.example.Logo"_s);
    for (const QString &logo : logos) {
        SCOPED_TRACE(logo.toStdString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return windowState(logo).contains(u"Iconic"); },
                                    test::desktopDeadlineMs()));
    }
    EXPECT_TRUE(windowState(eyes).contains(u"Normal")) << "another application was hidden";

    m_windows->unhide(u"org.example.Logo"_s);
    for (const QString &logo : logos) {
        SCOPED_TRACE(logo.toStdString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return windowState(logo).contains(u"Normal"); },
                                    test::desktopDeadlineMs()));
    }

    ASSERT_TRUE(activateUntilFront(eyes, u"xeyes"_s));
    // On a loaded machine openbox can drop a request that comes while it is still finishing the
    // last switch, so the adapter asks again until the logo is in front (each time once).
    QDeadlineTimer deadline(test::desktopDeadlineMs());
    bool inFront = false;
    while (!inFront && !deadline.hasExpired()) {
        m_windows->activate(u"org.example.Logo"_s);
        inFront = QTest::qWaitFor([&] { return front() == u"org.example.Logo"_s; }, 1000);
    }
    EXPECT_TRUE(inFront) << front().toStdString();

    // An application that is not running is left alone, and so is everything else.
    m_windows->hide(u"org.example.NotRunning"_s);
    m_windows->activate(u"org.example.NotRunning"_s);
    QTest::qWait(200);
    EXPECT_EQ(front(), u"org.example.Logo"_s);
    for (const QString &logo : logos)
        EXPECT_TRUE(windowState(logo).contains(u"Normal"));
}

TEST_F(WindowSystemEwmhTest, NamesDialogsAndGroupMembersByTheApplicationTheyBelongTo)
{
    test::TestWindows windows(m_session->display());
    const auto maps = windows.create({"maps", "Maps", "org.gnome.Maps", {}, 0, 0, 0, true, {}});
    // A dialog with a class of its own, transient for the main window.
    const auto dialog = windows.create({"dialog", "Dialog", {}, {}, 0, maps, 0, true, {}});
    // The hidden leader of a group names the application for every window in it.
    const auto leader = windows.create({"xlogo", "XLogo", {}, {}, 0, 0, 0, false, {}});
    const auto member = windows.create({"member", "Member", {}, {}, 0, 0, leader, true, {}});
    // A client on another host: its process id means nothing here.
    const auto remote =
        windows.create({"remote", "Remote", {}, "elsewhere.example", 4242, 0, 0, true, {}});
    const auto local = windows.create({"local", "Local", {}, {}, 4343, 0, 0, true, {}});

    struct Case
    {
        const char *what;
        std::uint32_t window;
        QString id;
        QString name;
        qint64 pid;
    };
    const Case cases[] = {
        {"the GTK application id", maps, u"org.gnome.Maps"_s, u"Maps"_s, 0},
        {"a transient dialog", dialog, u"org.gnome.Maps"_s, u"Maps"_s, 0},
        {"a member of a window group", member, u"org.example.Logo"_s, u"Logo Viewer"_s, 0},
        {"a client on another host", remote, u"remote"_s, u"Remote"_s, 0},
        {"a client on this host", local, u"local"_s, u"Local"_s, 4343},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString window = QString::number(c.window);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !m_session->run(u"xprop"_s, {u"-id"_s, window, u"WM_STATE"_s}).isEmpty();
            },
            test::desktopDeadlineMs()));
        // Asked until it is in front: a request made while openbox is still taking the window
        // on is dropped, and asked once the test waited for nothing.
        ASSERT_TRUE(m_session->activate(window, [&] {
            const auto front = m_windows->frontApplication();
            return front && front->id == c.id && front->pid == c.pid;
        })) << front().toStdString();
        EXPECT_EQ(m_windows->frontApplication()->name, c.name);
    }
}

// Openbox writes an icon of its own onto a window that has none or an unusable one, so only
// usable icons are seen here.
TEST_F(WindowSystemEwmhTest, TheIconOfAWindowStandsInForAnApplicationWithoutAnEntry)
{
    const auto append = [](std::vector<std::uint32_t> &value, std::uint32_t side, QRgb colour) {
        value.insert(value.end(), {side, side});
        value.resize(value.size() + std::size_t{side} * side, colour);
    };
    // Two sizes in two colours, so the size asked for shows which one was taken.
    std::vector<std::uint32_t> icon;
    append(icon, 16, 0xffff0000);
    append(icon, 32, 0xff0000ff);
    // The largest image fills the read, so the image after it is never seen.
    std::vector<std::uint32_t> large;
    append(large, kMaxWindowIconSide, 0xff00ff00);
    append(large, 16, 0xffff0000);
    test::TestWindows windows(m_session->display());
    windows.create({"scratch", "Scratch", {}, {}, 0, 0, 0, true, icon});
    windows.create({"poster", "Poster", {}, {}, 0, 0, 0, true, large});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QStringList ids;
            for (const auto &application : m_windows->runningApplications())
                ids.append(application.id);
            return ids.contains(u"scratch"_s) && ids.contains(u"poster"_s);
        },
        test::desktopDeadlineMs()));

    AppIconProvider provider([](std::stop_token stop) {
        return InstalledApplicationsXdg({{QStringLiteral(OMBREL_PLATFORM_FIXTURES)}, {}, {}, {}})
            .scan(stop);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.hasIndex(); }, test::desktopDeadlineMs()));
    provider.watch(m_windows.get());

    const AppPresentation scratch = provider.presentation(u"scratch"_s);
    EXPECT_EQ(scratch.name, u"Scratch"_s);
    ASSERT_TRUE(scratch.icon.has_value());
    EXPECT_EQ(scratch.icon->availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    EXPECT_EQ(scratch.icon->pixmap(16).toImage().pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(scratch.icon->pixmap(32).toImage().pixel(8, 8), qRgb(0, 0, 255));

    const AppPresentation poster = provider.presentation(u"poster"_s);
    ASSERT_TRUE(poster.icon.has_value());
    EXPECT_EQ(poster.icon->availableSizes(), (QList<QSize>{{1024, 1024}}));
    EXPECT_EQ(poster.icon->pixmap(16).toImage().pixel(8, 8), qRgb(0, 255, 0));

    // An adapter that has not listed the applications yet looks at every window itself.
    const auto fresh = WindowSystemEwmh::connect(m_session->display().toStdString(), m_resolver);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->applicationIcon(u"scratch"_s).availableSizes(),
              (QList<QSize>{{16, 16}, {32, 32}}));
    EXPECT_TRUE(fresh->applicationIcon(u"org.example.NotRunning"_s).isNull());
}

TEST_F(WindowSystemEwmhTest, OpensAnEntryWithItsArgumentsAndNoShell)
{
    test::TemporaryFolder folder;
    const auto applications = folder.path() / "applications";
    const auto marker = folder.path() / "made $(echo by a shell) `x`";
    // The quoting of the Exec line, with a backslash doubled once for the string value.
    test::writeBytes(applications / "org.example.Touch.desktop",
                     "[Desktop Entry]\nType=Application\nName=Touch\nExec=touch \"" +
                         (folder.path() / "made \\\\$(echo by a shell) \\\\`x\\\\`").string() +
                         "\"\n");
    const DesktopEntryIndex index =
        DesktopEntryIndex::scan({QString::fromStdString(applications.string())}, QString());
    const AppIdentityResolver resolver(index);
    auto windows = WindowSystemEwmh::connect(m_session->display().toStdString(), resolver);
    ASSERT_NE(windows, nullptr);

    ASSERT_TRUE(windows->open(u"org.example.Touch"_s));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, test::desktopDeadlineMs()))
        << "expected " << marker;
    EXPECT_FALSE(windows->open(u"org.example.Missing"_s));
}

TEST_F(WindowSystemEwmhTest, ReadsIdleTimeAndSeesInputEndIt)
{
    auto idle = IdleTimeXss::connect(m_session->display().toStdString());
    ASSERT_NE(idle, nullptr);
    m_session->run(u"xdotool"_s, {u"mousemove"_s, u"10"_s, u"10"_s});
    std::optional<double> before;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            before = idle->idleSeconds(300.0);
            return before && *before >= 1.0;
        },
        test::desktopDeadlineMs()));
    EXPECT_LT(*before, 30.0);

    m_session->run(u"xdotool"_s, {u"mousemove"_s, u"200"_s, u"200"_s});
    const auto after = idle->idleSeconds(300.0);
    ASSERT_TRUE(after.has_value());
    EXPECT_LT(*after, 1.0);
}

TEST(WindowSystemEwmh, RefusesADisplayWithoutAServer)
{
    const DesktopEntryIndex index;
    const AppIdentityResolver resolver(index);
    EXPECT_EQ(WindowSystemEwmh::connect(":4095", resolver), nullptr);
    EXPECT_EQ(IdleTimeXss::connect(":4095"), nullptr);
}

} // namespace
} // namespace ombrel::platform
