#pragma once

#include "ActivityInterval.h"
#include "Date.h"
#include "FocusSession.h"
#include "TrackingRule.h"

#include <QString>

#include <vector>

namespace ombrel {

// The export's files: "focus-activity-STAMP.csv" and "focus-sessions-STAMP.csv" in one folder,
// STAMP being the export's date in UTC (2025-03-07T14-05-09Z). Each file is replaced whole or
// left as it was.
class CsvExportFiles
{
public:
    explicit CsvExportFiles(QString folder);

    // Writes the activity (its categories after `rules`) and then the sessions. Throws an Error
    // with the file system's reason when a file cannot be written; a file written before stays.
    void write(Date date,
               const std::vector<ActivityInterval> &activity,
               const std::vector<FocusSession> &sessions,
               const std::vector<TrackingRule> &rules) const;

    // `date` in the ISO 8601 form, in UTC with whole seconds, with every ":" made "-" so that it
    // can be part of a file name on every file system.
    [[nodiscard]] static QString stamp(Date date);

private:
    QString m_folder;
};

} // namespace ombrel
