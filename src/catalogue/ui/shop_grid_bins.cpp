/*
 * Sets up the window of bins per branch: `BinLocations` describes the grid, its columns and its
 * menu, and `BinGridEditor` adds the category limit, the choice between bins and alternate bins,
 * and the orphan view. Menu entries that need more than the general editor cast it back to call
 * the commands here. The copy, clear and repair commands go through `RunStatement`, which tells a
 * failure and reads the grid again. Two pieces of state steer what is shown: `categoryFilter_`,
 * which `Condition` adds to the query, and `orphanView_`, which swaps the query and the visible
 * columns.
 */
#include "catalogue/ui/shop_grid_bins.h"

#include "core/context.h"
#include "core/requests/small_picks.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The commands get this as `grid_.table`, but `ShowOrphans` spells the table name out in its own
// SQL, so a change of name has to be made there too.
const ValueTable kBins{.table = "BinLoc", .title = "BinLoc", .items = ValueItems::Stock, .repeatsAreOrphans = false};

// The list number starts hidden and has a name of its own, by which the "Show ListNo" box and the
// orphan view find it. The texts in `kItemFields` must match the fields here, since `ShowOrphans`
// looks the columns up by them.
std::vector<CodeTableColumn> BinItemColumns() {
    return FixedItemColumns({{"ListNo", "List #", 100, false, "colBinLocListNo"},
                             {"BrennicPartName", "Brennic", 90},
                             {"MatlAbbr", "Abbr", 64},
                             {"Desc", "Description", 132},
                             {"Size1", "Size1", 36},
                             {"Size2", "Size2", 36},
                             {"Size3", "Size3", 36},
                             {"Size4", "Size4", 36},
                             {"Finish", "Finish", 80},  // "Galvanized" whole
                             {"MatlID", "ID", 40, false},
                             {"ID", "BinID", 40, false}});
}

/// The columns that the orphan view hides, since the rows it shows have no item.
const QStringList kItemFields = {"BrennicPartName", "MatlAbbr", "Desc", "Size1", "Size2", "Size3", "Size4", "Finish"};

// The cast is unchecked. It holds because the `BinGridEditor` constructor passes `BinLocations` to
// its base; a plain `ShopGridEditor` given the same grid would get a menu that calls methods it
// does not have.
BinGridEditor* Bins(ShopGridEditor* self) {
    return static_cast<BinGridEditor*>(self);
}

MenuItems BinCommands(const Context& context, ShopGridEditor* self) {
    const auto run = [self](std::function<void()> command) { return self->Command(std::move(command)); };
    const auto targets = [self] { return self->HasTargetBranch(); };
    // Settled once, when the menu is built, while `targets` asks the grid again at each call.
    // Clearing a pair needs no second branch, so its entry goes by `targets` alone.
    const bool picks = context.windows.Offers<ChooseLocation>();
    return {
        {"mnuCopyPair", "Set Current Branch (both Bin and Alt Bin) to same as another Branch",
         run([self] { Bins(self)->CopyPair(); }), [picks, targets] { return picks && targets(); }},
        {"mnuClearPair", "Set Current Branch to blank (both Bin and Alt Bin)", run([self] { Bins(self)->ClearPair(); }),
         targets},
        {.name = "mnuSearchAbbr",
         .caption = "Search for Abbr",
         .run = run([self] { self->SearchForAbbr(); }),
         .shortcut = "Ctrl+F"},
        {.name = "mnuSearchMerrow",
         .caption = "Search for Merrow #",
         .run = run([self] { Bins(self)->SearchForPart(false); }),
         .shortcut = "Ctrl+G"},
        {.name = "mnuSearchBrennic",
         .caption = "Search for Brennic #",
         .run = run([self] { Bins(self)->SearchForPart(true); }),
         .shortcut = "Ctrl+T"},
        {},
        {.name = "mnuFindOrphans",
         .caption = "Find Orphans",
         .run = run([self] { Bins(self)->Orphans(); }),
         .captionNow =
             [self] {
                 // `Orphans` asks no question before it deletes, so this caption is what tells the
                 // user that the next use of the command removes the rows.
                 return Bins(self)->OrphanView() ? QString("Delete Orphaned entries displayed") : "Find Orphans";
             }},
        {"mnuAddMissing", "Add missing items", run([self] { Bins(self)->AddMissing(); })},
        {"mnuRemoveDuplicates", "Remove Duplicate Listno entries", run([self] { Bins(self)->RemoveDuplicates(); })}};
}

}  // namespace

// The partner entry gives a branch its alternate bin, and `CopyPair` and `ClearPair` count on it
// when they write `partnerField` beside `field`. No command in `BinCommands` works on selected
// rows, so selecting one row at a time and an empty value prompt are enough.
ShopGrid BinLocations() {
    return {.table = kBins,
            .name = "frmBinLoc",
            .caption = "Bin Location",
            .title = "Bin Location by Branch",
            .style = {.prefix = "BinLoc",
                      .namePrefix = "colBinLoc",
                      .width = 60,
                      .wholeCaptions = true,
                      .rules = {.upperCase = true, .maxLength = 10},
                      .allNumbered = true,
                      .partner = PartnerColumn{.prefix = "BinAltLoc",
                                               .namePrefix = "colBinAltLoc",
                                               .caption = [](const QString& warehouse) { return warehouse + " Alt"; }},
                      .countColumns = true,
                      .tellsDisplay = true},
            .valuePrompt = {},
            .size = {.section = "BinLocSettings", .design = {1100, 600}, .placeKept = false},
            .columns = BinItemColumns(),
            .commands = BinCommands,
            .adminOnly = false,
            .multiSelect = false,
            .importMode = "BrennicBinAssign",
            .importCaption = "XLS Brennic Bin Assignment Import",
            .importDescription =
                "This will import Bin Assignments based on Whse values in Column A, Brennic values in Column C, and "
                "Bin values in column E.  Items without a matching Brennic value will be ignored.",
            .importHint = "Press here to search for criteria in Filter box",
            .savesOnLeaving = false,
            .readingNotice = ReadingNotice{"Opening Bin data", "Loading data", "Preparing display"}};
}

BinGridEditor::BinGridEditor(const TModDB& db)
    : ShopGridEditor(db, BinLocations(), LaidOutLater{}),
      cbCategories_(NewCombo("cbCategories", {}, [this] { Run([this] { LimitCategory(); }); })),
      rdoBin_(NewRadio("rdoBin", "Bin", [this] { columns_.Reapply(); })),
      rdoBinAlt_(NewRadio("rdoBinAlt", "Alt Bin", [this] { columns_.Reapply(); })),
      rdoBinBoth_(NewRadio("rdoBinBoth", "Both", [this] { columns_.Reapply(); })),
      chkShowListNo_(NewCheckBox("chkShowListNo", "Show ListNo", [this] {
          // Among the orphans the list number stays visible even with the box cleared, because the
          // item columns that would otherwise tell the rows apart are hidden there.
          View().Column("colBinLocListNo").visible = chkShowListNo_->isChecked() || orphanView_;
          TableGrid().Refresh();
      })) {
    // One of the three buttons has to be chosen before the `Reapply` below: with none chosen, the
    // rule answers false for bins and alternate bins alike and no branch column would show.
    rdoBin_->setChecked(true);
    // The orphan view overrules the buttons: bins show and alternate bins do not. Outside it, "Alt
    // Bin" gives true for the alternate column and false for the bin, and "Both" gives true for
    // the two.
    columns_.SetKindShown([this](bool alternate) {
        if (alternate)
            return !orphanView_ && (rdoBinAlt_->isChecked() || rdoBinBoth_->isChecked());
        return orphanView_ || rdoBin_->isChecked() || rdoBinBoth_->isChecked();
    });
    columns_.Reapply();
    // `LimitCategory` takes the number back out of this text as its first two characters, so "12:
    // Pipe" filters on "12". The category numbers therefore have to be two characters wide.
    for (const Row& category : db.Tables().Table("Categories"))
        cbCategories_->addItem(category.Trimmed("CatNo") + ": " + category.Trimmed("CatName"));
    LayoutItems first{NewLabel("lblCategories", "Limit Categories To:"),
                      cbCategories_,
                      rdoBin_,
                      rdoBinAlt_,
                      rdoBinBoth_,
                      chkShowListNo_,
                      Spring()};
    for (const LayoutItem& item : ImportControls())
        first.push_back(item);
    // `btnGo_` starts as null in the base class and is used right after this call, so the search
    // controls must be made before the tooltip is set.
    const LayoutItem search = SearchControls();
    btnGo_->setToolTip("Press here to search for foods");
    Title()->setText("  Bin Location");
    SetTopBar(Stack({Across(first), Across({columns_.Controls(), Spring(), search})}));
}

// The parameters are matched to the question marks by position, so the category goes in after
// those of the base class and its test stands last. The brackets keep an OR in the base condition
// together: "a OR b" becomes "(a OR b) AND Matl.CatNo = ?". With no base condition the category
// test stands alone.
QString BinGridEditor::Condition(Params& params) {
    QString condition = ShopGridEditor::Condition(params);
    if (!categoryFilter_.isEmpty()) {
        params.push_back(categoryFilter_);
        condition = (condition.isEmpty() ? QString() : "(" + condition + ") AND ") + "Matl.CatNo = ?";
    }
    return condition;
}

/// The first entry means no limit, whatever it reads.
void BinGridEditor::LimitCategory() {
    // An index of -1, with nothing chosen, also counts as no limit. The empty filter makes
    // `Condition` leave the category out when `Reopen` builds the query.
    categoryFilter_ = cbCategories_->currentIndex() <= 0 ? QString() : cbCategories_->currentText().left(2);
    Reopen();
}

// `CopyPair` passes true, so a chosen location wins over the cell in focus. `ClearPair` passes
// false and goes by the focus alone, even while a location is chosen. When neither gives a branch
// the user has already been told, so the callers just leave on null.
const BranchColumn* BinGridEditor::PairTarget(bool currentFirst) {
    if (currentFirst && !columns_.CurrentBranch().isEmpty())
        return columns_.TargetBranch();
    if (const BranchColumn* focused = columns_.FocusedBranch())
        return focused;
    ShowInfo(context_.prompts, kPickCell, "Problem");
    return nullptr;
}

/// Both statements change together, or neither does.
void BinGridEditor::CopyPair() {
    const BranchColumn* target = PairTarget(true);
    if (!target)
        return;
    const BranchColumn* source = AskSource("Populate Warehouse " + target->warehouse, target, "Branch ");
    if (!source)
        return;
    RunStatement([&](Connection& file) {
        Transaction transaction(file);
        // The destination comes before the source. No row condition is handed over, so the copy is
        // not limited to the items that the search or the category shows.
        CopyValueColumn(file, grid_.table, target->field, source->field);
        CopyValueColumn(file, grid_.table, target->partnerField, source->partnerField);
        transaction.Commit();
    });
}

void BinGridEditor::ClearPair() {
    const BranchColumn* target = PairTarget(false);
    if (!target)
        return;
    // As with the copy, the filters on screen do not limit what is blanked. An exception leaves
    // `Commit` unreached and comes out in `RunStatement`, which tells the user.
    RunStatement([&](Connection& file) {
        Transaction transaction(file);
        SetValueColumn(file, grid_.table, target->field, QString());
        SetValueColumn(file, grid_.table, target->partnerField, QString());
        transaction.Commit();
    });
}

void BinGridEditor::SearchForPart(bool brennic) {
    const QString what = brennic ? "Brennic" : "Merrow";
    const std::optional<QString> answer =
        context_.prompts.Input({"SEARCH", "Enter " + what + " number (or beginning of number) to find"});
    // A cancelled prompt and a blank answer both become empty text and end the search without a
    // message. `PartNo` is not among `BinItemColumns`, so the grid's query has to return it for
    // the Merrow search; the orphan query does so as NULL.
    const QString text = answer ? answer->trimmed() : QString();
    if (!text.isEmpty() && !LocateBeginning(brennic ? "BrennicPartName" : "PartNo", text))
        context_.prompts.Tell("Part number " + text + " could not be located.", "NOT FOUND");
}

/// The orphans are marked and shown first; only the second use of the command deletes them.
void BinGridEditor::Orphans() {
    const WaitCursor wait;
    const ProgressScope notice(context_.progress, "Synchronizing Data");
    if (orphanView_) {
        try {
            // Goes by the marks that `MarkOrphanRows` set at the first use. After a failure
            // `orphanView_` is still true, so the rows stay on show and the command can be tried
            // again.
            DeleteMarkedRows(Rows().Database(), grid_.table);
        } catch (const std::exception&) {
            ShowInfo(context_.prompts,
                     "There was a problem deleting Orphans in the Bin Location table.\r\nPlease try again.", "Problem");
            return;
        }
        RefreshTable();
        return ShowOrphans(false);
    }
    int found = 0;
    try {
        found = MarkOrphanRows(db_, grid_.table);
    } catch (const std::exception&) {
        ShowInfo(context_.prompts,
                 "There was a problem searching for Orphans in the Bin Location table.\r\nPlease try again.",
                 "Problem");
        return;
    }
    if (found == 0) {
        ShowInfo(context_.prompts, "There were no Orphan items in the BinLoc table.", "Completed");
        return Reopen();
    }
    ShowInfo(context_.prompts,
             "There were " + QString::number(found) +
                 " items that were in the BinLoc table and not in the Material table.\r\nThese will now be displayed.",
             "Completed");
    ShowOrphans(true);
}

void BinGridEditor::ShowOrphans(bool shown) {
    // Set before anything else, because `columns_.Reapply` below asks the rule from the
    // constructor, which reads it.
    orphanView_ = shown;
    for (const QString& field : kItemFields)
        View().Column(field).visible = !shown;
    View().Column("colBinLocListNo").visible = shown || chkShowListNo_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{lblLocate_, edtLocate_, btnGo_})
        control->setVisible(!shown);
    Title()->setText(shown ? "Bin Locations: Orphaned entries" : "Bin Locations");
    columns_.Reapply();
    if (!shown)
        return Reopen();
    // The search words are dropped on the way in, so the `Reopen` that ends the orphan view starts
    // without them. `categoryFilter_` is kept and applies again then.
    edtLocate_->clear();
    descFilter_ = {};
    // The orphans have no item to join, so NULLs stand in for the item fields that the grid's
    // columns expect; a column added to `BinItemColumns` needs its NULL here as well. `Desc` is in
    // brackets because it is an SQL keyword. `Condition` is not asked, so no category limits this
    // list.
    QString sql =
        "SELECT BinLoc.*, NULL AS PartNo, NULL AS BrennicPartName, NULL AS [Desc], NULL AS MatlAbbr, NULL "
        "AS Size1, NULL AS Size2, NULL AS Size3, NULL AS Size4, NULL AS Finish, NULL AS MatlID FROM BinLoc "
        "WHERE Selected ORDER BY ListNo";
    Rows().Reopen(sql);
    TableGrid().Settle();
}

/// One of the table-wide repairs of the bin table, with what it says when it changed nothing or n rows.
struct BinRepair {
    // Answers the number of rows changed. A failure has to come as an exception, since 0 means
    // that there was nothing to do.
    std::function<int(const TModDB&, const ValueTable&)> run;
    QString none;
    QString some;  ///< Between "There were " + n and the end of the sentence
};

void BinGridEditor::Repair(const BinRepair& repair) {
    const WaitCursor wait;
    const ProgressScope notice(context_.progress, "Synchronizing Data");
    int changed = 0;
    // `changed` is filled inside the call and read only when `RunStatement` answers true, so a
    // failed repair never reports a count.
    if (!RunStatement([&](Connection&) { changed = repair.run(db_, grid_.table); },
                      "There was a problem searching for missing items in the Bin Location table.\r\nPlease try "
                      "again."))
        return;
    ShowInfo(context_.prompts, changed == 0 ? repair.none : "There were " + QString::number(changed) + repair.some,
             "Completed");
}

void BinGridEditor::AddMissing() {
    // `some` begins with a space because the number is put straight before it: 3 gives "There were
    // 3 items that were missing from the BinLoc table and added to it."
    Repair({AddMissingRows, "There were no items that were missing from the BinLoc table.",
            " items that were missing from the BinLoc table and added to it."});
}

void BinGridEditor::RemoveDuplicates() {
    Repair({DeleteRepeatedRows, "There were no items duplicated in the BinLoc table.",
            " items that were duplicated in the BinLoc table and removed from it."});
}

}  // namespace korvel
