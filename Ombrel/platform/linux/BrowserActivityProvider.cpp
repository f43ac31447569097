#include "platform/linux/BrowserActivityProvider.h"

#include "ActivityIdentity.h"
#include "BridgeProtocol.h"
#include "SupportedBrowser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ombrel {

namespace {

QString connectedStatus()
{
    return QStringLiteral("Connected");
}
QString deniedStatus()
{
    return QStringLiteral("Permission denied — app time only");
}
QString unavailableStatus()
{
    return QStringLiteral("Unavailable — app time only");
}
QString noWebsiteStatus()
{
    return QStringLiteral("No trackable website — app time only");
}

platform::BrowserResult resultOf(const bridge::TabReport &tab)
{
    if (tab.denied)
        return {std::nullopt, deniedStatus(), true};
    if (!tab.host.isEmpty()) {
        const QString address = tab.scheme + QStringLiteral("://") + tab.host + u'/';
        if (auto hostname = ActivityIdentity::hostname(address.toStdString()))
            return {std::move(hostname), connectedStatus(), false};
    }
    return {std::nullopt, noWebsiteStatus(), false};
}

// The socket's folder: made private to the user when we make it, and refused when it exists
// but is not a folder of ours.
bool prepareFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    return true;
}

} // namespace

// Lives on the provider's worker thread: the server, its connections and the open questions.
class BrowserBridge : public QObject
{
public:
    BrowserBridge(BrowserActivityProvider::Options options, std::atomic<std::uint64_t> &framesRead)
        : m_options(std::move(options))
        , m_framesRead(framesRead)
        , m_deadlines(this)
    {
        m_deadlines.setSingleShot(true);
        QObject::connect(&m_deadlines, &QTimer::timeout, this, [this] { answerDue(); });
    }

    bool listen()
    {
        if (m_options.socketPath.isEmpty())
            return false;
        if (!prepareFolder(QFileInfo(m_options.socketPath).absolutePath()))
            return false;
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        // A socket file left by an earlier run would refuse the listen; one instance per user
        // runs, so it is ours to replace.
        QLocalServer::removeServer(m_options.socketPath);
        if (!m_server->listen(m_options.socketPath)) {
            m_server.reset();
            return false;
        }
        QObject::connect(m_server.get(), &QLocalServer::newConnection, this, [this] { accept(); });
        return true;
    }

    void fetch(const QString &bundleID, std::function<void(platform::BrowserResult)> completion)
    {
        if (auto result = focusedResult(bundleID)) {
            completion(std::move(*result));
            return;
        }
        m_questions.push_back({bundleID, std::move(completion), QDeadlineTimer(m_options.wait)});
        scheduleDeadline();
    }

    void stop()
    {
        std::vector<Question> open = std::move(m_questions);
        m_questions.clear();
        for (Question &question : open)
            question.completion({std::nullopt, unavailableStatus(), false});
        m_deadlines.stop();
        // A socket that goes says so on its way out: it must not come back into the map.
        std::map<QLocalSocket *, Connection> connections = std::move(m_connections);
        m_connections.clear();
        for (auto &[key, connection] : connections)
            connection.socket->disconnect(this);
        connections.clear();
        m_server.reset();
    }

private:
    struct Connection
    {
        std::unique_ptr<QLocalSocket> socket;
        bridge::FrameReader reader;
        std::optional<bridge::RelayedReport> last;
        std::uint64_t order = 0; // when `last` came, or before it when the connection came
    };
    struct Question
    {
        QString bundleID;
        std::function<void(platform::BrowserResult)> completion;
        QDeadlineTimer deadline;
    };

    void accept()
    {
        while (QLocalSocket *raw = m_server->nextPendingConnection()) {
            std::unique_ptr<QLocalSocket> socket(raw);
            socket->setParent(nullptr);
            // Only hosts of this user may say what the user looks at.
            if (!bridge::peerRunsAs(static_cast<int>(socket->socketDescriptor()),
                                    m_options.peerUid)) {
                socket->abort();
                continue;
            }
            if (m_connections.size() >= BrowserActivityProvider::kMaximumConnections)
                drop(longestSilent());
            // Qt reads no further ahead of us than about one frame.
            socket->setReadBufferSize(2 * bridge::kMaximumRelayedFrameSize);
            QLocalSocket *key = socket.get();
            QObject::connect(key, &QLocalSocket::readyRead, this, [this, key] { read(key); });
            QObject::connect(key, &QLocalSocket::disconnected, this, [this, key] { drop(key); });
            m_connections.emplace(key,
                                  Connection{std::move(socket),
                                             bridge::FrameReader(bridge::kMaximumRelayedFrameSize),
                                             {},
                                             ++m_order});
        }
    }

    // The connection to end for a new one: among those that never reported the one that came
    // first, else the one whose last report is the oldest. A host that is ended connects again
    // and relays its last report.
    QLocalSocket *longestSilent() const
    {
        auto silence = [](const Connection &c) {
            return std::pair(c.last.has_value(), c.order);
        };
        auto it = std::min_element(
            m_connections.begin(), m_connections.end(), [&](const auto &a, const auto &b) {
                return silence(a.second) < silence(b.second);
            });
        return it->first;
    }

    void read(QLocalSocket *key)
    {
        auto it = m_connections.find(key);
        if (it == m_connections.end())
            return;
        Connection &connection = it->second;
        if (!connection.reader.append(connection.socket->readAll())) {
            drop(key);
            return;
        }
        bool changed = false;
        while (auto payload = connection.reader.next()) {
            m_framesRead.fetch_add(1, std::memory_order_relaxed);
            auto report = bridge::parseRelayedReport(*payload);
            if (!report || !supportedBrowserFromRaw(report->browser.toStdString()))
                continue;
            connection.last = std::move(*report);
            connection.order = ++m_order;
            changed = true;
        }
        if (changed)
            answerReady();
    }

    void drop(QLocalSocket *key)
    {
        auto it = m_connections.find(key);
        if (it == m_connections.end())
            return;
        // The socket may be inside one of its own signals: it goes once that has returned.
        QLocalSocket *socket = it->second.socket.release();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        m_connections.erase(it);
    }

    // The newest report of a focused window of the browser, among all its hosts (one per
    // profile that runs the extension).
    const bridge::RelayedReport *focusedReport(const QString &bundleID) const
    {
        const Connection *best = nullptr;
        for (const auto &[key, connection] : m_connections) {
            if (connection.last && connection.last->browser == bundleID &&
                connection.last->tab.focused && (!best || connection.order > best->order))
                best = &connection;
        }
        return best ? &*best->last : nullptr;
    }

    bool heardFrom(const QString &bundleID) const
    {
        for (const auto &[key, connection] : m_connections)
            if (connection.last && connection.last->browser == bundleID)
                return true;
        return false;
    }

    std::optional<platform::BrowserResult> focusedResult(const QString &bundleID) const
    {
        if (const auto *report = focusedReport(bundleID))
            return resultOf(report->tab);
        return std::nullopt;
    }

    void answerReady()
    {
        std::vector<Question> open = std::move(m_questions);
        m_questions.clear();
        for (Question &question : open) {
            if (auto result = focusedResult(question.bundleID))
                question.completion(std::move(*result));
            else
                m_questions.push_back(std::move(question));
        }
        scheduleDeadline();
    }

    void answerDue()
    {
        std::vector<Question> open = std::move(m_questions);
        m_questions.clear();
        for (Question &question : open) {
            if (!question.deadline.hasExpired()) {
                m_questions.push_back(std::move(question));
                continue;
            }
            // No focused window after the wait: a browser that is connected but shows nothing
            // we may read, or one we never heard from.
            question.completion(
                {std::nullopt,
                 heardFrom(question.bundleID) ? noWebsiteStatus() : unavailableStatus(),
                 false});
        }
        scheduleDeadline();
    }

    void scheduleDeadline()
    {
        if (m_questions.empty()) {
            m_deadlines.stop();
            return;
        }
        qint64 soonest = m_questions.front().deadline.remainingTime();
        for (const Question &question : m_questions)
            soonest = std::min(soonest, question.deadline.remainingTime());
        m_deadlines.start(static_cast<int>(std::max<qint64>(soonest, 0)));
    }

    BrowserActivityProvider::Options m_options;
    std::atomic<std::uint64_t> &m_framesRead;
    std::unique_ptr<QLocalServer> m_server;
    std::map<QLocalSocket *, Connection> m_connections;
    std::vector<Question> m_questions;
    QTimer m_deadlines;
    std::uint64_t m_order = 0;
};

BrowserActivityProvider::Options BrowserActivityProvider::defaultOptions()
{
    return {bridge::defaultSocketPath(), ::geteuid(), std::chrono::milliseconds(1000)};
}

BrowserActivityProvider::BrowserActivityProvider(Options options)
{
    m_thread.setObjectName(QStringLiteral("Ombrel.browser"));
    m_bridge = new BrowserBridge(std::move(options), m_framesRead);
    m_bridge->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_bridge, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(
        m_bridge, [this] { m_listening = m_bridge->listen(); }, Qt::BlockingQueuedConnection);
}

BrowserActivityProvider::~BrowserActivityProvider()
{
    // The bridge itself goes on its own thread once that has ended (connected above).
    QMetaObject::invokeMethod(
        m_bridge, [bridge = m_bridge] { bridge->stop(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void BrowserActivityProvider::fetch(const QString &bundleID,
                                    std::function<void(platform::BrowserResult)> completion)
{
    QMetaObject::invokeMethod(
        m_bridge,
        [bridge = m_bridge, bundleID, completion = std::move(completion)]() mutable {
            bridge->fetch(bundleID, std::move(completion));
        },
        Qt::QueuedConnection);
}

bool BrowserActivityProvider::listening() const
{
    return m_listening;
}

std::uint64_t BrowserActivityProvider::framesRead() const
{
    return m_framesRead.load(std::memory_order_relaxed);
}

} // namespace ombrel
