#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrel::platform {

// One HTTP exchange as the sync client asks for it. The limits travel with the request so that
// every adapter enforces the same ones.
struct HttpRequest
{
    std::string method; // "GET", "POST", "PUT" or "DELETE"
    std::string url;    // absolute http or https address
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body; // none: the request carries no body
    // The exchange fails when nothing arrives for this long.
    std::chrono::milliseconds inactivityTimeout{12000};
    // ... and when it has not ended after this long, however steadily bytes trickle in.
    std::chrono::milliseconds deadline{60000};
    // A reply body larger than this fails the exchange, whether its length is announced or only
    // counted while it arrives.
    std::uint64_t replyLimit = 7340032;
};

struct HttpReply
{
    enum class Outcome {
        response,         // an HTTP status arrived and the body was read to its end
        transportFailure, // no connection, TLS, time-out, deadline, size cap, a cut-off body
        notHttp,          // the exchange ended without an HTTP status
    };
    Outcome outcome = Outcome::transportFailure;
    int status = 0;
    std::string body;
};

// Whether an announced reply length may be read: lengths above the limit are refused before the
// body is read; a reply that announces none is judged by the bytes that arrive.
[[nodiscard]] inline bool announcedLengthAllowed(std::optional<std::uint64_t> announced,
                                                 std::uint64_t limit)
{
    return !announced || *announced <= limit;
}

// The HTTP stack of the sync client. Adapters follow no redirect (a redirect reply is the
// result), keep and send no cookies, store nothing on disk, log nothing, and use only the
// system's trust for TLS.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;

    // Starts one exchange. `done` is called exactly once, on the thread that called send and never
    // from inside send, unless the transport is destroyed first, which abandons the exchange
    // without calling it.
    virtual void send(HttpRequest request, std::function<void(HttpReply)> done) = 0;
};

} // namespace ombrel::platform
