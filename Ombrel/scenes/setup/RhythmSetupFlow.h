#pragma once

#include "Date.h"
#include "FocusRhythm.h"
#include "SetupStep.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

// What the rhythm setup is opened with.
struct RhythmSetupInputs
{
    FocusRhythm initial;    // the rhythm in force
    bool reviewing = false; // reopened after the first run
    bool hasProfile = false;
    bool websiteDetails = false;
    // Hands the result to the caller: a rhythm to apply, or none to leave without one. True when
    // the caller took it (it then closes the setup).
    std::function<bool(const std::optional<FocusRhythm> &)> save;
};

// The state of the rhythm setup and its operations, without any drawing: the draft being
// edited, the step shown among the steps offered, and the welcome breath. The view animates
// what this decides. Each presentation starts again from the inputs at the welcome step.
class RhythmSetupFlow
{
public:
    explicit RhythmSetupFlow(RhythmSetupInputs inputs);

    // The draft a setup starts from: the lengths, daily reference and applications of `initial`;
    // when reviewing its aids plus timer, at the first run only its apps and usage aids.
    [[nodiscard]] static FocusRhythm initialDraft(const FocusRhythm &initial, bool reviewing);

    [[nodiscard]] const RhythmSetupInputs &inputs() const { return m_inputs; }
    [[nodiscard]] const FocusRhythm &draft() const { return m_draft; }
    [[nodiscard]] SetupStep step() const { return m_step; }
    [[nodiscard]] const std::vector<SetupStep> &route() const { return m_route; }
    // The position of the step in the route, 0 when it is not in it.
    [[nodiscard]] int stepIndex() const;
    // "2 / 5".
    [[nodiscard]] std::string counterText() const;

    [[nodiscard]] const std::optional<Date> &breath() const { return m_breath; }
    [[nodiscard]] bool breathing() const { return m_breath.has_value(); }
    [[nodiscard]] bool open() const { return m_open; }
    [[nodiscard]] bool arrived() const { return m_arrived; }
    [[nodiscard]] bool failed() const { return m_failed; }

    // Moves `delta` steps along the route; nothing during a breath or past either end. Clears
    // the failure. True when the step changed.
    bool move(int delta);
    enum class Outcome { nothing, moved, breathStarted, saved, refused };
    // The primary button: saves on the review step, starts the breath on the welcome step, else
    // moves on by one.
    Outcome primaryAction(Date now);
    // "Later" or "Cancel": hands none to the caller. True when it was taken.
    bool skip();
    // Starts the welcome breath at `now` unless one runs. True when it started.
    bool startBreath(Date now);
    // The breath scene came on screen. True when it now opens.
    bool openBreath();
    // The breath ends (Continue, Escape or its time is over): the page becomes the aids step at
    // once and the walker arrives at the first stage. Does nothing without a breath or once
    // arrived. True when the closing began.
    bool finishBreath();
    // The closing of the breath is complete: the scene goes.
    void breathClosed();

    // Edits of the draft by the pages. Changing the aids on the aids step refreshes the route.
    void toggleAid(FocusAid aid);
    void setAid(FocusAid aid, bool present);
    void setMinutes(int minutes) { m_draft.minutes = minutes; }
    void setRest(int rest) { m_draft.rest = rest; }
    void setDaily(int daily) { m_draft.daily = daily; }
    void setBlocked(std::vector<BlockedApp> blocked) { m_draft.blocked = std::move(blocked); }

    // The left landscape: progress by the step's raw value, the mist on the aids step while the
    // apps aid is off, and the moon once past the welcome step with the calm aid.
    [[nodiscard]] double landscapeProgress() const;
    [[nodiscard]] bool landscapeMisty() const;
    [[nodiscard]] bool moonShown() const;
    // The landscape inside the breath scene.
    [[nodiscard]] double breathProgress() const { return m_arrived ? 1.0 / 6.0 : 0.0; }
    [[nodiscard]] bool breathMisty() const;
    // The session page's note that a changed length replaces the saved profile's.
    [[nodiscard]] bool showsCustomTimerNote() const;

    // The options of a minutes picker: `choices` and `current`, without duplicates, ascending.
    [[nodiscard]] static std::vector<int> minuteOptions(const std::vector<int> &choices,
                                                        int current);

private:
    void changeAids(std::set<FocusAid> aids);

    RhythmSetupInputs m_inputs;
    FocusRhythm m_draft;
    SetupStep m_step = SetupStep::welcome;
    std::vector<SetupStep> m_route;
    std::optional<Date> m_breath;
    bool m_open = false;
    bool m_arrived = false;
    bool m_failed = false;
};

} // namespace ombrel
