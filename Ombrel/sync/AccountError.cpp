/*
 * Maps each kind of account failure to one fixed text. The constructor copies that text into the
 * base Error and keeps the kind for comparison and hashing. The switch has no default, so the
 * return after it covers a value outside the enumerators, with the same text as rejected.
 */
#include "AccountError.h"

#include <string>

namespace ombrel {

AccountError::AccountError(Kind kind)
    : Error(std::string(message(kind)))
    , m_kind(kind)
{}

std::string_view AccountError::message(Kind kind)
{
    switch (kind) {
    case Kind::address:
        return "Use an HTTPS server address or a local development address.";
    case Kind::key:
        return "Enter the full account key saved when you created your account.";
    case Kind::denied:
        return "Check your account key and server. This account may have been deleted.";
    case Kind::invalid:
        return "A snapshot could not be verified. Your local history is safe.";
    case Kind::unavailable:
        return "Couldn\u2019t reach the sync server. Check its address and try again.";
    case Kind::limit:
        return "This snapshot exceeds the server\u2019s device or size limit.";
    case Kind::rejected:
        return "The server couldn\u2019t complete the request. Please try again.";
    }
    return "The server couldn\u2019t complete the request. Please try again.";
}

} // namespace ombrel
