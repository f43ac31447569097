#include "DesktopDeadline.h"
#include "RenderTest.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "TimerDisplay.h"
#include "WidgetExtension.h"
#include "WidgetWindow.h"
#include "X11Session.h"
#include "platform/TimelineReloader.h"
#include "platform/linux/SharedContainerRuntimeDir.h"
#include "platform/linux/TimelineReloaderDBus.h"
#include "services/TimerStatePublisher.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include <signal.h>

namespace ombrel {
namespace {

// The window's pixels as the X server holds them, read with xwd (24-bit TrueColor, 32 bits a
// pixel, as Xvfb gives them).
QImage grabWindow(const test::X11Session &session, const QString &window)
{
    QProcess xwd;
    xwd.setProcessEnvironment(session.environment());
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), window});
    if (!xwd.waitForFinished(10000) || xwd.exitCode() != 0)
        return {};
    const QByteArray dump = xwd.readAllStandardOutput();
    auto field = [&](int i) {
        return dump.size() >= (i + 1) * 4
                   ? qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(dump.constData()) +
                                             4 * i)
                   : 0u;
    };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qsizetype start = headerSize + colours * 12;
    if (bitsPerPixel != 32 || dump.size() < start + qsizetype(bytesPerLine) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y)
        for (quint32 x = 0; x < width; ++x) {
            const auto *p = reinterpret_cast<const uchar *>(dump.constData()) + start +
                            y * bytesPerLine + x * 4;
            const quint32 pixel =
                byteOrder == 0 ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
            image.setPixel(int(x), int(y), 0xFF000000u | (pixel & 0xFFFFFFu));
        }
    return image;
}

// The mean channel difference between the window and the card as it should look, over the
// card's fully covered pixels (the corners show the desktop behind).
double distance(const QImage &window, const QImage &expected)
{
    if (window.size() != expected.size())
        return 255;
    double sum = 0;
    long count = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            if (qAlpha(e) != 255)
                continue;
            sum += test::pixelDistance(e, window.pixel(x, y) | 0xFF000000u);
            ++count;
        }
    return count ? sum / double(count) : 255;
}

// The medium card as the host should draw it: `state` read at `date`, the live countdown (if any)
// redrawn at `countdownAt`.
QImage expectedCard(const std::optional<TimerDisplay> &state,
                    Date date = dateNow(),
                    std::optional<Date> countdownAt = std::nullopt)
{
    static const TimerWidgetExtension widget;
    const TimerWidgetView view{
        TimerEntry{date, state}, WidgetFamily::systemMedium, ColorScheme::light};
    return test::renderScene(TimerWidgetView::size(view.family), [&](QPainter &p, QRectF bounds) {
        WidgetWindow::paintCard(p, bounds, widget, view, countdownAt);
    });
}

// The card of the running `state` (read at `readAt`) showing `left` whole seconds to go.
QImage countingCard(const TimerDisplay &state, Date readAt, int left)
{
    return expectedCard(state, readAt, *state.deadline - left + 0.5);
}

// Starts the host with the medium family and waits for its window.
QString startHost(test::X11Session &session)
{
    // The test program itself draws offscreen; the host must not inherit that.
    session.startClient(QStringLiteral("env"),
                        {QStringLiteral("QT_QPA_PLATFORM=xcb"),
                         QStringLiteral(OMBREL_WIDGET_HOST),
                         QStringLiteral("--family"),
                         QStringLiteral("medium")});
    return session.waitForVisibleWindow(QStringLiteral("^Tarvel Focus$"),
                                        test::desktopDeadlineMs());
}

TEST(WidgetHostUnderX11, ShowsTheRunningTimerTheApplicationPublishesOnItsReloadSignal)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    // The runtime folder is a link. The host watches the folder that the link names when it
    // starts; the link is then turned to another folder, where the application publishes. So
    // only the reload signal, not the watch, can tell the host of the new state.
    test::TemporaryFolder base{test::TemporaryFolder::defaultBase()};
    const std::filesystem::path runtime = base.path() / "run";
    for (const char *folder : {"watched", "published"}) {
        std::filesystem::create_directory(base.path() / folder);
        std::filesystem::permissions(base.path() / folder, std::filesystem::perms::owner_all);
    }
    std::filesystem::create_directory_symlink("watched", runtime);
    const test::ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.string());
    test::X11Session session;
    const QString window = startHost(session);
    ASSERT_FALSE(window.isEmpty()) << "the widget was never shown";
    const auto grab = [&] {
        return grabWindow(session, window);
    };

    // Nothing published yet: the face asks the user to open the timer.
    const QImage none = expectedCard(std::nullopt);
    double before = 255;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            before = distance(grab(), none);
            return before < 2;
        },
        test::desktopDeadlineMs()))
        << "no state: mean difference " << before;

    const std::filesystem::path turned = base.path() / "run.new";
    std::filesystem::create_directory_symlink("published", turned);
    std::filesystem::rename(turned, runtime);
    platform::SharedContainerRuntimeDir container;

    // A state written without the signal stays unseen.
    platform::NullTimelineReloader noSignal;
    TimerStatePublisher quiet(container, noSignal);
    const TimerDisplay paused{"Reading", 1500, 754, std::nullopt, true, Appearance::light};
    ASSERT_EQ(quiet.publish(paused).kind, TimerStatePublisher::Outcome::Kind::written);
    ASSERT_GT(distance(none, expectedCard(paused)), 2) << "the two states must look different";
    QTest::qWait(1500);
    EXPECT_LT(distance(grab(), none), 2) << "the host took up a state nobody signalled";

    // The application's own writer: a running timer in the container, then the reload signal.
    platform::TimelineReloaderDBus reloader(QDBusConnection::sessionBus());
    TimerStatePublisher publisher(container, reloader);
    const Date publishedAt = dateNow();
    const TimerDisplay running{"Focus", 1500, 754, publishedAt + 754, false, Appearance::light};
    ASSERT_EQ(publisher.publish(running).kind, TimerStatePublisher::Outcome::Kind::written);

    // The seconds left that the window shows, if it shows the running timer: the count whose
    // card is nearest to the window's pixels, when it matches them. The right card is about
    // 0.002 away, one a second off about 0.5.
    constexpr double kSameCard = 0.25;
    for (int left = 754; left > 740; --left)
        ASSERT_GT(distance(countingCard(running, publishedAt, left),
                           countingCard(running, publishedAt, left - 1)),
                  kSameCard)
            << "one second less must show at " << left;
    double nearest = 255;
    const auto secondsShown = [&]() -> std::optional<int> {
        const Date from = dateNow();
        const QImage shown = grab();
        const Date to = dateNow();
        // The window may still show the second before the grab began.
        const int most = int(std::ceil(*running.deadline - from)) + 1;
        const int least = int(std::ceil(*running.deadline - to));
        nearest = 255;
        std::optional<int> best;
        for (int left = least; left <= most; ++left)
            if (const double d = distance(shown, countingCard(running, publishedAt, left));
                d < nearest) {
                nearest = d;
                best = left;
            }
        return nearest < kSameCard ? best : std::nullopt;
    };
    std::optional<int> first;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            first = secondsShown();
            return first.has_value();
        },
        test::desktopDeadlineMs()))
        << "the running timer: mean difference " << nearest;
    if (!first) {
        grab().save(QStringLiteral("widget-host-x11.actual.png"));
        return;
    }
    EXPECT_LE(*first, 754);
    // The card goes on counting down by itself.
    std::optional<int> later;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            later = secondsShown();
            return later && *later <= *first - 2;
        },
        test::desktopDeadlineMs()))
        << "the countdown stayed at " << later.value_or(-1) << " from " << *first;
}

TEST(WidgetHostUnderX11, StaysBelowOnEveryWorkspaceOutOfTheTaskbar)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    test::X11Session session;
    const QString window = startHost(session);
    ASSERT_FALSE(window.isEmpty()) << "the widget was never shown";

    // openbox keeps only the states it knows, and the sticky state is not one of them: it puts
    // a window on every workspace through _NET_WM_DESKTOP alone (what the host asks for is
    // checked on a bare server below).
    QString states;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            states = session.property(window, QStringLiteral("_NET_WM_STATE"));
            return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
        },
        test::desktopDeadlineMs()))
        << states.toStdString();
    for (const char *state :
         {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(QString::fromLatin1(state)))
            << state << " in " << states.toStdString();
    EXPECT_TRUE(session.property(window, QStringLiteral("_NET_WM_DESKTOP"))
                    .contains(QStringLiteral("4294967295")));

    // On another workspace the widget is still shown, and an ordinary window is not.
    session.startClient(QStringLiteral("xlogo"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !session.visibleWindows({QStringLiteral("--class"), QStringLiteral("xlogo")})
                        .isEmpty();
        },
        test::desktopDeadlineMs()));
    session.run(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QStringLiteral("2")});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return session.visibleWindows({QStringLiteral("--class"), QStringLiteral("xlogo")})
                .isEmpty();
        },
        test::desktopDeadlineMs()))
        << "the workspace did not change";
    EXPECT_TRUE(session.visibleWindows({QStringLiteral("--name"), QStringLiteral("^Tarvel Focus$")})
                    .contains(window));
}

TEST(WidgetHostOnABareXServer, AsksToBeStickyBelowAndOutOfTheTaskbarAndPager)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    // Without a manager the window keeps what the host set, so this is what any manager is asked.
    test::X11Session session(test::X11Session::Manager::none);
    const QString window = startHost(session);
    ASSERT_FALSE(window.isEmpty()) << "the widget was never shown";
    const QString states = session.property(window, QStringLiteral("_NET_WM_STATE"));
    for (const char *state : {"_NET_WM_STATE_STICKY",
                              "_NET_WM_STATE_BELOW",
                              "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(QString::fromLatin1(state)))
            << state << " in " << states.toStdString();
    EXPECT_TRUE(session.property(window, QStringLiteral("_NET_WM_DESKTOP"))
                    .contains(QStringLiteral("4294967295")));
}

// Asked to end by a signal, the host quits through its event loop: it exits normally with
// status 0, not killed by the signal, for each of the signals that ask a program to end.
TEST(WidgetHostUnderX11, QuitsNormallyWhenAskedToEnd)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    test::X11Session session;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        QProcess host;
        QProcessEnvironment environment = session.environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(OMBREL_WIDGET_HOST),
                   {QStringLiteral("--family"), QStringLiteral("small")});
        ASSERT_TRUE(host.waitForStarted(test::desktopDeadlineMs()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !session
                            .visibleWindows(
                                {QStringLiteral("--pid"), QString::number(host.processId())})
                            .isEmpty();
            },
            test::desktopDeadlineMs()))
            << "the widget was never shown";
        ASSERT_EQ(::kill(pid_t(host.processId()), signal), 0);
        ASSERT_TRUE(host.waitForFinished(test::desktopDeadlineMs())) << "the host did not end";
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), 0);
    }
}

} // namespace
} // namespace ombrel
