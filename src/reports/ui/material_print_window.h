// "Material Printing": the catalogue's tables as a text file, a PDF or a workbook. Modeless.
#pragma once

namespace korvel {

class TModDB;

/// Provides `PrintMaterial`.
void ProvideMaterialPrint(const TModDB& db);

}  // namespace korvel
