#pragma once

#include <string_view>

namespace ombrel::platform {

// Tells the widget host that the widgets of a kind should read their state again.
class TimelineReloader
{
public:
    virtual ~TimelineReloader() = default;

    // Fire and forget: a host that is not listening misses nothing it cannot get by reading the
    // shared container, which it also watches.
    virtual void reloadTimelines(std::string_view kind) = 0;
};

// For a session without a message bus: the host's watch on the shared container is all there is.
class NullTimelineReloader final : public TimelineReloader
{
public:
    void reloadTimelines(std::string_view) override {}
};

} // namespace ombrel::platform
