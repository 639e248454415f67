// What each mode of the file-selection dialog lists, where it starts and what it offers.
#pragma once

#include "core/requests/select_file.h"

namespace korvel {

enum class StartFolder { Import, UserData, Data, Htj, Stj, PriceBook, Xls, Options };

enum class ImportTrait {
    InVirtualSession = 1,
    ReadsSelect = 2,  ///< The button reads "Select", not "Import".
    CopyButton = 4,
    CopyMenu = 8,
    View = 16,
    FolderOnly = 32,
    MultiSelect = 64,
    ChecksFile = 128,  ///< The file must still be there when it is chosen.
};

struct ImportModeInfo {
    ImportMode mode;
    const char* mask;
    const char* filter;
    StartFolder start;
    QFlags<ImportTrait> traits;

    bool Has(ImportTrait trait) const { return traits.testFlag(trait); }
};

const ImportModeInfo& InfoOf(ImportMode mode);

}  // namespace korvel
