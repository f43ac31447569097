/*
 * Checks how the desktop's animation settings become one answer, reduceMotion(). The two
 * conversion functions are tested on plain values, then a MotionPreferencePortal is connected to a
 * fake settings portal on a private bus, where its first answer and later changes arrive through
 * the event loop. Without a portal or a bus, motion stays allowed.
 */
#include "FakeSettingsPortal.h"
#include "PrivateBus.h"
#include "platform/linux/MotionPreferencePortal.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ombrel;
using platform::MotionPreferencePortal;

namespace {

const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

class MotionPortal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running, so a machine without the daemon
        // reports no failure.
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        ASSERT_TRUE(portal.isServing());
    }

    // Declared before the portal, which is built on this bus and destroyed before it.
    test::PrivateBus bus;
    test::FakeSettingsPortal portal{bus};
};

} // namespace

TEST(MotionPortalValue, ReadsEachDesktopsSettingByItsKind)
{
    struct Case
    {
        const char *label;
        std::optional<bool> gnome;
        std::optional<bool> kde;
        QVariant value;
    };
    // The kind of the value decides before its content: the text "false" would convert to a bool,
    // yet neither function takes it. No value at all means that the desktop has no say.
    const Case cases[] = {
        {"false", true, std::nullopt, QVariant(false)},
        {"true", false, std::nullopt, QVariant(true)},
        {"0.0", std::nullopt, true, QVariant(0.0)},
        {"0.5", std::nullopt, false, QVariant(0.5)},
        {"int 0", std::nullopt, true, QVariant(0)},
        {"text", std::nullopt, std::nullopt, QVariant(QStringLiteral("false"))},
        {"nothing", std::nullopt, std::nullopt, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MotionPreferencePortal::gnomeAsksToReduce(c.value), c.gnome);
        EXPECT_EQ(MotionPreferencePortal::kdeAsksToReduce(c.value), c.kde);
    }
}

TEST_F(MotionPortal, EitherDesktopAskingReducesMotionAndChangesAreFollowed)
{
    portal.set(kGnome, kGnomeKey, QVariant(false));
    MotionPreferencePortal motion(bus.connect(QStringLiteral("motion-client")));
    QSignalSpy changed(&motion, &platform::MotionPreference::changed);
    // Motion is allowed until the portal's answer has been processed, even though the setting
    // already asks to reduce it.
    EXPECT_FALSE(motion.reduceMotion());
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(motion.reduceMotion());

    portal.change(kGnome, kGnomeKey, QVariant(true));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(motion.reduceMotion());

    // GNOME still allows animations at this point, so the KDE setting alone is enough.
    portal.change(kKde, kKdeKey, QVariant(0.0));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(motion.reduceMotion());
    // One signal for each change of the answer: the first reading and the two that follow.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(MotionPortal, WithoutAPortalMotionIsAllowed)
{
    portal.leave();
    MotionPreferencePortal noPortal(bus.connect(QStringLiteral("motion-no-portal")));
    MotionPreferencePortal noBus{QDBusConnection(QStringLiteral("never-connected"))};
    // No signal is expected, so there is nothing to wait for; the pause gives a late answer time
    // to arrive.
    QTest::qWait(200);
    EXPECT_FALSE(noPortal.reduceMotion());
    EXPECT_FALSE(noBus.reduceMotion());
}
