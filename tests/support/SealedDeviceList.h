#pragma once

#include "Base64.h"
#include "DeviceMetrics.h"
#include "Json.h"
#include "SnapshotCrypto.h"

#include <string>
#include <utility>
#include <vector>

namespace ombrel::test {

// A device list as a server sends it: each snapshot sealed under the metrics key of `keyText`
// for its device name (64 hexadecimal characters).
inline std::string deviceListBody(const std::string &keyText,
                                  const std::vector<std::pair<std::string, DeviceMetrics>> &devices)
{
    const auto bytes = base64::decode(keyText);
    const snapshot_crypto::Key key = snapshot_crypto::derive(*bytes, "metrics");
    std::string body = "{";
    for (const auto &[device, metrics] : devices) {
        const std::string plaintext =
            json::dump(metrics.toJson(json::DateCoding::millisecondsSince1970));
        if (body.size() > 1)
            body += ",";
        body += "\"" + device + "\":\"" +
                base64::encode(snapshot_crypto::seal(key, plaintext, device)) + "\"";
    }
    return body + "}";
}

} // namespace ombrel::test
