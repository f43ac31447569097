/*
 * Looks up, toggles and stores the applications chosen for pausing, and tells from the engine's
 * state whether pausing applies now; lookup and toggle both ignore case, so an entry that one
 * finds the other removes.
 */
#include "BlockList.h"

#include "PomodoroEngine.h"
#include "Text.h"

#include <algorithm>

namespace ombrel {

std::optional<BlockedApp> BlockList::app(std::string_view bundleID) const
{
    for (const BlockedApp &entry : apps)
        if (text::equalsIgnoringCase(entry.id, bundleID))
            return entry;
    return std::nullopt;
}

void BlockList::toggle(const BlockedApp &given)
{
    // One pass: every entry under the identifier goes; when there was none, the app is added.
    auto removed = std::erase_if(apps, [&](const BlockedApp &entry) {
        return text::equalsIgnoringCase(entry.id, given.id);
    });
    if (removed == 0)
        apps.push_back(given);
}

bool BlockList::active(const PomodoroEngine &engine) const
{
    // The session must be known to exist before its kind is read, so the order of these tests
    // matters.
    return enabled && !apps.empty() && engine.phase() == TimerPhase::running && engine.session() &&
           engine.session()->kind == SessionKind::focus;
}

Json BlockList::toJson() const
{
    Json j = Json::object();
    j["enabled"] = enabled;
    Json list = Json::array();
    for (const BlockedApp &entry : apps)
        list.push_back(entry.toJson());
    j["apps"] = std::move(list);
    return j;
}

BlockList BlockList::fromJson(const Json &j)
{
    json::object(j, "block list");
    BlockList list;
    list.enabled = json::requiredBool(j, "enabled");
    // Entries are appended in stored order without a check for duplicates, so the list may hold
    // one identifier twice.
    for (const Json &entry : json::array(json::required(j, "apps"), "apps"))
        list.apps.push_back(BlockedApp::fromJson(entry));
    return list;
}

} // namespace ombrel
