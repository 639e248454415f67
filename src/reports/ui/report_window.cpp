/*
 * Shows the modal window from which the outputs of one job are run. The table kOutputButtons
 * decides which buttons are built, what each checks and asks, and which function it opens. Showing
 * the window disables the buttons and posts two messages; handling the first prepares the job and
 * enables them again. A click then goes through Run, which hides the window while the output works
 * on the shared ReportedJob. Closing the window closes that job, and the caller learns whether it
 * was prepared.
 */
#include "reports/ui/report_window.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/requests/job_labels.h"
#include "core/requests/job_schedule.h"
#include "core/requests/report_options.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/time_logs.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/mod_db.h"
#include "platform/net/raw_printer.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/reported_job.h"
#include "reports/ui/fab_export_window.h"
#include "reports/ui/fab_report_window.h"
#include "reports/ui/item_reports.h"
#include "reports/ui/job_schedule_window.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr QColor kSpanishColor(0xE4, 0x54, 0x3A);
// The place of Spanish in the list given to language_, where English is 0; it must change with
// that order.
constexpr int kSpanish = 1;

struct OutputButton {
    const char* name;
    const char* caption;
    bool (*offered)(const ReportedJob&);
    void (*open)(const ReportedJob&);
    const char* pdfSuffix = nullptr;  ///< An earlier PDF that is open stops the output before it is asked for.
    const char* question = nullptr;
};

bool Always(const ReportedJob&) {
    return true;
}

// The order here is the order on the window, and the first button offered gets the focus once the
// job is ready. Rows without a pdfSuffix skip the check for an open PDF, and rows without a
// question run at once.
constexpr OutputButton kOutputButtons[] = {
    {"btnFabReports", "Fabrication Reports", Always, ShowFabReportWindow},
    {"btnLabelsTallys", "Labels and Tallys",
     [](const ReportedJob& job) {
         const Context& context = job.Db().context;
         return context.roles.HasRole() && context.windows.Offers<OpenJobLabels>();
     },
     [](const ReportedJob& job) { job.OpenLabels(); }},
    {"btnExport", "Export", [](const ReportedJob& job) { return job.Db().context.roles.HasRole(); }, ShowFabExport},
    {"btnZazAdizi", "Job Schedule Report",
     [](const ReportedJob& job) {
         const Context& context = job.Db().context;
         return context.roles.HasRole() && context.windows.Offers<RunJobSchedule>() &&
                !job.Db().Branches().BranchIndexUnmapped(job.BranchIndex());
     },
     RunJobScheduleWindow},
    {"btnWeight", "Weight Report", Always, RunWeightReport, "_Weights.pdf", "Generate the Weight report?"},
    {"btnPrice", "Priced Itemization",
     [](const ReportedJob& job) { return job.Db().context.windows.Offers<SelectFile>(); }, RunPricedItemization,
     "_Pricing.pdf"},
    {"btnPackingSlip", "Packing Slip", Always, RunPackingSlip, "_PackingSlip.pdf", "Generate the Packing Slip report?"},
    {"btnBrennic", "Brennic Report",
     [](const ReportedJob& job) {
         // A virtual install offers this report even without the flag file.
         const Folders& folders = job.Db().context.folders;
         return folders.virtualInstall || HasFlagFile(folders, FlagFile::BrennicReport);
     },
     RunBranchCodesReport, "_Brennic.pdf", "Generate the Brennic report?"},
};

enum class HubMessage { PrepareJob, CheckDefaultPrinter };

class TfrmReport : public ToolWindow {
public:
    TfrmReport(const Context& context, ReportedJob& job, const QString& jobFileName)
        : ToolWindow("frmReport", "Fab Reports for:  " + jobFileName),
          context_(context),
          job_(job),
          language_(new RadioGroup("pnlReportRight", "Language",
                                   {{"rdoLangEnglish", "English"}, {"rdoLangSpanish", "Spanish"}})),
          messages_(context.messages, [this](HubMessage message, const MessageArgs&) {
              RunGuarded([&] { message == HubMessage::PrepareJob ? PrepareJob() : CheckDefaultPrinter(); });
          }) {
        Log("FormCreate");
        QPushButton* options = NewButton("btnOptions", "Options", [this] { OpenOptions(); });
        // Users without a role change their two options from the menus, not here.
        options->setVisible(context.roles.HasRole() && context.windows.Offers<EditReportOptions>());
        SetBody(Stack({Across({Grow(NewOutputButtons()), Stack({language_, Spring()})}),
                       ButtonRow({options}, {NewAnswerButton("btnAbort", "Exit", Answer::Abort)})}));
        SetHelpPage("Reports.htm");
        SetStatus(job_.StatusText());
        language_->onClick = [this] { ShowLanguage(); };
        Log("FormCreate completed");
    }

protected:
    // The buttons stay disabled until PrepareJob has run, so no output can be started from them on
    // an unprepared job. The printer check is posted second, to follow the preparation.
    void FormShow() override {
        Log("FormShow");
        EnableButtons(false);
        messages_.Post(HubMessage::PrepareJob);
        messages_.Post(HubMessage::CheckDefaultPrinter);
        Log("FormShow completed");
    }

    // Closing is refused while PrepareJob works, because FormClose would close the job under it.
    bool CanClose() override { return !preparing_; }
    void FormClose() override { job_.Close(); }

private:
    void Log(const QString& step) const { WriteTimeLog(context_, LogTime(context_) + "  frmReport." + step); }

    QWidget* NewOutputButtons() {
        LayoutItems column;
        for (const OutputButton& output : kOutputButtons) {
            if (!output.offered(job_))
                continue;
            // The click handler keeps a reference to the table row, which is sound because the
            // table has static storage.
            buttons_.push_back(NewButton(output.name, output.caption, [this, &output] { Run(output); }));
            column.emplace_back(buttons_.back());
        }
        column.push_back(Spring());
        QWidget* panel = Panel("pnlReport", Stack(column));
        panel->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
        return panel;
    }

    void EnableButtons(bool enabled) {
        for (QPushButton* button : buttons_)
            button->setEnabled(enabled);
    }

    void ShowStep(const QString& step) {
        SetStatus(step.isEmpty() ? job_.StatusText() : step);
        // Draws the new status at once, since a long step may not return to the event loop.
        repaint();
    }

    void PrepareJob() {
        const WaitCursor wait;
        const Scoped preparing(preparing_, true);
        // Runs on every way out, an exception included, so the window never stays stuck with
        // disabled buttons and an old step in its status line. It is declared after preparing and
        // so runs first, while closing is still refused.
        const Finally ready([this] {
            ShowStep({});
            EnableButtons(true);
            if (!buttons_.empty())
                buttons_.front()->setFocus();
        });
        ShowStep(" Checking link values . .");
        job_.CheckLinkValues();
        job_.Prepare([this](const QString& step) { ShowStep(step); });
    }

    void CheckDefaultPrinter() {
        ShowStep("Checking default printer name");
        WarnOfLabelPrinterAsDefault(context_, ListPrinters());
        ShowStep({});
    }

    // Colors the Spanish choice and all the output buttons while Spanish is selected; for English
    // they are handed a default, invalid QColor instead.
    void ShowLanguage() {
        const QColor color = language_->Index() == kSpanish ? kSpanishColor : QColor();
        SetColors(*language_->Button(kSpanish), color);
        for (QPushButton* button : buttons_)
            SetColors(*button, color);
    }

    // Whatever was changed in the options, the job is prepared again. The buttons are disabled
    // before the window comes back, and PrepareJob enables them.
    void OpenOptions() {
        hide();
        const Finally back([this] { Present(); });
        job_.OpenOptions();
        EnableButtons(false);
        messages_.Post(HubMessage::PrepareJob);
    }

    // Both early returns come before hide(), so a refused or declined output leaves the window as
    // it was. After that the Finally presents the window again even if the output throws.
    void Run(const OutputButton& output) {
        if (output.pdfSuffix && job_.PdfInUse(output.pdfSuffix))
            return;
        if (output.question && MessageBoxTop(context_.prompts, output.question, "Confirmation", Buttons::YesNo,
                                             BoxIcon::Question) != Answer::Yes)
            return;
        hide();
        const Finally back([this] { Present(); });
        job_.RunOutput(output.caption, language_->Index() == kSpanish, [&] { output.open(job_); });
    }

    const Context& context_;
    ReportedJob& job_;
    RadioGroup* language_;
    std::vector<QPushButton*> buttons_;
    bool preparing_ = false;
    // Declared last, so that the members its handler uses are constructed before it and destroyed
    // after it.
    Mailbox<HubMessage> messages_;
};

}  // namespace

// The window keeps only a reference to job, which therefore has to be declared first and outlive
// it; the result is read after the window has gone.
bool ShowReportWindow(const TModDB& db, const OpenJobReports& request) {
    ReportedJob job(db, request);
    TfrmReport(db.context, job, ExtractNamePart(request.jobPath)).ShowModal();
    return job.IsPrepared();
}

}  // namespace korvel
