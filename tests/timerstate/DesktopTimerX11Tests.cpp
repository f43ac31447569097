#include "X11Session.h"

#include "DesktopDeadline.h"

#include <QTest>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

// The desktop timer of a real program, under openbox, as the window manager sees it.
class DesktopTimerUnderX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        return line.section(u'#', 1).trimmed();
    }

    std::unique_ptr<test::X11Session> session;
    QString window;
};

TEST_F(DesktopTimerUnderX11, StaysBelowOnEveryWorkspaceOutOfTheTaskbar)
{
    // openbox puts a window on every workspace through _NET_WM_DESKTOP alone and does not list
    // the sticky state; other managers do list it. Either way the desktop is "all".
    QString states;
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
    EXPECT_TRUE(property(QStringLiteral("_NET_WM_DESKTOP")).contains(QStringLiteral("4294967295")));
    EXPECT_TRUE(property(QStringLiteral("WM_HINTS")).contains(QStringLiteral("False")))
        << "the window asks for no keyboard input";
}

TEST_F(DesktopTimerUnderX11, ClickingItNeverActivatesIt)
{
    const QString before = activeWindow();
    session->run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"),
                  QStringLiteral("--window"),
                  window,
                  QStringLiteral("20"),
                  QStringLiteral("20"),
                  QStringLiteral("click"),
                  QStringLiteral("1")});
    QTest::qWait(300);
    const QString id = QStringLiteral("0x%1").arg(window.toULongLong(), 0, 16);
    EXPECT_NE(activeWindow(), id);
    EXPECT_EQ(activeWindow(), before);
}

} // namespace
} // namespace ombrel
