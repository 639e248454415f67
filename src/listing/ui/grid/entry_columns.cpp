/*
 * Describes the columns of the pipe group, line and outlet levels in three static tables and
 * builds the grid's levels from them. EntryLevel turns a table into a level once; ShowEntryColumns
 * then sets visibility, bands and length fields, and can be run again whenever the job's marks or
 * the options change. Editors and colours find their columns through the same tables, by name, so
 * a column added to a table reaches them too. Where a value has an imperial and a metric column,
 * both share one kind, and visibility tells them apart.
 */
#include "listing/ui/grid/entry_columns.h"

#include "core/context.h"
#include "core/listing_options.h"
#include "core/run_flags.h"
#include "listing/entry/entry_terms.h"
#include "listing/entry/entry_texts.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "platform/ui/grid/grid.h"
#include "schema/job.h"

namespace korvel {
namespace {

using G = GroupColumn;
using L = LineColumn;
using O = OutletColumn;
using List = EntryList;
using enum Shown;

const TextRules kUpper{.upperCase = true};
// Whole millimetres. A point can slip in from the keypad: the rules refuse the entry rather than drop the point.
const TextRules kMillimetres{.mask = "[0-9]{0,6}([.,][0-9]{0,2})?"};
// Each part of these masks is optional, so half-typed text such as "12." still fits. "125.5" fits
// kInches, which takes three digits before the point, but not kSize, which takes two. Unlike
// kMillimetres, neither takes a comma.
const TextRules kInches{.mask = "[0-9]{0,3}[.]?[0-9]{0,2}"};
const TextRules kSize{.mask = "[0-9]{0,2}[.]?[0-9]{0,2}"};
// Blanks may stand around the dash ("7 - 7 1/2"): a dash refused after one would leave "7 71/2".
const TextRules kRunning{.mask = " ?[0-9]{0,2} ?-? ?[0-9]{0,2}([.][0-9]{0,2}| [0-9]{0,2}/?[0-9]{0,2})?"};

// clang-format off
const EntryColumn kGroupColumns[] = {
    {"colPFinish",       "Finish",        "Finish",            90, G::Finish,       Always,        List::PipeFinishes},
    {"colPPipeCode",     "PipeCode",      "Pipe",             110, G::PipeCode,     ShopCodes,     List::Pipes},
    {"colPPipeCode_Cust","PipeCode_Cust", "Pipe",             110, G::PipeCodeCust, CustomerCodes, List::CustomerPipes},
    {"colPPipeEndOp",    "EndOp",         "EndOp",             60, G::EndOp,        Always,        List::EndOps, kUpper},
    {"colPColor",        "Color",         "Color",             85, G::Color,        Always,        List::Colors, {true, 10}},
    {"colPPipeDesc",     "PipeDesc",      "Pipe Description", 270, G::Desc,         ShopCodes},
    {"colPDesc_Cust",    "Desc_Cust",     "Pipe Description", 270, G::Desc,         CustomerCodes},
    {"colPOutletType",   "OutletType",    "Outlet",            60, G::Other,        Always,        List::WeldOutlets},
    {"colPOutletSize",   "OutletSize",    "Outlet Size",       80, G::OutletSize,   Imperial,      List::GroupOutletSizes},
    {"colPMetOutletSize","MetOutletSize", "Outlet Size",       80, G::OutletSize,   Metric,        List::None, kMillimetres},
    {"colPTKkind",       "TKtype",        "TK Kind",          110, G::Other,        Always,        List::TenKeyKinds},
    {"colPTKoutlet",     "TKoutlet",      "TK Outlet",         75, G::OutletSize,   Imperial,      List::TenKeyOutlets},
    {"colPTMetTKoutlet", "MetTKoutlet",   "TK Outlet",         75, G::OutletSize,   Metric,        List::None, kMillimetres},
    {"colPLabelFirst",   "LabelFirst",    "1st Lbl",           70, G::Other},
    {"colPLabelLast",    "LabelLast",     "Last Lbl",          70, G::Other},
    {"colPSortOrder",    "SortOrder",     "SortOrder",         70, G::Other,        Developer},
    {"colPChildCount",   "ChildCount",    "ChildCount",        70, G::Other,        Developer},
    {"colPID",           "ID",            "ID",                50, G::Other,        Developer},
};

// The order here is the order in which Declare's columns are added to the level. Trailing members
// that are left out mean Always, no list and no text rules. The Qty mask takes signs at any of its
// first seven places, so "-2" fits. The Merrow mask takes up to four letters or digits and then
// two digits: "AB1234" fits, "ABCDE" does not. An L::Other entry without Developer is treated as a
// take-out length, so a new column of another sort needs a kind of its own.
const EntryColumn kLineColumns[] = {
    {"colLQty",             "Qty",             "Qty",        45, L::Qty,         Always,   List::None, {.mask = "[-+0-9]{0,7}([.,][0-9]{0,2})?"}},
    {"colLPipeCode",        "PipeCode",        "Pipe",       85, L::PipeCode,    LinePipe, List::Pipes},
    {"colLEndOp",           "EndOp",           "EndOp",      55, L::EndOp,       Always,   List::EndOps, kUpper},
    {"colLLabel",           "Label",           "Label",      75, L::Label,       Always,   List::None, kUpper},
    {"colLSizeP",           "SizeP",           "Size",       55, L::SizeP,       Imperial, List::PipeSizes},
    {"colLFeet",            "Feet",            "Feet",       45, L::Length,      Imperial, List::None, {.mask = "[-+0-9]{0,3}([.,][0-9]{0,2})?"}},
    {"colLsInch",           "sInch",           "Inch",       52, L::Inch,        Imperial, List::None, kInches},
    {"colLMetSizeP",        "MetSizeP",        "Size",       55, L::SizeP,       Metric,   List::PipeSizes},
    {"colLMetLen",          "MetLen",          "Len",        65, L::Length,      Metric,   List::None, kMillimetres},
    {"colLAbbr",            "Abbr",            "Abbr",       90, L::Abbr,        Always,   List::Abbrs, kUpper},
    {"colLSize1",           "Size1",           "Size1",      50, L::Size1,       Imperial, List::None, kSize},
    {"colLSize2",           "Size2",           "Size2",      50, L::Size2,       Imperial, List::None, kInches},
    {"colLSize3",           "Size3",           "Size3",      50, L::Size3,       Imperial, List::None, kSize},
    {"colLSize4",           "Size4",           "Size4",      50, L::Size4,       Imperial},
    {"colLMetSize1",        "MetSize1",        "Size1",      50, L::Size1,       Metric,   List::None, kMillimetres},
    {"colLMetSize2",        "MetSize2",        "Size2",      50, L::Size2,       Metric,   List::None, kMillimetres},
    {"colLMetSize3",        "MetSize3",        "Size3",      50, L::Size3,       Metric,   List::None, kMillimetres},
    {"colLMetSize4",        "MetSize4",        "Size4",      50, L::Size4,       Metric},
    {"colLOrien",           "Orien",           "Orien",      50, L::Orien,       Orien,    List::Orientations, kUpper},
    {"colLDesc",            "Desc",   "Fitting Description", 240, L::Desc},
    {"colLFinish",          "Finish",          "Finish",     85, L::Finish,      Always,   List::Finishes},
    {"colLMerrow",          "Merrow",          "Merrow#",    75, L::Merrow,      Merrow,   List::None, {true, 0, "[A-Za-z0-9]{0,4}[0-9]{0,2}"}},
    {"colLBrennicPartName", "BrennicPartName", "Brennic #", 110, L::BrennicPartName, Brennic, List::None, kUpper},
    {"colLTakeoutType",     "TakeoutType",     "Type",      120, L::TakeoutType, Always,   List::TakeoutTypes},
    {"colLTakeoutSize",     "TakeoutSize",     "Size",       55, L::TakeoutSize, Imperial, List::TakeoutSizes},
    {"colLMetTakeoutSize",  "MetTakeoutSize",  "Size",       55, L::TakeoutSize, Metric,   List::TakeoutSizes},
    {"colLAbbrTakeoutLength",  "AbbrTakeoutLength", "Abbr",  55, L::Other},
    {"colLAddnlTakeoutLength", "AddnlTakoutLength", "Addnl", 55, L::Other},
    {"colLSortOrder",       "SortOrder",       "SortOrder",  60, L::Other,       Developer},
    {"colLSortedLabel",     "SortedLabel",     "SortedLabel",80, L::Other,       Developer},
    {"colLPipeID",          "PipeID",          "PipeID",     50, L::Other,       Developer},
    {"colLID",              "ID",              "ID",         50, L::Other,       Developer},
    {"colLAddFitFromID",    "AddFitFromID",  "AddFitFromID", 60, L::Other,       Developer},
    {"colLAddFitToID",      "AddFitToID",      "AddFitToID", 60, L::Other,       Developer},
};

// The comment has an imperial and a metric column although neither has a mask, since each has its
// own field. Feet take two places before the point here, against three on a line. Sizes come from
// the same list in both units, and Offer passes the unit on when it fills that list.
const EntryColumn kOutletColumns[] = {
    {"colOFeet",            "Feet",            "Feet",         45, O::Length,  Imperial, List::None, {.mask = "[-+0-9]{0,2}([.,][0-9]{0,2})?"}},
    {"colOsInch",           "sInch",           "Inch",         52, O::Inch,    Imperial, List::None, kInches},
    {"colOMetLen",          "MetLen",          "Len",          65, O::Length,  Metric,   List::None, kMillimetres},
    {"colOOrien",           "Orien",           "Orien",        50, O::Orien,   Always,   List::Orientations, kUpper},
    {"colOOutlet",          "Outlet",          "Outlet",       58, O::Outlet,  Always,   List::WeldOutlets, kUpper},
    {"colOSize",            "Size",            "Size",         52, O::Size,    Imperial, List::OutletSizes},
    {"colOMetSize",         "MetSize",         "Size",         52, O::Size,    Metric,   List::OutletSizes},
    {"colORunning",         "Running",         "Running",      70, O::Running, Imperial, List::None, kRunning},
    {"colOMetRunning",      "MetRunning",      "Running",      70, O::Running, Metric,   List::None, kMillimetres},
    {"colODesc",            "Desc",            "Description", 170, O::Desc},
    {"colOComment",         "Comment",         "Comment",     150, O::Comment, Imperial},
    {"colOMetComment",      "MetComment",      "Comment",     150, O::Comment, Metric},
    {"colOAbbr",            "Abbr",            "Abbr",         75, O::Abbr,    Always,   List::Abbrs, kUpper},
    {"colOSize1",           "Size1",           "Size1",        48, O::Size1,   Imperial, List::None, kInches},
    {"colOSize2",           "Size2",           "Size2",        48, O::Size2,   Imperial, List::None, kInches},
    {"colOSize3",           "Size3",           "Size3",        48, O::Size3,   Imperial, List::None, kInches},
    {"colOSize4",           "Size4",           "Size4",        48, O::Size4,   Imperial, List::None, kInches},
    {"colOMetSize1",        "MetSize1",        "Size1",        48, O::Size1,   Metric,   List::None, kMillimetres},
    {"colOMetSize2",        "MetSize2",        "Size2",        48, O::Size2,   Metric,   List::None, kMillimetres},
    {"colOMetSize3",        "MetSize3",        "Size3",        48, O::Size3,   Metric,   List::None, kMillimetres},
    {"colOMetSize4",        "MetSize4",        "Size4",        48, O::Size4,   Metric,   List::None, kMillimetres},
    {"colOAbbrDesc",        "AbbrDesc",        "Description", 150, O::AbbrDesc},
    {"colOFinish",          "Finish",          "Finish",       75, O::Finish,  Always,   List::Finishes},
    {"colOMerrow",          "Merrow",          "Merrow#",      75, O::Merrow,  Merrow},
    {"colOBrennicPartName", "BrennicPartName", "Brennic#",    100, O::BrennicPartName, Brennic},
    {"colOSortOrder",       "SortOrder",       "SortOrder",    60, O::Other,   Developer},
    {"colOID",              "ID",              "ID",           50, O::Other,   Developer},
};
// clang-format on

bool IsAnyOf(const EntryColumn& column, std::initializer_list<CellKind> kinds) {
    // Variants are equal only when both the enum type and the value agree, so G::Desc, L::Desc and
    // O::Desc stay distinct although they share a name.
    return std::ranges::count(kinds, column.kind) > 0;
}

// Among the line columns of kind Other, just the two take-out lengths are meant for the user; the
// rest carry Developer. That flag is therefore what tells them apart, for the band as well as for
// the display.
bool IsTakeoutLength(const EntryColumn& column) {
    return column.kind == CellKind(L::Other) && column.shown != Developer;
}

// Expects a column of the line level. Whatever is not named here lands in the material band, so a
// new line kind that belongs elsewhere has to be added to one of the tests.
LineBand BandOf(const EntryColumn& column) {
    if (IsAnyOf(column, {L::Qty}))
        return kQtyBand;
    if (IsAnyOf(column, {L::PipeCode, L::EndOp, L::Label, L::SizeP, L::Length, L::Inch}))
        return kPipeBand;
    if (IsAnyOf(column, {L::TakeoutType, L::TakeoutSize}))
        return kAdditionalTakeoutBand;
    if (IsAnyOf(column, {L::Other}))
        return IsTakeoutLength(column) ? kTakeoutsBand : kKeysBand;
    return kMaterialBand;
}

GridColumn Declare(const EntryColumn& entry) {
    GridColumn column{.name = entry.name, .field = entry.field, .caption = entry.caption, .width = entry.width};
    column.rules = entry.rules;
    // Group columns of kind Other are a mixture: those with a list, such as the outlet type, can
    // be edited, while labels and keys are only shown. L::Desc is not in the list because its
    // cells are opened row by row, through the canEdit that InstallRules sets.
    column.readOnly = IsAnyOf(entry, {G::Desc, L::Other, O::Desc, O::Other}) ||
                      (entry.kind == CellKind(G::Other) && entry.list == List::None);
    // Bands exist on the line level only, so the other levels' columns keep the default.
    if (std::holds_alternative<L>(entry.kind))
        column.band = BandOf(entry);
    if (IsAnyOf(entry, {L::Length, O::Length}))
        column.align = Qt::AlignLeft;
    // Both display texts change only what is drawn. The row keeps its stored value, so code that
    // compares a take-out type with kNoTakeout must read the row and not the cell's text.
    if (IsTakeoutLength(entry)) {
        column.focusable = false;
        column.displayText = [](const Row&, const QString& text) { return TakeoutLengthText(text); };
    } else if (IsAnyOf(entry, {L::TakeoutType})) {
        column.displayText = [](const Row&, const QString& text) { return text == kNoTakeout ? QString() : text; };
    }
    return column;
}

// Imperial and Metric test one mark from opposite sides, as do ShopCodes and CustomerCodes, so
// just one column of such a pair is visible at a time. Always falls to the default; a new
// enumerator without a case would do the same and be shown at all times.
bool IsShownNow(Shown shown, const JobSession& job) {
    const JobMarks& marks = job.Marks();
    const ListingOptions& options = job.context.listing;
    switch (shown) {
        case Imperial: return !marks.metric;
        case Metric: return marks.metric;
        case ShopCodes: return !marks.showPGAbbrCust;
        case CustomerCodes: return marks.showPGAbbrCust;
        case LinePipe: return marks.showInternalPipeCodes;
        case Orien: return options.optionsShowOrienColumn;
        case Merrow: return options.optionsShowMerrowNumberColumn;
        case Brennic: return options.optionsShowBrennicNumberColumn;
        case Developer: return job.context.flags.developerShowMode;
        default: return true;
    }
}

}  // namespace

// The level must be 0, 1 or 2; it is not checked. The order matches the alternatives of CellKind,
// which lets ColumnOfKind use the variant's index as the level. The spans refer to static tables,
// so references to their entries stay valid and the editors' handlers can hold them.
std::span<const EntryColumn> EntryColumns(int level) {
    const std::span<const EntryColumn> levels[] = {kGroupColumns, kLineColumns, kOutletColumns};
    return levels[level];
}

// Lines are tied to their group through PipeID and outlets to their line through LineID. All three
// levels sort by the same field name, taken from Line, so each level's rows need a field of that
// name.
GridViewSpec EntryLevel(int level) {
    constexpr const char* kNames[] = {"tvPipeGroup", "tvLine", "tvOutlets"};
    constexpr ColumnName kLinks[] = {"", Line::PipeID, Outlets::LineID};
    GridViewSpec spec{.name = kNames[level], .linkField = kLinks[level], .sort = {{Line::SortOrder}}};
    // Only lines can be selected in numbers, which is why EntryGrid::SelectedLineIds answers for
    // that level alone. Groups open their editor on the first click, and outlets cannot be
    // dragged.
    spec.options = {
        .multiSelect = level == 1, .fitWidth = true, .editOnFirstClick = level == 0, .draggable = level < 2};
    // The bands must stand in the order of LineBand, since its enumerators serve as their indexes.
    // The pipe band has no caption yet: ShowEntryColumns writes it, as it depends on how lengths
    // are measured.
    if (level == 1)
        spec.bands = {{.caption = "Qty", .fixed = true}, {}, {"Material"}, {"Additional Take Out"}, {"Take Outs"}, {}};
    for (const EntryColumn& column : EntryColumns(level))
        spec.columns.push_back(Declare(column));
    return spec;
}

void ShowEntryColumns(Grid& grid, const JobSession& job) {
    for (int level = 0; level < grid.LevelCount(); ++level) {
        for (const EntryColumn& entry : EntryColumns(level)) {
            GridColumn& column = grid.Level(level).Column(entry.name);
            column.visible = IsShownNow(entry.shown, job);
            // The field is worked out afresh from the table's entry, not from the column's present
            // field. Switching to centre-to-centre lengths and back therefore returns to the
            // cut-length field, however often it is done.
            if (IsAnyOf(entry, {L::Length, L::Inch, O::Length, O::Inch, O::Running, O::Comment}))
                column.field = ShownLengthField(job, entry.field);
        }
    }
    // Take-outs are shown only with centre-to-centre lengths, so both of their bands come and go
    // with that mark. The bold caption makes the same mode stand out in the pipe band.
    const bool centreToCentre = job.Marks().lengthsCC;
    GridView& lines = grid.Level(1);
    lines.Band(kPipeBand).caption = centreToCentre ? "Pipe: C-C lengths" : "Pipe: Cut lengths";
    lines.Band(kPipeBand).headerStyle.bold = centreToCentre;
    lines.Band(kAdditionalTakeoutBand).visible = lines.Band(kTakeoutsBand).visible = centreToCentre;
    // The columns of this band are all for developers and are hidden one by one above; hiding the
    // band as well keeps an empty header from remaining.
    lines.Band(kKeysBand).visible = IsShownNow(Developer, job);
}

// The variant's index gives the level to search. In a metric job L::Length passes over the hidden
// "colLFeet" and yields "colLMetLen". Where several visible columns share a kind, as the two group
// outlet sizes do, the first in the table wins. The result is empty when none is visible, so the
// answer depends on the last ShowEntryColumns.
QString ColumnOfKind(Grid& grid, CellKind kind) {
    const int level = static_cast<int>(kind.index());
    for (const EntryColumn& entry : EntryColumns(level))
        if (entry.kind == kind && grid.Level(level).FindColumn(entry.name)->visible)
            return entry.name;
    return {};
}

// Needs a focused column that came from the tables. Both the column and the search result are used
// without a test, which holds as long as the grid's levels are built by EntryLevel and no column
// is renamed or added by hand.
CellKind FocusedKind(Grid& grid) {
    const std::span<const EntryColumn> columns = EntryColumns(grid.Focus().Level());
    const QString name = grid.Focus().Column()->name;
    return std::ranges::find_if(columns, [&](const EntryColumn& entry) { return name == entry.name; })->kind;
}

}  // namespace korvel
