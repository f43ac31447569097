#pragma once

#include "platform/OwnWindowHints.h"
#include "platform/ScreenList.h"
#include "platform/TaskbarPresence.h"

#include <QWindow>

#include <vector>

namespace ombrel::test {

// Screens as the test lays them out, the primary first.
class FakeScreenList final : public platform::ScreenList
{
public:
    std::vector<Screen> list;
    [[nodiscard]] std::vector<Screen> screens() const override { return list; }
};

// Records which windows were given which hints.
class FakeOwnWindowHints final : public platform::OwnWindowHints
{
public:
    std::vector<QWindow *> desktopPanels;
    std::vector<std::pair<QWindow *, bool>> taskbar;
    bool translucency = true;

    void makeDesktopPanel(QWindow &window) override { desktopPanels.push_back(&window); }
    void setShownInTaskbar(QWindow &window, bool shown) override
    {
        taskbar.emplace_back(&window, shown);
    }
    [[nodiscard]] bool showsTranslucency() const override { return translucency; }
    [[nodiscard]] bool setShapeInDevicePixels(QWindow &, const QRegion &) override { return false; }
};

// A taskbar entry that can be made to refuse every change.
class FakeTaskbarPresence final : public platform::TaskbarPresence
{
public:
    bool shown = true;
    bool refuse = false;
    std::vector<bool> requests;

    [[nodiscard]] bool shownInTaskbar() const override { return shown; }
    [[nodiscard]] bool setShownInTaskbar(bool value) override
    {
        requests.push_back(value);
        if (refuse)
            return false;
        shown = value;
        return true;
    }
};

} // namespace ombrel::test
