/*
 * Drives the picker's modal folder dialog from inside, with no user at the screen. A zero timer
 * queued before the blocking call fires once the dialog runs its event loop, finds the visible
 * dialog among the top-level windows and accepts or rejects it. The values read there are checked
 * after the call returns.
 */
#include "platform/linux/FolderPickerDialog.h"

#include "TemporaryFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// The dialog that the picker is running, found from inside its own event loop.
QFileDialog *runningDialog()
{
    // The null answer at the end lets the caller's assertion report a dialog that did not open.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(FolderPickerDialog, AnswersTheChosenFolderOrNothingWhenCancelled)
{
    test::TemporaryFolder home;
    const QString folder = QString::fromStdString(home.path().string());
    FolderPickerDialog picker;

    QString title;
    QString acceptText;
    bool foldersOnly = false;
    // Queued before chooseFolder, which does not return until the dialog closes; a timer started
    // after it would come too late to close it.
    QTimer::singleShot(0, [&] {
        QFileDialog *dialog = runningDialog();
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        acceptText = dialog->labelText(QFileDialog::Accept);
        foldersOnly = dialog->fileMode() == QFileDialog::Directory &&
                      dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->setDirectory(folder);
        dialog->selectFile(folder);
        // accept() is protected in QFileDialog but public in QDialog, hence the call through the
        // base.
        static_cast<QDialog *>(dialog)->accept(); // as the Accept button does
    });
    const std::optional<QString> chosen =
        picker.chooseFolder(u"Export here"_s, u"Choose a folder for the files."_s);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder);
    EXPECT_EQ(title, u"Choose a folder for the files."_s);
    EXPECT_EQ(acceptText, u"Export here"_s);
    EXPECT_TRUE(foldersOnly);

    QTimer::singleShot(0, [] {
        QFileDialog *dialog = runningDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_FALSE(picker.chooseFolder(u"Export here"_s, u"Choose a folder."_s).has_value());
}

} // namespace
} // namespace ombrel::platform
