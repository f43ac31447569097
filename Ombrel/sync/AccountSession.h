#pragma once

#include "Date.h"
#include "DateInterval.h"
#include "DeviceAccount.h"
#include "DeviceMetrics.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QThread;

namespace ombrel {

namespace platform {
class DefaultsStore;
class HttpTransportFactory;
class WallClock;
} // namespace platform

// The optional sync account's observable state and the one place where account operations run.
// Lives on the GUI thread, and its state is read and changed only there. Each operation runs its
// exchanges on a worker thread of the session's own (made at the first operation) and is
// answered on the GUI thread; only one runs at a time, and a request made while one runs is
// dropped. Failures land in message() as one sentence. Nothing of the account is stored: the key
// lives in memory while an operation needs it and is wiped when it goes; the only thing written
// is this installation's identifier, under kInstallationKey.
class AccountSession : public QObject
{
    Q_OBJECT

public:
    static constexpr std::string_view kInstallationKey = "syncInstallation";
    // The span of an upload and of the shared totals: the seven days before a moment.
    static constexpr double kWindow = 604800.0;

    // The metrics of this device over a span; throws Error with the description to show.
    using MetricsSource = std::function<DeviceMetrics(const DateInterval &)>;

    // Not owned: each port must outlive the session. Without `transports` every exchange fails
    // as if the server could not be reached. Creating a session reads nothing.
    AccountSession(platform::DefaultsStore &defaults,
                   const platform::WallClock &clock,
                   const platform::HttpTransportFactory *transports,
                   QObject *parent = nullptr);
    // Abandons a running operation without answering it.
    ~AccountSession() override;

    // The signed-in account; none while signed out.
    [[nodiscard]] const std::optional<DeviceAccount> &account() const { return m_account; }
    [[nodiscard]] bool hasAccount() const { return m_account.has_value(); }
    // Every device's last uploaded snapshot as read by the last successful refresh.
    [[nodiscard]] const std::vector<DeviceMetrics> &snapshots() const { return m_snapshots; }
    // The wall-clock time of the last successful refresh.
    [[nodiscard]] std::optional<Date> refreshed() const { return m_refreshed; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }

    // The operations. Each answers whether it started: false (and nothing changed) while
    // another runs. Every result arrives later, from the event loop.
    //
    // Creates (`create`) or signs in to the account of `key` on `address`, both as entered.
    bool connect(const QString &address, const QString &key, bool create);
    // Reads every device's snapshot into snapshots() and stamps refreshed().
    bool refresh(const DeviceAccount &account);
    // Replaces this device's snapshot with the last seven days of `capture`, then refreshes.
    // The capture runs on the GUI thread; its failure ends the upload before anything is sent.
    bool upload(const DeviceAccount &account, const MetricsSource &capture);
    // Removes this device's snapshot from the server, then refreshes.
    bool removeDevice(const DeviceAccount &account);
    // Deletes the account and everything in it from the server, then signs out.
    bool deleteAccount(const DeviceAccount &account);
    // Forgets the account here at once; sends nothing, so shared copies stay on the server.
    void signOut();

Q_SIGNALS:
    void accountChanged();
    void snapshotsChanged();
    void refreshedChanged();
    void busyChanged();
    void messageChanged();
    // After any of the above.
    void changed();

private:
    class Worker;
    // Work for the worker thread: `transport` is the worker's; `answer` hands a step to the GUI
    // thread. The work must end by answering exactly once.
    using Answer = std::function<void(std::function<void()>)>;
    using Work = std::function<void(std::shared_ptr<platform::HttpTransport> transport,
                                    const Answer &answer)>;

    bool begin();
    void end(std::optional<QString> failure);
    void onWorker(Work work);
    // The exchange of a refresh, on the worker; its result is applied on the GUI thread.
    void readDevices(const DeviceAccount &account, const Answer &answer);
    void applyDevices(std::optional<AccountError> error, std::vector<DeviceMetrics> devices);

    void setAccount(std::optional<DeviceAccount> account);
    void setSnapshots(std::vector<DeviceMetrics> snapshots);
    void setRefreshed(std::optional<Date> refreshed);
    void setBusy(bool busy);
    void setMessage(std::optional<QString> message);

    platform::DefaultsStore &m_defaults;
    const platform::WallClock &m_clock;
    const platform::HttpTransportFactory *m_transports;
    QThread *m_thread = nullptr; // child
    Worker *m_worker = nullptr;  // lives on m_thread, deleted with it
    std::shared_ptr<platform::HttpTransport> m_forward;

    std::optional<DeviceAccount> m_account;
    std::vector<DeviceMetrics> m_snapshots;
    std::optional<Date> m_refreshed;
    bool m_busy = false;
    std::optional<QString> m_message;
};

} // namespace ombrel
