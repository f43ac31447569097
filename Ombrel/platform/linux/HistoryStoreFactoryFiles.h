#pragma once

#include "platform/HistoryStoreFactory.h"

#include <filesystem>

namespace ombrel::platform {

// The user's history file in the data folder, or memory in preview.
class HistoryStoreFactoryFiles final : public HistoryStoreFactory
{
public:
    [[nodiscard]] std::unique_ptr<HistoryStore> open(bool preview) override;
    [[nodiscard]] std::string location(bool preview) const override;
};

// The store of this user, in the data folder (see HistoryLocationFiles). Throws StoreError.
[[nodiscard]] HistoryStore openUserHistory();
// The store in exactly `file`, made when the file does not exist yet (its folder must exist), by
// the same rules as HistoryStore::open.
[[nodiscard]] HistoryStore openHistoryFile(const std::filesystem::path &file);

} // namespace ombrel::platform
