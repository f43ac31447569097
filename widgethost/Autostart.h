#pragma once

#include <QString>

#include <filesystem>
#include <optional>

namespace ombrel {

// The XDG autostart entry that starts the widget host when the user logs in.
namespace autostart {

inline constexpr const char *kEntryName = "org.ombrel.WidgetHost.desktop";

// $XDG_CONFIG_HOME/autostart/org.ombrel.WidgetHost.desktop, or none without a configuration
// folder.
[[nodiscard]] std::optional<std::filesystem::path> entryFile();

// The entry's text for a host started as `program`.
[[nodiscard]] QString entryText(const QString &program);

// Writes the entry (atomically) or removes it; false when that failed.
bool setEnabled(const std::filesystem::path &entry, bool enabled, const QString &program);

} // namespace autostart

} // namespace ombrel
