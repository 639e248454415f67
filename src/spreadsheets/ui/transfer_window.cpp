/*
 * Writes one job's values into a row of the workbook kept for a location, either at once or from a
 * window. Three sources meet here: the job header record, the column map, and a TransferLocation
 * that holds the workbook, worksheet and colour setting of a warehouse. The labels serve as
 * storage too, since the row is built partly from their text. So SetWarehouse, LoadJobFields and
 * UseOrderingLocationClick must run in that order before TransferClick. The outcome goes back to
 * the caller through problem_.
 */
#include "spreadsheets/ui/transfer_window.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/job_numbers.h"
#include "core/preferences.h"
#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/layouts.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "schema/xls.h"
#include "spreadsheets/job_transfer.h"
#include "spreadsheets/ui/column_map.h"

namespace korvel {
namespace {

constexpr char kNotDefined[] = "Spreadsheet not yet defined";
constexpr char kSection[] = "XLSSettings";

// Null, blank and N/A mean that no ordering location is set. The text is trimmed before the
// comparison, so " N/A " counts as none too.
bool IsOrderingLocation(const Value& code) {
    return !code.IsNull() && !code.ToText().trimmed().isEmpty() && code.ToText().trimmed() != "N/A";
}

class TfrmXLSTransfer final : public ToolWindow {
public:
    TfrmXLSTransfer(const TModDB& db, const TransferToSpreadsheet& request)
        : ToolWindow("frmXLSTransfer", "XLS Transfer"),
          db_(db),
          context_(db.context),
          header_(request.header),
          other_(request.other),
          mapFile_(OpenColumnMapFile(context_)),
          map_(*mapFile_, "SELECT * FROM FieldData") {
        BuildLayout();
        SetHelpPage("Spreadsheets.htm");
    }

    bool Problem() const { return problem_; }

    void SetWarehouse(const QString& warehouse) {
        location_ = FindTransferLocation(db_, warehouse);
        lblBranch_->setText(location_.Caption());
        lblBranchCode_->setText(location_.Caption());
        ShowWorkbook();
        edtWorksheet_->setText(location_.worksheet);
        // Red becomes RED. NONE stands in when the location takes no colours or there is no job; a
        // job with a blank colour text gives an empty fill.
        fill_ = location_.colors && header_ ? header_->Current().Trimmed(JobHeader::ColorText).toUpper() : "NONE";
    }

    void LoadJobFields() {
        for (QLabel* value : values_)
            value->setVisible(header_ != nullptr);
        btnTransfer_->setVisible(header_ != nullptr);
        // Job records may lack the ordering branch field; the box is then disabled, and
        // UseOrderingLocationClick treats it as unticked.
        chkUseOrderingLocation_->setEnabled(header_ && header_->Current().Has(JobHeader::BranchCodeOrder));
        if (header_) {
            const Row& job = header_->Current();
            lblDateToday_->setText(QLocale::c().toString(context_.clock.Now().date(), "M/d/yyyy"));
            lblJobNumber_->setText(other_ ? JobNumberWithHybrid(job, other_->Current())
                                          : job.Trimmed(JobHeader::JobNumber));
            lblCompanyName_->setText(job.Trimmed(JobHeader::CompanyName));
            lblProjectName_->setText(job.Trimmed(JobHeader::Project_Name));
            lblJobSource_->setText(JobSource());
            lblBranchCode_->setText(WarehouseCaption(db_, job.Trimmed(JobHeader::Warehouse)));
        }
        // A location with no worksheet of its own takes the one in the map, and is stored with it
        // straight away. SetWarehouse must have filled the edit by now, or its text would look
        // empty here.
        if (edtWorksheet_->text().trimmed().isEmpty()) {
            edtWorksheet_->setText(map_.Current().Trimmed(xlsmap::FieldData::WorkSheet));
            location_.worksheet = edtWorksheet_->text().trimmed();
            StoreTransferLocation(db_, location_);
        }
    }

    void UseOrderingLocationClick() {
        if (!header_)
            return;
        const Row& job = header_->Current();
        // The box is tested before Get, so the ordering field is not read from a record that lacks
        // it.
        const bool ordering = chkUseOrderingLocation_->isChecked() && chkUseOrderingLocation_->isEnabled() &&
                              IsOrderingLocation(job.Get(JobHeader::BranchCodeOrder));
        target_ = job.Trimmed(ordering ? JobHeader::BranchCodeOrder : JobHeader::Warehouse);
        // Just the branch code and the captions change. location_ stays with the requested
        // warehouse, so ticking the box does not switch the workbook: with warehouse 2567 and
        // ordering branch 3100, the row goes to 2567's workbook with 3100 as its branch code.
        lblBranch_->setText(WarehouseCaption(db_, target_));
        lblBranchCode_->setText(lblBranch_->text());
    }

    void TransferClick() {
        // Assumed until the row is written, so that each early return below reports a problem,
        // even after an earlier success.
        problem_ = true;
        if (map_.IsEditing())
            map_.Post();
        if (header_ && header_->IsEditing())
            header_->Post();
        if (!ReadyToTransfer(context_, location_.workbook, *edtWorksheet_))
            return;
        const QString worksheet = edtWorksheet_->text().trimmed();
        SetStatus("Transferring");
        // Follows the Post above, so the reread map holds the user's latest columns.
        map_.Requery();
        location_.worksheet = worksheet;
        // Stored before the write: the worksheet name is remembered even when the row cannot be
        // written.
        StoreTransferLocation(db_, location_);
        if (!header_ ||
            !WriteJobRow(context_, location_.workbook, worksheet, map_.Current(), kJobTransferValues, RowValues())) {
            SetStatus({});
            return;
        }
        problem_ = false;
        // A transfer started before the window is shown has nothing to close.
        if (isVisible())
            Finish(Answer::Abort);
    }

private:
    void BuildLayout() {
        std::vector<LayoutItems> rows = ColumnMapRows(fields_, kJobTransferValues, values_);
        // The labels are picked out by position, so the first six entries of kJobTransferValues
        // must stay in this order: date, job number, company, project, source, branch.
        lblDateToday_ = values_[0];
        lblJobNumber_ = values_[1];
        lblCompanyName_ = values_[2];
        lblProjectName_ = values_[3];
        lblJobSource_ = values_[4];
        lblBranchCode_ = values_[5];
        fields_.Attach(&map_);
        chkUseOrderingLocation_->setChecked(context_.settings.ReadBool(kSection, "UseOrderingLocation"));
        chkShowOnJobClose_->setChecked(context_.preferences.showXlsOnJobClose);
        edtWorksheet_->setToolTip(
            "This is the work sheet name displayed in the tab at the bottom of the Excel "
            "display.");
        SetBody(Stack({Fields({{"Location", lblBranch_},
                               {"Spreadsheet", Across({Grow(lblXLS_), btnXLS_, btnOpenXLS_})},
                               {"Worksheet", Across({edtWorksheet_, Spring()})}}),
                       Group("Transferred to column", Tabular(rows)), chkUseOrderingLocation_, chkShowOnJobClose_,
                       ButtonRow({}, {btnTransfer_, NewAnswerButton("btnClose", "Close", Answer::Cancel)})}));
        SetDefaultButton(btnTransfer_);
        lblXLS_->setMinimumWidth(360);
    }

    void ShowWorkbook() {
        lblXLS_->setText(location_.workbook.isEmpty() ? kNotDefined : ShownPath(location_.workbook));
        btnOpenXLS_->setEnabled(!location_.workbook.isEmpty());
    }

    QString JobSource() const {
        const QString source = header_->Current().Trimmed(JobHeader::JobSourceCode);
        return source.isEmpty() ? "Halv" : source;
    }

    // Not a plain read: it may change and post the job header. The label texts it uses are those
    // LoadJobFields set, so that must have run first.
    JobRowValues RowValues() {
        // A job that came from no converter is the shop's own.
        if (header_->Current().Trimmed(JobHeader::JobSourceCode).isEmpty()) {
            header_->Set(JobHeader::JobSourceCode, "Halv");
            header_->Post();
        }
        return {.today = context_.clock.Now().date(),
                .jobNumber = lblJobNumber_->text(),
                .companyName = lblCompanyName_->text(),
                .projectName = lblProjectName_->text(),
                .jobSource = JobSource(),
                .branchCode = target_,
                .fill = fill_};
    }

    void FindWorkbook() {
        const auto chosen = ChooseWorkbook(context_, ImportMode::XLS_Transfer, location_.workbook);
        if (!chosen)
            return;
        location_.workbook = *chosen;
        StoreTransferLocation(db_, location_);
        ShowWorkbook();
    }

    void ShowOnJobCloseClick() {
        context_.preferences.showXlsOnJobClose = chkShowOnJobClose_->isChecked();
        context_.settings.WriteBool(kSection, "ShowOnJobClose", context_.preferences.showXlsOnJobClose);
    }

    const TModDB& db_;
    const Context& context_;
    // This and other_ may be null: without header_ no row is written, and without other_ the plain
    // job number is used.
    DataSet* header_;
    DataSet* other_;
    std::unique_ptr<Connection> mapFile_;
    // Built from *mapFile_ in the constructor, so it must stay declared after it; members are set
    // up in order of declaration.
    DataSet map_;
    BoundEditors fields_;
    TransferLocation location_;
    QString target_;
    QString fill_ = "NONE";
    bool problem_ = true;
    std::vector<QLabel*> values_;

    QLabel* lblBranch_ = NewLabel("lblBranch");
    QLabel* lblXLS_ = NewLabel("lblXLS", kNotDefined);
    QPushButton* btnXLS_ = NewButton("btnXLS", "XLS Spreadsheet", [this] { FindWorkbook(); });
    QPushButton* btnOpenXLS_ = NewButton("btnOpenXLS", "Open", [this] { context_.launcher.Open(location_.workbook); });
    QLineEdit* edtWorksheet_ = NewEdit("edtWorksheet", {.maxLength = 31});
    QLabel* lblDateToday_ = nullptr;
    QLabel* lblJobNumber_ = nullptr;
    QLabel* lblCompanyName_ = nullptr;
    QLabel* lblProjectName_ = nullptr;
    QLabel* lblJobSource_ = nullptr;
    QLabel* lblBranchCode_ = nullptr;
    QCheckBox* chkUseOrderingLocation_ =
        NewCheckBox("chkUseOrderingLocation", "Use Ordering location if set in Export screen", [this] {
            context_.settings.WriteBool(kSection, "UseOrderingLocation", chkUseOrderingLocation_->isChecked());
            UseOrderingLocationClick();
        });
    QCheckBox* chkShowOnJobClose_ = NewCheckBox("chkShowOnJobClose", "Show this screen when a Listing is closed",
                                                [this] { ShowOnJobCloseClick(); });
    QPushButton* btnTransfer_ = NewButton("btnTransfer", "Transfer", [this] { TransferClick(); });
};

}  // namespace

TransferToSpreadsheet::Result ShowTransferWindow(const TModDB& db, const TransferToSpreadsheet& request) {
    TfrmXLSTransfer window(db, request);
    window.SetWarehouse(request.warehouse);
    window.LoadJobFields();
    window.UseOrderingLocationClick();
    if (request.start == TransferToSpreadsheet::Start::Transfer) {
        // Tries before the window is shown; on success the caller gets its answer and the window
        // never appears. Otherwise the same window opens, with its fields filled in, for the user
        // to put right and transfer again.
        window.TransferClick();
        if (!window.Problem())
            return {.problem = false};
        if (request.beforeReview)
            request.beforeReview();
    }
    window.ShowModal();
    // Still a problem if the user closes the window without a successful transfer.
    return {.problem = window.Problem()};
}

}  // namespace korvel
