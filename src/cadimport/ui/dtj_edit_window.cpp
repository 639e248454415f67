/*
 * Lets the user edit the tables that translate a DAT file's codes into the job's own, one grid
 * page for each table of the DTJ file. ProvideDtjEditor answers the request for the window: it
 * builds the editor, asks whether it is usable and shows it modally. The material, pipe and outlet
 * pages also have columns for single warehouses, which are built from the file's own list and
 * rebuilt after a change to it. A panel below the grid adds and removes those warehouses, and the
 * page is locked while the panel is open. The page number decides which table, warehouse list and
 * texts are used, so their orders have to agree.
 */
#include "cadimport/ui/dtj_edit_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "cadimport/translations/dtj_warehouses.h"
#include "cadimport/ui/translation_editor.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/requests/translation_editors.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// These are positions in the list of pages given to OpenFile, so a page added or moved there has
// to be added or moved here too.
enum Page { kMaterial, kPipe, kEndOp, kOutlet, kOrien, kFitType };

// The place of the "Warehouses" band in the bands that Open hands over; band 0 is the fixed one.
// Columns are removed by this number when the warehouse columns are rebuilt.
constexpr int kWarehouseBand = 1;

GridColumn Sized(GridColumn column, int width) {
    column.width = width;
    return column;
}

/// The design program's code, in capitals.
GridColumn Key(ColumnName field, const QString& caption) {
    return Sized(TextColumn(field, caption, true), 80);
}

// Free text is allowed, so a code that is not in the list can still be typed. Columns share the
// list they are given, so new rows in it reach each column that uses it.
GridColumn Lookup(ColumnName field, const QString& caption, LookupListPtr list, int band = 0, int width = 0) {
    return {.field = field,
            .caption = caption,
            .width = width,
            .band = band,
            .list = std::move(list),
            .lookup = {.visibleRows = 20, .freeText = true, .upperCase = true}};
}

// Pages without warehouse columns give nothing. Both the info label and OpenList go by this.
std::optional<DtjList> ListOf(int page) {
    switch (page) {
        case kMaterial: return DtjList::Material;
        case kPipe: return DtjList::Pipe;
        case kOutlet: return DtjList::Outlet;
        default: return std::nullopt;
    }
}

const CellStyle kCadCells{.background = QColor(204, 255, 204)};

// A window that could not be set up still exists but is not usable, so Usable() has to be asked
// before it is shown. The warehouse methods work on the current page and rely on it staying the
// same while the list is open.
class TfrmDTJedit final : public TranslationEditor {
public:
    explicit TfrmDTJedit(const TModDB& db)
        : TranslationEditor("frmDTJedit", "Dat to Job edit, File: " + db.context.folders.dtjFileName,
                            db.context.prompts),
          db_(db),
          context_(db.context) {
        // Returns before the file is opened or a widget is made. The window stays unusable and the
        // user has already been told why.
        if (context_.folders.virtualInstall) {
            ShowInfo(prompts_, "Editing of shared data can not be performed in a Virtual session.",
                     "Not available in Virtual session");
            return;
        }
        // A failure while opening ends up in the flag instead of leaving the constructor.
        usable_ = RunGuarded([this] { Open(); });
    }

    bool Usable() const { return usable_; }

protected:
    void FormShow() override { ShowPage(kMaterial); }

    // The material and pipe pages share the one list abbrs_, whose rows differ between them, so it
    // is filled again each time either page comes up. The lists of the other pages don't change
    // and are filled once in Open.
    void PageShown(int page) override {
        if (page == kMaterial)
            abbrs_->SetRows(CatalogueAbbrs(db_, false));
        else if (page == kPipe)
            abbrs_->SetRows(CatalogueAbbrs(db_, true));
        lblInfo_->setVisible(ListOf(page).has_value());
    }

private:
    // The order matters: the look-up lists get their rows, the file and its pages are opened, the
    // window is built around them, and the warehouse columns come last because they need both the
    // open file and the grids.
    void Open() {
        const Catalogue& tables = db_.Tables();
        endOps_->SetRows(tables.Table(cat::EndOps::kTable));
        outlets_->SetRows(tables.Table(cat::Outlets::kTable));
        oriens_->SetRows(tables.Table(cat::Orientation::kTable));
        const std::vector<GridBand> bands{{.fixed = true}, {.caption = "Warehouses"}};
        // The pages stand in the order of the Page enum. The queries take all columns, so the
        // warehouse columns come along with the rows and BuildWarehouseColumns can find them by
        // name. The pages without warehouses are given no bands.
        OpenFile(context_.folders.dataFolder + context_.folders.dtjFileName,
                 {{"Material",
                   "Material",
                   "SELECT * FROM Abbr ORDER BY PCPabbr",
                   {Key("PCPabbr", "DAT Abbr"), Lookup("abbr", "Default Abbr", abbrs_, 0, 100),
                    CadColumn(Lookup("CadAbbr", "Cad Abbr", abbrs_, 0, 100)), Sized(TextColumn("Size1", "Size1"), 50)},
                   "Add Abbr",
                   "PCPabbr",
                   "abbr",
                   bands},
                  {"Pipe",
                   "Pipe",
                   "SELECT * FROM PipeAbbr ORDER BY PCPabbr",
                   {Key("PCPabbr", "DAT"), Lookup("abbr", "Default", abbrs_, 0, 100)},
                   "Add Pipe",
                   "PCPabbr",
                   "abbr",
                   bands},
                  {"EndOp",
                   "EndOp",
                   "SELECT * FROM EndOp ORDER BY PCPEndOp",
                   {Key("PCPEndOp", "DAT EndOp"), Lookup("EndOp", "Korvel EndOp", endOps_, 0, 120)},
                   "Add EndOp",
                   "PCPEndOp",
                   "EndOp"},
                  {"Outlet",
                   "Outlet",
                   "SELECT * FROM Outlet ORDER BY PCPOutlet",
                   {Key("PCPOutlet", "DAT"), Lookup("WeldOutlet", "Default", outlets_, 0, 100)},
                   "Add Outlet",
                   "PCPOutlet",
                   "WeldOutlet",
                   bands},
                  {"Orien",
                   "Orien",
                   "SELECT * FROM Orien ORDER BY PCPOrien",
                   {Key("PCPOrien", "DAT Orien"), Lookup("Orien", "Korvel Orien", oriens_, 0, 120)},
                   "Add Orien",
                   "PCPOrien",
                   "Orien"},
                  {"FitType",
                   "FitType EndOp",
                   "SELECT * FROM FitTypeEndOp ORDER BY PCPFitType",
                   {Key("PCPFitType", "DAT Fitting Type"), Lookup("EndOp", "Korvel EndOp", endOps_, 0, 120)},
                   "Add FitType",
                   "PCPFitType",
                   "EndOp"}});
        BuildWindow();
        for (const DtjList list : {DtjList::Material, DtjList::Pipe, DtjList::Outlet})
            BuildWarehouseColumns(list);
    }

    // Colours the column's cells, except that the focused cell gets no style from here and so
    // keeps the grid's own look.
    static GridColumn CadColumn(GridColumn column) {
        column.style = [](const GridCell& cell) -> std::optional<CellStyle> {
            if (cell.focused)
                return std::nullopt;
            return kCadCells;
        };
        return column;
    }

    // The way back from ListOf. The return at the end is there for a value outside the enum.
    static int PageOf(DtjList list) {
        switch (list) {
            case DtjList::Material: return kMaterial;
            case DtjList::Pipe: return kPipe;
            case DtjList::Outlet: return kOutlet;
        }
        return kMaterial;
    }

    // Brings the page's warehouse columns in line with the file. The old ones are removed first,
    // so it can be called again after each warehouse added or removed without doubling columns.
    void BuildWarehouseColumns(DtjList list) {
        // Indexed by the list's value, as are the titles and questions further down. All of them
        // need the order material, pipe, outlet.
        static const char* const setups[] = {"Abbr Table setup", "Pipe Table setup", "Outlet Table setup"};
        Progress& progress = context_.progress;
        std::optional<ProgressScope> notice;
        if (list != DtjList::Material)
            notice.emplace(progress, "Loading DTJ");
        progress.SetStatus("Setting tables . .", 1);
        progress.SetStatus(setups[static_cast<int>(list)], 2);
        // Clears the three status texts on every way out, including an exception.
        const Finally clear([&progress] {
            progress.SetStatus({}, 1);
            progress.SetStatus({}, 2);
            progress.SetStatus({}, 3);
        });
        const int page = PageOf(list);
        GridView& view = GridOf(page).Level();
        view.RemoveColumns([](const GridColumn& column) { return column.band == kWarehouseBand; });
        const int width = list == DtjList::Outlet ? 50 : 60;
        // Outlet columns choose from the weld outlets. The other two choose from the
        // abbreviations, which PageShown keeps fitting to the page.
        LookupListPtr values = list == DtjList::Outlet ? outlets_ : abbrs_;
        const auto column = [&](const QString& field, const QString& caption) {
            GridColumn added = Lookup(ColumnName(field), caption, values, kWarehouseBand);
            added.minWidth = width;
            added.width = width + 10;
            added.headerStyle = {};
            added.align = Qt::AlignCenter;
            return added;
        };
        // The larger of 0 and the count is taken below because a negative count would turn into a
        // huge unsigned number and lift the limit. With five warehouses and three branches the
        // last two get no column.
        std::vector<DtjWarehouse> warehouses = DtjWarehouses(File(), list);
        // No more columns than the catalogue has branches.
        if (const auto branches = static_cast<std::size_t>(std::max(0, db_.Branches().BranchCount()));
            warehouses.size() > branches)
            warehouses.resize(branches);
        for (const DtjWarehouse& warehouse : warehouses) {
            progress.SetStatus("Location: " + warehouse.code, 3);
            const QStringList fields = DtjOverrideColumns(list, warehouse.suffix);
            // A column that the table doesn't have is passed over, so the grid never gets a field
            // without data behind it.
            if (!Table(page).Columns() || Table(page).Columns()->Find(ColumnName(fields.front())) < 0)
                continue;
            // The first name is the warehouse's own code column. For materials the last name is
            // its Cad column, which is set beside it in the Cad colour.
            view.AddColumn(column(fields.front(), warehouse.code));
            if (list == DtjList::Material)
                view.AddColumn(CadColumn(column(fields.back(), "Cad:" + warehouse.code)));
        }
    }

    // Makes all the widgets at once, with the warehouse panel and its combo box hidden. OpenList
    // and OfferWarehouses show them, and CloseList hides them again.
    void BuildWindow() {
        lblInfo_ = NewLabel("lblInfo", "Click here to Add/Remove Warehouses");
        lblInfo_->setCursor(Qt::PointingHandCursor);
        OnMouseDown(lblInfo_, [this] { OpenList(); });
        lblListTitle_ = NewHeading("lblListTitle");
        lbxWarehouses_ = NewList("lbxWarehouses");
        OnSelectionChanged(lbxWarehouses_, [this] { RefreshRemove(); });
        cbxWarehouse_ = NewCombo("cbxWarehouse");
        // The activated signal comes only from the user's own choice, so filling the box and
        // resetting its index in OfferWarehouses adds nothing.
        QObject::connect(cbxWarehouse_, &QComboBox::activated, this, [this](int) { AddChosen(); });
        // Escape takes the choice away; the list stays open.
        const auto escaped = [this](QEvent& event) {
            if (event.type() != QEvent::KeyPress || static_cast<QKeyEvent&>(event).key() != Qt::Key_Escape)
                return false;
            cbxWarehouse_->hidePopup();
            lbxWarehouses_->setFocus();
            cbxWarehouse_->setVisible(false);
            return true;
        };
        // The open popup is a widget of its own and gets the keys while it is showing, so the box
        // and its view are both watched.
        WatchEvents(cbxWarehouse_, escaped);
        WatchEvents(cbxWarehouse_->view(), escaped);
        btnRemove_ = NewButton("btnRemove", "Remove", [this] { RemoveFocused(); });
        pnlList_ =
            Panel("pnlList",
                  Stack({lblListTitle_, "Branch Code", lbxWarehouses_,
                         Across({NewButton("btnAddWhse", "Add Whse", [this] { OfferWarehouses(); }), cbxWarehouse_,
                                 btnRemove_, Spring(), NewButton("btnListDone", "Done", [this] { CloseList(); })})}));
        pnlList_->setVisible(false);
        pnlList_->setMaximumHeight(260);
        cbxWarehouse_->setVisible(false);
        Build(NewHeading("lblHeading", "Dat To Job Edit"),
              Panel("pnlBottom", Stack({pnlList_, Across({lblInfo_, Spring(), NewButton("btnDone", "Done", [this] {
                                                              Finish(Answer::Ok);
                                                          })})})));
        setMaximumWidth(1076);
        resize(450, 640);
    }

    // May be called only on a page that has warehouses, since the value is taken without a test.
    // OpenList makes sure of that, and with the page selectors disabled the page stays the same
    // until the list is closed.
    DtjList ShownList() const { return *ListOf(CurrentPage()); }

    void OpenList() {
        if (!ListOf(CurrentPage()) || pnlList_->isVisible())
            return;
        GridOf(CurrentPage()).setFocus();
        // An entry still being edited has to be stored first, because adding or removing a
        // warehouse works on the same table. If it can't be stored, the list stays shut and the
        // user stays in the grid.
        if (!GridOf(CurrentPage()).Post())
            return;
        static const char* const titles[] = {"Material Warehouse Assignments", "Pipe Warehouse Assignments",
                                             "Outlet Warehouse Assignments"};
        lblListTitle_->setText(titles[static_cast<int>(ShownList())]);
        FillList();
        // The page is locked before the panel shows, so neither the rows nor the page can change
        // under the open list.
        SetPageEnabled(false);
        pnlList_->setVisible(true);
    }

    // Fills the list box and warehouses_ together, so that a row number means the same in both;
    // RefreshRemove and RemoveFocused rely on that. The given code is selected, or the first row
    // if it isn't found.
    void FillList(const QString& select = {}) {
        lbxWarehouses_->clear();
        warehouses_ = DtjWarehouses(File(), ShownList());
        for (const DtjWarehouse& warehouse : warehouses_)
            lbxWarehouses_->addItem(warehouse.code);
        int row = 0;
        for (int i = 0; i < static_cast<int>(warehouses_.size()); ++i)
            if (warehouses_[i].code == select)
                row = i;
        if (!warehouses_.empty())
            lbxWarehouses_->setCurrentRow(std::min(row, static_cast<int>(warehouses_.size()) - 1));
        // Called directly as well, since an empty list selects nothing and so may send no signal.
        RefreshRemove();
    }

    // Remove is offered only for a row that has a code. In any other case the button is disabled
    // and loses the code from its caption.
    void RefreshRemove() {
        const int row = lbxWarehouses_->currentRow();
        const bool chosen = row >= 0 && row < static_cast<int>(warehouses_.size()) && !warehouses_[row].code.isEmpty();
        btnRemove_->setEnabled(chosen);
        btnRemove_->setText(chosen ? "Remove " + warehouses_[row].code : "Remove");
    }

    // The selector of the current page stays disabled even when the others come back, since that
    // page is already showing.
    void SetPageEnabled(bool enabled) {
        PagePanel(CurrentPage()).setEnabled(enabled);
        for (int page = 0; page < PageCount(); ++page)
            Selector(page).setEnabled(enabled && page != CurrentPage());
        lblInfo_->setEnabled(enabled);
    }

    void OfferWarehouses() {
        cbxWarehouse_->clear();
        cbxWarehouse_->addItems(DtjWarehouseChoices(db_, File(), ShownList()));
        // With nothing preselected, the box doesn't show a warehouse the user hasn't chosen.
        cbxWarehouse_->setCurrentIndex(-1);
        cbxWarehouse_->setVisible(true);
        cbxWarehouse_->showPopup();
    }

    void AddChosen() {
        // The code is the first four characters of the choice, less any blanks: "ABC Main" gives
        // "ABC".
        const QString code = cbxWarehouse_->currentText().left(4).trimmed();
        if (code.isEmpty())
            return;
        bool added = false;
        // There are two ways to fail: an error ends the method here, while a plain false means
        // that the file has no free slot for another warehouse. In both cases the list stays open.
        if (!RunGuarded([&] { added = AddDtjWarehouse(File(), ShownList(), code); }))
            return;
        if (!added) {
            ShowInfo(prompts_, "No more slots to add another\r\nContact Technical support for a programming change",
                     "LIMIT REACHED");
            return;
        }
        // The columns are rebuilt while the page is still known to have warehouses, and the list
        // is closed after them, which unlocks the page and returns the focus to the grid.
        BuildWarehouseColumns(ShownList());
        FillList(code);
        CloseList();
    }

    // Only the first four characters of a branch's warehouse are compared, since AddChosen cuts a
    // code to that length as well; case doesn't matter. Without a match the name is empty and the
    // question shows the code alone.
    QString BranchName(const QString& code) const {
        for (const Row& branch : db_.Tables().Table(cat::Branches::kTable))
            if (branch.Trimmed(cat::Branches::Warehouse).left(4).compare(code, Qt::CaseInsensitive) == 0)
                return branch.Trimmed(cat::Branches::Name);
        return {};
    }

    // Checks the row just as RefreshRemove does, then asks before anything is deleted.
    void RemoveFocused() {
        const int row = lbxWarehouses_->currentRow();
        if (row < 0 || row >= static_cast<int>(warehouses_.size()) || warehouses_[row].code.isEmpty())
            return;
        const DtjWarehouse warehouse = warehouses_[row];
        static const char* const questions[] = {"Delete specific Material Warehouse ",
                                                "Delete specific Pipe Warehouse ", "Delete specific Outlet Warehouse "};
        if (!prompts_.Confirm(
                questions[static_cast<int>(ShownList())] + warehouse.code + " : " + BranchName(warehouse.code),
                "Confirmation"))
            return;
        const int page = CurrentPage();
        // An empty table has no current row to come back to, so the id is asked for only when
        // there are rows.
        DataSet& table = Table(page);
        // Every row is read again, and the user goes on from the row he was on.
        const std::optional<RowId> focused = table.IsEmpty() ? std::nullopt : std::optional(table.CurrentId());
        // The removal comes first, then the reading, then the step back to the remembered row,
        // which has to exist in the fresh rows. If any of these fails, the columns and the list
        // are left as they were.
        if (!RunGuarded([&] {
                const WaitCursor wait;
                RemoveDtjWarehouse(File(), ShownList(), warehouse.suffix);
                table.Requery();
                if (focused)
                    table.GoTo(*focused);
            }))
            return;
        BuildWarehouseColumns(ShownList());
        FillList();
        // The selection stays at the same position, or goes to the new last row: after the last of
        // three is removed, row 2 becomes row 1. An emptied list gives -1, which selects nothing.
        lbxWarehouses_->setCurrentRow(std::min(row, lbxWarehouses_->count() - 1));
        RefreshRemove();
    }

    // The page is enabled before the focus is set, because a disabled widget can't take it.
    void CloseList() {
        pnlList_->setVisible(false);
        cbxWarehouse_->setVisible(false);
        SetPageEnabled(true);
        GridOf(CurrentPage()).setFocus();
    }

    // Held by reference, so the database and its context have to outlive the window.
    const TModDB& db_;
    const Context& context_;
    bool usable_ = false;
    // The four look-up lists exist before the constructor's body runs, so Open can hand them to
    // columns and fill them in any order.
    LookupListPtr abbrs_ = MakeLookupList("Abbr", {{"Abbr"}, {"Desc", "Description"}});
    LookupListPtr endOps_ = MakeLookupList("EndOp", {{"EndOp"}, {"Desc", "Description"}});
    LookupListPtr outlets_ = MakeLookupList("WeldOutlet", {{"WeldOutlet", "Outlet"}, {"Desc", "Description"}});
    LookupListPtr oriens_ = MakeLookupList("Orien", {{"Orien"}, {"Desc", "Description"}});
    // The warehouses behind the rows of lbxWarehouses_, in the same order. FillList is the one
    // place that sets them.
    std::vector<DtjWarehouse> warehouses_;
    QLabel* lblInfo_ = nullptr;
    QLabel* lblListTitle_ = nullptr;
    QListWidget* lbxWarehouses_ = nullptr;
    QComboBox* cbxWarehouse_ = nullptr;
    QPushButton* btnRemove_ = nullptr;
    QWidget* pnlList_ = nullptr;
};

}  // namespace

// Only registers the handler; each request builds an editor of its own. The handler keeps a
// reference to db, which therefore has to live as long as requests can come in.
void ProvideDtjEditor(const TModDB& db) {
    db.context.windows.Provide<EditDtjTable>([&db](const EditDtjTable&) {
        // Declared outside the inner block so that the loading notice and the wait cursor are gone
        // before the window is shown, while the editor lives on until it is closed.
        std::unique_ptr<TfrmDTJedit> editor;
        {
            const ProgressScope notice(db.context.progress, "Loading DTJ");
            const WaitCursor wait;
            editor = std::make_unique<TfrmDTJedit>(db);
        }
        if (!editor->Usable())
            return;
        TellOfTemporaryChange(db.context.prompts);
        editor->ShowModal();
    });
}

}  // namespace korvel
