// The reference tables of the "General Tables" menu, each a `CodeTable` over the row editor, and the
// windows that the take-out table opens beside itself.
#pragma once

#include <memory>

#include "catalogue/ui/code_table_editor.h"
#include "core/requests/catalogue_windows.h"

namespace korvel {

/// The description of a table's window.
CodeTable ReferenceTableOf(const TModDB& db, ReferenceTable table);
/// The window of a table; the take-out table's adds its two buttons.
std::unique_ptr<CodeTableEditor> MakeReferenceEditor(const TModDB& db, ReferenceTable table);

/// For `EditReferenceTable`.
void ProvideReferenceTables(const TModDB& db);

}  // namespace korvel
