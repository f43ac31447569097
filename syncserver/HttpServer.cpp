/*
 * Serves a SyncService through libmicrohttpd: listenOn() binds a socket, start() hands it to the
 * library's threads, and the callbacks turn a request into a SyncRequest and the service's answer
 * into a response. A request passes onRequestLine(), then onRequest() once for its head, again for
 * pieces of its body and at its end, and last onCompleted(), which logs and frees it. Beside those
 * threads a sweeper closes connections that overrun their deadlines. State::mutex guards the set
 * of connections both sides use, while the times inside a connection are atomics. stop() ends the
 * sweeper before the daemon.
 */
#include "HttpServer.h"

#include <microhttpd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ombrel::syncserver {

namespace {

// A body is read to its end before the answer, even one that is refused, so that the client
// reads the answer instead of a reset connection; past this many bytes it is cut short.
constexpr std::uint64_t kLongestDrainedBody = 8 * 1024 * 1024;

// TLS 1.3, and TLS 1.2 with forward-secret AEAD suites only.
constexpr const char *kTlsPriorities =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-256-GCM:+AES-128-GCM:"
    "+CHACHA20-POLY1305:-MAC-ALL:+AEAD:-KX-ALL:+ECDHE-ECDSA:+ECDHE-RSA";

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set, so deadlines measured with it hold.
// A plain integer fits the atomics in Connection, where 0 stands for "not yet".
std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

std::int64_t nanoseconds(std::chrono::milliseconds span)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
}

std::string timestamp()
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // The reentrant form, because log lines are made on several threads at once.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string addressText(const sockaddr *address)
{
    // Large enough for the longest IPv6 text, and so for IPv4 too; "?" stays when the address is
    // absent or of another family.
    char text[INET6_ADDRSTRLEN] = "?";
    if (!address)
        return text;
    if (address->sa_family == AF_INET)
        inet_ntop(
            AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6,
                  &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr,
                  text,
                  sizeof text);
    return text;
}

// The path as logged: a device identifier is shortened, since it needs no more to be told apart.
std::string loggedPath(const std::string &path)
{
    constexpr std::string_view kDevices = "/v1/devices/";
    // The prefix has 12 characters, so a path of up to 24 is logged whole and a longer one as its
    // first 24 and "...". The cut comes before the escaping, so that no \xHH sequence is split.
    if (path.size() > kDevices.size() + 12 && path.compare(0, kDevices.size(), kDevices) == 0)
        return escapedForLog(path.substr(0, kDevices.size() + 12)) + "...";
    if (path.size() > 80)
        return escapedForLog(path.substr(0, 80)) + "...";
    return escapedForLog(path);
}

// Gives -1 for anything else, the terminating zero included. unescape() relies on that to stop at
// the end of its text.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Keeps one log entry on one line whatever a client sends: a line feed becomes \x0a. The backslash
// is escaped too, as \x5c, so that a literal "\x0a" in the input cannot be mistaken for an escaped
// byte.
std::string escapedForLog(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // char may be signed; without the cast a byte such as 0xc3 would be negative, pass as
        // below 0x20 and index the digits wrongly.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            result += "\\x";
            result += kDigits[byte >> 4];
            result += kDigits[byte & 0xf];
        } else {
            result += c;
        }
    }
    return result;
}

// Tries the addresses the host resolves to, in order, and keeps the first that can be bound and
// listened on. The caller owns the returned descriptor. When none works, the exception carries the
// reason of the last failure.
ListeningSocket listenOn(const std::string &host, int port)
{
    std::string name = host;
    // An IPv6 address may come in brackets, but getaddrinfo() wants it bare: "[::1]" becomes
    // "::1".
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port);
    if (int failure = getaddrinfo(name.c_str(), service.c_str(), &hints, &found); failure != 0)
        throw std::runtime_error(host + ": " + gai_strerror(failure));
    std::string reason = "no address";
    ListeningSocket result;
    for (addrinfo *at = found; at; at = at->ai_next) {
        int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            reason = std::strerror(errno);
            continue;
        }
        // Lets a restarted server bind its port while old connections on it are still in
        // TIME_WAIT.
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, at->ai_addr, at->ai_addrlen) != 0 || ::listen(fd, 1024) != 0) {
            reason = std::strerror(errno);
            ::close(fd);
            continue;
        }
        // Asked back from the kernel, because with port 0 the kernel has picked the port; the
        // family also tells start() whether to ask for IPv6.
        sockaddr_storage bound{};
        socklen_t size = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &size);
        result.fd = fd;
        result.ipv6 = bound.ss_family == AF_INET6;
        result.port = ntohs(result.ipv6 ? reinterpret_cast<sockaddr_in6 *>(&bound)->sin6_port
                                        : reinterpret_cast<sockaddr_in *>(&bound)->sin_port);
        break;
    }
    freeaddrinfo(found);
    if (result.fd < 0)
        throw std::runtime_error(host + ":" + service + ": " + reason);
    return result;
}

// One accepted connection, watched by the sweeper for its deadlines.
struct Connection
{
    // Used by the sweeper for shutdown() only; closing it is left to the library.
    int fd = -1;
    std::string address;
    // Nanoseconds on the steady clock: the start of the connection or the end of its last reply,
    // the arrival of the current request line and of its complete head (0: not yet).
    std::atomic<std::int64_t> since{0};
    // The three times and `kept` are written by the server's threads while the sweeper reads them
    // without the writers taking the mutex, so they have to be atomic.
    std::atomic<std::int64_t> requestLine{0};
    std::atomic<std::int64_t> head{0};
    std::atomic<bool> kept{false}; // a reply has been sent on it
    bool cut = false;              // under State::mutex
};

// One request, from its complete head to the end of its reply.
struct Exchange
{
    // Made by onRequest() when the head is complete and deleted by onCompleted(); the library
    // carries the pointer between the two.
    Connection *connection = nullptr;
    SyncRequest request;
    bool keepBody = false;
    std::optional<int> verdict; // the answer decided before the body was read
    // Counts the bytes that were thrown away too, so it can exceed the size of the stored body.
    std::uint64_t received = 0;
    // Stays 0 until reply() is called, which the log shows as "-".
    int status = 0;
    std::size_t sent = 0;
};

// Everything the callbacks and the sweeper share. Its address is handed to the library as the
// callbacks' context, so it has to outlive the daemon.
struct HttpServer::State
{
    SyncService &service;
    // Called from the server's threads and from the sweeper with no lock around it, so it has to
    // bear calls that overlap.
    Log log;
    ServerLimits limits;
    MHD_Daemon *daemon = nullptr;
    std::thread sweeper;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Owning raw pointers: onConnection() puts each in when a connection starts and deletes it
    // when it closes, both under the mutex.
    std::unordered_set<Connection *> connections;
    std::vector<std::string> cutLines; // to log once the sweep is done

    State(SyncService &s, Log l, ServerLimits lim)
        : service(s)
        , log(std::move(l))
        , limits(lim)
    {}

    void sweep();
    void cut(Connection &connection, const char *why);
};

// Runs on the sweeper with the mutex held. A null `why` closes without a log line; otherwise the
// line is only stored here, because logging has to wait until the lock is released.
void HttpServer::State::cut(Connection &connection, const char *why)
{
    // Keeps later sweeps from cutting and logging the same connection again while the library has
    // not yet removed it.
    connection.cut = true;
    // The socket stays open until the server's own thread closes it; this only ends its traffic,
    // which wakes that thread.
    ::shutdown(connection.fd, SHUT_RDWR);
    if (why)
        cutLines.push_back(timestamp() + " " + connection.address + " closed: " + why);
}

// Looks at every connection about ten times a second, so a deadline is noticed up to roughly 100
// ms late. The lock is held for the whole pass, which keeps onConnection() from deleting a
// connection that is being looked at.
void HttpServer::State::sweep()
{
    std::unique_lock lock(mutex);
    const std::int64_t head = nanoseconds(limits.headDeadline);
    const std::int64_t whole = nanoseconds(limits.requestDeadline);
    const std::int64_t idle = nanoseconds(limits.keepAlive);
    while (!stopping) {
        // Waiting releases the mutex. It ends early only when stop() notifies or on a spurious
        // wake, which merely costs one extra pass.
        wake.wait_for(lock, std::chrono::milliseconds(100));
        if (stopping)
            break;
        std::int64_t at = now();
        for (Connection *connection : connections) {
            if (connection->cut)
                continue;
            bool kept = connection->kept.load();
            std::int64_t since = connection->since.load();
            std::int64_t line = connection->requestLine.load();
            std::int64_t headDone = connection->head.load();
            // A kept connection's request starts with its request line; a new one's at once.
            std::int64_t start = kept && line != 0 ? line : since;
            // The cases in order: waiting between requests, head still arriving, body or reply
            // under way. The first is ordinary and leaves no log line. The last is counted from
            // the start of the request, not from the end of its head: with a limit of 30 s and a
            // head that took 5 s, 25 s remain.
            if (line == 0 && kept && at - since > idle)
                cut(*connection, nullptr);
            else if (headDone == 0 && at - start > head)
                cut(*connection, "no complete request head within the deadline");
            else if (headDone != 0 && at - start > whole)
                cut(*connection, "the request did not end within the deadline");
        }
        // Written without the lock, so that a slow log never holds up new connections.
        std::vector<std::string> lines;
        // Empties the shared list in the same pass that filled it, so no line is left behind when
        // the loop ends.
        lines.swap(cutLines);
        lock.unlock();
        for (const std::string &line : lines)
            log(line);
        lock.lock();
    }
}

namespace {

using State = HttpServer::State;

// Called by the library when a connection opens and again when it closes. The Connection made at
// the start travels in the socket context, where connectionOf() finds it during requests.
void onConnection(void *cls,
                  MHD_Connection *handle,
                  void **socketContext,
                  MHD_ConnectionNotificationCode code)
{
    auto *state = static_cast<State *>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto connection = std::make_unique<Connection>();
        const MHD_ConnectionInfo *fd =
            MHD_get_connection_info(handle, MHD_CONNECTION_INFO_CONNECTION_FD);
        const MHD_ConnectionInfo *address =
            MHD_get_connection_info(handle, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        connection->fd = fd ? fd->connect_fd : -1;
        connection->address = addressText(address ? address->client_addr : nullptr);
        // Set before the connection enters the set, since the sweeper would take a start of 0 for
        // one long past its deadline.
        connection->since = now();
        // Every reply leaves at once: a small reply never waits for more data to fill a packet.
        int on = 1;
        ::setsockopt(connection->fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(state->mutex);
        *socketContext = connection.get();
        // release() leaves ownership with the set and the socket context, until the closing branch
        // deletes the object.
        state->connections.insert(connection.release());
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
        auto *connection = static_cast<Connection *>(*socketContext);
        if (!connection)
            return;
        // Taking it out under the lock comes before the delete, so a sweep either finishes with
        // the pointer first or no longer sees it.
        std::lock_guard lock(state->mutex);
        state->connections.erase(connection);
        delete connection;
        *socketContext = nullptr;
    }
}

Connection *connectionOf(MHD_Connection *handle)
{
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(handle, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Connection *>(info->socket_context) : nullptr;
}

// Runs as soon as the request line has arrived, before the headers are complete. What it returns
// becomes the initial request context, and onRequest() knows its first call by that null.
void *onRequestLine(void *, const char *, MHD_Connection *handle)
{
    if (Connection *connection = connectionOf(handle))
        connection->requestLine = now();
    return nullptr;
}

// Decodes %HH in place, except %00: a path never holds a zero byte, so it stays as written and
// matches no resource.
size_t unescape(void *, MHD_Connection *, char *text)
{
    // The result is never longer than the input, so writing into the same buffer cannot overtake
    // the reading.
    char *out = text;
    for (const char *in = text; *in;) {
        // The checks go left to right and stop at a zero byte, so "%4" at the end of the text is
        // copied as it is and nothing past the end is read. "%2F" gives 2 * 16 + 15 = 47, a slash.
        // The text is decoded once: "%2541" becomes "%41" and stays so.
        if (in[0] == '%' && hexValue(in[1]) >= 0 && hexValue(in[2]) >= 0 &&
            (in[1] != '0' || in[2] != '0')) {
            *out++ = static_cast<char>(hexValue(in[1]) * 16 + hexValue(in[2]));
            in += 3;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
    return static_cast<size_t>(out - text);
}

// Collects every Authorization header, not just the first, so that the service can see when there
// is more than one. Header names are compared without regard to case, and MHD_YES asks for the
// next header.
MHD_Result collectAuthorization(void *cls, MHD_ValueKind, const char *key, const char *value)
{
    if (key && strcasecmp(key, "Authorization") == 0)
        static_cast<std::vector<std::string> *>(cls)->emplace_back(value ? value : "");
    return MHD_YES;
}

// The length the client claims, or none when the header is absent, as with a chunked body. Text
// that is not a number to its last character, such as "12x", or a number too large for 64 bits
// also counts as none.
std::optional<std::uint64_t> announcedLength(MHD_Connection *handle)
{
    const char *text = MHD_lookup_connection_value(handle, MHD_HEADER_KIND, "Content-Length");
    if (!text)
        return std::nullopt;
    std::uint64_t length = 0;
    const char *end = text + std::strlen(text);
    auto [at, error] = std::from_chars(text, end, length);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return length;
}

// Queues the answer and notes its status and size for the log line of onCompleted(). The size is
// that of the body handed over, not of what has reached the client.
MHD_Result reply(MHD_Connection *handle, Exchange &exchange, SyncReply answer)
{
    exchange.status = answer.status;
    exchange.sent = answer.body.size();
    MHD_Response *response = nullptr;
    if (answer.body.empty()) {
        response =
            MHD_create_response_from_buffer(0, const_cast<char *>(""), MHD_RESPMEM_PERSISTENT);
    } else {
        // The response is sent after this function has returned, so the body moves to the heap and
        // the library frees it through the callback. If no response was made the callback never
        // runs, and the string is deleted below.
        auto *body = new std::string(std::move(answer.body));
        response = MHD_create_response_from_buffer_with_free_callback_cls(
            body->size(),
            body->data(),
            [](void *text) { delete static_cast<std::string *>(text); },
            body);
        if (!response)
            delete body;
    }
    if (!response)
        return MHD_NO;
    if (answer.json)
        MHD_add_response_header(response, "Content-Type", "application/json");
    MHD_Result queued = MHD_queue_response(handle, static_cast<unsigned>(answer.status), response);
    // Gives up only this function's reference; a queued response holds its own until it has been
    // sent.
    MHD_destroy_response(response);
    return queued;
}

// Called several times for one request: first with the head alone, then with pieces of the body,
// and at the end with an upload size of 0. Setting that size to 0 tells the library that the piece
// has been consumed.
MHD_Result onRequest(void *cls,
                     MHD_Connection *handle,
                     const char *url,
                     const char *method,
                     const char *,
                     const char *upload,
                     size_t *uploadSize,
                     void **requestContext)
{
    auto *state = static_cast<State *>(cls);
    auto *exchange = static_cast<Exchange *>(*requestContext);
    if (!exchange) {
        // The head is complete: decide what the body is for before any of it is read.
        auto owned = std::make_unique<Exchange>();
        owned->connection = connectionOf(handle);
        if (owned->connection)
            owned->connection->head = now();
        owned->request.method = method;
        owned->request.path = url;
        // Fetched before screen(), which is given the request with its authorization already in
        // place.
        MHD_get_connection_values(
            handle, MHD_HEADER_KIND, collectAuthorization, &owned->request.authorization);
        // An exception must not travel through the C library's frames, so it is logged and becomes
        // a 500 here.
        try {
            owned->verdict = state->service.screen(owned->request, announcedLength(handle));
        } catch (const std::exception &error) {
            state->log(timestamp() + " error: " + escapedForLog(error.what()));
            owned->verdict = 500;
        }
        // A refused body is still read, but not stored.
        owned->keepBody = !owned->verdict && SyncService::keepsBody(owned->request);
        std::optional<std::uint64_t> length = announcedLength(handle);
        *requestContext = owned.release();
        exchange = static_cast<Exchange *>(*requestContext);
        // A body announced this long is no client's: the answer goes at once, and the
        // connection closes after it.
        if (!exchange->verdict || !length || *length <= kLongestDrainedBody)
            return MHD_YES;
        SyncReply refusal;
        refusal.status = *exchange->verdict;
        return reply(handle, *exchange, std::move(refusal));
    }

    if (*uploadSize > 0) {
        // Counted before anything is decided, so kept and discarded bytes go against the same
        // limits.
        exchange->received += *uploadSize;
        if (exchange->keepBody) {
            // A body of exactly kMaximumBoxText still fits; one byte more turns the request into a
            // 413.
            if (exchange->request.body.size() + *uploadSize > kMaximumBoxText) {
                exchange->keepBody = false;
                exchange->verdict = 413;
                // Swapping with a temporary gives the memory back, which clear() would not have to
                // do; the rest of the body is then only counted.
                std::string().swap(exchange->request.body);
            } else {
                exchange->request.body.append(upload, *uploadSize);
            }
        } else if (!exchange->verdict && exchange->received > kMaximumBoxText) {
            exchange->verdict = 413;
        }
        *uploadSize = 0;
        if (exchange->received <= kLongestDrainedBody)
            return MHD_YES;
        // A body this long is no client's: answer now, and the connection closes after it.
    }

    // A verdict skips the service altogether: handle() sees only requests that passed screen() and
    // stayed within the size limit.
    if (exchange->verdict) {
        SyncReply refusal;
        refusal.status = *exchange->verdict;
        return reply(handle, *exchange, std::move(refusal));
    }
    SyncReply answer;
    try {
        answer = state->service.handle(exchange->request);
    } catch (const std::exception &error) {
        state->log(timestamp() + " error: " + escapedForLog(error.what()));
        answer = SyncReply{};
    }
    return reply(handle, *exchange, std::move(answer));
}

// Called when a request ends, whether it was answered or broken off. It readies the connection for
// the next request, writes the log line and frees the Exchange.
void onCompleted(void *cls,
                 MHD_Connection *,
                 void **requestContext,
                 MHD_RequestTerminationCode code)
{
    auto *state = static_cast<State *>(cls);
    // Takes ownership back from the library, so every way out of this function frees it. It is
    // null when onRequest() never ran for the request.
    std::unique_ptr<Exchange> exchange(static_cast<Exchange *>(*requestContext));
    *requestContext = nullptr;
    if (!exchange)
        return;
    if (Connection *connection = exchange->connection) {
        // The new start first: the sweeper may look in between.
        connection->since = now();
        connection->kept = true;
        // Back to "not yet", so that the sweeper takes the connection for one waiting between
        // requests.
        connection->requestLine = 0;
        connection->head = 0;
    }
    // "-" marks a request for which no reply was ever made; the suffix added below marks one that
    // ended before it was complete.
    std::string status = exchange->status ? std::to_string(exchange->status) : std::string("-");
    if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK)
        status += " (not completed)";
    std::string address = exchange->connection ? exchange->connection->address : std::string("?");
    state->log(timestamp() + " " + address + " " + escapedForLog(exchange->request.method) + " " +
               loggedPath(exchange->request.path) + " " + status + " " +
               std::to_string(exchange->received) + "B in, " + std::to_string(exchange->sent) +
               "B out");
}

// The library's own messages, in the log's form; it gives them printf-style.
__attribute__((format(printf, 2, 0))) void
onLibraryMessage(void *cls, const char *format, va_list arguments)
{
    // A longer message is cut at 511 characters; vsnprintf() still ends it with a zero.
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    // Trailing line feeds go first, or the escaping would show them as \x0a.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    static_cast<State *>(cls)->log(timestamp() + " server: " + escapedForLog(line));
}

} // namespace

HttpServer::HttpServer(SyncService &service, Log log, ServerLimits limits)
    : m_state(std::make_unique<State>(service, std::move(log), limits))
{}

// Stops while m_state still exists, because the callbacks use it until the daemon has ended.
HttpServer::~HttpServer()
{
    stop();
}

// Takes over the listening descriptor. The sweeper starts last, so that a daemon that fails to
// start leaves no thread behind.
void HttpServer::start(ListeningSocket socket, const std::optional<TlsCredentials> &tls)
{
    State &state = *m_state;
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
    if (socket.ipv6)
        flags |= MHD_USE_IPv6;
    if (tls)
        flags |= MHD_USE_TLS;

    // The logger comes first, so that the library already uses it for messages about the options
    // after it.
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&onLibraryMessage), &state},
        {MHD_OPTION_LISTEN_SOCKET, socket.fd, nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, state.limits.threads, nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, state.limits.connections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, state.limits.connectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, state.limits.inactivitySeconds, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&onConnection), &state},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&onCompleted), &state},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&onRequestLine), &state},
        {MHD_OPTION_UNESCAPE_CALLBACK, reinterpret_cast<intptr_t>(&unescape), &state},
    };
    if (tls) {
        options.push_back(
            {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char *>(tls->certificateChain.c_str())});
        options.push_back(
            {MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char *>(tls->privateKey.c_str())});
        options.push_back({MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char *>(kTlsPriorities)});
    }
    // The library reads the array up to this entry, so it has to come after the TLS options.
    options.push_back({MHD_OPTION_END, 0, nullptr});

    // The port is 0 because the socket is already bound, and the two null arguments mean that no
    // accept policy is set.
    state.daemon = MHD_start_daemon(flags,
                                    0,
                                    nullptr,
                                    nullptr,
                                    &onRequest,
                                    &state,
                                    MHD_OPTION_ARRAY,
                                    options.data(),
                                    MHD_OPTION_END);
    if (!state.daemon) {
        ::close(socket.fd);
        throw std::runtime_error("the HTTP server did not start");
    }
    state.sweeper = std::thread([&state] { state.sweep(); });
}

// May be called again, or without a start: a joined thread is no longer joinable and the daemon
// pointer is cleared.
void HttpServer::stop()
{
    State &state = *m_state;
    {
        // Set under the mutex, so the sweeper cannot miss it between checking the flag and
        // starting to wait.
        std::lock_guard lock(state.mutex);
        state.stopping = true;
    }
    state.wake.notify_all();
    if (state.sweeper.joinable())
        state.sweeper.join();
    if (state.daemon) {
        // Closes the remaining connections, which calls onConnection() and takes the mutex, so the
        // lock must not be held here.
        MHD_stop_daemon(state.daemon);
        state.daemon = nullptr;
    }
}

} // namespace ombrel::syncserver
