/*
 * Lets the user change two report options in a modal window and stores both when it closes. The
 * captions come from the shared option table, FormShow fills the boxes from the context's report
 * options, and FormClose writes the boxes back. The boxes have to be filled before the window
 * closes, or untouched boxes would overwrite the options in force.
 */
#include "reports/ui/customer_options_window.h"

#include "core/context.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/report_options.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

class TfrmReportOptionsCust : public ToolWindow {
public:
    explicit TfrmReportOptionsCust(const Context& context)
        : ToolWindow("frmReportOptionsCust", "Report Options"), context_(context) {
        const OptionTable table = ReportOptionTable(context.report);
        lengths_ = NewCheckBox("chkShowFracLengths", table.Named("ShowQuarter").caption);
        sizes_ = NewCheckBox("chkShowFracSizes", table.Named("FracOver1").caption);
        // Both ways out store the two options, and say so.
        constexpr char kSaves[] = "Exit options, saving current settings";
        findChild<QWidget*>("imgClose")->setToolTip(kSaves);
        // The answer is not read by ShowCustomerOptions; storing hangs on FormClose alone, not on
        // which button was pressed.
        QPushButton* exit = NewAnswerButton("btnAbort", "Exit", Answer::Cancel);
        exit->setToolTip(kSaves);
        SetBold(*exit);
        SetBody(Stack({lengths_, sizes_, ButtonRow({}, {exit})}));
        SetHelpPage("Report_Options.htm");
        setWindowTitle("Report Options Customers");
    }

protected:
    void FormShow() override {
        // The options in force, which every report reads, and which closing the window stores unchanged.
        lengths_->setChecked(context_.report.showQuarter);
        sizes_->setChecked(context_.report.fracOver1);
    }

    void FormClose() override {
        StoreReportOption(context_, &ReportOptions::showQuarter, lengths_->isChecked());
        StoreReportOption(context_, &ReportOptions::fracOver1, sizes_->isChecked());
    }

private:
    // Held by reference, so the context must outlive the window, which lives for one ShowModal
    // call.
    const Context& context_;
    QCheckBox* lengths_;
    QCheckBox* sizes_;
};

}  // namespace

void ShowCustomerOptions(const Context& context) {
    TfrmReportOptionsCust(context).ShowModal();
}

}  // namespace korvel
