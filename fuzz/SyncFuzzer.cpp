// What a sync server sends or a user types: the server address, base64 texts and the device list
// of a reply. An address is accepted only in the strict form (and keeps its text exactly); base64
// decodes only in its one canonical form, so decoding and encoding again gives the text back; a
// device list either opens to at most twelve devices whose dates all have a four-digit year, or
// fails with the one account error that says so.
#include "FuzzSupport.h"

#include "Base64.h"
#include "sync/AccountError.h"
#include "sync/DeviceAccount.h"
#include "sync/ServerAddress.h"
#include "sync/SnapshotCrypto.h"

#include <array>
#include <cmath>

using namespace ombrel;

namespace {

// The key the seeds' device lists are sealed with (FuzzSupport's kDeviceListKey).
const SecretBytes<32> &key()
{
    static const SecretBytes<32> k{std::span<const std::uint8_t, 32>(fuzz::kDeviceListKey)};
    return k;
}

void address(std::string_view text)
{
    std::optional<ServerAddress> parsed = ServerAddress::parse(text);
    if (!parsed)
        return;
    std::string detail(text);
    fuzz::require(parsed->text() == text, "an address keeps its text exactly", detail);
    fuzz::require(parsed->scheme() == "https" ||
                      (parsed->scheme() == "http" && parsed->host() == "127.0.0.1"),
                  "plain HTTP only to 127.0.0.1",
                  detail);
    if (parsed->port())
        fuzz::require(
            *parsed->port() >= 1 && *parsed->port() <= 65535, "a port is 1 to 65535", detail);
    for (char c : text)
        fuzz::require(c > 0x20 && c < 0x7F, "an address is printable ASCII", detail);
    fuzz::require(
        ServerAddress::parse(parsed->text()) == parsed, "an address parses again the same", detail);
}

void base64Text(std::string_view text)
{
    std::optional<std::vector<std::uint8_t>> bytes = base64::decode(text);
    if (bytes)
        fuzz::require(
            base64::encode(*bytes) == text, "only the canonical form decodes", std::string(text));
    auto raw = reinterpret_cast<const std::uint8_t *>(text.data());
    std::string encoded = base64::encode(std::span<const std::uint8_t>(raw, text.size()));
    std::optional<std::vector<std::uint8_t>> back = base64::decode(encoded);
    fuzz::require(back && std::equal(back->begin(), back->end(), raw, raw + text.size()) &&
                      back->size() == text.size(),
                  "encoded bytes decode back");
}

bool plausible(Date d)
{
    double unix = d + kSecondsFrom1970To2001;
    return std::isfinite(d) && unix >= kFourDigitYearsStartSince1970 &&
           unix < kFourDigitYearsEndSince1970;
}

void deviceList(std::string_view body)
{
    std::vector<DeviceMetrics> devices;
    try {
        devices = openDeviceList(body, key());
    } catch (const AccountError &e) {
        fuzz::require(e.kind() == AccountError::Kind::invalid, "a bad device list is invalid");
        return;
    }
    fuzz::require(devices.size() <= 12, "a device list holds at most twelve devices");
    for (const DeviceMetrics &device : devices)
        for (const auto *list : {&device.active, &device.focus})
            for (const TimeSpan &span : *list)
                fuzz::require(plausible(span.start) && plausible(span.end),
                              "an opened device's dates have a four-digit year");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::string_view rest = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        address(rest);
        break;
    case 1:
        base64Text(rest);
        break;
    case 2:
        deviceList(rest);
        break;
    }
    return 0;
}
