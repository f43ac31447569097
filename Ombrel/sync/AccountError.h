#pragma once

#include "Error.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace ombrel {

// Why an account operation failed. what() is the message the account views show; nothing from
// the server is ever part of it.
class AccountError : public Error
{
public:
    enum class Kind {
        address,     // the server address breaks the address rules
        key,         // the account key is not 32 bytes of strict base64
        denied,      // the server answered 401
        invalid,     // a device list or a box in it could not be verified
        unavailable, // the exchange failed in transport (connection, time-out, size cap)
        limit,       // the server answered 409 or 413
        rejected,    // any other status, or a reply that is not HTTP
    };

    explicit AccountError(Kind kind);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] static std::string_view message(Kind kind);

    bool operator==(const AccountError &other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

} // namespace ombrel

template<>
struct std::hash<ombrel::AccountError>
{
    std::size_t operator()(const ombrel::AccountError &error) const noexcept
    {
        return std::hash<int>()(static_cast<int>(error.kind()));
    }
};
