#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ombrel {

// The persisted state of the timer engine. The store holds at most one, under the key "timer".
struct TimerCheckpoint
{
    static constexpr std::string_view kKey = "timer";

    std::string key{kKey};
    std::string payload; // the timer snapshot's JSON text

    TimerCheckpoint() = default;
    explicit TimerCheckpoint(std::string payload_)
        : payload(std::move(payload_))
    {}
};

} // namespace ombrel
