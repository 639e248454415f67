/*
 * Holds one constant row for each mode of the file-selection dialog, with its mask, filter text,
 * start folder and traits, and finds the row for a mode. FileSelection asks the row instead of
 * testing for modes where a trait will do, so a change in what a mode offers is mostly a change in
 * this table. The traits are bits joined in a QFlags: ReadsSelect, CopyMenu and View give 2 + 8 +
 * 16 = 26.
 */
#include "core/file_selection/import_modes.h"

#include <algorithm>

namespace korvel {
namespace {

using enum ImportMode;
using enum ImportTrait;

constexpr char kExcel[] = "Excel Files (*.xls)";
constexpr char kDatabases[] = "MDB Files (*.MDB)";
constexpr char kTexts[] = "TXT Files (*.TXT)";

// clang-format off
constexpr ImportModeInfo kModes[] = {
    {HTJselect,        "*.HTJ",    "Hydralist Translation Files (*.htj)", StartFolder::Htj, {InVirtualSession, ReadsSelect, CopyButton, CopyMenu}},
    {STJselect,        "*.STJ",    "SprinkCad Translation Files (*.stj)", StartFolder::Stj, {ReadsSelect, CopyButton, CopyMenu}},
    {PRBselect,        "*.PRB",    "PRB Files (*.PRB)",        StartFolder::PriceBook, {InVirtualSession, CopyMenu}},
    {XLS_Transfer,     "*.XLS*",   kExcel,                     StartFolder::Xls,       {ReadsSelect, CopyMenu, View}},
    {XLS_LoadTransfer, "*.XLS*",   kExcel,                     StartFolder::Import,    {InVirtualSession, ReadsSelect, CopyMenu, View}},
    {XLSbrennic,       "*.XLS*",   kExcel,                     StartFolder::Xls,       {ReadsSelect, CopyMenu, View}},
    {XLS_Input,        "*.XLS*",   kExcel,                     StartFolder::UserData,  {ReadsSelect, FolderOnly}},
    {XLS_Matl,         "*.XLS*",   kExcel,                     StartFolder::UserData,  {ReadsSelect, FolderOnly}},
    {TechSpec,         "*.MDB",    kDatabases,                 StartFolder::UserData,  {ReadsSelect}},
    {MatlMDB,          "Matl.MDB", "Matl.MDB File (Matl.MDB)", StartFolder::Data,      {ReadsSelect, ChecksFile}},
    {LaborCost,        "*.XLS*",   "XLS Files (*.XLS)",        StartFolder::UserData,  {ReadsSelect}},
    {OptionsSelect,    "*.OPT",    "Option Files (*.OPT)",     StartFolder::Options,   {InVirtualSession, ReadsSelect, View, ChecksFile}},
    {JobImport,        "*.JOB",    "JOB Files (*.JOB)",        StartFolder::Import,    {InVirtualSession, MultiSelect}},
    {ImportTenKey,     "*.mdb",    kDatabases,                 StartFolder::Import,    {InVirtualSession}},
    {TXTfile,          "*.TXT",    kTexts,                     StartFolder::Import,    {}},
    {BinLoc,           "*.TXT",    kTexts,                     StartFolder::Import,    {ChecksFile}},
};
// clang-format on

}  // namespace

// Searches by mode, so the order of the rows does not matter. The search result is dereferenced
// directly: a mode passed in must have a row, and a new ImportMode needs one before it is used.
// The table lasts as long as the program, so callers may keep the reference, as FileSelection
// does.
const ImportModeInfo& InfoOf(ImportMode mode) {
    return *std::ranges::find(kModes, mode, &ImportModeInfo::mode);
}

}  // namespace korvel
