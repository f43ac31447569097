#pragma once

#include "SyncStore.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::syncserver {

// The limits of one account. A box is the base64 text a device uploads; twelve of the largest
// boxes with the JSON around them stay under the 7,340,032 bytes a client reads of a reply.
inline constexpr std::size_t kMaximumDevices = 12;
inline constexpr std::size_t kMaximumBoxText = 524288;

// One request as the service sees it: the path is percent-decoded and without its query.
struct SyncRequest
{
    std::string method;
    std::string path;
    std::vector<std::string> authorization; // every Authorization header, in order
    std::string body;                       // only for an upload (see SyncService::keepsBody)
};

struct SyncReply
{
    int status = 500;
    std::string body;
    bool json = false; // the body is the device list, "application/json"
};

// The resources of the sync protocol, version 1:
//   POST /v1/account          201 created, 200 when it already exists, 403 when the server takes
//                             no more accounts
//   GET /v1/account           200, or 401 when unknown
//   DELETE /v1/account        204 with every box, or 401
//   GET /v1/devices           200 with {"<device>": "<box>", ...}, or 401
//   PUT /v1/devices/<device>  204; 400 for a malformed device or box, 409 for a device beyond
//                             the twelfth, 413 for a box over the size limit, 401
//   DELETE /v1/devices/<device> 204 (also when there was no box), or 401
// HEAD is answered as GET; anything else is 404. Every request names its account with
// "Authorization: Bearer <64 lowercase hex>"; the store sees only a hash of it. Thread-safe.
class SyncService
{
public:
    // `maximumAccounts`: no new account once the store holds that many (none: no limit).
    explicit SyncService(SyncStore &store, std::optional<std::size_t> maximumAccounts = {});

    // The answer a request gets from its head alone, before its body is read: 413 for a body
    // announced over the limit, 401 for an upload without a known account. None: read the body
    // (keeping it only when keepsBody) and call handle.
    [[nodiscard]] std::optional<int> screen(const SyncRequest &head,
                                            std::optional<std::uint64_t> contentLength) const;
    // Whether the request's body matters; every other body is read and dropped.
    [[nodiscard]] static bool keepsBody(const SyncRequest &head);

    // Throws std::runtime_error when the store fails.
    [[nodiscard]] SyncReply handle(const SyncRequest &request) const;

private:
    SyncStore &m_store;
    std::optional<std::size_t> m_maximumAccounts;
};

// The hash under which an account is stored: SHA-256 of its token, as 32 raw bytes.
[[nodiscard]] std::string tokenHash(const std::string &token);

} // namespace ombrel::syncserver
