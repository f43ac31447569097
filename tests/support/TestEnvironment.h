#pragma once

#include <filesystem>

namespace ombrel::test {

// Puts the process into the suite's fixed environment: TZ=UTC, the C.UTF-8 locale, and a private
// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR under `root` (made
// 0700), whatever the shell that started the program had. Call it first thing in main, before any
// library reads the environment. Throws std::runtime_error when a folder cannot be made.
void enterTestEnvironment(const std::filesystem::path &root);

} // namespace ombrel::test
