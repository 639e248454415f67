/*
 * Builds three editors of codes by branch, for abbreviations, part numbers and weld outlets, from
 * one class, with MappingTable choosing the table, columns, menu and controls. Describe and
 * StyleOf turn that choice into data for the base editor and the branch columns. A filter change
 * goes through PostReload to Reload, which rebuilds the query from Filter and returns to the row
 * by its ID. The weld outlet editor shows no filter and shades cells from definedOutlets_ instead.
 * Copying a branch column writes straight to the database, so the open rows are read again
 * afterwards.
 */
#include "catalogue/ui/mapping_windows.h"

#include "catalogue/material/code_rows.h"
#include "catalogue/ui/branch_columns.h"
#include "catalogue/ui/mapping_frame.h"
#include "core/context.h"
#include "core/messages.h"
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
constexpr char kFindAbbr[] = "Enter Abbr (or beginning of Abbr) to find";
// The part numbers are listed with their family's description, which the join brings; edits go to Matl.
constexpr char kPartnoQuery[] = "SELECT Matl.*, A.[Desc] FROM Matl INNER JOIN Abbr A ON Matl.Abbr = A.Abbr";

// Makes a read-only column. A width of 0 is the default; the ID columns are passed as invisible,
// yet they must stay in the rows because reloads find the user's row by ID.
GridColumn Fixed(ColumnName field, const QString& caption, int width = 0, bool visible = true) {
    return {.field = field, .caption = caption, .width = width, .visible = visible, .readOnly = true};
}

std::vector<CodeTableColumn> Columns(MappingTable which) {
    if (which == MappingTable::AbbrAlt)
        return {{Fixed("Abbr", "Abbr", 95)},
                {Fixed("Desc", "Description", 300)},
                {Fixed("PNGroupName", "Group", 50)},
                {Fixed("ID", "ID", 0, false)}};
    std::vector<CodeTableColumn> columns{
        {Fixed("ListNo", "List #", 0, false)}, {Fixed("Abbr", "Abbr", 95)}, {Fixed("Desc", "Description", 220)}};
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
    // One list, read here, serves both code columns. DISTINCT gives one entry for a code even
    // where Outlets has several rows for it.
    const LookupListPtr codes =
        MakeLookupList("WeldOutlet", {{"WeldOutlet", "Code"}},
                       db.Files().matl->Query("SELECT DISTINCT WeldOutlet FROM Outlets ORDER BY WeldOutlet"));
    return {.name = "frmMappedWeldOutlet",
            .caption = "Mapping Weld Outlets when not defined for a Location in the Weld Outlets Selection table",
            .title = " Weld Outlet Code Mapping",
            .table = "MappedOutlets",
            .key = "WeldOutlet",
            .columns = {{OutletCode("WeldOutlet", "Code", codes), true, true},
                        {OutletCode("MappedWeldOutlet", "Mapped To", codes, 80), true, true},
                        {Fixed("SortOrder", "SortOrder", 0, false)},
                        {Fixed("ID", "ID", 0, false)}},
            .order = "SortOrder, ID",
            .size = {.section = "MappedWeldOutletSettings", .design = {900, 560}, .placeKept = false},
            .kind = WindowKind::Main,
            .fitWidth = false,
            .rowMovesCount = true};
}

// Runs while the base class is still being constructed, so self may be captured here but not used.
// The lambdas call it later, when a menu command or its availability check runs.
CodeTable Describe(const TModDB& db, MappingTable which, MappingWindow* self) {
    if (which == MappingTable::MappedWeldOutlets)
        return WeldOutletMappings(db);
    const bool abbr = which == MappingTable::AbbrAlt;
    // The copy command needs a target branch. A focused branch cell is enough in both windows that
    // have this menu; the abbreviation window also accepts the columns' current branch.
    // CopyFromBranch picks its target by the same distinction, so the two must change together.
    const auto targets = [self] {
        return self->Columns().FocusedBranch() ||
               (self->Which() == MappingTable::AbbrAlt && !self->Columns().CurrentBranch().isEmpty());
    };
    // Wraps a search as a menu action. The PrefixSearch is captured by value, because the
    // temporary passed in is gone by the time the menu runs.
    const auto search = [self](PrefixSearch search) {
        return
            [self, search] { self->Run([self, search] { SearchByPrefix(self->Db().context, self->Rows(), search); }); };
    };
    MenuItems commands{{"mnuPopUpSetCurrentBranchtosameasanotherBranch", kSetSame,
                        [self] { self->Run([self] { self->CopyFromBranch(); }); }, targets},
                       {.name = abbr ? "mnuPopUpAbbrMatlSearch" : "mnuPopUpPartnoMatlSearch",
                        .caption = "Search for Abbr",
                        .run = search({"Abbr", kFindAbbr, "Abbreviation "}),
                        .shortcut = "Ctrl+F"}};
    if (!abbr)
        commands.push_back(
            {.name = "mnuPopUpPartnoSearchforMerrow",
             .caption = "Search for Merrow #",
             .run = search({"Partno", "Enter Merrow number (or beginning of number) to find", "Part number "}),
             .shortcut = "Ctrl+G"});
    return {
        .name = abbr ? "frmAbbrAlt" : "frmPartnoAlt",
        .caption = abbr ? "Abbr Mapping by Fabrication Location" : "Alternate Merrow Part Number by Branch",
        .title = abbr ? " Abbr Mapping" : "  Alternate Merrow Part Number",
        .table = abbr ? "Abbr" : "Matl",
        .query = abbr ? QString() : QString(kPartnoQuery) + " ORDER BY Matl.Partno, Matl.Abbr, Matl.ListNo",
        .key = abbr ? "Abbr" : "ListNo",
        .columns = Columns(which),
        .order = abbr ? "Abbr" : "Partno, Abbr, ListNo",
        .ordered = false,
        .draggable = false,
        .commands = {},
        .size = {.section = abbr ? "AbbrAltSettings" : "PartnoAltSettings", .design = {1000, 600}, .placeKept = false},
        .kind = WindowKind::Main,
        .fitWidth = false,
        .moreCommands = commands};
}

// The weld outlet cells get their colours from DefinedStyle, looked up through self at painting
// time. The prefix differs for each table, and CopyFromBranch relies on "Partno" when it composes
// a column name itself.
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

}  // namespace

// The base editor is constructed first, so TableGrid() can be handed to columns_. The control
// callbacks mention members that are initialised after them, which holds because they run only
// once the user acts on a control.
MappingWindow::MappingWindow(const TModDB& db, MappingTable which)
    : CodeTableEditor(db, Describe(db, which, this)),
      which_(which),
      columns_(db, TableGrid(), StyleOf(which, this)),
      edtLocate_(NewEdit("edtLocate")),
      chkShowAlternates_(NewCheckBox("chkShowAlternates",
                                     which == MappingTable::AbbrAlt ? "Show only items with Alternate abbr"
                                                                    : "Show only items with Alternate numbers",
                                     [this] {
                                         // Turning this box on or off starts from an unfiltered
                                         // list: the search words and the category or group choice
                                         // are cleared before the reload is posted.
                                         edtLocate_->clear();
                                         cboFilter_->setCurrentIndex(0);
                                         PostReload();
                                     })),
      cboFilter_(NewCombo(which == MappingTable::AbbrAlt ? "cbGroup" : "cbCategories",
                          which == MappingTable::AbbrAlt     ? GroupFilterChoices(db)
                          : which == MappingTable::PartnoAlt ? CategoryFilterChoices(db)
                                                             : QStringList(),
                          [this] { PostReload(); })),
      chkSortAbbrSize_(NewCheckBox("chkSortAbbrSize", "Sort by Abbr && Size", [this] {
          // The grid's own sort is emptied so that the ORDER BY chosen in Reload decides the order
          // of the rows.
          View().SortBy({});
          PostReload();
      })) {
    setWindowTitle(which == MappingTable::AbbrAlt     ? "Alternate Abbr"
                   : which == MappingTable::PartnoAlt ? "Alternate Merrow Part Number"
                                                      : "Weld Outlet Selection");
    if (which == MappingTable::AbbrAlt)
        LimitSize(*this, 800, 2152);
    else
        LimitSize(*this, which == MappingTable::PartnoAlt ? 800 : 0, 1614);
    columns_.edited = [this] { MarkEdited(true); };
    columns_.Make();
    // A blank branch cell means no alternate, and is stored as none; also in the columns of a branch added later.
    if (which != MappingTable::MappedWeldOutlets)
        Rows().beforePost = [this](Row& pending) {
            // Goes through the branches as they are at the time of posting, not as they were when
            // the window was made. A branch whose column the row lacks, or whose cell was not
            // assigned in this edit, is passed over and keeps its stored value.
            for (const BranchColumn& branch : columns_.Branches()) {
                const int index = pending.Columns()->Find(ColumnName(branch.field));
                if (index < 0 || !pending.IsAssigned(index))
                    continue;
                const QString text = pending.At(index).ToText().trimmed();
                // A cell holding "  " is stored as null and " AB " as "AB". Filter tests for both
                // null and zero length, so values stored as empty text by other means are still
                // left out.
                pending.SetAt(index, text.isEmpty() ? Value() : Value(text));
            }
            return true;
        };
    if (which == MappingTable::MappedWeldOutlets) {
        TableGrid().setToolTip("Double click to set in Material, Right click for menu");
        // Fills definedOutlets_ from the branch columns, hence after Make().
        ReadDefinedOutlets();
        SetTopBar(Across({Spring(), columns_.Controls()}));
        SetBottomBar(Stack({NewLabel("lblGray",
                                     "Checkboxes with a Gray background will be ignored due to a Weld Outlet "
                                     "assignment already being defined"),
                            NewLabel("lblWhite",
                                     "Checkboxes with a White background  and nothing checked for a "
                                     "particular single character Code will use the defaults of POL, GOL, "
                                     "HD, MOL, BOL or UOL for translated Abbrs")}));
        // The outlet codes have no search, filter or sort; their controls stay the window's, unseen.
        for (QWidget* unused :
             std::initializer_list<QWidget*>{edtLocate_, chkShowAlternates_, cboFilter_, chkSortAbbrSize_}) {
            // No layout takes these controls in this window, so they are given to the window as
            // their parent, which then deletes them as Qt does with children.
            unused->setParent(this);
            unused->hide();
        }
        // What follows builds the search and filter bar, which the weld outlet window does
        // without.
        return;
    }
    QPushButton* go = NewButton("btnGo", "Go", [this] { PostReload(); });
    // Enter in the search box clicks Go, so both ways lead through the same posted reload.
    connect(edtLocate_, &QLineEdit::returnPressed, go, &QPushButton::click);
    QLabel* filter = NewLabel("lblFilter", which == MappingTable::AbbrAlt ? "Limit Group To:" : "Limit Categories To:");
    chkSortAbbrSize_->setVisible(which == MappingTable::PartnoAlt);
    SetTopBar(Stack(
        {Across({chkShowAlternates_, chkSortAbbrSize_, Spring(), filter, cboFilter_}),
         Across({Spring(), NewLabel("lblLocate", "Search in Description:"), edtLocate_, go, columns_.Controls()})}));
    edtLocate_->setMinimumWidth(180);
    // The part numbers show one location or all, never a chosen few; a click on a header sorts by that column
    // in place of family and size.
    if (which == MappingTable::PartnoAlt) {
        findChild<QCheckBox*>("chkMultLoc")->hide();
        View().options.headerSort = true;
        View().events.headerClick = [this](const GridColumn&) { chkSortAbbrSize_->setChecked(false); };
    }
}

// Joins up to three parts: the search words, the alternates box and the category or group choice.
// Parts not in use are left out, and with none in use the condition is empty. The values of the
// words and the choice travel as parameters, while the alternates part has none, so adding its
// text after the words leaves the parameter order intact.
SqlCondition MappingWindow::Filter() const {
    const bool abbr = which_ == MappingTable::AbbrAlt;
    // An item is found by the description of its family.
    SqlCondition condition = SqlWordsClause(db_, abbr ? "[Desc]" : "A.[Desc]", edtLocate_->text());
    if (chkShowAlternates_->isChecked()) {
        // Only the columns that the fabrication branches have, joined without a trailing OR.
        QStringList any;
        for (const BranchColumn& branch : columns_.Branches())
            any << QString("(%1 IS NOT NULL AND LENGTH(%1) > 0)").arg(QuoteName(branch.field));
        // With branch columns Abbr1 and Abbr2 this gives "((Abbr1 test) OR (Abbr2 test))". Without
        // any branch column it gives "0", which SQL takes as false: no row can have an alternate,
        // so none is shown.
        const QString alternates = any.isEmpty() ? "0" : "(" + any.join(" OR ") + ")";
        // The search words are bracketed before the AND, so that an OR among them cannot let rows
        // past the alternates test.
        condition.sql = condition.sql.isEmpty() ? alternates : "(" + condition.sql + ") AND " + alternates;
    }
    return BothConditions(condition, ChoiceFilter(abbr ? "PNGroupName" : "Matl.CatNo", *cboFilter_));
}

void MappingWindow::PostReload() {
    // The reload is queued first and enters Run only when it is taken from the queue, so it is Run
    // that surrounds the actual work and not the control's event.
    PostToSelf(*this, [this] { Run([this] { Reload(); }); });
}

void MappingWindow::Reload() {
    const SqlCondition filter = Filter();
    const QString where = filter.sql.isEmpty() ? QString() : " WHERE " + filter.sql;
    // The ID is noted before the rows are replaced; 0 stands for an empty set. If the new filter
    // leaves that row out, Locate does not find it.
    const int id = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    if (which_ == MappingTable::AbbrAlt) {
        Rows().Reopen("SELECT * FROM Abbr" + where + " ORDER BY Abbr", filter.params);
    } else {
        // Family and list number come first when the box is ticked; otherwise the part number
        // leads, with family and list number settling ties.
        const QString order =
            chkSortAbbrSize_->isChecked() ? "Matl.Abbr, Matl.ListNo" : "Matl.Partno, Matl.Abbr, Matl.ListNo";
        Rows().Reopen(QString(kPartnoQuery) + where + " ORDER BY " + order, filter.params);
    }
    if (id > 0)
        Rows().Locate("ID", id);
}

/// The branch cells of a code that the weld outlet selection already defines for that branch.
void MappingWindow::ReadDefinedOutlets() {
    // Emptied first, so that a definition removed from Outlets since the last reading no longer
    // shades its cell.
    definedOutlets_.clear();
    // The type is written with its namespace because the inherited method Rows() hides the plain
    // name inside this class.
    const korvel::Rows outlets = db_.Files().matl->Query("SELECT * FROM Outlets");
    // Stores one text for each code and branch whose flag is set, such as "W|" followed by the
    // hash of the branch column's name. Several rows of one code add up, since the set ignores
    // repeats.
    for (const Row& outlet : outlets)
        for (const BranchColumn& branch : columns_.Branches())
            if (outlet.Get(ColumnName(branch.field)).ToBool())
                definedOutlets_.insert(outlet.Trimmed("WeldOutlet") + "|" +
                                       QString::number(ColumnName(branch.field).Hash()));
}

// The key must be composed exactly as in ReadDefinedOutlets: trimmed code, a bar, then the hash of
// the column. A row with no code yet is shown white, as are cells without a definition.
std::optional<CellStyle> MappingWindow::DefinedStyle(const GridCell& cell) const {
    const QString code = cell.row.Trimmed("WeldOutlet");
    if (!code.isEmpty() && definedOutlets_.contains(code + "|" + QString::number(cell.column.field.Hash())))
        return CellStyle{.background = QColor(192, 192, 192), .text = Qt::black};
    return CellStyle{.background = Qt::white, .text = Qt::black};
}

void MappingWindow::FormActivate() {
    CodeTableEditor::FormActivate();
    if (which_ == MappingTable::MappedWeldOutlets) {
        // The selection table may have changed while another window was in front, so the
        // definitions are read again and the grid is repainted with them.
        ReadDefinedOutlets();
        TableGrid().Refresh();
    }
    // Outdated columns are rebuilt here and not when the branches change, so the work is done
    // once, when the user comes back to the window.
    if (columns_.Outdated()) {
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, "Loading new data . .");
        // The user stays on his row while the columns of the branches are made anew.
        const int row = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
        // The rows are reopened after the columns are made, and the ID noted above puts the user
        // back on his row.
        columns_.Make();
        ReopenOn(Rows(), row);
    }
}

void MappingWindow::CopyFromBranch() {
    // The command is offered only while it has a branch to set.
    const BranchColumn* target = which_ == MappingTable::AbbrAlt ? columns_.TargetBranch() : columns_.FocusedBranch();
    if (!target)
        return;
    // The names are copied out before the chooser opens, so nothing after the dialog goes through
    // the pointer into the columns.
    const QString targetField = target->field;
    const QString targetWarehouse = target->warehouse;
    const QString code = context_.windows
                             .Open(ChooseLocation{.title = "Populate Warehouse " + targetWarehouse,
                                                  .description = "Enter the Warehouse you wish to copy from:",
                                                  .excludeWarehouse = targetWarehouse,
                                                  .satellites = which_ == MappingTable::PartnoAlt})
                             .trimmed();
    if (code.isEmpty())
        return;
    // A satellite has no column of its own: it reads the one of suffix "1".
    const int sortOrder = db_.Branches().BranchSortOrder(code);
    QString sourceField;
    for (const BranchColumn& branch : columns_.Branches())
        if (branch.warehouse == code)
            sourceField = branch.field;
    // Applies to part numbers alone, where the chooser also offers satellites: a known branch
    // without a column here gets its name composed, so a suffix of "1" gives "Partno1".
    if (sortOrder > 0 && sourceField.isEmpty() && which_ == MappingTable::PartnoAlt)
        sourceField = "Partno" + db_.Branches().BranchColumnOf(sortOrder);
    // Stops on a code unknown to the branch table, and on a known one that has no column in this
    // window. Nothing has been written at this point.
    if (sortOrder <= 0 || sourceField.isEmpty()) {
        context_.prompts.Tell(
            (which_ == MappingTable::AbbrAlt ? "Branch " : "Warehouse ") + code + " not found in tables.", "Problem");
        return;
    }
    const WaitCursor wait;
    // The user stays on the row of the cell he clicked.
    const int row = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    Connection& file = Rows().Database();
    try {
        Transaction transaction(file);
        // Without a WHERE the copy reaches the rows that the present filter hides as well, and it
        // replaces the target's existing values, blanks included. Column names cannot be bound as
        // parameters, so they are quoted.
        file.Execute("UPDATE " + QuoteName(Table().table) + " SET " + QuoteName(targetField) + " = " +
                     QuoteName(sourceField));
        transaction.Commit();
        // Marked only after the commit, so a failed copy does not count as an edit.
        MarkEdited(true);
    } catch (const std::exception& error) {
        context_.prompts.Tell(QString::fromUtf8(error.what()), "Problem");
    }
    // These steps run after a failure too. The change is noted before the catalogue is refreshed,
    // and the window's own rows are reopened last.
    db_.Tables().NoteChanged(ColumnName(Table().table));
    RefreshCatalogue(db_);
    ReopenOn(Rows(), row);
}

void MappingWindow::FormClose() {
    CodeTableEditor::FormClose();
    // The part number window closes without this notice; the other two send it.
    if (which_ != MappingTable::PartnoAlt)
        TellMainWindowClosed(context_);
}

void ProvideMappingWindows(const TModDB& db) {
    // A fresh window each time, so that its columns are those of the branches as they are now.
    const auto windows = std::make_shared<std::map<MappingTable, std::unique_ptr<MappingWindow>>>();
    // The handler shares ownership of the map, so the windows live as long as the handler is
    // registered. There is at most one window for each table.
    db.context.windows.Provide<EditMappingTable>([&db, windows](const EditMappingTable& request) {
        const WaitCursor wait;
        std::unique_ptr<MappingWindow>& window = (*windows)[request.table];
        // The earlier window of this table must be gone before a new one takes its place. If it
        // does not close, the request ends and that window stays.
        if (!CloseAndFree(window))
            return;
        // Concerns part numbers alone, and comes after the closing, so a refused request still
        // leaves no earlier window open.
        if (request.table == MappingTable::PartnoAlt && RefusedInVirtualSession(db.context))
            return;
        window = std::make_unique<MappingWindow>(db, request.table);
        window->Present();
    });
}

}  // namespace korvel
