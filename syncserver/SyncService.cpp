#include "SyncService.h"

#include "Base64.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <stdexcept>
#include <string_view>

namespace ombrel::syncserver {

namespace {

// The largest list reply: every box at its limit, each with its name, quotes, colon and comma.
constexpr std::size_t kLargestListReply = 2 + kMaximumDevices * (kMaximumBoxText + 64 + 6);
static_assert(kLargestListReply <= 7340032, "the device list must fit a client's reply cap");

// The smallest sealed box: a 12-byte nonce and a 16-byte tag around an empty ciphertext.
constexpr std::size_t kMinimumBox = 28;

constexpr std::string_view kAccount = "/v1/account";
constexpr std::string_view kDevices = "/v1/devices";
constexpr std::string_view kDevicePrefix = "/v1/devices/";

bool isLowerHex64(std::string_view text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The account's stored name, or none for a missing, repeated or malformed bearer token.
std::optional<std::string> accountOf(const SyncRequest &request)
{
    constexpr std::string_view kPrefix = "Bearer ";
    if (request.authorization.size() != 1)
        return std::nullopt;
    std::string_view value = request.authorization.front();
    // Surrounding white space is not part of a header's value.
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    if (value.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    std::string_view token = value.substr(kPrefix.size());
    if (!isLowerHex64(token))
        return std::nullopt;
    return tokenHash(std::string(token));
}

bool isGet(const std::string &method)
{
    return method == "GET" || method == "HEAD";
}

// The device named by a /v1/devices/<device> path, which may be empty; none for other paths.
std::optional<std::string_view> deviceOf(const std::string &path)
{
    std::string_view view = path;
    if (view.substr(0, kDevicePrefix.size()) != kDevicePrefix)
        return std::nullopt;
    std::string_view device = view.substr(kDevicePrefix.size());
    if (device.find('/') != std::string_view::npos)
        return std::nullopt;
    return device;
}

bool isUpload(const SyncRequest &request)
{
    return request.method == "PUT" && deviceOf(request.path);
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

SyncService::SyncService(SyncStore &store, std::optional<std::size_t> maximumAccounts)
    : m_store(store)
    , m_maximumAccounts(maximumAccounts)
{}

bool SyncService::keepsBody(const SyncRequest &head)
{
    return isUpload(head);
}

std::optional<int> SyncService::screen(const SyncRequest &head,
                                       std::optional<std::uint64_t> contentLength) const
{
    if (contentLength && *contentLength > kMaximumBoxText)
        return 413;
    if (isUpload(head)) {
        // Only a known account may have the server hold an upload; the answer is the same as
        // after reading it.
        auto account = accountOf(head);
        if (!account || !m_store.hasAccount(*account))
            return 401;
    }
    return std::nullopt;
}

SyncReply SyncService::handle(const SyncRequest &request) const
{
    SyncReply reply;
    const std::string &method = request.method;
    std::optional<std::string> account = accountOf(request);

    if (request.path == kAccount) {
        if (method == "POST") {
            if (!account) {
                reply.status = 401;
                return reply;
            }
            // Creating an account that exists is harmless: a second device may create it again.
            switch (m_store.createAccount(*account, m_maximumAccounts)) {
            case SyncStore::CreateResult::created:
                reply.status = 201;
                break;
            case SyncStore::CreateResult::existed:
                reply.status = 200;
                break;
            case SyncStore::CreateResult::full:
                reply.status = 403;
                break;
            }
        } else if (isGet(method)) {
            reply.status = account && m_store.hasAccount(*account) ? 200 : 401;
        } else if (method == "DELETE") {
            reply.status = account && m_store.deleteAccount(*account) ? 204 : 401;
        } else {
            reply.status = 404;
        }
        return reply;
    }

    if (request.path == kDevices) {
        if (!isGet(method)) {
            reply.status = 404;
        } else if (!account || !m_store.hasAccount(*account)) {
            reply.status = 401;
        } else {
            nlohmann::ordered_json list = nlohmann::ordered_json::object();
            for (auto &[device, box] : m_store.boxes(*account))
                list[device] = std::move(box);
            reply.status = 200;
            reply.body = list.dump();
            reply.json = true;
        }
        return reply;
    }

    std::optional<std::string_view> device = deviceOf(request.path);
    if (!device || (method != "PUT" && method != "DELETE")) {
        reply.status = 404;
        return reply;
    }
    if (!account) {
        reply.status = 401;
        return reply;
    }
    if (method == "DELETE") {
        if (!isLowerHex64(*device))
            reply.status = m_store.hasAccount(*account) ? 400 : 401;
        else
            reply.status = m_store.removeBox(*account, std::string(*device)) ? 204 : 401;
        return reply;
    }
    if (request.body.size() > kMaximumBoxText) {
        reply.status = 413;
        return reply;
    }
    // Only canonical base64 of a plausible box is kept: the list reply must stay valid JSON for
    // every device of the account.
    std::optional<std::vector<std::uint8_t>> box = base64::decode(request.body);
    if (!isLowerHex64(*device) || !box || box->size() < kMinimumBox) {
        reply.status = m_store.hasAccount(*account) ? 400 : 401;
        return reply;
    }
    switch (m_store.putBox(*account, std::string(*device), request.body, kMaximumDevices)) {
    case SyncStore::PutResult::stored:
        reply.status = 204;
        break;
    case SyncStore::PutResult::noAccount:
        reply.status = 401;
        break;
    case SyncStore::PutResult::tooManyDevices:
        reply.status = 409;
        break;
    }
    return reply;
}

} // namespace ombrel::syncserver
