/*
 * Runs the account and box operations as SQL on one SQLite connection, with m_mutex held for each
 * operation. Uploads take a longer path: putBox queues its request under m_pendingMutex, then
 * waits for m_mutex, and the first waiter to get it commits the whole queue through commitPending
 * and applyPut. Where both mutexes are held, m_mutex is taken first; putBox lets go of
 * m_pendingMutex before it waits, so the two cannot deadlock.
 */
#include "SyncStore.h"

#include "SqliteStatement.h"
#include "SqliteTransaction.h"

namespace ombrel::syncserver {

namespace {

SqliteWording storeWording()
{
    return SqliteWording{
        .file = "The store",
        .contents = "The store",
        .log = "The store's log could not be written into the store",
    };
}

} // namespace

SyncStore::SyncStore(const std::filesystem::path &file)
    : m_db(file.string(), SqliteDatabase::Access::create, storeWording())
{
    // In milliseconds: a statement that meets another connection's lock retries for up to five
    // seconds before it fails. Set first so that the schema statements below wait too.
    m_db.execute("PRAGMA busy_timeout = 5000");
    // Deleted boxes and accounts are overwritten, not left behind in free pages.
    m_db.execute("PRAGMA secure_delete = ON");
    // SQLite enforces foreign keys per connection and usually has them off. Without this,
    // deleteAccount would leave the account's boxes behind, as the cascade would not run.
    m_db.execute("PRAGMA foreign_keys = ON");
    m_db.execute("CREATE TABLE IF NOT EXISTS accounts ("
                 " token_hash BLOB PRIMARY KEY NOT NULL"
                 ") WITHOUT ROWID");
    m_db.execute("CREATE TABLE IF NOT EXISTS boxes ("
                 " token_hash BLOB NOT NULL REFERENCES accounts(token_hash) ON DELETE CASCADE,"
                 " device TEXT NOT NULL,"
                 " box TEXT NOT NULL,"
                 " PRIMARY KEY (token_hash, device)"
                 ") WITHOUT ROWID");
}

SyncStore::~SyncStore() = default;

SyncStore::CreateResult SyncStore::createAccount(const std::string &tokenHash,
                                                 std::optional<std::size_t> maximumAccounts)
{
    std::lock_guard lock(m_mutex);
    // Looked up before the limit is checked, so a known account gets `existed` even in a full
    // store. With a limit of 2 and two accounts stored, only a third token gets `full`.
    SqliteStatement known = m_db.prepare("SELECT 1 FROM accounts WHERE token_hash = ?1");
    if (known.bindBlob(1, tokenHash).step())
        return CreateResult::existed;
    if (maximumAccounts) {
        SqliteStatement count = m_db.prepare("SELECT count(*) FROM accounts");
        if (count.step() && static_cast<std::size_t>(count.columnInt64(0)) >= *maximumAccounts)
            return CreateResult::full;
    }
    SqliteStatement insert =
        m_db.prepare("INSERT OR IGNORE INTO accounts (token_hash) VALUES (?1)");
    insert.bindBlob(1, tokenHash).run();
    return m_db.changes() > 0 ? CreateResult::created : CreateResult::existed;
}

bool SyncStore::hasAccount(const std::string &tokenHash)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement query = m_db.prepare("SELECT 1 FROM accounts WHERE token_hash = ?1");
    return query.bindBlob(1, tokenHash).step();
}

bool SyncStore::deleteAccount(const std::string &tokenHash)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement remove = m_db.prepare("DELETE FROM accounts WHERE token_hash = ?1");
    remove.bindBlob(1, tokenHash).run();
    return m_db.changes() > 0;
}

std::vector<std::pair<std::string, std::string>> SyncStore::boxes(const std::string &tokenHash)
{
    std::lock_guard lock(m_mutex);
    // An unknown account gives an empty vector, just like an account without boxes; hasAccount
    // tells them apart.
    SqliteStatement query =
        m_db.prepare("SELECT device, box FROM boxes WHERE token_hash = ?1 ORDER BY device");
    query.bindBlob(1, tokenHash);
    std::vector<std::pair<std::string, std::string>> result;
    while (query.step())
        result.emplace_back(query.columnText(0), query.columnText(1));
    return result;
}

// One upload, shared by the queue and the putBox call waiting for its outcome.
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
        // Queued before m_mutex is taken: a caller that then finds `done` false knows its entry is
        // still in m_pending.
        std::lock_guard pending(m_pendingMutex);
        m_pending.push_back(put);
    }
    // Each commit waits for the disk; uploads that queue up meanwhile share the next one, so
    // concurrent devices are not served one disk flush at a time.
    std::lock_guard lock(m_mutex);
    // If B and C queue while A commits, B takes both into its commit, and C then finds its upload
    // done.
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
    // An exception fails the whole group, even uploads already applied, because putBox looks at
    // `failure` before `result`. A refusal such as tooManyDevices is an ordinary result and leaves
    // the others to commit.
    try {
        SqliteTransaction transaction(m_db);
        for (auto &put : group)
            put->result = applyPut(*put);
        transaction.commit();
    } catch (...) {
        for (auto &put : group)
            put->failure = std::current_exception();
    }
    // Set after a failure too: the entries have left the queue, so no later commit would pick them
    // up.
    for (auto &put : group)
        put->done = true;
}

SyncStore::PutResult SyncStore::applyPut(const PendingPut &put)
{
    SqliteStatement account = m_db.prepare("SELECT 1 FROM accounts WHERE token_hash = ?1");
    if (!account.bindBlob(1, put.tokenHash).step())
        return PutResult::noAccount;
    // Leaves out the device's own row, so replacing a box works at the limit: with 12 stored and a
    // limit of 12, it counts 11. Earlier uploads of the same group are counted, so of two new
    // devices joining 11, the second is refused.
    SqliteStatement others =
        m_db.prepare("SELECT count(*) FROM boxes WHERE token_hash = ?1 AND device <> ?2");
    others.bindBlob(1, put.tokenHash).bindText(2, put.device);
    if (others.step() && static_cast<std::size_t>(others.columnInt64(0)) >= put.maximumDevices)
        return PutResult::tooManyDevices;
    SqliteStatement store =
        m_db.prepare("INSERT INTO boxes (token_hash, device, box) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT (token_hash, device) DO UPDATE SET box = excluded.box");
    store.bindBlob(1, put.tokenHash).bindText(2, put.device).bindText(3, put.box).run();
    return PutResult::stored;
}

bool SyncStore::removeBox(const std::string &tokenHash, const std::string &device)
{
    std::lock_guard lock(m_mutex);
    // Checked separately because the DELETE below affects no row both for an unknown account and
    // for a missing box.
    SqliteStatement account = m_db.prepare("SELECT 1 FROM accounts WHERE token_hash = ?1");
    if (!account.bindBlob(1, tokenHash).step())
        return false;
    SqliteStatement remove =
        m_db.prepare("DELETE FROM boxes WHERE token_hash = ?1 AND device = ?2");
    remove.bindBlob(1, tokenHash).bindText(2, device).run();
    return true;
}

} // namespace ombrel::syncserver
