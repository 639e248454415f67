// Handing the open job to the spreadsheet windows: its row in the branch's workbook, and a workbook of its lines.
#pragma once

#include "listing/ui/window/listing.h"

namespace korvel {

bool OffersSpreadsheetTransfer(const Listing& listing);
void TransferJobToSpreadsheet(Listing& listing);
bool OffersInputSpreadsheet(const Listing& listing);
void ViewInputSpreadsheetOfJob(Listing& listing);
/// The transfer, as the job closes, when the user asked for it there and the job has a number.
void TransferOnClosing(Listing& listing);

}  // namespace korvel
