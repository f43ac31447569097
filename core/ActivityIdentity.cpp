#include "ActivityIdentity.h"

#include "Text.h"

#include <utility>

namespace ombrel {

namespace {

// Addresses longer than this are not what a browser's front tab reports; they are refused
// before any work is done on them.
constexpr std::size_t kMaximumAddressLength = 64 * 1024;
// The longest host name that the name system allows, with room for a trailing dot.
constexpr std::size_t kMaximumHostLength = 255;

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c)
{
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c)
{
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
        return true;
    default:
        return false;
    }
}

// True when every character is unreserved, a sub-delimiter, one of `extra`, or a well-formed
// percent escape.
bool isMadeOf(std::string_view s, std::string_view extra)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            if (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2]))
                return false;
            i += 2;
            continue;
        }
        if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

// The host of an authority (userinfo@host:port), or none when the authority is malformed.
std::optional<std::string_view> hostOfAuthority(std::string_view authority)
{
    std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        std::string_view userinfo = authority.substr(0, at);
        if (!isMadeOf(userinfo, ":"))
            return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    std::string_view rest;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
        if (host.empty())
            return std::nullopt;
        for (char c : host)
            if (!isHex(c) && c != ':' && c != '.')
                return std::nullopt;
        if (host.find(':') == std::string_view::npos)
            return std::nullopt;
    } else {
        std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        if (!isMadeOf(host, ""))
            return std::nullopt;
    }
    if (!rest.empty()) {
        if (rest.front() != ':')
            return std::nullopt;
        for (char c : rest.substr(1))
            if (!isDigit(c))
                return std::nullopt;
    }
    if (host.size() > kMaximumHostLength)
        return std::nullopt;
    return host;
}

} // namespace

std::optional<std::string> ActivityIdentity::hostname(std::string_view address)
{
    if (address.empty() || address.size() > kMaximumAddressLength)
        return std::nullopt;
    // Only printable ASCII forms an address; spaces, control characters and raw non-ASCII
    // bytes make it malformed.
    for (char c : address) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F)
            return std::nullopt;
    }

    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ended by ":".
    std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(address[0]))
        return std::nullopt;
    std::string_view scheme = address.substr(0, colon);
    for (char c : scheme)
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    std::string lowerScheme = text::lowercased(scheme);
    if (lowerScheme != "http" && lowerScheme != "https")
        return std::nullopt;

    std::string_view rest = address.substr(colon + 1);
    if (rest.substr(0, 2) != "//")
        return std::nullopt;
    rest.remove_prefix(2);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // The path, query and fragment are not kept, but a second "#" or a stray bracket means the
    // text is not an address.
    std::size_t hash = tail.find('#');
    if (hash != std::string_view::npos && tail.find('#', hash + 1) != std::string_view::npos)
        return std::nullopt;
    if (tail.find_first_of("[]") != std::string_view::npos)
        return std::nullopt;

    std::optional<std::string_view> host = hostOfAuthority(authority);
    if (!host)
        return std::nullopt;
    std::string result = text::lowercased(*host);
    if (result.empty())
        return std::nullopt;
    if (result.starts_with("www."))
        result.erase(0, 4);
    return result;
}

bool ActivityIdentity::operator==(const ActivityIdentity &other) const
{
    if (domain.has_value() != other.domain.has_value())
        return false;
    // canonicallyEqual answers byte-equal and ASCII texts without any Unicode work.
    return text::canonicallyEqual(bundleID, other.bundleID) &&
           text::canonicallyEqual(appName, other.appName) &&
           (!domain || text::canonicallyEqual(*domain, *other.domain));
}

Json ActivityIdentity::toJson() const
{
    Json j = Json::object();
    j["bundleID"] = bundleID;
    j["appName"] = appName;
    if (domain)
        j["domain"] = *domain;
    return j;
}

SharedIdentity::SharedIdentity(ActivityIdentity identity)
    : m_identity(std::make_shared<const ActivityIdentity>(std::move(identity)))
{}

const ActivityIdentity &SharedIdentity::empty() noexcept
{
    static const ActivityIdentity none;
    return none;
}

ActivityIdentity ActivityIdentity::fromJson(const Json &j)
{
    json::object(j, "identity");
    ActivityIdentity identity;
    identity.bundleID = json::requiredString(j, "bundleID");
    identity.appName = json::requiredString(j, "appName");
    if (const Json *d = json::optional(j, "domain"))
        identity.domain = json::toString(*d, "domain");
    return identity;
}

} // namespace ombrel
