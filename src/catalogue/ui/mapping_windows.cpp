#include "catalogue/ui/mapping_windows.h"

#include "core/context.h"
#include "core/requests/small_picks.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/search_words.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace korvel {
namespace {

constexpr char kSetSame[] = "Set Current Branch to same as another Branch";

GridColumn Fixed(ColumnName field, const QString& caption, int width = 0, bool visible = true) {
    return {.field = field, .caption = caption, .width = width, .visible = visible, .readOnly = true};
}

std::vector<CodeTableColumn> Columns(MappingTable which) {
    if (which == MappingTable::AbbrAlt)
        return {{Fixed("Abbr", "Abbr", 80)},
                {Fixed("Desc", "Description", 300)},
                {Fixed("PNGroupName", "Group", 50)},
                {Fixed("ID", "ID", 0, false)}};
    std::vector<CodeTableColumn> columns{{Fixed("ListNo", "List #", 0, false)}, {Fixed("Abbr", "Abbr", 80)}};
    for (const char* size : {"Size1", "Size2", "Size3", "Size4"})
        columns.push_back({Fixed(size, size, 50)});
    columns.push_back({Fixed("Finish", "Finish", 85)});
    GridColumn partno = Fixed("Partno", "Std Merrow#", 90);
    partno.align = Qt::AlignHCenter;
    columns.push_back({partno});
    columns.push_back({Fixed("ID", "ID", 0, false)});
    return columns;
}

GridColumn OutletCode(ColumnName field, const QString& caption, const LookupListPtr& codes, int width = 64) {
    return {.field = field,
            .caption = caption,
            .width = width,
            .list = codes,
            .lookup = {.visibleRows = 12, .upperCase = true, .postAtOnce = true},
            .displayText = [](const Row&, const QString& text) { return text.trimmed(); }};
}

/// An ordered list of weld outlet codes and the codes used instead, at the branches ticked.
CodeTable WeldOutletMappings(const TModDB& db) {
    const LookupListPtr codes =
        MakeLookupList("WeldOutlet", {{"WeldOutlet", "Code"}},
                       db.Files().matl->Query("SELECT DISTINCT WeldOutlet FROM Outlets ORDER BY WeldOutlet"));
    return {.name = "frmMappedWeldOutlet",
            .caption = "Weld Outlet Selection",
            .title = " Weld Outlet Code Mapping",
            .table = "MappedOutlets",
            .key = "WeldOutlet",
            .columns = {{OutletCode("WeldOutlet", "Code", codes), true, true},
                        {OutletCode("MappedWeldOutlet", "Mapped To", codes, 80), true, true},
                        {Fixed("SortOrder", "SortOrder", 0, false)},
                        {Fixed("ID", "ID", 0, false)}},
            .order = "SortOrder, ID",
            .size = {.section = "MappedWeldOutletSettings", .design = {900, 560}},
            .fitWidth = false,
            .rowMovesCount = true};
}

CodeTable Describe(const TModDB& db, MappingTable which, MappingWindow* self) {
    if (which == MappingTable::MappedWeldOutlets)
        return WeldOutletMappings(db);
    const bool abbr = which == MappingTable::AbbrAlt;
    const auto targets = [self] {
        return self->Columns().FocusedBranch() ||
               (self->Which() == MappingTable::AbbrAlt && !self->Columns().CurrentBranch().isEmpty());
    };
    return {.name = abbr ? "frmAbbrAlt" : "frmPartnoAlt",
            .caption = abbr ? "Alternate Abbr" : "Alternate Merrow Part Number",
            .title = abbr ? " Abbr Mapping" : "  Alternate Merrow Part Number",
            .table = abbr ? "Abbr" : "Matl",
            .key = abbr ? "Abbr" : "ListNo",
            .columns = Columns(which),
            .order = abbr ? "Abbr" : "Partno, Abbr, ListNo",
            .ordered = false,
            .draggable = false,
            .commands = {},
            .size = {.section = abbr ? "AbbrAltSettings" : "PartnoAltSettings", .design = {1000, 600}},
            .fitWidth = false,
            .moreCommands = {{"mnuPopUpSetCurrentBranchtosameasanotherBranch", kSetSame,
                              [self] { self->Run([self] { self->CopyFromBranch(); }); }, targets}}};
}

BranchColumnStyle StyleOf(MappingTable which, MappingWindow* self) {
    if (which == MappingTable::MappedWeldOutlets)
        return {.prefix = "Branch",
                .namePrefix = "colWeldOutletBranch",
                .width = 40,
                .style = [self](const GridCell& cell) { return self->DefinedStyle(cell); }};
    if (which == MappingTable::AbbrAlt)
        return {.prefix = "Abbr", .namePrefix = "colAbbr", .width = 45, .rules = {.upperCase = true}};
    return {.prefix = "Partno", .namePrefix = "colPartNo", .width = 45};
}

/// "Limit Group To:" the families' groups, or "Limit Categories To:" the items' categories; the first is all.
QStringList FilterChoices(const TModDB& db, MappingTable which) {
    QStringList choices;
    Connection& file = *db.Files().matl;
    if (which == MappingTable::AbbrAlt) {
        for (const Row& group : file.Query("SELECT * FROM GroupTypes ORDER BY PN")) {
            const QString pn = group.Trimmed("PN");
            choices << pn + ": " + (pn == "00" ? QString("All") : group.Trimmed("GroupName"));
        }
    } else if (which == MappingTable::PartnoAlt) {
        for (const Row& category : file.Query("SELECT * FROM Categories ORDER BY CatNo"))
            choices << category.Trimmed("CatNo") + ": " + category.Trimmed("CatName");
    }
    return choices;
}

}  // namespace

MappingWindow::MappingWindow(const TModDB& db, MappingTable which)
    : CodeTableEditor(db, Describe(db, which, this)),
      which_(which),
      columns_(db, TableGrid(), StyleOf(which, this)),
      edtLocate_(NewEdit("edtLocate")),
      chkShowAlternates_(NewCheckBox("chkShowAlternates",
                                     which == MappingTable::AbbrAlt ? "Show only items with Alternate abbr"
                                                                    : "Show only items with Alternate numbers",
                                     [this] {
                                         edtLocate_->clear();
                                         cboFilter_->setCurrentIndex(0);
                                         Run([this] { Reload(); });
                                     })),
      cboFilter_(NewCombo("cboFilter", FilterChoices(db, which), [this] { Run([this] { Reload(); }); })),
      chkSortAbbrSize_(NewCheckBox("chkSortAbbrSize", "Sort by Abbr && Size", [this] { Run([this] { Reload(); }); })) {
    columns_.edited = [this] { MarkEdited(true); };
    columns_.Make();
    // A blank branch cell means no alternate.
    for (const BranchColumn& branch : columns_.Branches())
        View().Column(branch.column).validate = [](QString& text) {
            text = text.trimmed();
            return true;
        };
    if (which == MappingTable::MappedWeldOutlets) {
        ReadDefinedOutlets();
        SetTopBar(Stack({Across({Spring(), columns_.Controls()}),
                         NewLabel("lblGray",
                                  "Checkboxes with a Gray background will be ignored due to a Weld Outlet "
                                  "assignment already being defined"),
                         NewLabel("lblWhite",
                                  "Checkboxes with a White background  and nothing checked for a "
                                  "particular single character Code will use the defaults of POL, GOL, "
                                  "HD, MOL, BOL or UOL for translated Abbrs")}));
        // The outlet codes have no search, filter or sort; their controls stay the window's, unseen.
        for (QWidget* unused :
             std::initializer_list<QWidget*>{edtLocate_, chkShowAlternates_, cboFilter_, chkSortAbbrSize_}) {
            unused->setParent(this);
            unused->hide();
        }
        return;
    }
    QPushButton* go = NewButton("btnGo", "Go", [this] { Run([this] { Reload(); }); });
    connect(edtLocate_, &QLineEdit::returnPressed, go, &QPushButton::click);
    QLabel* filter = NewLabel("lblFilter", which == MappingTable::AbbrAlt ? "Limit Group To:" : "Limit Categories To:");
    chkSortAbbrSize_->setVisible(which == MappingTable::PartnoAlt);
    SetTopBar(Stack(
        {Across({chkShowAlternates_, chkSortAbbrSize_, Spring(), filter, cboFilter_}),
         Across({Spring(), NewLabel("lblLocate", "Search in Description:"), edtLocate_, go, columns_.Controls()})}));
    edtLocate_->setMinimumWidth(180);
    // The part numbers show one location or all, never a chosen few.
    if (which == MappingTable::PartnoAlt)
        findChild<QCheckBox*>("chkMultLoc")->hide();
}

SqlCondition MappingWindow::Filter() const {
    const bool abbr = which_ == MappingTable::AbbrAlt;
    SqlCondition condition = SqlWordsClause(db_, abbr ? "[Desc]" : "A.[Desc]", edtLocate_->text());
    // An item is found by the description of its family.
    if (!abbr && !condition.sql.isEmpty())
        condition.sql = "Abbr IN (SELECT A.Abbr FROM Abbr A WHERE " + condition.sql + ")";
    if (chkShowAlternates_->isChecked()) {
        // Only the columns that the fabrication branches have, joined without a trailing OR.
        QStringList any;
        for (const BranchColumn& branch : columns_.Branches())
            any << QString("(%1 IS NOT NULL AND LENGTH(%1) > 0)").arg(QuoteName(branch.field));
        const QString alternates = any.isEmpty() ? "0" : "(" + any.join(" OR ") + ")";
        condition.sql = condition.sql.isEmpty() ? alternates : "(" + condition.sql + ") AND " + alternates;
    }
    // The group or category is bound, as the words are.
    if (cboFilter_->currentIndex() > 0) {
        const QString only = (abbr ? "PNGroupName" : "CatNo") + QString(" = ?");
        condition.sql = condition.sql.isEmpty() ? only : "(" + condition.sql + ") AND " + only;
        condition.params.push_back(cboFilter_->currentText().left(2));
    }
    return condition;
}

void MappingWindow::Reload() {
    const CodeTable& table = Table();
    const SqlCondition filter = Filter();
    const QString where = filter.sql.isEmpty() ? QString() : " WHERE " + filter.sql;
    const int id = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    const QString order = chkSortAbbrSize_->isChecked() ? "Abbr, ListNo" : table.order;
    Rows().Reopen("SELECT * FROM " + QuoteName(table.table) + where + " ORDER BY " + order, filter.params);
    if (id > 0)
        Rows().Locate("ID", id);
}

/// The branch cells of a code that the weld outlet selection already defines for that branch.
void MappingWindow::ReadDefinedOutlets() {
    definedOutlets_.clear();
    const korvel::Rows outlets = db_.Files().matl->Query("SELECT * FROM Outlets");
    for (const Row& outlet : outlets)
        for (const BranchColumn& branch : columns_.Branches())
            if (outlet.Get(ColumnName(branch.field)).ToBool())
                definedOutlets_.insert(outlet.Trimmed("WeldOutlet") + "|" +
                                       QString::number(ColumnName(branch.field).Hash()));
}

std::optional<CellStyle> MappingWindow::DefinedStyle(const GridCell& cell) const {
    const QString code = cell.row.Trimmed("WeldOutlet");
    if (!code.isEmpty() && definedOutlets_.contains(code + "|" + QString::number(cell.column.field.Hash())))
        return CellStyle{.background = QColor(192, 192, 192), .text = Qt::black};
    return CellStyle{.background = Qt::white, .text = Qt::black};
}

void MappingWindow::FormActivate() {
    CodeTableEditor::FormActivate();
    if (which_ == MappingTable::MappedWeldOutlets) {
        ReadDefinedOutlets();
        TableGrid().Refresh();
    }
    if (columns_.Outdated()) {
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, "Loading new data . .");
        columns_.Make();
        Rows().Requery();
    }
}

void MappingWindow::CopyFromBranch() {
    const BranchColumn* target = which_ == MappingTable::AbbrAlt ? columns_.TargetBranch() : columns_.FocusedBranch();
    if (!target) {
        if (which_ == MappingTable::PartnoAlt)
            context_.prompts.Tell("Be sure to right click on a cell for the location you wish to set.", "Problem");
        return;
    }
    const QString targetField = target->field;
    const QString targetWarehouse = target->warehouse;
    const QString code = context_.windows
                             .Open(ChooseLocation{.title = "Populate Warehouse " + targetWarehouse,
                                                  .description = "Enter the Warehouse you wish to copy from:",
                                                  .excludeWarehouse = targetWarehouse})
                             .trimmed();
    if (code.isEmpty())
        return;
    const BranchColumn* source = nullptr;
    for (const BranchColumn& branch : columns_.Branches())
        if (branch.warehouse == code)
            source = &branch;
    if (db_.Branches().BranchSortOrder(code) <= 0 || !source) {
        context_.prompts.Tell(
            (which_ == MappingTable::AbbrAlt ? "Branch " : "Warehouse ") + code + " not found in tables.", "Problem");
        return;
    }
    const WaitCursor wait;
    Connection& file = Rows().Database();
    try {
        Transaction transaction(file);
        file.Execute("UPDATE " + QuoteName(Table().table) + " SET " + QuoteName(targetField) + " = " +
                     QuoteName(source->field));
        transaction.Commit();
        MarkEdited(true);
    } catch (const std::exception& error) {
        context_.prompts.Tell(QString::fromUtf8(error.what()), "Problem");
    }
    db_.Tables().NoteChanged(ColumnName(Table().table));
    RefreshCatalogue(db_);
    Rows().Requery();
}

void ProvideMappingWindows(const TModDB& db) {
    // A fresh window each time, so that its columns are those of the branches as they are now.
    const auto windows = std::make_shared<std::map<MappingTable, std::unique_ptr<MappingWindow>>>();
    db.context.windows.Provide<EditMappingTable>([&db, windows](const EditMappingTable& request) {
        const WaitCursor wait;
        std::unique_ptr<MappingWindow>& window = (*windows)[request.table];
        window.reset();
        window = std::make_unique<MappingWindow>(db, request.table);
        window->Present();
    });
}

}  // namespace korvel
