#pragma once

#include "SqliteDatabase.h"

#include <filesystem>
#include <string>

namespace ombrel::platform {
class HistoryLocation;
}

// The history store's file: finding it, examining it before anything may change it, and bringing
// it to the current schema. The queries on an opened store are HistoryStore's.
namespace ombrel::historyfile {

struct Opened
{
    SqliteDatabase db; // the writing connection, configured for the store
    std::filesystem::path file;
    // The process that used the file before left its write-ahead log behind.
    bool previousRunEndedUncleanly = false;
};

// Opens the store in the file that `location` prepares. A file that is not a history store, or
// whose header or layout is damaged, is refused with a StoreError and left as it was; a store of
// an earlier schema version is brought to this one in place, in one transaction; a fresh file is
// made a store. Only the header and the schema are read, whatever the length of the history.
[[nodiscard]] Opened open(const platform::HistoryLocation &location);

// A connection to the history's file (or to a fresh history in memory), its failures worded for
// the history.
[[nodiscard]] SqliteDatabase connect(const std::filesystem::path &file,
                                     SqliteDatabase::Access access);

// Reads the whole of `file` through a read-only connection of its own: false when the file is
// damaged, or cannot even be read through. A file that is only busy throws its StoreError.
[[nodiscard]] bool isSound(const std::filesystem::path &file);

// The description of a file found damaged, naming it.
[[nodiscard]] std::string damagedDescription(const std::filesystem::path &file);

} // namespace ombrel::historyfile
