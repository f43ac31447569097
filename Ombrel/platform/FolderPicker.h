#pragma once

#include <QString>

#include <optional>

namespace ombrel::platform {

// Asks the user for a folder to write into. Called on the GUI thread; modal.
class FolderPicker
{
public:
    virtual ~FolderPicker() = default;

    // Shows a chooser of folders only, in which new folders can be made, with `prompt` on its
    // accepting button and `message` as its explanation. The chosen folder's path, or none when
    // the user cancelled.
    [[nodiscard]] virtual std::optional<QString> chooseFolder(const QString &prompt,
                                                              const QString &message) = 0;
};

} // namespace ombrel::platform
