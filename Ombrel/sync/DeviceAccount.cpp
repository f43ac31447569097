/*
 * Turns an account key into the values the sync server and the snapshots need, and runs the
 * exchanges with that server. The constructor checks the address and the key and derives the
 * bearer token, the device name and the snapshot key. The operations all go through send(), which
 * adds the token and has replyError() judge the reply before the completion runs. put() seals
 * metrics before sending them, and devices() hands the reply body to openDeviceList(), which
 * accepts a list whole or throws. The callbacks capture what they need by value, so none of them
 * depends on the account still existing.
 */
#include "DeviceAccount.h"

#include "Base64.h"
#include "Json.h"
#include "SnapshotCrypto.h"
#include "Text.h"

#include <set>
#include <utility>

namespace ombrel {

namespace {

using snapshot_crypto::Key;

// The most members openDeviceList() accepts: 12 pass, 13 make it throw.
constexpr std::size_t kMaximumDevices = 12;
// Shared by put() and openDeviceList(). Writing and reading must use the same coding, or dates in
// uploaded snapshots would not read back as they were.
constexpr auto kDateCoding = json::DateCoding::millisecondsSince1970;

// Throws instead of returning an empty value so that it can run in the constructor's initialiser
// list, where m_server needs a finished address.
ServerAddress checkedAddress(std::string_view text)
{
    std::optional<ServerAddress> address = ServerAddress::parse(text);
    if (!address)
        throw AccountError(AccountError::Kind::address);
    return std::move(*address);
}

// The key bytes of an entered account key, wiped again by the caller's SecretBytes.
SecretBytes<32> checkedKey(std::string_view text)
{
    std::string trimmed = text::trimmed(text);
    std::optional<std::vector<std::uint8_t>> bytes = base64::decode(trimmed);
    // This copy holds the key as text, so it is wiped before the checks below can throw.
    cleanseMemory(trimmed.data(), trimmed.size());
    // Exactly 32 bytes are required: 44 base64 characters with one padding sign decode to 32,
    // while 24 characters give at most 18 and are refused.
    if (!bytes || bytes->size() != SecretBytes<32>::size()) {
        if (bytes)
            cleanseMemory(bytes->data(), bytes->size());
        throw AccountError(AccountError::Kind::key);
    }
    // The fixed-size span reads 32 bytes unconditionally and relies on the size check above.
    SecretBytes<32> key(std::span<const std::uint8_t, 32>(bytes->data(), 32));
    cleanseMemory(bytes->data(), bytes->size());
    return key;
}

// Reads a flat object of strings and nothing else: anything nested, any other value and any
// repeated name stop the parse. Nothing from the server is parsed deeper before it is verified.
class FlatStringObject final : public nlohmann::json_sax<Json>
{
public:
    std::vector<std::pair<std::string, std::string>> members;

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t) override { return false; }
    bool number_unsigned(number_unsigned_t) override { return false; }
    bool number_float(number_float_t, const string_t &) override { return false; }
    bool binary(binary_t &) override { return false; }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    bool start_object(std::size_t) override
    {
        // A second opening brace can only be a nested object, so the parse of {"a":{"b":"c"}}
        // stops at the inner one.
        if (m_opened)
            return false;
        m_opened = true;
        return true;
    }
    bool end_object() override { return true; }
    bool key(string_t &name) override
    {
        // A repeated name stops the parse here, so {"a":"x","a":"y"} is refused and neither value
        // silently wins.
        if (!m_names.insert(name).second)
            return false;
        m_pendingName = name;
        return true;
    }
    bool string(string_t &value) override
    {
        // A document that is just one string arrives here without an opened object and is refused.
        if (!m_opened || !m_pendingName)
            return false;
        // Uses up the name left by key(), so each value is paired with the name directly before
        // it.
        members.emplace_back(std::move(*m_pendingName), value);
        m_pendingName.reset();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        // Returning false makes sax_parse report failure through its result.
        return false;
    }

private:
    bool m_opened = false;
    std::set<std::string> m_names;
    // Set by key() and emptied by string().
    std::optional<std::string> m_pendingName;
};

} // namespace

std::string DeviceAccount::newKey()
{
    // The raw bytes are wiped when this local goes out of scope.
    Key key = snapshot_crypto::randomKey();
    return base64::encode(key.bytes());
}

DeviceAccount::DeviceAccount(std::string_view server,
                             std::string_view key,
                             const Uuid &installation,
                             std::shared_ptr<platform::HttpTransport> transport)
    : m_server(checkedAddress(server))
    , m_transport(std::move(transport))
{
    SecretBytes<32> keyBytes = checkedKey(key);
    // Different labels give unrelated values from one key: the server receives the token and the
    // device name, and neither lets it work out the snapshot key.
    Key token = snapshot_crypto::derive(keyBytes.bytes(), "auth");
    // The installation is part of the label, so two installations with the same account key get
    // different device names, and one installation gets the same name at every sign-in.
    Key device = snapshot_crypto::derive(keyBytes.bytes(), "device/" + installation.toString());
    m_token = SecretText(snapshot_crypto::hex(token.bytes()));
    m_device = snapshot_crypto::hex(device.bytes());
    m_encryption = snapshot_crypto::derive(keyBytes.bytes(), "metrics");
}

void DeviceAccount::open(bool create, Completion done) const
{
    // Only the method tells creating from signing in; the resource is the same.
    send(create ? "POST" : "GET",
         "account",
         std::nullopt,
         [done = std::move(done)](std::optional<AccountError> error, std::string) {
             done(std::move(error));
         });
}

void DeviceAccount::deleteAccount(Completion done) const
{
    send("DELETE",
         "account",
         std::nullopt,
         [done = std::move(done)](std::optional<AccountError> error, std::string) {
             done(std::move(error));
         });
}

void DeviceAccount::removeDevice(Completion done) const
{
    send("DELETE",
         "devices/" + m_device,
         std::nullopt,
         [done = std::move(done)](std::optional<AccountError> error, std::string) {
             done(std::move(error));
         });
}

void DeviceAccount::put(const DeviceMetrics &metrics, Completion done) const
{
    std::string plaintext = json::dump(metrics.toJson(kDateCoding));
    // The device name is bound to the box and is also its place on the server. openDeviceList()
    // checks each box against its member name, so the two must stay the same text. A plaintext of
    // 100 bytes has to give a box of 128: 12 for the nonce, 100 of ciphertext and 16 for the tag.
    std::vector<std::uint8_t> box = snapshot_crypto::seal(m_encryption, plaintext, m_device);
    // The combined form always exists with 12-byte nonces; a box of any other shape is refused
    // rather than sent.
    if (box.size() != plaintext.size() + snapshot_crypto::kMinimumBoxSize)
        throw AccountError(AccountError::Kind::invalid);
    send("PUT",
         "devices/" + m_device,
         base64::encode(box),
         [done = std::move(done)](std::optional<AccountError> error, std::string) {
             done(std::move(error));
         });
}

void DeviceAccount::devices(DevicesCompletion done) const
{
    // The callback carries its own copy of the key because the account may be gone when the reply
    // arrives; that copy wipes itself along with the callback.
    send("GET",
         "devices",
         std::nullopt,
         [done = std::move(done), key = m_encryption](std::optional<AccountError> error,
                                                      std::string body) {
             if (error) {
                 done(std::move(error), {});
                 return;
             }
             std::vector<DeviceMetrics> devices;
             // An AccountError from the list becomes an answer here, since this code runs inside
             // the transport's event handling. The caller then gets an empty list, not the part
             // that could be opened.
             try {
                 devices = openDeviceList(body, key);
             } catch (const AccountError &failure) {
                 done(failure, {});
                 return;
             }
             done(std::nullopt, std::move(devices));
         });
}

void DeviceAccount::send(std::string method,
                         std::string resource,
                         std::optional<std::string> body,
                         Exchange done) const
{
    platform::HttpRequest request;
    request.method = std::move(method);
    request.url = m_server.resourceUrl(resource);
    request.headers = {{"Authorization", "Bearer " + m_token.text()},
                       {"Content-Type", "application/octet-stream"}};
    request.body = std::move(body);
    m_transport->send(std::move(request), [done = std::move(done)](platform::HttpReply reply) {
        std::optional<AccountError> error = replyError(reply);
        // The body is handed on only when there is no error. Moving from an optional leaves it
        // engaged, so the test of error gives the same answer whichever argument is evaluated
        // first.
        done(std::move(error), error ? std::string() : std::move(reply.body));
    });
}

std::optional<AccountError> replyError(const platform::HttpReply &reply)
{
    using Outcome = platform::HttpReply::Outcome;
    switch (reply.outcome) {
    case Outcome::transportFailure:
        return AccountError(AccountError::Kind::unavailable);
    case Outcome::notHttp:
        return AccountError(AccountError::Kind::rejected);
    // Only this outcome goes on to have its status judged.
    case Outcome::response:
        break;
    }
    switch (reply.status) {
    case 200:
    case 201:
    case 204:
        return std::nullopt;
    case 401:
        return AccountError(AccountError::Kind::denied);
    case 409:
    case 413:
        return AccountError(AccountError::Kind::limit);
    default:
        return AccountError(AccountError::Kind::rejected);
    }
}

std::vector<DeviceMetrics> openDeviceList(std::string_view body, const SecretBytes<32> &key)
{
    const AccountError invalid(AccountError::Kind::invalid);
    FlatStringObject list;
    bool parsed = false;
    // The handler signals refusal through a false result; the catch covers exceptions of the JSON
    // library, so both end as the same error.
    try {
        parsed = Json::sax_parse(body.begin(), body.end(), &list);
    } catch (const Json::exception &) {
        parsed = false;
    }
    if (!parsed)
        throw invalid;
    // The count is checked before anything is opened.
    if (list.members.size() > kMaximumDevices)
        throw invalid;

    std::vector<DeviceMetrics> devices;
    devices.reserve(list.members.size());
    // One bad box refuses everything: if the second of three fails, the first, already opened, is
    // dropped with it.
    for (const auto &[name, text] : list.members) {
        std::optional<std::vector<std::uint8_t>> box = base64::decode(text);
        if (!box)
            throw invalid;
        // The member name is the associated data: a box moved to another device's slot fails.
        std::optional<std::string> plaintext = snapshot_crypto::open(key, *box, name);
        if (!plaintext)
            throw invalid;
        // A box that opens was sealed with this key, but its text may still not be readable
        // metrics; that counts as invalid too.
        try {
            devices.push_back(DeviceMetrics::fromJson(json::parse(*plaintext), kDateCoding));
        } catch (const DecodingError &) {
            throw invalid;
        }
    }
    return devices;
}

} // namespace ombrel
