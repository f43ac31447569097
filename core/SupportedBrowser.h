#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

// The browsers whose front tab can be read, in the order the settings list them. The raw value
// is the browser's identifier in the preferences and the status lines.
enum class SupportedBrowser { firefox, chromium, chrome };

// "org.mozilla.firefox", "org.chromium.Chromium", "com.google.Chrome".
[[nodiscard]] std::string_view rawValue(SupportedBrowser browser);
// "Firefox", "Chromium", "Chrome".
[[nodiscard]] std::string_view title(SupportedBrowser browser);
[[nodiscard]] const std::array<SupportedBrowser, 3> &allSupportedBrowsers();
// The browser whose raw value is exactly `raw` (case matters), or none.
[[nodiscard]] std::optional<SupportedBrowser> supportedBrowserFromRaw(std::string_view raw);
// The browser an application id stands for: its raw value, or one of the ids distributions
// give the same browser ("firefox-esr", "chromium", "google-chrome", ...). Case matters.
[[nodiscard]] std::optional<SupportedBrowser> supportedBrowserForApplication(std::string_view id);

} // namespace ombrel
