// The sample job, copied for one test to change as it likes.
#pragma once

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

}  // namespace korvel
