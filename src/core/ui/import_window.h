// The file-selection dialog that many windows share.
#pragma once

#include "core/requests/select_file.h"

namespace korvel {

struct Context;

SelectFile::Result ShowImportWindow(const Context& context, const SelectFile& request);

}  // namespace korvel
