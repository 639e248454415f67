/*
 * Connects the seven catalogue grids of the material window to their commands: menus, keys, double
 * clicks, drags and name checks. Each handler finds its rows through the grid's MatlGrid value and
 * works on the current row of that grid, so the right row must be current before a command starts.
 * Changes to a name or level are carried into the rows that copy it, after which the affected
 * grids are read again. The shared marks_ collects what has changed for the rest of the window.
 */
#include "catalogue/ui/material_commands.h"

#include <QTimer>
#include <optional>

#include "catalogue/material/assembly_templates.h"
#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/code_changes.h"
#include "catalogue/material/item_scans.h"
#include "catalogue/material/list_no.h"
#include "catalogue/material/list_no_carry.h"
#include "catalogue/material/text_field.h"
#include "catalogue/ui/material_tables.h"
#include "catalogue/ui/material_views.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/sort_order.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "platform/system/progress.h"
#include "platform/ui/application.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;
namespace Abbr = cat::Abbr;
using material_tables::CatalogueTable;
using material_tables::EditSpec;
using material_tables::kEdits;

constexpr Column<int> kId{"ID"};

/// As much as a line editor takes at all.
constexpr int kWholeText = 32767;

/// The column of `field` that takes typing, if the grid has one.
GridColumn* TypedColumn(GridView& view, ColumnName field) {
    // The columns are searched through the read-only list and then fetched again by name, since
    // the caller needs one it can alter. Null means that the field is absent or read-only.
    for (const GridColumn& column : view.Columns()) {
        if (column.field == field && !column.readOnly)
            return &view.Column(column.name);
    }
    return nullptr;
}

/// The columns typed in a grid whose value the catalogue copies: codes are stored upper case and widened to their
/// width (0: as typed), names trimmed; the rule carries the value into the rows that copy it.
/// The grids whose rows each grid takes, by the source views' names.
const std::map<MatlGrid, QStringList> kAccepted = {
    {MatlGrid::Matl, {kCatView, kFinishView, kAbbrView, kSizesView}},
    {MatlGrid::Abbr, {kAbbrView, kGroupView, kKindView, kTypeView}},
    {MatlGrid::Kind, {kGroupView, kKindView}},
    {MatlGrid::Type, {kKindView, kTypeView}},
    {MatlGrid::Group, {kGroupView}},
    {MatlGrid::Finish, {kFinishView}},
};

/// The names of each grid's row commands: edit, insert, add, delete.
struct RowNames {
    MatlGrid grid;
    const char* edit;
    const char* insert;
    const char* add;
    const char* remove;
};

// Matl has no edit name because MenuOf passes an empty edit caption for it and RowCommands then
// leaves the entry out. RowCommands uses its search result without a check, so a grid given a menu
// must have an entry here.
constexpr RowNames kRowNames[] = {
    {MatlGrid::Matl, "", "PopupMenuMatlInsertAfter", "PopupMenuMatlAdd", "PopupMenuMatlDelete"},
    {MatlGrid::Cat, "mnuPopUpCategoriesEdit", "mnuPopUpCategoriesInsertAfter", "mnuPopUpCategoriesAdd",
     "mnuPopUpCategoriesDelete"},
    {MatlGrid::Group, "mnuPopUpGroupEdit", "mnuPopUpGroupInsertAfter", "mnuPopUpGroupAdd", "mnuPopUpGroupDelete"},
    {MatlGrid::Abbr, "mnuPopUpAbbrEdit", "mnuPopUpAbbrInsertAfter", "mnuPopUpAbbrAdd", "mnuPopUpAbbrDelete"},
    {MatlGrid::Kind, "mnuPopupMenuKindEdit", "mnuPopupMenuKindInsertAfter", "mnuPopupMenuKindAdd",
     "mnuPopupMenuKindDelete"},
    {MatlGrid::Type, "mnuPopupMenuTypesEdit", "mnuPopupMenuTypesInsertAfter", "mnuPopupMenuTypesAdd",
     "mnuPopupMenuTypesDelete"},
    {MatlGrid::Finish, "mnuPopUpFinishesEdit", "mnuPopUpFinishesInsertAfter", "mnuPopUpFinishesAdd",
     "mnuPopUpFinishesDelete"},
};

// The lookup throws for a name not listed. The drop handlers call it after Accepts has compared
// the name with kAccepted, so a view added there must be added here as well.
CatalogueLevel LevelOfView(const QString& view) {
    static const std::map<QString, CatalogueLevel> kLevels = {
        {kCatView, CatalogueLevel::Category}, {kGroupView, CatalogueLevel::Group},   {kKindView, CatalogueLevel::Kind},
        {kTypeView, CatalogueLevel::Type},    {kFinishView, CatalogueLevel::Finish}, {kAbbrView, CatalogueLevel::Abbr},
        {kSizesView, CatalogueLevel::Size}};
    return kLevels.at(view);
}

}  // namespace

MaterialCommands::MaterialCommands(TfrmMatl& window)
    : window_(window), db_(window.Db()), prompts_(window.Db().context.prompts), marks_(window.Marks()) {
    // Casts 0 to 6 to MatlGrid, so the enumerators must stay contiguous from 0, and this count
    // must follow when a grid is added.
    for (int index = 0; index < 7; ++index)
        Connect(window_.TableOf(static_cast<MatlGrid>(index)));
}

// The handlers capture the grid's enumerator by value and look the grid up again as they run. The
// name check also keeps a reference to the table, which must therefore live as long as its view.
void MaterialCommands::Connect(Table& table) {
    const MatlGrid grid = table.grid;
    GridView& view = table.view->Level();
    view.events.doubleClick = [this, grid](const GridClick& click) {
        // Double clicks on headers or empty space do nothing.
        if (click.hit.area == GridHit::Area::Cell)
            window_.Run(window_.GridOf(grid), [this, grid] { DoubleClick(grid); });
    };
    // The key handlers report whether they used the key, hence their result is returned to the
    // grid.
    view.events.keyPress = [this, grid](const GridKey& key) { return KeyPress(grid, key); };
    view.events.keyUp = [this, grid](const GridKey& key) { return KeyUp(grid, key); };
    view.events.dragOver = [this, grid](const GridDrag& drag, const GridHit& hit) {
        // A drag needs a row under it: the space below the last row is refused.
        return hit.row && Accepts(grid, drag);
    };
    view.events.drop = [this, grid](const GridDrag& drag, const GridHit& hit) {
        // The drag and the hit are captured by reference, which requires Run to finish the command
        // before it returns.
        window_.Run(window_.GridOf(grid), [&] { Drop(grid, drag, hit); });
    };
    view.events.edited = [this, grid](const GridColumn& column) { Edited(grid, column); };
    // The cell takes a name whole, and one longer than its column is refused as the Edit command refuses it: the
    // row would cut it short without a word. The cell keeps the stored name.
    for (const EditSpec& spec : kEdits) {
        GridColumn* column = spec.grid == grid ? TypedColumn(view, spec.field) : nullptr;
        if (!column)
            continue;
        // The limit is lifted far above the field's width so that the check below sees the whole
        // name and can refuse it.
        column->rules.maxLength = kWholeText;
        column->validate = [this, grid, &table, &spec](QString& text) {
            const TextFieldEdit edit{table.table, CurrentId(grid), spec.prompt, spec.field.Name()};
            // The length is judged on the trimmed text, so blanks at the ends do not count against
            // a name.
            if (RefusedForLength(*db_.Files().matl, prompts_, edit, text.trimmed())) {
                // The refused text is replaced by the stored value and true is still returned, so
                // the editor closes on the old name instead of holding the user in the cell. The
                // flag tells that this value is not a new name.
                text = Rows(grid).Stored().Get(spec.field).ToText();
                refusedName_ = true;
            }
            return true;
        };
    }
    if (grid == MatlGrid::Matl)
        view.rowStyle = ItemRowStyle(window_);
    if (grid == MatlGrid::Abbr) {
        view.rowStyle = AbbrRowStyle(window_);
        view.events.focusedRowChanged = [this] { window_.MarkMissingSpanish(); };
    }
    NewContextMenu(table.view, qPrintable("PopupMenu" + table.name), MenuOf(grid));
}

// Turns a command into a menu action that goes through the window's Run with its grid. The grid is
// looked up at each run, not when the menu is built.
Action MaterialCommands::On(MatlGrid grid, std::function<void()> command) {
    return [this, grid, command = std::move(command)] { window_.Run(window_.GridOf(grid), command); };
}

// Gives 0 for an empty grid, which Edit and the synch command take as "no row".
int MaterialCommands::CurrentId(MatlGrid grid) {
    return Rows(grid).IsEmpty() ? 0 : Rows(grid)[kId];
}

void MaterialCommands::Reload(MatlGrid grid) {
    // The items are not requeried here; for them the call below is the whole reload.
    if (grid != MatlGrid::Matl)
        window_.Requery(grid);
    ReloadCatalogueTable(db_, CatalogueTable(grid));
}

void MaterialCommands::Focus(MatlGrid grid) {
    Grid& view = window_.GridOf(grid);
    // A hidden or disabled grid is left alone, and the focus stays where it was.
    if (view.isVisible() && view.isEnabled())
        view.setFocus();
}

// clang-format off
MenuItems MaterialCommands::RowCommands(MatlGrid grid, const QString& editCaption, const QString& insertCaption,
                                        const QString& addCaption) {
    // Asked when the menu needs it, so Edit and Delete follow the rows as they are then. Insert
    // and Add carry no such test, since an empty table must be able to get its first row.
    const auto hasRows = [this, grid] { return !Rows(grid).IsEmpty(); };
    const RowNames& names = *std::ranges::find(kRowNames, grid, &RowNames::grid);
    MenuItems items;
    if (!editCaption.isEmpty())
        items.push_back({names.edit, editCaption, On(grid, [this, grid] { Edit(grid); }), {}, hasRows});
    items.push_back({names.insert, insertCaption, On(grid, [this, grid] { Insert(grid, false); })});
    items.push_back({names.add, addCaption, On(grid, [this, grid] { Insert(grid, true); })});
    items.push_back({names.remove, "Delete", On(grid, [this, grid] { Delete(grid); }), {}, hasRows});
    // The empty entry separates these shared commands from those that MenuOf appends.
    items.push_back({});
    return items;
}

// Each menu starts with the shared row commands and continues with those of its grid. Most entries
// are wrapped by On, so they run through the window's Run for the grid whose menu was opened, even
// where the command acts on another grid's row.
MenuItems MaterialCommands::MenuOf(MatlGrid grid) {
    using enum MatlGrid;
    const auto with = [](MenuItems items, MenuItems more) {
        items.insert(items.end(), more.begin(), more.end());
        return items;
    };
    switch (grid) {
        case Cat:
            return with(RowCommands(Cat, "Edit Cat #", "Insert After", "Add to End"),
                        {{"mnuPopUpCategoriesSynch", "Synch the Material table",
                          On(Cat, [this] { Synch(Cat); })},
                         {"mnuPopUpCategoriesCopyCategoryAbbr", "Copy Category to current in Material table",
                          On(Cat, [this] {
                              // Needs both an item to receive the category and a current category
                              // to give.
                              if (Rows(Matl).IsEmpty() || !Current(Cat))
                                  return;
                              AssignToItem(Rows(Matl), CatalogueLevel::Category, *Current(Cat), marks_);
                          })}});
        case Group:
            return with(RowCommands(Group, "Edit Group Name", "Insert After", "Add to End"),
                        {{"mnuPopUpGroupSynch", "Synch Abbr Table", On(Group, [this] { Synch(Group); })},
                         {"mnuPopUpGroupCopyGroupKind", "Copy Group to current in Kind table",
                          On(Group, [this] { CopyIntoKindOrType(Kind, KindChanged); })},
                         {"mnuPopUpGroupCopyGroupAbbr", "Copy Group to current in Abbreviation table",
                          On(Group, [this] { CopyIntoAbbr(Group); })}});
        case Kind:
            return with(RowCommands(Kind, "Edit Kind", "Insert After", "Add to End"),
                        {{"mnuPopupMenuKindSynch", "Synch Abbr table", On(Kind, [this] { Synch(Kind); })},
                         {"mnuPopupMenuKindCopycurrentGroup", "Copy current Group",
                          On(Kind, [this] { CopyIntoKindOrType(Kind); })},
                         {"mnuPopupMenuKindCopyKindType", "Copy Kind to current in Type table",
                          On(Kind, [this] { CopyIntoKindOrType(Type, TypeChanged); })},
                         {"mnuPopupMenuKindCopyKindAbbr", "Copy Kind to current in Abbreviation table",
                          On(Kind, [this] { CopyIntoAbbr(Kind); })},
                         {.name = "mnuPopupMenuKindFindfirstGroup",
                          .caption = "Find first Group:",
                          .run = On(Kind, [this] { FindFirstKindOfGroup(); }),
                          .captionNow = [this] {
                              // The caption is composed anew from the group that is current at
                              // that moment: with "Valves" it reads Find first Group of "Valves",
                              // and with no current group the quotes are empty.
                              return "Find first Group of \"" +
                                     (Current(Group) ? Current(Group)->Trimmed(cat::GroupTypes::GroupName) : "") + "\"";
                          }}});
        case Type:
            return with(RowCommands(Type, "Edit Type", "Insert After", "Add to End"),
                        {{"mnuPopupMenuTypesSynch", "Synch Abbr table", On(Type, [this] { Synch(Type); })},
                         {"mnuPopupMenuTypesCopycurrentKind", "Copy current Kind",
                          On(Type, [this] { CopyIntoKindOrType(Type); })},
                         {"mnuPopupMenuTypesCopyTypeAbbr", "Copy Type to current in Abbreviation table",
                          On(Type, [this] { CopyIntoAbbr(Type); })},
                         {.name = "mnuPopupMenuTypesFindFirstKind",
                          .caption = "Find First Kind:",
                          .run = On(Type, [this] { FindFirstTypeOfKind(); }),
                          .captionNow = [this] {
                              // Follows the current kind in the same way, with empty quotes when
                              // there is none.
                              return "Find first Kind of \"" +
                                     (Current(Kind) ? Current(Kind)->Trimmed(cat::Kinds::Kind) : "") + "\"";
                          }}});
        case Finish:
            return with(RowCommands(Finish, "Edit Finish", "Insert After", "Add to End"),
                        {{"mnuPopUpFinishesSynch", "Synch Matl", On(Finish, [this] { Synch(Finish); })},
                         {"mnuPopUpFinishesReplaceMatl", "Replace Material value",
                          On(Finish, [this] { DoubleClick(Finish); })}});
        case Abbr:
            return with(RowCommands(Abbr, "Edit Abbr", "Insert After Current Record", "Add"),
                        {{"mnuPopUpAbbrReplaceHot", "Replace current record values with Hot selections",
                          On(Abbr, [this] { ReplaceWithHot(); })},
                         {"mnuPopUpAbbrReplaceMatl", "Replace current Material with this record's values",
                          On(Abbr, [this] { DoubleClick(Abbr); })},
                         {"mnuPopUpAbbrSynch", "Synch the Matl table records assigned to this record",
                          On(Abbr, [this] {
                              // An id of 0 means there is no current family and nothing to do.
                              // Otherwise the synch writes first, and then only the items whose
                              // IDAbbr is this family are read again.
                              if (const int id = CurrentId(Abbr)) {
                                  SynchMatlOfAbbr(db_, id, marks_);
                                  window_.RereadItems("IDAbbr = ?", {id});
                              }
                          })},
                         {"mnuPopUpAbbrSearch", "Search for Abbr (Ctrl F)", On(Abbr, [this] { SearchAbbrs(); })},
                         {"mnuPopUpAbbrIReportOfAbbrendingInI", "Report of Abbr ending in I",
                          On(Abbr, [this] { ReportAbbrsEndingInI(db_); })},
                         {"mnuPopUpAbbrPipetablesynchronization", "Pipe table synchronization report",
                          On(Abbr, [this] { ReportPipeSynchronization(db_); })},
                         {"mnuPopUpAbbrAssemblyModification", "Assembly Template Modification",
                          On(Abbr, [this] { window_.EditTemplateOf(Abbr); }), {},
                          [this] { return Current(Abbr) && Current(Abbr)->Get(Abbr::Assembly).ToBool(); }},
                         {"mnuPopUpAbbrMatch", "Match blue labeled sub-tables to this record",
                          On(Abbr, [this] { MatchToAbbr(); })},
                         {"mnuPopUpAbbrSortbyListNo", "Sort by List #", [this] {
                              // Sorts the grid's view alone and touches no stored row, so it does
                              // not go through Run.
                              window_.GridOf(Abbr).Level().SortBy({{Abbr::ListNo}});
                          }},
                         {},
                         {"mnuPopUpAbbrExportLanguage", "Export Language Description to XLS",
                          On(Abbr, [this] { window_.ExportSpanish(); })},
                         {"mnuPopUpAbbrImportLanguage", "Import Language Description from XLS",
                          On(Abbr, [this] { window_.ImportSpanish(); })}});
        // Matl is the remaining case. Its replace command calls DoubleClick for Abbr, because the
        // values come from the current family and go into the current item.
        default: {
            // The import entries depend on whether some window has registered for
            // ImportErpWorkbook.
            const auto offersImport = [this] { return db_.context.windows.Offers<ImportErpWorkbook>(); };
            return with(RowCommands(Matl, "", "Insert After", "Add"),
                        {{"PopupMenuMatlReplace", "Replace with current Abbreviation values",
                          On(Matl, [this] { DoubleClick(Abbr); })},
                         {"PopupMenuMatlSearch", "Search for Abbr (Ctrl F)", On(Matl, [this] { SearchItems(); })},
                         {"PopupMenuMatlAssemblyModification", "Assembly Template Modification",
                          On(Matl, [this] { window_.EditTemplateOf(Matl); }), {},
                          [this] { return Current(Matl) && Current(Matl)->Get(Matl::Assembly).ToBool(); }},
                         {"PopupMenuMatlSetRangeSizesforBrennic", "Set RangeSizes for Brennic",
                          On(Matl, [this] { SetRangeSizesOfName(); }), {}, [this] { return Current(Matl) != nullptr; }},
                         {"PopupMenuMatlScanforduplicateKorveldata",
                          "Scan for duplicate " + db_.context.program.appTitle + " data",
                          On(Matl, [this] { ScanForDuplicates(db_); })},
                         {"PopupMenuMatlCheckInclusionInTables",
                          "Check inclusion in tables: BinLoc, OperPerHour, LaborCost",
                          On(Matl, [this] { CheckInclusion(); })},
                         {"PopupMenuMatlImportWeight", "Import Weights from XLS",
                          On(Matl, [this] { window_.ImportFromXls(ErpImport::Weights); }), offersImport},
                         {"PopupMenuMatlImportBrennicfromXLS", "Import Brennic codes from XLS",
                          On(Matl, [this] { window_.ImportFromXls(ErpImport::Names); }), offersImport},
                         {"PopupMenuMatlImportBrennicChangesfromXLS", "Import Brennic Name changes from XLS",
                          On(Matl, [this] { window_.ImportFromXls(ErpImport::NameChanges); }), offersImport},
                         {"PopupMenuMatlSearchforMerrow", "Search for Merrow # (Ctrl G)",
                          On(Matl, [this] { SearchNumber(true); })},
                         {"PopupMenuMatlSearchforBrennic", "Search for Brennic # (Ctrl T)",
                          On(Matl, [this] { SearchNumber(false); })}});
        }
    }
}
// clang-format on

void MaterialCommands::Edit(MatlGrid grid) {
    // The search result is used unchecked, so the grid must have an entry in kEdits. Insert
    // returns before calling this for Matl.
    const EditSpec& spec = *std::ranges::find(kEdits, grid, &EditSpec::grid);
    const TfrmMatl::Table& table = window_.TableOf(grid);
    const int id = CurrentId(grid);
    if (id == 0)
        return;
    // Compared before the rename, while the row still bears its old name. If it is the mechanical
    // tee kind, the mark keeps its ID so that it can be recognised under the new name; otherwise
    // the mark is -1.
    if (grid == MatlGrid::Kind)
        marks_.mechTeeKindId =
            Rows(grid).Current().Trimmed(cat::Kinds::Kind) == db_.Material().mechTeeKind.trimmed() ? id : -1;
    AbbrMerged merged;
    Progress& progress = db_.context.progress;
    // Up from the rename until the user is shown the family again.
    std::optional<ProgressScope> notice;
    // The new text and its copies are one command: a failure between them would leave a kind renamed whose items
    // are not, or two families with one code.
    const auto carry = [&](const AbbrEditOutcome& stored) {
        if (grid != MatlGrid::Abbr)
            return spec.carry(db_, id, marks_);
        notice.emplace(progress, "Synchronizing Abbr");
        merged = AbbrRenamed(db_, id, stored, marks_);
    };
    const AbbrEditOutcome edit =
        EditTextField(db_, prompts_, {table.table, id, spec.prompt, spec.field.Name()}, marks_, carry);
    // No new name or no change leaves nothing to show, so the grids keep their rows.
    if (edit.newValue.isEmpty() || edit.answer == AbbrEditOutcome::Unchanged)
        return;
    // For the other grids the table is read again first, and then the window is told which row was
    // carried.
    if (grid != MatlGrid::Abbr) {
        Reload(grid);
        window_.AfterCarry(grid, id);
        return;
    }
    progress.SetStatus("Resetting databases");
    if (edit.answer == AbbrEditOutcome::Merge) {
        // The merged family is gone and some of its items may be: both tables are read again.
        window_.Requery(MatlGrid::Abbr);
        progress.SetStatus("Locating record to show");
        // The old ID no longer exists after a merge, so the cursor goes to the family that took
        // over its items.
        Rows(MatlGrid::Abbr).Locate(kId, edit.mergeTargetId);
        window_.ApplyItemQuery();
        // The item shown may have gone as a duplicate: the user sees one that moved over.
        if (merged.lastMoved != 0)
            Rows(MatlGrid::Matl).Locate(kId, merged.lastMoved);
    } else {
        // A plain rename leaves the set of rows as it was, so one family and its items are read
        // again instead of both tables.
        window_.RereadAbbr(id);
        progress.SetStatus("Locating record to show");
        window_.RereadItems("IDAbbr = ?", {id});
    }
    // The notice comes down before the message below, which would otherwise wait for the user with
    // the progress text still showing.
    notice.reset();
    // Set for a merge and for a rename, since both alter items.
    marks_.matlChanged = marks_.reopenMatlDB = true;
    if (merged.removed > 0)
        ShowInfo(prompts_, "Removed " + QString::number(merged.removed) + " duplicate items during the process.",
                 "Duplicates Removal");
}

void MaterialCommands::Insert(MatlGrid grid, bool atEnd) {
    using enum MatlGrid;
    const TfrmMatl::Table& table = window_.TableOf(grid);
    const HotRows hot = window_.Hot();
    if (atEnd)
        AddRecord(db_, prompts_, Rows(grid), table.table, table.key, hot, marks_);
    else
        InsertRecordAfter(db_, prompts_, Rows(grid), table.table, table.key, hot, marks_);
    window_.GridOf(grid).Settle();
    // Items are not named by a prompt, so for them the command ends with the new row.
    if (grid == Matl)
        return;
    // Asks for the name of the current row, so AddRecord and InsertRecordAfter must leave the new
    // one current. The number of a group or finish, or the parent of a kind or type, is set
    // afterwards, and the reload comes last to show it all.
    Edit(grid);
    if (grid == Group)
        AssignNextGroupPN(db_, Rows(Group));
    else if (grid == Finish)
        AssignNextFinishPN(db_, Rows(Finish));
    else if (grid == Kind)
        CopyIntoKindOrType(Kind);
    else if (grid == Type)
        CopyIntoKindOrType(Type);
    Reload(grid);
}

void MaterialCommands::Delete(MatlGrid grid) {
    const TfrmMatl::Table& table = window_.TableOf(grid);
    DataSet& rows = Rows(grid);
    if (rows.IsEmpty())
        return;
    // The text that names the row to the user is taken while the row still exists. An item is
    // described by ItemText, the others by their key field.
    const QString text = grid == MatlGrid::Matl ? ItemText(rows.Current()) : rows.Current().Trimmed(table.key);
    const Deleted deleted = DeleteRecord(db_, prompts_, rows, table.table, text, marks_);
    // Nothing was deleted, so no table needs reading again.
    if (!deleted.row)
        return;
    if (grid != MatlGrid::Matl)
        ReloadCatalogueTable(db_, CatalogueTable(grid));
    // The deletion took items with it, or was of an item, so the item grid is queried again.
    if (deleted.items > 0)
        window_.ApplyItemQuery();
}

// Gives the clicked row's values to the current row of another grid: categories, finishes and
// families go to the item, groups, kinds and types to the family. Menu entries call it too, so it
// relies on the current row and not on a mouse position.
void MaterialCommands::DoubleClick(MatlGrid grid) {
    using enum MatlGrid;
    const Row* clicked = Current(grid);
    if (!clicked)
        return;
    // A copy, because the assignments and reloads below may move or replace the rows that the
    // pointer leads into.
    const Row source = *clicked;
    switch (grid) {
        case Cat:
            // The current family's prefix is composed anew too, so that one left behind by a synch is mended.
            if (!Rows(Abbr).IsEmpty()) {
                RecomposeAbbr(Rows(Abbr));
                marks_.matlChanged = true;
                // The recomposed family must be stored before the item takes the category. If that
                // fails, the item is left as it was.
                if (!StoreFamily([] {}))
                    return;
            }
            AssignToItem(Rows(Matl), CatalogueLevel::Category, source, marks_);
            ReloadCatalogueTable(db_, cat::Abbr::kTable);
            break;
        case Finish: AssignToItem(Rows(Matl), CatalogueLevel::Finish, source, marks_); break;
        case Abbr: AssignAbbrToItem(prompts_, Rows(Matl), source, marks_); break;
        case Group:
        case Kind:
        case Type: {
            const CatalogueLevel level = grid == Group  ? CatalogueLevel::Group
                                         : grid == Kind ? CatalogueLevel::Kind
                                                        : CatalogueLevel::Type;
            // The families are reloaded only when the assignment was made.
            if (AssignToAbbr(prompts_, Rows(Abbr), level, source))
                ReloadCatalogueTable(db_, cat::Abbr::kTable);
            break;
        }
        // An item has nothing to hand on, so a double click in its grid changes nothing.
        default: break;
    }
}

// A group may be dropped on a kind but not on a type, because the entry for Type lists kinds and
// types alone. Cat has no entry and therefore takes no drop.
bool MaterialCommands::Accepts(MatlGrid target, const GridDrag& drag) const {
    if (!drag.source || drag.rows.empty())
        return false;
    const auto found = kAccepted.find(target);
    return found != kAccepted.end() && found->second.contains(drag.source->Level(drag.level).Name());
}

void MaterialCommands::Drop(MatlGrid target, const GridDrag& drag, const GridHit& hit) {
    if (!Accepts(target, drag) || !hit.row)
        return;
    const GridView& sourceView = drag.source->Level(drag.level);
    // Only the first of the dragged rows counts, even when several are selected.
    const Row* dragged = sourceView.Record(drag.rows.front());
    if (!dragged)
        return;
    // Row and name are copied before the target's cursor moves or a table is reloaded.
    const Row source = *dragged;
    const QString sourceName = sourceView.Name();
    DataSet& rows = Rows(target);
    // A row dropped within its own grid changes the order of the rows and leaves their values to
    // GridDropRows; it is never treated as an assignment.
    if (sourceName == window_.GridOf(target).Level().Name()) {
        GridDropRows(rows, drag.rows.front(), hit.row.id);
        ReloadCatalogueTable(db_, CatalogueTable(target));
        return;
    }
    // The functions below work on the current row of the target, so the row under the mouse is
    // made current first. If it can no longer be found, nothing happens.
    if (!rows.GoTo(hit.row.id))
        return;
    const WaitCursor wait;
    if (target == MatlGrid::Kind) {
        MoveKindToGroup(db_, rows, source);
        ReloadCatalogueTable(db_, cat::Kinds::kTable);
    } else if (target == MatlGrid::Type) {
        MoveTypeToKind(db_, rows, source);
        ReloadCatalogueTable(db_, cat::Types::kTable);
    } else if (target == MatlGrid::Abbr) {
        DropOnAbbr(sourceName, source);
    } else {
        // Group and Finish take only rows of their own, which the reordering above has dealt with,
        // so Matl is what remains.
        DropOnItem(sourceName, source);
    }
}

void MaterialCommands::DropOnAbbr(const QString& source, const Row& dragged) {
    const CatalogueLevel level = LevelOfView(source);
    DataSet& abbrs = Rows(MatlGrid::Abbr);
    // Families dropped on families were reordered in Drop, so the levels that arrive here are
    // group, kind and type, and the last choice can stand for Type.
    const AbbrLevel carried = level == CatalogueLevel::Group  ? AbbrLevel::Group
                              : level == CatalogueLevel::Kind ? AbbrLevel::Kind
                                                              : AbbrLevel::Type;
    // Noted before the drop and the reload, either of which may move the cursor; the items are
    // read again by this ID.
    const int id = CurrentId(MatlGrid::Abbr);
    bool dropped = false;
    // The family and its items take the dropped row together.
    RunCatalogueCommand(db_, marks_, [&] {
        // The namespace is needed to reach the free function, since the method of the same name
        // hides it. Its result leaves the command through dropped, and the level is carried into
        // the items only if the family took the row.
        dropped = korvel::DropOnAbbr(prompts_, abbrs, level, dragged, marks_);
        if (dropped)
            AbbrLevelSet(db_, id, carried, marks_);
    });
    if (!dropped)
        return;
    // Runs after the command is complete, so the grids read the finished state of both tables.
    ReloadCatalogueTable(db_, cat::Abbr::kTable);
    window_.GridOf(MatlGrid::Abbr).Selection().Clear();
    window_.RereadItems("IDAbbr = ?", {id});
    Focus(MatlGrid::Abbr);
}

void MaterialCommands::DropOnItem(const QString& source, const Row& dragged) {
    DataSet& items = Rows(MatlGrid::Matl);
    // The current family is passed along and may be null. The selection and focus change only when
    // the item took the dropped row.
    if (korvel::DropOnItem(prompts_, items, LevelOfView(source), dragged, Current(MatlGrid::Abbr), marks_)) {
        window_.GridOf(MatlGrid::Matl).Selection().Clear();
        Focus(MatlGrid::Matl);
    }
}

bool MaterialCommands::KeyPress(MatlGrid grid, const GridKey& key) {
    // While a cell is being edited, plus and space are ordinary text, so both shortcuts wait until
    // no editor is open.
    if (key.character == '+' && !key.editing) {
        window_.Run(window_.GridOf(grid), [this, grid] { Insert(grid, false); });
        return true;
    }
    // Space clears the sizes of the current item, but only from the first size column; elsewhere
    // the key is left to the grid.
    if (grid == MatlGrid::Matl && key.character == ' ' && !key.editing &&
        window_.GridOf(grid).Focus().IsIn("colMatSize1")) {
        window_.Run(window_.GridOf(grid), [this] {
            const WaitCursor wait;
            ClearItemSizes(Rows(MatlGrid::Matl), marks_);
        });
        return true;
    }
    return false;
}

bool MaterialCommands::KeyUp(MatlGrid grid, const GridKey& key) {
    // These shortcuts need Ctrl without Shift; other combinations are passed on unused.
    if (!key.control || key.shift)
        return false;
    if (grid == MatlGrid::Matl && (key.key == Qt::Key_G || key.key == Qt::Key_T)) {
        // The letter is turned into a flag when the action is made: G searches for the Merrow
        // number and T for the Brennic one.
        window_.Run(window_.GridOf(grid), [this, merrow = key.key == Qt::Key_G] { SearchNumber(merrow); });
        return true;
    }
    if (key.key != Qt::Key_F)
        return false;
    if (grid == MatlGrid::Matl)
        window_.Run(window_.GridOf(grid), [this] { SearchItems(); });
    else if (grid == MatlGrid::Abbr)
        window_.Run(window_.GridOf(grid), [this] { SearchAbbrs(); });
    // Ctrl+F counts as used in the two grids that have a search; in the others it is reported as
    // unused.
    return grid == MatlGrid::Matl || grid == MatlGrid::Abbr;
}

}  // namespace korvel
