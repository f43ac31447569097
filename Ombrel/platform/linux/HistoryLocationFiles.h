#pragma once

#include "platform/HistoryLocation.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ombrel::platform {

// The history store as a file under the user's data folder: "Drovik/history.store" when that
// exists (it is used where it is), else "Ombrel/history.store". Folders it makes are 0700 and
// the file it makes is 0600, since the history is private.
class HistoryLocationFiles final : public HistoryLocation
{
public:
    // The store of the user whose data folder is `dataHome` (normally dataHome()).
    explicit HistoryLocationFiles(std::filesystem::path dataHome);
    // Exactly `file`, whose folder must exist.
    [[nodiscard]] static HistoryLocationFiles exactly(std::filesystem::path file);

    // $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share. Throws Error when
    // neither can be found.
    [[nodiscard]] static std::filesystem::path dataHome();
    // The store file under `dataHome` by the folder rule above. Creates `dataHome` and the
    // chosen folder when missing, private to the user.
    [[nodiscard]] static std::filesystem::path locateFile(const std::filesystem::path &dataHome);
    // The file locateFile gives as things stand, worked out without making anything.
    [[nodiscard]] static std::filesystem::path expectedFile(const std::filesystem::path &dataHome);

    [[nodiscard]] StoreFile prepare() const override;
    [[nodiscard]] std::optional<std::string>
    writeProblem(const std::filesystem::path &file) const override;

private:
    HistoryLocationFiles() = default;

    std::optional<std::filesystem::path> m_dataHome;
    std::filesystem::path m_file;
};

} // namespace ombrel::platform
