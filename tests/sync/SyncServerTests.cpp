/*
 * Runs the sync server as a process and checks it from outside: through DeviceAccount clients, raw
 * HTTP requests, openssl connections, and its exit status and printed text. The SyncServerTest
 * fixture starts a new server on a new store for each test, and its helpers make asynchronous
 * client calls blocking by spinning until the completion has filled an Outcome. The TLS and
 * certificate tests first make key pairs with the openssl command, which must be on the path.
 * runServer waits for the server to end, so it suits only command lines that make the server exit
 * by itself.
 */
#include "Base64.h"
#include "FileContents.h"
#include "LoopbackSupport.h"
#include "SnapshotCrypto.h"
#include "SyncTestSupport.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using test::Outcome;
using test::SyncServerProcess;
using Kind = AccountError::Kind;

// Unix seconds moved to the 2001 epoch that Date counts from: 1704099600 - 978307200 = 725792400.
// The search of the stored bytes below looks for the Unix form of the same moment.
constexpr Date kNine = 1704099600.0 - kSecondsFrom1970To2001;

// Members are built in the order they are declared and destroyed in reverse. The folder therefore
// exists before the server opens its store there, and the server is gone before the folder is.
class SyncServerTest : public ::testing::Test
{
protected:
    test::TemporaryFolder m_folder;
    std::filesystem::path m_store = m_folder.path() / "store.sqlite3";
    SyncServerProcess m_server{m_store};
    std::shared_ptr<platform::HttpTransportQtNetwork> m_transport =
        std::make_shared<platform::HttpTransportQtNetwork>();

    // Accounts made with the same key belong to one account on the server; the installation tells
    // the devices apart. They all share the fixture's transport.
    DeviceAccount account(const std::string &key, const char *installation)
    {
        return DeviceAccount(m_server.base(), key, test::uuid(installation), m_transport);
    }

    // Starts the operation, then spins until its completion has run. A nullopt result means
    // success, but it is also what an untouched Outcome holds, so the check on called is what
    // tells a success from an answer that did not come.
    std::optional<AccountError> run(std::function<void(DeviceAccount::Completion)> operation)
    {
        Outcome outcome;
        operation(test::record(outcome));
        EXPECT_TRUE(test::spinUntil([&] { return outcome.called; }));
        return outcome.error;
    }

    // Does for the device list what run does for the other calls, but returns the whole Outcome,
    // because the caller needs the snapshots as well as the error.
    Outcome list(const DeviceAccount &device)
    {
        Outcome outcome;
        device.devices(test::recordDevices(outcome));
        EXPECT_TRUE(test::spinUntil([&] { return outcome.called; }));
        return outcome;
    }

    // A raw request with a bearer token, for the server's own rules.
    httplib::Result raw(const std::string &method,
                        const std::string &path,
                        const std::string &token,
                        const std::string &body = {})
    {
        // This client blocks until the reply is there, so no spinning is needed. If no reply
        // comes, the Result is empty and must be tested before its status is read.
        httplib::Client client("127.0.0.1", m_server.port());
        httplib::Headers headers;
        // An empty token sends no Authorization header at all, which is how the "no token" case is
        // made.
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        if (method == "POST")
            return client.Post(path.c_str(), headers, body, "application/octet-stream");
        if (method == "PUT")
            return client.Put(path.c_str(), headers, body, "application/octet-stream");
        if (method == "DELETE")
            return client.Delete(path.c_str(), headers);
        // Any method other than the three above is sent as a GET, and the body is then ignored.
        return client.Get(path.c_str(), headers);
    }
};

TEST_F(SyncServerTest, TwoDevicesShareTheirSnapshotsUntilTheAccountIsDeleted)
{
    ASSERT_GT(m_server.port(), 0);
    const std::string key = DeviceAccount::newKey();
    DeviceAccount laptop = account(key, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    DeviceAccount desktop = account(key, "0F2D6B2A-8E35-4C5B-9D1E-7A5B3C2D1E0F");
    // The two snapshots must differ, or the list could not show which device each one came from.
    const DeviceMetrics laptopWeek({TimeSpan(kNine, kNine + 3600)},
                                   {TimeSpan(kNine, kNine + 1500)});
    const DeviceMetrics desktopWeek({TimeSpan(kNine + 1800, kNine + 5400)}, {});

    // Opening with false does not create the account, so a new key is denied. With true the
    // account is made, and after that false succeeds as well.
    EXPECT_EQ(run([&](auto done) { laptop.open(false, done); }), AccountError(Kind::denied));
    EXPECT_EQ(run([&](auto done) { laptop.open(true, done); }), std::nullopt);
    // Creating it again from the other device is harmless.
    EXPECT_EQ(run([&](auto done) { desktop.open(true, done); }), std::nullopt);
    EXPECT_EQ(run([&](auto done) { desktop.open(false, done); }), std::nullopt);

    EXPECT_EQ(run([&](auto done) { laptop.put(laptopWeek, done); }), std::nullopt);
    EXPECT_EQ(run([&](auto done) { desktop.put(desktopWeek, done); }), std::nullopt);
    // A new upload replaces the device's snapshot.
    EXPECT_EQ(run([&](auto done) { laptop.put(laptopWeek, done); }), std::nullopt);

    Outcome both = list(desktop);
    ASSERT_EQ(both.error, std::nullopt) << test::describe(both.error);
    ASSERT_EQ(both.devices.size(), 2u);
    // Either order passes: the test relies on both snapshots being there, not on which comes
    // first.
    EXPECT_TRUE((both.devices[0] == laptopWeek && both.devices[1] == desktopWeek) ||
                (both.devices[1] == laptopWeek && both.devices[0] == desktopWeek));

    // The store knows the account only by a hash, and holds nothing readable of the snapshots.
    std::string stored = test::fileBytes(m_store);
    // An empty file would pass every search below without proving anything.
    ASSERT_FALSE(stored.empty());
    // Works out the account's token from its key again, so that the search can look for the token
    // itself and not just for the key.
    auto keyBytes = *base64::decode(key);
    const std::string realToken =
        snapshot_crypto::hex(snapshot_crypto::derive(keyBytes, "auth").bytes());
    // The token and the key would give access to the account; the other strings are pieces of a
    // snapshot's plain text, namely field names and a start time in Unix seconds.
    for (const std::string &secret : {realToken,
                                      key,
                                      std::string("\"start\""),
                                      std::string("active"),
                                      std::string("focus"),
                                      std::string("1704099600")}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(stored.find(secret), std::string::npos);
    }
    // The device identifier is stored as it is. Finding it also shows that the search can succeed
    // on these bytes, so the misses above mean something.
    EXPECT_NE(stored.find(laptop.device()), std::string::npos);

    EXPECT_EQ(run([&](auto done) { desktop.removeDevice(done); }), std::nullopt);
    // Removing a device that has no snapshot is fine too.
    EXPECT_EQ(run([&](auto done) { desktop.removeDevice(done); }), std::nullopt);
    // The laptop asks this time, which shows that the removal took only the desktop's snapshot and
    // left the account open.
    Outcome one = list(laptop);
    ASSERT_EQ(one.error, std::nullopt);
    ASSERT_EQ(one.devices.size(), 1u);
    EXPECT_EQ(one.devices[0], laptopWeek);

    EXPECT_EQ(run([&](auto done) { laptop.deleteAccount(done); }), std::nullopt);
    // Once the account is gone, both devices are denied on every call tried here. Deleting it a
    // second time is denied too, unlike removing a device twice.
    EXPECT_EQ(run([&](auto done) { laptop.open(false, done); }), AccountError(Kind::denied));
    EXPECT_EQ(list(desktop).error, AccountError(Kind::denied));
    EXPECT_EQ(run([&](auto done) { desktop.put(desktopWeek, done); }), AccountError(Kind::denied));
    EXPECT_EQ(run([&](auto done) { laptop.deleteAccount(done); }), AccountError(Kind::denied));

    // The server has to end with status 0 before the file is read again. The identifier found
    // earlier must now be gone from the raw bytes, not merely from what a query returns.
    EXPECT_EQ(m_server.stop(), 0);
    EXPECT_EQ(test::fileBytes(m_store).find(laptop.device()), std::string::npos);
}

TEST_F(SyncServerTest, EnforcesTheDeviceAndSizeLimits)
{
    const std::string key = DeviceAccount::newKey();
    // Thirteen installations, one more than the twelve devices an account may hold.
    const char *installations[] = {
        "00000000-0000-4000-8000-000000000001",
        "00000000-0000-4000-8000-000000000002",
        "00000000-0000-4000-8000-000000000003",
        "00000000-0000-4000-8000-000000000004",
        "00000000-0000-4000-8000-000000000005",
        "00000000-0000-4000-8000-000000000006",
        "00000000-0000-4000-8000-000000000007",
        "00000000-0000-4000-8000-000000000008",
        "00000000-0000-4000-8000-000000000009",
        "00000000-0000-4000-8000-00000000000A",
        "00000000-0000-4000-8000-00000000000B",
        "00000000-0000-4000-8000-00000000000C",
        "00000000-0000-4000-8000-00000000000D",
    };
    std::vector<DeviceAccount> devices;
    for (const char *installation : installations)
        devices.push_back(account(key, installation));
    // One device creates the account for all of them, since they share the key.
    ASSERT_EQ(run([&](auto done) { devices[0].open(true, done); }), std::nullopt);
    const DeviceMetrics week({TimeSpan(kNine, kNine + 60)}, {});
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run([&](auto done) { devices[i].put(week, done); }), std::nullopt);
    }
    // Index 12 is the thirteenth device, and the first one that finds the account full.
    EXPECT_EQ(run([&](auto done) { devices[12].put(week, done); }), AccountError(Kind::limit));
    // A known device may still replace its snapshot.
    EXPECT_EQ(run([&](auto done) { devices[3].put(week, done); }), std::nullopt);
    // The refused device can still read the list. The count is 12, so neither its own attempt nor
    // the repeated upload from device 3 added an entry.
    Outcome all = list(devices[12]);
    ASSERT_EQ(all.error, std::nullopt);
    EXPECT_EQ(all.devices.size(), 12u);

    // A snapshot past the size limit: about 15,000 spans.
    DeviceMetrics huge;
    // Starts lie about 10.12 seconds apart and spans last 5.5, so none overlap. The long fractions
    // make each number take more room as text.
    for (int i = 0; i < 15000; ++i)
        huge.active.emplace_back(kNine + i * 10.123456789, kNine + i * 10.123456789 + 5.5);
    // Device 0 already has a snapshot, so the device limit cannot be what refuses this upload.
    // Both limits reach the caller as the same Kind.
    EXPECT_EQ(run([&](auto done) { devices[0].put(huge, done); }), AccountError(Kind::limit));
}

TEST_F(SyncServerTest, RefusesWhatNoClientSends)
{
    const std::string token(64, 'a');
    // The first request creates the account and gets 201; the repeat finds it there and gets 200.
    ASSERT_EQ(raw("POST", "/v1/account", token)->status, 201);
    EXPECT_EQ(raw("POST", "/v1/account", token)->status, 200);

    const std::string box =
        "AAECAwQFBgcICQoLNJcM2IxczZikdNO9P9Yt4/yqeStY6x4+phYqSsIVdxHTO6iTY+553g==";
    const std::string device(64, 'b');
    // One request and the status it must get; what names the case in a failure message.
    struct Case
    {
        const char *what;
        std::string method, path, token, body;
        int status;
    };
    // The good upload comes first and the refused ones follow, so the listing after the loop can
    // show that none of them changed it. The oversized body has 524288 + 4 characters, still a
    // multiple of four and all from the base64 alphabet, so its length is the only thing wrong
    // with it. "AAAA" is proper base64 as well, but decodes to 3 bytes.
    const Case cases[] = {
        {"a good upload", "PUT", "/v1/devices/" + device, token, box, 204},
        {"no token", "GET", "/v1/devices", "", "", 401},
        {"an upper-case token", "GET", "/v1/devices", std::string(64, 'A'), "", 401},
        {"a short token", "GET", "/v1/account", std::string(63, 'a'), "", 401},
        {"an unknown account", "GET", "/v1/devices", std::string(64, 'c'), "", 401},
        {"a malformed device", "PUT", "/v1/devices/" + std::string(63, 'b'), token, box, 400},
        {"an upper-case device", "PUT", "/v1/devices/" + std::string(64, 'B'), token, box, 400},
        {"a body that is not base64", "PUT", "/v1/devices/" + device, token, "not base64!", 400},
        {"a box under 28 bytes", "PUT", "/v1/devices/" + device, token, "AAAA", 400},
        {"a box over the limit",
         "PUT",
         "/v1/devices/" + device,
         token,
         std::string(524288 + 4, 'A'),
         413},
        {"an unknown resource", "GET", "/v1/other", token, "", 404},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto result = raw(c.method, c.path, c.token, c.body);
        // Tells a missing reply apart from a wrong status, and keeps the next line from reading an
        // empty result.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
    }
    // The exact text is compared: one entry, with the box from the good upload unchanged.
    auto listed = raw("GET", "/v1/devices", token);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->body, "{\"" + device + "\":\"" + box + "\"}");
}

TEST(SyncServerTls, ServesHttpsWithTheGivenCertificateToClientsThatTrustIt)
{
    test::TemporaryFolder folder;
    const std::filesystem::path cert = folder.path() / "cert.pem";
    const std::filesystem::path key = folder.path() / "key.pem";
    // The address is put in subjectAltName because clients check an IP address against that field.
    // With -nodes the key is written without a passphrase, so the server can load it unattended.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                             " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    SyncServerProcess server(folder.path() / "store.sqlite3",
                             {"--cert", cert.string(), "--key", key.string()});
    ASSERT_GT(server.port(), 0);

    auto trusting = std::make_shared<platform::HttpTransportQtNetwork>();
    trusting->addTrustedCertificates(
        QSslCertificate::fromPath(QString::fromStdString(cert.string())));
    // This transport is not given the certificate. Server, key and installation are the same for
    // both, so trust is the only difference between the two results.
    auto strict = std::make_shared<platform::HttpTransportQtNetwork>();
    const std::string accountKey = DeviceAccount::newKey();
    const Uuid installation = test::uuid(test::kVectorInstallation);

    // Makes a new DeviceAccount for each transport. The expected failure is unavailable and not
    // denied, because the connection ends before the server can answer a request.
    auto openWith = [&](std::shared_ptr<platform::HttpTransport> transport) {
        DeviceAccount device(server.base("https"), accountKey, installation, transport);
        Outcome outcome;
        device.open(true, test::record(outcome));
        EXPECT_TRUE(test::spinUntil([&] { return outcome.called; }));
        return outcome.error;
    };
    EXPECT_EQ(openWith(trusting), std::nullopt);
    // A certificate the system does not trust is never accepted.
    EXPECT_EQ(openWith(strict), AccountError(Kind::unavailable));
}

// Returns the exit status, or -1 if the command could not be started or was ended by a signal.
// Standard error is merged into the output, so messages from both streams can be checked.
int runServer(const std::vector<std::string> &arguments, std::string *output = nullptr)
{
    // Each argument is put in single quotes, so an empty string still arrives as an argument. An
    // argument must not contain a single quote itself.
    std::string command = std::string(OMBREL_SYNC_SERVER);
    for (const std::string &argument : arguments)
        command += " '" + argument + "'";
    command += " 2>&1";
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    std::string text;
    // Reads to the end of the output before pclose, so the server cannot block on a full pipe
    // while the test waits for it.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    int status = ::pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SyncServerCommandLine, PlainHttpOnlyOnTheLoopbackAddress)
{
    std::string text;
    EXPECT_EQ(runServer({"--help"}, &text), 0);
    EXPECT_NE(text.find("--listen HOST:PORT"), std::string::npos);
    for (const char *listen :
         {"0.0.0.0:8787", "localhost:8787", "192.168.1.2:8787", "[::1]:8787"}) {
        SCOPED_TRACE(listen);
        EXPECT_EQ(runServer({"--listen", listen, "--store", "/nonexistent/store"}, &text), 2);
        EXPECT_NE(text.find("127.0.0.1 only"), std::string::npos);
    }
    // Status 2 stands for a command line that is not accepted: here no --listen, then a port above
    // 65535, then --cert without --key.
    EXPECT_EQ(runServer({"--store", "/tmp/x"}), 2);
    EXPECT_EQ(runServer({"--listen", "127.0.0.1:70000"}), 2);
    EXPECT_EQ(runServer({"--listen", "127.0.0.1:0", "--cert", "/tmp/c.pem"}), 2);
    // With a certificate and a key named, the open address itself is accepted. The start then
    // fails on the files, which gives status 1 instead of 2.
    EXPECT_EQ(runServer({"--listen",
                         "0.0.0.0:0",
                         "--cert",
                         "/nonexistent/c.pem",
                         "--key",
                         "/nonexistent/k.pem",
                         "--store",
                         "/tmp/ombrel-never.sqlite3"}),
              1);
}

// A self-signed certificate for 127.0.0.1 and its key, made with the openssl command.
bool makeCertificate(const std::filesystem::path &cert, const std::filesystem::path &key)
{
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                             " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    return std::system(make.c_str()) == 0;
}

TEST(SyncServerTls, OffersTls12OnlyWithForwardSecretAeadSuites)
{
    test::TemporaryFolder folder;
    const std::filesystem::path cert = folder.path() / "cert.pem";
    const std::filesystem::path key = folder.path() / "key.pem";
    ASSERT_TRUE(makeCertificate(cert, key));
    SyncServerProcess server(folder.path() / "store.sqlite3",
                             {"--cert", cert.string(), "--key", key.string()});
    ASSERT_GT(server.port(), 0);
    // Offer is put into the s_client command as it stands, so it may hold several options.
    struct Case
    {
        const char *offer;
        bool accepted;
    };
    // ECDHE gives forward secrecy, and GCM and ChaCha20-Poly1305 are AEAD. ECDHE-RSA-AES128-SHA
    // has only the first, AES128-GCM-SHA256 only the second, and AES256-SHA256 neither, so all
    // three must fail. The -cipher option governs TLS 1.2 and older, so the TLS 1.3 case does
    // without it.
    const Case cases[] = {
        {"-tls1_3", true},
        {"-tls1_2 -cipher ECDHE-RSA-AES128-GCM-SHA256", true},
        {"-tls1_2 -cipher ECDHE-RSA-CHACHA20-POLY1305", true},
        {"-tls1_2 -cipher ECDHE-RSA-AES128-SHA", false},
        {"-tls1_2 -cipher AES256-SHA256", false},
        {"-tls1_2 -cipher AES128-GCM-SHA256", false},
        {"-tls1_1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offer);
        // With its input at the end at once, s_client leaves after the handshake, and its status
        // tells whether that worked. By default it goes on despite a self-signed certificate, so
        // trust plays no part. A hang is cut off after 20 seconds and counts as refused.
        const std::string command =
            "timeout 20 openssl s_client -connect 127.0.0.1:" + std::to_string(server.port()) +
            " " + c.offer + " </dev/null >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()) == 0, c.accepted);
    }
}

TEST(SyncServerCommandLine, SaysWhichCertificateOrKeyCannotBeUsedAndWhy)
{
    test::TemporaryFolder folder;
    const std::string cert = (folder.path() / "cert.pem").string();
    const std::string key = (folder.path() / "key.pem").string();
    const std::string otherCert = (folder.path() / "other-cert.pem").string();
    const std::string otherKey = (folder.path() / "other-key.pem").string();
    ASSERT_TRUE(makeCertificate(cert, key));
    ASSERT_TRUE(makeCertificate(otherCert, otherKey));
    const std::string junk = (folder.path() / "junk.pem").string();
    test::writeBytes(junk, "not a PEM file\n");
    const std::string missing = (folder.path() / "missing.pem").string();
    const std::string locked = (folder.path() / "locked.pem").string();
    // A copy of the good key, so that the permissions are the only thing that can be wrong with
    // it.
    test::writeBytes(locked, test::fileBytes(key));
    std::filesystem::permissions(locked, std::filesystem::perms::none);

    struct Case
    {
        std::string cert, key, says;
    };
    // In the swapped pair both files are wrong, and the message names the certificate, so that one
    // is reported first. The last pair is made of two good files that do not belong together.
    std::vector<Case> cases = {
        {missing, key, "the certificate " + missing + " does not exist"},
        {cert, missing, "the key " + missing + " does not exist"},
        {key, cert, "the certificate " + key + " holds a private key, not a certificate"},
        {junk, key, "the certificate " + junk + " holds no PEM certificate"},
        {cert, junk, "the key " + junk + " holds no PEM private key"},
        {cert, otherKey, "the key " + otherKey + " does not belong to the certificate " + cert},
    };
    // Permissions hold for every user but root.
    if (::geteuid() != 0)
        cases.push_back({cert, locked, "the key " + locked + " cannot be read: permission denied"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        std::string text;
        EXPECT_EQ(runServer({"--listen",
                             "127.0.0.1:0",
                             "--store",
                             (folder.path() / "store.sqlite3").string(),
                             "--cert",
                             c.cert,
                             "--key",
                             c.key},
                            &text),
                  1);
        // One cause, on one line.
        EXPECT_EQ(text.find("ombrel-sync-server: " + c.says), 0u) << text;
        // One newline in the merged output means that nothing else was printed on either stream.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST(SyncServerCommandLine, TakesAWholeNumberOfAccounts)
{
    // The last value is a whole number but does not fit in 32 bits, and it is refused with the
    // same words as text that is no number. The empty string reaches the server because runServer
    // quotes it.
    for (const char *limit : {"", "-1", "1.5", "ten", "99999999999"}) {
        SCOPED_TRACE(limit);
        std::string text;
        EXPECT_EQ(runServer({"--listen", "127.0.0.1:0", "--max-accounts", limit}, &text), 2);
        EXPECT_NE(text.find("--max-accounts takes a whole number"), std::string::npos) << text;
    }
}

} // namespace
} // namespace ombrel
