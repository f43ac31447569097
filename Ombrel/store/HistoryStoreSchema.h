#pragma once

#include "FocusSession.h"
#include "SqliteDatabase.h"
#include "store/TimerCheckpoint.h"

#include <cstdint>
#include <string_view>

namespace ombrel::schema {

// Marks a database file as ours ("Ombr"), so that another program's database is never taken for
// a store.
constexpr std::int64_t kApplicationId = 0x4F6D6272;
// The schema's version. Every change of the layout adds a step to the migrations and bumps this,
// so that the files of earlier versions are brought up to date in place and never refused.
constexpr std::int64_t kSchemaVersion = 3;

// The rows of checkpoint_state besides the timer's ("timer"): what each checkpoint replaces,
// kept apart from the indexed history so that a checkpoint with nothing new rewrites one page.
constexpr std::string_view kTimerKey = TimerCheckpoint::kKey;
constexpr std::string_view kOpenActivityKey = "open activity";
constexpr std::string_view kRunningSessionKey = "running session";
constexpr std::string_view kBoundsKey = "bounds";

// Makes the store of version `version` in an empty database, in one transaction.
void createSchema(SqliteDatabase &db, std::int64_t version = kSchemaVersion);

// Takes a store of version `from` to `to`, inside the caller's transaction.
void migrate(SqliteDatabase &db, std::int64_t from, std::int64_t to);

// Whether the database's schema is exactly that of version `version` (1 to kSchemaVersion).
[[nodiscard]] bool hasSchemaOf(SqliteDatabase &db, std::int64_t version);

// A digest of the database's schema: every entry's type, name, table and SQL text.
[[nodiscard]] std::uint64_t schemaDigest(SqliteDatabase &db);

// A session in the JSON form that stores of the first two versions held.
[[nodiscard]] FocusSession decodeJsonSession(std::string_view payload);

} // namespace ombrel::schema
