#pragma once

#include "StoreError.h"
#include "platform/HistoryStoreFactory.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::test {

// Opens a store in memory, or the file the test names (preview always gets memory, as the real
// factory does), or fails with the description the test gives.
class FakeHistoryStoreFactory final : public platform::HistoryStoreFactory
{
public:
    std::optional<std::filesystem::path> file;
    std::optional<std::string> failure;
    std::vector<bool> opened; // the preview flag of each call

    [[nodiscard]] std::unique_ptr<HistoryStore> open(bool preview) override
    {
        opened.push_back(preview);
        if (failure)
            throw StoreError(*failure);
        if (file && !preview)
            return std::make_unique<HistoryStore>(platform::openHistoryFile(*file));
        return std::make_unique<HistoryStore>(HistoryStore::openInMemory());
    }
    [[nodiscard]] std::string location(bool preview) const override
    {
        return file && !preview ? file->string() : std::string("memory");
    }
};

} // namespace ombrel::test
