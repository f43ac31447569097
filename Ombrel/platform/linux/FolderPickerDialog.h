#pragma once

#include "platform/FolderPicker.h"

#include <QPointer>

class QWidget;

namespace ombrel::platform {

// The folder chooser as a modal file dialog of the desktop's own kind where the platform
// theme offers one.
class FolderPickerDialog final : public FolderPicker
{
public:
    // `parent`, when given and still alive, is the window the dialog is modal to.
    explicit FolderPickerDialog(QWidget *parent = nullptr);

    [[nodiscard]] std::optional<QString> chooseFolder(const QString &prompt,
                                                      const QString &message) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace ombrel::platform
