/*
 * Runs the portal-backed colour scheme against a fake settings portal on a private D-Bus daemon. A
 * client starts as light, takes the portal's answer once the event loop delivers it, and then
 * follows change signals, so the tests wait for changed before reading the new scheme. Without a
 * running daemon the fixture's tests are skipped, while the mapping of values is still tested.
 */
#include "FakeSettingsPortal.h"
#include "PrivateBus.h"
#include "platform/linux/SystemColorSchemePortal.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace ombrel;
using platform::SystemColorSchemePortal;

namespace {

class ColorSchemePortal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        ASSERT_TRUE(portal.isServing());
    }

    // Declared before the portal because the portal is built on it; destruction in reverse order
    // then keeps the bus alive until the portal is gone.
    test::PrivateBus bus;
    test::FakeSettingsPortal portal{bus};
};

const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

} // namespace

TEST(ColorSchemePortalValue, NamesTheSchemeOnlyForTheKnownNumbers)
{
    using Expected = std::optional<ColorScheme>;
    struct Case
    {
        const char *label;
        QVariant value;
        Expected scheme;
    };
    // The kind of value matters, not just what it converts to: QVariant can turn the text 1 and
    // true into the number 1, yet both must give no scheme. Zero gives light, whereas 3 gives
    // nothing.
    const Case cases[] = {
        {"uint 1", QVariant(1u), ColorScheme::dark},
        {"uint 2", QVariant(2u), ColorScheme::light},
        {"uint 0", QVariant(0u), ColorScheme::light},
        {"int 1", QVariant(1), ColorScheme::dark},
        {"uint 3", QVariant(3u), std::nullopt},
        {"text 1", QVariant(QStringLiteral("1")), std::nullopt},
        {"bool", QVariant(true), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SystemColorSchemePortal::fromPortalValue(c.value), c.scheme);
    }
}

TEST_F(ColorSchemePortal, ReadsTheDesktopSchemeAndFollowsItsChanges)
{
    portal.set(kGroup, kKey, QVariant(1u));
    SystemColorSchemePortal scheme(bus.connect(QStringLiteral("client")));
    // Attached before the event loop runs, so the first answer cannot arrive unseen. Until then
    // current is light even though the portal already holds 1.
    QSignalSpy changed(&scheme, &platform::SystemColorScheme::changed);
    EXPECT_EQ(scheme.current(), ColorScheme::light);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(scheme.current(), ColorScheme::dark);

    portal.change(QStringLiteral("org.gnome.desktop.interface"), kKey, QVariant(2u));
    portal.change(kGroup, kKey, QVariant(2u));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(scheme.current(), ColorScheme::light);

    // A value of the wrong kind leaves the scheme as it was.
    portal.change(kGroup, kKey, QVariant(QStringLiteral("dark")));
    // D-Bus keeps the order of messages from one sender, so when this change arrives the text
    // value sent before it has been delivered as well.
    portal.change(kGroup, kKey, QVariant(1u));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(scheme.current(), ColorScheme::dark);
}

TEST_F(ColorSchemePortal, ADesktopWithoutTheSettingOrWithoutAPortalStaysLight)
{
    SystemColorSchemePortal unset(bus.connect(QStringLiteral("client-unset")));
    QSignalSpy changed(&unset, &platform::SystemColorScheme::changed);
    portal.leave();
    SystemColorSchemePortal noPortal(bus.connect(QStringLiteral("client-no-portal")));
    // No connection was opened under this name, so the object gets a disconnected bus and must
    // still answer light.
    SystemColorSchemePortal noBus{QDBusConnection(QStringLiteral("never-connected"))};
    // There is no signal to wait for when none is expected. Running the event loop for 200 ms
    // gives an unwanted change the chance to show up.
    QTest::qWait(200);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(unset.current(), ColorScheme::light);
    EXPECT_EQ(noPortal.current(), ColorScheme::light);
    EXPECT_EQ(noBus.current(), ColorScheme::light);
}
