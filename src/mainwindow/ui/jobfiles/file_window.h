// The window in which a new job is named, or existing ones are picked.
#pragma once

#include "core/requests/choose_job_files.h"

namespace korvel {

struct Context;

ChooseJobFiles::Result ShowFileWindow(const Context& context, const ChooseJobFiles& request);

}  // namespace korvel
