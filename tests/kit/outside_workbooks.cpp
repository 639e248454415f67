/*
 * Runs Python and LibreOffice as child processes and hands their results to a test. ReadOutside
 * gives a workbook to the script embedded here, which prints one JSON object, and OutsideCell
 * picks a cell out of that object by the "row,column" keys that the script wrote, so a change of
 * key format must be made in both. ConvertWithLibreOffice works apart from these two and yields a
 * file instead. The checks are EXPECTs, which record a failure and let the function go on, so a
 * caller still gets a value after one.
 */
#include "kit/outside_workbooks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "platform/system/paths.h"
#include "platform/system/processes.h"

namespace korvel {

namespace {

// The file's first four bytes choose the reader, not its name. Each reader opens the book twice.
// For xls the first pass walks the raw records, a four-byte head of kind and size before each, and
// its list is matched to the sheets by position, so both must keep the same order. For xlsx the
// second load gives the stored results of formulas. Counts are brought to 0 and ends made
// inclusive: xlrd's merged (0, 2, 0, 3) becomes "0,0,1,2", and openpyxl's freeze at B3 becomes [2,
// 1]. Dates become serial numbers, since JSON has no type for them.
const char* const kReader = R"PY(
import json, sys
path = sys.argv[1]
head = open(path, 'rb').read(8)
out = {"sheets": []}

def xls_protection():
    # xlrd reads no sheet protection: the records of each sheet are looked through for it and its password.
    import struct, xlrd
    book = xlrd.open_workbook(path, on_demand=True)
    found = []
    for at in book._sh_abs_posn:
        sheet = {"protected": False, "password": None}
        while at + 4 <= len(book.mem):
            kind, size = struct.unpack("<HH", book.mem[at:at + 4])
            data = book.mem[at + 4:at + 4 + size]
            if kind == 0x0012:
                sheet["protected"] = struct.unpack("<H", data[:2])[0] != 0
            if kind == 0x0013:
                sheet["password"] = "%04X" % struct.unpack("<H", data[:2])[0]
            if kind == 0x000A:
                break
            at += 4 + size
        found.append(sheet)
    return found

def xls():
    import xlrd
    protection = xls_protection()
    book = xlrd.open_workbook(path, formatting_info=True)
    out["format"] = "xls"
    kinds = {0: "empty", 1: "text", 2: "number", 3: "number", 4: "bool", 5: "error", 6: "blank"}
    aligns = {0: "general", 1: "left", 2: "center", 3: "right"}
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == 0:
                    continue
                xf = book.xf_list[sheet.cell_xf_index(r, c)]
                font = book.font_list[xf.font_index]
                colour = book.colour_map.get(font.colour_index)
                value = cell.value
                if cell.ctype == 5:
                    value = xlrd.error_text_from_code.get(value, value)
                if cell.ctype == 4:
                    value = bool(value)
                fill = xf.background.pattern_colour_index if xf.background.fill_pattern else None
                cells["%d,%d" % (r, c)] = {
                    "type": kinds[cell.ctype], "value": value,
                    "format": book.format_map[xf.format_key].format_str,
                    "bold": bool(font.bold), "font": None if colour is None else "%02X%02X%02X" % colour,
                    "fill": fill, "align": aligns.get(xf.alignment.hor_align, "other"),
                    "locked": bool(xf.protection.cell_locked)}
        widths = {str(c): info.width / 256.0 for c, info in sheet.colinfo_map.items()}
        frozen = [sheet.horz_split_pos, sheet.vert_split_pos] if sheet.panes_are_frozen else [0, 0]
        merged = ["%d,%d,%d,%d" % (r1, c1, r2 - 1, c2 - 1) for r1, r2, c1, c2 in sheet.merged_cells]
        out["sheets"].append({"name": sheet.name, "cells": cells, "widths": widths, "frozen": frozen,
                              "merged": sorted(merged), **protection[len(out["sheets"])]})

def xlsx():
    import openpyxl
    from openpyxl.utils import column_index_from_string, coordinate_to_tuple
    book = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    out["format"] = "xlsx"
    kinds = {"n": "number", "s": "text", "b": "bool", "e": "error", "str": "text", "inlineStr": "text", "d": "number"}
    for sheet in book.worksheets:
        cached = values[sheet.title]
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style:
                    continue
                entry = {}
                value = cell.value
                if cell.data_type == "f":
                    entry["formula"] = str(value)[1:]
                    value = cached.cell(cell.row, cell.column).value
                    kind = "number" if isinstance(value, (int, float)) and not isinstance(value, bool) else \
                           "bool" if isinstance(value, bool) else "empty" if value is None else "text"
                else:
                    kind = "blank" if value is None else kinds.get(cell.data_type, cell.data_type)
                if isinstance(value, bool):
                    kind = "bool"
                color = cell.font.color.rgb if cell.font.color is not None and cell.font.color.type == "rgb" else None
                fill = None
                if cell.fill.patternType:
                    fg = cell.fill.fgColor
                    fill = fg.indexed if fg.type == "indexed" else (fg.rgb[-6:] if fg.type == "rgb" else None)
                if hasattr(value, "isoformat"):
                    from openpyxl.utils.datetime import to_excel
                    value = to_excel(value)
                entry.update({"type": kind, "value": value,
                              "format": cell.number_format, "bold": bool(cell.font.b),
                              "font": None if color is None else color[-6:], "fill": fill,
                              "align": cell.alignment.horizontal or "general",
                              "locked": bool(cell.protection.locked)})
                cells["%d,%d" % (cell.row - 1, cell.column - 1)] = entry
        widths = {}
        for letter, dim in sheet.column_dimensions.items():
            if dim.customWidth or dim.width:
                for c in range(dim.min, dim.max + 1):
                    widths[str(c - 1)] = dim.width
        frozen = [0, 0]
        if sheet.freeze_panes:
            r, c = coordinate_to_tuple(sheet.freeze_panes)
            frozen = [r - 1, c - 1]
        merged = []
        for cells_range in sheet.merged_cells.ranges:
            merged.append("%d,%d,%d,%d" % (cells_range.min_row - 1, cells_range.min_col - 1,
                                            cells_range.max_row - 1, cells_range.max_col - 1))
        out["sheets"].append({"name": sheet.title, "cells": cells, "widths": widths, "frozen": frozen,
                              "merged": sorted(merged), "protected": bool(sheet.protection.sheet),
                              "password": sheet.protection.password})

if head.startswith(b"\xD0\xCF\x11\xE0"):
    xls()
else:
    xlsx()
print(json.dumps(out))
)PY";

}  // namespace

// Whatever the script prints on standard output must be the JSON alone, as all of it is parsed;
// Python's own complaints come by the error stream and go into the failure's text.
QJsonObject ReadOutside(const QString& path) {
    // With "-c" Python takes the script from the argument itself, and the path after it becomes
    // sys.argv[1].
    const ProcessResult result = RunProcess({"/usr/bin/python3", {"-c", kReader, LocalPath(path)}, 60000});
    EXPECT_TRUE(result.Succeeded()) << result.errors.toStdString();
    // Output that is no JSON gives a null document, and that an empty object, so later lookups
    // find nothing rather than crash.
    return QJsonDocument::fromJson(result.output).object();
}

// Row 2 and column 3 look up the key "2,3". The script leaves out empty cells, in xlsx only those
// without a style as well, so such a cell comes back as an empty object, and so does one of a
// sheet that is not there. A test that expects a value should therefore compare the value itself.
// In xlsx a formula cell has its text without the "=" under "formula", and under "value" the
// result last saved with the file, null where none was saved.
QJsonObject OutsideCell(const QJsonObject& book, int sheet, int row, int column) {
    return book["sheets"][sheet]["cells"][QString("%1,%2").arg(row).arg(column)].toObject();
}

// The path returned is put together here from the source's name and the format, not read from what
// LibreOffice prints.
QString ConvertWithLibreOffice(const QString& path, const QString& format, const QString& folder) {
    // Its own profile, so that it runs beside other tests and leaves the user's alone.
    QTemporaryDir profile;
    // The part before the first colon is the new file's ending, the rest names the export filter
    // and its options. Any format but "xls" and "csv" gets the xlsx filter: "ods" would make a
    // .xlsx file, and the check for a .ods file below would fail.
    const QString filter = format == "xls"   ? "xls:MS Excel 97"
                           : format == "csv" ? "csv:Text - txt - csv (StarCalc):44,34,76"
                                             : "xlsx:Calc MS Excel 2007 XML";
    const ProcessResult result = RunProcess({"soffice",
                                             {"-env:UserInstallation=file://" + profile.path(), "--headless",
                                              "--convert-to", filter, "--outdir", LocalPath(folder), LocalPath(path)},
                                             180000});
    EXPECT_TRUE(result.Succeeded()) << result.errors.toStdString();
    // Only the last ending is replaced: "Mill.v2.xlsx" converted to csv is looked for as
    // "Mill.v2.csv".
    const QString made = QDir(LocalPath(folder)).filePath(QFileInfo(LocalPath(path)).completeBaseName() + "." + format);
    // soffice can end with success and yet write nothing, so the file itself is looked for, and
    // both output streams are shown if it is missing.
    EXPECT_TRUE(QFileInfo::exists(made)) << result.output.toStdString() << result.errors.toStdString();
    return made;
}

}  // namespace korvel
