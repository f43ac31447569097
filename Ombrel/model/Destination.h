#pragma once

namespace ombrel {

// The dashboard's sections, in the order the sidebar lists them.
enum class Destination { today, reports, settings };

// The panes of the settings section, in the order they are listed.
enum class SettingsPane { focus, appearance, tracking, apps, data };

} // namespace ombrel
