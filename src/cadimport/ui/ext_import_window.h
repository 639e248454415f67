// The conversion dialog: a design program's file, the new job's name and folder, and Convert.
#pragma once

namespace korvel {

class TModDB;

/// Offers `ConvertCadFile`.
void ProvideCadImport(TModDB& db);

}  // namespace korvel
