// The branch lines' cut list as the automatic saw (NAP) reads it.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

/// Replaces the file and tells the user, also when it could not.
void WriteNapSawCsv(const LabelRun& run, const Rows& lines, const QString& path);

}  // namespace korvel
