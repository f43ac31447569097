#pragma once

#include "SyncService.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ombrel::syncserver {

// What a connection may take. No connection can hold what others need: the server waits for
// every connection at once on a few threads, and these bound how long and how many.
struct ServerLimits
{
    // From the connection's start (or the end of its previous reply) to the end of a request's
    // head, the TLS handshake included.
    std::chrono::milliseconds headDeadline{10000};
    // From the start of a request to the end of its reply, however steadily bytes trickle.
    std::chrono::milliseconds requestDeadline{60000};
    // How long a connection is kept open after a reply, waiting for the next request.
    std::chrono::milliseconds keepAlive{2000};
    // Closed when no byte moves for this long, in any phase.
    unsigned inactivitySeconds = 15;
    unsigned connectionsPerAddress = 32;
    unsigned connections = 4096;
    unsigned threads = 4;
};

// A certificate chain and its private key, both PEM text.
struct TlsCredentials
{
    std::string certificateChain;
    std::string privateKey;
};

// A socket listening on `host` (a name, an IPv4 address, or an IPv6 address with or without
// brackets) and `port` (0: any free port). Throws std::runtime_error saying why it cannot.
struct ListeningSocket
{
    int fd = -1;
    int port = 0;
    bool ipv6 = false;
};
[[nodiscard]] ListeningSocket listenOn(const std::string &host, int port);

// The HTTP/1.1 side of the sync server, on one listening socket, plain or TLS 1.2 and later with
// AEAD suites only. Replies are never compressed. One log line per request and per connection
// cut at a deadline, with control and non-ASCII bytes escaped; `log` may be called from any of
// the server's threads, one call at a time.
class HttpServer
{
public:
    using Log = std::function<void(const std::string &line)>;

    HttpServer(SyncService &service, Log log, ServerLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Starts serving `socket`, which it then owns. Throws std::runtime_error when it cannot.
    void start(ListeningSocket socket, const std::optional<TlsCredentials> &tls);
    // Closes every connection and returns once no handler runs.
    void stop();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// `text` as written to the log: bytes below 0x20, 0x7f and above, and the backslash, become
// "\xNN", so that no request can forge a log line or send escape sequences to a terminal.
[[nodiscard]] std::string escapedForLog(std::string_view text);

} // namespace ombrel::syncserver
