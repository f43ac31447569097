#pragma once

#include "SyncStore.h"

#include <cstddef>
#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace ombrel::syncserver {

// The limits of one account. A box is the base64 text a device uploads; twelve of the largest
// boxes with the JSON around them stay under the 7,340,032 bytes a client reads of a reply.
inline constexpr std::size_t kMaximumDevices = 12;
inline constexpr std::size_t kMaximumBoxText = 524288;

// The resources of the sync protocol, version 1, on an HTTP server:
//   POST /v1/account          201 created, 200 when it already exists
//   GET /v1/account           200, or 401 when unknown
//   DELETE /v1/account        204 with every box, or 401
//   GET /v1/devices           200 with {"<device>": "<box>", ...}, or 401
//   PUT /v1/devices/<device>  204; 400 for a malformed device or box, 409 for a device beyond
//                             the twelfth, 413 for a box over the size limit, 401
//   DELETE /v1/devices/<device> 204 (also when there was no box), or 401
// Every request names its account with "Authorization: Bearer <64 lowercase hex>"; the store
// sees only a hash of it. `log` receives one line per request, without headers or bodies.
void installSyncService(httplib::Server &server,
                        SyncStore &store,
                        std::function<void(const std::string &)> log);

// The hash under which an account is stored: SHA-256 of its token, as 32 raw bytes.
[[nodiscard]] std::string tokenHash(const std::string &token);

} // namespace ombrel::syncserver
