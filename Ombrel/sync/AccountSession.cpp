/*
 * Runs one account operation at a time: signing in, refreshing, uploading, removing a device or
 * deleting the account. Each operation claims the session with begin(), prepares its input on the
 * calling thread and hands the network part to a worker thread through onWorker(). Results come
 * back through the Answer callback, which queues a step on the session's own thread, where the
 * members change and the signals are emitted. The last step calls end(), which clears the busy
 * flag; a successful upload or device removal reads the device list before that.
 */
#include "sync/AccountSession.h"

#include "Json.h"
#include "SecretBytes.h"
#include "platform/DefaultsStore.h"
#include "platform/HttpTransportFactory.h"
#include "platform/WallClock.h"

#include <QMetaObject>
#include <QThread>

#include <exception>
#include <string>
#include <utility>

namespace ombrel {

namespace {

// What every account value of a session sends through: the worker's own transport, reached
// only on the worker thread. Copies of an account on the GUI thread hold this and never the
// transport itself, so the transport is made, used and destroyed on its thread alone.
class ForwardingTransport final : public platform::HttpTransport
{
public:
    // Weak, so that an account copy outliving the worker cannot extend the transport's life.
    std::weak_ptr<platform::HttpTransport> target; // set and read on the worker thread

    void send(platform::HttpRequest request, std::function<void(platform::HttpReply)> done) override
    {
        // Once the worker's transport is gone the exchange is abandoned, as the port allows.
        if (std::shared_ptr<platform::HttpTransport> transport = target.lock())
            transport->send(std::move(request), std::move(done));
    }
};

// Every exchange fails as if no server answered: the session of a model given no network.
class UnreachableTransport final : public platform::HttpTransport
{
public:
    explicit UnreachableTransport(QObject *context)
        : m_context(context)
    {}

    void send(platform::HttpRequest, std::function<void(platform::HttpReply)> done) override
    {
        // Queued, so done runs later from the context's event loop and on its thread, never inside
        // send(). If the context is destroyed first, Qt drops the call.
        QMetaObject::invokeMethod(
            m_context,
            [done = std::move(done)] {
                done({platform::HttpReply::Outcome::transportFailure, 0, {}});
            },
            Qt::QueuedConnection);
    }

private:
    QObject *m_context;
};

// A copy of entered secret text that is wiped when the last holder lets it go.
std::shared_ptr<std::string> heldSecret(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    auto *held = new std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The temporary UTF-8 array is wiped as soon as its content has been copied.
    cleanseMemory(bytes.data(), static_cast<std::size_t>(bytes.size()));
    // Sharing this pointer lets queued work be copied without making further copies of the text;
    // the deleter wipes the characters before freeing them.
    return std::shared_ptr<std::string>(held, [](std::string *secret) {
        cleanseMemory(secret->data(), secret->size());
        delete secret;
    });
}

QString describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// A QObject, so that calls queued to it run on the account thread. It is constructed on the
// session's thread, which is why the transport is made in transport() and not in the constructor.
class AccountSession::Worker final : public QObject
{
public:
    Worker(const platform::HttpTransportFactory *factory,
           std::shared_ptr<platform::HttpTransport> forward)
        : m_factory(factory)
        , m_forward(std::move(forward))
    {}

    // The transport accounts are built on; the worker's own is made at the first call.
    [[nodiscard]] std::shared_ptr<platform::HttpTransport> transport()
    {
        if (!m_transport) {
            if (m_factory != nullptr)
                m_transport = m_factory->make();
            else
                m_transport = std::make_shared<UnreachableTransport>(this);
            // The cast relies on the session's constructor, which makes m_forward a
            // ForwardingTransport.
            static_cast<ForwardingTransport &>(*m_forward).target = m_transport;
        }
        return m_forward;
    }

private:
    const platform::HttpTransportFactory *m_factory;
    std::shared_ptr<platform::HttpTransport> m_forward;
    std::shared_ptr<platform::HttpTransport> m_transport;
};

// Starts no thread; the first onWorker() call does that.
AccountSession::AccountSession(platform::DefaultsStore &defaults,
                               const platform::WallClock &clock,
                               const platform::HttpTransportFactory *transports,
                               QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_transports(transports)
    , m_forward(std::make_shared<ForwardingTransport>())
{}

AccountSession::~AccountSession()
{
    if (m_thread != nullptr) {
        // The worker and its transport are deleted on the thread as it ends.
        m_thread->quit();
        // A QThread must not be destroyed while it runs, so this blocks until the step in progress
        // has returned and the event loop has ended.
        m_thread->wait();
    }
}

// True means that the attempt was taken on, not that it succeeded: the outcome shows in the
// account and the message. False means that another operation is still running, and nothing
// changes.
bool AccountSession::connect(const QString &address, const QString &key, bool create)
{
    if (!begin())
        return false;
    // The fallback when no usable id is stored. It is saved only after a successful sign-in, so a
    // failed attempt leaves the stored entry alone.
    Uuid installation = Uuid::random();
    try {
        if (std::optional<std::string> stored = m_defaults.data(kInstallationKey)) {
            // Anything but a JSON string holding a UUID is replaced at the next sign-in.
            try {
                const Json text = json::parse(*stored);
                if (text.is_string())
                    if (std::optional<Uuid> parsed = Uuid::parse(text.get<std::string>()))
                        installation = *parsed;
            } catch (const std::exception &) {
            }
        }
    } catch (const std::exception &error) {
        // An entry that exists but cannot be read is not replaced behind the user's back.
        end(describe(error));
        return true;
    }

    std::string server = address.toStdString();
    std::shared_ptr<std::string> secret = heldSecret(key);
    onWorker([this, server = std::move(server), secret = std::move(secret), installation, create](
                 std::shared_ptr<platform::HttpTransport> transport, const Answer &answer) {
        const DeviceAccount account(server, *secret, installation, std::move(transport));
        account.open(create,
                     [this, account, installation, answer](std::optional<AccountError> error) {
                         // The reply arrives on the worker thread, while the members and the
                         // defaults are used on the session's thread, so everything that touches
                         // them goes through answer.
                         answer([this, account, installation, error] {
                             if (error) {
                                 end(QString::fromUtf8(error->what()));
                                 return;
                             }
                             std::optional<QString> failure;
                             try {
                                 m_defaults.setData(kInstallationKey,
                                                    json::dump(Json(installation.toString())));
                             } catch (const std::exception &stored) {
                                 // Signed in all the same, but the user must know that this
                                 // computer may show up as a new device after the next start.
                                 failure = describe(stored);
                             }
                             // Set before end(), so a slot on busyChanged already finds the
                             // account in place.
                             setAccount(account);
                             end(failure);
                         });
                     });
    });
    return true;
}

bool AccountSession::refresh(const DeviceAccount &account)
{
    if (!begin())
        return false;
    // An account made in connect() already carries the forwarding transport, so the argument goes
    // unused. onWorker() has still called transport(), which gives the forwarder its target.
    onWorker([this, account](std::shared_ptr<platform::HttpTransport>, const Answer &answer) {
        readDevices(account, answer);
    });
    return true;
}

bool AccountSession::upload(const DeviceAccount &account, const MetricsSource &capture)
{
    if (!begin())
        return false;
    // Read once, so that the window is exactly kWindow long and ends at the same instant it is
    // measured from.
    const Date now = m_clock.now();
    DeviceMetrics metrics;
    try {
        // The capture runs on the calling thread, and the worker receives only the finished
        // values. If it throws, the operation ends with the message and nothing is sent.
        metrics = capture(DateInterval(now - kWindow, now));
    } catch (const std::exception &error) {
        end(describe(error));
        return true;
    }
    onWorker([this, account, metrics = std::move(metrics)](std::shared_ptr<platform::HttpTransport>,
                                                           const Answer &answer) {
        // Success does not end the operation: the device list is read next under the same busy
        // flag, so the snapshots come from the server and not from the metrics just sent.
        account.put(metrics, [this, account, answer](std::optional<AccountError> error) {
            if (error)
                answer([this, error] { end(QString::fromUtf8(error->what())); });
            else
                readDevices(account, answer);
        });
    });
    return true;
}

// The session stays signed in afterwards; only the device list is read again.
bool AccountSession::removeDevice(const DeviceAccount &account)
{
    if (!begin())
        return false;
    onWorker([this, account](std::shared_ptr<platform::HttpTransport>, const Answer &answer) {
        account.removeDevice([this, account, answer](std::optional<AccountError> error) {
            if (error)
                answer([this, error] { end(QString::fromUtf8(error->what())); });
            else
                readDevices(account, answer);
        });
    });
    return true;
}

bool AccountSession::deleteAccount(const DeviceAccount &account)
{
    if (!begin())
        return false;
    onWorker([this, account](std::shared_ptr<platform::HttpTransport>, const Answer &answer) {
        account.deleteAccount([this, answer](std::optional<AccountError> error) {
            answer([this, error] {
                if (error) {
                    end(QString::fromUtf8(error->what()));
                    return;
                }
                // signOut() also clears the message, so it comes before end(), which could set
                // one. When the deletion fails, the account and its snapshots stay.
                signOut();
                end(std::nullopt);
            });
        });
    });
    return true;
}

// Purely local: no request is sent, and the stored installation id is kept, so the next sign-in
// presents the same device.
void AccountSession::signOut()
{
    setAccount(std::nullopt);
    setSnapshots({});
    setRefreshed(std::nullopt);
    setMessage(std::nullopt);
}

// Gate for every operation. A refusal leaves the current message alone, while a successful claim
// clears it, so an earlier failure is not taken for the new outcome.
bool AccountSession::begin()
{
    if (m_busy)
        return false;
    setBusy(true);
    setMessage(std::nullopt);
    return true;
}

// The message is set before the busy flag falls, so a slot on busyChanged can read the outcome.
// Without a failure the message stays as begin() left it.
void AccountSession::end(std::optional<QString> failure)
{
    if (failure)
        setMessage(std::move(failure));
    setBusy(false);
}

void AccountSession::onWorker(Work work)
{
    if (m_thread == nullptr) {
        m_thread = new QThread(this);
        m_thread->setObjectName(QStringLiteral("account"));
        // Made without a parent, because Qt cannot move an object that has one to another thread.
        m_worker = new Worker(m_transports, m_forward);
        m_worker->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread->start();
    }
    Answer answer = [this](std::function<void()> step) {
        // The session is the context, so the step runs on its thread and is dropped if the session
        // is destroyed first. The worker does not wait for it.
        QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
    };
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [this, worker, work = std::move(work), answer = std::move(answer)] {
            // An exception must not escape into Qt's event loop, and without end() the session
            // would stay busy. Only what work throws directly is caught here, not what a later
            // reply callback throws.
            try {
                work(worker->transport(), answer);
            } catch (const std::exception &error) {
                // Raised before anything was sent: a bad address or key, a date that cannot be
                // encoded.
                answer([this, failure = describe(error)] { end(failure); });
            }
        },
        Qt::QueuedConnection);
}

// Called on the worker thread, either as the whole work or from the callback of an earlier
// request. The operation then ends in applyDevices().
void AccountSession::readDevices(const DeviceAccount &account, const Answer &answer)
{
    account.devices(
        [this, answer](std::optional<AccountError> error, std::vector<DeviceMetrics> devices) {
            // Captures are const unless the lambda is mutable, and a const list would be copied
            // here instead of moved.
            answer([this, error, devices = std::move(devices)]() mutable {
                applyDevices(error, std::move(devices));
            });
        });
}

void AccountSession::applyDevices(std::optional<AccountError> error,
                                  std::vector<DeviceMetrics> devices)
{
    // A failure keeps the previous snapshots and their time, so the last list that was read
    // remains available.
    if (error) {
        end(QString::fromUtf8(error->what()));
        return;
    }
    setSnapshots(std::move(devices));
    // The time at which the reply is applied, not when it was requested.
    setRefreshed(m_clock.now());
    end(std::nullopt);
}

void AccountSession::setAccount(std::optional<DeviceAccount> account)
{
    // Only none to none is silent; replacing one account with another signals even when both are
    // the same.
    if (!account && !m_account)
        return;
    m_account = std::move(account);
    Q_EMIT accountChanged();
    Q_EMIT changed();
}

void AccountSession::setSnapshots(std::vector<DeviceMetrics> snapshots)
{
    // Two lists with content are not compared, so a refresh that brings the same devices signals
    // again.
    if (snapshots.empty() && m_snapshots.empty())
        return;
    m_snapshots = std::move(snapshots);
    Q_EMIT snapshotsChanged();
    Q_EMIT changed();
}

void AccountSession::setRefreshed(std::optional<Date> refreshed)
{
    if (refreshed == m_refreshed)
        return;
    // As in the other setters, the value is stored before the signals go out, so slots read the
    // new state, and the specific signal precedes the general one.
    m_refreshed = refreshed;
    Q_EMIT refreshedChanged();
    Q_EMIT changed();
}

void AccountSession::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
    Q_EMIT changed();
}

void AccountSession::setMessage(std::optional<QString> message)
{
    if (message == m_message)
        return;
    m_message = std::move(message);
    Q_EMIT messageChanged();
    Q_EMIT changed();
}

} // namespace ombrel
