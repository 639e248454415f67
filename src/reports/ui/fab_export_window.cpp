#include "reports/ui/fab_export_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "core/requests/branch_choices.h"
#include "core/requests/edit_header.h"
#include "core/requests/transfer_preferences.h"
#include "core/requests/work_labor.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/text_editor.h"
#include "core/ui/branch_list.h"
#include "core/ui/placement_diagnostics.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/customer_lookups.h"
#include "data/mod_db.h"
#include "data/transfer/job_log.h"
#include "data/worktable/work_table.h"
#include "data/zip_codes.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/layouts.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/export/export_state.h"
#include "reports/export/quote_export.h"
#include "reports/export/quote_post.h"
#include "reports/hub/labor_rows.h"
#include "reports/reported_job.h"
#include "reports/ui/non_stock_list.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/downloads.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kSettings[] = "Settings";
const QColor kWarningRed(0xFF, 0x80, 0x80);

class TfrmFabExport : public ToolWindow {
public:
    TfrmFabExport(const ReportedJob& job)
        : ToolWindow("frmFabExport", "Fab Export:  " + ExtractNamePart(job.ListedPath())),
          db_(job.Db()),
          context_(db_.context),
          reported_(job),
          job_(job.Job()),
          jobFileName_(ExtractNamePart(job.ListedPath())),
          header_(job_, "SELECT * FROM JobHeader"),
          other_(job_, "SELECT * FROM JobOther"),
          options_(job_, "SELECT * FROM ReportOptions"),
          headerEditors_(&header_),
          otherEditors_(&other_),
          optionEditors_(&options_) {
        SetBody(Stack({Across({Stack({JobFields(), Locations(), Spring()}), Stack({Choices(), Scrap(), Spring()})}),
                       SaveFolder(), AddressGroup(), Buttons()}));
        SetHelpPage("Fab_Export.htm");
        ReadSettings();
        PrepareHalves();
    }

protected:
    void FormShow() override {
        if (WholeNumberOf(header_.Current().Trimmed(JobHeader::BrennicCustomerID)) == 0) {
            const QString id = db_.Branches().BranchXMLCustomerID(FabCode(), {});
            if (!id.isEmpty()) {
                header_.Set(JobHeader::BrennicCustomerID, id);
                header_.Post();
                lblCustomerAuto_->setVisible(true);
            }
        }
        shown_ = true;
        Refresh(Occasion::Any);
        if (chkDaywork_->isChecked())
            chkVelmost_->setChecked(true);
    }

    bool CanClose() override { return !exporting_; }

    bool FormKeyDown(const QKeyEvent& key) override {
        if (key.key() == Qt::Key_F11 && !exporting_)
            Finish(Answer::Cancel);
        else if (key.key() == Qt::Key_F12 && !exporting_)
            ShowPlacementDiagnostics(context_.progress, *this, "Showing Export");
        else
            return false;
        return true;
    }

    void FormClose() override {
        const QString order = cboOrder_->currentText().left(4).trimmed();
        if (header_.Current().Trimmed(JobHeader::BranchCodeOrder) != order)
            header_.Set(JobHeader::BranchCodeOrder, order);
        PostEdits();
        WriteSettings();
    }

private:
    enum class Occasion { Any, Items, Outlets, Endops, Quiet };

    // --- the window's parts

    QLayout* JobFields() {
        using namespace JobHeader;
        chkFab_ = NewCheckBox("chkAccuNonLoose", "Include fab items", [this] { HalfClicked(chkFab_, chkLoose_); });
        chkLoose_ = NewCheckBox("chkAccuLoose", "Include Loose items", [this] { HalfClicked(chkLoose_, chkFab_); });
        chkEntryOrder_ = optionEditors_.Check("chkAccuLooseSortorder", "Output Loose in Entry Order",
                                              ReportOptionsTable::ExportLooseSortorder);
        lblHybrid_ = NewHeading("lblHybridPrefix");
        cboFabDate_ = headerEditors_.Date("cboFabDate", ProjectedFabDate, [this] { Refresh(Occasion::Quiet); });
        cboDateReqd_ = headerEditors_.Date("cboDateReqd", DateReqd, [this] { Refresh(Occasion::Quiet); });
        OnValidated(cboFabDate_, [this] { DateChanged(cboFabDate_, true); });
        OnValidated(cboDateReqd_, [this] { DateChanged(cboDateReqd_, false); });
        edtCustomerID_ = headerEditors_.Text("edtCustomerID", BrennicCustomerID);
        edtCustomerID_->setToolTip("Customer ID can not be invalid");
        OnEdited(edtCustomerID_, [this] { Refresh(Occasion::Quiet); });
        lblCustomerWarning_ = NewHint("lblCustomerIDWarning", "Valid Customer ID should be set");
        lblCustomerAuto_ = NewHint("lblCustomerIDAuto", "Automatically set for this Fab Location");
        lblCustomerAuto_->setVisible(false);
        lblCustomerWarning_->setToolTip(
            "The main screen button of \"Change Customer\" allows setting the Customer ID "
            "for all jobs for the customer.");
        edtProject_ = headerEditors_.Text("edtProjectName", Project_Name);
        edtJobNumber_ = headerEditors_.Text("edtJobNumber", JobNumber);
        inputs_ = {chkFab_,      chkLoose_,      chkEntryOrder_, cboFabDate_,
                   cboDateReqd_, edtCustomerID_, edtProject_,    edtJobNumber_};
        return Stack({Across({chkFab_, chkLoose_, chkEntryOrder_, Spring()}),
                      Fields({{"Project Name", edtProject_},
                              {"JobNumber", Across({lblHybrid_, Grow(edtJobNumber_)})},
                              {"Projected Fab", Across({Narrow(12, cboFabDate_), Spring()})},
                              {"Required on site", Across({Narrow(12, cboDateReqd_), Spring()})},
                              {"Customer ID", Across({Narrow(14, edtCustomerID_), lblCustomerWarning_, lblCustomerAuto_,
                                                      Spring()})}})});
    }

    QLayout* Locations() {
        cboFab_ =
            Narrow(7, headerEditors_.Lookup("cboFabBranches", JobHeader::Warehouse,
                                            MakeBranchList(db_.Branches().All()), {}, [this] { LocationChanged(); }));
        cboLoose_ =
            Narrow(7, headerEditors_.Lookup("cboLooseBranches", JobHeader::LooseWarehouse,
                                            MakeBranchList(db_.Branches().All()), {}, [this] { LocationChanged(); }));
        lblFab_ = NewLabel("lblFabBranch");
        lblLoose_ = NewLabel("lblLooseBranch");
        cboOrder_ = NewCombo("cboOrderBranches", OrderLocations(db_), [this] { ShowOrderName(); });
        cboOrder_->setToolTip("Setting to other than N/A will suffix KVTC with Warehouse");
        lblOrder_ = NewLabel("lblOrderBranch");
        cboLabor_ = NewCombo("cboLaborBranches", {}, [this] {
            branchChanged_ = true;
            Refresh(Occasion::Any);
        });
        lblLabor_ = NewLabel("lblLaborBranch");
        fabRow_ = Panel("pnlFab", Fields({{"Fab Location", Across({cboFab_, Grow(lblFab_)})},
                                          {"Order Location", Across({cboOrder_, Grow(lblOrder_)})}}));
        looseRow_ = Panel("pnlLoose", Fields({{"Loose Location", Across({cboLoose_, Grow(lblLoose_)})}}));
        laborRow_ = Panel("pnlLabor", Fields({{"Labor Location", Across({cboLabor_, Grow(lblLabor_)})}}));
        inputs_.insert(inputs_.end(), {cboFab_, cboLoose_, cboOrder_, cboLabor_});
        return Stack({fabRow_, looseRow_, laborRow_});
    }

    QLayout* Choices() {
        chkNational_ = NewCheckBox("chkNationalPricing", "Labor National Pricing", [this] { NationalClicked(); });
        chkTypical_ = NewCheckBox("chkTypicalLabor", "Use Typical Weld labor");
        chkPlasTac_ = NewCheckBox("chkPlasTac", "Use Plas Tac welding");
        chkAllow_ =
            NewCheckBox("chkAllowNonAvailable", "Allow Non-Available items", [this] { Refresh(Occasion::Items); });
        chkCFL_ =
            NewCheckBox("chkLaborCodeCFL", "Labor code CFL", [this] { cboLabor_->setEnabled(!chkCFL_->isChecked()); });
        chkDaywork_ = otherEditors_.Check("chkDaywork", "Daywork", JobOther::Daywork);
        chkAdjustLabor_ = NewCheckBox("chkAdjustLabor", "Adjust Labor Qty");
        chkAdjustLabor_->setVisible(context_.windows.Offers<ReviewWorkLabor>());
        chkVelmost_ = NewCheckBox("chkTransferToVelmost", "Transfer to Velmost");
        chkVelmost_->setVisible(context_.roles.velmostAllowed && context_.windows.Offers<EditQuoteTracking>());
        chkVelmost_->setEnabled(VelmostDatabaseAvailable(context_));
        chkRezUre_ = NewCheckBox("chkTransferToRezUre", "Transfer to RezUre");
        chkRezUre_->setVisible(context_.roles.rezUreAllowed && context_.windows.Offers<EditHeader>());
        chkRezUre_->setEnabled(RezUreDatabaseAvailable(context_));
        OnClick(chkDaywork_, [this] {
            if (chkDaywork_->isChecked())
                chkVelmost_->setChecked(context_.roles.velmostAllowed);
        });
        chkPost_ = NewCheckBox("chkXMLpost", "Post XML");
        chkPost_->setChecked(!context_.flags.developerMode);
        inputs_.insert(inputs_.end(), {chkPlasTac_, chkTypical_, chkAllow_, chkAdjustLabor_, chkPost_});
        return Stack({chkNational_, chkTypical_, chkPlasTac_, chkAllow_, chkCFL_, chkDaywork_, chkAdjustLabor_,
                      chkPost_, chkVelmost_, chkRezUre_});
    }

    QWidget* Scrap() {
        edtScrap_ = Narrow(3, NewEdit("edtFabScrap", {.maxLength = 2, .mask = "[0-9]*"}));
        edtScrap_->setToolTip("Pipe lengths will be increase by this percentage");
        inputs_.push_back(edtScrap_);
        const auto mode = [](const char* name, const char* caption) {
            QCheckBox* box = NewCheckBox(name, caption);
            box->setEnabled(false);
            return box;
        };
        for (const auto& [name, caption] :
             std::vector<std::pair<const char*, const char*>>{{"chkFactoredLines", "Branchline"},
                                                              {"chkFactoredWelds", "Weld && NonWeld"},
                                                              {"chkNonOptimizedLines", "Branchline"},
                                                              {"chkNonOptimizedWelds", "Weld && NonWeld"},
                                                              {"chkOptimizedLines", "Branchline"},
                                                              {"chkOptimizedWelds", "Weld && NonWeld"}})
            modes_.push_back(mode(name, caption));
        return Group(
            "Fab Pipe Scrap %",
            Stack({Across({edtScrap_, "(6 for 6%)", Spring()}), Tabular({{"Non Optimized", modes_[0], modes_[1]},
                                                                         {"NonOptimized scrap", modes_[2], modes_[3]},
                                                                         {"Optimized scrap", modes_[4], modes_[5]}})}),
            "grbFabScrap");
    }

    QLayout* SaveFolder() {
        edtFolder_ = NewEdit("lbxSaveDir");
        edtFolder_->setReadOnly(true);
        edtFolder_->setToolTip("Double Click to Change Folder");
        OnDoubleClick(edtFolder_, [this] { ChooseFolder(); });
        folderRow_ = Panel("pnlSaveDir", Fields({{"Save in Folder: ", edtFolder_}}));
        memo_ = NewMemo("MemoXML");
        memo_->setReadOnly(true);
        grbReply_ = Group("XML Transaction Reply", memo_, "grbXML");
        grbReply_->setVisible(false);
        return Stack({folderRow_, Grow(grbReply_)});
    }

    QWidget* AddressGroup() {
        using namespace JobHeader;
        QLineEdit* state = headerEditors_.Text("edtShipToState", ShipToState, {.upperCase = true});
        QLineEdit* country = headerEditors_.Text("edtShipToCountry", ShipToCountry, {.upperCase = true});
        grbAddress_ = Group("Header Address information",
                            Stack({Fields({{"Ship To", headerEditors_.Text("edtShipTo1", ShipTo1)},
                                           {"", headerEditors_.Text("edtShipTo2", ShipTo2)},
                                           {"", headerEditors_.Text("edtShipTo3", ShipTo3)},
                                           {"City", headerEditors_.Text("edtShipToCity", ShipToCity)},
                                           {"State", Narrow(4, state)},
                                           {"Postal code", Narrow(10, headerEditors_.Text("edtShipToZip", ShipToZip))},
                                           {"Country *", Narrow(4, country)}}),
                                   ButtonRow({}, {NewButton("btnAddrDone", "Done", [this] { AddressDone(); })})}),
                            "grbHeader");
        grbAddress_->setVisible(false);
        return grbAddress_;
    }

    QLayout* Buttons() {
        btnProceed_ = NewButton("btnProceed", "Proceed", [this] { Proceed(); });
        btnAbort_ = NewButton("btnAbort", "Abort", [this] { Finish(Answer::Cancel); });
        btnPostExisting_ = NewButton("btnPostExisting", "Post Existing", [this] { PostExisting(); });
        btnPostExisting_->setVisible(context_.roles.adminMode);
        btnAddress_ = NewButton("btnAddressInfo", "Address Info", [this] { ShowAddress(true); });
        btnVelmost_ = NewButton("btnVelmost", "Quote", [this] { OpenQuoteTracking(false); });
        btnVelmost_->setToolTip("Press here to send just the Header data to the Velmost database");
        btnVelmost_->setVisible(VelmostDatabaseAvailable(context_) && context_.windows.Offers<EditQuoteTracking>());
        return ButtonRow({btnPostExisting_, btnVelmost_, btnAddress_}, {btnProceed_, btnAbort_});
    }

    // --- settings and the job

    void ReadSettings() {
        const Settings& settings = context_.settings;
        edtScrap_->setText(QString::number(WholeNumberOf(settings.ReadString(kSettings, "ExportFabScrap", "0"))));
        chkCFL_->setChecked(settings.ReadBool(kSettings, "LaborCodeCFL"));
        chkVelmost_->setChecked(settings.ReadBool(kSettings, "ExportVelmost"));
        chkRezUre_->setChecked(settings.ReadBool(kSettings, "ExportRezUre"));
        cboLabor_->setEnabled(!chkCFL_->isChecked());
        const int width = settings.ReadInteger(kSettings, "ExportWidth", 0);
        if (width > 0)
            resize(std::clamp(width, 535, 819), height());
    }

    void WriteSettings() const {
        Settings& settings = context_.settings;
        settings.WriteString(kSettings, "ExportFabScrap", edtScrap_->text());
        context_.report.exportFabScrap = edtScrap_->text();
        settings.WriteBool(kSettings, "LaborCodeCFL", chkCFL_->isChecked());
        settings.WriteBool(kSettings, "ExportVelmost", chkVelmost_->isChecked());
        settings.WriteBool(kSettings, "ExportRezUre", chkRezUre_->isChecked());
        settings.WriteInteger(kSettings, "ExportWidth", width());
    }

    void PrepareHalves() {
        const bool fab = job_.QueryFirst(FabLineSQL(db_)).has_value();
        const bool loose = job_.QueryFirst(LooseLineSQL(db_)).has_value();
        chkFab_->setEnabled(fab || header_[JobHeader::UseLooseWarehouse]);
        chkFab_->setChecked(chkFab_->isEnabled());
        chkLoose_->setEnabled(loose);
        chkLoose_->setChecked(loose);
        // The halves of a split job go out one at a time, the fab half first.
        if (Split() && fab && loose)
            chkLoose_->setChecked(false);
        const QString order = header_.Current().Trimmed(JobHeader::BranchCodeOrder);
        for (int i = 0; !order.isEmpty() && i < cboOrder_->count(); ++i) {
            if (cboOrder_->itemText(i).left(4) == order) {
                cboOrder_->setCurrentIndex(i);
                break;
            }
        }
        lblHybrid_->setText(other_[JobOther::HybridType] == 0 ? "HL" : "HS");
        lblHybrid_->setVisible(other_[JobOther::Hybrid]);
        // Typical weld labour chosen with the price book holds for the export too.
        const bool typical = context_.output.price.priceTypicalWelds;
        chkTypical_->setChecked(typical);
        chkTypical_->setEnabled(!typical);
        FillLaborLocations();
        PrepareSaveFolder();
        UpdateScrapModes();
    }

    bool Split() const { return IsSplitJob(header_.Current()); }
    QString FabCode() const { return header_.Current().Trimmed(JobHeader::Warehouse).left(4); }
    QString LooseCode() const { return header_.Current().Trimmed(JobHeader::LooseWarehouse).left(4); }
    bool LooseHalfOnly() const { return Split() && chkLoose_->isEnabled() && chkLoose_->isChecked(); }
    QString ActiveWarehouse() const {
        if (Split() && !(chkFab_->isEnabled() && chkFab_->isChecked()) && LooseHalfOnly())
            return LooseCode();
        return FabCode();
    }

    void PostEdits() {
        for (DataSet* set : {&header_, &other_, &options_}) {
            if (set->IsEditing())
                set->Post();
        }
    }

    void PrepareSaveFolder() {
        const QString folder = context_.folders.userDataFolder + "XML";
        if (!ForceFolder(folder))
            ShowInfo(context_.prompts, "Unable to find or create folder:\r\n" + folder, "Folder not available");
        edtFolder_->setText(folder);
    }

    void ChooseFolder() {
        const std::optional<QString> chosen =
            context_.prompts.ChooseFile({FileBox::Kind::Folder, "Save in Folder", edtFolder_->text()});
        if (chosen && !chosen->isEmpty())
            edtFolder_->setText(ExcludeTrailingBackslash(*chosen));
    }

    // --- the rules of the controls

    void HalfClicked(QCheckBox* clicked, QCheckBox* other) {
        const WaitCursor wait;
        if (Split() && other->isEnabled()) {
            other->setChecked(!clicked->isChecked());
            sent_ = false;
        }
        UpdateScrapModes();
        Refresh(clicked->isChecked() ? Occasion::Any : Occasion::Quiet);
    }

    void LocationChanged() {
        if (exporting_ || !shown_)
            return;
        branchChanged_ = true;
        warned_ = {};
        FillLaborLocations();
        UpdateScrapModes();
        reported_.LocateOtherPrograms(FabCode(), other_);
        const bool velmost = VelmostDatabaseAvailable(context_);
        btnVelmost_->setVisible(velmost && context_.windows.Offers<EditQuoteTracking>());
        chkVelmost_->setEnabled(velmost);
        const QString id = db_.Branches().BranchXMLCustomerID(FabCode(), {});
        if (!id.isEmpty() && header_.Current().Trimmed(JobHeader::BrennicCustomerID) != id) {
            header_.Set(JobHeader::BrennicCustomerID, id);
            lblCustomerAuto_->setVisible(true);
        }
        Refresh(Occasion::Any);
    }

    void FillLaborLocations() {
        const LaborLocations labor = LaborLocationsOf(db_, FabCode());
        cboLabor_->clear();
        cboLabor_->addItems(labor.entries);
        cboLabor_->setCurrentIndex(labor.entries.isEmpty() ? -1 : labor.selected);
        laborRow_->setVisible(!labor.entries.isEmpty() && !chkNational_->isChecked());
        lblLabor_->setText(db_.Available().BranchName(cboLabor_->currentText().left(4)));
    }

    void ShowOrderName() {
        const QString code = cboOrder_->currentText().left(4).trimmed();
        lblOrder_->setText(code == "N/A" || code.isEmpty() ? "Not Applicable" : db_.Available().BranchName(code));
    }

    void NationalClicked() {
        chkTypical_->setChecked(true);
        laborRow_->setVisible(!chkNational_->isChecked() && cboLabor_->count() > 0);
        chkCFL_->setEnabled(!chkNational_->isChecked());
    }

    void UpdateNationalPricing() {
        const bool national = db_.Customers().IsNationalAccount(edtCustomerID_->text().trimmed());
        const bool nna = FabCode().trimmed() == "NNA" || cboLabor_->currentText().left(4).trimmed() == "NNA";
        chkNational_->setChecked(national || nna);
        chkNational_->setEnabled(national || nna);
        if (national) {
            chkCFL_->setChecked(false);
            chkCFL_->setEnabled(false);
        }
        SetColors(*chkNational_, chkNational_->isChecked() ? QColor(0x00, 0xFF, 0xFF) : QColor());
    }

    void UpdateScrapModes() {
        const ScrapModes modes = ExportScrapModes(db_);
        for (int i = 0; i < 3; ++i) {
            modes_[2 * i]->setChecked(static_cast<int>(modes.lines) == i + 1);
            modes_[2 * i + 1]->setChecked(static_cast<int>(modes.welds) == i + 1);
        }
        edtScrap_->setEnabled(modes_[0]->isChecked() || modes_[1]->isChecked());
        const bool split = Split();
        const bool fab = chkFab_->isEnabled() && chkFab_->isChecked();
        fabRow_->setVisible(!split || fab || !LooseHalfOnly());
        looseRow_->setVisible(split && !fab && LooseHalfOnly());
        chkEntryOrder_->setEnabled(chkLoose_->isEnabled() && chkLoose_->isChecked());
        if (!exporting_ && grbReply_->isVisible()) {
            folderRow_->setVisible(true);
            grbReply_->setVisible(false);
            btnAbort_->setText("Abort");
        }
    }

    void DateChanged(DateEdit* editor, bool fabDate) {
        if (guard_)
            return;
        const QDate today = context_.clock.Now().date();
        const QDate date = editor->Date();
        const bool wrong = fabDate ? (!date.isValid() || date < today) : (date.isValid() && date < today);
        SetColors(*editor, QColor());
        if (wrong) {
            const QString question =
                fabDate ? "Projected Fab date must be current or in the future.\r\n\r\nChange to Today?"
                        : "Required on site date must be current or in the future.\r\n\r\nChange "
                          "to Today?";
            if (MessageBoxTop(context_.prompts, question, "Error in data", Buttons::YesNo, BoxIcon::Question) ==
                Answer::Yes) {
                const Scoped guard(guard_, true);
                editor->SetDate(today);
                header_.Set(fabDate ? JobHeader::ProjectedFabDate : JobHeader::DateReqd, DateTimeValue(today));
            } else {
                SetColors(*editor, kWarningRed);
            }
        }
        Refresh(Occasion::Quiet);
    }

    static Value DateTimeValue(QDate date) { return Value(DateTimeOf(date)); }

    bool CustomerMissing() const { return WholeNumberOf(edtCustomerID_->text()) == 0; }

    /// Keeps Proceed disabled while anything blocks the export, and names the first problem.
    void Refresh(Occasion occasion) {
        if (!shown_)
            return;
        const QString active = ActiveWarehouse();
        const bool fab = chkFab_->isEnabled() && chkFab_->isChecked();
        const bool loose = chkLoose_->isEnabled() && chkLoose_->isChecked();
        const QString checked = active + (fab ? "F" : "") + (loose ? "L" : "");
        if (checked != lastChecked_) {
            // Every change of location or half is checked again, not only a click on a box.
            lastChecked_ = checked;
            flags_ = context_.job.jobBadFlags;
            CheckBranchAvailability(db_, job_, active, fab, loose, flags_);
        }
        chkPlasTac_->setChecked(
            db_.Branches().BranchPlasTac(laborRow_->isVisible() ? cboLabor_->currentText().left(4) : active));
        UpdateNationalPricing();
        ShowCustomerState();
        const ExportState state =
            JudgeExport(flags_, chkAllow_->isChecked(), CustomerMissing(),
                        DatesImproper(cboFabDate_->Date(), cboDateReqd_->Date(), context_.clock.Now().date()));
        btnProceed_->setEnabled(!state.blocked && !failed_ && !exporting_ && !sent_);
        const bool xmlAvailable = db_.Branches().BranchXMLavailable(active);
        lblFab_->setText(db_.Available().BranchName(FabCode()));
        lblLoose_->setText(db_.Available().BranchName(LooseCode()));
        SetColors(*lblFab_, {}, xmlAvailable ? QColor(Qt::black) : QColor(Qt::red));
        ShowOrderName();
        SetStatus(state.status);
        Warn(state.warning, occasion);
    }

    void Warn(ExportWarning warning, Occasion occasion) {
        static const std::map<ExportWarning, std::pair<Occasion, const char*>> kWarnings = {
            {ExportWarning::Items, {Occasion::Items, "Some Items for this Location have an Availability Problem."}},
            {ExportWarning::Outlets,
             {Occasion::Outlets, "Some Outlets for this Location have an Availability Problem."}},
            {ExportWarning::Endops, {Occasion::Endops, "Some Items for this Fab Location have improper Endops."}}};
        const auto found = kWarnings.find(warning);
        if (found == kWarnings.end() || occasion == Occasion::Quiet)
            return;
        if (occasion != Occasion::Any && occasion != found->second.first)
            return;
        if (warned_.contains(warning) || (warning != ExportWarning::Outlets && !branchChanged_))
            return;
        warned_.insert(warning);
        ShowInfo(context_.prompts, found->second.second, "Error in data");
        if (warning != ExportWarning::Outlets)
            branchChanged_ = false;
    }

    void ShowCustomerState() {
        const bool missing = CustomerMissing();
        SetColors(*edtCustomerID_, missing ? kWarningRed : QColor());
        lblCustomerWarning_->setVisible(missing);
        if (missing)
            lblCustomerAuto_->setVisible(false);
    }

    void ShowAddress(bool show) {
        grbAddress_->setVisible(show);
        for (QWidget* control :
             std::initializer_list<QWidget*>{folderRow_, btnPostExisting_, btnVelmost_, btnProceed_, btnAddress_})
            control->setEnabled(!show);
    }

    void AddressDone() {
        ShowAddress(false);
        Refresh(Occasion::Any);
    }

    // --- Proceed

    ExportChoices ChosenExport() const {
        QString labor = ActiveWarehouse();
        if (laborRow_->isVisible())
            labor = cboLabor_->currentText().left(4);
        if (chkCFL_->isChecked())
            labor = "CFL";
        const QString order = cboOrder_->currentText();
        const bool suffixed = order.left(3) != "N/A" && !LooseHalfOnly();
        return {.jobFileName = jobFileName_,
                .fab = chkFab_->isEnabled() && chkFab_->isChecked(),
                .loose = chkLoose_->isEnabled() && chkLoose_->isChecked(),
                .looseEntryOrder = chkEntryOrder_->isChecked(),
                .daywork = chkDaywork_->isChecked(),
                .nationalPricing = chkNational_->isChecked() && chkNational_->isEnabled(),
                .usePlasTac = chkPlasTac_->isChecked(),
                .useTypicalLabor = chkTypical_->isChecked(),
                .fabWarehouse = FabCode(),
                .activeWarehouse = ActiveWarehouse(),
                .laborCode = labor,
                .orderSuffix = suffixed ? order.left(4) : QString(),
                .customerId = edtCustomerID_->text().trimmed(),
                .scrapText = edtScrap_->text(),
                .adjustLabor = chkAdjustLabor_->isChecked()
                                   ? std::function<void(WorkTable&)>([this](WorkTable& table) { AdjustLabor(table); })
                                   : nullptr};
    }

    /// The user adjusts the labour in the work file, and the export goes on with what the file then holds.
    void AdjustLabor(WorkTable& table) const {
        context_.progress.Hide();
        ReviewLaborOf(table);
        context_.progress.Show("Creating Export");
    }

    bool ReadyToProceed() {
        const Row& h = header_.Current();
        const QString city = h.Trimmed(JobHeader::ShipToCity), state = h.Trimmed(JobHeader::ShipToState),
                      zip = h.Trimmed(JobHeader::ShipToZip), country = h.Trimmed(JobHeader::ShipToCountry);
        if (!city.isEmpty() && !state.isEmpty() && !zip.isEmpty() && !country.isEmpty() &&
            !ZipAgreesWithCityState(db_, city, state, zip) &&
            MessageBoxTop(context_.prompts,
                          "Ship-To City, State, Zip does not seem to match.\r\nDo you want to continue with this "
                          "combination?",
                          "INVALID ZIP", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
            return false;
        PostEdits();
        if (CustomerMissing()) {
            ShowInfo(context_.prompts, "Please enter a Customer ID.", "Customer ID not assigned");
            edtCustomerID_->setFocus();
            return false;
        }
        if (!db_.Branches().BranchXMLavailable(ActiveWarehouse())) {
            ShowInfo(context_.prompts, "Please select an Order Location that is in the Brennic system.",
                     "Order Location not allowed");
            cboFab_->setFocus();
            return false;
        }
        return true;
    }

    QString JobName() const { return ChangeFileExt(jobFileName_, ""); }

    void Proceed() {
        if (!ReadyToProceed())
            return;
        const QString nonStock = header_.Current().Get(JobHeader::NonStock).ToText().trimmed();
        const QString pdf = reported_.PdfPath("_NonStock.pdf");
        if (!nonStock.isEmpty() && !DeleteFileOrWarn(context_.prompts, pdf, pdf))
            return;
        const ExportChoices choices = ChosenExport();
        if (!context_.output.price.priceTypicalWelds)
            context_.output.price.priceTypicalWelds = IsCheckedAndShown(chkTypical_);
        std::optional<QString> document;
        {
            const WaitCursor wait;
            const Scoped exporting(exporting_, true);
            btnProceed_->setEnabled(false);
            const ProgressScope notice(context_.progress, "Creating Export");
            document = SaveDocument(choices);
        }
        if (!document) {
            failed_ = true;
            btnProceed_->setEnabled(false);
            return;
        }
        if (chkPost_->isChecked())
            Post(*document);
        ShowNotes();
        if (!nonStock.isEmpty())
            PrintNonStockList(context_, header_.Current(), reported_.PdfPath("_NonStock.pdf"));
        AfterProceed();
        if (IsCheckedAndShown(chkVelmost_) && chkVelmost_->isEnabled())
            OpenQuoteTracking(true);
        if (IsCheckedAndShown(chkRezUre_) && chkRezUre_->isEnabled())
            OpenJobLog();
        chkVelmost_->setEnabled(false);
        chkRezUre_->setEnabled(false);
    }

    /// Nothing when a step failed; the user has then been told why.
    std::optional<QString> SaveDocument(const ExportChoices& choices) {
        try {
            built_ = BuildQuote(db_, job_, choices);
            const QString path = SaveQuote(edtFolder_->text(), JobName(), built_.document);
            WriteNotes();
            return path;
        } catch (const std::exception& error) {
            context_.progress.Hide();
            ShowInfo(context_.prompts, "The quote was not made, and nothing was posted:\r\n" + MessageOf(error),
                     "Fab Export");
            return std::nullopt;
        }
    }

    QString SpecialItemsPath() const { return context_.folders.userDataFolder + "SpecialPricedItems.txt"; }
    QString MissingPartsPath() const { return context_.folders.userDataFolder + "Error.txt"; }

    void WriteNotes() const {
        DeleteFile(SpecialItemsPath());
        DeleteFile(MissingPartsPath());
        WriteTextFile(SpecialItemsPath(), built_.notes.specialItems.join("\r\n") + "\r\n");
        WriteTextFile(MissingPartsPath(), built_.notes.missingParts.join("\r\n") + "\r\n");
    }

    void Post(const QString& document) {
        memo_->clear();
        SetStatus("  Posting XML");
        const QString base = IncludeTrailingBackslash(edtFolder_->text()) + JobName();
        const QuoteReply reply = [&] {
            const ProgressScope notice(context_.progress, "Posting XML");
            return PostQuote(context_, Service(),
                             {.document = document,
                              .lastResponse = context_.folders.userDataFolder + "LastXMLResponse.HTM",
                              .responseCopy = base + "-Response.TXT"});
        }();
        ShowReply(reply);
        StoreBid(reply);
        sent_ = true;
        for (QWidget* input : inputs_)
            input->setEnabled(false);
    }

    QuoteService Service() const {
        const ReportOptions& report = context_.report;
        if (context_.flags.developerMode)
            return {
                .url = context_.site.quoteTestUrl, .trustedRoots = TrustedRoots(context_.settings), .fetchOnly = true};
        return {.url = report.xmlUrlReal ? context_.site.quoteUrl : report.xmlUrlTest,
                .trustedRoots = TrustedRoots(context_.settings)};
    }

    void ShowReply(const QuoteReply& reply) {
        memo_->setPlainText(reply.memo);
        folderRow_->setVisible(false);
        grbReply_->setVisible(true);
        lblCustomerWarning_->setVisible(false);
    }

    /// A bid is written only when the service accepted the quote; any other answer leaves the field as it was.
    void StoreBid(const QuoteReply& reply) {
        if (!reply.bid)
            return;
        header_.Set(LooseHalfOnly() ? JobHeader::LooseBidNumber : JobHeader::BidNumber, *reply.bid);
        header_.Post();
    }

    void ShowNotes() {
        if (built_.notes.specialCount > 0) {
            ShowInfo(context_.prompts, "Special Priced Items report will be displayed next.", "SPECIAL PRICED ITEMS");
            OpenInScrivlet(context_, SpecialItemsPath());
        } else {
            DeleteFile(SpecialItemsPath());
        }
        // The first two lines of the log are its heading.
        if (built_.notes.missingParts.size() > 2 &&
            MessageBoxTop(context_.prompts, "Some items had no Part #\r\n\r\nDo you want to see the report?",
                          "MISSING PART NUMBERS FOUND", Buttons::YesNo, BoxIcon::Question) == Answer::Yes)
            OpenInScrivlet(context_, MissingPartsPath());
        else
            DeleteFile(MissingPartsPath());
    }

    void AfterProceed() {
        if (!chkPost_->isChecked()) {
            Finish(Answer::Ok);
            return;
        }
        btnAbort_->setText("Exit");
        btnAbort_->setEnabled(true);
        if (Split()) {
            // The other half of a split job may be sent next.
            for (QWidget* input : inputs_)
                input->setEnabled(true);
            UpdateScrapModes();
            grbReply_->setVisible(true);
            folderRow_->setVisible(false);
        }
        Refresh(Occasion::Quiet);
    }

    /// The quote tracking database: the header alone, or, after an export, the job marked as listed.
    void OpenQuoteTracking(bool afterExport) {
        PostEdits();
        context_.windows.Open(EditQuoteTracking{.jobPath = reported_.ListedPath(),
                                                .workingPath = reported_.WorkingPath(),
                                                .markListingCompleted = afterExport,
                                                .sendUnseen = afterExport});
        header_.Requery();
        other_.Requery();
    }

    /// The job takes what the job log holds of it, then the header opens on the log, from which the user sends it.
    void OpenJobLog() {
        PostEdits();
        if (!ImportFromRezUre(context_, header_, other_, jobFileName_))
            return;
        PostEdits();
        const EditHeader::Result result = context_.windows.Open(EditHeader{.jobPath = reported_.ListedPath(),
                                                                           .workingPath = reported_.WorkingPath(),
                                                                           .custID = context_.customer.currentCustID,
                                                                           .showJobLog = true,
                                                                           .owner = reported_.Owner()});
        header_.Requery();
        other_.Requery();
        // The listing renames the job's file once it has closed; the export goes on with it as it is.
        if (!result.newFileName.isEmpty())
            reported_.Owner().Post(ListingMessage::RenamePending,
                                   {0, 0, result.newFileName + '\n' + result.rezUreJobID});
    }

    void PostExisting() {
        const std::optional<QString> path = context_.prompts.ChooseFile(
            {FileBox::Kind::Open, "Post Existing", edtFolder_->text(), "Markup Language Files (*.xml);;All Files (*)"});
        if (!path || path->isEmpty())
            return;
        memo_->clear();
        SetStatus("  Posting XML");
        const QuoteReply reply = [&] {
            const ProgressScope notice(context_.progress, "Posting XML");
            return PostExistingQuote(context_, Service(), *path);
        }();
        ShowReply(reply);
        StoreBid(reply);
    }

    const TModDB& db_;
    const Context& context_;
    const ReportedJob& reported_;
    Connection& job_;
    const QString jobFileName_;
    DataSet header_, other_, options_;
    BoundEditors headerEditors_, otherEditors_, optionEditors_;

    QCheckBox *chkFab_, *chkLoose_, *chkEntryOrder_;
    QLabel *lblHybrid_, *lblCustomerWarning_, *lblCustomerAuto_, *lblFab_, *lblLoose_, *lblOrder_, *lblLabor_;
    DateEdit *cboFabDate_, *cboDateReqd_;
    QLineEdit *edtCustomerID_, *edtProject_, *edtJobNumber_, *edtScrap_, *edtFolder_;
    LookupEdit *cboFab_, *cboLoose_;
    QComboBox *cboOrder_, *cboLabor_;
    QWidget *fabRow_, *looseRow_, *laborRow_, *folderRow_;
    QCheckBox *chkVelmost_, *chkRezUre_, *chkAdjustLabor_, *chkNational_, *chkTypical_, *chkPlasTac_, *chkAllow_,
        *chkCFL_, *chkDaywork_, *chkPost_;
    std::vector<QCheckBox*> modes_;
    QPlainTextEdit* memo_;
    QGroupBox *grbReply_, *grbAddress_;
    QPushButton *btnProceed_, *btnAbort_, *btnPostExisting_, *btnAddress_, *btnVelmost_;
    std::vector<QWidget*> inputs_;

    bool shown_ = false;
    bool exporting_ = false;
    bool failed_ = false;
    bool sent_ = false;  ///< Until the other half of a split job is chosen.
    bool guard_ = false;
    bool branchChanged_ = true;
    std::set<ExportWarning> warned_;
    QString lastChecked_;
    JobBadFlags flags_;
    BuiltQuote built_;
};

}  // namespace

void ShowFabExport(const ReportedJob& job) {
    const auto warehouses = [&job] {
        const std::optional<Row> header = job.Job().QueryFirst("SELECT Warehouse, LooseWarehouse FROM JobHeader");
        return header ? header->Trimmed(JobHeader::Warehouse) + "|" + header->Trimmed(JobHeader::LooseWarehouse)
                      : QString();
    };
    const QString before = warehouses();
    ShowTracedFromHub<TfrmFabExport>(job, "btnExportClick", "frmFabExport");
    // A listing whose job now ships from other locations checks its material against them.
    if (const QString after = warehouses(); after != before) {
        const BranchLookups branches = job.Db().Branches();
        job.Owner().Post(ListingMessage::CheckBranchMaterial, {branches.BranchSortOrder(after.section('|', 0, 0)),
                                                               branches.BranchSortOrder(after.section('|', 1, 1))});
    }
}

void ProvideFabExportSettings(const TModDB& db) {
    using Export = ExportPreferenceGroup<PreferenceGroup::ExportReport>;
    using Import = ImportPreferenceGroup<PreferenceGroup::ExportReport>;
    const Context& context = db.context;
    context.windows.Provide<Export>(
        [&context](const Export& request) { CopyFabExportSettings(context.settings, request.file); });
    context.windows.Provide<Import>(
        [&context](const Import& request) { CopyFabExportSettings(request.file, context.settings); });
}

}  // namespace korvel
