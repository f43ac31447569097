#include "platform/linux/AnnouncerAccessible.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace ombrel;

TEST(AnnouncerAccessible, NamesItsNoticeAfterTheTextAndOutlivesItsHost)
{
    auto host = std::make_unique<QWidget>();
    platform::AnnouncerAccessible announcer(host.get());
    announcer.announce(QStringLiteral("Breathe in"));
    const auto *notice = host->findChild<QWidget *>(QStringLiteral("announcement"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->accessibleName(), QStringLiteral("Breathe in"));
    EXPECT_TRUE(notice->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Once the host is gone, announcing does nothing rather than touch a dead widget.
    host.reset();
    announcer.announce(QStringLiteral("Breathe out"));
}
