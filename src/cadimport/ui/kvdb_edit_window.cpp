/*
 * Links the item codes and sizes of a parts catalogue to the list numbers of the Matl catalogue,
 * in a window with one grid for each and the link table between them. The constructor builds the
 * widgets before it opens the files, because opening binds the grids and reads the check boxes; if
 * that fails, closing_ is set and the window closes instead of being shown. Moving through the
 * links makes TrackLinkRow look up the matching rows in the outer grids, and rows dropped from
 * those grids onto a link change it. Edits of single links are saved by PostLink, whose post also
 * applies the link rule. Views are closed before the connections they read, and tracking rests
 * while ready_ is false.
 */
#include "cadimport/ui/kvdb_edit_window.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>

#include "cadimport/hlf/hlf_import.h"
#include "cadimport/translations/kvdb_links.h"
#include "cadimport/ui/kvdb_editor.h"
#include "core/colors.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/translation_editors.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/ui/cell_styles.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/own_file.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/layouts.h"
#include "platform/ui/menus.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The left join keeps links whose size is not in the size table; their ImperialSize is then null.
// The text ends before any WHERE or ORDER BY, because LinkStatement and the rereads after a drop
// append their own. LinkStatement also tests for " WHERE" to see whether a condition has been
// added, so none may appear here.
constexpr char kLinkColumns[] =
    "SELECT tblASParts.ItemCode, tblASParts.ItemSize, tblASParts.PartNumber, tblASParts.Abbreviation,"
    " tblASParts.Description, tblASParts.FinishName, tblASParts.Category, tblASParts.PartsStatus, tblASParts.Ignore,"
    " tblASParts.ID, tblASParts.CategoryID, tblASParts.SubCategoryID, tblASParts.SubTypeID, tblASParts.BadListNo,"
    " tblASParts.BadItemCodeItemSize, tblASParts.DupItemCodeItemSize, tblASParts.KorvelFinish,"
    " tblASParts.KorvelDescription, tblASParts.KorvelCategory, tblASParts.KorvelSize, tblSizeTable.SizeID,"
    " tblSizeTable.ImperialSize FROM tblASParts LEFT JOIN tblSizeTable ON tblASParts.ItemSize=tblSizeTable.SizeID";
// Desc is a reserved word in SQL, hence the brackets. An item whose Abbr is unknown is still
// listed, with an empty description.
constexpr char kMatlColumns[] =
    "SELECT Matl.ListNo, Matl.Abbr, Matl.Size1, Matl.Size2, Matl.Size3, Matl.Size4, Matl.Finish, Matl.Type,"
    " Matl.Kind, Matl.KVDBMissing, Matl.PNGroupName, Matl.GroupName, Matl.ID, Abbr.[Desc]"
    " FROM Matl LEFT JOIN Abbr ON Matl.Abbr = Abbr.Abbr";
// Both item codes are read: the detail's for the grid, the item's to find the row of a link. The detail row's own
// number keys the grid, since an item code and a size may come twice.
constexpr char kPartsColumns[] =
    "SELECT tblItemDetail.ItemCode, tblItemDetail.ItemSize, tblItem.ItemCode AS PartsItemCode, tblItem.Description,"
    " tblItem.CategoryID, tblItem.SubCategoryID, tblItem.SubTypeID, tblSizeTable.SizeID, tblSizeTable.ImperialSize,"
    " tblItemFitting.FinishID, tblLUFittingFinish.FinishName,"
    " tblItemDetail.rowid AS PartsKey"
    " FROM tblItemDetail LEFT JOIN tblItem ON tblItemDetail.ItemCode = tblItem.ItemCode"
    " LEFT JOIN tblSizeTable ON tblItemDetail.ItemSize = tblSizeTable.SizeID"
    " LEFT JOIN tblItemFitting ON tblItemDetail.ItemCode = tblItemFitting.ItemCode"
    " LEFT JOIN tblLUFittingFinish ON tblItemFitting.FinishID = tblLUFittingFinish.FinishID";
// The tables that the rules rely on; a catalogue that lacks one cannot be used.
constexpr const char* kPartsLookups[] = {
    "SELECT * FROM tblItemDetail WHERE 1 = 0",    "SELECT * FROM tblSizeTable WHERE 1 = 0",
    "SELECT * FROM tblsubSprinkler WHERE 1 = 0",  "SELECT * FROM tblSubSize WHERE FormatID=1 AND NOT IsMetric",
    "SELECT * FROM tblSubType WHERE 1 = 0",       "SELECT * FROM tblCategory WHERE 1 = 0",
    "SELECT * FROM tblItemSprinkler WHERE 1 = 0", "SELECT * FROM tblLUHeadFinish WHERE 1 = 0",
    "SELECT * FROM tblItemPipe WHERE 1 = 0",      "SELECT * FROM tblLUPipeFinish WHERE 1 = 0"};
constexpr char kHint[] = "Enter words to search (e.g. TEE  GAL) and press Enter";
// Both the limit for resizing and the width that FormShow starts from on a wide screen.
constexpr int kMaxWidth = 1614;

const QColor kPartsGroup(128, 128, 255);
const QColor kMatlGroup(238, 182, 125);
const QColor kSilver(192, 192, 192);
const QColor kLightGreen(177, 213, 151);
const CellStyle kProblem{QColor(255, 0, 0), Qt::black};
const CellStyle kFocusedCell{QColor(0, 0, 128), Qt::white};

// Tells LinkStyle which flag a column answers to, so that a bad size code marks the code cells and
// a bad list number only the ListNo cell.
enum class LinkCell { Code, Description, ListNo, Other };

/// The flags of a link row come first; the focused row is lit where no flag shows.
StyleRule LinkStyle(LinkCell kind) {
    // The first test that holds decides. A focused ListNo cell with BadListNo set stays red, and
    // the focus colour shows only on cells without a flag. PartsStatus -1 gives silver and 0 light
    // green, the colours that the legend calls Obsolete and New; other values fall through to the
    // focus tests.
    return [kind](const GridCell& cell) -> std::optional<CellStyle> {
        const Row& row = cell.row;
        if (kind == LinkCell::Code && row.Get("BadItemCodeItemSize").ToBool())
            return kProblem;
        if (kind == LinkCell::ListNo && row.Get("BadListNo").ToBool())
            return kProblem;
        if (kind == LinkCell::Description && row.Get("PartsStatus").ToInt() == -1)
            return CellStyle{kSilver, Qt::black};
        if (kind == LinkCell::Description && row.Get("PartsStatus").ToInt() == 0)
            return CellStyle{kLightGreen, Qt::black};
        if (cell.focused)
            return kFocusedCell;
        // Reached by cells that have neither a flag nor the focus; it lights the rest of the
        // focused row.
        return FocusedRowHighlight(cell);
    };
}

GridColumn LinkColumn(ColumnName field, const QString& caption, LinkCell kind, int width, int minWidth = 0) {
    return {.field = field,
            .caption = caption,
            .width = width,
            .minWidth = minWidth,
            .readOnly = true,
            .style = LinkStyle(kind)};
}

GridColumn Hidden(ColumnName field) {
    return {.field = field, .visible = false, .readOnly = true};
}

GridColumn Shown(ColumnName field, const QString& caption, int width) {
    return {.field = field, .caption = caption, .width = width, .readOnly = true};
}

GridOptions ReadOnlyGrid(bool draggable) {
    return {.editable = false, .fitWidth = true, .incrementalSearch = true, .draggable = draggable};
}

// Only the Window colour of the widget's own palette is replaced. Qt does not fill a child
// widget's background by itself, so without autoFillBackground the colour would not show.
void Paint(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* LegendLabel(const char* name, const QString& text, const QColor& color) {
    QLabel* label = NewLabel(name, " " + text + " ");
    Paint(label, color);
    return label;
}

}  // namespace

// A constructor cannot cancel a modal window, so a refusal only sets closing_; FormShow ends the
// window at once if it is shown all the same. In a virtual session this happens before anything is
// built, so the widget pointers must not be used then.
TfrmKVDBedit::TfrmKVDBedit(const TModDB& db)
    : ToolWindow("frmKVDBedit", "RirEdi KVDB Edit", WindowKind::Resizable), db_(db), context_(db.context) {
    setWindowTitle(QString("RirEdi to Job edit, File: ") + kKvdbFileName);
    if (context_.folders.virtualInstall) {
        ShowInfo(context_.prompts, "Editing of shared data can not be performed in a Virtual session.",
                 "Not available in Virtual session");
        context_.progress.Hide();
        closing_ = true;
        return;
    }
    kvdbFolder_ = context_.folders.dataFolder;
    // Has to come before OpenDatabases: opening the link table reads chkOnlyBadListNo_, binds
    // grdKVDB_ and writes the two date labels.
    BuildWindow();
    if (!OpenDatabases()) {
        context_.progress.Hide();
        closing_ = true;
    }
}

TfrmKVDBedit::~TfrmKVDBedit() {
    // The views go before the files they read.
    links_.reset();
    partsItems_.reset();
    items_.reset();
}

void TfrmKVDBedit::BuildWindow() {
    BuildGrids();
    lblReleaseDate_ = NewLabel("lblReleaseDate", "Release Date ");
    lblReleaseDate_->setToolTip("Click to set date to Now");
    lblReleaseDate_->setCursor(Qt::PointingHandCursor);
    OnMouseDown(lblReleaseDate_, [this] { SetReleaseDate(); });
    lblKVPartsDate_ = NewLabel("lblKVPartsDate", "tblKVParts Date ");
    grpParts_ = static_cast<QGroupBox*>(BuildPartsGroup());
    grpKVDB_ = static_cast<QGroupBox*>(BuildLinkGroup());
    grpMatl_ = static_cast<QGroupBox*>(BuildMatlGroup());
    auto* groups = new QWidget;
    groups_ = new QHBoxLayout(groups);
    groups_->setContentsMargins(8, 4, 8, 4);
    groups_->setSpacing(8);
    // The groups share the width by their stretch alone, whatever their grids would like.
    for (QWidget* group : {grpParts_, grpKVDB_, grpMatl_})
        group->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // Shares for the layout with all three groups in view: 424 of 1257 is about a third.
    // ShowPartsPanel sets new shares whenever the parts group comes or goes.
    groups_->addWidget(grpParts_, 424);
    groups_->addWidget(grpKVDB_, 409);
    groups_->addWidget(grpMatl_, 424);
    SetBody(Stack({Across({lblReleaseDate_, Spring(), lblKVPartsDate_}),
                   Grow(Group("Material", LayoutItem(groups), "grpMaterial"))}),
            6);
    SetHelpPage("KVDB_master_table.htm");
    AddHelpButton();
    BuildMenus();
    setMaximumWidth(kMaxWidth);
}

void TfrmKVDBedit::BuildGrids() {
    grdParts_ = new Grid("grdParts", this);
    GridView& parts =
        grdParts_->AddLevel({.name = "tvParts",
                             .columns = {Shown("Description", "Description", 130),
                                         {.field = "FinishName",
                                          .caption = "Finish",
                                          .width = 78,
                                          .minWidth = 78,
                                          .readOnly = true,
                                          .displayText =
                                              [](const Row&, const QString& text) {
                                                  return text.trimmed() == "NONE" ? QString("BLACK") : text;
                                              }},
                                         Shown("ImperialSize", "Size", 60),
                                         Shown("ItemCode", "Item Code", 60),
                                         Hidden("SizeID")},
                             .options = ReadOnlyGrid(true),
                             .keyField = "PartsKey"});
    // Sends the focus back to the item code whichever column the user picks. The test comes first
    // because the move changes the focused column itself and may raise this event again.
    parts.events.focusedColumnChanged = [this] {
        if (!grdParts_->Focus().IsIn("ItemCode"))
            grdParts_->Focus().MoveToColumn("ItemCode");
    };

    grdKVDB_ = new Grid("grdKVDB", this);
    // The least widths keep the list numbers and finishes whole however narrow the group; the captions give way.
    GridColumn code = LinkColumn("ItemCode", "Item Code", LinkCell::Code, 80, 52);
    // Only the shown text changes: code 0 appears as an empty cell and other codes in capitals,
    // while the stored value stays as it is.
    code.displayText = [](const Row& row, const QString& text) {
        return row.Get("ItemCode").ToInt() == 0 ? QString() : text.toUpper();
    };
    GridColumn status = LinkColumn("PartsStatus", "Parts Status", LinkCell::Other, 50, 40);
    status.visible = false;
    // A row without a status reads as 0 in the column, the number that stands for New in the
    // colours.
    status.displayText = [](const Row& row, const QString& text) {
        return row.IsNull("PartsStatus") ? QString("0") : text;
    };
    GridView& links = grdKVDB_->AddLevel(
        {.name = "tvKVDB",
         .columns = {code, LinkColumn("ImperialSize", "Item Size", LinkCell::Code, 75, 52),
                     LinkColumn("Description", "Description from Parts.mdb", LinkCell::Description, 190, 120),
                     LinkColumn("FinishName", "Parts Finish", LinkCell::Other, 78, 78),
                     LinkColumn("Category", "Category", LinkCell::Other, 70, 58),
                     LinkColumn("Abbreviation", "Abbreviation", LinkCell::Other, 90, 60),
                     LinkColumn("PartNumber", "ListNo", LinkCell::ListNo, 145, 125), status, Hidden("BadListNo"),
                     Hidden("BadItemCodeItemSize"), Hidden("Ignore"), Hidden("ID")},
         // The focused row is lit by the cells' own styles, so that a flag still shows on it.
         .options = {.editable = false, .fitWidth = true, .incrementalSearch = true}});
    // Each move to another link runs the tracking, including moves made by reloads and rules;
    // ready_ keeps it still where it would be in the way.
    links.events.focusedRowChanged = [this] { TrackLinkRow(); };
    links.events.dragOver = [this](const GridDrag& drag, const GridHit& hit) { return AcceptsDrop(drag, hit); };
    links.events.drop = [this](const GridDrag& drag, const GridHit& hit) { Dropped(drag, hit); };

    grdMatl_ = new Grid("grdMatl", this);
    GridView& items = grdMatl_->AddLevel(
        {.name = "tvMatl",
         .columns = {Shown("ListNo", "ListNo", 145), Shown("Abbr", "Abbr", 60), Shown("Desc", "Description", 190),
                     Shown("Size1", "Size1", 50), Shown("Size2", "Size2", 50), Shown("Size3", "Size3", 50),
                     Shown("Size4", "Size4", 50), Shown("Finish", "Finish", 80), Hidden("KVDBMissing"), Hidden("ID")},
         // Its columns keep their widths: the list numbers must be read whole.
         .options = {.editable = false, .incrementalSearch = true, .draggable = true}});
    // KVDBMissing is stored in the table and may hold marks from an earlier run. They show in red
    // only once redNotification_ is on.
    items.rowStyle = [this](const GridCell& cell) -> std::optional<CellStyle> {
        if (redNotification_ && cell.row.Get("KVDBMissing").ToBool())
            return kProblem;
        return std::nullopt;
    };
    // The same return of the focus as in the parts grid, here to Abbr.
    items.events.focusedColumnChanged = [this] {
        if (!grdMatl_->Focus().IsIn("Abbr"))
            grdMatl_->Focus().MoveToColumn("Abbr");
    };
}

// Makes the box that limits a view by words in one column. The handlers keep references to the
// grid and the filter, so both must live as long as the box. The filter is stored as a ready
// clause that starts with " WHERE", or as empty text when no words are given, which lists every
// row again.
QLineEdit* TfrmKVDBedit::NewLimitBox(const char* name, Grid& grid, Filter& filter, const QString& column,
                                     std::function<void()> reload) {
    QLineEdit* box = NewEdit(name);
    box->setPlaceholderText(kHint);
    box->setToolTip(kHint);
    // Enter hands the focus to the grid, and leaving the box ends the editing, so Enter and a
    // click elsewhere both apply the words.
    QObject::connect(box, &QLineEdit::returnPressed, this, [&grid] { grid.setFocus(); });
    QObject::connect(box, &QLineEdit::editingFinished, this, [this, box, &filter, column, reload] {
        RunGuarded([&] {
            const SqlCondition words = SqlWordsClause(db_, column, box->text().trimmed());
            Filter built{words.sql.isEmpty() ? QString() : " WHERE" + words.sql, words.params};
            // Editing also ends when the user only passes through the box, and Enter can end it
            // more than once. An unchanged filter therefore skips the reload, which would cost
            // time and the current row.
            if (built.sql == filter.sql && built.params == filter.params)
                return;
            // Stored before the reload, because the reload functions build their statements from
            // this member and not from the box.
            filter = std::move(built);
            const WaitCursor wait;
            reload();
        });
    });
    return box;
}

QWidget* TfrmKVDBedit::BuildPartsGroup() {
    chkTrackParts_ = NewCheckBox("chkTrackParts", "Track Parts to match KVDB", [this] {
        if (!chkTrackParts_->isChecked())
            lblPartsNoMatch_->setVisible(false);
    });
    chkTrackParts_->setChecked(true);
    lblPartsNoMatch_ = NewLabel("lblPartsNoMatch", "No Match");
    lblPartsNoMatch_->setVisible(false);
    // Words entered while the catalogue is closed are only stored; OpenPartsCatalogue applies them
    // when it first opens the view.
    edtPartsLimit_ = NewLimitBox("edtPartsLimit", *grdParts_, partsFilter_, "Description", [this] {
        if (parts_)
            OpenPartsCatalogue();
    });
    auto* group = Group("Parts.MDB",
                        Stack({Grow(grdParts_), Across({"Limit in Description:", Grow(edtPartsLimit_)}),
                               Across({chkTrackParts_, lblPartsNoMatch_, Spring()})}),
                        "grpParts");
    Paint(group, kPartsGroup);
    // Hidden until ShowPartsPanel has opened the catalogue, so the window can be used without one.
    group->setVisible(false);
    return group;
}

QWidget* TfrmKVDBedit::BuildLinkGroup() {
    chkShowParts_ = NewCheckBox("chkShowParts", "Show Parts.mdb", [this] { ShowPartsPanel(); });
    chkOnlyBadListNo_ = NewCheckBox("chkOnlyBadListNo", "Only Bad ListNo", [this] {
        const ProgressScope notice(context_.progress, "Setting database");
        ReloadLinks(CurrentLinkId());  // the user stays on his row while it is listed
    });
    // The doubled ampersand shows as a single one; Qt would take a lone one as the mark of a
    // shortcut key.
    chkObsoleteNew_ = NewCheckBox("chkObsoleteNew", "Obsolete && New at top", [this] { ApplyStatusOrder(); });
    chkDragDropAll_ = NewCheckBox("chkDragDropAll", "Drag/Drop, Populate all", [this] { ApplyStatusOrder(); });
    // On from the start: a catalogue item dropped on a link then sets the whole item code.
    // Switched off, it changes just the row it is dropped on.
    chkDragDropAll_->setChecked(true);
    edtKVDBLimit_ = NewLimitBox("edtKVDBLimit", *grdKVDB_, linkFilter_, "Description", [this] { ReloadLinks(); });
    return Group("KVDB",
                 Stack({Grow(grdKVDB_), Across({"Limit in Description:", Grow(edtKVDBLimit_)}),
                        Tabular({{chkShowParts_, chkOnlyBadListNo_}, {chkObsoleteNew_, chkDragDropAll_}}),
                        Across({LegendLabel("lblObsolete", "Obsolete", kSilver),
                                LegendLabel("lblNew", "New", kLightGreen), Spring()})}),
                 "grpKVDB");
}

QWidget* TfrmKVDBedit::BuildMatlGroup() {
    chkTrackMatl_ = NewCheckBox("chkTrackMatl", "Track Matl to match KVDB", [this] {
        if (!chkTrackMatl_->isChecked())
            lblMatlNoMatch_->setVisible(false);
    });
    chkTrackMatl_->setChecked(true);
    lblMatlNoMatch_ = NewLabel("lblMatlNoMatch", "No Match");
    lblMatlNoMatch_->setVisible(false);
    edtMatlLimit_ = NewLimitBox("edtMatlLimit", *grdMatl_, matlFilter_, "[Desc]", [this] { OpenMatlView(); });
    auto* group = Group("Matl",
                        Stack({Grow(grdMatl_), Across({"Limit in Description:", Grow(edtMatlLimit_)}),
                               Across({chkTrackMatl_, lblMatlNoMatch_, Spring()})}),
                        "grpMatl");
    Paint(group, kMatlGroup);
    return group;
}

void TfrmKVDBedit::BuildMenus() {
    const auto hasRow = [this] { return links_ && !links_->IsEmpty(); };
    const auto code = [this] { return links_ && !links_->IsEmpty() ? links_->Get("ItemCode").ToText() : QString(); };
    // Wraps a member command as a menu action that is queued in the event loop. The command
    // pointer is copied into both lambdas, since they run after this function has returned.
    const auto deferred = [this](void (TfrmKVDBedit::*command)()) {
        // The menu closes before the long work begins.
        return [this, command] {
            QTimer::singleShot(0, this, [this, command] { RunGuarded([&] { (this->*command)(); }); });
        };
    };
    // The captions with an item code are built from the current row by a function, so they follow
    // the grid. Entries without an enabled test, such as "Clear item Korvel data", rely on their
    // command returning when there is no row.
    NewContextMenu(
        grdKVDB_, "PopupMenuKVDB",
        {{"mnuAdd", "Add", [this] { AddLink(); }},
         {.name = "mnuDelete", .caption = "Delete", .run = [this] { DeleteLink(); }, .enabled = hasRow},
         {.name = "mnuDeleteItemCode",
          .caption = "Delete ItemCode",
          .run = [this] { DeleteItemCode(); },
          .enabled = hasRow,
          .captionNow = [code] { return "Delete ItemCode: " + code(); }},
         {"mnuClearItem", "Clear item Korvel data", [this] { ClearLink(); }},
         {.name = "mnuClearItemCode",
          .caption = "Clear ItemCode Korvel data",
          .run = [this] { ClearItemCode(); },
          .enabled = hasRow,
          .captionNow = [code] { return "Clear ItemCode: " + code(); }},
         {.name = "mnuIgnore",
          .caption = "Ignore this item Permanently",
          .run = [this] { IgnoreLink(); },
          .checked = [this] { return links_ && !links_->IsEmpty() && links_->Get("Ignore").ToBool(); }},
         {.name = "mnuSizeCode",
          .caption = "Size code from Parts for this item",
          .run = [this] { ShowSizeCode(); },
          .visible = [this] { return context_.flags.developerMode; }},
         {},
         {"mnuFlagBadListNo", "Flag bad ListNo", deferred(&TfrmKVDBedit::FlagBadListNoCommand)},
         {"mnuFlagBadItemCode", "Flag bad ItemCode", deferred(&TfrmKVDBedit::FlagBadItemCodeCommand)},
         {.name = "mnuVerifyAbbr",
          .caption = "Verify Abbr && Rebuild Links table",
          .run = deferred(&TfrmKVDBedit::VerifyLinksCommand),
          .enabled = [this] { return verifyEnabled_; }},
         {"mnuExport", "Export reduced KVDB.mdb with all Matl ListNo values", deferred(&TfrmKVDBedit::ExportCommand)},
         {},
         ToggleItem("mnuIncludeIgnored", "Include Ignored items", includeIgnored_,
                    [this] { RunGuarded([this] { ReloadLinks(CurrentLinkId()); }); }),
         {"mnuRemoveNotInParts", "Remove all items not in Parts.mdb",
          deferred(&TfrmKVDBedit::RemoveNotInPartsCommand)}});
    // The first entry needs the marking to be on and the current item to be flagged, because it
    // clears that single item. Find All Missing and Populate follow switches that their commands
    // turn off while they run and on again after a failure.
    NewContextMenu(
        grdMatl_, "PopupMenuMatl",
        {{.name = "mnuTurnOffRed",
          .caption = "Turn off Red Notification",
          .run = [this] { TurnOffRedNotification(); },
          .enabled =
              [this] {
                  return redNotification_ && items_ && !items_->IsEmpty() && items_->Get("KVDBMissing").ToBool();
              }},
         {},
         {.name = "mnuFindAllMissing",
          .caption = "Find All Missing and flag Red",
          .run = deferred(&TfrmKVDBedit::FindAllMissingCommand),
          .enabled = [this] { return findMissingEnabled_; }},
         {"mnuAddAllKorvel", "Add All Korvel data where possible", deferred(&TfrmKVDBedit::AddAllKorvelCommand)},
         {},
         {.name = "mnuPopulateKVParts",
          .caption = "Populate tblKVParts with Matl.mdb data",
          .run = deferred(&TfrmKVDBedit::PopulateKvPartsCommand),
          .enabled = [this] { return populateEnabled_; }}});
    NewContextMenu(grdParts_, "PopupMenuParts",
                   {{"mnuAddAllMissing", "Add All Missing into KVDB and update Description, Finish && Size",
                     deferred(&TfrmKVDBedit::UpdateFromPartsCommand)}});
}

// The link file comes first, and if it is refused the catalogue is not opened at all.
// OpenLinkTable tells its own problems; here only those of the catalogue are told.
bool TfrmKVDBedit::OpenDatabases() {
    if (!OpenLinkTable(true))
        return false;
    try {
        matl_ = std::make_unique<Connection>(db_.Files().matl->Path());
        OpenMatlView();
    } catch (const Error& error) {
        ShowInfo(context_.prompts, QString::fromUtf8(error.what()), "FILE PROBLEM");
        return false;
    }
    return true;
}

// Puts the statement together from the user's settings, or without any condition while allRows_ is
// set. The first condition brings WHERE and later ones AND: with ignored rows hidden and "Only Bad
// ListNo" ticked the text ends in " WHERE NOT tblASParts.Ignore AND tblASParts.BadListNo".
QString TfrmKVDBedit::LinkStatement(bool byItem) const {
    QString sql = kLinkColumns;
    if (!allRows_) {
        if (!includeIgnored_)
            sql += " WHERE NOT tblASParts.Ignore";
        if (chkOnlyBadListNo_->isChecked())
            sql += (sql.contains(" WHERE") ? " AND" : " WHERE") + QString(" tblASParts.BadListNo");
        // The stored filter starts with " WHERE", which is 6 characters long. Behind another
        // condition mid(6) cuts them off and " AND" takes their place; otherwise the filter is
        // appended whole.
        if (!linkFilter_.sql.isEmpty())
            sql += sql.contains(" WHERE") ? " AND" + linkFilter_.sql.mid(6) : linkFilter_.sql;
    }
    return sql + (byItem ? " ORDER BY tblASParts.ItemCode, tblSizeTable.SizeID" : " ORDER BY tblASParts.PartNumber");
}

// Opens the link file on the first call and only reopens the view on later ones, so it serves for
// loading and for every reload. A missing, locked or unreadable file is told here and gives false.
// A failure while the view is set up also marks the window for closing.
bool TfrmKVDBedit::OpenLinkTable(bool byItem) {
    const QString path = kvdbFolder_ + kKvdbFileName;
    const QString name = kKvdbFileName;
    if (!kvdb_) {
        if (!FileExists(path)) {
            ShowInfo(context_.prompts, "Could not locate " + name + " file:\r\n" + ShownPath(path), "FILE NOT FOUND");
            return false;
        }
        const QString unreadable = "Could not Open " + name + " file:\r\n" + ShownPath(path);
        if (IsPasswordProtected(path, context_.site.kvdbPassword)) {
            ShowInfo(context_.prompts, unreadable, "FILE PROBLEM");
            return false;
        }
        try {
            kvdb_ = OpenOwnFile(context_.prompts, path);
        } catch (const ConversionDeclined&) {
            // The user has just declined the conversion himself, so no further message follows.
            return false;
        } catch (const Error&) {
            ShowInfo(context_.prompts, unreadable, "FILE PROBLEM");
            return false;
        }
    }
    try {
        // The values must match the question marks in the statement: while allRows_ is set
        // LinkStatement leaves the filter out, so its values have to go too.
        const Params params = allRows_ ? Params{} : linkFilter_.params;
        if (links_)
            links_->Reopen(LinkStatement(byItem), params);
        else
            links_ = std::make_unique<DataSet>(*kvdb_, LinkStatement(byItem), params, "tblASParts");
        // Runs after a link row is posted and hands the row's saved code, size, trimmed list
        // number and ID to the link rule. PostLink keeps its transaction open around the post, so
        // that both are committed as one.
        links_->afterPost = [this] {
            const Row& row = links_->Current();
            ApplyLinkRule(*kvdb_, row.Get("ItemCode").ToInt(), row.Get("ItemSize").ToInt(), row.Trimmed("PartNumber"),
                          row.Get("ID").ToInt());
        };
        grdKVDB_->Level().Bind(links_.get());
        ShowVersionDates();
    } catch (const Error& error) {
        context_.progress.Hide();
        // A file that another user holds is no older file: replacing it would lose his work.
        if (dynamic_cast<const LockedError*>(&error))
            ShowInfo(context_.prompts, "Another user may have this file open simultaneously.",
                     "File is currently locked");
        else
            ShowInfo(context_.prompts, "Be sure to use the current version of " + name, "Problem setting tables");
        closing_ = true;
        // A window already on screen is closed from the event loop, as callers further up are
        // still working with it. During construction it is not visible yet, and closing_ alone
        // does the job.
        if (isVisible())
            QTimer::singleShot(0, this, [this] { Finish(Answer::Cancel); });
        return false;
    }
    return true;
}

// A file without a version row, or with an empty date, leaves the label with its caption only.
void TfrmKVDBedit::ShowVersionDates() {
    const std::optional<Row> version = kvdb_->QueryFirst("SELECT * FROM tblVersion");
    const auto date = [&](ColumnName column) {
        return version && !version->IsNull(column) ? VarToDateStr(version->Get(column)) : QString();
    };
    lblReleaseDate_->setText("Release Date " + date("ReleaseDate"));
    lblKVPartsDate_->setText("tblKVParts Date " + date("UpdatedTblKVPartsDate"));
}

// Opens the catalogue, or reopens its view with the current limit if it is open already. The text
// in more is added to whatever refusal is shown, so a command can say what the refusal means for
// it.
bool TfrmKVDBedit::OpenPartsCatalogue(const QString& more) {
    const QString path = context_.folders.dataFolder + kPartsFileName;
    const QString added = more.isEmpty() ? QString() : "\r\n" + more;
    if (const std::optional<KvdbProblem> problem =
            CheckPartsCatalogue(context_.folders.dataFolder, context_.site.partsCataloguePassword)) {
        ShowInfo(context_.prompts, problem->text + added, problem->caption);
        if (problem->caption == "FILE NOT FOUND")
            partsPath_.clear();
        return false;
    }
    try {
        if (!parts_)
            parts_ = std::make_unique<Connection>(path, OpenMode::ReadOnly);
        // Run only to see that the tables and columns exist: a missing one throws and leads to the
        // same message as a file that cannot be opened. The rows are not used.
        for (const char* lookup : kPartsLookups)
            parts_->Query(lookup);
        PartsSubCategories(*parts_);
        const QString sql = kPartsColumns + partsFilter_.sql + " ORDER BY tblItemDetail.ItemCode, tblSizeTable.SizeID";
        if (partsItems_)
            partsItems_->Reopen(sql, partsFilter_.params);
        else
            partsItems_ = std::make_unique<DataSet>(*parts_, sql, partsFilter_.params);
        grdParts_->Level().Bind(partsItems_.get());
    } catch (const Error&) {
        // The grid lets go of the view before the view is dropped, and the view goes before its
        // connection. With all three gone, the next attempt starts from nothing instead of a
        // half-open catalogue.
        grdParts_->Level().Bind(nullptr);
        partsItems_.reset();
        parts_.reset();
        ShowInfo(context_.prompts, "Could not Open Parts.mdb file:\r\n" + ShownPath(path) + added, "FILE PROBLEM");
        return false;
    }
    partsPath_ = path;
    return true;
}

// Opens the catalogue only if it is not open yet. On false the user has been told already, so
// callers just return.
bool TfrmKVDBedit::RequireParts(const QString& more) {
    return PartsOpen() || OpenPartsCatalogue(more);
}

// While the red marking is on the flag is the first sort key, which keeps flagged and unflagged
// items apart; within each group, and otherwise throughout, the list number decides.
void TfrmKVDBedit::OpenMatlView() {
    const QString sql =
        kMatlColumns + matlFilter_.sql + " ORDER BY " + (redNotification_ ? "Matl.KVDBMissing, " : "") + "Matl.ListNo";
    if (items_)
        items_->Reopen(sql, matlFilter_.params);
    else
        items_ = std::make_unique<DataSet>(*matl_, sql, matlFilter_.params, "Matl");
    grdMatl_->Level().Bind(items_.get());
}

// A null value stands for no current item, and ReloadItems then leaves the view where it opens.
Value TfrmKVDBedit::CurrentItemId() const {
    return items_ && !items_->IsEmpty() ? items_->Get("ID") : Value();
}

void TfrmKVDBedit::ReloadItems(const Value& onId) {
    OpenMatlView();
    if (!onId.IsNull())
        items_->Locate("ID", onId);
}

std::optional<int> TfrmKVDBedit::CurrentLinkId() const {
    if (!links_ || links_->IsEmpty())
        return std::nullopt;
    return links_->Get("ID").ToInt();
}

// Commands call this after changing links behind the view's back. If the table cannot be opened
// again the message has been shown, and neither the move nor the settling of the grid is tried.
void TfrmKVDBedit::ReloadLinks(std::optional<int> onId) {
    if (!OpenLinkTable(true))
        return;
    GoToLink(onId);
    grdKVDB_->Settle();
}

// The transaction spans the post and the rule in afterPost, so a row is not saved without the
// rule's changes. Errors go to the caller, which has to cancel the edit.
void TfrmKVDBedit::PostLink() {
    Transaction transaction(*kvdb_);
    links_->Post();
    transaction.Commit();
}

// The status column is shown only while the rows are sorted by it; an empty sort list gives the
// view back its own order.
void TfrmKVDBedit::ApplyStatusOrder() {
    GridView& view = grdKVDB_->Level();
    const bool atTop = chkObsoleteNew_->isChecked();
    view.Column("PartsStatus").visible = atTop;
    view.SortBy(atTop ? std::vector<GridSort>{{"PartsStatus"}} : std::vector<GridSort>{});
}

void TfrmKVDBedit::ShowPartsPanel() {
    const bool show = chkShowParts_->isChecked();
    // If the catalogue cannot be opened the box is unticked and the columns and shares stay as
    // they were.
    if (show && !RequireParts()) {
        chkShowParts_->setChecked(false);
        return;
    }
    // The link grid gives up its description, finish and category columns while the parts grid is
    // in view, which leaves more width for codes and list numbers.
    GridView& view = grdKVDB_->Level();
    for (const char* column : {"Description", "FinishName", "Category"})
        view.Column(column).visible = !show;
    grpParts_->setVisible(show);
    // Without the parts group the width is split 642 to 600 between links and catalogue, about 52
    // to 48 percent.
    groups_->setStretchFactor(grpParts_, show ? 424 : 0);
    groups_->setStretchFactor(grpKVDB_, show ? 409 : 642);
    groups_->setStretchFactor(grpMatl_, show ? 424 : 600);
    // TrackLinkRow passes over the parts grid while its group is hidden, so the grid has to catch
    // up with the current link when it appears.
    if (show)
        TrackLinkRow();
}

void TfrmKVDBedit::FormShow() {
    if (closing_) {
        Finish(Answer::Cancel);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Full height and at most kMaxWidth: a screen 1920 wide gives 1614, one 1366 wide gives
        // 1366.
        resize(std::min(area.width(), kMaxWidth), area.height());
        move(area.left(), area.top());
    }
    context_.progress.Hide();
    grdParts_->Focus().MoveToColumn("ItemCode");
    grdMatl_->Focus().MoveToColumn("Abbr");
    // Set only when the grids are filled and placed. TrackLinkRow does nothing before this, so the
    // two calls below have to follow it.
    ready_ = true;
    ShowPartsPanel();
    TrackLinkRow();
}

// Does work only if the link view is gone while the window is still meant to stay; otherwise
// activating the window reloads nothing.
void TfrmKVDBedit::FormActivate() {
    if (!links_ && !closing_)
        RunGuarded([this] { ReloadLinks(); });
}

void TfrmKVDBedit::FormClose() {
    // Switched off first, so that posting and unbinding below don't set off the tracking on views
    // about to be dropped.
    ready_ = false;
    if (links_ && links_->IsEditing())
        RunGuarded([this] { PostLink(); });
    // Order matters from here on: the grids release the views, the views are dropped, and only
    // then are the connections closed that they read from.
    grdKVDB_->Level().Bind(nullptr);
    grdParts_->Level().Bind(nullptr);
    grdMatl_->Level().Bind(nullptr);
    links_.reset();
    partsItems_.reset();
    items_.reset();
    kvdb_.reset();
    parts_.reset();
    matl_.reset();
}

// Moves the outer grids to the rows that match the current link, each only if its box is ticked.
// It runs on every move in the link grid, so it leaves early while a bulk command runs, while the
// window closes, or when no link is listed.
void TfrmKVDBedit::TrackLinkRow() {
    if (!ready_ || !links_ || links_->IsEmpty())
        return;
    const Row& link = links_->Current();
    if (chkTrackParts_->isChecked() && grpParts_->isVisible() && PartsOpen()) {
        // Code and size must both match, and the first of several hits is taken. The search covers
        // the listed rows, so an item that the limit box has filtered out also counts as "No
        // Match", and the grid then stays where it was.
        const std::vector<RowId> found =
            partsItems_->FindAll({"PartsItemCode", "ItemSize"}, {link.Get("ItemCode"), link.Get("ItemSize")});
        lblPartsNoMatch_->setVisible(found.empty());
        if (!found.empty())
            partsItems_->GoTo(found.front());
    }
    if (chkTrackMatl_->isChecked() && items_) {
        // The list number is trimmed before the search, as the link may hold it with blanks around
        // it.
        const std::vector<RowId> found = items_->FindAll({"ListNo"}, {link.Trimmed("PartNumber")});
        lblMatlNoMatch_->setVisible(found.empty());
        if (!found.empty())
            items_->GoTo(found.front());
    }
}

// Takes rows from the two outer grids only, and only on a cell of an existing link row, so a drop
// on a header or on empty space does nothing. Dropped asks again before it changes anything.
bool TfrmKVDBedit::AcceptsDrop(const GridDrag& drag, const GridHit& hit) const {
    return (drag.source == grdMatl_ || (drag.source == grdParts_ && PartsOpen())) && hit.row &&
           hit.area == GridHit::Area::Cell;
}

void TfrmKVDBedit::Dropped(const GridDrag& drag, const GridHit& hit) {
    if (!AcceptsDrop(drag, hit))
        return;
    // Taken before the target is focused: the tracking then moves the other grids to the target's own link.
    DataSet* sourceRows = drag.source == grdMatl_ ? items_.get() : partsItems_.get();
    if (!sourceRows || sourceRows->IsEmpty())
        return;
    // A copy, not a reference: the tracking may move the source view as soon as the target row is
    // focused.
    const Row source = sourceRows->Current();
    if (!links_->GoTo(hit.row.id))
        return;
    grdKVDB_->Settle();
    {
        const WaitCursor wait;
        const Grid::Freeze frozen(*grdKVDB_);
        if (drag.source == grdMatl_)
            DropCatalogueRow(source);
        else
            DropPartsRow(source);
    }
    // Called after the block has released the frozen grid, so that the outer grids show the link
    // as it is now.
    TrackLinkRow();
}

// Links the target to a catalogue item: the one row, or every row of its item code when "Populate
// all" is ticked. Differing finishes only raise a question, and the two texts are compared
// exactly, case and blanks included.
void TfrmKVDBedit::DropCatalogueRow(const Row& item) {
    const Row& target = links_->Current();
    const QString targetFinish = target.Get("FinishName").ToText();
    const QString sourceFinish = item.Get("Finish").ToText();
    if (targetFinish != sourceFinish &&
        !context_.prompts.Confirm("KVDB Finish of " + targetFinish + " does not match Matl Finish of " + sourceFinish +
                                      "\r\nContinue to transfer data?",
                                  "Confirmation"))
        return;
    const int code = target.Get("ItemCode").ToInt();
    const QString abbr = item.Trimmed("Abbr");
    const QString listNo = item.Trimmed("ListNo");
    // A link without an item code, such as one just added, or an item without an abbreviation
    // gives nothing to link by, so the drop ends without a change.
    if (code <= 0 || abbr.isEmpty())
        return;
    if (!chkDragDropAll_->isChecked()) {
        ChangeLink([&](Row& row) {
            row.Set("PartNumber", listNo);
            row.Set("Abbreviation", abbr);
            // The list number comes straight from a catalogue row, so the flag can go without
            // another check.
            row.Set("BadListNo", false);
        });
        return;
    }
    const std::optional<int> id = CurrentLinkId();
    int count = 0;
    const bool done = RunBulk(
        "Setting Data",
        [&] {
            context_.progress.SetStatus("ItemCode " + QString::number(code) + " being set to " + abbr, 1);
            count =
                SetItemCodeAbbr(db_, *kvdb_, redNotification_ ? matl_.get() : nullptr, abbr, code, &context_.progress);
            context_.progress.SetStatus("Resetting data . .", 3);
        },
        kChangingProblem);
    // Only the rows of the item code and the items they now link have changed.
    links_->Reread(QString(kLinkColumns) + " WHERE tblASParts.ItemCode = ?", {code});
    // DISTINCT because several sizes of a code may share a list number; each catalogue item is
    // then read again once.
    for (const Row& row : kvdb_->Query("SELECT DISTINCT PartNumber FROM tblASParts WHERE ItemCode = ?", {code}))
        items_->Reread(QString(kMatlColumns) + " WHERE Matl.ListNo = ?", {row.Trimmed("PartNumber")});
    GoToLink(id);
    if (done)
        ShowInfo(context_.prompts, QString("Set %1 items in the KVDB table").arg(count), "Completed");
}

// Points the link at another item and size and keeps its list number. The fields are written only
// where they differ, but the flag is cleared and the row posted in any case, so dropping the same
// item again also runs the link rule.
void TfrmKVDBedit::DropPartsRow(const Row& item) {
    try {
        const Row& target = links_->Current();
        Row& row = links_->Edit();
        if (target.Get("ItemCode") != item.Get("ItemCode"))
            row.Set("ItemCode", item.Get("ItemCode"));
        // The row now stands for the dropped item and size, which is what the cleared flag says.
        if (target.Get("ItemSize") != item.Get("ItemSize"))
            row.Set("ItemSize", item.Get("ItemSize"));
        row.Set("BadItemCodeItemSize", false);
        PostLink();
        // ImperialSize comes from the joined size table and not from the posted row, so the row is
        // read again to show the new size.
        links_->Reread(QString(kLinkColumns) + " WHERE tblASParts.ID = ?", {links_->Get("ID")});
    } catch (const Error&) {
        links_->Cancel();
        TellProblem(kChangingProblem);
    }
}

void TfrmKVDBedit::TellProblem(const QString& problem) {
    ShowInfo(context_.prompts, problem + "\r\nPlease try again.", "Process not completed");
}

void TfrmKVDBedit::ShowSizeCode() {
    if (!links_ || links_->IsEmpty())
        return;
    ShowInfo(
        context_.prompts,
        "ItemSize = " + links_->Get("ItemSize").ToText() + "\r\nImperialSize = " + links_->Get("ImperialSize").ToText(),
        "Size Values");
}

void TfrmKVDBedit::SetReleaseDate() {
    RunGuarded([this] {
        // Has no condition, so it dates every row of tblVersion, and it asks no question first.
        // The labels are then read back from the file, not filled from the clock.
        kvdb_->Execute("UPDATE tblVersion SET ReleaseDate = ?", {DateTimeOf(context_.clock.Now())});
        ShowVersionDates();
    });
}

// Clears the mark of the current item only. redNotification_ stays on, so the other flagged items
// keep their colour.
void TfrmKVDBedit::TurnOffRedNotification() {
    if (!redNotification_ || items_->IsEmpty())
        return;
    items_->Set("KVDBMissing", false);
    items_->Post();
}

// Registers the editor for requests to edit the table. The handler keeps a reference to db, which
// therefore has to outlive the registration.
void ProvideKvdbEditor(const TModDB& db) {
    db.context.windows.Provide<EditKvdbTable>([&db](const EditKvdbTable&) {
        const ProgressScope notice(db.context.progress, "Loading KVDB");
        // Held in an optional so that the wait cursor can end before the modal window opens; tied
        // to the scope alone it would stay for as long as the user edits.
        std::optional<WaitCursor> wait(std::in_place);
        TfrmKVDBedit window(db);
        wait.reset();
        if (window.Usable())
            window.ShowModal();
    });
}

}  // namespace korvel
