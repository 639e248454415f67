/*
 * Shows the window where a user picks labels, tallies, cut lists and weights for one job, and then
 * produces them. The label panel writes straight into job_.choices, and changes lead to
 * UpdateControlStates, which settles conflicts and shows the outcome everywhere. Proceed makes the
 * chosen output under WhileBusy: cut lists first, then labels, their report and the tallies. The
 * steps up to the labels must succeed for the rest to run. A selection of single pipes shows in
 * both job_.allPiecesMode and chkLabelSelect_, which have to change together.
 */
#include "labels/ui/label_window.h"

#include <QListWidget>

#include "core/context.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/text_editor.h"
#include "core/time_logs.h"
#include "core/ui/placement_diagnostics.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "labels/ui/line_select_window.h"
#include "labels/ui/schedule_run.h"
#include "labels/ui/tally_report.h"
#include "labels/zpl/barcode_test_labels.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/messages.h"
#include "platform/system/processes.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/small_dialog.h"
#include "platform/ui/theme.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

using C = LabelChoices;

constexpr char kSelectCaption[] = "Use only individually selected pipes";
constexpr QColor kPink(253, 168, 183);
constexpr QColor kLightGreen(177, 213, 151);

/// These only say how the labels look and where they go, so an individual selection outlasts them.
constexpr LabelPanel::Switch kOutputSwitches[] = {&C::imperialLength, &C::imperialSize,  &C::lblOutput, &C::lblNotepad,
                                                  &C::lblSimple,      &C::printerOutput, &C::reverse};

}  // namespace

// The class declares job_ before the panels, and members are built in the order of their
// declaration. That order matters, because the panels are handed job_ and its choices while they
// are being built.
TfrmLabel::TfrmLabel(const TModDB& db, const OpenJobLabels& request, PrinterPorts ports)
    : ToolWindow("frmLabel", "Labels:  " + request.jobFileName),
      db_(db),
      context_(db.context),
      job_(db, request),
      printer_(context_, std::move(ports)),
      panel_(new LabelPanel(job_.choices)),
      tallyPanel_(new TallyPanel(job_)),
      lblLabelsOptimized_(NewLabel("lblLabelsOptimized")),
      chkLabelSelect_(NewCheckBox("chkLabelSelect", kSelectCaption, [this] { ShowLineSelect(); })) {
    // Without a provider for PrintFabCutLists, cutLists_ stays null for the life of the window, so
    // each use has to test it first.
    if (context_.windows.Offers<PrintFabCutLists>()) {
        cutLists_ = new CutListPanel(db, job_);
        cutLists_->onChanged = [this] { UpdateControlStates(); };
        tallyPanel_->cutListsWanted = [this] { return cutLists_->Wanted(); };
    }
    LayoutItems left{panel_};
    if (cutLists_)
        left.emplace_back(cutLists_);
    left.emplace_back(Across({Grow(chkLabelSelect_), lblLabelsOptimized_}));
    // One panel holds all the controls, so that WhileBusy can disable them with a single call.
    // NewPrinterRow and NewButtons fill in the button members here, which must happen before
    // ShowPrinterCaption and UpdateControlStates use them.
    content_ = Panel("pnlContent", Stack({NewPrinterRow(), Across({Stack(left), tallyPanel_}), NewButtons()}));
    SetBody(content_);
    SetHelpPage("Labels_&_Tallys.htm");
    SetStatus({});
    panel_->ButtonOf(&C::napSawCsv).setHidden(!context_.roles.HasRole());
    panel_->ShowOutletCount(job_.OutletCount());
    panel_->onChanged = [this](LabelPanel::Switch changed) { ChoiceChanged(changed); };
    tallyPanel_->onChanged = [this] { UpdateControlStates(); };
    // A long step keeps the event loop from turning, so repaint draws the new text at once instead
    // of waiting for it.
    printer_.showStatus = [this](const QString& text) {
        SetStatus(text);
        repaint();
    };
    // The answer is whether a printer is chosen now, so cancelling the dialog still gives true
    // when one had been chosen before.
    printer_.askForPrinter = [this] {
        ChooseInstalledPrinter();
        return printer_.InstalledIndex() >= 0;
    };

    // Both buttons are decided once, while the window is built. The defaults need their file to
    // exist as well as the job's offer of last settings.
    const bool offered = job_.OffersLastSettings();
    btnRetrieve_->setHidden(!offered);
    btnRetrieveLabelDefaults_->setHidden(!offered || !FileExists(LabelDefaultsPath(context_)));
    ShowPrinterCaption();
    UpdateControlStates();
}

QLayout* TfrmLabel::NewPrinterRow() {
    // One button serves both ways of printing: it asks for an address under LPR and for an
    // installed printer otherwise. WhileBusy renews its caption afterwards.
    lblPrinter_ = NewButton("lblPrinter", {}, [this] {
        WhileBusy([this] { printer_.UsesLpr() ? printer_.AskAddress() : ChooseInstalledPrinter(); });
    });
    chkPrintLPR_ = NewCheckBox("chkPrintLPR", "Print Labels via LPR",
                               [this] { WhileBusy([this] { printer_.UseLpr(chkPrintLPR_->isChecked()); }); });
    chkLPR2_ = NewCheckBox("chkLPR2", "Alternate printer",
                           [this] { WhileBusy([this] { printer_.UseAlternate(chkLPR2_->isChecked()); }); });
    // Only a right press asks for the alternate address. Other events return false and stay with
    // the check box, so a left click still toggles it.
    WatchEvents(chkLPR2_, [this](QEvent& event) {
        if (event.type() != QEvent::MouseButtonPress || static_cast<QMouseEvent&>(event).button() != Qt::RightButton)
            return false;
        RunGuarded([this] { WhileBusy([this] { printer_.AskAlternateAddress(); }); });
        return true;
    });
    return Across({lblPrinter_, chkPrintLPR_, chkLPR2_, Spring()});
}

QLayout* TfrmLabel::NewButtons() {
    btnRetrieve_ = NewButton("btnRetrieve", "Retrieve last settings", [this] { RetrieveLastSettings(); });
    btnRetrieveLabelDefaults_ =
        NewButton("btnRetrieveLabelDefaults", "Retrieve Default Settings", [this] { RetrieveDefaults(); });
    QPushButton* btnPrintBarcodes = NewButton("btnPrintBarcodes", "Print Barcodes", [this] { PrintBarcodes(); });
    if (!context_.roles.adminMode)
        btnPrintBarcodes->hide();
    QPushButton* btnPrintLBL = NewButton("btnPrintLBL", "Print LBL", [this] { PrintExistingFile(); });
    btnPrintLBL->setToolTip("Allows printing an existing .LBL file directly to the defined label printer.");
    btnPrint_ = NewButton("btnPrint", "Proceed", [this] { Proceed(); });
    SetBold(*btnPrint_);
    btnAbort_ = NewAnswerButton("btnAbort", "Abort", Answer::Cancel);
    return Stack({Across({btnRetrieve_, btnRetrieveLabelDefaults_, Spring()}),
                  ButtonRow({btnPrintLBL, btnPrintBarcodes}, {btnPrint_, btnAbort_})});
}

void TfrmLabel::FormShow() {
    printer_.WarnIfNoPrinter();
    btnPrint_->setFocus();
    WriteTimeLog(context_, LogTime(context_) + QString("  frmLabel.Show, frmLabel.top=%1, Left=%2").arg(y()).arg(x()));
    WriteTimeLog(context_, {});
}

void TfrmLabel::FormClose() {
    printer_.StoreSettings();
    job_.KeepChoices();
}

bool TfrmLabel::FormKeyDown(const QKeyEvent& key) {
    return CancelOrDiagnose(*this, key, [this] { ShowDiagnostics(); });
}

void TfrmLabel::ShowDiagnostics() {
    // Disabling content_ does not hold back keys that reach the window itself, so this command has
    // to test busy_ on its own.
    if (busy_)
        return;
    Present();
    ShowPlacementDiagnostics(context_.progress, *this, "Showing Labels and Tallies");
}

// While the work runs, busy_ makes CanClose refuse and the disabled content takes no input. The
// clean-up also runs when the work throws. It empties the status line, so a text set by the work
// lasts no longer than the work.
void TfrmLabel::WhileBusy(const std::function<void()>& work) {
    // Disabling a widget takes its focus away, so the focused one is noted beforehand. The
    // QPointer turns null if that widget is deleted meanwhile.
    const QPointer<QWidget> focused = focusWidget();
    const Scoped busy(busy_, true);
    content_->setEnabled(false);
    // The content is enabled before the focus goes back, since a disabled widget cannot take it.
    // This object is destroyed before busy, so the window still counts as busy during these steps.
    const Finally restore([&] {
        content_->setEnabled(true);
        SetStatus({});
        ShowPrinterCaption();
        if (focused)
            focused->setFocus();
    });
    work();
}

void TfrmLabel::ChoiceChanged(LabelPanel::Switch changed) {
    // A changed text arrives as a null switch and affects no other control.
    if (!changed)
        return;
    if (changed == &C::reverse)
        job_.ResetDirection();
    // A switch outside kOutputSwitches can change which pieces get labels, and the individual
    // selection is dropped with it. Changing lblSimple keeps the selection, while changing weld
    // clears it. A new switch that only concerns appearance or destination belongs in that list.
    if (std::ranges::count(kOutputSwitches, changed) == 0)
        ClearLabelSelect();
    UpdateControlStates();
}

// ResolveConflicts may alter the choices, so it runs before Usable is asked and before any control
// is refreshed. Code that changes job_.choices directly has to call this afterwards, as
// ShowLineSelect does.
void TfrmLabel::UpdateControlStates() {
    job_.ResolveConflicts();
    const UsableChoices usable = job_.Usable();
    panel_->Enable(usable);
    panel_->ShowChoices();
    tallyPanel_->Enable();
    tallyPanel_->ShowChoices();
    chkLabelSelect_->setEnabled(usable.output);
    if (cutLists_)
        cutLists_->ShowChoices();
    // One kind of output is enough: a tally alone enables Proceed even when no label output is
    // usable.
    btnPrint_->setEnabled(usable.output || job_.choices.tally || (cutLists_ && cutLists_->Wanted()));
    lblLabelsOptimized_->setText(job_.OptimizedCaption());

    // Welding against the branch's habit scraps pipe, so that choice stands out.
    const QColor rightToLeft = job_.BranchLeftToRight() ? QColor(Qt::red) : kPink;
    // This is the button for the value false, right to left. It is light green while left to right
    // is chosen; otherwise it is red on a branch that welds left to right and pink on one that
    // does not.
    SetColors(panel_->ButtonOf(&C::leftToRight, false), job_.choices.leftToRight ? kLightGreen : rightToLeft);
}

void TfrmLabel::ShowPrinterCaption() {
    // Qt takes a single & in a button's text as the mark of a shortcut key. "A & B" is therefore
    // set as "A && B" and appears as "A & B".
    lblPrinter_->setText(printer_.Caption().replace("&", "&&"));
    chkPrintLPR_->setChecked(printer_.UsesLpr());
    chkLPR2_->setHidden(!printer_.UsesLpr());
    chkLPR2_->setChecked(printer_.UsesAlternate());
    chkLPR2_->setText(printer_.AlternateCaption());
}

// Puts the job back to all pieces together with the tick, caption and colour that tell the user
// so. ShowLineSelect sets the same four when pipes are picked.
void TfrmLabel::ClearLabelSelect() {
    job_.allPiecesMode = true;
    chkLabelSelect_->setChecked(false);
    chkLabelSelect_->setText(kSelectCaption);
    SetColors(*chkLabelSelect_, {});
}

void TfrmLabel::ShowLineSelect() {
    // The tick is read before ClearLabelSelect removes it. Clearing first means that every early
    // return below leaves the job on all pieces.
    const bool wanted = chkLabelSelect_->isChecked();
    ClearLabelSelect();
    if (!wanted)
        return;
    TfrmLineSelect dialog(db_, job_);
    dialog.ShowModal();

    const LabelKinds listed = dialog.Kinds();
    LabelChoices& choices = job_.choices;
    // Kinds are only added here: a listed weld switches weld on, while an unlisted one leaves the
    // user's own choice as it was. This happens even if no pipe was selected.
    choices.branchline |= listed.branchline;
    choices.nipple |= listed.nipple;
    choices.nonWeldMain |= listed.nonWeldMain;
    choices.weld |= listed.weld;
    choices.hanger |= listed.hanger;
    choices.assembly |= listed.assembly;
    UpdateControlStates();

    const LineSelection& selection = dialog.Selection();
    // The number of selected pipes, not the dialog's answer, decides whether the selection comes
    // into force.
    if (selection.SelectedPipeCount() == 0)
        return;
    job_.allPiecesMode = false;
    chkLabelSelect_->setChecked(true);
    // Three pipes with seven labels between them read "Use only 3 selected pipes (7 total
    // labels)".
    chkLabelSelect_->setText(QString("Use only %1 selected pipes (%2 total labels) ")
                                 .arg(selection.SelectedPipeCount())
                                 .arg(selection.SelectedLabelTotal()));
    SetColors(*chkLabelSelect_, Qt::cyan);
}

void TfrmLabel::RetrieveLastSettings() {
    ClearLabelSelect();
    // Set up before the retrieval, so the controls show the job's choices even if reading them
    // throws. The button below is disabled only after a retrieval that did not throw, and the
    // settings can then not be retrieved again in this window.
    const Finally show([this] { UpdateControlStates(); });
    job_.RetrieveLastSettings();
    btnRetrieve_->setEnabled(false);
}

void TfrmLabel::RetrieveDefaults() {
    ClearLabelSelect();
    job_.ReadLabelDefaults();
    UpdateControlStates();
    TellDefaultsRetrieved(context_);
}

void TfrmLabel::ChooseInstalledPrinter() {
    if (printer_.InstalledNames().isEmpty())
        return printer_.WarnIfNoPrinter();
    SmallDialog dialog("frmLabelPrinter", "Label Printer");
    QListWidget* printers = NewList("lstPrinters", printer_.InstalledNames());
    printers->setCurrentRow(printer_.InstalledIndex());
    OnDoubleClick(printers, [&dialog] { dialog.Finish(Answer::Ok); });
    dialog.SetContent(printers);
    // With no printer chosen yet the index is negative and the list starts without a current row.
    // Pressing OK in that state leaves the printer unchanged.
    if (dialog.ShowModal() == Answer::Ok && printers->currentRow() >= 0)
        printer_.UseInstalled(printers->currentRow());
    ShowPrinterCaption();
}

// The returned function captures this window, so it must not be kept beyond the window's life. The
// wait cursor covers one file at a time.
LabelFilePrinter TfrmLabel::FilePrinter() const {
    return [this](const QString& path) {
        const WaitCursor wait;
        printer_.PrintLabelFile(path);
    };
}

void TfrmLabel::PrintExistingFile() {
    const auto path = context_.prompts.ChooseFile(
        {.caption = "Print LBL", .path = job_.Request().jobFolder, .filter = "Label Files (*.LBL)"});
    // A cancelled prompt gives no path and nothing is printed, but the focus moves to Abort either
    // way.
    if (path)
        WhileBusy([&] { FilePrinter()(*path); });
    btnAbort_->setFocus();
}

void TfrmLabel::PrintBarcodes() {
    SmallDialog dialog("grpPrintBarcodes", "Print Barcodes");
    QLineEdit* first = NewEdit("edtBarcodeFirst");
    QLineEdit* second = NewEdit("edtBarcodeSecond");
    dialog.SetContent(Stack({"This allow you to print one or two labels with barcodes in two different formats.",
                             Fields({{"First Text", first}, {"Second Text", second}})}),
                      {.ok = "Print Barcodes", .cancel = "Close"});
    if (dialog.ShowModal() == Answer::Ok)
        WhileBusy([&] { PrintBarcodeTest(context_, first->text(), second->text(), FilePrinter()); });
}

/// The saw works ahead of the labels, so its lists come first.
bool TfrmLabel::PrintCutLists() {
    // True means that the run may go on, which includes the case where no cut lists are wanted.
    if (!cutLists_ || !cutLists_->Wanted())
        return true;
    // The choices have to be stored before the cut lists are opened. If that fails, false ends the
    // run before any label is written.
    if (!job_.KeepChoices())
        return false;
    context_.windows.Open(cutLists_->Request());
    // Their PDF is opened now, before the labels and tallies name PDFs of their own.
    context_.messages.Drain();
    return true;
}

void TfrmLabel::Proceed() {
    // Both questions come before anything is stored or written, so a refusal leaves the window as
    // it was.
    if (!job_.ConfirmFabPages() || !job_.ConfirmUnknownPipeCodes())
        return;
    bool done = false;
    // The files of the run are named together once it is over.
    WrittenFilesNotice written(context_);
    WhileBusy([&] {
        const WaitCursor wait;
        const QDateTime start = context_.clock.Now();
        printer_.showStatus("  Processing . . .");
        printer_.StoreSettings();
        // The chain stops at its first false, so labels are made only after the cut lists and once
        // the old report is out of the way.
        done = PrintCutLists() && LabelReportCleared() && job_.MakeLabels(FilePrinter(), printer_.showStatus);
        if (done)
            PrintLabelOrder();
        // PrintTallies gives no result, so done rests on the steps up to the labels, and the
        // window closes even if the tally stops early.
        if (done && job_.TalliesWanted())
            PrintTallies();
        WriteTimeLog(context_, LogTime(context_) +
                                   QString("  Report completed %1 msec").arg(start.msecsTo(context_.clock.Now())));
    });
    written.Tell();
    // CanClose refuses while busy_ is set, so the window is finished only after WhileBusy has
    // returned. A run that did not get through leaves it open.
    if (done)
        Finish(Answer::Ok);
}

/// The report of the labels goes with the roll, so no label is written while its old PDF is held open elsewhere.
bool TfrmLabel::LabelReportCleared() {
    // The condition and the file name are the same as in PrintLabelOrder, and they must stay so:
    // this clears the very file that is written there.
    if (!job_.LabelOrderOfRun())
        return true;
    const QString path = job_.PdfPath("_LabelReport");
    return DeleteFileOrWarn(context_.prompts, path, path, printer_.showStatus);
}

void TfrmLabel::PrintLabelOrder() {
    const std::optional<LabelOrderScope> scope = job_.LabelOrderOfRun();
    if (!scope)
        return;
    TallyReport labels(db_, job_.Request().job,
                       {.settings = job_.LabelSettingsOfRun(), .toPdf = true, .labelOrder = scope});
    ReportDefinition definition = labels.Definition();
    definition.title = context_.program.appTitle + " Label Report";
    definition.margins = labels.Margins(true);
    OutputToPdf(context_, definition, job_.PdfPath("_LabelReport"));
}

void TfrmLabel::SendSchedule(const ScheduleFigures& figures) {
    const OpenJobLabels& request = job_.Request();
    const ScheduleSent sent = TransferJobSchedule(db_, request.job, figures,
                                                  {.folder = request.jobFolder,
                                                   .fileName = request.jobFileName,
                                                   .branch = request.branchIndex,
                                                   .post = job_.ScheduleSendWanted()});
    if (!sent.missingWeightFile.isEmpty())
        ShowMissingWeights(context_, sent.missingWeightFile, printer_.showStatus);
}

// Takes the scrap of the quiet pass, prints the tally, and only then saves scrap and sends the
// schedule, since both come from the finished report.
void TfrmLabel::PrintTallies() {
    printer_.showStatus("  Processing Tally report");
    const bool toPdf = !job_.choices.tallyPrint;
    // A PDF that is open elsewhere stops the run before it empties the scrap of the last one.
    if (toPdf && !job_.WeightsAlone() &&
        !DeleteFileOrWarn(context_.prompts, job_.PdfPath("_Tally"), job_.PdfPath("_Tally"), printer_.showStatus))
        return;
    Progress& notice = context_.progress;
    notice.Show("Creating Tally Report");
    // Hides the notice on each way out, including the early return for weights alone.
    const Finally hide([&notice] { notice.Hide(); });
    const Scoped printing(context_.output.tallyPrinting, true);
    const Scoped words(context_.output.translationReference, QString("Tally Report"));
    job_.ClearTallyLabour();
    // A schedule sent alone still carries the scrap of the optimised pipe: counted quietly, printed nowhere.
    std::vector<ScrapGroup> scrap;
    if (const std::vector<TallyChoice> pipes = job_.ScrapPassTallies(); !pipes.empty()) {
        notice.SetCaption("Job Sched Scrap data");
        TallyReport quiet(db_, job_.Request().job, {.settings = job_.ScrapPassSettings(), .kinds = pipes});
        // Composing runs the report without sending it to a printer or a PDF. The scrap groups are
        // read after that, once the report has been through its data.
        ComposeReport(quiet.Definition());
        scrap = quiet.ScrapGroups();
        notice.SetCaption("Creating Tally Report");
    }
    TallySetup setup{.settings = job_.TallySettingsOfRun(),
                     .kinds = job_.ChosenTallies(),
                     .bothOptimizedAndNot = job_.choices.optimizedNonOptimized,
                     .toPdf = toPdf};
    if (job_.WeightsWanted()) {
        // Weights alone leave here: no tally is printed, no scrap saved and no schedule sent.
        if (job_.WeightsAlone())
            return PrintWeightsAlone();
        // Only the function is handed over, so the job is weighed when the tally calls for the
        // weights, not here.
        setup.weights = [this] { return WeighJob(); };
        setup.weightsNewPage = job_.choices.weight.newPage;
    }
    TallyReport tally(db_, job_.Request().job, std::move(setup));
    ReportDefinition definition = tally.Definition();
    definition.title = context_.program.appTitle + " Tally Report";
    definition.margins = tally.Margins(toPdf);
    if (toPdf)
        printer_.showStatus("Creating PDF file");
    const bool printed = toPdf ? OutputToPdf(context_, definition, job_.PdfPath("_Tally"))
                               : OutputToDefaultPrinter(context_, definition);
    if (printed && toPdf)
        printer_.showStatus("Displaying PDF file");
    // Whatever was printed, the job's scrap is that of this run.
    scrap.insert(scrap.end(), tally.ScrapGroups().begin(), tally.ScrapGroups().end());
    // A print that failed saves an empty list, which leaves out the groups of the quiet pass too.
    job_.SaveTallyScrap(printed ? scrap : std::vector<ScrapGroup>{});
    // Three things must hold: the tally was printed, it yielded a schedule, and the job is due to
    // transfer one.
    if (const auto schedule = tally.Schedule(); printed && schedule && job_.ScheduleTransferDue())
        SendSchedule(*schedule);
    if (const QStringList missing = tally.MissingSections(); printed && !missing.isEmpty())
        ShowInfo(context_.prompts, "These sections are missing from the tally:\r\n" + missing.join("\r\n"),
                 "Tally Report");
}

WeightPages TfrmLabel::WeighJob() {
    printer_.showStatus("  Processing Weights");
    return context_.windows.Open(WeighJobPages{.job = job_.Request().job, .sortByBin = job_.BinLocOrdering()});
}

/// Alone, the weights make their own PDF, as from the reports.
void TfrmLabel::PrintWeightsAlone() {
    const WeightPages weights = WeighJob();
    if (!weights.failure.isEmpty()) {
        // The notice goes away before the message comes up; the clean-up in PrintTallies hides it
        // again on return.
        context_.progress.Hide();
        ShowInfo(context_.prompts, "The weight report could not be made:\r\n" + weights.failure, "Weight Report");
        return;
    }
    OutputToPdf(context_,
                {.title = "Korvel Weight Report",
                 .margins = UserMargins(context_),
                 .print = weights.print,
                 .header = weights.header,
                 .footer = weights.footer},
                job_.PdfPath("_Weights"));
}

}  // namespace korvel
