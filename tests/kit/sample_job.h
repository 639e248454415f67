// The sample job, copied for one test to change as it likes.
#pragma once

#include <initializer_list>
#include <utility>

#include "kit/installation.h"
#include "kit/scratch_folder.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"

namespace korvel {

/// As "Mill.job" in the folder; the path in stored form.
inline QString CopySampleJob(const ScratchFolder& folder) {
    Connection sample(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
    CopyDatabase(sample, folder.Path("Mill.job"));
    return folder.Path("Mill.job");
}

/// Adds a line to the job with these values, column by column; the others keep the table's defaults.
inline void InsertLine(Connection& job, std::initializer_list<std::pair<const char*, Value>> fields) {
    Row line = job.NewRow("Line");
    for (const auto& [column, value] : fields)
        line.Set(column, value);
    job.Insert("Line", line);
}

/// Sticks of Sch 40 pipe, a 21-foot pipe, picked loose with the job; by default of 2 1/2 inch, which the job has
/// nowhere else. The shop counts such pipe as loose only with the option that pipe entered by its abbreviation is
/// loose material.
inline void AddLoosePipe(Connection& job, int sticks, const QString& size = "2.5",
                         const QString& listNo = "12-001-1-01-1-0025") {
    InsertLine(job, {{"PipeID", 7},
                     {"SortOrder", 60},
                     {"PipeSortOrder", 7},
                     {"Qty", sticks},
                     {"Abbr", "PD4021"},
                     {"Abbr0", "PD4021"},
                     {"Size1", size},
                     {"Finish", "Black"},
                     {"PipeCode", "LOOSE PICKS"},
                     {"PipeFinish", "Black"},
                     {"ColorCode", "NONE"},
                     {"ListNo", listNo}});
}

}  // namespace korvel
