// The history store opening a file that may be damaged anywhere: it is either refused with the
// store's one error type, leaving the file byte for byte as it was, or it opens. An opened file
// that the whole-file check finds damaged is never written: every write is refused. Otherwise
// every read and write either works or fails with that error type. Nothing else may escape, and
// nothing may crash.
#include "FuzzSupport.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace ombrel;

namespace {

// A folder of this process's own, made for each input and removed after it (libFuzzer may end the
// process without running exit handlers).
const std::filesystem::path &folder()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ombrel-fuzz-store-" + std::to_string(getpid()));
    return path;
}

std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void removeStore(const std::filesystem::path &file)
{
    std::error_code ignored;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An empty file is a new store to SQLite; the damaged files are what matter here.
    if (size == 0)
        return 0;
    std::filesystem::create_directories(folder());
    const std::filesystem::path file = folder() / "history.store";
    removeStore(file);
    std::string input(fuzz::bytes(data, size));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    try {
        HistoryStore store = platform::openHistoryFile(file);
        bool damaged = false;
        try {
            store.verifyIntegrity();
        } catch (const Error &) {
            damaged = true;
        }
        if (damaged) {
            auto refused = [](auto write) {
                try {
                    write();
                } catch (const Error &) {
                    return true;
                }
                return false;
            };
            fuzz::require(refused([&] { (void)store.recover(std::nullopt); }) &&
                              refused([&] { store.checkpoint({}, {}, TimerSnapshot(), {}); }) &&
                              refused([&] { store.clear(std::nullopt); }),
                          "a store found damaged refuses every write");
        } else {
            try {
                (void)store.intervals(std::nullopt, true);
                (void)store.sessions(std::nullopt);
                (void)store.recover(std::nullopt);
                store.checkpoint({}, {}, TimerSnapshot(), {});
            } catch (const Error &) {
                // A record that does not decode is reported, which is all it may do.
            }
        }
    } catch (const Error &) {
        fuzz::require(contents(file) == input, "a refused store file is left byte for byte");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
