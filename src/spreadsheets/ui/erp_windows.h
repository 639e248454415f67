// The windows of the ordering system's workbooks and part names, as the program offers them.
#pragma once

namespace korvel {

class TModDB;

void ProvideErpSpreadsheetWindows(const TModDB& db);

}  // namespace korvel
