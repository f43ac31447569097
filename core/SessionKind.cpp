/*
 * Ties each session kind to its stored text through one table that serves writing, parsing and
 * listing. Display titles come from a separate switch, so a title can change without touching
 * stored data.
 */
#include "SessionKind.h"

#include "EnumTable.h"

namespace ombrel {

namespace {

constexpr detail::EnumTable<SessionKind, 3> kSessionKinds{{{
    {SessionKind::focus, "focus"},
    {SessionKind::shortBreak, "shortBreak"},
    {SessionKind::longBreak, "longBreak"},
}}};
static_assert(kSessionKinds.inDeclaredOrder());

} // namespace

std::string_view rawValue(SessionKind kind)
{
    return kSessionKinds.raw(kind);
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
    // Reached only by a value outside the enum, such as a cast integer.
    return "Focus";
}

std::optional<SessionKind> sessionKindFromRaw(std::string_view raw)
{
    return kSessionKinds.parse(raw);
}

const std::array<SessionKind, 3> &allSessionKinds()
{
    static constexpr std::array<SessionKind, 3> kAll = kSessionKinds.cases();
    return kAll;
}

} // namespace ombrel
