#pragma once

#include "Date.h"
#include "Error.h"
#include "Uuid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

// Objects keep their keys in insertion order, so records are written in field order.
using Json = nlohmann::ordered_json;

namespace json {

// Parses text into JSON; any syntax error, out-of-range number or NUL byte (even after a complete
// value) is one DecodingError.
[[nodiscard]] Json parse(std::string_view text);
// Compact text of a value. Non-finite numbers never reach here: the encoders below refuse them.
[[nodiscard]] std::string dump(const Json &value);

// Encoding: a number that is not finite cannot be read back, so it is refused.
[[nodiscard]] Json number(double value, std::string_view what);
// How a date is written: every stored record uses seconds since 2001, which reads back as the
// very same double; the sync payload uses milliseconds since 1970, which shifts and scales the
// double, so a date comes back within one unit in the last place of its 1970-based value (under a
// microsecond for dates of this century) but not always bit for bit.
enum class DateCoding { secondsSince2001, millisecondsSince1970 };
[[nodiscard]] Json
date(Date value, std::string_view what, DateCoding coding = DateCoding::secondsSince2001);
[[nodiscard]] inline Json uuid(const Uuid &id)
{
    return id.toString();
}

// Decoding. `what` names the field in the error's description.
const Json &object(const Json &value, std::string_view what);
const Json &array(const Json &value, std::string_view what);
// The value under a required key; a missing key is a DecodingError.
[[nodiscard]] const Json &required(const Json &object, std::string_view key);
// The value under an optional key, or nullptr when the key is absent or null.
[[nodiscard]] const Json *optional(const Json &object, std::string_view key);

[[nodiscard]] double toDouble(const Json &value, std::string_view what);
// A whole number that fits a signed 64-bit integer. Written without fraction or exponent it may
// use the whole range; written as 3.0 or 1e3 its magnitude must lie below 2^53, where reading it
// as a double cannot have changed it.
// Everything else (3.5, 1e30, 2^63) is refused, never clamped or cut.
[[nodiscard]] std::int64_t toInt64(const Json &value, std::string_view what);
[[nodiscard]] bool toBool(const Json &value, std::string_view what);
[[nodiscard]] std::string toString(const Json &value, std::string_view what);
[[nodiscard]] Uuid toUuid(const Json &value, std::string_view what);
[[nodiscard]] Date
toDate(const Json &value, std::string_view what, DateCoding coding = DateCoding::secondsSince2001);

// Shorthands for a required key of a given type.
[[nodiscard]] inline double requiredDouble(const Json &o, std::string_view key)
{
    return toDouble(required(o, key), key);
}
[[nodiscard]] inline Date
requiredDate(const Json &o, std::string_view key, DateCoding coding = DateCoding::secondsSince2001)
{
    return toDate(required(o, key), key, coding);
}
[[nodiscard]] inline std::int64_t requiredInt64(const Json &o, std::string_view key)
{
    return toInt64(required(o, key), key);
}
[[nodiscard]] inline bool requiredBool(const Json &o, std::string_view key)
{
    return toBool(required(o, key), key);
}
[[nodiscard]] inline std::string requiredString(const Json &o, std::string_view key)
{
    return toString(required(o, key), key);
}
[[nodiscard]] inline Uuid requiredUuid(const Json &o, std::string_view key)
{
    return toUuid(required(o, key), key);
}

// An enumeration case from its raw text: `fromRaw` returns none for an unknown text, which
// fails the record.
template<typename Enum, typename FromRaw>
[[nodiscard]] Enum toEnum(const Json &value, std::string_view what, FromRaw fromRaw)
{
    std::string text = toString(value, what);
    std::optional<Enum> result = fromRaw(text);
    if (!result)
        throw DecodingError("The value \"" + text + "\" of \"" + std::string(what) +
                            "\" is not known.");
    return *result;
}

[[noreturn]] void fail(std::string_view what, std::string_view problem);

} // namespace json
} // namespace ombrel
