#pragma once

#include "AccountError.h"
#include "DeviceMetrics.h"
#include "SecretBytes.h"
#include "ServerAddress.h"
#include "Uuid.h"
#include "platform/HttpTransport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

// A signed-in account on this installation: the server, this installation's device identifier,
// the account's bearer token and its snapshot key. Immutable; held in memory only and rebuilt
// from the account key after each start. The token and the key are wiped when the value goes
// away and are never logged or shown.
//
// The network operations start one exchange on the transport and report once through their
// completion, on the transport's thread (the main thread for the Qt transport). A completion with
// no error is success; it must not throw, since it runs inside the transport's event handling.
// The account value may be destroyed before the completion runs.
class DeviceAccount
{
public:
    using Completion = std::function<void(std::optional<AccountError>)>;
    using DevicesCompletion =
        std::function<void(std::optional<AccountError>, std::vector<DeviceMetrics>)>;

    // A new account key: 32 random bytes as standard base64, 44 characters.
    [[nodiscard]] static std::string newKey();

    // Checks the address (throws AccountError address), then the key, which may carry white
    // space and line breaks at either end (throws AccountError key), then derives the values.
    // Nothing is sent.
    DeviceAccount(std::string_view server,
                  std::string_view key,
                  const Uuid &installation,
                  std::shared_ptr<platform::HttpTransport> transport);

    [[nodiscard]] const ServerAddress &server() const { return m_server; }
    // 64 lowercase hexadecimal characters, the same each time this installation signs in.
    [[nodiscard]] const std::string &device() const { return m_device; }

    // Creates the account (POST) or signs in to an existing one (GET).
    void open(bool create, Completion done) const;
    void deleteAccount(Completion done) const;
    // Removes this device's snapshot from the account.
    void removeDevice(Completion done) const;
    // Seals this device's metrics and replaces its snapshot on the server. A date that cannot be
    // encoded throws EncodingError here, before anything is sent.
    void put(const DeviceMetrics &metrics, Completion done) const;
    // Every device's snapshot, this one's included, in no particular order. Fails as a whole
    // (AccountError invalid) when the list or any box in it cannot be verified.
    void devices(DevicesCompletion done) const;

private:
    using Exchange = std::function<void(std::optional<AccountError>, std::string body)>;
    void send(std::string method,
              std::string resource,
              std::optional<std::string> body,
              Exchange done) const;

    ServerAddress m_server;
    std::string m_device;
    SecretText m_token;
    SecretBytes<32> m_encryption;
    std::shared_ptr<platform::HttpTransport> m_transport;
};

// The reply rules of every exchange: transport failures are `unavailable`, a reply without an
// HTTP status `rejected`, and statuses map as 200/201/204 success, 401 `denied`, 409/413 `limit`,
// anything else `rejected`.
[[nodiscard]] std::optional<AccountError> replyError(const platform::HttpReply &reply);

// Opens a device list body with the snapshot key: a JSON object of at most 12 members, each a
// strict base64 box sealed for its member name. Throws AccountError invalid on any fault.
[[nodiscard]] std::vector<DeviceMetrics> openDeviceList(std::string_view body,
                                                        const SecretBytes<32> &key);

} // namespace ombrel
