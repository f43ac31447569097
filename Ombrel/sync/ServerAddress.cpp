/*
 * Takes a server address apart by hand and builds resource addresses from the accepted parts.
 * parse() refuses unwanted characters first, then splits off scheme, path and port, and judges the
 * host last because the rule for it depends on the scheme. resourceUrl() joins the stored parts
 * without checking them again.
 */
#include "ServerAddress.h"

#include <algorithm>

namespace ombrel {

namespace {

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHostName(std::string_view host)
{
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return isAsciiLetterOrDigit(c) || c == '.' || c == '-';
    });
}

bool isIpv6Literal(std::string_view host)
{
    // Four characters is the shortest form, "[::]". "[abcd]" is long enough but fails below for
    // want of a colon.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    std::string_view inner = host.substr(1, host.size() - 2);
    bool hasColon = false;
    for (char c : inner) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (c == ':')
            hasColon = true;
        else if (!hex && c != '.')
            return false;
    }
    return hasColon;
}

std::optional<int> parsePort(std::string_view digits)
{
    // Five digits at most keep the sum below within an int: the largest, 99999, is computed and
    // then refused by the range check.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

std::optional<ServerAddress> ServerAddress::parse(std::string_view text)
{
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x21 && c <= 0x7E; }))
        return std::nullopt;
    // A query or a fragment, even an empty one, and any user information are refused outright.
    if (text.find_first_of("?#@") != std::string_view::npos)
        return std::nullopt;

    constexpr std::string_view kSeparator = "://";
    std::size_t schemeEnd = text.find(kSeparator);
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view scheme = text.substr(0, schemeEnd);
    std::string_view rest = text.substr(schemeEnd + kSeparator.size());

    std::size_t pathStart = rest.find('/');
    // Without a slash pathStart is npos, and substr then takes all of rest.
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view path = pathStart == std::string_view::npos ? "" : rest.substr(pathStart);
    if (!path.empty() && path != "/")
        return std::nullopt;

    std::string_view host = authority;
    std::optional<int> port;
    // The last colon starts a port only outside brackets: in "[::1]" it lies before the "]" and
    // belongs to the host, in "[::1]:8443" it follows it. An empty authority has no colon, so
    // front() is never called on it.
    std::size_t portColon = authority.rfind(':');
    if (portColon != std::string_view::npos &&
        (authority.front() != '[' || portColon > authority.rfind(']'))) {
        host = authority.substr(0, portColon);
        port = parsePort(authority.substr(portColon + 1));
        if (!port)
            return std::nullopt;
    }

    // The comparison is exact, so "HTTPS" is refused.
    if (scheme == "https") {
        if (!isHostName(host) && !isIpv6Literal(host))
            return std::nullopt;
    } else if (scheme == "http") {
        // Plain HTTP only to a development server on this computer, named by exactly this text.
        if (host != "127.0.0.1")
            return std::nullopt;
    } else {
        return std::nullopt;
    }

    ServerAddress address;
    address.m_text = std::string(text);
    address.m_scheme = std::string(scheme);
    address.m_host = std::string(host);
    address.m_port = port;
    return address;
}

std::string ServerAddress::resourceUrl(std::string_view resource) const
{
    // Built from the parts and not from the entered text, so a trailing slash there does not
    // double the one before "v1".
    std::string url = m_scheme + "://" + m_host;
    if (m_port)
        url += ":" + std::to_string(*m_port);
    url += "/v1/";
    url += resource;
    return url;
}

} // namespace ombrel
