#include "Json.h"

#include <cmath>
#include <limits>

namespace ombrel::json {

namespace {

// Below 2^53 a whole double stands for one whole number only; 2^53 is also what 2^53 + 1 reads as.
constexpr double kFirstInexactWholeDouble = 9007199254740992.0;

} // namespace

void fail(std::string_view what, std::string_view problem)
{
    throw DecodingError("The data could not be read: \"" + std::string(what) + "\" " +
                        std::string(problem) + ".");
}

Json parse(std::string_view text)
{
    // The parser takes a NUL byte for the end of the input and would accept whatever follows it.
    if (text.find('\0') != std::string_view::npos)
        throw DecodingError("The data could not be read because it is not valid JSON.");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception &) {
        throw DecodingError("The data could not be read because it is not valid JSON.");
    }
}

std::string dump(const Json &value)
{
    // Strict UTF-8: text that is not valid UTF-8 is an encoding error, never silently replaced.
    try {
        return value.dump();
    } catch (const Json::exception &) {
        throw EncodingError("The data could not be written because a text is not valid UTF-8.");
    }
}

Json number(double value, std::string_view what)
{
    if (!std::isfinite(value))
        throw EncodingError("The data could not be written: \"" + std::string(what) +
                            "\" is not a finite number.");
    return value;
}

Json date(Date value, std::string_view what, DateCoding coding)
{
    if (coding == DateCoding::millisecondsSince1970)
        return number((value + kSecondsFrom1970To2001) * 1000.0, what);
    return number(value, what);
}

Date toDate(const Json &value, std::string_view what, DateCoding coding)
{
    double raw = toDouble(value, what);
    if (coding == DateCoding::millisecondsSince1970)
        return raw / 1000.0 - kSecondsFrom1970To2001;
    return raw;
}

const Json &object(const Json &value, std::string_view what)
{
    if (!value.is_object())
        fail(what, "is not an object");
    return value;
}

const Json &array(const Json &value, std::string_view what)
{
    if (!value.is_array())
        fail(what, "is not an array");
    return value;
}

const Json &required(const Json &o, std::string_view key)
{
    if (!o.is_object())
        fail(key, "is inside a value that is not an object");
    auto it = o.find(key);
    if (it == o.end())
        fail(key, "is missing");
    return *it;
}

const Json *optional(const Json &o, std::string_view key)
{
    if (!o.is_object())
        fail(key, "is inside a value that is not an object");
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return nullptr;
    return &*it;
}

double toDouble(const Json &value, std::string_view what)
{
    if (!value.is_number())
        fail(what, "is not a number");
    return value.get<double>();
}

std::int64_t toInt64(const Json &value, std::string_view what)
{
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail(what, "is out of range");
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // A number written with a fraction or an exponent, such as 3.0 or 1e3, is whole only as
        // far as a double holds every whole number. 2^53 itself is already ambiguous: the text
        // 9007199254740993.0 reads as 2^53, so from there on reading may have rounded away a unit,
        // a fraction or a number past the 64-bit range.
        double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) >= kFirstInexactWholeDouble)
            fail(what, "is out of range");
        if (std::trunc(d) != d)
            fail(what, "is not a whole number");
        return static_cast<std::int64_t>(d);
    }
    fail(what, "is not a whole number");
}

bool toBool(const Json &value, std::string_view what)
{
    if (!value.is_boolean())
        fail(what, "is not true or false");
    return value.get<bool>();
}

std::string toString(const Json &value, std::string_view what)
{
    if (!value.is_string())
        fail(what, "is not a text");
    return value.get<std::string>();
}

Uuid toUuid(const Json &value, std::string_view what)
{
    auto id = Uuid::parse(toString(value, what));
    if (!id)
        fail(what, "is not an identifier");
    return *id;
}

} // namespace ombrel::json
