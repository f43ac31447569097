#include "SyncStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace ombrel::syncserver {

namespace {

// One prepared statement, finalised on every path.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(db));
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    Statement &bind(int index, const std::string &value)
    {
        if (sqlite3_bind_text(m_statement,
                              index,
                              value.data(),
                              static_cast<int>(value.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(m_db));
        return *this;
    }
    Statement &bindBlob(int index, const std::string &value)
    {
        if (sqlite3_bind_blob(m_statement,
                              index,
                              value.data(),
                              static_cast<int>(value.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(m_db));
        return *this;
    }
    // True while there is a row.
    bool step()
    {
        int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(m_db));
    }
    [[nodiscard]] std::string text(int column) const
    {
        const auto *data = sqlite3_column_text(m_statement, column);
        int size = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(reinterpret_cast<const char *>(data),
                                  static_cast<std::size_t>(size))
                    : std::string();
    }
    [[nodiscard]] long long integer(int column) const
    {
        return sqlite3_column_int64(m_statement, column);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace

SyncStore::SyncStore(const std::filesystem::path &file)
{
    if (sqlite3_open_v2(file.c_str(),
                        &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open the store " + file.string() + ": " + message);
    }
    try {
        sqlite3_busy_timeout(m_db, 5000);
        // Deleted boxes and accounts are overwritten, not left behind in free pages.
        execute("PRAGMA secure_delete = ON");
        execute("PRAGMA foreign_keys = ON");
        execute("CREATE TABLE IF NOT EXISTS accounts ("
                " token_hash BLOB PRIMARY KEY NOT NULL"
                ") WITHOUT ROWID");
        execute("CREATE TABLE IF NOT EXISTS boxes ("
                " token_hash BLOB NOT NULL REFERENCES accounts(token_hash) ON DELETE CASCADE,"
                " device TEXT NOT NULL,"
                " box TEXT NOT NULL,"
                " PRIMARY KEY (token_hash, device)"
                ") WITHOUT ROWID");
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

SyncStore::~SyncStore()
{
    sqlite3_close(m_db);
}

void SyncStore::execute(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("store: " + message);
    }
}

SyncStore::CreateResult SyncStore::createAccount(const std::string &tokenHash,
                                                 std::optional<std::size_t> maximumAccounts)
{
    std::lock_guard lock(m_mutex);
    Statement known(m_db, "SELECT 1 FROM accounts WHERE token_hash = ?1");
    if (known.bindBlob(1, tokenHash).step())
        return CreateResult::existed;
    if (maximumAccounts) {
        Statement count(m_db, "SELECT count(*) FROM accounts");
        count.step();
        if (static_cast<std::size_t>(count.integer(0)) >= *maximumAccounts)
            return CreateResult::full;
    }
    Statement insert(m_db, "INSERT OR IGNORE INTO accounts (token_hash) VALUES (?1)");
    insert.bindBlob(1, tokenHash).step();
    return sqlite3_changes(m_db) > 0 ? CreateResult::created : CreateResult::existed;
}

bool SyncStore::hasAccount(const std::string &tokenHash)
{
    std::lock_guard lock(m_mutex);
    Statement query(m_db, "SELECT 1 FROM accounts WHERE token_hash = ?1");
    return query.bindBlob(1, tokenHash).step();
}

bool SyncStore::deleteAccount(const std::string &tokenHash)
{
    std::lock_guard lock(m_mutex);
    Statement remove(m_db, "DELETE FROM accounts WHERE token_hash = ?1");
    remove.bindBlob(1, tokenHash).step();
    return sqlite3_changes(m_db) > 0;
}

std::vector<std::pair<std::string, std::string>> SyncStore::boxes(const std::string &tokenHash)
{
    std::lock_guard lock(m_mutex);
    Statement query(m_db, "SELECT device, box FROM boxes WHERE token_hash = ?1 ORDER BY device");
    query.bindBlob(1, tokenHash);
    std::vector<std::pair<std::string, std::string>> result;
    while (query.step())
        result.emplace_back(query.text(0), query.text(1));
    return result;
}

struct SyncStore::PendingPut
{
    std::string tokenHash;
    std::string device;
    std::string box;
    std::size_t maximumDevices = 0;
    bool done = false; // written and read under m_mutex
    PutResult result = PutResult::stored;
    std::exception_ptr failure;
};

SyncStore::PutResult SyncStore::putBox(const std::string &tokenHash,
                                       const std::string &device,
                                       const std::string &box,
                                       std::size_t maximumDevices)
{
    auto put = std::make_shared<PendingPut>();
    put->tokenHash = tokenHash;
    put->device = device;
    put->box = box;
    put->maximumDevices = maximumDevices;
    {
        std::lock_guard pending(m_pendingMutex);
        m_pending.push_back(put);
    }
    // Each commit waits for the disk; uploads that queue up meanwhile share the next one, so
    // concurrent devices are not served one disk flush at a time.
    std::lock_guard lock(m_mutex);
    if (!put->done)
        commitPending();
    if (put->failure)
        std::rethrow_exception(put->failure);
    return put->result;
}

void SyncStore::commitPending()
{
    std::vector<std::shared_ptr<PendingPut>> group;
    {
        std::lock_guard pending(m_pendingMutex);
        group.swap(m_pending);
    }
    try {
        execute("BEGIN IMMEDIATE");
        try {
            for (auto &put : group)
                put->result = applyPut(*put);
            execute("COMMIT");
        } catch (...) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        for (auto &put : group)
            put->failure = std::current_exception();
    }
    for (auto &put : group)
        put->done = true;
}

SyncStore::PutResult SyncStore::applyPut(const PendingPut &put)
{
    Statement account(m_db, "SELECT 1 FROM accounts WHERE token_hash = ?1");
    if (!account.bindBlob(1, put.tokenHash).step())
        return PutResult::noAccount;
    Statement others(m_db, "SELECT count(*) FROM boxes WHERE token_hash = ?1 AND device <> ?2");
    others.bindBlob(1, put.tokenHash).bind(2, put.device).step();
    if (static_cast<std::size_t>(others.integer(0)) >= put.maximumDevices)
        return PutResult::tooManyDevices;
    Statement store(m_db,
                    "INSERT INTO boxes (token_hash, device, box) VALUES (?1, ?2, ?3)"
                    " ON CONFLICT (token_hash, device) DO UPDATE SET box = excluded.box");
    store.bindBlob(1, put.tokenHash).bind(2, put.device).bind(3, put.box).step();
    return PutResult::stored;
}

bool SyncStore::removeBox(const std::string &tokenHash, const std::string &device)
{
    std::lock_guard lock(m_mutex);
    Statement account(m_db, "SELECT 1 FROM accounts WHERE token_hash = ?1");
    if (!account.bindBlob(1, tokenHash).step())
        return false;
    Statement remove(m_db, "DELETE FROM boxes WHERE token_hash = ?1 AND device = ?2");
    remove.bindBlob(1, tokenHash).bind(2, device).step();
    return true;
}

} // namespace ombrel::syncserver
