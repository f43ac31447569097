#include "Base64.h"
#include "SnapshotCrypto.h"
#include "SyncTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ombrel {
namespace {

using platform::HttpReply;
using test::FakeHttpTransport;
using test::kVectorDevice;
using test::kVectorInstallation;
using test::kVectorKey;
using test::kVectorToken;
using test::Outcome;
using test::uuid;
using Kind = AccountError::Kind;

// 2024-01-01 09:00 UTC and later, in seconds since 2001.
constexpr Date kNine = 1704099600.0 - kSecondsFrom1970To2001;

snapshot_crypto::Key metricsKeyOf(const std::string &keyText)
{
    auto bytes = base64::decode(keyText);
    return snapshot_crypto::derive(*bytes, "metrics");
}

std::string
sealedText(const DeviceMetrics &metrics, const snapshot_crypto::Key &key, const std::string &device)
{
    std::string plaintext = json::dump(metrics.toJson(json::DateCoding::millisecondsSince1970));
    return base64::encode(snapshot_crypto::seal(key, plaintext, device));
}

DeviceMetrics sample(double offset = 0)
{
    return DeviceMetrics({TimeSpan(kNine + offset, kNine + offset + 3600)},
                         {TimeSpan(kNine + offset, kNine + offset + 1500.25)});
}

class DeviceAccountTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeHttpTransport> transport = std::make_shared<FakeHttpTransport>();
    DeviceAccount account{
        "https://sync.example.org:8443/", kVectorKey, uuid(kVectorInstallation), transport};

    Outcome listWith(const std::string &body)
    {
        transport->answer(200, body);
        Outcome outcome;
        account.devices(test::recordDevices(outcome));
        transport->deliver();
        EXPECT_TRUE(outcome.called);
        return outcome;
    }
};

TEST_F(DeviceAccountTest, DerivesThePublishedVector)
{
    EXPECT_EQ(account.device(), kVectorDevice);
    Outcome outcome;
    account.open(false, test::record(outcome));
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].headers[0].second, std::string("Bearer ") + kVectorToken);
    EXPECT_EQ(snapshot_crypto::hex(metricsKeyOf(kVectorKey).bytes()), test::kVectorMetricsKey);
}

TEST_F(DeviceAccountTest, OpensThePublishedBoxes)
{
    const std::string box = "AAECAwQFBgcICQoLNJcM2IxczZikdNObMYc/7e2rKDNTh3N3CH2Jkh4Gzt+fLdng/"
                            "Xw86fH4KaWhKg+knEMmYl6NUW6h"
                            "JBL1qinq1MF/Tg5gc1plXp18+SIDzChqw67hyMjIbu9tLDJfqfyNxV/"
                            "EWdBbnBzZEx42vdgHvCI4OmtQiARHVugKMpxv";
    const std::string empty =
        "AAECAwQFBgcICQoLNJcM2IxczZikdNO9P9Yt4/yqeStY6x4+phYqSsIVdxHTO6iTY+553g==";
    Outcome outcome = listWith(std::string("{\"") + kVectorDevice + "\":\"" + box + "\"}");
    ASSERT_EQ(outcome.error, std::nullopt) << test::describe(outcome.error);
    ASSERT_EQ(outcome.devices.size(), 1u);
    EXPECT_EQ(outcome.devices[0],
              DeviceMetrics({TimeSpan(kNine, kNine + 3600)}, {TimeSpan(kNine, kNine + 1500)}));

    outcome = listWith(std::string("{\"") + kVectorDevice + "\":\"" + empty + "\"}");
    ASSERT_EQ(outcome.error, std::nullopt) << test::describe(outcome.error);
    ASSERT_EQ(outcome.devices.size(), 1u);
    EXPECT_EQ(outcome.devices[0], DeviceMetrics());
}

TEST(DeviceAccountDerivation, OneKeyOnTwoInstallationsIsOneAccountWithTwoDevices)
{
    auto transport = std::make_shared<FakeHttpTransport>();
    const char *other = "0F2D6B2A-8E35-4C5B-9D1E-7A5B3C2D1E0F";
    DeviceAccount first("https://a.example.org", kVectorKey, uuid(kVectorInstallation), transport);
    DeviceAccount again("https://b.example.org",
                        " " + std::string(kVectorKey),
                        uuid(kVectorInstallation),
                        transport);
    DeviceAccount second("https://a.example.org", kVectorKey, uuid(other), transport);
    EXPECT_EQ(first.device(), again.device());
    EXPECT_NE(first.device(), second.device());
    EXPECT_EQ(second.device().size(), 64u);
    EXPECT_EQ(second.device().find_first_not_of("0123456789abcdef"), std::string::npos);

    Outcome ignored;
    first.open(false, test::record(ignored));
    second.open(false, test::record(ignored));
    ASSERT_EQ(transport->requests.size(), 2u);
    EXPECT_EQ(transport->requests[0].headers, transport->requests[1].headers);
}

TEST_F(DeviceAccountTest, EveryRequestCarriesTheBearerTokenAndTheContentType)
{
    struct Case
    {
        const char *name;
        std::function<void(const DeviceAccount &, DeviceAccount::Completion)> run;
        const char *method;
        std::string url;
        bool body;
    };
    const std::string base = "https://sync.example.org:8443/v1/";
    const Case cases[] = {
        {"create", [](auto &a, auto done) { a.open(true, done); }, "POST", base + "account", false},
        {"sign in",
         [](auto &a, auto done) { a.open(false, done); },
         "GET",
         base + "account",
         false},
        {"delete account",
         [](auto &a, auto done) { a.deleteAccount(done); },
         "DELETE",
         base + "account",
         false},
        {"remove device",
         [](auto &a, auto done) { a.removeDevice(done); },
         "DELETE",
         base + "devices/" + kVectorDevice,
         false},
        {"put",
         [](auto &a, auto done) { a.put(sample(), done); },
         "PUT",
         base + "devices/" + kVectorDevice,
         true},
        {"list",
         [](auto &a, auto done) {
             a.devices([done](std::optional<AccountError> e, auto) { done(e); });
         },
         "GET",
         base + "devices",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        transport->requests.clear();
        transport->answer(200, "{}");
        Outcome outcome;
        c.run(account, test::record(outcome));
        EXPECT_FALSE(outcome.called); // only when the transport delivers
        transport->deliver();
        EXPECT_TRUE(outcome.called);
        EXPECT_EQ(outcome.error, std::nullopt) << test::describe(outcome.error);
        ASSERT_EQ(transport->requests.size(), 1u);
        const platform::HttpRequest &request = transport->requests[0];
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.body.has_value(), c.body);
        const std::vector<std::pair<std::string, std::string>> headers = {
            {"Authorization", std::string("Bearer ") + kVectorToken},
            {"Content-Type", "application/octet-stream"}};
        EXPECT_EQ(request.headers, headers);
        EXPECT_EQ(request.inactivityTimeout, std::chrono::seconds(12));
        EXPECT_EQ(request.deadline, std::chrono::seconds(60));
        EXPECT_EQ(request.replyLimit, 7340032u);
    }
}

TEST_F(DeviceAccountTest, MapsEveryReplyToOneResult)
{
    struct Case
    {
        HttpReply::Outcome outcome;
        int status;
        std::optional<Kind> expected;
    };
    using O = HttpReply::Outcome;
    const Case cases[] = {
        {O::response, 200, std::nullopt},
        {O::response, 201, std::nullopt},
        {O::response, 204, std::nullopt},
        {O::response, 202, Kind::rejected},
        {O::response, 203, Kind::rejected},
        {O::response, 206, Kind::rejected},
        {O::response, 301, Kind::rejected},
        {O::response, 302, Kind::rejected},
        {O::response, 304, Kind::rejected},
        {O::response, 400, Kind::rejected},
        {O::response, 401, Kind::denied},
        {O::response, 403, Kind::rejected},
        {O::response, 404, Kind::rejected},
        {O::response, 409, Kind::limit},
        {O::response, 413, Kind::limit},
        {O::response, 500, Kind::rejected},
        {O::response, 503, Kind::rejected},
        {O::transportFailure, 0, Kind::unavailable},
        {O::transportFailure, 200, Kind::unavailable},
        {O::notHttp, 0, Kind::rejected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        transport->script.push_back({c.outcome, c.status, "{}"});
        Outcome outcome;
        account.open(true, test::record(outcome));
        transport->deliver();
        ASSERT_TRUE(outcome.called);
        std::optional<AccountError> expected;
        if (c.expected)
            expected = AccountError(*c.expected);
        EXPECT_EQ(outcome.error, expected) << test::describe(outcome.error);
    }
}

TEST_F(DeviceAccountTest, ReadsOnlyListsThatVerifyAsAWhole)
{
    const snapshot_crypto::Key key = metricsKeyOf(kVectorKey);
    const snapshot_crypto::Key foreign = metricsKeyOf(DeviceAccount::newKey());
    auto name = [](int i) {
        std::string n = snapshot_crypto::hex(std::vector<std::uint8_t>(32, std::uint8_t(i)));
        return n;
    };
    auto entry = [](const std::string &n, const std::string &box) {
        return "\"" + n + "\":\"" + box + "\"";
    };
    auto listOf = [&](int count) {
        std::string body = "{";
        for (int i = 0; i < count; ++i)
            body += (i ? "," : "") + entry(name(i), sealedText(sample(i), key, name(i)));
        return body + "}";
    };
    std::vector<std::uint8_t> shortBox(27, 7);
    std::string good = entry(name(1), sealedText(sample(), key, name(1)));
    std::string plaintextNotMetrics =
        entry(name(1), base64::encode(snapshot_crypto::seal(key, "{\"active\":[]}", name(1))));

    struct Case
    {
        const char *what;
        std::string body;
        std::optional<std::size_t> count; // none: invalid
    };
    const Case cases[] = {
        {"an empty object", "{}", 0},
        {"twelve devices", listOf(12), 12},
        {"thirteen devices", listOf(13), std::nullopt},
        {"an empty body", "", std::nullopt},
        {"an array", "[]", std::nullopt},
        {"a value that is not a string", "{\"" + name(1) + "\":1}", std::nullopt},
        {"a nested object", "{\"" + name(1) + "\":{}}", std::nullopt},
        {"a repeated name", "{" + good + "," + good + "}", std::nullopt},
        {"text after the object", "{}{}", std::nullopt},
        {"bad base64", "{" + entry(name(1), "AAAA*AAA") + "}", std::nullopt},
        {"a 27-byte box", "{" + entry(name(1), base64::encode(shortBox)) + "}", std::nullopt},
        {"a box under a foreign key",
         "{" + entry(name(1), sealedText(sample(), foreign, name(1))) + "}",
         std::nullopt},
        {"a box under a swapped device name",
         "{" + entry(name(2), sealedText(sample(), key, name(1))) + "}",
         std::nullopt},
        {"a box that does not hold metrics", "{" + plaintextNotMetrics + "}", std::nullopt},
        {"one bad box among good ones",
         "{" + good + "," + entry(name(3), base64::encode(shortBox)) + "}",
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome = listWith(c.body);
        if (c.count) {
            EXPECT_EQ(outcome.error, std::nullopt) << test::describe(outcome.error);
            EXPECT_EQ(outcome.devices.size(), *c.count);
        } else {
            EXPECT_EQ(outcome.error, AccountError(Kind::invalid));
            EXPECT_TRUE(outcome.devices.empty());
        }
    }
}

TEST_F(DeviceAccountTest, AListIsReadOnlyFromASuccessReply)
{
    transport->answer(204, "");
    Outcome outcome;
    account.devices(test::recordDevices(outcome));
    transport->deliver();
    EXPECT_EQ(outcome.error, AccountError(Kind::invalid));

    transport->answer(401, "{}");
    account.devices(test::recordDevices(outcome));
    transport->deliver();
    EXPECT_EQ(outcome.error, AccountError(Kind::denied));
}

TEST(DeviceAccountLifetime, AnOperationOutlivesTheAccountThatStartedIt)
{
    auto transport = std::make_shared<FakeHttpTransport>();
    const snapshot_crypto::Key key = metricsKeyOf(kVectorKey);
    transport->answer(200,
                      std::string("{\"") + kVectorDevice + "\":\"" +
                          sealedText(sample(), key, kVectorDevice) + "\"}");
    Outcome outcome;
    {
        DeviceAccount account(
            "https://sync.example.org", kVectorKey, uuid(kVectorInstallation), transport);
        account.devices(test::recordDevices(outcome));
    }
    transport->deliver();
    ASSERT_TRUE(outcome.called);
    EXPECT_EQ(outcome.error, std::nullopt) << test::describe(outcome.error);
    ASSERT_EQ(outcome.devices.size(), 1u);
    EXPECT_EQ(outcome.devices[0], sample());
}

TEST_F(DeviceAccountTest, TwoSealsOfOneValueDifferAndOpenToIt)
{
    const DeviceMetrics metrics = sample(0.5);
    Outcome outcome;
    account.put(metrics, test::record(outcome));
    account.put(metrics, test::record(outcome));
    transport->deliver();
    ASSERT_EQ(transport->requests.size(), 2u);
    const std::string first = *transport->requests[0].body;
    const std::string second = *transport->requests[1].body;
    EXPECT_NE(first, second);

    // What was uploaded comes back as the list of this device.
    for (const std::string &body : {first, second}) {
        Outcome listed = listWith("{\"" + account.device() + "\":\"" + body + "\"}");
        ASSERT_EQ(listed.error, std::nullopt) << test::describe(listed.error);
        ASSERT_EQ(listed.devices.size(), 1u);
        EXPECT_EQ(listed.devices[0], metrics);
    }
    // The box is bound to this device: under the vector's key but opened for another name it
    // fails.
    auto box = base64::decode(first);
    ASSERT_TRUE(box);
    EXPECT_TRUE(snapshot_crypto::open(metricsKeyOf(kVectorKey), *box, account.device()));
    EXPECT_FALSE(snapshot_crypto::open(metricsKeyOf(kVectorKey), *box, std::string(64, '0')));
}

TEST_F(DeviceAccountTest, ADateThatCannotBeEncodedIsNeverSent)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double value : bad) {
        SCOPED_TRACE(value);
        DeviceMetrics metrics({TimeSpan(kNine, kNine + 60)}, {});
        metrics.focus.push_back(TimeSpan());
        metrics.focus.back().start = value;
        metrics.focus.back().end = value;
        Outcome outcome;
        EXPECT_THROW(account.put(metrics, test::record(outcome)), EncodingError);
        EXPECT_FALSE(outcome.called);
    }
    EXPECT_TRUE(transport->requests.empty());
}

TEST_F(DeviceAccountTest, HugeDecodedDatesStayDatesOrFailTheList)
{
    const snapshot_crypto::Key key = metricsKeyOf(kVectorKey);
    auto listHolding = [&](const std::string &plaintext) {
        return "{\"" + account.device() + "\":\"" +
               base64::encode(snapshot_crypto::seal(key, plaintext, account.device())) + "\"}";
    };
    Outcome fine =
        listWith(listHolding("{\"active\":[{\"start\":1704099600000.5,\"end\":1704103200000}],"
                             "\"focus\":[],\"extra\":true}"));
    ASSERT_EQ(fine.error, std::nullopt) << test::describe(fine.error);
    ASSERT_EQ(fine.devices.size(), 1u);
    EXPECT_NEAR(fine.devices[0].active[0].start, kNine + 0.0005, 1e-6);

    for (const char *plaintext : {"{\"active\":[{\"start\":1e300,\"end\":1e301}],\"focus\":[]}",
                                  "{\"active\":[{\"start\":null,\"end\":0}],\"focus\":[]}",
                                  "{\"active\":[{\"start\":0}],\"focus\":[]}",
                                  "{\"focus\":[]}"}) {
        SCOPED_TRACE(plaintext);
        EXPECT_EQ(listWith(listHolding(plaintext)).error, AccountError(Kind::invalid));
    }
}

TEST(SnapshotCrypto, BoxesHaveTheCombinedLayout)
{
    const snapshot_crypto::Key key = snapshot_crypto::randomKey();
    for (std::string plaintext : {std::string(), std::string("{}"), std::string(1000, 'x')}) {
        SCOPED_TRACE(plaintext.size());
        std::vector<std::uint8_t> box = snapshot_crypto::seal(key, plaintext, "device");
        EXPECT_EQ(box.size(), plaintext.size() + 28);
        EXPECT_EQ(snapshot_crypto::open(key, box, "device"), plaintext);
        // Any altered byte (nonce, ciphertext or tag) fails the whole box.
        for (std::size_t i : {std::size_t{0}, box.size() / 2, box.size() - 1}) {
            std::vector<std::uint8_t> altered = box;
            altered[i] ^= 1;
            EXPECT_FALSE(snapshot_crypto::open(key, altered, "device"));
        }
        box.pop_back();
        EXPECT_FALSE(snapshot_crypto::open(key, box, "device"));
    }
}

} // namespace
} // namespace ombrel
