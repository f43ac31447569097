#include "windows/DesktopTimerPlacement.h"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using Screen = platform::ScreenList::Screen;

// A 1920 × 1080 primary screen with a 32-point panel at the top, and a 1280 × 1024 screen to its
// right with a 40-point panel at the bottom.
const Screen kPrimary{{0, 0, 1920, 1080}, {0, 32, 1920, 1048}};
const Screen kRight{{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}};

TEST(DesktopTimerPlacement, SizesFollowTheSetting)
{
    EXPECT_EQ(DesktopTimerPlacement::contentSize(DesktopWidgetSize::off), QSize());
    EXPECT_EQ(DesktopTimerPlacement::contentSize(DesktopWidgetSize::small), QSize(158, 158));
    EXPECT_EQ(DesktopTimerPlacement::contentSize(DesktopWidgetSize::medium), QSize(338, 158));
}

TEST(DesktopTimerPlacement, OpensInsetFromThePrimaryWorkArea)
{
    EXPECT_EQ(DesktopTimerPlacement::defaultOrigin({kPrimary, kRight}), QPoint(22, 54));
    EXPECT_EQ(DesktopTimerPlacement::defaultOrigin({kRight, kPrimary}), QPoint(1942, 22));
    EXPECT_EQ(DesktopTimerPlacement::defaultOrigin({}), std::nullopt);
}

TEST(DesktopTimerPlacement, KeepsTheTimerOnAScreen)
{
    const std::vector<Screen> both{kPrimary, kRight};
    struct Case
    {
        const char *name;
        QRect frame;
        std::vector<Screen> screens;
        QPoint origin;
    } cases[] = {
        {"inside stays", {400, 300, 158, 158}, both, {400, 300}},
        {"under the top panel", {400, 10, 158, 158}, both, {400, 32}},
        // Widened from small to medium near the right edge of the only screen: it now ends there.
        {"widened past the edge", {1700, 300, 338, 158}, {kPrimary}, {1582, 300}},
        {"partly off the bottom", {400, 1000, 158, 158}, both, {400, 922}},
        {"partly off the left", {-100, 300, 158, 158}, both, {0, 300}},
        {"mostly on the second screen", {3150, 900, 158, 158}, both, {3042, 826}},
        {"across both, held by the one with more", {1900, 300, 158, 158}, both, {1920, 300}},
        // Saved on a screen that is gone: onto the primary screen, not left where nobody sees it.
        {"wholly off every screen", {4000, 300, 158, 158}, both, {1762, 300}},
        {"wholly off, far away", {-90000, -90000, 338, 158}, both, {0, 32}},
        {"screen removed", {2500, 500, 158, 158}, {kPrimary}, {1762, 500}},
        {"larger than the work area", {10, 10, 3000, 2000}, {kPrimary}, {0, 32}},
        {"no screens at all", {4000, 300, 158, 158}, {}, {4000, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopTimerPlacement::keptOnScreen(c.frame, c.screens), c.origin);
    }
}

} // namespace
} // namespace ombrel
