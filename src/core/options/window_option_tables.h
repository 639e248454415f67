// The tables of the main window's own settings.
#pragma once

#include "core/options/option_table.h"
#include "core/preferences.h"

namespace korvel {

struct Context;

/// The settings that are stored in another form than the program holds them in.
struct StoredForms {
    int langType = 0;
    bool allowQuarterLengths = true;
    bool allowEighthLengths = false;
    bool allowSixteenthLengths = false;
};

/// Everything but the window's place, the roles, the current customer, the file order and the mail password.
std::vector<OptionTable> WindowOptionTables(const Context& context, StoredForms& forms);

OptionTable PlacementTable(MainPlacement& placement);

/// Sorts by the one column that "FileOrder" names, unless the order of every column is stored too.
void ReadFileOrder(const SectionStore& store, FileListOrder& order);
void WriteFileOrder(SectionStore& store, const FileListOrder& order);

}  // namespace korvel
