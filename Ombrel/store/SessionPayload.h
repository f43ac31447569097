#pragma once

#include "FocusSession.h"

#include <string_view>

namespace ombrel {

// The session stored as `payload`: exactly FocusSession::fromJson(json::parse(payload)), the
// same session or the same DecodingError, but read without building the JSON tree first for the
// payloads the store itself writes, which is most of the time a history view spends on sessions.
[[nodiscard]] FocusSession decodeSessionPayload(std::string_view payload);

} // namespace ombrel
