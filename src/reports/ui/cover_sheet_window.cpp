/*
 * Puts up two windows, a cover sheet for a job's materials and a modal letter for hybrid
 * materials, and sends what they hold to the default printer or a PDF. The cover sheet keeps its
 * material rows in one section object: the rows are built for a location, shown as tick boxes,
 * gathered back before they are used, and carried over a rebuild by way of a tick file. Header
 * boxes are filled from the current customer, ticks from the listing the user works in. Both
 * windows share one helper for the PDF's name and folder, and both are registered at the end as
 * answers to requests from elsewhere in the program.
 */
#include "reports/ui/cover_sheet_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "core/context.h"
#include "core/folders.h"
#include "core/requests/cover_sheets.h"
#include "core/requests/material_table.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/ui/branch_list.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/customer_defaults.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/layouts.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/ui/cover_sheet_report.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The same key is read in FormShow and written in FormClose; change both together or the folder is
// forgotten between windows.
constexpr char kFolderKey[] = "CoverSheetFolder";
const QColor kAqua(0x00, 0xFF, 0xFF);

/// The output buttons and the PDF target that the cover sheet and the letter share.
class PdfTarget {
public:
    PdfTarget() : file_(NewEdit("edtPDFfile")), folder_(NewEdit("edtPDFfolder")) {
        // The handler captures this, so the object must stay where it was constructed. Both
        // windows hold it as a plain member, which keeps the address fixed for as long as the
        // boxes live.
        OnValidated(file_, [this] { file_->setText(CleanPdfName(file_->text())); });
        folder_->setToolTip("Double click to browse");
    }

    QLayout* Fields(Prompts& prompts, bool oneRow = false) {
        // The prompts are captured by reference and used long after this call returns, so they
        // must outlive the window. A cancelled or empty choice leaves the folder box as it was.
        OnDoubleClick(folder_, [this, &prompts] {
            if (const auto chosen =
                    prompts.ChooseFile({FileBox::Kind::Folder, "PDF folder", TypedPath(folder_->text())});
                chosen && !chosen->isEmpty())
                folder_->setText(ShownPath(IncludeTrailingBackslash(*chosen)));
        });
        if (oneRow)
            return Across({"File Name:", Grow(file_), "PDF folder", Grow(folder_, 2)});
        // The qualifier is needed: inside this class the plain name finds the member function,
        // which hides the one in the namespace. The cover sheet window has a member of that name
        // too and does the same.
        return korvel::Fields({{"File Name:", file_}, {"PDF folder", folder_}});
    }

    std::optional<QString> Prepare(const Context& context) {
        // Cleaned again because a name set by code, such as the one proposed from the project or
        // the job path, need not have gone through the box's validation.
        file_->setText(CleanPdfName(file_->text()));
        int focus = 0;
        const auto path = PreparePdfTarget(context, TypedPath(folder_->text()), file_->text(), &focus);
        // The user has already been told the reason, so all that is left is to put the cursor into
        // the box to mend. The caller stops on an empty result and prints nothing.
        if (!path)
            (focus == 0 ? folder_ : file_)->setFocus();
        return path;
    }

    QLineEdit* file_;
    QLineEdit* folder_;
};

/// Runs a report to the default printer or to a PDF; a failure while it runs is told.
void RunReport(const Context& context, const ReportDefinition& report, const std::optional<QString>& pdf) {
    if (pdf)
        OutputToPdf(context, report, *pdf);
    else
        OutputToDefaultPrinter(context, report);
}

// The two boxes of one material row. glv is null for outlet rows, which have no such column, so
// test it before use. The widgets belong to the group box; the pointers hold until FillGroup next
// empties that group.
struct RowBoxes {
    QCheckBox* blk;
    QCheckBox* glv;
};

// The ticks live in three places: the boxes, section_ and the tick file. Gather copies boxes to
// section_, ShowTicks copies section_ to boxes, and SaveChecks writes the file that
// BuildMaterialSection reads back. Code that uses section_ after the user may have clicked must
// call Gather first.
class TfrmCover : public ToolWindow {
public:
    explicit TfrmCover(const TModDB& db) : ToolWindow("frmCover", "Cover Sheet"), db_(db), context_(db.context) {
        // This makes the frames of the material groups but no rows; those come in FormShow, once a
        // location has been selected.
        SetBody(Stack({HeaderGroup(), Grow(MaterialGroupBox()), BottomPanel()}));
        SetHelpPage("Cover_Sheet.htm");
    }

    /// One for the whole program: a press while it is shown brings it to the front, after a close a new one opens.
    static void Open(const TModDB& db, std::unique_ptr<TfrmCover>& held) {
        if (!held || !held->isVisible()) {
            // The closed window is destroyed before its successor is built, so two of them do not
            // exist side by side.
            held.reset();
            held = std::make_unique<TfrmCover>(db);
        }
        db.context.flags.printerCheckPending = false;
        held->Present();
    }

protected:
    void FormShow() override {
        // The location comes first because BuildMaterialSection reads it from the box. Clear may
        // follow the build, as it touches neither the location nor the material ticks.
        SelectBranch(CustomerText("Warehouse"));
        BuildMaterialSection();
        adjustSize();
        Clear();
        target_.folder_->setText(
            ShownPath(context_.settings.ReadString("Settings", kFolderKey, context_.folders.userDataFolder)));
        // Set last on purpose. While it is false the build above skips the tick file, so a new
        // window starts with the ticks the section was built with, and FollowLocation does not
        // start a second build.
        shown_ = true;
    }

    void FormActivate() override {
        // Listings can be opened and closed while this window stays up, so the tooltips and the
        // state of the material button are worked out again at activation.
        const auto listings = OpenListings();
        if (!listings.empty()) {
            const QString name = ActiveListing(listings).fileName;
            btnPopulateHeader_->setToolTip("Fill the Header info from Job: " + name);
            btnPopulateMatl_->setToolTip("Fill the checkboxes from Job: " + name);
        } else {
            btnPopulateHeader_->setToolTip("Fill the Header info from Customer: " + CustomerText("Name"));
        }
        btnPopulateMatl_->setEnabled(!listings.empty());
    }

    void FormClose() override {
        context_.settings.WriteString("Settings", kFolderKey, TypedPath(target_.folder_->text()));
    }

private:
    // --- the window's parts

    QWidget* HeaderGroup() {
        // Boxes made through this helper are also entered in edits_, which is the list that Clear
        // empties. A text box made with NewEdit directly would keep its text when the header is
        // cleared.
        const auto edit = [this](const char* name, bool upper = false) {
            QLineEdit* e = NewEdit(name, {.upperCase = upper});
            edits_.push_back(e);
            return e;
        };
        cboBranches_ = Narrow(7, new LookupEdit(MakeBranchList(db_.Branches().All())));
        cboBranches_->setObjectName("cboBranches");
        // A change updates just the names beside the boxes; rebuilding the rows means reading the
        // catalogue and waits until the box is validated.
        cboBranches_->onChange = [this] { ShowLocations(); };
        // A location typed into the box is as much the sheet's as one picked from the list: its rows follow it.
        OnValidated(cboBranches_, [this] { FollowLocation(); });
        // The loose location has no part in the material rows, so this box gets no handler that
        // rebuilds them.
        cboLoose_ = Narrow(7, new LookupEdit(MakeBranchList(db_.Branches().All())));
        cboLoose_->setObjectName("cboLooseWarehouse");
        cboLoose_->onChange = [this] { ShowLocations(); };
        lblWarehouse_ = NewLabel("lblWarehouse");
        lblLoose_ = NewLabel("lblLooseWarehouse");
        chkUseLoose_ = NewCheckBox("chkUseLooseWarehouse", "Use Loose Shop Location");
        company_ = edit("edtCompanyName");
        contact_ = edit("edtCustomerName");
        phone_ = edit("edtCustPhone");
        customerId_ = edit("edtCustomerID", true);
        salesCode_ = edit("edtSalesCode");
        lister_ = edit("edtListerNamePhone");
        project_ = edit("edtProjectName");
        area_ = edit("edtArea");
        po_ = edit("edtPO");
        jobNumber_ = edit("edtJobNumber");
        shipVia_ = edit("edtShipVia");
        totalPages_ = Narrow(4, edit("edtTotalPages"));
        date_ = Named("cboDateReqd", new DateEdit);
        // Leaving either box proposes a new PDF name and replaces whatever the file box holds, a
        // name typed by hand included.
        for (QLineEdit* name : {project_, area_})
            OnValidated(name, [this] { SetPdfFileName(); });
        OnValidated(jobNumber_, [this] { ApplyHybridJobPrefix(); });
        chkHybrid_ = NewCheckBox("chkHybrid", "Hybrid", [this] { HybridClicked(); });
        lubrizol_ = NewRadio("chkLubrizol", "Lubrizol", [this] { ApplyHybridJobPrefix(); });
        spears_ = NewRadio("chkSpears", "Spears", [this] { ApplyHybridJobPrefix(); });
        lubrizol_->setChecked(true);
        hybridType_ = Group("Hybrid Type", Across({lubrizol_, spears_}), "grpHybridType");
        hybridType_->setEnabled(false);
        // The role decides what is visible, not what is filled in: PopulateHeader still sets the
        // customer ID, and Fields still passes on the texts of hidden boxes.
        const bool role = context_.roles.HasRole();
        QWidget* looseRow = Panel("pnlLoose", Across({chkUseLoose_, cboLoose_, Grow(lblLoose_)}));
        looseRow->setVisible(role);
        QLayout* left = korvel::Fields({{"Company Name", company_},
                                        {"Company Contact", contact_},
                                        {"Company Phone number", phone_},
                                        {"Customer ID", customerId_},
                                        {"Salesman Code", salesCode_},
                                        {"Lister Name & Phone number", lister_}});
        QLayout* right = korvel::Fields({{"Project Name", project_},
                                         {"Area", area_},
                                         {"PO Number", po_},
                                         {"Job Number", jobNumber_},
                                         {"Ship Via", shipVia_},
                                         {"Date Required on site", Across({date_, Spring()})},
                                         {"Total Pages", Across({totalPages_, Spring()})}});
        // The customer's ID and the job number are for users with a role.
        static_cast<QFormLayout*>(left)->setRowVisible(customerId_, role);
        // The casts rely on korvel::Fields returning a QFormLayout behind its QLayout pointer. The
        // row is found by the widget in it, so the order of the rows above can change freely.
        static_cast<QFormLayout*>(right)->setRowVisible(jobNumber_, role);
        return Group(
            "Header informaiton",
            Stack({korvel::Fields({{"Fab Shop Location", Across({cboBranches_, Grow(lblWarehouse_), Grow(looseRow)})}}),
                   Across({Grow(Stack({left, Across({chkHybrid_, hybridType_, Spring()})})),
                           Grow(Stack({right, Spring()}))})}),
            "grpHeader");
    }

    QWidget* MaterialGroupBox() {
        // The index 0 to 3 means the same group in kMaterialGroups, groupBoxes_, boxes_,
        // section_.groups and the name table in FillGroup. Reordering one of them means reordering
        // the others.
        for (int i = 0; i < 4; ++i) {
            groupBoxes_[i] = new QGroupBox(CaptionOf(kMaterialGroups[i]));
            groupBoxes_[i]->setLayout(new QGridLayout);
        }
        chkGeneric_ = NewCheckBox("chkGenericFittings", "Generic", [this] { RebuildKeepingTicks(); });
        chkGeneric_->setChecked(true);
        // The rows depend on the catalogue: a long list scrolls rather than push the buttons off the screen.
        auto* rows = new QWidget;
        Fill(*rows, Across({Stack({groupBoxes_[0], groupBoxes_[1], Spring()}),
                            Stack({groupBoxes_[2], HangerPanel(), chkGeneric_, groupBoxes_[3], Spring()})}));
        materialRows_ = rows;
        auto* scroll = Named("scrMaterial", new QScrollArea);
        // With no horizontal bar, rows wider than the view would be cut off; BuildMaterialSection
        // therefore sets a minimum width from the rows it has just made.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        material_ = scroll;
        scroll->setWidget(rows);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Room for a few rows: what the screen has left is the list's, even on a small one.
        scroll->setMinimumHeight(4 * fontMetrics().height() + 16);
        return Group("Material", scroll, "grpMaterial");
    }

    QWidget* HangerPanel() {
        lblHangers_ = NewLabel("lblHangerAssemblies", "Hanger Assemblies");
        hangerYes_ = NewRadio("rdoHangerYes", "Yes", [this] { HangerColours(); });
        hangerNo_ = NewRadio("rdoHangerNo", "No", [this] { HangerColours(); });
        hangerNA_ = NewRadio("rdoHangerNA", "N/A", [this] { HangerColours(); });
        hangerPanel_ = Panel("pnlHangers", Stack({lblHangers_, Across({hangerYes_, hangerNo_, hangerNA_})}));
        // Aqua panel and yellow label are the unanswered state. HangerColours removes the aqua at
        // the first click on a row or a hanger choice; the yellow stays until a choice is made.
        SetColors(*hangerPanel_, kAqua);
        SetColors(*lblHangers_, Qt::yellow);
        return hangerPanel_;
    }

    QLayout* BottomPanel() {
        notes_ = NewMemo("MemoCoverNotes");
        notes_->setMaximumHeight(40);
        btnPopulateHeader_ = NewButton("btnPopulateHeader", "Populate Header", [this] { PopulateHeader(); });
        btnPopulateMatl_ = NewButton("btnPopulateMatl", "Populate Material", [this] { PopulateFromJob(); });
        return Stack({korvel::Fields({{"Notes", notes_}}), target_.Fields(context_.prompts, true),
                      ButtonRow({btnPopulateHeader_, btnPopulateMatl_,
                                 NewButton("btnClear", "Clear Header", [this] { Clear(); })},
                                {NewButton("btnPrint", "Print", [this] { Run(context_.flags.developerMode); }),
                                 NewButton("btnPreview", "PDF", [this] { Run(true); }),
                                 NewButton("btnExit", "Exit", [this] { Finish(Answer::Cancel); })})});
    }

    // --- the header

    QString CustomerText(const char* column) const {
        // The row is asked for again at each call, so a change of customer shows at once. With no
        // current customer the result is empty text, and PopulateHeader then leaves its six
        // customer boxes blank.
        const std::optional<Row> customer = CurrentCustomerRow(db_);
        return customer ? customer->Trimmed(column) : QString();
    }

    std::vector<ListOpenJobs::Job> OpenListings() const {
        // When no window offers the request the list is empty, which callers treat just like
        // having no listing open.
        return context_.windows.Offers<ListOpenJobs>() ? context_.windows.Open(ListOpenJobs{})
                                                       : std::vector<ListOpenJobs::Job>{};
    }

    /// The listing the user worked in last; the one opened last when none of them has been worked in yet.
    const ListOpenJobs::Job& ActiveListing(const std::vector<ListOpenJobs::Job>& listings) const {
        const auto active = std::find_if(listings.begin(), listings.end(), [this](const ListOpenJobs::Job& listing) {
            return listing.index == context_.flags.activeListingIndex;
        });
        // The list must not be empty, or back() is undefined; callers test that first. The result
        // is a reference into the caller's vector, so that vector has to be kept while the listing
        // is in use.
        return active != listings.end() ? *active : listings.back();
    }

    void SelectBranch(const QString& warehouse) {
        // A warehouse that is not found leaves the current choice standing, so do not assume
        // afterwards that Warehouse() equals the argument.
        if (db_.Branches().LocateBranch(warehouse))
            cboBranches_->SetValue(warehouse);
        ShowLocations();
    }

    QString Warehouse() const { return cboBranches_->GetValue().ToText().trimmed(); }

    void ShowLocations() {
        lblWarehouse_->setText(db_.Available().BranchName(Warehouse()));
        lblLoose_->setText(db_.Available().BranchName(cboLoose_->GetValue().ToText().trimmed()));
    }

    // Empties the header and the notes. The shop location, the material ticks, the hanger answer
    // and the PDF boxes are left alone.
    void Clear() {
        for (QLineEdit* edit : edits_)
            edit->clear();
        date_->SetDate({});
        notes_->clear();
        chkHybrid_->setChecked(false);
        hybridType_->setEnabled(false);
        chkUseLoose_->setChecked(false);
        cboLoose_->SetValue(QString());
        project_->setFocus();
    }

    void PopulateHeader() {
        // Must come before the location changes: if it does, the rows are rebuilt and the ticks
        // return from the file written here.
        SaveChecks();
        const QString before = Warehouse();
        for (QLineEdit* edit : {company_, contact_, phone_, customerId_, salesCode_})
            edit->clear();
        SelectBranch(CustomerText("Warehouse"));
        chkUseLoose_->setChecked(false);
        cboLoose_->SetValue(QString());
        const std::pair<QLineEdit*, const char*> fields[] = {
            {company_, "Name"},        {contact_, "CustomerName"},
            {phone_, "CustPhone"},     {customerId_, "BrennicCustomerID"},
            {salesCode_, "SalesCode"}, {lister_, "ListerNamePhone"}};
        for (const auto& [edit, column] : fields)
            edit->setText(CustomerText(column));
        // Rebuilding is needed just when the location differs. If it was A and the customer's is A
        // too, the rows and their ticks stay untouched.
        if (Warehouse() != before)
            BuildMaterialSection();
        // Follows the filling of the boxes because the proposed name is made from company and
        // contact as well as project and area.
        SetPdfFileName();
        project_->setFocus();
    }

    void SetPdfFileName() {
        target_.file_->setText(
            CleanPdfName(CoverSheetFileName(project_->text(), area_->text(), company_->text(), contact_->text())));
    }

    // Unticking disables the type choice but leaves the job number as it stands.
    void HybridClicked() {
        hybridType_->setEnabled(chkHybrid_->isChecked());
        if (chkHybrid_->isChecked())
            ApplyHybridJobPrefix();
    }

    void ApplyHybridJobPrefix() {
        if (chkHybrid_->isChecked())
            jobNumber_->setText(WithHybridPrefix(jobNumber_->text(), lubrizol_->isChecked()));
    }

    // --- the material section

    QString TickFile() const { return context_.folders.userDataFolder + "CoverShtMatl.ini"; }

    // Reads the boxes into section_. Hidden boxes are read too, so a tick set by ShowTicks in a
    // box that is not shown survives the round trip.
    void Gather() {
        for (int g = 0; g < 4; ++g) {
            std::vector<MaterialRow>& rows = section_.groups[g];
            // Both sizes are tested because rows and boxes are filled at different moments: with
            // 12 rows and no boxes yet, nothing is read and the rows keep their values.
            for (std::size_t i = 0; i < rows.size() && i < boxes_[g].size(); ++i) {
                rows[i].blk = boxes_[g][i].blk->isChecked();
                rows[i].glv = boxes_[g][i].glv && boxes_[g][i].glv->isChecked();
            }
        }
        section_.hangers = hangerYes_->isChecked()  ? HangerChoice::Yes
                           : hangerNo_->isChecked() ? HangerChoice::No
                           : hangerNA_->isChecked() ? HangerChoice::NotApplicable
                                                    : HangerChoice::None;
    }

    void ShowTicks() {
        for (int g = 0; g < 4; ++g) {
            const std::vector<MaterialRow>& rows = section_.groups[g];
            for (std::size_t i = 0; i < rows.size() && i < boxes_[g].size(); ++i) {
                boxes_[g][i].blk->setChecked(rows[i].blk);
                if (boxes_[g][i].glv)
                    boxes_[g][i].glv->setChecked(rows[i].glv);
            }
        }
        // With no hanger answer in the section the radio buttons are left as they are; Qt does not
        // let the checked button of an exclusive set be unchecked by itself.
        QRadioButton* chosen = section_.hangers == HangerChoice::Yes             ? hangerYes_
                               : section_.hangers == HangerChoice::No            ? hangerNo_
                               : section_.hangers == HangerChoice::NotApplicable ? hangerNA_
                                                                                 : nullptr;
        if (chosen)
            chosen->setChecked(true);
        // Updates the label alone. Calling HangerColours here would take the aqua off the panel
        // before the user had touched anything.
        ShowHangerLabel();
    }

    void SaveChecks() {
        // The file is written from section_, not from the boxes, so without this step the latest
        // clicks would be lost.
        Gather();
        SaveMaterialChecks(TickFile(), section_);
    }

    void FollowLocation() {
        // Compared with the location the rows were built for, not with the box's earlier text.
        // Leaving the box unchanged, or after PopulateHeader has already rebuilt for it, costs
        // nothing.
        if (shown_ && Warehouse() != builtFor_)
            RebuildKeepingTicks();
    }

    void RebuildKeepingTicks() {
        // Save, then build: the new rows can differ from the old ones, so the ticks travel through
        // the file instead of being copied by position.
        SaveChecks();
        BuildMaterialSection();
    }

    void BuildMaterialSection() {
        const WaitCursor wait;
        // The assignment below replaces the whole section, the hanger answer included, so the
        // answer is held here and put back.
        const HangerChoice hangers = section_.hangers;
        builtFor_ = Warehouse();
        // Qualified because the member function of the same name, the one running now, would
        // otherwise be found.
        section_ = korvel::BuildMaterialSection(db_, builtFor_, chkGeneric_->isChecked());
        section_.hangers = hangers;
        if (shown_)
            LoadMaterialChecks(TickFile(), section_);
        for (int g = 0; g < 4; ++g)
            FillGroup(g);
        // Needs the boxes that FillGroup has just created; called earlier it would have nothing to
        // set.
        ShowTicks();
        materialRows_->adjustSize();
        // Drops the layout's cached sizes so that the width below is measured from the new rows.
        // If the hints are 600 and 640 and the scroll bar needs 17, the minimum becomes 640 + 17 +
        // 8 = 665.
        materialRows_->layout()->invalidate();
        material_->setMinimumWidth(
            std::max(materialRows_->minimumSizeHint().width(), materialRows_->sizeHint().width()) +
            material_->verticalScrollBar()->sizeHint().width() + 8);
    }

    void FillGroup(int g) {
        auto* grid = static_cast<QGridLayout*>(groupBoxes_[g]->layout());
        // takeAt hands over the layout item but does not delete its widget, so both are deleted
        // here. This happens at once, so a rebuild must not be started from the click handler of a
        // box in this grid; the boxes that start one now sit outside it.
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The old pointers refer to deleted widgets from here on and must go before anything reads
        // them.
        boxes_[g].clear();
        const bool outlets = kMaterialGroups[g] == MaterialGroup::Outlets;
        grid->addWidget(NewHint("lblBlk", "Blk"), 0, 0);
        if (!outlets)
            grid->addWidget(NewHint("lblGlv", "Glv"), 0, 1);
        // One line per group, then Blk box, Glv box and label; the row number is appended. Group
        // 0, row 2 gives chkLineBlk2, chkLine2 and lblArrLineDescription2, placed in grid row 3
        // because row 0 holds the headings.
        static const char* const kNames[][3] = {{"chkLineBlk", "chkLine", "lblArrLineDescription"},
                                                {"chkMainBlk", "chkMain", "lblArrMainDescription"},
                                                {"chkOutletBlk", "chkOutlet", "lblArrOutletDescription"},
                                                {"chkFitBlk", "chkFit", "lblArrFitDescription"}};
        const std::vector<MaterialRow>& rows = section_.groups[g];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QString n = QString::number(i);
            // The boxes join the tab order as they join the grid: Blk, then Glv, then the next row.
            auto* blk = new QCheckBox;
            blk->setObjectName(kNames[g][0] + n);
            grid->addWidget(blk, static_cast<int>(i) + 1, 0);
            // Comes after addWidget, which gives the box its parent; showing a box without a
            // parent would open it as a window of its own. A box that is not shown is still
            // created, so boxes and rows keep the same index.
            blk->setVisible(rows[i].blkShown);
            OnClick(blk, [this] { HangerColours(); });
            QCheckBox* glv = nullptr;
            if (!outlets) {
                glv = new QCheckBox;
                glv->setObjectName(kNames[g][1] + n);
                grid->addWidget(glv, static_cast<int>(i) + 1, 1);
                glv->setVisible(rows[i].glvShown);
                OnClick(glv, [this] { HangerColours(); });
            }
            // A plain label shows its text as it stands, so the single ampersand of the catalogue is shown once.
            QLabel* label = NewLabel("", rows[i].label);
            label->setObjectName(kNames[g][2] + n);
            label->setToolTip("Abbr: " + rows[i].abbr);
            grid->addWidget(label, static_cast<int>(i) + 1, 2);
            // One entry per row, in row order: Gather and ShowTicks pair boxes_[g][i] with
            // rows[i].
            boxes_[g].push_back({blk, glv});
        }
        grid->setColumnStretch(2, 1);
    }

    /// Yellow while the hangers are not answered; else the colour of the panel it sits on.
    void ShowHangerLabel() { SetColors(*lblHangers_, HangerMade() ? QColor() : QColor(Qt::yellow)); }
    /// The panel stands out in aqua only until the user turns to the rows or the hangers.
    void HangerColours() {
        SetColors(*hangerPanel_, QColor());
        ShowHangerLabel();
    }
    bool HangerMade() const { return hangerYes_->isChecked() || hangerNo_->isChecked() || hangerNA_->isChecked(); }

    void PopulateFromJob() {
        // Kept in a local because ActiveListing returns a reference into it and the job's
        // connection is taken from there.
        const auto listings = OpenListings();
        if (listings.empty() || !ActiveListing(listings).openJob)
            return;
        Connection& job = *ActiveListing(listings).openJob;
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, "Populate Material");
        context_.progress.SetStatus("Checking warehouse");
        const QString warehouse = job.Scalar("SELECT Warehouse FROM JobHeader").ToText().trimmed();
        // Yes refills the header from the current customer and may rebuild the rows; any other
        // answer goes on with the rows already shown.
        if (warehouse != Warehouse() &&
            MessageBoxTop(context_.prompts,
                          "The Warehouse of the current job does not match that of the cover sheet.\r\n\r\nDo you wish "
                          "to populate the Header information now?",
                          "Mis Match", Buttons::YesNo, BoxIcon::Question) == Answer::Yes)
            PopulateHeader();
        // Has to follow PopulateHeader, which can replace the section, and precede
        // PopulateMaterial, so that ShowTicks does not put back ticks older than the user's
        // clicks.
        Gather();
        PopulateMaterial(db_, job, section_);
        ShowTicks();
    }

    // --- output

    CoverSheetFields Fields() const {
        // Both conditions count: with the box ticked but no branch name found for the code, the
        // loose location stays empty and the report treats it as not used.
        const bool loose = chkUseLoose_->isChecked() && !lblLoose_->text().isEmpty();
        // Designated initialisers must follow the order in which the struct declares its fields.
        return {.shopLocation = lblWarehouse_->text(),
                .looseLocation = loose ? lblLoose_->text() : QString(),
                .company = company_->text(),
                .contact = contact_->text(),
                .phone = phone_->text(),
                .customerId = customerId_->text(),
                .salesCode = salesCode_->text(),
                .lister = lister_->text(),
                .project = project_->text(),
                .area = area_->text(),
                .po = po_->text(),
                .jobNumber = jobNumber_->text(),
                .shipVia = shipVia_->text(),
                .dateRequired = date_->text(),
                .totalPages = totalPages_->text(),
                .hybrid = chkHybrid_->isChecked(),
                .notes = notes_->toPlainText()};
    }

    // Print passes the developer flag as toPdf, read at the moment of the click, so in developer
    // mode that button writes a PDF as well.
    void Run(bool toPdf) {
        Gather();
        // A hanger answer is required for paper and PDF alike, and is checked before the PDF
        // target so that no earlier file is dealt with for a run that cannot go on.
        if (!HangerMade()) {
            ShowInfo(context_.prompts, "Please designate a Hanger output choice", "Hanger output not specified");
            SetColors(*lblHangers_, Qt::yellow);
            return;
        }
        std::optional<QString> pdf;
        if (toPdf && !(pdf = target_.Prepare(context_)))
            return;
        // A named local, not a temporary inside the call, because the report definition refers to
        // its arguments while it runs.
        const CoverSheetFields fields = Fields();
        RunReport(context_, CoverSheetReport(db_, fields, section_), pdf);
    }

    const TModDB& db_;
    const Context& context_;

    LookupEdit *cboBranches_, *cboLoose_;
    QLabel *lblWarehouse_, *lblLoose_, *lblHangers_;
    QCheckBox *chkUseLoose_, *chkHybrid_, *chkGeneric_;
    QRadioButton *lubrizol_, *spears_, *hangerYes_, *hangerNo_, *hangerNA_;
    QGroupBox* hybridType_;
    QLineEdit *company_, *contact_, *phone_, *customerId_, *salesCode_, *lister_, *project_, *area_, *po_, *jobNumber_,
        *shipVia_, *totalPages_;
    DateEdit* date_;
    QPlainTextEdit* notes_;
    QWidget* hangerPanel_;
    QWidget* materialRows_ = nullptr;
    QScrollArea* material_ = nullptr;
    QPushButton *btnPopulateHeader_, *btnPopulateMatl_;
    std::vector<QLineEdit*> edits_;
    std::array<QGroupBox*, 4> groupBoxes_{};
    std::array<std::vector<RowBoxes>, 4> boxes_;
    PdfTarget target_;
    // As fresh as the last Gather, load or build; between those the boxes hold the newer state.
    MaterialSection section_;
    QString builtFor_;  ///< The location whose catalogue the rows are.
    bool shown_ = false;
};

// Collects the letter's texts, starting from the request's values. The caller gets back the chosen
// hybrid type, while the edited texts go into the letter and nowhere else.
class TfrmHybridPDF : public ToolWindow {
public:
    TfrmHybridPDF(const Context& context, const OpenHybridLetter& request)
        : ToolWindow("frmHybridPDF", "Hybrid Cover Sheet"), context_(context) {
        const auto edit = [](const char* name, const QString& text, bool upper = false) {
            QLineEdit* e = NewEdit(name, {.upperCase = upper});
            e->setText(text);
            return e;
        };
        company_ = edit("edtCompanyName", request.companyName);
        project_ = edit("edtProjectName", request.projectName);
        address_ = edit("edtAddress", request.address);
        number_ = edit("edtProjectNumber", request.projectNumber);
        po_ = edit("edtPO", request.poNumber);
        order_ = edit("edtOrderNo", {}, true);
        date_ = Named("cboDateReqd", new DateEdit);
        date_->SetDate(request.dateRequired);
        lubrizol_ = NewRadio("chkLubrizol", "Lubrizol");
        spears_ = NewRadio("chkSpears", "Spears");
        (request.hybridType == 0 ? lubrizol_ : spears_)->setChecked(true);
        // The name comes from the job file: a path ending in Tower.job proposes Tower_Hybrid.PDF.
        target_.file_->setText(ChangeFileExt(ExtractNamePart(request.jobPath), "") + "_Hybrid.PDF");
        // Starts at the user's data folder for each letter; unlike the cover sheet, this window
        // does not store a folder chosen here.
        target_.folder_->setText(ShownPath(context.folders.userDataFolder));
        SetBody(Stack({Group("Cover Sheet Informaiton",
                             Stack({korvel::Fields({{"Company Name", company_},
                                                    {"Project Name", project_},
                                                    {"Address", address_},
                                                    {"Project Number", number_},
                                                    {"PO Number", po_},
                                                    {"Date Required on site", Across({date_, Spring()})},
                                                    {"Halvorsen Veze Order#", order_}}),
                                    Group("Hybrid Type", Across({lubrizol_, spears_, Spring()}), "grpHybridType")})),
                       target_.Fields(context_.prompts),
                       ButtonRow({}, {NewButton("btnPrint", "Print", [this] { Run(context_.flags.developerMode); }),
                                      NewButton("btnPreview", "PDF", [this] { Run(true); }),
                                      NewButton("btnExit", "Exit", [this] { Finish(Answer::Ok); })})}));
        SetHelpPage("Cover_Sheet.htm");
    }

    // Mirrors the constructor, where 0 checks the first button and other numbers the second; a
    // request with 5 therefore comes back as 1.
    int HybridType() const { return lubrizol_->isChecked() ? 0 : 1; }

protected:
    void FormShow() override { project_->setFocus(); }

private:
    void Run(bool toPdf) {
        // Written back into the box before the target is checked, so the user sees the prefixed
        // number even if the run stops there. A second press passes in a number that already has
        // its prefix.
        number_->setText(WithHybridPrefix(number_->text(), lubrizol_->isChecked()));
        std::optional<QString> pdf;
        if (toPdf && !(pdf = target_.Prepare(context_)))
            return;
        const HybridLetterFields fields{.company = company_->text(),
                                        .project = project_->text(),
                                        .address = address_->text(),
                                        .projectNumber = number_->text(),
                                        .dateText = date_->text(),
                                        .po = po_->text(),
                                        .orderNumber = order_->text()};
        RunReport(context_, HybridLetter(context_, fields), pdf);
    }

    const Context& context_;
    QLineEdit *company_, *project_, *address_, *number_, *po_, *order_;
    DateEdit* date_;
    QRadioButton *lubrizol_, *spears_;
    PdfTarget target_;
};

}  // namespace

void ProvideCoverSheets(const TModDB& db) {
    // The handler must be copyable if it is stored as a std::function, which a captured unique_ptr
    // would prevent. Sharing the holder also makes copies of the handler refer to the same window.
    const auto cover = std::make_shared<std::unique_ptr<TfrmCover>>();
    // The database is captured by reference in both handlers and must outlive their registration.
    db.context.windows.Provide<OpenCoverSheet>([&db, cover](const OpenCoverSheet&) { TfrmCover::Open(db, *cover); });
    db.context.windows.Provide<OpenHybridLetter>([&db](const OpenHybridLetter& request) {
        TfrmHybridPDF letter(db.context, request);
        // Blocks until the letter is closed; the type is read afterwards, while the window object
        // still exists, and is returned however it was closed.
        letter.ShowModal();
        return letter.HybridType();
    });
}

}  // namespace korvel
