// The windows "XLS Brennic Labor Export" and "XLS Labor Unit Export": where the labour workbooks go, and for
// which branch.
#pragma once

namespace korvel {

class TModDB;

void ShowBrennicLaborExport(const TModDB& db);
void ShowLaborUnitExport(const TModDB& db);

}  // namespace korvel
