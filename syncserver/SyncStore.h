#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace ombrel::syncserver {

// The server's storage in one SQLite file: accounts known only by the hash of their token, and
// one opaque box per device of an account. Safe to use from several threads at once.
class SyncStore
{
public:
    // Opens or creates the store; throws std::runtime_error when it cannot.
    explicit SyncStore(const std::filesystem::path &file);
    ~SyncStore();
    SyncStore(const SyncStore &) = delete;
    SyncStore &operator=(const SyncStore &) = delete;

    // True when the account is new, false when it already existed.
    bool createAccount(const std::string &tokenHash);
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
    void execute(const char *sql);

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
};

} // namespace ombrel::syncserver
