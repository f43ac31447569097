#include "RenderTest.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "TimerDisplay.h"
#include "WidgetExtension.h"
#include "WidgetWindow.h"
#include "X11Session.h"
#include "platform/linux/SharedContainerRuntimeDir.h"
#include "platform/linux/TimelineReloaderDBus.h"
#include "services/TimerStatePublisher.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

constexpr int kWaitMs = 15000;

// The window's pixels as the X server holds them, read with xwd (24-bit TrueColor, 32 bits a
// pixel, as Xvfb gives them).
QImage grabWindow(const QString &display, const QString &window)
{
    QProcess xwd;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xwd.setProcessEnvironment(environment);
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

QImage expectedCard(const std::optional<TimerDisplay> &state)
{
    static const TimerWidgetExtension widget;
    const TimerWidgetView view{
        TimerEntry{dateNow(), state}, WidgetFamily::systemMedium, ColorScheme::light};
    return test::renderScene(TimerWidgetView::size(view.family), [&](QPainter &p, QRectF bounds) {
        WidgetWindow::paintCard(p, bounds, widget, view, std::nullopt);
    });
}

TEST(WidgetHostUnderX11, ShowsWhatTheApplicationPublishesKeptBelowOnEveryWorkspace)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    // A runtime folder of this test's own, so the host starts without a state.
    test::TemporaryFolder runtime{test::TemporaryFolder::defaultBase()};
    const test::ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.path().string());
    test::X11Session session;
    // The test program itself draws offscreen; the host must not inherit that.
    session.startClient(QStringLiteral("env"),
                        {QStringLiteral("QT_QPA_PLATFORM=xcb"),
                         QStringLiteral(OMBREL_WIDGET_HOST),
                         QStringLiteral("--family"),
                         QStringLiteral("medium")});
    QString window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window = session
                         .run(QStringLiteral("xdotool"),
                              {QStringLiteral("search"),
                               QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"),
                               QStringLiteral("^Tarvel Focus$")})
                         .trimmed();
            return !window.isEmpty() && !window.contains(u'\n');
        },
        kWaitMs))
        << "the widget was never shown";

    // Nothing published yet: the face asks the user to open the timer.
    const QImage none = expectedCard(std::nullopt);
    double before = 255;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            before = distance(grabWindow(session.display(), window), none);
            return before < 2;
        },
        kWaitMs))
        << "no state: mean difference " << before;

    // The application's own writer: the file in the private container, then the reload signal.
    platform::SharedContainerRuntimeDir container;
    platform::TimelineReloaderDBus reloader(QDBusConnection::sessionBus());
    TimerStatePublisher publisher(container, reloader);
    const TimerDisplay paused{"Reading", 1500, 754, std::nullopt, true, Appearance::light};
    ASSERT_EQ(publisher.publish(paused).kind, TimerStatePublisher::Outcome::Kind::written);

    const QImage shown = expectedCard(paused);
    ASSERT_GT(distance(none, shown), 2) << "the two states must look different";
    double after = 255;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            after = distance(grabWindow(session.display(), window), shown);
            return after < 2;
        },
        kWaitMs))
        << "published state: mean difference " << after;
    if (after >= 2)
        grabWindow(session.display(), window).save(QStringLiteral("widget-host-x11.actual.png"));

    const QString states = session.run(
        QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
    EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_BELOW"))) << states.toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
        << states.toStdString();
    EXPECT_TRUE(session
                    .run(QStringLiteral("xprop"),
                         {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_DESKTOP")})
                    .contains(QStringLiteral("4294967295")))
        << "on every workspace";
}

} // namespace
} // namespace ombrel
