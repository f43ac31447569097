#include "platform/linux/HistoryStoreFactoryFiles.h"

#include "store/HistoryStore.h"

#include "StoreError.h"
#include "platform/linux/HistoryLocationFiles.h"

namespace ombrel::platform {

std::unique_ptr<HistoryStore> HistoryStoreFactoryFiles::open(bool preview)
{
    return std::make_unique<HistoryStore>(preview ? HistoryStore::openInMemory()
                                                  : openUserHistory());
}

std::string HistoryStoreFactoryFiles::location(bool preview) const
{
    if (preview)
        return "memory";
    try {
        return HistoryLocationFiles::expectedFile(HistoryLocationFiles::dataHome()).string();
    } catch (const Error &) {
        return "the data folder ($XDG_DATA_HOME or ~/.local/share)";
    }
}

HistoryStore openUserHistory()
{
    std::filesystem::path home;
    try {
        home = HistoryLocationFiles::dataHome();
    } catch (const Error &error) {
        throw StoreError(error.what());
    }
    return HistoryStore::open(HistoryLocationFiles(home));
}

HistoryStore openHistoryFile(const std::filesystem::path &file)
{
    return HistoryStore::open(HistoryLocationFiles::exactly(file));
}

} // namespace ombrel::platform
