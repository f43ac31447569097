#pragma once

namespace ombrel {

// An instant: seconds since 2001-01-01 00:00:00 UTC, with fraction. This is exactly the stored
// JSON form, so never pass a stored date through another epoch: equality of dates must survive.
using Date = double;

// Seconds from 1970-01-01 00:00:00 UTC to 2001-01-01 00:00:00 UTC.
inline constexpr double kSecondsFrom1970To2001 = 978307200.0;

// The instants with a four-digit year, from 0000-01-01T00:00:00Z up to (not including)
// 10000-01-01T00:00:00Z, in seconds since 1970: the dates that have an ISO 8601 text form and
// that any device can have recorded.
inline constexpr double kFourDigitYearsStartSince1970 = -62167219200.0;
inline constexpr double kFourDigitYearsEndSince1970 = 253402300800.0;

} // namespace ombrel
