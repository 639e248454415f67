// The window in which a job's header is edited.
#pragma once

#include "core/ui/quote_panel.h"
#include "mainwindow/header/header_job.h"
#include "mainwindow/ui/header/header_fields.h"
#include "mainwindow/ui/header/job_log_panel.h"
#include "platform/ui/tool_window.h"

class QStackedWidget;

namespace korvel {

struct PrintedJob;
struct ReportDefinition;

// Returns when the user has closed the window, or at once if the job could not be opened.
EditHeader::Result ShowHeaderWindow(const TModDB& db, const EditHeader& request);

// Keeps a reference to the job, which must outlive the window. The editors write into the job's
// rows; the window holds no copy of them.
class TfrmHeader : public ToolWindow {
public:
    explicit TfrmHeader(HeaderJob& job);

private:
    QWidget* NewExtraLines();
    QWidget* NewLoadSheet();
    QLayout* NewButtons();
    QLayout* NewRemarks();
    /// A button whose command finds all that was typed saved in the job.
    QPushButton* NewCommand(const char* name, const QString& caption, Action command);
    Action AfterSaving(Action command);
    // False when an editor refuses its text; the caller must then neither save nor go on.
    bool CommitEditors();

    void RefreshButtons();
    void ToggleGroup(QWidget* group);
    void LoadSheetOrPipeProducts();
    void ShowIsoSheet();
    void Focus(HeaderField field);
    void AddInstructions();
    void SendToJobLog();
    void ChooseVelmostFolder();
    PrintedJob JobToPrint() const;
    void OutputHeaderReport(bool asPdf);
    void OutputLoadSheet(bool asPdf);
    void Output(const ReportDefinition& report, bool asPdf, const QString& pdfSuffix);
    void Done();
    void ShowPositions();

    void FormShow() override;
    void FormDeactivate() override;
    bool FormKeyDown(const QKeyEvent& key) override;
    bool CanClose() override;
    void FormClose() override;

    HeaderJob& job_;
    // Initialized from job_, so it has to stay below it. The editors and panels further down use
    // both while they are constructed.
    const Context& context_ = job_.context;
    // The current customer's, trimmed; empty when there is no customer row.
    QString instructions_;
    BoundEditors header_{&job_.header};
    BoundEditors other_{&job_.other};
    HeaderFields fields_{job_};
    JobLogPanel jobLog_;
    QuotePanel quote_;

    /// The extra lines, or the one group that covers them.
    QStackedWidget* bottom_;
    QWidget *pnlExtra_, *grpLoadSheet_;
    // The last of the extra lines, which gets the cursor after the instructions are added.
    QLineEdit* edtExtra7_;
    MomentEdit* cboDeliveryTime_;
    QPushButton *btnCustInstructions_, *btnSendJobSch_, *btnISOSheet_, *btnLoadSheet_, *btnVelmost_, *btnRezUre_;
};

}  // namespace korvel
