#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <filesystem>

namespace ombrel::test {

// What desktop-file-validate finds wrong with the desktop entry `file` (its errors and warnings,
// hints left out); empty when it finds nothing. A missing validator is a finding too: the
// setup script installs it.
inline QString desktopEntryProblems(const std::filesystem::path &file)
{
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        return QStringLiteral("desktop-file-validate is not installed (scripts/setup installs it)");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {QStringLiteral("--no-hints"), QString::fromStdString(file.string())});
    if (!process.waitForFinished(60000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("desktop-file-validate failed") : output;
    return output;
}

} // namespace ombrel::test
