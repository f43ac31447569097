#pragma once

#include "Error.h"
#include "platform/SharedContainer.h"
#include "platform/TimelineReloader.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::test {

// A shared container at a folder of the test's choice, or none; it can be made to fail.
class FakeSharedContainer final : public platform::SharedContainer
{
public:
    std::optional<std::filesystem::path> path;
    std::optional<std::string> failure; // when set, folder() throws an Error with this text
    int asked = 0;

    [[nodiscard]] std::optional<std::filesystem::path> folder() override
    {
        ++asked;
        if (failure)
            throw Error(*failure);
        return path;
    }
};

// Records every reload; `onReload` lets a test look at the world at the moment of the call.
class FakeTimelineReloader final : public platform::TimelineReloader
{
public:
    std::vector<std::string> kinds;
    std::function<void()> onReload;

    void reloadTimelines(std::string_view kind) override
    {
        kinds.emplace_back(kind);
        if (onReload)
            onReload();
    }
};

} // namespace ombrel::test
