/*
 * Builds the mapping controls of the transfer windows, checks that a workbook and a sheet are
 * named, and runs the file dialog. It keeps no state of its own: the folders that the dialog
 * starts from live in the shared context and are updated here.
 */
#include "spreadsheets/ui/column_map.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/window_directory.h"
#include "platform/system/paths.h"
#include "platform/system/prompts.h"
#include "schema/xls.h"

namespace korvel {

std::vector<LayoutItems> ColumnMapRows(BoundEditors& fields, std::span<const MappedValue> values,
                                       std::vector<QLabel*>& shown) {
    std::vector<LayoutItems> rows;
    for (const MappedValue& value : values) {
        // A value named "Qty" gets the controls "chkQty", "edtQtyColumn" and "lblQty". The names
        // are held in locals because `constData` points into them.
        const QByteArray check = "chk" + QByteArray(value.name);
        const QByteArray letters = "edt" + QByteArray(value.name) + "Column";
        const QByteArray label = "lbl" + QByteArray(value.name);
        shown.push_back(NewLabel(label.constData()));
        rows.push_back({fields.Check(check.constData(), value.caption, value.written),
                        fields.Text(letters.constData(), value.letters, {.upperCase = true, .maxLength = 2}),
                        Grow(shown.back())});
    }
    rows.push_back({"First row searched", fields.Spin("edtTopSearchRow", xlsmap::FieldData::TopSearchRow, 1, 65536)});
    return rows;
}

bool ReadyToTransfer(const Context& context, const QString& workbook, QLineEdit& worksheet) {
    // A path that ends in a folder has no name part and counts as not selected.
    if (ExtractNamePart(workbook).isEmpty()) {
        context.prompts.Tell("The spreadsheet has not been selected.",
                             "Click \"XLS Spreadsheet\" to find a spreadsheet");
        return false;
    }
    if (worksheet.text().trimmed().isEmpty()) {
        context.prompts.Tell("The Worksheet within the Spreadsheet must first be specified.", "Worksheet not defined");
        worksheet.setFocus();
        return false;
    }
    return true;
}

std::optional<QString> ChooseWorkbook(const Context& context, ImportMode mode, const QString& current) {
    Folders& folders = context.folders;
    const QString folder = ExtractPathPart(current);
    // The starting place is set before the dialog opens, so it stays changed even when the user
    // cancels. Without a folder in `current`, the remembered one is kept.
    if (!folder.isEmpty())
        (mode == ImportMode::XLS_LoadTransfer ? folders.importFolder : folders.xlsFolder) = folder;
    folders.importFileName = ExtractNamePart(current);
    const SelectFile::Result chosen =
        context.windows.Open(SelectFile{.mode = mode, .caption = "Select Spreadsheet file"});
    if (chosen.answer != Answer::Ok)
        return std::nullopt;
    // In `XLS_LoadTransfer` mode the chosen folder is not recorded here.
    if (mode != ImportMode::XLS_LoadTransfer)
        folders.xlsFolder = chosen.folder;
    return chosen.fileNames.isEmpty() ? QString() : chosen.Path();
}

}  // namespace korvel
