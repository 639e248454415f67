/*
 * Shows the branches with their burden rates for editing, limits them by category, and writes the
 * list to a PDF or XLS file. The grid edits rows_ directly; choices of category reopen it with a
 * new query, and clicks on column headers build the order that the report uses. Output is made
 * from a fresh query and not from the grid, so pending edits are posted first. The window is built
 * once and shown again on later requests; on closing it announces changed rates to the main
 * window.
 */
#include "catalogue/ui/burden_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogue/shop/burden_rates.h"
#include "catalogue/ui/burden_report.h"
#include "catalogue/ui/editor_frame.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/requests/shop_windows.h"
#include "core/run_flags.h"
#include "core/ui/cell_styles.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/menus.h"
#include "platform/ui/tool_window.h"
#include "schema/catalogue.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace B = cat::Branches;

constexpr char kSection[] = "BurdenSettings";
// Wide enough that the three rates stand in view beside the names at 1280 pixels.
constexpr QSize kDesign{1230, 560};

// The members have an order that matters: rows_ and grid_ are built from db_ and context_, and the
// labels, check box and edit field exist before the constructor body lays them out.
class TfrmBurden final : public ToolWindow, public CatalogueTableKeeper {
public:
    explicit TfrmBurden(const TModDB& db)
        : ToolWindow("frmBurden", "Burden", WindowKind::Minimizable),
          CatalogueTableKeeper(db),
          db_(db),
          context_(db.context),
          rows_(*db.Files().matl, BurdenListQuery("All"), {}, "Branches"),
          grid_(new Grid("grdBranches", this)) {
        MakeGrid();
        lblGroups_->setText(choice_);
        OnMouseDown(lblLimit_, [this] { OpenCategories(); });
        OnMouseDown(lblGroups_, [this] { OpenCategories(); });
        OnDoubleClick(edtPDFfile_, [this] { ChooseFolderOfFile(); });
        // The buttons reach the panel through this when they are clicked, so it does not matter
        // that categories_ is still null while its own content is being built.
        categories_ = Group("Categories to include",
                            Stack({chkGroupAll_, Panel("pnlGroupBoxes", boxes_),
                                   Across({NewButton("btnGroupSet", "Set", [this] { SetCategories(); }),
                                           NewButton("btnGroupAbort", "Abort", [this] { categories_->hide(); })})}),
                            "pnlGroups");
        categories_->hide();
        files_ = Group("PDF creation",
                       Stack({Across({Grow(edtPDFfile_)}),
                              Across({Spring(), NewButton("btnProceed", "Proceed", [this] { Proceed(); }),
                                      NewButton("btnAbort", "Abort",
                                                [this] {
                                                    files_->hide();
                                                    grid_->setFocus();
                                                })})}),
                       "pnlFile");
        files_->hide();
        edtPDFfile_->setToolTip("Double click to choose the folder");
        SetBody(
            Stack({Across({NewHeading("lblTitle", " Branch Burden Rates (Absorption)"), Spring(), lblLimit_, lblGroups_,
                           Spring(), NewButton("btnPDF", "PDF", [this] { OpenFilePanel(false); }),
                           NewButton("btnXLS", "XLS", [this] { OpenFilePanel(true); })}),
                   Across({categories_, files_}), Grow(grid_),
                   Across({NewLabel("lblMatlVers", "Matl Vers: " + QString::number(context_.program.matlAdminVersion)),
                           Spring()})}));
        SetHelpPage("Overview.htm");
    }

    bool DataChanged() const { return dataChanged_; }

private:
    void MakeGrid() {
        // The regions are read once for the life of the window; a region added later is not in
        // this list.
        const LookupListPtr regions =
            MakeLookupList(cat::Regions::Region, {{cat::Regions::Region}, {cat::Regions::States}});
        regions->SetRows(db_.Files().matl->Query("SELECT * FROM Regions ORDER BY Region"));
        // The shown text is worked out from the row's own value through ShownRate, and the text
        // passed in is ignored. The field is captured by value, as the function outlives this
        // call.
        const auto rate = [](const char* name, ColumnName field, const QString& caption) {
            return GridColumn{
                .name = name,
                .field = field,
                .caption = caption,
                .width = 100,
                .displayText = [field](const Row& row, const QString&) { return ShownRate(row.Get(field)); }};
        };
        GridColumn region{
            .name = "colBranchesRegion", .field = B::Region, .width = 70, .readOnly = true, .list = regions};
        // Of the visible columns, only the category, the exclusion mark and the three rates can be
        // edited, and Edited has a branch for each of them. A column made editable here needs a
        // look there too.
        GridViewSpec spec{.name = "tvBranches",
                          .columns = {{.name = "colBranchesWarehouse",
                                       .field = B::Warehouse,
                                       .caption = "Ware house",
                                       .width = 86,
                                       .readOnly = true},
                                      {.name = "colBranchesName", .field = B::Name, .width = 120, .readOnly = true},
                                      {.name = "colBranchesBrennicAccountName",
                                       .field = B::BrennicAccountName,
                                       .caption = "Brennic Account Name",
                                       .width = 160,
                                       .readOnly = true},
                                      region,
                                      {.name = "colBranchesXMLavailable",
                                       .field = B::XMLavailable,
                                       .caption = "XML Post Available",
                                       .width = 124,
                                       .readOnly = true},
                                      {.name = "colBranchesGroup",
                                       .field = B::Group,
                                       .caption = "Category",
                                       .width = 72,
                                       .rules = {.upperCase = true}},
                                      {.name = "colBranchesExcludeBurdenPricingPrg",
                                       .field = B::ExcludeBurdenPricingPrg,
                                       .caption = "Exclude Burden From Pricing Program",
                                       .width = 236},
                                      rate("colBranchesFabAbsorption", B::FabAbsorption, "Fab Burden"),
                                      rate("colBranchesWeldAbsorption", B::WeldAbsorption, "Weld Burden"),
                                      rate("colBranchesLaborMarkup", B::LaborMarkup, "Labor Multiplier"),
                                      {.name = "colBranchesSortOrder", .field = B::SortOrder, .visible = false},
                                      {.name = "colBranchesID",
                                       .field = B::ID,
                                       .visible = context_.flags.developerMode,
                                       .readOnly = true}},
                          .options = {}};
        GridView& view = grid_->AddLevel(std::move(spec));
        view.Bind(&rows_);
        HighlightFocusedRow(view);
        view.events.edited = [this](const GridColumn& column) { Edited(column); };
        view.events.headerClick = [this](const GridColumn& column) { HeaderClicked(column); };
        OnFocusIn(grid_);
        NewContextMenu(grid_, "PopupMenuBranches",
                       {{"mnuPopupSetToCurrent", "Set Burdens for Displayed to the same as current",
                         [this] { RunGuarded([this] { CopyBurdens(); }); }}});
    }

    // Going back into the grid closes whichever panel is open, without applying its choice.
    void OnFocusIn(Grid* grid) {
        grid->entered = [this] {
            categories_->hide();
            files_->hide();
        };
    }

    // Only the rates set the flags that FormClose acts on. A category edit changes which rows
    // belong in the list, and the exclusion mark asks for confirmation.
    void Edited(const GridColumn& column) {
        if (column.field == B::FabAbsorption || column.field == B::WeldAbsorption || column.field == B::LaborMarkup) {
            dataChanged_ = lookupsChanged_ = true;
        } else if (column.field == B::Group) {
            // Put off until control is back in the event loop, because the requery replaces the
            // rows while the grid is still inside its edit event. With this as the timer's
            // context, the call is dropped if the window is destroyed first.
            QTimer::singleShot(0, this, [this] { RunGuarded([this] { RequeryAfterCategoryEdit(); }); });
        } else if (column.field == B::ExcludeBurdenPricingPrg) {
            QTimer::singleShot(0, this, [this] { RunGuarded([this] { ConfirmExcludeBurden(); }); });
        }
    }

    /// A branch whose new category is outside the choice leaves the list, and its neighbour becomes current.
    void RequeryAfterCategoryEdit() {
        if (rows_.IsEmpty())
            return;
        // Both IDs are noted before the list is reopened, since positions mean nothing in the new
        // list.
        const Value current = rows_.Get(B::ID);
        const int position = rows_.Position();
        // The next row is preferred, else the one before. In a list of five, position 2 gives row
        // 3 and the last position, 4, also gives row 3; a single row is its own neighbour.
        const Value neighbour =
            rows_.RowAt(position + 1 < rows_.RecordCount() ? position + 1 : std::max(0, position - 1)).Get(B::ID);
        // Posted before the query runs, so that the query sees the new category.
        rows_.Post();
        OpenBranches();
        // The second search runs only if the edited branch is gone, and the first row is the last
        // resort.
        if (!rows_.Locate(B::ID, current) && !rows_.Locate(B::ID, neighbour))
            rows_.First();
        grid_->Settle();
    }

    // Asked after the cell has changed, so the value read here is already the new one.
    void ConfirmExcludeBurden() {
        const bool now = rows_.Get(B::ExcludeBurdenPricingPrg).ToBool();
        const QString text = QString("Are you sure you want to turn ") + (now ? "ON" : "OFF") +
                             " the \"Exclude Burden rates from the Pricing Program\" for Location " +
                             rows_.Current().Trimmed(B::Warehouse);
        // Any answer other than Yes puts the old value back, which for a yes-or-no field is the
        // opposite of the present one.
        if (context_.prompts.Show({text, "Confirmation", Buttons::YesNo, BoxIcon::Question, 0, true}) == Answer::Yes)
            return;
        rows_.Set(B::ExcludeBurdenPricingPrg, !now);
        grid_->Refresh();
    }

    void CopyBurdens() {
        const WaitCursor wait;
        // A rate still being typed is posted first, so that the copy starts from it.
        grid_->Post();
        CopyBurdensToListed(rows_);
        grid_->Settle();
    }

    // Each new header click adds a field to the end of the order, and a click on a field already
    // in it clears the whole order. Clicking Category and then Name gives the category field
    // first, so the report groups by category; clicking Name first does not.
    void HeaderClicked(const GridColumn& column) {
        const QString field = column.field.Name();
        // Splitting an empty text would yield one empty field and so an order beginning with a
        // comma, hence the separate case.
        QStringList fields = order_.isEmpty() ? QStringList() : order_.split(", ");
        if (fields.contains(field)) {
            order_.clear();
            // The grid's sort is removed only after this click has been handled.
            QTimer::singleShot(0, this, [this] { grid_->Level().SortBy({}); });
            return;
        }
        fields << field;
        order_ = fields.join(", ");
    }

    /// A choice of no category leaves the list, and so the report, as they were.
    void OpenBranches() {
        if (choice_.isEmpty())
            return;
        rows_.Reopen(BurdenListQuery(choice_));
        // Set after the reopen, so if that throws, listed_ still names the rows last opened.
        listed_ = choice_;
    }

    // The boxes are made anew at each opening, so that they match the categories the branches have
    // now.
    void OpenCategories() {
        files_->hide();
        // The old boxes and their layout have to go first: a widget that still has a layout does
        // not accept another.
        qDeleteAll(boxes_->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly));
        delete boxes_->layout();
        auto* layout = new QVBoxLayout(boxes_);
        layout->setContentsMargins(0, 0, 0, 0);
        int number = 0;
        for (const Row& row : db_.Files().matl->Query("SELECT DISTINCT [Group] FROM Branches ORDER BY [Group]")) {
            const QString category = row.Trimmed(B::Group);
            QCheckBox* box = NewCheckBox(qPrintable("chkGroup" + QString::number(number++)), category);
            // A branch without a category is chosen only with "All": no choice names it.
            box->setChecked(choice_ == "All" || (!category.isEmpty() && choice_.contains(category)));
            OnClick(box, [this, box] { CategoryBoxClick(box); });
            layout->addWidget(box);
        }
        const auto boxes = boxes_->findChildren<QCheckBox*>();
        // Any box would do, because the call looks at all of them to set "All". With no categories
        // there is no box to pass, and "All" keeps its state.
        if (!boxes.isEmpty())
            CategoryBoxClick(boxes.front());
        categories_->show();
    }

    // Ticks "All" only if every box is ticked; with two of three ticked it is cleared.
    void CategoryBoxClick(QCheckBox* clicked) {
        bool all = clicked->isChecked();
        for (QCheckBox* box : boxes_->findChildren<QCheckBox*>())
            all = all && box->isChecked();
        chkGroupAll_->setChecked(all);
    }

    // Clearing "All" leaves the boxes as they are, so the user can then untick single ones.
    void AllClicked() {
        if (chkGroupAll_->isChecked())
            for (QCheckBox* box : boxes_->findChildren<QCheckBox*>())
                box->setChecked(true);
    }

    void SetCategories() {
        QStringList chosen;
        for (QCheckBox* box : boxes_->findChildren<QCheckBox*>())
            if (box->isChecked())
                chosen << box->text();
        // With "All" ticked the word itself is the choice. Otherwise the ticked names are joined,
        // so boxes A and C give "A, C", and no ticked box gives an empty choice, which
        // OpenBranches does not apply.
        choice_ = chkGroupAll_->isChecked() ? "All" : chosen.join(", ");
        lblGroups_->setText(choice_);
        categories_->hide();
        RunGuarded([this] {
            // An open edit is stored before the rows under it are replaced.
            grid_->Post();
            OpenBranches();
            grid_->Settle();
        });
    }

    /// The report to come warns again of the first cell that it has to cut.
    void OpenFilePanel(bool xls) {
        categories_->hide();
        context_.output.RearmTruncationWarning();
        xls_ = xls;
        QString path = edtPDFfile_->text();
        // Only the last three characters are swapped: BurdenReport.pdf has 16, keeps the first 13
        // and becomes BurdenReport.XLS. A shorter text than three is left alone.
        if (path.size() >= 3)
            path = path.left(path.size() - 3) + (xls ? "XLS" : "PDF");
        edtPDFfile_->setText(path);
        files_->setTitle(xls ? "XLS creation" : "PDF creation");
        files_->show();
        edtPDFfile_->setFocus();
    }

    void ChooseFolderOfFile() {
        const QString text = TypedPath(edtPDFfile_->text());
        // A dot in the fourth place from the end marks a file name, and only the folder before it
        // is offered. Any other text is taken as a folder as a whole.
        const bool hasName = text.size() >= 4 && text.at(text.size() - 4) == '.';
        const auto chosen = context_.windows.Open(ChooseFolder{.folder = hasName ? ExtractPathPart(text) : text});
        // Without a chosen folder the field stays as it was. With one, the file gets the standard
        // name again, whatever name was typed before.
        if (chosen)
            edtPDFfile_->setText(
                ShownPath(IncludeTrailingBackslash(*chosen) + (xls_ ? "BurdenReport.xls" : "BurdenReport.pdf")));
        edtPDFfile_->setFocus();
    }

    void Proceed() {
        const WaitCursor wait;
        // The report is read from the database, so an edit that cannot be posted stops the output
        // rather than leaving it out of the file.
        if (!grid_->Post())
            return;
        const QString path = TypedPath(edtPDFfile_->text());
        const ProgressScope notice(context_.progress, "Creating PDF");
        context_.output.reportPdfFile = path;
        MakeFolder(ExtractPathPart(path));
        // The folder is made and any old file removed before writing. If the old file cannot be
        // deleted, the panel stays open and another name can be typed.
        if (!DeleteFileOrWarn(context_.prompts, path, path))
            return;
        // Uses listed_ and not choice_, so the file holds the categories the grid shows, even when
        // the last choice was empty.
        const Rows branches = db_.Files().matl->Query(BurdenPrintQuery(listed_, order_));
        const bool written = xls_ ? ExportBurdenToXls(db_, branches, path)
                                  : OutputToPdf(context_, BurdenReport(context_, branches, order_), path);
        // The message is posted here only for an XLS file that was written. The panel below closes
        // whether or not the writing succeeded.
        if (written && xls_)
            context_.mainWindow.Post(MainMessage::OpenReportPdf);
        files_->hide();
        grid_->setFocus();
    }

    void PostPendingEdits() override {
        RunGuarded([this] { grid_->Post(); });
    }
    // Hands out the address of a member, valid only as long as the window exists.
    std::vector<DataSet*> CatalogueTables() override { return {&rows_}; }

    void FormShow() override {
        // The same window is shown again after closing, so changes announced last time must not
        // count again.
        dataChanged_ = lookupsChanged_ = false;
        const Settings& settings = context_.settings;
        const int screenWidth = screen() ? screen()->availableGeometry().width() : kDesign.width();
        // The saved width is cut to the screen: 1230 on a screen 1024 wide gives 1024. The height
        // is used as saved.
        resize(std::min(settings.ReadInteger(kSection, "Width", kDesign.width()), screenWidth),
               settings.ReadInteger(kSection, "Height", kDesign.height()));
        edtPDFfile_->setText(
            ShownPath(settings.ReadString(kSection, "PDF", context_.folders.userDataFolder + "BurdenReport.pdf")));
    }

    // Leaving the window stores the open edit and then reloads the catalogue's copy of the
    // branches, in that order, so the copy includes the edit.
    void FormDeactivate() override {
        RunGuarded([this] {
            grid_->Post();
            ReloadCatalogueTable(db_, B::kTable);
        });
    }

    // A rate that the cell turns down keeps the window open, with the reason shown, so that what was typed is
    // put right rather than lost.
    bool CanClose() override {
        // Stays false if the post throws, so an error also keeps the window open.
        bool stored = false;
        RunGuarded([this, &stored] { stored = grid_->Post(); });
        return stored;
    }

    void FormClose() override {
        RunGuarded([this] {
            grid_->Post();
            ReloadCatalogueTable(db_, B::kTable);
        });
        // Comes after the post and the reload, so the message follows data that is already stored.
        // Closing without a rate edited sends no change message and leaves the version number
        // alone.
        if (dataChanged_) {
            context_.mainWindow.Post(MainMessage::MaterialChanged, {lookupsChanged_ ? 1 : 0});
            BumpMatlAdminVersion(db_);
        }
        SaveSize();
        context_.mainWindow.Post(MainMessage::WindowClosing, {-1});
    }

    // A minimised or maximised window saves nothing, so the last normal size remains; the PDF path
    // is then not saved either.
    void SaveSize() {
        if (isMinimized() || isMaximized())
            return;
        Settings& settings = context_.settings;
        // The position is written only while the window is active; size and path are written in
        // either case.
        if (IsActive()) {
            settings.WriteInteger(kSection, "Top", y());
            settings.WriteInteger(kSection, "Left", x());
        }
        settings.WriteInteger(kSection, "Height", height());
        settings.WriteInteger(kSection, "Width", width());
        settings.WriteString(kSection, "PDF", TypedPath(edtPDFfile_->text()));
    }

    const TModDB& db_;
    const Context& context_;
    DataSet rows_;
    Grid* grid_;
    QLabel* lblLimit_ = NewLabel("lblLimit", "Limit Category To:");
    QLabel* lblGroups_ = NewLabel("lblGroups");
    QCheckBox* chkGroupAll_ = NewCheckBox("chkGroupAll", "All", [this] { AllClicked(); });
    QWidget* boxes_ = new QWidget(this);
    QGroupBox* categories_ = nullptr;
    QGroupBox* files_ = nullptr;
    QLineEdit* edtPDFfile_ = NewEdit("edtPDFfile");
    // The list is opened with "All" in the constructor, so both texts start with that value. They
    // differ after a choice of no category: choice_ is then empty and listed_ keeps the last one
    // used.
    QString choice_ = "All";
    QString listed_ = "All";  // the choice that the list was last opened with
    // Field names in the order clicked, separated by a comma and a blank; HeaderClicked splits on
    // exactly that.
    QString order_;
    // Which kind of file the panel was opened for; set by OpenFilePanel and read when the folder
    // is chosen and when the file is written.
    bool xls_ = false;
    bool dataChanged_ = false;
    bool lookupsChanged_ = false;
};

}  // namespace

// The window is created at the first request and kept by the handler, so size, category choice and
// order last between openings. The reference to db must outlive the handler.
void ProvideBurdenWindow(const TModDB& db) {
    const auto window = std::make_shared<std::unique_ptr<TfrmBurden>>();
    db.context.windows.Provide<EditBurdenRates>([&db, window](const EditBurdenRates&) {
        if (!*window)
            *window = std::make_unique<TfrmBurden>(db);
        // Cleared at every request, not just when the window is created.
        db.context.flags.printerCheckPending = false;
        (*window)->Present();
    });
}

}  // namespace korvel
