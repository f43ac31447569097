/*
 * Checks the timer window from outside its own process, by what the X server and the window
 * manager hold for it. The fixture starts the probe program, waits for its window to become
 * visible and keeps the session and the window id for the first two tests. The last test works
 * without the fixture, since it has to set the scale variable before the client starts. The state
 * property and the window's shape are polled up to a deadline, because client and window manager
 * act in their own time.
 */
#include "ScopedEnvironment.h"
#include "X11Session.h"
#include "windows/DesktopCardWindow.h"

#include "DesktopDeadline.h"

#include <QRegion>
#include <QTest>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

// The desktop timer of a real program, under openbox, as the window manager sees it.
class DesktopTimerUnderX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves the session null, which is harmless because gtest does not run the
        // test body after a skip or a fatal failure in SetUp.
        if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        session = std::make_unique<test::X11Session>();
        session->startClient(QStringLiteral(OMBREL_DESKTOP_TIMER_PROBE));
        window = session->waitForVisibleWindow(QStringLiteral("^Tarvel Focus timer$"),
                                               test::desktopDeadlineMs());
        ASSERT_FALSE(window.isEmpty()) << "the desktop timer was never shown";
    }

    [[nodiscard]] QString property(const QString &name) const
    {
        return session->property(window, name);
    }
    [[nodiscard]] QString activeWindow() const
    {
        const QString line =
            session->run(QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        // xprop answers with a line such as "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x2800007";
        // what follows the first # is kept. A line without # gives an empty string.
        return line.section(u'#', 1).trimmed();
    }

    std::unique_ptr<test::X11Session> session;
    // The id as decimal text: toULongLong() reads base 10 and would turn a 0x form into 0.
    QString window;
};

TEST_F(DesktopTimerUnderX11, StaysBelowOnEveryWorkspaceOutOfTheTaskbar)
{
    // openbox puts a window on every workspace through _NET_WM_DESKTOP alone and does not list
    // the sticky state; other managers do list it. Either way the desktop is "all".
    QString states;
    // The lambda writes into states, so the last reading survives the wait and the checks below
    // need all three states in that one reading.
    const bool settled = QTest::qWaitFor(
        [&] {
            states = property(QStringLiteral("_NET_WM_STATE"));
            return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
        },
        test::desktopDeadlineMs());
    EXPECT_TRUE(settled) << states.toStdString();
    for (const char *state :
         {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(QString::fromLatin1(state)))
            << state << " in " << states.toStdString();
    // 4294967295 is 0xFFFFFFFF, the desktop number by which a window asks to be on all desktops.
    EXPECT_TRUE(property(QStringLiteral("_NET_WM_DESKTOP")).contains(QStringLiteral("4294967295")));
    EXPECT_TRUE(property(QStringLiteral("WM_HINTS")).contains(QStringLiteral("False")))
        << "the window asks for no keyboard input";
}

TEST_F(DesktopTimerUnderX11, ClickingItNeverActivatesIt)
{
    const QString before = activeWindow();
    // One xdotool command moves and clicks; with --window the coordinates count from the window's
    // own corner, so the click lands on the timer wherever it was placed.
    session->run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"),
                  QStringLiteral("--window"),
                  window,
                  QStringLiteral("20"),
                  QStringLiteral("20"),
                  QStringLiteral("click"),
                  QStringLiteral("1")});
    // The expected outcome is that nothing changes, so there is no condition to poll for; the
    // fixed pause gives a wrong activation time to show.
    QTest::qWait(300);
    // Converted to the hexadecimal form xprop prints: 41943047 becomes 0x2800007.
    const QString id = QStringLiteral("0x%1").arg(window.toULongLong(), 0, 16);
    // Both checks are needed: had the timer been active before the click, comparing with the
    // earlier window alone would pass.
    EXPECT_NE(activeWindow(), id);
    EXPECT_EQ(activeWindow(), before);
}

// The bounding shape of an X window and its size, both in device pixels, as the server has them.
struct ServerShape
{
    QRegion region;
    QSize size;
};

// Opens a connection of its own for each call and gives nothing when the connection fails or
// either reply is missing, for example because the window is gone.
std::optional<ServerShape> serverShape(const QString &display, const QString &window)
{
    xcb_connection_t *c = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns an object even on failure, and that object must be released too.
        xcb_disconnect(c);
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window.toULongLong());
    std::optional<ServerShape> shape;
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    xcb_shape_get_rectangles_reply_t *rectangles = xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, id, XCB_SHAPE_SK_BOUNDING), nullptr);
    if (geometry != nullptr && rectangles != nullptr) {
        shape.emplace();
        shape->size = QSize(geometry->width, geometry->height);
        const xcb_rectangle_t *r = xcb_shape_get_rectangles_rectangles(rectangles);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(rectangles); ++i)
            shape->region += QRect(r[i].x, r[i].y, r[i].width, r[i].height);
    }
    // Replies belong to the caller and are allocated with malloc; free accepts the null of a
    // failed request.
    std::free(geometry);
    std::free(rectangles);
    xcb_disconnect(c);
    return shape;
}

TEST(DesktopTimerAtTwiceTheScale, IsCutToItsCardInDevicePixels)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    // openbox composites nothing, so the card is cut to its shape.
    test::X11Session session;
    // Must be in place before the client starts, because Qt reads the variable at application
    // start.
    const test::ScopedEnvironment scale("QT_SCALE_FACTOR", "2");
    session.startClient(QStringLiteral(OMBREL_DESKTOP_TIMER_PROBE));
    const QString window = session.waitForVisibleWindow(QStringLiteral("^Tarvel Focus timer$"),
                                                        test::desktopDeadlineMs());
    ASSERT_FALSE(window.isEmpty()) << "the desktop timer was never shown";

    std::optional<ServerShape> shape;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The expected shape is computed from the size read in the same call, with the corner
            // radius doubled to match the scale of 2.
            shape = serverShape(session.display(), window);
            return shape && shape->region == DesktopCardWindow::shapeInDevicePixels(
                                                 shape->size, DesktopCardWindow::kCornerRadius * 2);
        },
        test::desktopDeadlineMs()))
        << "the window's shape is not the card's in device pixels ("
        << (shape ? shape->region.rectCount() : -1) << " rectangles)";
    // The corner steps by single device pixels: rows of the corner with an odd inset exist.
    bool oddStep = false;
    // A shape built in logical pixels and then doubled would have only even left edges, an inset
    // of 3 becoming 6, so a single odd one proves the finer steps.
    for (const QRect &band : shape->region)
        oddStep = oddStep || band.left() % 2 == 1;
    EXPECT_TRUE(oddStep) << "the corner steps by two device pixels";
}

} // namespace
} // namespace ombrel
