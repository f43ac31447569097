#include "SyncService.h"

#include "Base64.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <chrono>
#include <ctime>
#include <optional>

namespace ombrel::syncserver {

namespace {

// The largest list reply: every box at its limit, each with its name, quotes, colon and comma.
constexpr std::size_t kLargestListReply = 2 + kMaximumDevices * (kMaximumBoxText + 64 + 6);
static_assert(kLargestListReply <= 7340032, "the device list must fit a client's reply cap");

// The smallest sealed box: a 12-byte nonce and a 16-byte tag around an empty ciphertext.
constexpr std::size_t kMinimumBox = 28;

bool isLowerHex64(const std::string &text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The account's stored name, or none for a missing or malformed bearer token.
std::optional<std::string> accountOf(const httplib::Request &request)
{
    constexpr std::string_view kPrefix = "Bearer ";
    if (request.get_header_value_count("Authorization") != 1)
        return std::nullopt;
    std::string value = request.get_header_value("Authorization");
    if (value.compare(0, kPrefix.size(), kPrefix) != 0)
        return std::nullopt;
    std::string token = value.substr(kPrefix.size());
    if (!isLowerHex64(token))
        return std::nullopt;
    return tokenHash(token);
}

std::string timestamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The path as logged: a device identifier is shortened, since it needs no more to be told apart.
std::string loggedPath(const std::string &path)
{
    constexpr std::string_view kDevices = "/v1/devices/";
    if (path.size() > kDevices.size() + 12 && path.compare(0, kDevices.size(), kDevices) == 0)
        return path.substr(0, kDevices.size() + 12) + "...";
    if (path.size() > 80)
        return path.substr(0, 80) + "...";
    return path;
}

} // namespace

std::string tokenHash(const std::string &token)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    return std::string(reinterpret_cast<const char *>(digest), size);
}

void installSyncService(httplib::Server &server,
                        SyncStore &store,
                        std::function<void(const std::string &)> log)
{
    using httplib::Request;
    using httplib::Response;

    server.set_payload_max_length(kMaximumBoxText);

    server.Post("/v1/account", [&store](const Request &request, Response &response) {
        auto account = accountOf(request);
        if (!account) {
            response.status = 401;
            return;
        }
        // Creating an account that exists is harmless: a second device may create it again.
        response.status = store.createAccount(*account) ? 201 : 200;
    });

    server.Get("/v1/account", [&store](const Request &request, Response &response) {
        auto account = accountOf(request);
        response.status = account && store.hasAccount(*account) ? 200 : 401;
    });

    server.Delete("/v1/account", [&store](const Request &request, Response &response) {
        auto account = accountOf(request);
        response.status = account && store.deleteAccount(*account) ? 204 : 401;
    });

    server.Get("/v1/devices", [&store](const Request &request, Response &response) {
        auto account = accountOf(request);
        if (!account || !store.hasAccount(*account)) {
            response.status = 401;
            return;
        }
        nlohmann::ordered_json list = nlohmann::ordered_json::object();
        for (auto &[device, box] : store.boxes(*account))
            list[device] = box;
        response.status = 200;
        response.set_content(list.dump(), "application/json");
    });

    server.Put(R"(/v1/devices/([^/]*))", [&store](const Request &request, Response &response) {
        auto account = accountOf(request);
        if (!account) {
            response.status = 401;
            return;
        }
        if (request.body.size() > kMaximumBoxText) {
            response.status = 413;
            return;
        }
        std::string device = request.matches[1];
        // Only canonical base64 of a plausible box is kept: the list reply must stay valid JSON
        // for every device of the account.
        std::optional<std::vector<std::uint8_t>> box = base64::decode(request.body);
        if (!isLowerHex64(device) || !box || box->size() < kMinimumBox) {
            response.status = store.hasAccount(*account) ? 400 : 401;
            return;
        }
        switch (store.putBox(*account, device, request.body, kMaximumDevices)) {
        case SyncStore::PutResult::stored:
            response.status = 204;
            break;
        case SyncStore::PutResult::noAccount:
            response.status = 401;
            break;
        case SyncStore::PutResult::tooManyDevices:
            response.status = 409;
            break;
        }
    });

    server.Delete(R"(/v1/devices/([^/]*))", [&store](const Request &request, Response &response) {
        auto account = accountOf(request);
        if (!account) {
            response.status = 401;
            return;
        }
        std::string device = request.matches[1];
        if (!isLowerHex64(device)) {
            response.status = store.hasAccount(*account) ? 400 : 401;
            return;
        }
        response.status = store.removeBox(*account, device) ? 204 : 401;
    });

    server.set_exception_handler(
        [log](const Request &, Response &response, std::exception_ptr failure) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception &error) {
                what = error.what();
            } catch (...) {
            }
            log(timestamp() + " error: " + what);
            response.status = 500;
        });

    server.set_logger([log](const Request &request, const Response &response) {
        log(timestamp() + " " + request.remote_addr + " " + request.method + " " +
            loggedPath(request.path) + " " + std::to_string(response.status) + " " +
            std::to_string(request.body.size()) + "B in, " + std::to_string(response.body.size()) +
            "B out");
    });
}

} // namespace ombrel::syncserver
