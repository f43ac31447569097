#pragma once

#include "platform/HistoryStoreFactory.h"

namespace ombrel::platform {

// The user's history file in the data folder, or memory in preview.
class HistoryStoreFactoryFiles final : public HistoryStoreFactory
{
public:
    [[nodiscard]] std::unique_ptr<HistoryStore> open(bool preview) override;
};

} // namespace ombrel::platform
