// The window "XLS Transfer": a job's header values into a row of its branch's own workbook.
#pragma once

#include "core/requests/spreadsheet_transfer.h"

namespace korvel {

class TModDB;

TransferToSpreadsheet::Result ShowTransferWindow(const TModDB& db, const TransferToSpreadsheet& request);

}  // namespace korvel
