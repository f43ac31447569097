#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

// The base address of a sync server, judged by our own strict parser so that what is checked is
// exactly what is connected to (a general URL parser would normalise "127.1" or upper-case
// schemes into something acceptable).
//
// Accepted: "https://" host [":" port] ["/"], or the same with "http://" when the host is exactly
// 127.0.0.1. The host is letters, digits, "." and "-", or a bracketed IPv6 literal over HTTPS.
// A port is 1 to 65535. No user name or password, no query or fragment (not even an empty one),
// no other path, and nothing outside printable ASCII (so no surrounding space).
class ServerAddress
{
public:
    [[nodiscard]] static std::optional<ServerAddress> parse(std::string_view text);

    // The address exactly as entered.
    [[nodiscard]] const std::string &text() const { return m_text; }
    [[nodiscard]] const std::string &scheme() const { return m_scheme; }
    [[nodiscard]] const std::string &host() const { return m_host; }
    [[nodiscard]] std::optional<int> port() const { return m_port; }

    // The address of one resource of the protocol: scheme://host[:port]/v1/<resource>.
    [[nodiscard]] std::string resourceUrl(std::string_view resource) const;

    bool operator==(const ServerAddress &) const = default;

private:
    ServerAddress() = default;

    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    std::optional<int> m_port;
};

} // namespace ombrel
