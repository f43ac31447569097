// Writes a synthetic year of history ending today into the store file given as the only
// argument: each day, working hours filled with short intervals of a dozen applications and
// eleven focus sessions. Used by program-startup.sh.
#include "SyntheticYear.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/WallClockSystem.h"
#include "store/HistoryStore.h"

#include <cstdio>
#include <exception>

using namespace ombrel;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ombrel_make_synthetic_year STORE-FILE\n");
        return 2;
    }
    try {
        HistoryStore store = platform::openHistoryFile(argv[1]);
        writeSyntheticYear(store, platform::WallClockSystem().now(), false);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
