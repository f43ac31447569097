#include "BlockerOnDisplay.h"
#include "DesktopDeadline.h"
#include "X11Main.h"

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/WindowSystemEwmh.h"
#include "services/AppBlocker.h"
#include "windows/PausePanel.h"
#include "windows/PauseScene.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

const QString kLogo = u"org.example.Logo"_s;
const QString kPanelTitle = u"Tarvel Focus pause"_s;

// The real window system and pause panels on the private display, with the model on the
// harness's fake clocks: xlogo is listed, xeyes is not.
class BlockerUnderX11 : public test::BlockerOnDisplay
{
protected:
    void SetUp() override
    {
        test::BlockerOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) {
            p.blocking.enabled = true;
            p.blocking.apps = {{kLogo.toStdString(), "Logo Viewer"}};
        }));
        QCoreApplication::processEvents();
    }

    // The pause panel as the X server sees it; empty when there is none.
    QString panelInfo()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowTitle() == kPanelTitle && widget->isVisible()) {
                return session->run(u"xwininfo"_s, {u"-id"_s, QString::number(widget->winId())});
            }
        }
        return {};
    }

    // The window manager's active window, as the X server holds it now.
    unsigned long long activeWindow()
    {
        return session->run(u"xdotool"_s, {u"getactivewindow"_s}).trimmed().toULongLong(nullptr, 0);
    }

    QString frontId() const
    {
        const auto front = windows->frontApplication();
        return front ? front->id : QString();
    }
};

TEST_F(BlockerUnderX11, HidesARealClientAndCoversItWhenItComesBack)
{
    session->startClient(u"xlogo"_s);
    session->startClient(u"xeyes"_s, {u"-xrm"_s, u"*input: true"_s});
    const QString logo = session->waitForWindow(u"XLogo"_s);
    const QString eyes = session->waitForWindow(u"XEyes"_s);
    session->run(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, eyes});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return frontId() == u"xeyes"_s; }, test::desktopDeadlineMs()));

    // The session begins: the logo is iconified, the eyes are left alone.
    h.model->startFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wmState(logo).contains(u"Iconic"_s); },
                                test::desktopDeadlineMs()));
    EXPECT_TRUE(wmState(eyes).contains(u"Normal"_s));
    h.advance(2.0);
    EXPECT_FALSE(blocker->covered());

    // The user brings the logo back through the window manager: the panel covers it.
    session->run(u"xdotool"_s, {u"windowactivate"_s, logo});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return blocker->covered().has_value(); }, test::desktopDeadlineMs()));
    EXPECT_EQ(blocker->covered()->id, kLogo.toStdString());
    ASSERT_TRUE(blocker->isPanelOpen());
    QString info;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            info = panelInfo();
            return info.contains(u"IsViewable"_s);
        },
        test::desktopDeadlineMs()))
        << info.toStdString();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(info.contains(u"Override Redirect State: yes"_s)) << info.toStdString();
    EXPECT_TRUE(info.contains(u"Width: %1"_s.arg(screen.width()))) << info.toStdString();
    EXPECT_TRUE(info.contains(u"Height: %1"_s.arg(screen.height()))) << info.toStdString();
    // ... and hides it again at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(logo).contains(u"Iconic"_s); },
                                test::desktopDeadlineMs()));

    // The window manager moves the focus on to the eyes within the settling time (real time is
    // an instant of the fake clock): the cover holds once that time has passed. Our panel never
    // becomes the window manager's active window, so nothing removes the cover afterwards.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return frontId() == u"xeyes"_s; }, test::desktopDeadlineMs()));
    // The blocker hears of the activation through a queued call, posted as the window system
    // saw it: delivered now, before the fake clock moves on.
    QCoreApplication::sendPostedEvents();
    h.advance(2.0);
    EXPECT_TRUE(blocker->isPanelOpen());
    EXPECT_EQ(activeWindow(), eyes.toULongLong(nullptr, 0));
    EXPECT_EQ(frontId(), u"xeyes"_s);

    // Escape reaches the scene through the keyboard grab and leads back to the session.
    session->run(u"xdotool"_s, {u"key"_s, u"Escape"_s});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !blocker->isPanelOpen(); }, test::desktopDeadlineMs()));
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
    h.advance(0.3);
    EXPECT_FALSE(blocker->covered());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelInfo().isEmpty(); }, test::desktopDeadlineMs()));
    EXPECT_TRUE(wmState(logo).contains(u"Iconic"_s));
}

TEST_F(BlockerUnderX11, OpenAnywayBringsTheRealClientBack)
{
    session->startClient(u"xlogo"_s);
    const QString logo = session->waitForWindow(u"XLogo"_s);
    h.model->startFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wmState(logo).contains(u"Iconic"_s); },
                                test::desktopDeadlineMs()));
    h.advance(2.0);
    session->run(u"xdotool"_s, {u"windowactivate"_s, logo});
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocker->isPanelOpen(); }, test::desktopDeadlineMs()));
    // Covered, the logo is hidden again; then the settling time passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wmState(logo).contains(u"Iconic"_s); },
                                test::desktopDeadlineMs()));
    h.advance(2.0);

    blocker->openAnyway();
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::paused);
    EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(logo).contains(u"Normal"_s); },
                                test::desktopDeadlineMs()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frontId() == kLogo; }, test::desktopDeadlineMs()));
    // The logo in front is the window manager's active window, and after the settling time it
    // stays uncovered: opened anyway, it is left alone for the rest of the session.
    EXPECT_EQ(activeWindow(), logo.toULongLong(nullptr, 0));
    h.advance(0.3);
    EXPECT_FALSE(blocker->covered());
    EXPECT_FALSE(blocker->isPanelOpen());
}

} // namespace
} // namespace ombrel
