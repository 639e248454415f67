// The window "XLS ISO Export": where a job's ISO cover sheet is written.
#pragma once

#include "core/requests/job_iso_sheet.h"

namespace korvel {

struct Context;

void ShowJobIsoWindow(const Context& context, const JobIsoSheetRequest& request);

}  // namespace korvel
