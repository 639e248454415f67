/*
 * Shows the alternate part names in an editable grid, beside read-only facts of the catalogue item
 * that each row's list number names. The rows come over a connection of the window's own, while
 * the item facts, the branch list and the checks come from the shared database object. When the
 * user is restricted to one warehouse, the query, the warehouse column and new rows are all held
 * to it. Edits are published when the window closes.
 */
#include "spreadsheets/ui/alternate_brennic_window.h"

#include "core/context.h"
#include "core/ui/branch_list.h"
#include "core/ui/table_window.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/settings.h"
#include "schema/catalogue.h"
#include "spreadsheets/alternate_brennic.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

namespace Alt = cat::AltBrennic;

/// The data module may close its connection while the window is open, so that has one of its own.
struct OwnCatalogue {
    // Opens the same file with the same access, so a catalogue that is read-only stays so here.
    explicit OwnCatalogue(const Connection& like)
        : file(like.Path(), like.IsReadOnly() ? OpenMode::ReadOnly : OpenMode::ReadWrite) {}
    Connection file;
};

// The flag and the parameters must agree: the restricted query gets one value, the other gets
// none.
TableWindow::Source AlternatesOf(Connection& file, const std::optional<QString>& warehouse) {
    return {file, AlternatesQuery(warehouse.has_value()), warehouse ? Params{*warehouse} : Params{}};
}

// `OwnCatalogue` must stay the first base: bases are built in order, so `file` is open before
// `TableWindow` receives a source that uses it, and it is closed only after `TableWindow` is gone.
class TfrmAltBrennic final : private OwnCatalogue, public TableWindow {
public:
    // The restriction is asked for twice because the base class needs it before the member
    // `restricted_` exists.
    explicit TfrmAltBrennic(const TModDB& db)
        : OwnCatalogue(*db.Files().matl),
          TableWindow("frmAltBrennic", "Alternative Brennic Part Numbers",
                      AlternatesOf(file, RestrictedWarehouse(db.context))),
          db_(db),
          restricted_(RestrictedWarehouse(db.context)) {
        // A row left without its item is one the user gave up on.
        rows_.beforePost = [](Row& pending) { return !pending.Trimmed(Alt::ListNo).isEmpty(); };
        ShowTable({.name = "tvAltBrennic", .columns = Columns(), .options = {.fitWidth = true}}, {900, 480});
        LayoutItems commands{NewRowButton("btnAdd", "&Add", [this] { Add(); }),
                             NewRowButton("btnDelete", "&Delete", [this] { Delete(); })};
        if (restricted_)
            commands.push_back(NewLabel("lblRestricted", "Only the part numbers of " + *restricted_ + " are shown."));
        SetBody(Stack({Grow(grid_), ButtonRow(commands, {NewExitButton()})}));
        SetHelpPage("Brennic_Spreadsheets.htm");
        RememberPlacement(db.context.settings);
    }

private:
    const Row* Item(const Row& alternate) const { return db_.ListNos().ItemRow(alternate.Trimmed(Alt::ListNo)); }

    /// A column of the item that the row names, as the catalogue has it.
    GridColumn ItemColumn(const char* name, const QString& caption, int width, ColumnName column) const {
        // The column has no field; its text is worked out from the row's list number, so it
        // follows when that number is changed.
        return {.name = name,
                .caption = caption,
                .width = width,
                .readOnly = true,
                .focusable = false,
                .displayText = [this, column](const Row& alternate, const QString&) {
                    // Null when the list number names no item, as in a row just added; the cell is
                    // then blank.
                    const Row* item = Item(alternate);
                    return item ? item->Trimmed(column) : QString();
                }};
    }

    // Turns a check that answers a fault as text, or an empty text when there is none, into a
    // validator that tells the user and refuses the entry.
    GridColumn Checked(GridColumn column, QString (*check)(const TModDB&, const QString&)) const {
        column.validate = [this, check](QString& text) {
            const QString fault = check(db_, text);
            if (!fault.isEmpty())
                ShowInfo(db_.context.prompts, fault, "Problem");
            return fault.isEmpty();
        };
        return column;
    }

    std::vector<GridColumn> Columns() const {
        // A restricted user can neither edit the warehouse nor pick from a list; `Add` fills it in
        // instead.
        GridColumn warehouse{.field = Alt::Warehouse, .width = 80, .readOnly = restricted_.has_value()};
        if (!restricted_)
            warehouse.list = MakeBranchList(db_.Branches().All());
        return {Checked({.field = Alt::ListNo, .caption = "List #", .width = 150}, CheckAlternateListNo),
                ItemColumn("colAbbr", "Abbr", 70, cat::Matl::Abbr),
                ItemColumn("colSize1", "Size1", 45, cat::Matl::Size1),
                ItemColumn("colSize2", "Size2", 45, cat::Matl::Size2),
                ItemColumn("colFinish", "Finish", 80, cat::Matl::Finish),
                ItemColumn("colStdBrennic", "Std Brennic", 140, cat::Matl::BrennicPartName),
                warehouse,
                {.field = Alt::Brennic, .caption = "Alt Brennic", .width = 140, .rules = {.maxLength = 50}},
                {.field = Alt::CustomerSpecialOnly, .caption = "Customer Special Only"}};
    }

    // The warehouse is set in code because its column is read-only for a restricted user, and a
    // row without it would not belong to the warehouse that the query selects.
    void Add() {
        rows_.Append();
        if (restricted_)
            rows_.Set(Alt::Warehouse, *restricted_);
        grid_->Settle();
        grid_->Focus().MoveToFirstColumn();
    }

    void Delete() {
        // With no rows there is no current one to take the name from for the question.
        if (rows_.IsEmpty())
            return;
        const QString name = rows_.Current().Trimmed(Alt::Brennic);
        if (db_.context.prompts.Confirm("Delete \"" + name + "\"?", Caption()))
            rows_.Delete();
    }

    void FormClose() override {
        // The shared catalogue may have been closed while this window stayed open on its own
        // connection, so it is tested again before publishing.
        if (IsChanged() && db_.Files().matl)
            PublishAlternates(db_);
    }

    const TModDB& db_;
    std::optional<QString> restricted_;
};

}  // namespace

// The file is tested before the window is built, because the constructor dereferences it to open
// the second connection.
std::unique_ptr<ToolWindow> NewAlternateBrennicWindow(const TModDB& db) {
    if (!db.Files().matl) {
        ShowInfo(db.context.prompts,
                 QString(kMaterialFileName) + " is missing from the data folder, or could not be opened.",
                 "FILE NOT FOUND");
        return {};
    }
    return std::make_unique<TfrmAltBrennic>(db);
}

}  // namespace korvel
