// What the transfer windows share: a line of controls for each value that they write, and finding a workbook.
#pragma once

#include <optional>

#include "core/requests/select_file.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/layouts.h"
#include "spreadsheets/job_transfer.h"

namespace korvel {

struct Context;

/// For each value its switch, its column letters and a label "lbl" + name that shows what is written, then the
/// first row searched. The labels go into `shown`, in the order of the values.
std::vector<LayoutItems> ColumnMapRows(BoundEditors& fields, std::span<const MappedValue> values,
                                       std::vector<QLabel*>& shown);

/// Tells the user, and answers false, while there is no workbook or no sheet; the sheet's editor then has the focus.
bool ReadyToTransfer(const Context& context, const QString& workbook, QLineEdit& worksheet);

/// Asks in the shared file dialog, starting where `current` is; nothing when the user cancels. A choice of a
/// folder alone is an empty text.
std::optional<QString> ChooseWorkbook(const Context& context, ImportMode mode, const QString& current);

}  // namespace korvel
