/*
 * Writes job values into a row of the pipe-products workbook, at columns the user maps. The map is
 * a FieldData record, and the bound editors change it in place; the workbook path and worksheet
 * name are kept in the same record. ShowPipeProductsWindow fills in the job values, then opens the
 * map, and shows the window only if that succeeds. Transfer posts the edits, checks the target and
 * writes the row.
 */
#include "spreadsheets/ui/pipe_products_window.h"

#include "core/context.h"
#include "platform/db/data_set.h"
#include "platform/system/processes.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "schema/load_xls.h"
#include "spreadsheets/ui/column_map.h"

namespace korvel {
namespace {

using namespace loadxls::FieldData;

constexpr char kNotDefined[] = "Spreadsheet not yet defined";

class TfrmXLSPipeProdTransfer final : public ToolWindow {
public:
    TfrmXLSPipeProdTransfer(const Context& context, const TransferPipeProducts& request)
        : ToolWindow("frmXLSPipeProdTransfer", "XLS Pipe Products Transfer"), context_(context), request_(request) {
        std::vector<LayoutItems> rows = ColumnMapRows(fields_, kPipeProductValues, values_);
        edtWorksheet_->setToolTip(
            "This is the work sheet name displayed in the tab at the bottom of the Excel "
            "display.");
        SetBody(Stack({Fields({{"Spreadsheet", Across({Grow(lblXLS_), btnXLS_, btnOpenXLS_})},
                               {"Worksheet", Across({edtWorksheet_, Spring()})}}),
                       Group("Transferred to column", Tabular(rows)),
                       ButtonRow({}, {btnTransfer_, NewAnswerButton("btnClose", "Close", Answer::Cancel)})}));
        SetDefaultButton(btnTransfer_);
        lblXLS_->setMinimumWidth(360);
        SetHelpPage("Spreadsheets.htm");
    }

    void LoadJobFields() {
        const JobRowValues values = Values();
        // values_ and kPipeProductValues run in parallel: label i shows the member that entry i
        // points to, so the labels must come from ColumnMapRows with the same table.
        for (std::size_t i = 0; i < kPipeProductValues.size(); ++i)
            values_[i]->setText(values.*kPipeProductValues[i].text);
    }

    /// False when there is no column map to write by.
    bool OpenColumnMap() {
        mapFile_ = OpenPipeProductsMap(context_);
        if (!mapFile_)
            return false;
        // The data set works over the connection, and the editors have no record until they are
        // attached, hence the order: file, data set, editors, label.
        map_ = std::make_unique<DataSet>(*mapFile_, "SELECT * FROM FieldData");
        fields_.Attach(map_.get());
        ShowWorkbook();
        return true;
    }

private:
    JobRowValues Values() const {
        const Row& job = request_.header.Current();
        // Only these four are set; the other members of JobRowValues keep their defaults.
        return {.companyName = job.Trimmed(JobHeader::CompanyName),
                .projectName = job.Trimmed(JobHeader::Project_Name),
                .jobSource = job.Trimmed(JobHeader::JobSourceCode),
                .colorText = job.Trimmed(JobHeader::ColorText)};
    }

    QString Workbook() const { return map_->Current().Trimmed(SpreadSheet); }

    void ShowWorkbook() {
        lblXLS_->setText(Workbook().isEmpty() ? kNotDefined : ShownPath(Workbook()));
        btnOpenXLS_->setEnabled(!Workbook().isEmpty());
    }

    void FindWorkbook() {
        const auto chosen = ChooseWorkbook(context_, ImportMode::XLS_LoadTransfer, Workbook());
        if (!chosen)
            return;
        map_->Set(SpreadSheet, *chosen);
        // Posted at once, so the new path is kept even if the window is closed without a transfer.
        map_->Post();
        ShowWorkbook();
    }

    void Transfer() {
        // An edit still open in the map is posted first, so that the workbook and columns read
        // below come from the stored record.
        if (map_->IsEditing())
            map_->Post();
        if (!ReadyToTransfer(context_, Workbook(), *edtWorksheet_))
            return;
        const QString worksheet = edtWorksheet_->text().trimmed();
        SetStatus("Transferring");
        // Success closes the window; after a failure it stays open with the status cleared, ready
        // for another try.
        if (WriteJobRow(context_, Workbook(), worksheet, map_->Current(), kPipeProductValues, Values()))
            Finish(Answer::Ok);
        else
            SetStatus({});
    }

    const Context& context_;
    const TransferPipeProducts& request_;
    std::unique_ptr<Connection> mapFile_;
    std::unique_ptr<DataSet> map_;
    // Has to be declared before edtWorksheet_, whose initialiser calls it, and after map_, so that
    // it is destroyed while the data set still exists.
    BoundEditors fields_;
    std::vector<QLabel*> values_;

    QLabel* lblXLS_ = NewLabel("lblXLS", kNotDefined);
    QPushButton* btnXLS_ = NewButton("btnXLS", "XLS Spreadsheet", [this] { FindWorkbook(); });
    QPushButton* btnOpenXLS_ = NewButton("btnOpenXLS", "Open", [this] { context_.launcher.Open(Workbook()); });
    // Excel allows sheet names of at most 31 characters.
    QLineEdit* edtWorksheet_ = fields_.Text("edtWorksheet", WorkSheet, {.maxLength = 31});
    QPushButton* btnTransfer_ = NewButton("btnTransfer", "Transfer", [this] { Transfer(); });
};

}  // namespace

void ShowPipeProductsWindow(const Context& context, const TransferPipeProducts& request) {
    TfrmXLSPipeProdTransfer window(context, request);
    window.LoadJobFields();
    if (window.OpenColumnMap())
        window.ShowModal();
    else
        context.prompts.Tell("Unable to Transfer.", "Problem");
}

}  // namespace korvel
