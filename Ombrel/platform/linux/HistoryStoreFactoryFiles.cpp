#include "platform/linux/HistoryStoreFactoryFiles.h"

namespace ombrel::platform {

std::unique_ptr<HistoryStore> HistoryStoreFactoryFiles::open(bool preview)
{
    return std::make_unique<HistoryStore>(HistoryStore::open(preview));
}

} // namespace ombrel::platform
