/*
 * Builds the grids' descriptions: columns, editing rules and the colour rules that show broken
 * references in red. MaterialView picks the builder for a grid and then sets the options that hold
 * for the whole view. The colour rules are closures that run per cell and ask the database's
 * classification at that moment, so the view need not be built again after an edit; they hold
 * references to the window's database and family rows, which must outlive them. A column rule that
 * returns no style leaves its cell to the row's colour. MarkOfAbbrColumn stands apart and tells
 * how an edit of a family's column counts.
 */
#include "catalogue/ui/material_views.h"

#include "catalogue/ui/material_window.h"
#include "core/ui/cell_styles.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/classification.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/ui/grid/grid.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;
namespace Abbr = cat::Abbr;

using Test = std::function<bool(const Row&)>;

/// Lights up in the focused row; red where `broken` holds.
StyleRule Marked(Test broken, bool highlight = true) {
    // The test comes before the highlight, so a broken cell stays red in the focused row. An empty
    // `broken` is allowed and leaves just the highlight, as the Total Sizes column uses it; with
    // `highlight` off, a sound cell gets no style from this rule.
    return [broken = std::move(broken), highlight](const GridCell& cell) -> std::optional<CellStyle> {
        if (broken && broken(cell.row))
            return kErrorCellStyle;
        return highlight ? FocusedRowHighlight(cell) : std::nullopt;
    };
}

bool Empty(const Row& row, ColumnName column) {
    return row.Trimmed(column).isEmpty();
}

QString BlankForZero(const Row&, const QString& text) {
    // Compares the whole text: "0" disappears, while "0.0" and "10" stay as they are.
    return text == "0" ? QString() : text;
}

// Changes the text in place and accepts it whatever it holds, so an entry of blanks becomes an
// empty one.
bool Trim(QString& text) {
    text = text.trimmed();
    return true;
}

// Read-only unless the caller says otherwise, so a column open to typing has to pass false.
GridColumn Text(const char* name, ColumnName field, const QString& caption, int width, bool readOnly = true) {
    return {.name = name, .field = field, .caption = caption, .width = width, .readOnly = readOnly};
}

/// The six references of an item, each by the column that shows it: a test that holds when the reference is broken.
std::vector<std::pair<const char*, Test>> ItemReferences(TfrmMatl& window) {
    const TModDB& db = window.Db();
    // Fetched anew for each test instead of once here, so that the rules follow later changes to
    // the classification.
    const auto classes = [&db] { return db.Classes(); };
    const DataSet& abbrs = window.RowsOf(MatlGrid::Abbr);
    // The names must match those given to the columns in ItemView, which pairs each test with its
    // column by name; a name changed on one side only would leave that column without its own
    // colour. ItemRowStyle runs the same tests and ignores the names.
    return {
        {"colMatAbbr", [&abbrs](const Row& row) { return !abbrs.Find({Abbr::Abbr}, {row.Trimmed(Matl::Abbr)}); }},
        {"colMatCatno", [classes](const Row& row) { return !classes().CategoryExists(row.Trimmed(Matl::CatNo)); }},
        {"colMatGroupName", [classes](const Row& row) { return !classes().GroupExists(row.Trimmed(Matl::GroupName)); }},
        {"colMatKind",
         [classes](const Row& row) {
             // The kind is tested together with its group, and the type below with its kind, so a
             // name that exists only under another parent counts as broken.
             return !classes().KindOfGroupExists(row.Get(Matl::Kind), row.Get(Matl::GroupName));
         }},
        {"colMatType",
         [classes](const Row& row) { return !classes().TypeOfKindExists(row.Get(Matl::Type), row.Get(Matl::Kind)); }},
        {"colMatFinish", [classes](const Row& row) { return !classes().FinishExists(row.Trimmed(Matl::Finish)); }}};
}

/// A column that decides its own colour: red where `broken` holds, gold in the focused row, and otherwise plain
/// even in a row that is red.
StyleRule OwnColour(Test broken) {
    return [marked = Marked(std::move(broken))](const GridCell& cell) -> std::optional<CellStyle> {
        if (const auto style = marked(cell))
            return style;
        // A plain style is not the same as none: nullopt would let the row's red through. In an
        // unfocused item whose only broken reference is its kind, the Kind cell is red, the Abbr
        // cell plain, and Size1, which has no rule of its own, takes the row's red.
        return cell.focused ? std::nullopt : std::optional(CellStyle{});
    };
}

GridViewSpec ItemView(TfrmMatl& window) {
    const TModDB& db = window.Db();
    // The order matters to the code below, which reaches Brennic, List # and Weight by their
    // positions 7, 13 and 14; a column put in ahead of Brennic shifts all three.
    std::vector<GridColumn> columns{Text("colMatAbbr", Matl::Abbr, "Abbr", 64),
                                    Text("colMatSize1", Matl::Size1, "Size1", 48),
                                    Text("colMatSize2", Matl::Size2, "Size2", 48),
                                    Text("colMatSize3", Matl::Size3, "Size3", 48),
                                    Text("colMatSize4", Matl::Size4, "Size4", 48),
                                    Text("colMatRangeSizes", Matl::RangeSizes, "RangeSizes", 80),
                                    Text("colMatPartno", Matl::PartNo, "Merrow #", 80, false),
                                    Text("colMatBrennic", Matl::BrennicPartName, "Brennic", 110, false),
                                    Text("colMatCatno", Matl::CatNo, "Cat", 34),
                                    Text("colMatGroupName", Matl::GroupName, "Group", 110),
                                    Text("colMatKind", Matl::Kind, "Kind", 110),
                                    Text("colMatType", Matl::Type, "Type", 100),
                                    Text("colMatFinish", Matl::Finish, "Finish", 80),
                                    Text("colMatListno", Matl::ListNo, "List #", 136),
                                    Text("colMatWeight", Matl::Weight, "Weight", 56, false)};
    for (GridColumn& column : columns) {
        for (const auto& [name, test] : ItemReferences(window)) {
            if (column.name == name)
                column.style = OwnColour(test);
        }
    }
    columns[7].rules.upperCase = true;
    // Against every item of the catalogue, not only those the grid lists.
    columns[13].style = Marked([&db](const Row& row) {
        return db.Classes().MatlListNoConflict(row.Get(Matl::Abbr), row.Trimmed(Matl::ListNo));
    });
    // Digits, one optional point and at most two decimals: 12.75, .5 and an empty text fit, 1.234
    // does not.
    columns[14].rules.mask = "[0-9]*[.]?[0-9]{0,2}";
    GridViewSpec spec{.name = kMatlView, .columns = std::move(columns)};
    return spec;
}

GridViewSpec AbbrView(TfrmMatl& window) {
    const TModDB& db = window.Db();
    const auto classes = [&db] { return db.Classes(); };
    // Compared with the setting at each call, both sides trimmed, so padding in either doesn't
    // hide the match.
    const auto isNoFitting = [&db](const Row& row) {
        return row.Trimmed(Abbr::Abbr) == db.Material().noFittingAbbr.trimmed();
    };
    const Test groupBroken = [classes](const Row& row) { return !classes().GroupExists(row.Trimmed(Abbr::GroupName)); };
    // Of these three tests only this one lets the no-fitting family through; group and type are
    // tested on it as on the others. The row rule in AbbrRowStyle leaves that family out
    // altogether.
    const Test kindBroken = [classes, isNoFitting](const Row& row) {
        return !isNoFitting(row) && !classes().KindOfGroupExists(row.Get(Abbr::Kind), row.Get(Abbr::GroupName));
    };
    const Test typeBroken = [classes](const Row& row) {
        return !classes().TypeOfKindExists(row.Get(Abbr::Type), row.Get(Abbr::Kind));
    };
    // The three Spanish columns start hidden but are part of the view all the same, so the bands
    // set further down reach them too.
    std::vector<GridColumn> columns{
        {.name = "colAbbrAbbr", .field = Abbr::Abbr, .caption = "Abbr", .width = 64, .readOnly = true},
        {.name = "colAbbrDesc",
         .field = Abbr::Desc,
         .caption = "Description",
         .width = 220,
         .minWidth = 120,
         .style = Marked([](const Row& row) { return Empty(row, Abbr::Desc); }),
         .validate = Trim},
        {.name = "colAbbrDescSuffix", .field = Abbr::DescSuffix, .caption = "Suffix", .width = 60, .validate = Trim},
        {.name = "colAbbrNosizes",
         .field = Abbr::NoSizes,
         .caption = "# Sizes",
         .width = 64,
         .style = Marked([](const Row& row) { return Empty(row, Abbr::NoSizes); })},
        {.name = "colAbbrTotalSizes",
         .field = Abbr::TotalSizes,
         .caption = "Total Sizes",
         .width = 84,
         .style = Marked({}),
         .displayText = BlankForZero},
        {.name = "colAbbrPN", .field = Abbr::PN, .caption = "PN", .width = 36, .style = Marked([](const Row& row) {
                                                                                   return Empty(row, Abbr::PN);
                                                                               })},
        {.name = "colAbbrGroupName",
         .field = Abbr::GroupName,
         .caption = "Group",
         .width = 100,
         .readOnly = true,
         .style = Marked(groupBroken)},
        {.name = "colAbbrKind",
         .field = Abbr::Kind,
         .caption = "Kind",
         .width = 100,
         .readOnly = true,
         .style = Marked(kindBroken)},
        {.name = "ColAbbrType",
         .field = Abbr::Type,
         .caption = "Type",
         .width = 90,
         .readOnly = true,
         .style = Marked(typeBroken)},
        {.name = "colAbbrListno",
         .field = Abbr::ListNo,
         .caption = "List # Prefix",
         .width = 90,
         .readOnly = true,
         .style = Marked([classes](const Row& row) {
             return classes().AbbrListNoConflict(row.Get(Abbr::Abbr), row.Trimmed(Abbr::ListNo));
         })},
        {.name = "colAbbrBullAvail", .field = Abbr::BullAvail, .caption = "Bull"},
        {.name = "colAbbrAssembly", .field = Abbr::Assembly, .caption = "Ass."},
        {.name = "colAbbrHanger", .field = Abbr::Hanger, .caption = "Hgr"},
        {.field = Abbr::FtInchEqualSize1, .caption = "Size1 Ft In"},
        {.field = Abbr::FtInchEqualSize2, .caption = "Size2 Ft In"},
        {.field = Abbr::IsOrderByFoot, .caption = "Order By Foot"},
        {.field = Abbr::WeldBothEnds, .caption = "Weld Both Ends"},
        {.field = Abbr::Rod, .caption = "Rod"},
        {.field = Abbr::WM1, .caption = "WM + 1"},
        {.field = Abbr::SwivelTakeout, .caption = "Swivel Takeout"},
        {.field = Abbr::ClevisTakeout, .caption = "Clevis Takeout"},
        {.field = Abbr::ExportAsLabor, .caption = "Export As Labor"},
        {.field = Abbr::Sch80, .caption = "Sch 80"},
        {.field = Abbr::RedCoup, .caption = "Red Coup"},
        {.field = Abbr::AcceptsCombined, .caption = "Accepts Combined"},
        {.field = Abbr::CanCombineToFit, .caption = "Can Combine To Fit"},
        {.field = Abbr::AddAbbr, .caption = "Addnl  Abbr", .width = 60},
        {.field = Abbr::OmitAddAbbrOnFullLength, .caption = "Omit Addnl Abbr On Full Length"},
        {.field = Abbr::FullLength, .caption = "Full Length", .width = 60},
        {.name = "colAbbrWeldPic", .field = Abbr::WeldPic, .caption = "Weld Pic", .width = 60, .list = WeldPicList(db)},
        {.field = Abbr::DisplayOrder, .caption = "Display Order", .width = 60, .displayText = BlankForZero},
        {.field = Abbr::Image,
         .caption = "BMP",
         .width = 80,
         .validate =
             [](QString& text) {
                 // A bitmap's name, without its extension.
                 text = text.section('.', 0, 0);
                 // Cut at the first point, so elbow.bmp and elbow.2.bmp both become elbow, and a
                 // name without a point stays whole.
                 return true;
             }},
        {.name = "colAbbrTakeoutType",
         .field = Abbr::TakeoutType,
         .caption = "Takeout Type",
         .width = 80,
         .list = TakeoutTypeList(db)},
        {.name = "colAbbrDescSpanish",
         .field = Abbr::Desc_Spanish,
         .caption = "Spanish Description",
         .width = 200,
         .visible = false,
         .style = Marked([](const Row& row) { return Empty(row, Abbr::Desc_Spanish); }),
         .validate = Trim},
        {.name = "colAbbrDescSpanish50",
         .field = Abbr::Desc_Spanish50,
         .caption = "Length at Max 100",
         .visible = false},
        {.name = "colAbbrDescSuffixSpanish",
         .field = Abbr::DescSuffix_Spanish,
         .caption = "Spanish Suffix",
         .width = 80,
         .visible = false,
         .validate = Trim}};
    for (GridColumn& column : columns) {
        // The abbreviation stands alone in band 0, which is fixed and keeps the family's code in
        // view while the rest scrolls; the numbers are positions in the `bands` list below.
        column.band = column.name == "colAbbrAbbr" ? 0 : 1;
        if (column.field == Abbr::Abbr || column.field == Abbr::DescSuffix || column.field == Abbr::AddAbbr)
            column.rules.upperCase = true;
    }
    GridViewSpec spec{.name = kAbbrView,
                      .columns = std::move(columns),
                      .bands = {{.caption = "Abbr", .fixed = true}, {.caption = ""}}};
    return spec;
}

}  // namespace

void MarkHeader(Grid& grid, bool active) {
    grid.Level().headerStyle = active ? kActiveHeaderStyle : kInactiveHeaderStyle;
    // Schedules a repaint rather than painting at once, so marking several grids in a row costs
    // little: Qt merges the requests.
    grid.viewport()->update();
}

LookupListPtr WeldPicList(const TModDB& db) {
    return MakeLookupList("Code", {{"Code"}, {"Descr", "Description"}},
                          db.Files().matl->Query("SELECT * FROM WeldPics ORDER BY SortOrder"));
}

LookupListPtr TakeoutTypeList(const TModDB& db) {
    return MakeLookupList(Abbr::TakeoutType, {{Abbr::TakeoutType}}, db.Tables().Table("TakeoutTypes"));
}

StyleRule ItemRowStyle(TfrmMatl& window) {
    // The tests are built once and kept in the rule, since it runs again for each cell it is asked
    // about. They refer to the window's family rows, so the rule must not be used after the window
    // is gone.
    return [references = ItemReferences(window)](const GridCell& cell) -> std::optional<CellStyle> {
        // One broken reference is enough, and the loop stops at it, so a sound row is the costly
        // case with all six lookups.
        for (const auto& [name, broken] : references) {
            if (broken(cell.row))
                return kErrorCellStyle;
        }
        return std::nullopt;
    };
}

StyleRule AbbrRowStyle(TfrmMatl& window) {
    const TModDB& db = window.Db();
    return [&db](const GridCell& cell) -> std::optional<CellStyle> {
        const Row& row = cell.row;
        // The no-fitting family returns here before any lookup and so never turns red as a row,
        // whatever its group, kind and type.
        if (row.Trimmed(Abbr::Abbr) == db.Material().noFittingAbbr.trimmed())
            return std::nullopt;
        // Fetched once for the three lookups, which go down the chain: the group must exist, the
        // kind must belong to that group and the type to that kind. The first that fails settles
        // it.
        const Classification classes = db.Classes();
        if (!classes.GroupExists(row.Trimmed(Abbr::GroupName)) ||
            !classes.KindOfGroupExists(row.Get(Abbr::Kind), row.Get(Abbr::GroupName)) ||
            !classes.TypeOfKindExists(row.Get(Abbr::Type), row.Get(Abbr::Kind)))
            return kErrorCellStyle;
        return std::nullopt;
    };
}

namespace {

/// The side panels may be as narrow as 185 pixels: names give up their room first, so that the codes beside them
/// stay in view.
constexpr int kNarrowName = 36;

// Text with a floor under its width: the group's name, 130 wide to begin with, can shrink to 36
// when the view is fitted to its panel.
GridColumn Name(const char* name, ColumnName field, const QString& caption, int width, bool readOnly = true) {
    GridColumn column = Text(name, field, caption, width, readOnly);
    column.minWidth = kNarrowName;
    return column;
}

GridViewSpec ClassView(TfrmMatl& window, MatlGrid grid) {
    const TModDB& db = window.Db();
    // In these views the rules pass false for the highlight, so their cells turn red but take no
    // focus colour from them. Each view also carries the row's ID in a hidden column.
    switch (grid) {
        case MatlGrid::Cat:
            return {.name = kCatView,
                    .columns = {Text("colCatCatno", cat::Categories::CatNo, "#", 30, false),
                                Name("colCatName", cat::Categories::CatName, "Name", 150, false),
                                {.name = "colCatID", .field = cat::Categories::ID, .visible = false}}};
        case MatlGrid::Group:
            return {.name = kGroupView,
                    .columns = {Name("colGroupName", cat::GroupTypes::GroupName, "Group", 130, false),
                                {.name = "colGroupPN",
                                 .field = cat::GroupTypes::PN,
                                 .caption = "PN",
                                 .width = 36,
                                 .style = Marked(
                                     [&db](const Row& row) {
                                         // A blank code is broken by itself and is not looked up.
                                         // Group codes are checked across the whole table, since
                                         // no parent is passed.
                                         return Empty(row, cat::GroupTypes::PN) ||
                                                db.Classes().GroupCodeTaken(row.Trimmed(cat::GroupTypes::PN));
                                     },
                                     false)},
                                {.name = "colGroupEndops",
                                 .field = cat::GroupTypes::Endops,
                                 .caption = "Endops",
                                 .width = 60,
                                 .minWidth = 40,
                                 .rules = {.upperCase = true}},
                                {.name = "colGroupOther",
                                 .field = cat::GroupTypes::Other,
                                 .caption = "Other",
                                 .width = 70,
                                 .minWidth = 40,
                                 .list = MakeLookupList({"", "MadeOn", "Welded"})},
                                {.name = "colGroupID", .field = cat::GroupTypes::ID, .visible = false}}};
        case MatlGrid::Kind:
            return {
                .name = kKindView,
                .columns = {Name("colKindKind", cat::Kinds::Kind, "Kind", 120, false),
                            {.name = "colKindGroupName",
                             .field = cat::Kinds::GroupName,
                             .caption = "Group",
                             .width = 110,
                             .minWidth = kNarrowName,
                             .readOnly = true,
                             .style = Marked([](const Row& row) { return Empty(row, cat::Kinds::GroupName); }, false)},
                            {.name = "colKindPN",
                             .field = cat::Kinds::PN,
                             .caption = "PN",
                             .width = 40,
                             .style = Marked(
                                 [&db](const Row& row) {
                                     // The code is checked within the kind's group, so the same
                                     // code may be used again under another group. The group's
                                     // name is trimmed, while the code is passed as stored.
                                     return db.Classes().KindCodeTaken(row.Trimmed(cat::Kinds::GroupName),
                                                                       row.Get(cat::Kinds::PN));
                                 },
                                 false)},
                            {.name = "colKindID", .field = cat::Kinds::ID, .visible = false}}};
        case MatlGrid::Type:
            // Name leaves its column read-only unless told otherwise, so a type's name, like a
            // finish's, is not typed into the grid; kEdits holds the prompt through which it is
            // changed.
            return {.name = kTypeView,
                    .columns = {Name("ColTypeType", cat::Types::Type, "Type", 110),
                                {.name = "colTypeKind",
                                 .field = cat::Types::Kind,
                                 .caption = "Kind",
                                 .width = 110,
                                 .minWidth = kNarrowName,
                                 .readOnly = true,
                                 .style = Marked([](const Row& row) { return Empty(row, cat::Types::Kind); }, false)},
                                {.name = "ColTypePN",
                                 .field = cat::Types::PN,
                                 .caption = "PN",
                                 .width = 30,
                                 .style = Marked(
                                     [&db](const Row& row) {
                                         // As with kinds, but one level down: a type's code has to
                                         // differ only from those under the same kind.
                                         return db.Classes().TypeCodeTaken(row.Trimmed(cat::Types::Kind),
                                                                           row.Get(cat::Types::PN));
                                     },
                                     false)},
                                {.name = "ColTypeID", .field = cat::Types::ID, .visible = false}}};
        // Finishes, and whatever else is passed: MaterialView has taken out the items and families
        // before it calls this.
        default:
            return {.name = kFinishView,
                    .columns = {Name("colFinishFinish", cat::Finishes::Finish, "Finish", 100),
                                {.name = "colFinishPN",
                                 .field = cat::Finishes::PN,
                                 .caption = "PN",
                                 .width = 30,
                                 .style = Marked(
                                     [&db](const Row& row) {
                                         return Empty(row, cat::Finishes::PN) ||
                                                db.Classes().FinishCodeTaken(row.Trimmed(cat::Finishes::PN));
                                     },
                                     false)},
                                {.name = "colFinishLabel",
                                 .field = cat::Finishes::LabelFinish,
                                 .caption = "Label",
                                 .width = 70,
                                 .minWidth = kNarrowName},
                                {.name = "colFinishPipe", .field = cat::Finishes::Pipe, .caption = "Pipe"},
                                {.name = "colFinishID", .field = cat::Finishes::ID, .visible = false}}};
    }
}

}  // namespace

// Sorts an edited family column into one of three marks by its field. The description gives
// Versioned, its suffix Changed and the display order None. A column in neither list, such as one
// newly added, counts as None, so a column whose edits are to be marked has to be entered in a
// list.
AbbrMark MarkOfAbbrColumn(ColumnName field) {
    static const ColumnName kVersioned[] = {
        Abbr::Abbr,          Abbr::Desc,         Abbr::NoSizes,          Abbr::BullAvail,
        Abbr::Assembly,      Abbr::Hanger,       Abbr::FtInchEqualSize1, Abbr::FtInchEqualSize2,
        Abbr::IsOrderByFoot, Abbr::WeldBothEnds, Abbr::Desc_Spanish};
    // A pipe family's schedule is a change of the catalogue like the flags beside it.
    static const ColumnName kChanged[] = {Abbr::DescSuffix,         Abbr::Rod,  Abbr::WM1, Abbr::AddAbbr,
                                          Abbr::DescSuffix_Spanish, Abbr::Sch80};
    // Versioned is tried first and would win for a column in both lists; as they stand, they share
    // none.
    if (std::ranges::find(kVersioned, field) != std::end(kVersioned))
        return AbbrMark::Versioned;
    if (std::ranges::find(kChanged, field) != std::end(kChanged))
        return AbbrMark::Changed;
    return AbbrMark::None;
}

GridViewSpec MaterialView(TfrmMatl& window, MatlGrid grid, bool editable) {
    GridViewSpec spec = grid == MatlGrid::Matl   ? ItemView(window)
                        : grid == MatlGrid::Abbr ? AbbrView(window)
                                                 : ClassView(window, grid);
    spec.options.editable = editable;
    spec.options.headerSort = false;
    spec.options.draggable = true;
    spec.options.multiSelect = grid == MatlGrid::Matl || grid == MatlGrid::Abbr;
    // Exactly the grids without multiple selection fit their columns to the panel; there the
    // minimum widths decide how far names shrink. Items and families keep the widths given above
    // and may be wider than their panel.
    spec.options.fitWidth = grid != MatlGrid::Matl && grid != MatlGrid::Abbr;
    return spec;
}

}  // namespace korvel
