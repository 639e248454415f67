#include "catalogue/ui/mapped_items_window.h"

#include <QApplication>
#include <QClipboard>

#include "catalogue/material/mapped_list_numbers.h"
#include "catalogue/ui/mapping_frame.h"
#include "core/context.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/small_picks.h"
#include "core/run_flags.h"
#include "core/ui/cell_styles.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/part_names.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid_editor.h"
#include "platform/ui/menus.h"

namespace korvel {
namespace {

constexpr char kShiftProblem[] =
    "There was a problem shifting the Branch assignments in the ListNo table, please carefully check the data.";
constexpr char kMappedId[] = "MappedListno.ID";
// In the join the item's columns keep their names; the mapping's ID and ListNo go by "MappedListno.".
constexpr char kItemListNo[] = "ListNo";
constexpr char kItemId[] = "ID";
constexpr char kProblem[] = "Problem";

GridColumn Fixed(ColumnName field, const QString& caption, int width, bool visible = true) {
    return {.field = field, .caption = caption, .width = width, .band = 0, .visible = visible, .readOnly = true};
}

GridViewSpec ItemsView() {
    GridColumn partno = Fixed("Partno", "Std Merrow#", 90);
    partno.align = Qt::AlignHCenter;
    return {.name = "tvItems",
            .columns = {Fixed("Abbr", "Abbr", 70), Fixed("Size1", "Size1", 45), Fixed("Size2", "Size2", 45),
                        Fixed("Size3", "Size3", 45), Fixed("Size4", "Size4", 45), Fixed("Finish", "Finish", 80), partno,
                        Fixed("BrennicPartName", "Brennic", 110), Fixed(kItemListNo, "List #", 130),
                        Fixed(kItemId, "ID", 0, false), Fixed(kMappedId, "Map ID", 0, false)},
            .bands = {{.caption = "Item", .fixed = true}, {.caption = "Branches"}},
            .options = {.headerSort = false, .bandHeaders = true},
            .keyField = kItemId};
}

}  // namespace

MappedItemsWindow::MappedItemsWindow(const TModDB& db)
    : CatalogueEditor(db, "frmMappedItems", "Mapped Items via List # by Branch",
                      {.section = "MappedItemsSettings", .design = {1100, 640}, .placeKept = false}, WindowKind::Main),
      grid_(new Grid("grdItems", this)),
      columns_(db, *grid_,
               {.prefix = "ListNo",
                .namePrefix = "col",
                .width = 130,
                .validate = [this](QString& text) { return AcceptsBranchCell(text); },
                .fabricationLocations = false,
                .allNumbered = true,
                .making =
                    [&db](int column, int count) {
                        db.context.progress.SetStatus(
                            "Including Branch " + QString::number(column) + " of " + QString::number(count), 3);
                    }}),
      edtLocate_(NewEdit("edtLocate", {.upperCase = true})),
      chkShowMapped_(NewCheckBox("chkShowMapped", "Show only items with Mapping",
                                 [this] {
                                     edtLocate_->clear();
                                     cbCategories_->setCurrentIndex(0);
                                     grid_->setFocus();
                                     PostReload();
                                 })),
      cbCategories_(NewCombo("cbCategories", CategoryFilterChoices(db), [this] { PostReload(); })),
      lblDescAbbr_(NewLabel("lblDescAbbr", "")),
      lblDesc_(NewLabel("lblDesc", "")),
      lblClipBoard_(NewLabel("lblClipBoard", "N/A")) {
    setWindowTitle("Mapped Listno");
    LimitSize(*this, 800, 2152, 200);
    GridView& view = grid_->AddLevel(ItemsView());
    columns_.edited = [this] { MarkEdited(true); };
    columns_.Make();
    context_.progress.SetStatus("Opening database . .", 3);
    const SqlCondition filter = Filter();
    items_ = std::make_unique<DataSet>(*db.Files().matl, Statement(filter), filter.params, "MappedListno");
    items_->beforePost = [this](Row& pending) { return BeforePost(pending); };
    view.Bind(items_.get());
    view.events.focusedRowChanged = [this] {
        const QString abbr = items_->IsEmpty() ? QString() : items_->Current().Trimmed("Abbr");
        lblDescAbbr_->setText(abbr.isEmpty() ? QString() : "Description for " + abbr + ":");
        lblDesc_->setText(abbr.isEmpty() ? QString() : db_.Abbrs().GetAbbrDescTrimmed(abbr));
    };
    HighlightFocusedRow(view);
    NewContextMenu(grid_, "PopupMenuPartno", Menu());
    // From the start: a paste takes whatever the clipboard held before the window opened.
    const auto showClipboard = [this] {
        const QString text = QApplication::clipboard()->text();
        lblClipBoard_->setText(text.isEmpty() ? "N/A" : text);
    };
    showClipboard();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, showClipboard);
    QPushButton* go = NewButton("btnGo", "Go", [this] { PostReload(); });
    connect(edtLocate_, &QLineEdit::returnPressed, go, &QPushButton::click);
    edtLocate_->setMinimumWidth(140);
    SetBody(Stack({Across({NewLabel("lblTitle", "  Mapped Items"), Spring(), chkShowMapped_, Spring(),
                           NewLabel("lblClipboardContents", "Clipboard:"), lblClipBoard_}),
                   Across({Spring(), NewLabel("lblCategories", "Limit Categories To:"), cbCategories_,
                           NewLabel("lblLocate", "Search in Abbr:"), edtLocate_, go}),
                   Across({lblDescAbbr_, lblDesc_, Spring(), columns_.Controls()}), Grow(grid_),
                   Across({VersionLabel(), Spring()})}),
            4);
}

QStringList MappedItemsWindow::BranchFields() const {
    QStringList fields;
    for (const BranchColumn& branch : columns_.Branches())
        fields << branch.field;
    return fields;
}

/// Every word of the search box within the family's abbreviation, and the category; all bound, never written
/// into the statement.
SqlCondition MappedItemsWindow::Filter() const {
    SqlCondition words;
    QStringList conditions;
    for (const QString& word : edtLocate_->text().trimmed().split(' ', Qt::SkipEmptyParts)) {
        conditions << "[Abbr] LIKE ?";
        words.params.push_back("%" + word + "%");
    }
    words.sql = conditions.join(" AND ");
    return BothConditions(words, ChoiceFilter("Matl.CatNo", *cbCategories_));
}

QString MappedItemsWindow::Statement(const SqlCondition& filter) const {
    QStringList columns{"Partno", "BrennicPartName", "Matl.ListNo", "MappedListno.ListNo",
                        "Abbr",   "Size1",           "Size2",       "Size3",
                        "Size4",  "Finish",          "Matl.ID",     "MappedListno.ID"};
    for (const QString& field : BranchFields())
        columns << "MappedListno." + QuoteName(field);
    QString sql = "SELECT " + columns.join(", ") + " FROM Matl " + (chkShowMapped_->isChecked() ? "INNER" : "LEFT") +
                  " JOIN MappedListno ON Matl.ListNo = MappedListno.ListNo";
    if (!filter.sql.isEmpty())
        sql += " WHERE " + filter.sql;
    return sql + " ORDER BY Matl.ListNo";
}

void MappedItemsWindow::Reload() {
    const int id = items_->IsEmpty() ? 0 : items_->Get(kItemId).ToInt();
    const SqlCondition filter = Filter();
    items_->Reopen(Statement(filter), filter.params);
    if (id > 0)
        items_->Locate(kItemId, id);
}

void MappedItemsWindow::PostReload() {
    PostToSelf(*this, [this] { RunMenuCommand([this] { Reload(); }); });
}

bool MappedItemsWindow::AcceptsBranchCell(QString& text) {
    text = text.trimmed();
    if (text.isEmpty()) {
        emptiesPending_ = true;
        return true;
    }
    if (!Accepts(text))
        return false;
    // An item without a mapping row gets one at once, which the join cannot make.
    const BranchColumn* branch = columns_.FocusedBranch();
    if (branch && items_->Get(kMappedId).IsNull())
        AwaitMapping({items_->Get(kItemListNo).ToText().trimmed(), branch->field, text});
    return true;
}

bool MappedItemsWindow::Accepts(const QString& listNo) const {
    if (!db_.Parts().GetListNoAbbr(listNo).isEmpty())
        return true;
    context_.prompts.Tell("List # " + listNo + " not found.\r\nUse Escape to abandon changes.", "Invalid input value");
    return false;
}

bool MappedItemsWindow::BeforePost(Row& pending) {
    if (!pending.Get(kMappedId).IsNull()) {
        // A branch cell left blank holds no mapping, as one never filled does not.
        for (const BranchColumn& branch : columns_.Branches()) {
            const int index = pending.Columns()->Find(ColumnName(branch.field));
            if (index >= 0 && pending.IsAssigned(index) && pending.At(index).ToText().trimmed().isEmpty())
                pending.SetAt(index, Value());
        }
        return true;
    }
    // The item has no mapping row, which the join cannot make: the window writes it and shows it.
    const GridColumn* focused = grid_->Focus().Column();
    const BranchColumn* branch = columns_.FocusedBranch();
    if (!focused || !branch)
        return false;
    // Blanks on an item without mapping leave it without one.
    const Value mapped = pending.Get(ColumnName(focused->field));
    if (!mapped.ToText().trimmed().isEmpty())
        AwaitMapping({pending.Trimmed(kItemListNo), branch->field, mapped});
    return false;
}

void MappedItemsWindow::AwaitMapping(NewMapping mapping) {
    awaited_ = std::move(mapping);
    QMetaObject::invokeMethod(
        this, [this] { StoreAwaitedMapping(); }, Qt::QueuedConnection);
}

void MappedItemsWindow::StoreAwaitedMapping() {
    if (!awaited_)
        return;
    const NewMapping mapping = std::move(*awaited_);
    awaited_.reset();
    StoreAndReload(mapping.listNo, mapping.field, mapping.mapped, Entry::Typed);
}

void MappedItemsWindow::StoreAndReload(const QString& listNo, const QString& field, const Value& mapped, Entry entry) {
    const WaitCursor wait;
    Progress& progress = context_.progress;
    const ProgressScope notice(progress, "Adding new mapping");
    if (items_->IsEditing())
        items_->Cancel();
    try {
        progress.SetStatus("Adding item to mapped table");
        progress.SetStatus("Append", 3);
        progress.SetStatus("Change Fields", 3);
        progress.SetStatus("Posting", 3);
        StoreMapping(*db_.Files().matl, listNo, field, mapped);
        MarkEdited(true);
        progress.SetStatus("Resetting viewed data");
        progress.SetStatus("Activating", 3);
        Reload();
        progress.SetStatus("Enabling controls", 3);
        progress.SetStatus("Hide screen");
    } catch (const std::exception&) {
        if (entry == Entry::Pasted) {
            context_.prompts.Tell("Unable to paste value.", "Error");
            RunGuarded([this] { Reload(); });
            return;
        }
        context_.prompts.Tell(
            "There was a problem trying to re-display the data.  Closing this screen, but you can re-open it",
            kProblem);
        PostToSelf(*this, [this] { close(); });
    }
}

void MappedItemsWindow::PasteIntoCell(const QString& text) {
    const BranchColumn* branch = columns_.FocusedBranch();
    if (!branch || items_->IsEmpty())
        return;
    const QString value = text.trimmed();
    if (value.isEmpty())
        return context_.prompts.Tell("Unable to paste value.", "No Text in Clipboard");
    if (!Accepts(value))
        return;
    StoreAndReload(items_->Current().Trimmed(kItemListNo), branch->field, value, Entry::Pasted);
}

void MappedItemsWindow::CopyFromBranch() {
    const BranchColumn* target = columns_.TargetBranch();
    if (!target)
        return;
    const QString field = target->field;
    const QString code = context_.windows
                             .Open(ChooseLocation{.title = "Populate Warehouse " + target->warehouse,
                                                  .description = "Enter the Warehouse you wish to copy from:",
                                                  .excludeWarehouse = target->warehouse})
                             .trimmed();
    if (code.isEmpty())
        return;
    const auto& branches = columns_.Branches();
    const auto source = std::ranges::find(branches, code, &BranchColumn::warehouse);
    if (db_.Branches().BranchSortOrder(code) <= 0 || source == branches.end())
        return context_.prompts.Tell("Warehouse " + code + " not found in tables.", kProblem);
    const WaitCursor wait;
    Connection& file = *db_.Files().matl;
    try {
        Transaction transaction(file);
        file.Execute("UPDATE MappedListno SET " + QuoteName(field) + " = " + QuoteName(source->field));
        transaction.Commit();
        MarkEdited(true);
    } catch (const std::exception& error) {
        // A copy is no shift: the user is told what the database said, and nothing was copied.
        context_.prompts.Tell(QString::fromUtf8(error.what()), kProblem);
    }
    Reload();
}

void MappedItemsWindow::ShiftBranches(Shift shift) {
    const BranchColumn* target = columns_.TargetBranch();
    if (!target)
        return;
    const auto& branches = columns_.Branches();
    const int position =
        static_cast<int>(std::ranges::find(branches, target->column, &BranchColumn::column) - branches.begin());
    const WaitCursor wait;
    if (ShiftBranchColumns(db_, *items_, {"MappedListno", "ListNo"}, shift, position + 1))
        MarkEdited(true);
    else
        context_.prompts.Tell(kShiftProblem, kProblem);
    Reload();
}

void MappedItemsWindow::FindOrphans() {
    const WaitCursor wait;
    const ProgressScope notice(context_.progress, "Synchronizing Data");
    context_.progress.SetStatus("Mapped Items Orphan Check . .");
    int count = 0;
    try {
        count = DeleteOrphanMappings(*db_.Files().matl);
    } catch (const std::exception& error) {
        context_.prompts.Tell(QString::fromUtf8(error.what()), kProblem);
        return Reload();
    }
    context_.progress.SetStatus("Completed");
    context_.progress.SetStatus("", 2);
    if (count > 0)
        MarkEdited(true);
    context_.prompts.Tell(count == 0 ? QString("There were no Orphan items in the Mapped Items table.")
                                     : "There were " + QString::number(count) +
                                           " items that were in the Mapped Items table and not in the Material table.",
                          "Completed");
    Reload();
}

void MappedItemsWindow::MapWholeAbbr() {
    if (!columns_.TargetBranch() || items_->IsEmpty())
        return;
    context_.prompts.Input({.caption = "Map Abbr " + items_->Current().Trimmed("Abbr"),
                            .prompt = "Enter the Abbr code you wish to Map to"});
}

void MappedItemsWindow::RunMenuCommand(const std::function<void()>& command) {
    PostPendingEdits();
    command();
    grid_->setFocus();
}

MenuItems MappedItemsWindow::Menu() {
    const auto onBranch = [this] { return columns_.FocusedBranch() || !columns_.CurrentBranch().isEmpty(); };
    const bool developer = context_.flags.developerShowMode;
    const auto run = [this](std::function<void()> command) {
        return [this, command = std::move(command)] { RunMenuCommand(command); };
    };
    return {
        {"mnuPopUpSetCurrentBranchtosameasanotherBranch", "Set Current Branch to same as another Branch",
         run([this] { CopyFromBranch(); }), onBranch},
        {"mnuPopUpShiftRight", "Shift assignments one column to the right",
         run([this] { ShiftBranches(Shift::Right); }), onBranch},
        {"mnuPopUpShiftLeft", "Shift assignments one column to the left", run([this] { ShiftBranches(Shift::Left); }),
         onBranch},
        {"mnuPopUpSetMappingForAbbr", "Set mapping for an entire Abbr for current Branch",
         run([this] { MapWholeAbbr(); }), onBranch},
        {"mnuPopUpCopyListtoclipboard",
         "Save List # to clipboard",
         [this] {
             if (!items_->IsEmpty())
                 QApplication::clipboard()->setText(items_->Current().Trimmed(kItemListNo));
         },
         {},
         {},
         {},
         {},
         "Ctrl+S"},
        {"mnuPopUpCopyclipboardtocell",
         "Replace cell with clipboard value",
         run([this] { PasteIntoCell(QApplication::clipboard()->text()); }),
         [this] { return columns_.FocusedBranch() != nullptr; },
         {},
         {},
         {},
         "Ctrl+V"},
        {"mnuPopUpJumpbackfromlastJumpTo",
         "Jump Back from last Jump To",
         [this] {
             if (jumpBack_ > 0)
                 items_->Locate(kItemId, jumpBack_);
         },
         {},
         {},
         {},
         {},
         "Ctrl+B"},
        {"mnuPopUpManuallysetthisrecordasJumpBackpoint",
         "Manually set this record as Jump Back point",
         [this] { jumpBack_ = items_->IsEmpty() ? 0 : items_->Get(kItemId).ToInt(); },
         {},
         {},
         {},
         {},
         "Ctrl+M"},
        {"mnuPopUpSearchForAbbr",
         "Search for Abbr",
         [this] {
             SearchByPrefix(context_, *items_, {"Abbr", "Enter Abbr (or beginning of Abbr) to find", "Abbreviation "});
         },
         {},
         {},
         {},
         {},
         "Ctrl+F"},
        {"mnuPopUpSearchforMerrow",
         "Search for Merrow #",
         [this] {
             SearchByPrefix(context_, *items_,
                            {"Partno", "Enter Merrow number (or beginning of number) to find", "Merrow number "});
         },
         {},
         {},
         {},
         {},
         "Ctrl+G"},
        {"mnuPopUpSearchforBrennic",
         "Search for Brennic #",
         [this] {
             SearchByPrefix(
                 context_, *items_,
                 {"BrennicPartName", "Enter Brennic number (or beginning of number) to find", "Brennic number "});
         },
         {},
         {},
         {},
         {},
         "Ctrl+T"},
        {.name = "", .visible = [developer] { return developer; }},
        {"mnuPopUpFindOrphans", "Find Orphans", run([this] { FindOrphans(); }), [developer] { return developer; }},
    };
}

void MappedItemsWindow::FormActivate() {
    CatalogueEditor::FormActivate();
    if (columns_.Outdated()) {
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, "Loading new data . .");
        columns_.Make();
        Reload();
    }
}

// A new mapping is written before anything is told of the edit or works on the table.
void MappedItemsWindow::PostPendingEdits() {
    RunGuarded([this] { grid_->Post(); });
    StoreAwaitedMapping();
}

void MappedItemsWindow::RefreshCopies() {
    db_.Tables().NoteChanged("MappedListno");
    RefreshCatalogue(db_);
}

/// A mapping whose every branch was emptied is no mapping: its row goes.
void MappedItemsWindow::FormClose() {
    // An entry that was refused has been told once; the window that closes abandons it, as Escape would.
    RunGuarded([this] {
        if (!grid_->Post())
            grid_->Editor().Cancel();
    });
    StoreAwaitedMapping();
    if (emptiesPending_)
        DeleteEmptyMappings(*db_.Files().matl);
    emptiesPending_ = false;
    CatalogueEditor::FormClose();
    TellMainWindowClosed(context_);
}

void ProvideMappedItems(const TModDB& db) {
    const auto window = std::make_shared<std::unique_ptr<MappedItemsWindow>>();
    db.context.windows.Provide<EditMappedItems>([&db, window](const EditMappedItems&) {
        window->reset();
        if (RefusedInVirtualSession(db.context))
            return;
        // Told before the window opens: a box closing over it would leave the main window in front.
        db.context.prompts.Tell(
            "When making changes to the data, please finish with the Enter key and not an action that moves to "
            "another record.",
            "Caution");
        const WaitCursor wait;
        *window = std::make_unique<MappedItemsWindow>(db);
        (*window)->Present();
    });
}

}  // namespace korvel
