#pragma once

#include <stdexcept>
#include <string>

namespace ombrel {

// The one error type that core and store throw. what() is the user-facing description.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &description)
        : std::runtime_error(description)
    {}
};

// A stored or received record could not be read back: a key is missing, a value has the wrong
// type, a text names no case, or the bytes are not JSON at all. Nothing is half-decoded.
class DecodingError : public Error
{
public:
    using Error::Error;
};

// A record could not be written, for example because a number in it is not finite.
class EncodingError : public Error
{
public:
    using Error::Error;
};

} // namespace ombrel
