#include "Base64.h"
#include "ServerAddress.h"
#include "SyncTestSupport.h"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using test::kVectorInstallation;
using test::kVectorKey;
using test::uuid;

std::optional<AccountError::Kind> creationError(std::string_view server, std::string_view key)
{
    try {
        DeviceAccount account(
            server, key, uuid(kVectorInstallation), std::make_shared<test::FakeHttpTransport>());
        return std::nullopt;
    } catch (const AccountError &error) {
        return error.kind();
    }
}

TEST(ServerAddress, AcceptsOnlyHttpsOrTheLoopbackDevelopmentAddress)
{
    struct Case
    {
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {"https://sync.example.org", true},
        {"https://sync.example.org/", true},
        {"https://sync.example.org:8443", true},
        {"https://sync.example.org:8443/", true},
        {"https://Sync-1.example.org", true},
        {"https://[::1]:8443", true},
        {"http://127.0.0.1", true},
        {"http://127.0.0.1:8787", true},
        {"http://127.0.0.1:8787/", true},
        // plain HTTP to anything but the literal loopback address
        {"http://localhost:8787", false},
        {"http://127.0.0.2", false},
        {"http://127.1", false},
        {"http://[::1]:8787", false},
        {"http://sync.example.org", false},
        // schemes compared exactly
        {"HTTPS://sync.example.org", false},
        {"Http://127.0.0.1", false},
        {"ftp://sync.example.org", false},
        {"sync.example.org", false},
        {"//sync.example.org", false},
        // a path other than "/"
        {"https://sync.example.org/v1", false},
        {"https://sync.example.org//", false},
        {"https://sync.example.org/v1/", false},
        // user information, query, fragment, even empty ones
        {"https://user@sync.example.org", false},
        {"https://user:secret@sync.example.org", false},
        {"https://@sync.example.org", false},
        {"https://sync.example.org?", false},
        {"https://sync.example.org/?a=b", false},
        {"https://sync.example.org#", false},
        {"https://sync.example.org/#top", false},
        // no host, bad ports
        {"https://", false},
        {"https:///", false},
        {"https://:8443", false},
        {"https://sync.example.org:", false},
        {"https://sync.example.org:0", false},
        {"https://sync.example.org:65536", false},
        {"https://sync.example.org:84a3", false},
        // used exactly as entered: no trimming, nothing outside printable ASCII
        {" https://sync.example.org", false},
        {"https://sync.example.org ", false},
        {"https://sync.example.org\n", false},
        {"https://sync.exa mple.org", false},
        {"https://sync.ex\xc3\xa4mple.org", false},
        {"https://sync_example.org", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ServerAddress::parse(c.text).has_value(), c.accepted);
        std::optional<AccountError::Kind> expected;
        if (!c.accepted)
            expected = AccountError::Kind::address;
        EXPECT_EQ(creationError(c.text, kVectorKey), expected);
    }
}

TEST(ServerAddress, ResourcesFollowTheHostWithOneSlash)
{
    EXPECT_EQ(ServerAddress::parse("https://sync.example.org")->resourceUrl("account"),
              "https://sync.example.org/v1/account");
    EXPECT_EQ(ServerAddress::parse("https://sync.example.org:8443/")->resourceUrl("devices"),
              "https://sync.example.org:8443/v1/devices");
    EXPECT_EQ(ServerAddress::parse("http://127.0.0.1:8787/")->text(), "http://127.0.0.1:8787/");
}

TEST(AccountKey, IsThirtyTwoBytesOfStrictBase64AfterTrimming)
{
    struct Case
    {
        std::string text;
        bool accepted;
    };
    const std::string key = kVectorKey;
    const Case cases[] = {
        {key, true},
        {"  " + key + "  ", true},
        {key + "\n", true},
        {"\r\n\t" + key + "\r\n", true},
        {"\u00a0" + key + "\u2003", true},
        {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHg==", false},   // 31 bytes
        {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8g", false},   // 33 bytes
        {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8", false},    // padding missing
        {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh9=", false},   // pad bits set
        {"AAECAwQFBgcICQoLDA0ODxAR EhMUFRYXGBkaGxwdHh8=", false},  // inner space
        {"AAECAwQFBgcICQoLDA0ODxAR\nEhMUFRYXGBkaGxwdHh8=", false}, // inner line break
        {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd-h8=", false},   // URL-safe alphabet
        {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=====", false},
        {"!!!!AwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=", false},
        {"", false},
        {"   ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<AccountError::Kind> expected;
        if (!c.accepted)
            expected = AccountError::Kind::key;
        EXPECT_EQ(creationError("https://sync.example.org", c.text), expected);
    }
}

TEST(AccountKey, TheAddressIsJudgedFirst)
{
    EXPECT_EQ(creationError("http://localhost", "not a key"), AccountError::Kind::address);
    EXPECT_EQ(creationError("https://sync.example.org", "not a key"), AccountError::Kind::key);
}

TEST(AccountKey, NewKeysAreFreshFortyFourCharacterKeys)
{
    std::string first = DeviceAccount::newKey();
    std::string second = DeviceAccount::newKey();
    EXPECT_EQ(first.size(), 44u);
    EXPECT_NE(first, second);
    auto bytes = base64::decode(first);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 32u);
    EXPECT_EQ(creationError("https://sync.example.org", first), std::nullopt);
}

TEST(Base64, RoundTripsEveryLengthAndRefusesNonCanonicalText)
{
    for (std::size_t length = 0; length < 40; ++length) {
        SCOPED_TRACE(length);
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        std::string text = base64::encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(base64::decode(text), bytes);
    }
    EXPECT_EQ(base64::encode(std::vector<std::uint8_t>{'f', 'o', 'o', 'b'}), "Zm9vYg==");
    for (const char *bad :
         {"Zm9vYh==", "Zm9vYg=", "Zm9v=g==", "Zm9vY===", "Zm9vYg==Zm9v", "Zm9\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(base64::decode(bad));
    }
}

TEST(AccountError, CarriesTheMessageOfItsCaseAndComparesByCase)
{
    using Kind = AccountError::Kind;
    const std::pair<Kind, const char *> cases[] = {
        {Kind::address, "Use an HTTPS server address or a local development address."},
        {Kind::key, "Enter the full account key saved when you created your account."},
        {Kind::denied, "Check your account key and server. This account may have been deleted."},
        {Kind::invalid, "A snapshot could not be verified. Your local history is safe."},
        {Kind::unavailable,
         "Couldn\u2019t reach the sync server. Check its address and try again."},
        {Kind::limit, "This snapshot exceeds the server\u2019s device or size limit."},
        {Kind::rejected, "The server couldn\u2019t complete the request. Please try again."},
    };
    for (const auto &[kind, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_STREQ(AccountError(kind).what(), message);
        EXPECT_EQ(AccountError(kind), AccountError(kind));
        EXPECT_EQ(std::hash<AccountError>()(AccountError(kind)),
                  std::hash<AccountError>()(AccountError(kind)));
    }
    EXPECT_NE(AccountError(Kind::limit), AccountError(Kind::rejected));
}

} // namespace
} // namespace ombrel
