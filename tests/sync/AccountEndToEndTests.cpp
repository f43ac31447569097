/*
 * Runs two complete application models against a sync server process, through the Qt network
 * stack, once over plain HTTP and once over TLS. Each model gets a home of its own, whose history
 * is written before the model starts, so the shared totals come from stored data. One scenario
 * function holds the steps and checks; the two tests differ in how they start the server and which
 * transports they hand in.
 */
#include "AppModelHarness.h"
#include "LoopbackSupport.h"
#include "TemporaryFolder.h"
#include "platform/linux/DefaultsStoreFiles.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/HttpTransportFactoryQtNetwork.h"
#include "store/HistoryStore.h"
#include "sync/AccountSession.h"
#include "views/SharedTotals.h"

#include <QSslCertificate>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

constexpr Date kNow = test::AppModelHarness::kStart;
constexpr double kHour = 3600;

// The one active span covers the whole session, so its focused time equals `length`: 1500 gives 25
// minutes.
FocusSession focusSession(Date start, double length)
{
    return FocusSession(Uuid::random(),
                        SessionKind::focus,
                        start,
                        length,
                        {TimeSpan(start, start + length)},
                        start + length,
                        true);
}

ActivityInterval interval(Date start, Date end)
{
    return {Uuid::random(),
            ActivityIdentity{"org.gnome.TextEditor", "Text Editor", std::nullopt},
            TimeSpan(start, end)};
}

// Answers the path it was given, so that the folder can be made inside a member initializer,
// before the settings store is built on a path below it.
std::filesystem::path madeFolder(const std::filesystem::path &path)
{
    std::filesystem::create_directories(path);
    return path;
}

// One computer: the application model over its own home (settings files and history store)
// and the real network stack.
class Computer
{
public:
    // The model is given the address of `transports`, which must therefore outlive this object.
    // m_defaults is lent in the same way; declared before m_harness, it is destroyed after it.
    Computer(const std::filesystem::path &home,
             const platform::HttpTransportFactory &transports,
             Date focusStart,
             double focusLength)
        : m_defaults(madeFolder(home) / "config")
    {
        const std::filesystem::path store = home / "history.store";
        HistoryStore history = platform::openHistoryFile(store);
        // The application interval and the focus session cover the same stretch, which is why the
        // activity and focus totals can be held to one figure.
        history.checkpoint({interval(focusStart, focusStart + focusLength)},
                           {},
                           {},
                           {focusSession(focusStart, focusLength)});
        m_harness.historyStores.file = store;
        AppModelPorts ports = m_harness.ports();
        ports.defaults = &m_defaults;
        ports.transports = &transports;
        m_harness.start(ports);
    }

    [[nodiscard]] AccountSession &session() const { return m_harness.model->devices(); }
    [[nodiscard]] AppModel &model() const { return *m_harness.model; }
    [[nodiscard]] const platform::DefaultsStoreFiles &defaults() const { return m_defaults; }

    // Runs one account operation to its end; answers its failure, if any.
    template<typename Start>
    [[nodiscard]] std::optional<QString> run(Start start)
    {
        // The callable answers whether the session took the operation on. The wait runs the event
        // loop, which the network replies need, for at most 30 seconds; an empty result then means
        // success.
        EXPECT_TRUE(start(session()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !session().busy(); }, 30000));
        return session().message();
    }

    [[nodiscard]] std::optional<QString> upload()
    {
        AppModel *source = &model();
        return run([source](AccountSession &s) {
            return s.upload(*s.account(), [source](const DateInterval &range) {
                return source->deviceMetrics(range);
            });
        });
    }

    [[nodiscard]] std::optional<QString> refresh()
    {
        return run([](AccountSession &s) { return s.refresh(*s.account()); });
    }

    [[nodiscard]] SharedTotals::Texts totals() const
    {
        // UTC and the C locale keep the texts the same on each machine. With no totals, a default
        // Texts stands in for the empty optional.
        return SharedTotals::texts(
                   session().snapshots(), session().refreshed(), Calendar::utc(), QLocale::c())
            .value_or(SharedTotals::Texts{});
    }

private:
    platform::DefaultsStoreFiles m_defaults;
    mutable test::AppModelHarness m_harness;
};

std::string printed(const std::optional<QString> &message)
{
    return message ? message->toStdString() : std::string("no message");
}

// Two computers join one account on `server`, share their last seven days and see each other's
// time; then one removes its copy and the other no longer counts it.
void shareBetweenTwoComputers(const std::string &server,
                              const platform::HttpTransportFactory &transports,
                              const std::filesystem::path &homes)
{
    // 25 minutes of focus on the first, 30 on the second, an hour apart.
    Computer first(homes / "first", transports, kNow - 3 * kHour, 1500);
    // The two stretches do not overlap: the first ends 2 h 35 min before kNow, the second starts 2
    // h before it. Together they are 1500 + 1800 = 3300 seconds, the 55m expected below.
    Computer second(homes / "second", transports, kNow - 2 * kHour, 1800);
    const QString key = QString::fromStdString(DeviceAccount::newKey());
    const QString address = QString::fromStdString(server);

    // The first computer creates the account under the fresh key (`true`); only then can the
    // second join it with the same key (`false`).
    ASSERT_EQ(first.run([&](AccountSession &s) { return s.connect(address, key, true); }),
              std::nullopt);
    ASSERT_EQ(second.run([&](AccountSession &s) { return s.connect(address, key, false); }),
              std::nullopt);
    const auto firstId = first.defaults().data(AccountSession::kInstallationKey);
    const auto secondId = second.defaults().data(AccountSession::kInstallationKey);
    ASSERT_TRUE(firstId && secondId);
    EXPECT_NE(*firstId, *secondId);
    EXPECT_NE(first.session().account()->device(), second.session().account()->device());

    ASSERT_EQ(first.upload(), std::nullopt) << printed(first.session().message());
    // An upload also brings back the account's totals, so the second computer sees both devices at
    // once. The first uploaded earlier and has to refresh.
    ASSERT_EQ(second.upload(), std::nullopt) << printed(second.session().message());
    EXPECT_EQ(second.totals().header, u"Last 7 days · 2 devices"_s);
    EXPECT_EQ(second.totals().focus, u"55m"_s);
    ASSERT_EQ(first.refresh(), std::nullopt);
    EXPECT_EQ(first.totals().header, u"Last 7 days · 2 devices"_s);
    EXPECT_EQ(first.totals().focus, u"55m"_s);
    EXPECT_EQ(first.totals().activity, u"55m"_s);

    // The remover's own totals drop to one device without a refresh, and it stays signed in. What
    // remains is the second computer's 1800 seconds, 30m.
    ASSERT_EQ(first.run([](AccountSession &s) { return s.removeDevice(*s.account()); }),
              std::nullopt);
    EXPECT_TRUE(first.session().hasAccount());
    EXPECT_EQ(first.totals().header, u"Last 7 days · 1 device"_s);
    ASSERT_EQ(second.refresh(), std::nullopt);
    EXPECT_EQ(second.totals().header, u"Last 7 days · 1 device"_s);
    EXPECT_EQ(second.totals().focus, u"30m"_s);
}

TEST(AccountEndToEnd, TwoComputersShareTimeThroughTheLocalServer)
{
    // Declared before the server, so the server object is destroyed before the folder that holds
    // its database.
    test::TemporaryFolder folder;
    test::SyncServerProcess server(folder.path() / "store.sqlite3");
    ASSERT_GT(server.port(), 0);
    const platform::HttpTransportFactoryQtNetwork transports;
    shareBetweenTwoComputers(server.base("http"), transports, folder.path());
}

TEST(AccountEndToEnd, TwoComputersShareTimeOverTlsFromATestAuthority)
{
    test::TemporaryFolder folder;
    const std::filesystem::path dir = folder.path();
    const auto quoted = [](const std::filesystem::path &path) {
        return "'" + path.string() + "'";
    };
    {
        std::ofstream extensions(dir / "server.ext");
        extensions << "subjectAltName=IP:127.0.0.1\n"
                      "basicConstraints=critical,CA:FALSE\n"
                      "extendedKeyUsage=serverAuth\n";
    }
    const std::string curve = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // Order matters: the authority's key and certificate, then the server's key and request, then
    // the signing, which reads files from both. `-nodes` leaves the keys unencrypted, so no
    // command asks for a passphrase.
    const std::string commands[] = {
        "openssl req -x509" + curve + " -days 1 -subj '/CN=Ombrel test authority'" +
            " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign" +
            " -keyout " + quoted(dir / "ca.key") + " -out " + quoted(dir / "ca.pem"),
        "openssl req" + curve + " -subj /CN=127.0.0.1 -keyout " + quoted(dir / "server.key") +
            " -out " + quoted(dir / "server.csr"),
        "openssl x509 -req -days 1 -in " + quoted(dir / "server.csr") + " -CA " +
            quoted(dir / "ca.pem") + " -CAkey " + quoted(dir / "ca.key") +
            " -CAcreateserial -extfile " + quoted(dir / "server.ext") + " -out " +
            quoted(dir / "server.pem"),
    };
    for (const std::string &command : commands)
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;

    test::SyncServerProcess server(
        dir / "store.sqlite3",
        {"--cert", (dir / "server.pem").string(), "--key", (dir / "server.key").string()});
    ASSERT_GT(server.port(), 0);
    const platform::HttpTransportFactoryQtNetwork transports(
        QSslCertificate::fromPath(QString::fromStdString((dir / "ca.pem").string())));
    shareBetweenTwoComputers(server.base("https"), transports, dir);

    // Without the authority the same server is not trusted.
    const platform::HttpTransportFactoryQtNetwork strict;
    // A fresh key with `true` asks for a new account, so a missing account cannot be what makes
    // this fail.
    Computer stranger(dir / "stranger", strict, kNow - kHour, 600);
    EXPECT_EQ(stranger.run([&](AccountSession &s) {
        return s.connect(QString::fromStdString(server.base("https")),
                         QString::fromStdString(DeviceAccount::newKey()),
                         true);
    }),
              QString::fromUtf8(AccountError::message(AccountError::Kind::unavailable).data()));
    // A failed connection leaves no installation id in the settings.
    EXPECT_EQ(stranger.defaults().data(AccountSession::kInstallationKey), std::nullopt);
}

} // namespace
} // namespace ombrel
