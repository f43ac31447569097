#pragma once

#include "SqliteDatabase.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrel::syncserver {

// The server's storage in one SQLite file: accounts known only by the hash of their token, and
// one opaque box per device of an account. Safe to use from several threads at once; uploads that
// arrive together are committed in one transaction, each answered once it is durable.
class SyncStore
{
public:
    // Opens or creates the store; throws StoreError (a std::runtime_error) when it cannot.
    explicit SyncStore(const std::filesystem::path &file);
    ~SyncStore();
    SyncStore(const SyncStore &) = delete;
    SyncStore &operator=(const SyncStore &) = delete;

    enum class CreateResult { created, existed, full };
    // Creates the account unless it exists; with `maximumAccounts`, a new one is refused (`full`)
    // once the store holds that many.
    CreateResult createAccount(const std::string &tokenHash,
                               std::optional<std::size_t> maximumAccounts = std::nullopt);
    [[nodiscard]] bool hasAccount(const std::string &tokenHash);
    // Drops the account with every box; false when there was none.
    bool deleteAccount(const std::string &tokenHash);

    // The account's boxes by device identifier.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>>
    boxes(const std::string &tokenHash);

    enum class PutResult { stored, noAccount, tooManyDevices };
    // Replaces the device's box; a device beyond `maximumDevices` of the account is refused.
    PutResult putBox(const std::string &tokenHash,
                     const std::string &device,
                     const std::string &box,
                     std::size_t maximumDevices);
    // False when there is no such account; removing a box that is not there is fine.
    bool removeBox(const std::string &tokenHash, const std::string &device);

private:
    struct PendingPut;

    void commitPending();
    PutResult applyPut(const PendingPut &put);

    // The connection and everything done with it; held while a group of uploads commits.
    std::mutex m_mutex;
    SqliteDatabase m_db;
    // Uploads waiting for the next commit, taken by whichever caller holds m_mutex next.
    std::mutex m_pendingMutex;
    std::vector<std::shared_ptr<PendingPut>> m_pending;
};

} // namespace ombrel::syncserver
