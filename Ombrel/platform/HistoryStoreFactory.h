#pragma once

#include <memory>
#include <string>

namespace ombrel {
class HistoryStore;
}

namespace ombrel::platform {

// Opens the history store the model works on: the user's file, or a fresh one in memory in
// preview (which never touches a file).
class HistoryStoreFactory
{
public:
    virtual ~HistoryStoreFactory() = default;

    // Throws Error (StoreError for the store itself) when the store cannot be opened; a file that
    // is not a history store, or is damaged, is refused and left as it was.
    [[nodiscard]] virtual std::unique_ptr<HistoryStore> open(bool preview) = 0;

    // The file `open` works on, for the user; found without making or changing anything.
    [[nodiscard]] virtual std::string location(bool preview) const = 0;
};

} // namespace ombrel::platform
