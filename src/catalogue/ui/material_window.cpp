/*
 * Runs the material administration window, where seven grids edit the catalogue tables of the
 * material file. A table of specs gives each grid its rows, and the panels holding them are laid
 * out by hand on one board. Commands go through Run, which posts the grid's open edit, calls the
 * command, then hands the change marks in marks_ to MarkEdited and clears them. Rows altered
 * behind a grid's back are read again by the narrowest query that covers them. Closing posts what
 * is pending before it carries new list numbers onward. The last function registers handlers that
 * make the windows on first request and keep them afterwards.
 */
#include "catalogue/ui/material_window.h"

#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QTimer>

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/code_changes.h"
#include "catalogue/material/code_rows.h"
#include "catalogue/material/item_scans.h"
#include "catalogue/material/list_no_carry.h"
#include "catalogue/material/size_rows.h"
#include "catalogue/material/spanish_exchange.h"
#include "catalogue/ui/assembly_windows.h"
#include "catalogue/ui/dictionary_window.h"
#include "catalogue/ui/material_commands.h"
#include "catalogue/ui/material_views.h"
#include "catalogue/ui/sizes_window.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/requests/report_options.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "platform/ui/placement.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kSettings[] = "Settings";
constexpr char kHotHint[] = "Click to turn on automatic selection on NEW material additions";
constexpr Column<int> kId{"ID"};

// Ties a grid to its database table. The name goes into the object names of the grid, its heading
// and its panel, and order is the column that the rows are sorted by.
struct TableSpec {
    MatlGrid grid;
    const char* name;
    const char* table;
    ColumnName key;
    const char* order;
};

// The order of these entries matters. MakeTables fills tables_ in this order, SideNeeds then
// indexes tables_ by the value of MatlGrid, and ApplyItemQuery takes entry 0 as the items. A new
// entry must therefore stand at the position of its enumerator.
constexpr TableSpec kTables[] = {
    {MatlGrid::Matl, "Matl", "Matl", "Abbr", "ListNo"},
    {MatlGrid::Cat, "Cat", "Categories", "CatName", "CatNo"},
    {MatlGrid::Group, "Group", "GroupTypes", "GroupName", "SortOrder"},
    {MatlGrid::Abbr, "Abbr", "Abbr", "Abbr", "ListNo"},
    {MatlGrid::Kind, "Kind", "Kinds", "Kind", "SortOrder"},
    {MatlGrid::Type, "Type", "Types", "Type", "SortOrder"},
    {MatlGrid::Finish, "Finish", "Finishes", "Finish", "SortOrder"},
};

// ID is the second sort key, so rows that share an order value keep a fixed sequence from one
// query to the next. For Cat the rows come by CatNo and, within equal numbers, by ID.
QString OrderedQuery(const TableSpec& spec) {
    return QString("SELECT * FROM %1 ORDER BY %2, ID").arg(QuoteName(spec.table), spec.order);
}

}  // namespace

TfrmMatl::TfrmMatl(const TModDB& db)
    : CatalogueEditor(db, "frmMatl", "Material Administration", {kSettings, "Material", {1014, 752}}) {
    SetHelpPage("Material.htm");
    // The numbers as they stand now are the ones that the shop data is filed under.
    MarkListNosAsFiled(db_, marks_);
    // The grids have to exist before LayOut, which puts them into panels. The commands come last
    // because they take the finished window.
    MakeTables();
    LayOut();
    commands_ = std::make_unique<MaterialCommands>(*this);
    // Minimised, it takes its sizes and printing windows out of sight with it.
    WatchEvents(this, [this](QEvent& event) {
        if (event.type() == QEvent::WindowStateChange && isMinimized()) {
            // The sizes window is made only on demand, so it may not exist yet.
            if (sizes_)
                sizes_->hide();
            // btnPrint_ doubles as the sign that this run offers the printing window. Without the
            // button there is nobody to answer the request.
            if (btnPrint_)
                context_.windows.Open(PrintMaterial{PrintMaterial::Action::Hide});
        }
        return false;
    });
}

TfrmMatl::~TfrmMatl() = default;

void TfrmMatl::MakeTables() {
    Connection& file = *db_.Files().matl;
    for (const TableSpec& spec : kTables) {
        // The data set and the grid are held by pointer, so the pointers bound and captured
        // further down stay good when the Table is moved into tables_.
        Table table{spec.grid, spec.name, spec.table, spec.key};
        // A program that is ending opens nothing long: the grids stay empty.
        table.rows = std::make_unique<DataSet>(
            file, context_.flags.terminateDue ? QString("SELECT * FROM %1 WHERE ID IS NULL").arg(QuoteName(spec.table))
                                              : OrderedQuery(spec));
        table.view = new Grid(QString("grd") + spec.name, this);
        tables_.push_back(std::move(table));
    }
    // Set before any grid can post, so that an item row goes through CompleteItemRow on its way to
    // the file. The hook itself does not refuse a row: it returns true whenever the completion
    // returns.
    RowsOf(MatlGrid::Matl).beforePost = [this](Row& item) {
        CompleteItemRow(db_, item);
        return true;
    };
    // A file opened read-only makes all seven grids read-only, since the one flag goes to every
    // view.
    const bool editable = !file.IsReadOnly();
    for (Table& table : tables_) {
        GridView& view = table.view->AddLevel(MaterialView(*this, table.grid, editable));
        view.Bind(table.rows.get());
        // Leaving a grid stores what was typed in it.
        table.view->exited = [grid = table.view] { RunGuarded([grid] { grid->Post(); }); };
        // The grid's identifier is captured by value. The loop's reference is gone by the time the
        // handler runs.
        table.view->entered = [this, grid = table.grid] { MarkActiveGrid(grid); };
    }
    MarkActiveGrid(std::nullopt);
}

// With no value, the comparison below is false for every table, so all the headers take the
// inactive style. That is the state at the start, while the window is inactive and while a
// template is edited.
void TfrmMatl::MarkActiveGrid(std::optional<MatlGrid> grid) {
    activeGrid_ = grid;
    for (Table& table : tables_)
        MarkHeader(*table.view, table.grid == grid);
}

// Builds one panel of heading and grid on the board and stores it in the table. A panel made with
// withHot must be one of the six listed below, which leaves out Matl: the search for its name
// would otherwise run past the end.
void TfrmMatl::NewPanel(Table& table, const QString& caption, bool withHot) {
    static const std::map<MatlGrid, const char*> kResizeNames = {
        {MatlGrid::Matl, "shpMatlResize"},    {MatlGrid::Abbr, "shpAbbrResize"}, {MatlGrid::Cat, "shpCatResize"},
        {MatlGrid::Group, "shpGroupResize"},  {MatlGrid::Kind, "shpKindResize"}, {MatlGrid::Type, "shpTypesResize"},
        {MatlGrid::Finish, "shpFinishResize"}};
    QLabel* title = NewHeading(qPrintable("lbl" + table.name), caption);
    LayoutItems heading{title, Spring()};
    if (withHot) {
        // The two arrays run in parallel. Type stands at index 3 in grids, so its button is named
        // imgHotTypes.
        const QString names[] = {"Cats", "Groups", "Kinds", "Types", "Finishes", "Abbrs"};
        const MatlGrid grids[] = {MatlGrid::Cat,  MatlGrid::Group,  MatlGrid::Kind,
                                  MatlGrid::Type, MatlGrid::Finish, MatlGrid::Abbr};
        const int index = static_cast<int>(std::ranges::find(grids, table.grid) - std::begin(grids));
        table.hot = NewButton(qPrintable("imgHot" + names[index]), "HOT");
        table.hot->setCheckable(true);
        // New buttons start checked, so every classification is hot when the window is first made.
        // Hot() reads the checked state, not the caption.
        table.hot->setChecked(true);
        table.hot->setToolTip(kHotHint);
        table.hot->setCursor(Qt::PointingHandCursor);
        // The width is measured on the longer of the two captions, so the button does not change
        // size when it is clicked.
        table.hot->setFixedWidth(table.hot->fontMetrics().horizontalAdvance("UNHOT") + 16);
        QPushButton* hot = table.hot;
        OnClick(hot, [hot] { hot->setText(hot->isChecked() ? "HOT" : "UNHOT"); });
        if (table.grid == MatlGrid::Abbr) {
            chkShowSpanish_ =
                NewCheckBox("chkShowSpanish", "Show Spanish", [this] { ShowSpanish(chkShowSpanish_->isChecked()); });
            btnExportLanguage_ = NewButton("btnExportLanguage", "Export",
                                           [this] { Run(GridOf(MatlGrid::Abbr), [this] { ExportSpanish(); }); });
            btnImportLanguage_ = NewButton("btnImportLanguage", "Import",
                                           [this] { Run(GridOf(MatlGrid::Abbr), [this] { ImportSpanish(); }); });
            // They appear only while the Spanish columns are shown; ShowSpanish turns them on and
            // off.
            btnExportLanguage_->hide();
            btnImportLanguage_->hide();
            // The heading holds the title and a spring at this point. Inserting before the last
            // item puts these controls next to the title, while the HOT button added afterwards
            // lands at the right edge.
            heading.insert(heading.end() - 1, {chkShowSpanish_, btnExportLanguage_, btnImportLanguage_});
        }
        heading.push_back(hot);
    }
    table.panel = Panel(qPrintable("drgPnl" + table.name), Stack({Across(heading), Grow(table.view)}));
    // The panel becomes a child of the board, not of a layout. Its geometry is set by
    // LayoutPanels, in the board's coordinates.
    table.panel->setParent(board_);
    // The panel is dragged by its heading.
    MakeMovable(table.panel, title, kResizeNames.at(table.grid));
}

void TfrmMatl::LayOut() {
    chkCopy_ = NewCheckBox("chkCopy", "Copy");
    chkCopy_->setToolTip("Copy material on add");
    chkRangeSizes_ = NewCheckBox("chkRangeSizes", "Show RangeSizes", [this] { ShowOptionalColumns(); });
    chkShowMerrow_ = NewCheckBox("chkShowMerrow", "Show Merrow", [this] { ShowOptionalColumns(); });
    chkShowBrennic_ = NewCheckBox("chkShowBrennic", "Show Brennic", [this] { ShowOptionalColumns(); });
    chkMerrowSpecial_ = NewCheckBox("chkMerrowSpecial", "Merrow Special only",
                                    [this] { Run(GridOf(MatlGrid::Matl), [this] { ApplyItemQuery(); }); });
    LayoutItems bar{
        chkCopy_,
        chkRangeSizes_,
        chkShowMerrow_,
        chkShowBrennic_,
        chkMerrowSpecial_,
        Spring(),
        NewButton("btnBrennic", "Brennic", [this] { Run(GridOf(MatlGrid::Matl), [this] { ImportBrennicNames(); }); }),
        NewButton("btnHangers", "Hangers", [this] { OpenHangers(); }),
        NewButton("btnSelect", "Sizes", [this] { OpenSizes(); })};
    // The pointer stays null when no printing window is offered, and the rest of the class tests
    // it before sending a PrintMaterial request.
    if (context_.windows.Offers<PrintMaterial>()) {
        btnPrint_ = NewButton("btnPrint", "Print", [this] { context_.windows.Open(PrintMaterial{}); });
        bar.push_back(btnPrint_);
    }
    bar.push_back(VersionLabel());

    // The board must exist before the first NewPanel call, which makes it the parent of the panel.
    board_ = new QWidget;
    board_->setObjectName("pnlPanels");
    board_->setMinimumSize(400, 420);
    NewPanel(TableOf(MatlGrid::Matl), " Material", false);
    NewPanel(TableOf(MatlGrid::Abbr), " Abbreviation Descriptions", true);
    for (const auto& [grid, caption] : {std::pair(MatlGrid::Cat, " Categories"), std::pair(MatlGrid::Group, " Groups"),
                                        std::pair(MatlGrid::Kind, " Kinds"), std::pair(MatlGrid::Type, " Types"),
                                        std::pair(MatlGrid::Finish, " Finishes")})
        NewPanel(TableOf(grid), caption, true);
    pnlSplit_ = new SplitBar("pnlSplit", board_);
    pnlSplit_->moved = [this](int top) {
        // A bar reports its top within the board, but splitTop_ is kept in window coordinates.
        // With the board 60 below the window's top, a bar dragged to 300 is stored as 360.
        splitTop_ = top + BoardInWindow().top();
        LayoutPanels();
    };
    const char* sideNames[] = {"pnlSplitGroup", "pnlSplitKind", "pnlSplitType", "pnlSplitFinish"};
    for (int index = 0; index < kSideSplits; ++index) {
        sideSplits_[index] = new SplitBar(sideNames[index], board_);
        sideSplits_[index]->moved = [this, index](int top) {
            // Same conversion as for the main splitter. LayoutPanels may move the value again if
            // the panels would not fit, and stores what it settled on.
            sideTops_[index] = top + BoardInWindow().top();
            LayoutPanels();
        };
    }
    // The panels are outside any layout, so nothing but this handler makes them follow a change in
    // the board's size.
    WatchEvents(board_, [this](QEvent& event) {
        if (event.type() == QEvent::Resize)
            LayoutPanels();
        return false;
    });
    SetBody(Stack({Across(bar), Grow(board_)}), 4);
}

// The board's rectangle in window coordinates, the system in which the splitter positions are
// kept. LayoutPanels subtracts its top left corner again before it places a widget.
QRect TfrmMatl::BoardInWindow() const {
    return {board_->mapTo(this, QPoint(0, 0)), board_->size()};
}

// The classification tables are short: their panels are as wide as their longest name needs, and as high as a
// heading and three rows, in whatever fonts the desktop gives.
std::pair<int, int> TfrmMatl::SideNeeds() const {
    // Both results are maxima over the five side panels, so that one width and one minimum height
    // suit them all.
    int width = 0;
    int height = 0;
    for (const MatlGrid side : {MatlGrid::Cat, MatlGrid::Group, MatlGrid::Kind, MatlGrid::Type, MatlGrid::Finish}) {
        // Relies on tables_ being in the order of the enumerators.
        const Table& table = tables_[static_cast<std::size_t>(side)];
        const Grid& grid = *table.view;
        const QMargins margins = table.panel->layout()->contentsMargins();
        const int frame = 2 * grid.frameWidth();
        // Room for the vertical scroll bar is counted whether or not it is showing, so its
        // appearance does not cover part of the last column.
        width = std::max(width, grid.Layout().WholeWidth() + frame + grid.verticalScrollBar()->sizeHint().width() +
                                    margins.left() + margins.right());
        // Item 0 of the panel's layout is the heading and the grid comes below it, so the one
        // spacing between them is counted too.
        height = std::max(height, margins.top() + margins.bottom() + table.panel->layout()->spacing() +
                                      table.panel->layout()->itemAt(0)->sizeHint().height() +
                                      grid.Layout().HeadingHeight() + 3 * grid.Layout().LineHeight() + frame);
    }
    return {width, height};
}

void TfrmMatl::LayoutPanels() {
    // A hidden window has no settled geometry to work from. Writing back positions computed from
    // it would replace the splitter positions that the user chose.
    if (!isVisible() || !isEnabled())
        return;
    const QRect board = BoardInWindow();
    const auto [sideNeed, sideRoom] = SideNeeds();
    const MaterialPanels places = PlaceMaterialPanels({size(), board, splitTop_, sideTops_, sideNeed, sideRoom});
    // The positions actually used are stored back, so a splitter dragged too far, or a saved value
    // that does not suit the present window, continues from where it really stands.
    splitTop_ = places.splitTop;
    sideTops_ = places.sideTops;
    const QPoint origin = board.topLeft();
    // The places are in window coordinates and setGeometry wants the board's. With the board's
    // corner at (4, 60), a panel at (4, 60) goes to (0, 0).
    TableOf(MatlGrid::Matl).panel->setGeometry(places.items.translated(-origin));
    TableOf(MatlGrid::Abbr).panel->setGeometry(places.abbrs.translated(-origin));
    pnlSplit_->setGeometry(places.split.translated(-origin));
    const MatlGrid sides[] = {MatlGrid::Cat, MatlGrid::Group, MatlGrid::Kind, MatlGrid::Type, MatlGrid::Finish};
    for (int index = 0; index < kSidePanels; ++index)
        TableOf(sides[index]).panel->setGeometry(places.sides[index].translated(-origin));
    for (int index = 0; index < kSideSplits; ++index)
        sideSplits_[index]->setGeometry(places.sideSplits[index].translated(-origin));
}

// Runs the item query afresh, filtered or whole, and returns to the item that was current. If the
// filter leaves that item out, Locate has nothing to find.
void TfrmMatl::ApplyItemQuery() {
    const WaitCursor wait;
    const Grid::Freeze freeze(GridOf(MatlGrid::Matl));
    DataSet& items = RowsOf(MatlGrid::Matl);
    // The ID is read before the query is reopened, because the current row goes with the old
    // result. An empty grid leaves a null value, and no row is then looked for.
    const Value current = items.IsEmpty() ? Value() : items.Get(kId);
    // VAL reads the leading digits of a text, so the filter keeps codes that do not begin with a
    // number other than zero: "AB12" gives 0 and stays, "12AB" gives 12 and goes. The length test
    // drops empty codes, which also give 0. Assemblies and items of the no-fitting family are left
    // out.
    if (chkMerrowSpecial_->isChecked())
        items.Reopen(
            "SELECT * FROM Matl WHERE VAL(Partno) = 0 AND LEN(Partno) > 0 AND NOT Assembly AND NOT "
            "(Abbr = ?) ORDER BY ListNo, ID",
            {db_.Material().noFittingAbbr});
    else
        items.Reopen(OrderedQuery(kTables[0]));
    if (!current.IsNull())
        items.Locate(kId, current);
}

void TfrmMatl::ShowOptionalColumns() {
    GridView& items = GridOf(MatlGrid::Matl).Level();
    items.Column("colMatRangeSizes").visible = chkRangeSizes_->isChecked();
    items.Column("colMatPartno").visible = chkShowMerrow_->isChecked();
    items.Column("colMatBrennic").visible = chkShowBrennic_->isChecked();
    GridOf(MatlGrid::Matl).Refresh();
    // ReadSettings calls this too, possibly while the window is not yet visible, and the focus is
    // then left alone.
    if (isVisible())
        GridOf(MatlGrid::Matl).setFocus();
}

void TfrmMatl::ReadSettings() {
    const Settings& settings = context_.settings;
    chkRangeSizes_->setChecked(settings.ReadBool(kSettings, "MaterialRangeSizes", false));
    chkShowMerrow_->setChecked(settings.ReadBool(kSettings, "MaterialMerrow", true));
    chkShowBrennic_->setChecked(settings.ReadBool(kSettings, "MaterialBrennic", false));
    // In window coordinates, as the splitter handler keeps it. The value is taken as read, and
    // LayoutPanels fits it to the window.
    splitTop_ = settings.ReadInteger(kSettings, "MaterialSplitTop", 416);
    ShowOptionalColumns();
}

// Copy, the Merrow Special filter and the side splitters are not saved. The first two last as long
// as the window object, and the side splitters are reset at each showing.
void TfrmMatl::WriteSettings() {
    Settings& settings = context_.settings;
    settings.WriteInteger(kSettings, "MaterialSplitTop", splitTop_);
    settings.WriteBool(kSettings, "MaterialRangeSizes", chkRangeSizes_->isChecked());
    settings.WriteBool(kSettings, "MaterialMerrow", chkShowMerrow_->isChecked());
    settings.WriteBool(kSettings, "MaterialBrennic", chkShowBrennic_->isChecked());
}

void TfrmMatl::FormShow() {
    CatalogueEditor::FormShow();
    // Marks left from before this showing must not be published as edits made in it.
    marks_.matlChanged = marks_.reopenMatlDB = marks_.requeryMatlAll = false;
    ReadSettings();
    // The side splitters start where they always do; the layout then keeps the panels whole.
    QTimer::singleShot(0, this, [this] {
        // Read from the event loop and not in FormShow itself, so that the layout can first give
        // the board its size. QRect's bottom is the last row inside, hence the 1: a board from 60
        // and 600 high has bottom 659 and ends at 660.
        sideTops_ = ShownSideTops(BoardInWindow().bottom() + 1);
        LayoutPanels();
    });
    GridOf(MatlGrid::Matl).setFocus();
    // sizesWereShown_ is set by FormClose, so the sizes window comes back only if it was open when
    // this window was closed.
    if (sizes_ && sizesWereShown_)
        QTimer::singleShot(0, this, [this] { sizes_->Present(); });
    if (btnPrint_)
        QTimer::singleShot(0, this, [this] { context_.windows.Open(PrintMaterial{PrintMaterial::Action::ShowAgain}); });
}

void TfrmMatl::OpenSizes() {
    const WaitCursor wait;
    // Only the first opening places the window beside this one. Later calls present the same
    // object again.
    if (!sizes_) {
        sizes_ = std::make_unique<TfrmSizes>(*this);
        sizes_->Present();
        PlaceFormBesideForm(*sizes_, *this);
        KeepFormOnMonitor(*sizes_);
        return;
    }
    sizes_->Present();
}

void TfrmMatl::OpenHangers() {
    const WaitCursor wait;
    // Follows the pattern of OpenSizes, but FormShow does not bring this window back after a
    // close.
    if (!hangers_) {
        hangers_ = std::make_unique<TfrmHangerAdmin>(db_, *this);
        hangers_->Present();
        PlaceFormBesideForm(*hangers_, *this);
        KeepFormOnMonitor(*hangers_);
        return;
    }
    hangers_->Present();
}

// Serves the items as well as the families: both tables have the columns Assembly and Abbr, so the
// same field constants read either row. Does nothing without a current row or when the row is not
// an assembly.
void TfrmMatl::EditTemplateOf(MatlGrid grid) {
    const Row* row = CurrentOf(grid);
    if (!row || !row->Get(cat::Abbr::Assembly).ToBool())
        return;
    // The name is taken into a string of its own, because row points at the grid's current record
    // and is not to be relied on once the editor has run.
    const QString owner = row->Trimmed(cat::Abbr::Abbr);
    // Noted before the editor opens so that the families' grid can return to the same row. Zero
    // stands for no family, and the check after the editor skips it.
    const int abbrId = RowsOf(MatlGrid::Abbr).IsEmpty() ? 0 : RowsOf(MatlGrid::Abbr).Get(kId).ToInt();
    MarkActiveGrid(std::nullopt);
    EditAssemblyTemplate(db_, owner);
    if (grid == MatlGrid::Abbr && abbrId != 0)
        RowsOf(MatlGrid::Abbr).Locate(kId, abbrId);
    GridOf(grid).setFocus();
}

void TfrmMatl::ImportBrennicNames() {
    if (!context_.prompts.Confirm("This will import the \"BrennicPartName\" from the " +
                                      ShownPath(context_.folders.dataFolder) + "BrenKey.mdb file.\r\nContinue?",
                                  "Brennic Import"))
        return;
    BrennicKeyImport counts;
    {
        // The inner block ends the wait cursor and the freeze before the message box opens, so the
        // user sees a normal pointer and a live grid behind it.
        const WaitCursor wait;
        const Grid::Freeze freeze(GridOf(MatlGrid::Matl));
        counts = ImportBrennicKeys(db_, RowsOf(MatlGrid::Matl), marks_);
    }
    ShowInfo(context_.prompts,
             QString("Included %1 out of %2 items with Brennic Alt codes").arg(counts.included).arg(counts.named),
             "Finished");
}

void TfrmMatl::ImportFromXls(ErpImport import) {
    ImportErpWorkbook request;
    switch (import) {
        case ErpImport::Names: request.mode = "Import"; break;
        case ErpImport::NameChanges: request.mode = "ImportChanges"; break;
        case ErpImport::Weights:
            request = {.mode = "WeightAssign",
                       .caption = "XLS Weight Import",
                       .description = "This will import Weight based on Brennic.",
                       .hidePrefix = true};
            break;
    }
    const ImportErpWorkbook::Counts counts = context_.windows.Open(request);
    // For name changes only altered items count, while the other two imports also count added
    // ones. With 0 changed and 5 added, Names is taken as having written and NameChanges is not.
    const bool wrote = counts.changed > 0 || (import != ErpImport::NameChanges && counts.added > 0);
    if (wrote)
        marks_.matlChanged = marks_.reopenMatlDB = true;
    // Done even when nothing was counted as written. The marks are only set here; RunAfterEdit or
    // PostPendingEdits publishes them.
    ApplyItemQuery();
    GridOf(MatlGrid::Matl).setFocus();
}

// Two copies have to be renewed: the rows of the grid and the catalogue's table in memory.
void TfrmMatl::ReloadAbbrs() {
    Requery(MatlGrid::Abbr);
    ReloadCatalogueTable(db_, cat::Abbr::kTable);
}

// The pointers are borrowed. The data sets stay owned by tables_ and live as long as the window.
std::vector<DataSet*> TfrmMatl::CatalogueTables() {
    std::vector<DataSet*> tables;
    for (Table& table : tables_)
        tables.push_back(table.rows.get());
    return tables;
}

void TfrmMatl::TakeSize(const Row& size) {
    // Copied before Run, which moves the focus and posts an edit first. The caller's reference may
    // be to a current row that does not survive that.
    const Row taken = size;
    Run(GridOf(MatlGrid::Matl), [&] { AssignSizeToItem(RowsOf(MatlGrid::Matl), taken, marks_); });
}

// Only the items linked to the one size are read again. The marks are published here because this
// path does not go through RunAfterEdit.
void TfrmMatl::SizeCarried(int sizeId) {
    RereadItems("IDSize = ?", {sizeId});
    if (marks_.matlChanged)
        MarkEdited(marks_.reopenMatlDB);
    marks_.matlChanged = marks_.reopenMatlDB = false;
}

// Reads the whole item list again, since a shift is not tied to one size. The marks are cleared
// after publishing so that the next command does not report the same change twice.
void TfrmMatl::SizesShifted() {
    ApplyItemQuery();
    if (marks_.matlChanged)
        MarkEdited(marks_.reopenMatlDB);
    marks_.matlChanged = marks_.reopenMatlDB = false;
}

void TfrmMatl::SyncHeldSizes() {
    const WaitCursor wait;
    RunCatalogueCommand(db_, marks_, [this] { SyncSizePNs(db_, marks_); });
    SizesShifted();
}

void TfrmMatl::ShowSpanish(bool spanish) {
    // Columns are matched by their exact caption, including the double space in "Addnl  Abbr". A
    // caption changed in the view but not here would leave its column showing beside the Spanish
    // ones.
    static const QStringList kOtherColumns = {"# Sizes",
                                              "Total Sizes",
                                              "PN",
                                              "Group",
                                              "Kind",
                                              "Type",
                                              "List # Prefix",
                                              "Bull",
                                              "Ass.",
                                              "Hgr",
                                              "Size1 Ft In",
                                              "Size2 Ft In",
                                              "Order By Foot",
                                              "Rod",
                                              "WM + 1",
                                              "Swivel Takeout",
                                              "Clevis Takeout",
                                              "Export As Labor",
                                              "Sch 80",
                                              "Addnl  Abbr",
                                              "Weld Pic",
                                              "Display Order",
                                              "BMP",
                                              "Red Coup",
                                              "Omit Addnl Abbr On Full Length",
                                              "Full Length"};
    const WaitCursor wait;
    Grid& grid = GridOf(MatlGrid::Abbr);
    {
        const Grid::Freeze freeze(grid);
        GridView& view = grid.Level();
        // The names are gathered first and the columns changed afterwards, so the list is not
        // altered while it is being walked. A column without a name of its own is known by its
        // field's name.
        QStringList others;
        for (const GridColumn& column : view.Columns()) {
            if (kOtherColumns.contains(column.Caption()))
                others << (column.name.isEmpty() ? column.field.Name() : column.name);
        }
        // Leaving Spanish makes every listed column visible, whatever it was before.
        for (const QString& name : others)
            view.Column(name).visible = !spanish;
        for (const char* name : {"colAbbrDescSpanish", "colAbbrDescSuffixSpanish", "colAbbrDescSpanish50"})
            view.Column(name).visible = spanish;
        view.Column("colAbbrDesc").minWidth = spanish ? 200 : 120;
    }
    btnExportLanguage_->setVisible(spanish);
    btnImportLanguage_->setVisible(spanish);
    grid.Refresh();
    MarkMissingSpanish();
}

void TfrmMatl::MarkMissingSpanish() {
    // The check box is made by LayOut, after the grids are already bound to their rows, so a call
    // that comes earlier finds none.
    if (!chkShowSpanish_)
        return;
    const Row* abbr = CurrentOf(MatlGrid::Abbr);
    // With no current family nothing counts as missing and the red is taken away. A description of
    // blanks alone counts as missing, because the text is trimmed.
    const bool missing = abbr && abbr->Trimmed(cat::Abbr::Desc_Spanish).isEmpty();
    chkShowSpanish_->setStyleSheet(missing ? "QCheckBox { background: rgb(255, 0, 0); }" : QString());
}

void TfrmMatl::ExportSpanish() {
    ExportSpanishToXls(db_, SpanishTable::AbbrDescriptions);
}

void TfrmMatl::ImportSpanish() {
    // No path means that the user chose no workbook, and nothing happens. The callback lets the
    // import have the families' grid read again.
    if (const auto path = ChooseSpanishWorkbook(db_, SpanishTable::AbbrDescriptions))
        ImportSpanishFromXls(db_, SpanishTable::AbbrDescriptions, *path, [this] { Requery(MatlGrid::Abbr); });
}

void TfrmMatl::FormActivate() {
    GridOf(MatlGrid::Matl).setFocus();
    MarkActiveGrid(MatlGrid::Matl);
}

void TfrmMatl::FormDeactivate() {
    CatalogueEditor::FormDeactivate();
    MarkActiveGrid(std::nullopt);
}

// Stores open edits in every grid, then runs the follow-ups, and only then reads the marks,
// because posts and follow-ups are what may set them. All three marks are cleared once they have
// been passed on.
void TfrmMatl::PostPendingEdits() {
    for (Table& table : tables_)
        RunGuarded([&] { table.view->Post(); });
    // commands_ is made last in the constructor, so it can still be null if this runs during
    // construction.
    if (commands_)
        commands_->RunEditFollowUps();
    if (marks_.matlChanged)
        MarkEdited(marks_.reopenMatlDB);
    if (marks_.itemValueChanged)
        MarkCopiesStale();
    marks_.matlChanged = marks_.reopenMatlDB = marks_.itemValueChanged = false;
}

void TfrmMatl::RefreshCopies() {
    // The items' own edits are published in one go: the copies in memory read them again once.
    marks_.requeryMatlAll = false;
    ReloadCatalogueTable(db_, cat::Matl::kTable);
    RefreshCatalogue(db_);
}

// Finishes the edits and carries list numbers onward. It does not hold the window open: when the
// carrying fails, the user is told and the result is still true.
bool TfrmMatl::CanClose() {
    PostPendingEdits();
    // A size or code still being typed in the sizes window renumbers items too, so it goes first.
    if (sizes_)
        sizes_->PostPendingEdits();
    const Grid::Freeze freeze(GridOf(MatlGrid::Matl));
    // The rows that the pass will renumber or file anew, so that the grid can read them again afterwards.
    QStringList carried;
    // Has to run before CarryOnClosing, which may clear the very differences it looks for. An item
    // with ListNo 120 and ListNoOrig 115 is picked; one with 120 in both, and no flag, is not. The
    // NULL test stands by itself because comparing with NULL is not true even under NOT.
    for (const Row& row : db_.Files().matl->Query(
             "SELECT ID FROM Matl WHERE ListNoChanged OR ListNoOrig IS NULL OR NOT (ListNo = ListNoOrig)"))
        carried << row.Get(kId).ToText();
    // Kept in a local because the carrying gets marks_ and can change it.
    const bool resync = marks_.sizesChanged;
    try {
        CarryOnClosing(db_, marks_);
    } catch (const std::exception& error) {
        ShowInfo(context_.prompts, MessageOf(error) + "\r\n\r\n" + kSideTablesNotUpdated, "Problem");
    }
    // Changed sizes can touch items beyond the collected ones, so the whole list is queried again.
    // Otherwise only the collected IDs are reread, and an empty list is skipped because "ID IN ()"
    // is not valid SQL.
    if (resync)
        ApplyItemQuery();
    else if (!carried.isEmpty())
        RereadItems("ID IN (" + carried.join(',') + ")", {});
    return true;
}

void TfrmMatl::FormClose() {
    // Must be read before the sizes window is closed, or the next FormShow would not know to bring
    // it back.
    sizesWereShown_ = sizes_ && sizes_->isVisible();
    if (sizesWereShown_)
        sizes_->close();
    if (hangers_ && hangers_->isVisible())
        hangers_->close();
    if (btnPrint_)
        context_.windows.Open(PrintMaterial{PrintMaterial::Action::Hide});
    WriteSettings();
    CatalogueEditor::FormClose();
    context_.mainWindow.Post(MainMessage::WindowClosing, {-1});
}

void TfrmMatl::Run(Grid& grid, const std::function<void()>& command) {
    // If another grid had the focus, losing it fires that grid's exited handler, which stores its
    // open edit before the command starts.
    grid.setFocus();
    RunAfterEdit(grid, command);
}

// If the post is refused, the command does not run, so it does not work on a row whose typed
// values are not stored.
void TfrmMatl::RunAfterEdit(Grid& grid, const std::function<void()>& command) {
    if (!grid.Post())
        return;
    RunGuarded(command);
    if (marks_.matlChanged)
        MarkEdited(marks_.reopenMatlDB);
    // itemValueChanged is left standing on purpose of order: PostPendingEdits is where it is read
    // and cleared.
    marks_.matlChanged = marks_.reopenMatlDB = false;
    // A command may alter tables other than the one it was started from, so all the grids are
    // redrawn.
    for (Table& table : tables_)
        table.view->Refresh();
    grid.Settle();
}

// Gathers the current rows and hot switches that decide what a new item takes over. The row
// pointers are null for empty tables and point into the data sets, so the result is for use at
// once and not for keeping. Matl has no switch and is not asked.
HotRows TfrmMatl::Hot() {
    const auto isHot = [this](MatlGrid grid) { return TableOf(grid).hot->isChecked(); };
    return {.category = CurrentOf(MatlGrid::Cat),
            .group = CurrentOf(MatlGrid::Group),
            .kind = CurrentOf(MatlGrid::Kind),
            .type = CurrentOf(MatlGrid::Type),
            .finish = CurrentOf(MatlGrid::Finish),
            .abbr = CurrentOf(MatlGrid::Abbr),
            .categories = isHot(MatlGrid::Cat),
            .groups = isHot(MatlGrid::Group),
            .kinds = isHot(MatlGrid::Kind),
            .types = isHot(MatlGrid::Type),
            .finishes = isHot(MatlGrid::Finish),
            .abbrs = isHot(MatlGrid::Abbr),
            .copy = chkCopy_->isChecked()};
}

const Row* TfrmMatl::CurrentOf(MatlGrid grid) {
    DataSet& rows = RowsOf(grid);
    return rows.IsEmpty() ? nullptr : &rows.Current();
}

// The condition goes into the SQL text as it stands, so callers put only column names and numeric
// IDs in it and pass other values as params.
void TfrmMatl::RereadItems(const QString& where, const Params& params) {
    DataSet& items = RowsOf(MatlGrid::Matl);
    const Grid::Freeze freeze(GridOf(MatlGrid::Matl));
    // A changed item may have entered or left the filtered set, and the narrow query below does
    // not know the filter, so the whole filtered list is run again.
    if (chkMerrowSpecial_->isChecked()) {
        ApplyItemQuery();
        return;
    }
    items.Reread("SELECT * FROM Matl WHERE " + where + " ORDER BY ListNo, ID", params);
}

void TfrmMatl::RereadAbbr(int id) {
    RowsOf(MatlGrid::Abbr).Reread("SELECT * FROM Abbr WHERE ID = ?", {id});
}

// Keeps the user's place by ID and not by position, since the order of the rows may have changed.
void TfrmMatl::Requery(MatlGrid grid) {
    DataSet& rows = RowsOf(grid);
    const Value current = rows.IsEmpty() ? Value() : rows.Get(kId);
    rows.Requery();
    if (!current.IsNull())
        rows.Locate(kId, current);
}

// Rereads what depends on a changed row. For kind 7 these are the families with IDKind 7, the
// whole Type grid, and the items with IDKind 7. Matl has no link column here, and at() would throw
// for it.
void TfrmMatl::AfterCarry(MatlGrid changed, int id) {
    static const std::map<MatlGrid, const char*> kLinks = {
        {MatlGrid::Group, "IDGroupName"}, {MatlGrid::Kind, "IDKind"}, {MatlGrid::Type, "IDType"},
        {MatlGrid::Finish, "IDFinish"},   {MatlGrid::Cat, "IDCatNo"}, {MatlGrid::Abbr, "IDAbbr"}};
    const QString link = kLinks.at(changed);
    // Families are reread by their group, kind or type only. A finish, a category or the family
    // itself reaches the items directly.
    if (changed != MatlGrid::Finish && changed != MatlGrid::Cat && changed != MatlGrid::Abbr)
        RowsOf(MatlGrid::Abbr).Reread("SELECT * FROM Abbr WHERE " + link + " = ?", {id});
    if (changed == MatlGrid::Group)
        Requery(MatlGrid::Kind);
    if (changed == MatlGrid::Kind)
        Requery(MatlGrid::Type);
    RereadItems(link + " = ?", {id});
}

namespace {

/// The main window's questions: which kind of workbook, and which way.
void ExchangeLanguage(const TModDB& db) {
    const Context& context = db.context;
    const QString title = context.program.appTitle;
    const Answer way = context.prompts.Show(
        {"This can allow temporarily setting the Language definitions in the " + title + " " + kMaterialFileName +
             " file.\r\nThere are two types of XLS files, one for the Abbr descriptions and the other for terms "
             "within " +
             title +
             ".\r\n\r\nYES: Import an XLS file\r\nNO: Export an XLS file\r\nCANCEL: Abort this option\r\n\r\n"
             "Contact technical support if you have an XLS with data that should be made permananent.",
         "Import/Export Language File via XLS", Buttons::YesNoCancel, BoxIcon::Question});
    if (way == Answer::Cancel)
        return;
    if (way == Answer::No) {
        const Answer kind = context.prompts.Show(
            {"Export an Abbr Description XLS file?\r\n\r\nYES: Export an Abbr file\r\nNO: Export a Language "
             "definition file\r\nCANCEL: Abort this option",
             "Type of XLS file to create", Buttons::YesNoCancel, BoxIcon::Question});
        if (kind != Answer::Cancel)
            ExportSpanishToXls(db, kind == Answer::Yes ? SpanishTable::AbbrDescriptions : SpanishTable::Terms);
        return;
    }
    // The preset workbook is offered when it exists; otherwise the dialog starts in the data
    // folder.
    const QString preset = context.folders.dataFolder + title + "MatlDescriptions_Spanish.xls";
    const auto path = context.prompts.ChooseFile({.caption = "Open",
                                                  .path = FileExists(preset) ? preset : context.folders.dataFolder,
                                                  .filter = "Excel Files (*.xls);;All Files (*)"});
    if (!path)
        return;
    const QString name = ExtractNamePart(*path);
    SpanishTable table = SpanishTable::Terms;
    // The file name decides the table, ignoring case: the program's title followed by
    // MatlDescriptions_ means the descriptions, and by Terms_ the terms. For any other name the
    // user is asked, and Cancel ends the import.
    if (name.contains(title + "MatlDescriptions_", Qt::CaseInsensitive)) {
        table = SpanishTable::AbbrDescriptions;
    } else if (!name.contains(title + "Terms_", Qt::CaseInsensitive)) {
        const Answer kind = context.prompts.Show(
            {"Is this an Abbr Description XLS file?\r\n\r\nYES: Import an Abbr Description file\r\nNO: Import a "
             "Language definition file\r\nCANCEL: Abort this option",
             "Type of XLS file needed", Buttons::YesNoCancel, BoxIcon::Question});
        if (kind == Answer::Cancel)
            return;
        table = kind == Answer::Yes ? SpanishTable::AbbrDescriptions : SpanishTable::Terms;
    }
    ImportSpanishFromXls(db, table, *path);
}

}  // namespace

// The handlers keep a reference to db, so it must outlive them.
void ProvideCatalogueWindows(const TModDB& db) {
    ProvideCatalogueEditors(db);
    // The shared holder lets the handler be copied while all copies see the one window. It stays
    // empty until the first request.
    const auto dictionary = std::make_shared<std::unique_ptr<TfrmDictionary>>();
    db.context.windows.Provide<EditLanguageDictionary>([&db, dictionary](const EditLanguageDictionary&) {
        const WaitCursor wait;
        if (!*dictionary)
            *dictionary = std::make_unique<TfrmDictionary>(db);
        (*dictionary)->Present();
    });
    db.context.windows.Provide<ExchangeLanguageFiles>([&db](const ExchangeLanguageFiles&) { ExchangeLanguage(db); });
    // Made on first use and kept for the run: closing only hides it.
    const auto window = std::make_shared<std::unique_ptr<TfrmMatl>>();
    db.context.windows.Provide<EditMaterialCatalogue>([&db, window](const EditMaterialCatalogue&) {
        const ProgressScope notice(db.context.progress, "Opening Material data");
        const WaitCursor wait;
        if (!*window)
            *window = std::make_unique<TfrmMatl>(db);
        (*window)->Present();
    });
    db.context.windows.Provide<TellMaterialWindow>([&db, window](const TellMaterialWindow& tell) {
        // A window not yet made needs no news, because it reads its tables and lists when it is
        // constructed. With the material file closed there is nothing to read from.
        if (!*window || !db.Files().matl)
            return;
        if (tell.news == CatalogueNews::FamiliesChanged)
            RunGuarded([&] { (*window)->ReloadAbbrs(); });
        else if (tell.news == CatalogueNews::TakeoutTypesChanged)
            (*window)->GridOf(MatlGrid::Abbr).Level().Column("colAbbrTakeoutType").list = TakeoutTypeList(db);
    });
}

}  // namespace korvel
