#include "HistoryStoreFile.h"

#include "HistoryStoreSchema.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "StoreError.h"
#include "platform/HistoryLocation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>
#include <variant>

namespace ombrel::historyfile {

namespace fs = std::filesystem;

namespace {

using schema::kApplicationId;
using schema::kSchemaVersion;

std::string quoted(const fs::path &path)
{
    return "\"" + path.string() + "\"";
}

std::int64_t singleInteger(SqliteDatabase &db, const char *sql)
{
    SqliteStatement statement = db.prepare(sql);
    if (!statement.step())
        throw StoreError("The history file could not be read.");
    return statement.columnInt64(0);
}

// What an existing, non-empty file turned out to be.
struct Examined
{
    // A file that the engine made but whose first schema write never committed: nothing in it,
    // so it is made a store like an empty file.
    bool unfinished = false;
    std::int64_t version = kSchemaVersion;
};

// What makes an existing, non-empty file other than a sound store of this or an earlier schema
// version. Only the header and the schema are read, so that this costs the same for any length
// of history. It is read through a read-only connection, so that nothing about a file that
// turns out to be foreign or damaged can be changed by looking at it.
std::variant<Examined, std::string> examine(const fs::path &file)
{
    SqliteDatabase db = connect(file, SqliteDatabase::Access::readOnly);
    std::int64_t id = singleInteger(db, "PRAGMA application_id");
    std::int64_t version = singleInteger(db, "PRAGMA user_version");
    if (id == 0 && version == 0 && singleInteger(db, "SELECT count(*) FROM sqlite_schema") == 0)
        return Examined{true, 0};
    if (id != kApplicationId)
        return std::string("is not a history store of this application");
    if (version < 1 || version > kSchemaVersion)
        return "has the unknown version " + std::to_string(version);
    if (!schema::hasSchemaOf(db, version))
        return std::string("has an unexpected layout");
    return Examined{false, version};
}

Examined verifyStoreFile(const fs::path &file)
{
    std::variant<Examined, std::string> found;
    try {
        found = examine(file);
    } catch (const StoreError &error) {
        // The engine could not read it at all: not a database, or damaged beyond reading.
        throw StoreError(std::string(error.what()) + " The file " + quoted(file) +
                         " was left as it is.");
    }
    if (const std::string *problem = std::get_if<std::string>(&found))
        throw StoreError("The history file " + quoted(file) + " " + *problem +
                         ". It was left as it is.");
    return std::get<Examined>(found);
}

// A rollback journal beside the file. The store itself always writes through its write-ahead
// log; the only rollback journal it can leave is the one of the switch to that log, when a first
// start is killed right then. A read-only connection cannot roll a journal back, so it is seen
// to here.
enum class Journal {
    none,
    // Written while the file was still empty: rolling it back empties the file again.
    unfinishedCreation,
    // Anything else: a write of some other program, interrupted.
    pendingWrite,
};

Journal journalBeside(const fs::path &file)
{
    std::ifstream in(file.string() + "-journal", std::ios::binary);
    if (!in)
        return Journal::none;
    std::array<unsigned char, 28> header{};
    in.read(reinterpret_cast<char *>(header.data()), header.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    // The engine takes a journal whose first bytes are zero, or an empty one, for none.
    if (got == 0 || header[0] == 0)
        return Journal::none;
    constexpr std::array<unsigned char, 8> kMagic{0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (got < header.size() || !std::equal(kMagic.begin(), kMagic.end(), header.begin()))
        return Journal::pendingWrite;
    // The size of the database before the interrupted write, in pages, big-endian.
    const std::uint32_t originalPages = (std::uint32_t{header[16]} << 24) |
                                        (std::uint32_t{header[17]} << 16) |
                                        (std::uint32_t{header[18]} << 8) | header[19];
    return originalPages == 0 ? Journal::unfinishedCreation : Journal::pendingWrite;
}

// Rolls back the journal of a creation that never finished, as the engine does on the first
// read through a connection that may write, leaving the empty file that was there before.
void rollBackUnfinishedCreation(const fs::path &file)
{
    SqliteDatabase db = connect(file, SqliteDatabase::Access::readWrite);
    db.execute("PRAGMA busy_timeout = 1000");
    (void)singleInteger(db, "SELECT count(*) FROM sqlite_schema");
}

// Whether the write-ahead log of `file` is there with something in it: the last connection to
// close removes it, so it is left only by a process that ended without closing the store, or
// by one that has it open right now.
bool logLeftBehind(const fs::path &file)
{
    std::error_code error;
    std::uintmax_t size = fs::file_size(file.string() + "-wal", error);
    return !error && size > 0;
}

// Settings of the writing connection. A commit is on disk once it returns; checkpoints are
// seconds apart, so the cost is small. The journal mode is set before the first schema is
// written, so that a crash during that first write leaves a write-ahead log, which a read-only
// check can still read, and never a pending rollback journal. The log is never folded into the
// file by a commit (see HistoryStore::foldLog).
void configureWriter(SqliteDatabase &db, const fs::path &file)
{
    SqliteStatement journal = db.prepare("PRAGMA journal_mode = WAL");
    if (!journal.step() || journal.columnText(0) != "wal")
        throw StoreError("The history file " + quoted(file) +
                         " could not be switched to its write-ahead log. It was left as it is.");
    journal.run();
    db.execute("PRAGMA synchronous = FULL");
    db.execute("PRAGMA busy_timeout = 1000");
    db.execute("PRAGMA wal_autocheckpoint = 0");
    // Room for the pages of a report's two months and their indexes, so that the views, which
    // ask again after every checkpoint, read them from memory.
    db.execute("PRAGMA cache_size = -16384");
}

} // namespace

SqliteDatabase connect(const fs::path &file, SqliteDatabase::Access access)
{
    return SqliteDatabase(file.string(),
                          access,
                          SqliteWording{
                              .file = "The history file",
                              .contents = "The history",
                              .log = "The history log could not be written into the history file",
                          });
}

std::string damagedDescription(const fs::path &file)
{
    return "The history file " + quoted(file) + " is damaged. It was left as it is.";
}

Opened open(const platform::HistoryLocation &location)
{
    platform::HistoryLocation::StoreFile found;
    try {
        found = location.prepare();
    } catch (const StoreError &) {
        throw;
    } catch (const Error &error) {
        throw StoreError(error.what());
    }
    const fs::path &file = found.path;
    // Said before the engine tries, since its own words for it name neither the file nor what
    // is in the way.
    if (std::optional<std::string> problem = location.writeProblem(file))
        throw StoreError("The history file " + quoted(file) + " cannot be written (" + *problem +
                         "). It was left as it is.");
    const bool uncleanly = logLeftBehind(file);
    Examined examined;
    if (!found.fresh) {
        switch (journalBeside(file)) {
        case Journal::none:
            break;
        case Journal::unfinishedCreation:
            rollBackUnfinishedCreation(file);
            break;
        case Journal::pendingWrite:
            throw StoreError("The history file " + quoted(file) +
                             " has an interrupted write pending (its rollback journal " +
                             quoted(fs::path(file.string() + "-journal")) +
                             " is beside it). It was left as it is.");
        }
        examined = verifyStoreFile(file);
    }

    SqliteDatabase db = connect(file, SqliteDatabase::Access::readWrite);
    configureWriter(db, file);
    if (found.fresh || examined.unfinished) {
        schema::createSchema(db);
    } else if (examined.version < kSchemaVersion) {
        SqliteTransaction transaction(db);
        // Checked again under the write lock: another process may have migrated it meanwhile.
        std::int64_t version = singleInteger(db, "PRAGMA user_version");
        if (version < kSchemaVersion) {
            if (version != examined.version)
                throw StoreError("The history file " + quoted(file) +
                                 " changed while it was being opened. It was left as it is.");
            schema::migrate(db, version, kSchemaVersion);
        }
        transaction.commit();
    }
    return Opened{std::move(db), file, uncleanly && !found.fresh};
}

bool isSound(const fs::path &file)
{
    try {
        SqliteDatabase db = connect(file, SqliteDatabase::Access::readOnly);
        db.execute("PRAGMA busy_timeout = 1000");
        SqliteStatement check = db.prepare("PRAGMA integrity_check(1)");
        return check.step() && check.columnText(0) == "ok";
    } catch (const StoreError &error) {
        // A file that cannot even be read through is damaged too, unless it is only busy.
        if (std::string(error.what()).find("database is locked") != std::string::npos)
            throw;
    }
    return false;
}

} // namespace ombrel::historyfile
