#include "platform/linux/HistoryStoreFactoryFiles.h"

#include "StoreError.h"
#include "platform/linux/HistoryLocationFiles.h"

namespace ombrel::platform {

std::unique_ptr<HistoryStore> HistoryStoreFactoryFiles::open(bool preview)
{
    return std::make_unique<HistoryStore>(preview ? HistoryStore::openInMemory()
                                                  : openUserHistory());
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
