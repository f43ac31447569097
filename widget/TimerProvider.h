#pragma once

#include "TimerEntry.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ombrel {

// Where an entry is asked for: the real desktop, or a gallery that shows what the widget looks
// like.
struct WidgetContext
{
    bool isPreview = false;
};

// The entries a host shows one after the other, each from its own date on. Never renewed by the
// widget: only a reload asked for by the application replaces them.
struct TimerTimeline
{
    enum class ReloadPolicy { never };

    std::vector<TimerEntry> entries;
    ReloadPolicy policy = ReloadPolicy::never;
};

// The widget's timeline provider. It keeps nothing between calls: every snapshot and timeline
// reads the shared timer state anew.
class TimerProvider
{
public:
    // Entries stand this far apart while a session runs; the face counts the seconds in between.
    static constexpr double kEntrySpacing = 300;
    // A day of entries. A session is never that long, so only a corrupt deadline reaches it.
    static constexpr std::size_t kMaximumEntries = 288;

    // "Focus", 1500 s with 900 s left, not running: what a gallery and a placeholder show.
    [[nodiscard]] static TimerDisplay sample();

    [[nodiscard]] TimerEntry placeholder() const;
    // The sample in a preview, else the state read now. Hands the entry over once, before it
    // returns.
    void getSnapshot(const WidgetContext &context,
                     const std::function<void(const TimerEntry &)> &completion) const;
    // timeline(current()), handed over once, before it returns.
    void getTimeline(const WidgetContext &context,
                     const std::function<void(const TimerTimeline &)> &completion) const;

    // The entries that follow `first`: one every 300 s while its state runs, then one at the
    // deadline; just `first` when nothing will change by itself.
    [[nodiscard]] static TimerTimeline timeline(const TimerEntry &first);

    // The entry of the shared state file as it is now.
    [[nodiscard]] static TimerEntry current();
    // The entry of `file` (none: the session has no shared container) with `now` as its date.
    [[nodiscard]] static TimerEntry entryFrom(const std::optional<std::filesystem::path> &file,
                                              Date now);
};

// The wall clock, as a date.
[[nodiscard]] Date dateNow();

} // namespace ombrel
