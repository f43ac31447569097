#pragma once

#include "Appearance.h"
#include "BlockList.h"
#include "FocusProfile.h"
#include "FocusRhythm.h"
#include "Json.h"
#include "TimerConfiguration.h"
#include "TrackingRule.h"
#include "Uuid.h"
#include "store/DesktopWidgetSize.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

namespace platform {
class DefaultsStore;
}

// The whole of the user's settings as one value. Every record in memory keeps these invariants
// (decoding enforces them, writers keep them): dailyFocusMinutes is one of
// FocusRhythm::dailyChoices; the three timer durations are finite and above 0; idleMinutes lies
// in 1 to 30; every profile is valid; no two profiles share an identifier; selectedProfileID is
// none or names one of the profiles.
struct Preferences
{
    // The settings format written now; version 1 is still read.
    static constexpr std::int64_t kSchemaVersion = 2;
    // Where the record is stored, and where an earlier edition of the application left it. The
    // earlier entry is only ever read.
    static constexpr std::string_view kKey = "Ombrel.preferences.v1";
    static constexpr std::string_view kLegacyDomain = "org.drovik.Drovik";
    static constexpr std::string_view kLegacyKey = "Drovik.preferences.v1";

    std::int64_t schemaVersion = kSchemaVersion;
    TimerConfiguration timer;     // used when no profile is selected
    std::int64_t idleMinutes = 5; // no input for this long counts as idle
    Appearance appearance = Appearance::system;
    bool showInDock = true;
    DesktopWidgetSize desktopWidget = DesktopWidgetSize::off;
    bool soundEnabled = false;
    bool trackingEnabled = false;
    bool onboardingCompleted = false;
    std::int64_t dailyFocusMinutes = 0; // 0: no daily reference
    bool guidedStart = false;
    bool taskEnabled = false;
    std::string task;
    BlockList blocking;
    std::set<std::string> enabledBrowsers; // bundle identifiers of the browsers whose tab is read
    std::vector<TrackingRule> rules;       // in the user's order
    std::vector<FocusProfile> profiles;    // in the user's order
    std::optional<Uuid> selectedProfileID; // none: the custom timer is in force

    // Every field at its default; the same as a record made without arguments.
    [[nodiscard]] static Preferences defaults() { return {}; }

    // The stored form: 18 keys, or 17 when no profile is selected. Throws EncodingError when a
    // value cannot be written (a duration that is not finite, a text that is not UTF-8).
    [[nodiscard]] Json toJson() const;
    // Reads a stored record, validated: any key may be missing (its default is taken), but a
    // value of the wrong type, an unknown version or case, or a record that breaks the
    // invariants throws DecodingError, and nothing is half-read.
    [[nodiscard]] static Preferences fromJson(const Json &json);

    // The stored record: the current entry, else the earlier edition's, else the defaults.
    // Writes nothing. Throws DecodingError when the chosen entry does not read back, and Error
    // when it exists but cannot be read at all.
    [[nodiscard]] static Preferences load(const platform::DefaultsStore &store);
    // Stores the record under kKey, replacing what was there. Throws EncodingError, and stores
    // nothing, when the record would not load again; throws Error, keeping the stored entry,
    // when that entry no longer loads itself (it may be the only copy of the user's settings) or
    // when the write fails.
    void save(platform::DefaultsStore &store) const;

    // The first profile whose identifier is selectedProfileID, or none.
    [[nodiscard]] std::optional<FocusProfile> selectedProfile() const;
    // The selected profile's timer, else the custom one.
    [[nodiscard]] TimerConfiguration activeTimer() const;
    // The rhythm these settings amount to: whole minutes of focus and rest (truncated), the daily
    // reference, the aids that are on (never `timer`) and the applications to pause.
    [[nodiscard]] FocusRhythm rhythm() const;
    // Takes over a rhythm chosen in the rhythm setup, and marks the onboarding as done (also
    // when no rhythm is given). The timer changes, and the profile is deselected, only when the
    // minutes of focus or rest differ from rhythm().
    void apply(const std::optional<FocusRhythm> &rhythm);
};

} // namespace ombrel
