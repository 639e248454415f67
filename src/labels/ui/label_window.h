// "Labels and Tallies": the user picks what to produce for a job, and presses Proceed.
#pragma once

#include "labels/label_job.h"
#include "labels/label_printer.h"
#include "labels/tally/job_schedule.h"
#include "labels/ui/cut_list_panel.h"
#include "labels/ui/label_panel.h"
#include "labels/ui/tally_panel.h"
#include "platform/ui/tool_window.h"

class QCheckBox;

namespace korvel {
struct WeightPages;

class TfrmLabel : public ToolWindow {
public:
    TfrmLabel(const TModDB& db, const OpenJobLabels& request, PrinterPorts ports = {});

protected:
    void FormShow() override;
    bool CanClose() override { return !busy_; }
    void FormClose() override;
    bool FormKeyDown(const QKeyEvent& key) override;

private:
    QLayout* NewPrinterRow();
    QLayout* NewButtons();
    void ChoiceChanged(LabelPanel::Switch changed);
    void UpdateControlStates();
    void ShowPrinterCaption();
    /// The window takes no command, and does not close, while it works or waits for a printer.
    void WhileBusy(const std::function<void()>& work);

    void ClearLabelSelect();
    void ShowLineSelect();
    void RetrieveLastSettings();
    void RetrieveDefaults();
    void ChooseInstalledPrinter();
    void PrintExistingFile();
    void PrintBarcodes();
    void ShowDiagnostics();
    void Proceed();
    /// The chosen tally sheets, to the printer or the job's PDF.
    void PrintTallies();
    WeightPages WeighJob();
    void PrintWeightsAlone();
    /// The labels just written, in a PDF: what the shop floor checks the roll against.
    void PrintLabelOrder();
    bool LabelReportCleared();
    /// The schedule's figures, counts and weight into the job and to the scheduler.
    void SendSchedule(const ScheduleFigures& figures);
    bool PrintCutLists();
    LabelFilePrinter FilePrinter() const;

    const TModDB& db_;
    const Context& context_;
    LabelJob job_;
    LabelPrinter printer_;
    LabelPanel* panel_;
    TallyPanel* tallyPanel_;
    CutListPanel* cutLists_ = nullptr;  ///< When the fabrication report can print them.
    QLabel* lblLabelsOptimized_;
    QCheckBox* chkLabelSelect_;
    QWidget* content_ = nullptr;
    QPushButton* lblPrinter_ = nullptr;
    QCheckBox* chkPrintLPR_ = nullptr;
    QCheckBox* chkLPR2_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnAbort_ = nullptr;
    QPushButton* btnRetrieve_ = nullptr;
    QPushButton* btnRetrieveLabelDefaults_ = nullptr;
    bool busy_ = false;
};

}  // namespace korvel
