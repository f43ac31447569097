/*
 * Writes an export as two CSV files, activity first and sessions second, whose names share one UTC
 * stamp. Each file is replaced atomically, but the pair is not: a failure on the second leaves the
 * first in place.
 */
#include "model/CsvExportFiles.h"

#include "CSVExporter.h"
#include "Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTimeZone>

#include <cmath>
#include <string>
#include <utility>

namespace ombrel {

namespace {

// Replaces `path` whole or leaves it as it was.
void writeAtomically(const QString &path, const std::string &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(file.errorString().toStdString());
    const QByteArray bytes = QByteArray::fromStdString(text);
    // The target stays untouched until commit; a short write skips it, and the unfinished data is
    // discarded with the QSaveFile.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(file.errorString().toStdString());
}

} // namespace

CsvExportFiles::CsvExportFiles(QString folder)
    : m_folder(std::move(folder))
{}

void CsvExportFiles::write(Date date,
                           const std::vector<ActivityInterval> &activity,
                           const std::vector<FocusSession> &sessions,
                           const std::vector<TrackingRule> &rules) const
{
    const QString suffix = stamp(date) + QStringLiteral(".csv");
    const QDir target(m_folder);
    writeAtomically(target.filePath(QStringLiteral("focus-activity-") + suffix),
                    CSVExporter::activity(activity, rules));
    writeAtomically(target.filePath(QStringLiteral("focus-sessions-") + suffix),
                    CSVExporter::sessions(sessions));
}

QString CsvExportFiles::stamp(Date date)
{
    // Date counts seconds from 2001, so -0.5 becomes 2000-12-31T23-59-59Z. Floor rounds down
    // before 1970 too, where the cast alone would round towards zero.
    const auto seconds = static_cast<qint64>(std::floor(date + kSecondsFrom1970To2001));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"));
}

} // namespace ombrel
