#include "SessionKind.h"

namespace ombrel {

std::string_view rawValue(SessionKind kind)
{
    switch (kind) {
    case SessionKind::focus:
        return "focus";
    case SessionKind::shortBreak:
        return "shortBreak";
    case SessionKind::longBreak:
        return "longBreak";
    }
    return "focus";
}

std::string_view title(SessionKind kind)
{
    switch (kind) {
    case SessionKind::focus:
        return "Focus";
    case SessionKind::shortBreak:
        return "Short break";
    case SessionKind::longBreak:
        return "Long break";
    }
    return "Focus";
}

std::optional<SessionKind> sessionKindFromRaw(std::string_view raw)
{
    for (auto kind : {SessionKind::focus, SessionKind::shortBreak, SessionKind::longBreak})
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

std::string_view rawValue(TimerPhase phase)
{
    switch (phase) {
    case TimerPhase::ready:
        return "ready";
    case TimerPhase::running:
        return "running";
    case TimerPhase::paused:
        return "paused";
    }
    return "ready";
}

std::optional<TimerPhase> timerPhaseFromRaw(std::string_view raw)
{
    for (auto phase : {TimerPhase::ready, TimerPhase::running, TimerPhase::paused})
        if (rawValue(phase) == raw)
            return phase;
    return std::nullopt;
}

} // namespace ombrel
