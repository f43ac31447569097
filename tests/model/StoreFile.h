#pragma once

#include "RawDatabase.h"

#include <filesystem>
#include <string>

namespace ombrel::test {

// Runs SQL on a store file through a connection of its own, as another program would: to plant
// records the application cannot write, or a trigger that makes its next write fail.
inline void execOnFile(const std::filesystem::path &file, const std::string &sql)
{
    RawDatabase(file, 2000).execute(sql);
}

// Makes every following checkpoint fail, until allowWrites: each one writes the checkpoint
// state.
inline void refuseWrites(const std::filesystem::path &file)
{
    execOnFile(file,
               "CREATE TRIGGER refuse_new_state BEFORE INSERT ON checkpoint_state "
               "BEGIN SELECT RAISE(ABORT, 'disk is full'); END; "
               "CREATE TRIGGER refuse_state BEFORE UPDATE ON checkpoint_state "
               "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
}

inline void allowWrites(const std::filesystem::path &file)
{
    execOnFile(file, "DROP TRIGGER refuse_new_state; DROP TRIGGER refuse_state;");
}

} // namespace ombrel::test
