// The window "Spreadsheet view of Input data": the job's lines as entered, into a workbook that it then opens.
#pragma once

#include "core/requests/input_spreadsheet.h"

namespace korvel {

struct Context;

void ShowInputWindow(const Context& context, const ViewInputSpreadsheet& request);

}  // namespace korvel
