#include "platform/linux/FolderPickerDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace ombrel::platform {

FolderPickerDialog::FolderPickerDialog(QWidget *parent)
    : m_parent(parent)
{}

std::optional<QString> FolderPickerDialog::chooseFolder(const QString &prompt,
                                                        const QString &message)
{
    QFileDialog dialog(m_parent.data(), message, QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}

} // namespace ombrel::platform
