/*
 * Lets the user choose what goes into a job's fabrication report, then starts the run. The choices
 * live in chosen_ and the radio groups, and the check boxes only show them: a click is kept first,
 * the rules then decide which boxes can be used, and the ticks and colours are drawn again from
 * the result. Loading fills the controls from the job header, the branch and the settings, and
 * closing writes them back. A run hides the window, builds a request from the choices and the
 * latest rule states, prints it and closes. The entry order option is also mirrored in the shared
 * report options, so both places have to change together.
 */
#include "reports/ui/fab_report_window.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/context.h"
#include "core/report_options.h"
#include "core/requests/transfer_preferences.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/branches.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/report/outputs.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/fab/fab_choices.h"
#include "reports/reported_job.h"
#include "reports/ui/fab_report.h"
#include "schema/job.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

using enum FabBox;

constexpr QColor kLineTint(232, 221, 149);
constexpr QColor kNippleTint(198, 198, 255);
constexpr QColor kWeldTint(177, 213, 151);
constexpr QColor kMainTint(136, 166, 125);
constexpr QColor kHangerTint(238, 134, 119);
constexpr QColor kAssemblyTint(185, 175, 155);
constexpr QColor kOnTint(0, 255, 255);
constexpr QColor kPink(253, 168, 183);
constexpr QColor kRed(255, 0, 0);
constexpr QColor kSilver(192, 192, 192);
// Compared as text with the trimmed warehouse of the job header; a match sets the
// paperworkWarehouse fact that the rules receive.
constexpr char kPaperworkWarehouse[] = "2501";

// Pairs a section's box with its family's colour, so that related boxes read as one group.
struct Tint {
    FabBox box;
    QColor color;
};
// A box that is missing here is left alone by TintSections. The boxes of kMarkedWhenOn have to
// stay out of this table, because ColorMarked paints them and the two would overwrite each other.
constexpr Tint kTints[] = {
    {Lines, kLineTint},           {LineCutList, kLineTint},     {Nipple, kNippleTint},
    {Nip25, kNippleTint},         {Welded, kWeldTint},          {Outlet, kWeldTint},
    {OutletDetail, kWeldTint},    {MainNonWelded, kMainTint},   {MainCutList, kMainTint},
    {CutlistBarcodes, kMainTint}, {CombineWeldMain, kMainTint}, {CutlistCombineWeldMain, kMainTint},
    {Hanger, kHangerTint},        {Assembly, kAssemblyTint},
};
/// Cyan while checked, so that a choice that changes the whole report is not missed.
constexpr FabBox kMarkedWhenOn[] = {EntryOrder, LooseEntryOrder, Nipple6Separate, MTSize};

class TfrmFabReport : public ToolWindow {
public:
    // The members are initialised in the order of their declaration, and later ones read earlier
    // ones: context_ comes from db_, and warehouse_ from header_. A job without a header row gets
    // a blank one, so that warehouse_ is then simply what an empty row holds.
    explicit TfrmFabReport(const ReportedJob& job)
        : ToolWindow("frmFabReport", "Fab Reports:  " + job.JobFileName()),
          job_(job),
          db_(job.Db()),
          context_(db_.context),
          rodAbbrIsHanger_(context_.report.rodAbbrIsHanger, !context_.report.rodAbbrIsLooseInFab),
          header_(job.Job().QueryFirst("SELECT * FROM JobHeader").value_or(job.Job().NewRow("JobHeader"))),
          warehouse_(header_.Trimmed(JobHeader::Warehouse)) {
        // The box sets it from here on, and what it was left at stays in force for the rest of the program.
        context_.report.entryOrderOverride = false;
        // The controls have to exist before the body is laid out, since the layout takes their
        // pointers, and before Load, which fills them.
        MakeControls();
        SetBody(Stack({Across({Stack(SectionColumn()), Stack(OptionColumn())}),
                       ButtonRow({}, {btnPreview_, btnPrint_, btnAbort_})}));
        SetHelpPage("Fab_Reports.htm");
        Load();
    }

protected:
    // Load leaves the rules unapplied, so this is where states_ gets its first real value and
    // where boxes that the job does not allow are disabled or hidden.
    void FormShow() override {
        btnPrint_->setEnabled(!chkPDF_->isChecked());
        printRequested_ = false;
        UpdateOptionStates();
    }

    // Choices() reads chosen_ and not the ticks, so a choice in a box that this job disables is
    // written as well. The settings are written before the job, so that a database error cannot
    // lose them.
    void FormClose() override {
        WriteFabChoices(Choices(), context_.settings);
        try {
            WriteJobHeaderUnits(job_.Job(), Choices());
        } catch (const DatabaseError&) {
            // The choices are kept in the settings all the same.
        }
    }

    // Returns true for the two keys handled here and false for others, which tells the caller that
    // the key is still free.
    bool FormKeyDown(const QKeyEvent& key) override {
        if (key.key() == Qt::Key_F11) {
            Finish(Answer::Cancel);
        } else if (key.key() == Qt::Key_F12) {
            // Brings back a window that another one hides.
            const ProgressScope notice(context_.progress, "Updating");
            context_.progress.SetStatus("Showing Fabrication Reports");
            Present();
            // The pause keeps the notice up for a moment; it goes when the scope ends.
            context_.clock.Sleep(1000);
        } else {
            return false;
        }
        return true;
    }

private:
    // Returns a reference to the slot, so that MakeControls can store the new box through it. The
    // enum value is the index, which means that the values of FabBox have to run from 0 to
    // kFabBoxCount - 1 without gaps.
    QCheckBox*& Box(FabBox box) { return boxes_[static_cast<int>(box)]; }
    QCheckBox* Box(FabBox box) const { return boxes_[static_cast<int>(box)]; }

    void MakeControls() {
        for (int i = 0; i < kFabBoxCount; ++i) {
            const FabBox box = static_cast<FabBox>(i);
            const FabBoxInfo& info = InfoOf(box);
            // The box's identity is captured by value, because the loop variable is gone by the
            // time the user clicks.
            Box(box) = NewCheckBox(info.name, info.caption, [this, box] { Clicked(box); });
        }
        // A second pointer to the same box, not another control.
        chkPDF_ = Box(Pdf);
        // The position in the list is the meaning: index 0 is left to right here and plain
        // imperial in the two unit groups. Load, Show and Choices rely on these positions, so the
        // entries cannot be reordered alone.
        direction_ = new RadioGroup("grpDirection", "Weld dimensions",
                                    {{"rdoLeftRight", "Left to Right"}, {"rdoRightLeft", "Right to Left"}});
        direction_->onClick = [this] {
            UpdateOptionStates();
            ColorDirection();
        };
        lengthUnits_ = new RadioGroup("grpLengthUnits", "Length Units",
                                      {{"rdoFabLenImp", "Imperial"}, {"rdoFabLenImpMet", "Imperial && Metric"}});
        sizeUnits_ = new RadioGroup("grpSizeUnits", "Size Units",
                                    {{"rdoFabSizImp", "Imperial"}, {"rdoFabSizImpMet", "Imperial && Metric"}});
        lblOptimized_ = NewLabel("lblOptimized");
        lblLineCutlistOptimized_ = NewLabel("lblLineCutlistOptimized");
        lblMainCutlistOptimized_ = NewLabel("lblMainCutlistOptimized");
        btnPreview_ = NewButton("btnPreview", "Preview", [this] { Run(); });
        btnPrint_ = NewButton("btnPrint", "Print", [this] {
            btnPrint_->setEnabled(false);
            // Run reads this flag to tell Print from Preview. It holds for this click only, so a
            // run that stops early leaves the next preview a preview.
            const Scoped print(printRequested_, true);
            Run();
            // Reached also when Run returned early, and Print becomes usable again unless PDF is
            // ticked.
            btnPrint_->setEnabled(!chkPDF_->isChecked());
        });
        btnAbort_ = NewAnswerButton("btnAbort", "Abort", Answer::Cancel);
    }

    // The order of this list is the order on the screen.
    LayoutItems SectionColumn() {
        LayoutItems column;
        for (const FabBox box : {Header, Lines, LineCutList, Nipple, Nipple6Separate, Nip25, Welded, Outlet,
                                 OutletDetail, MainNonWelded, CombineWeldMain, MainCutList, CutlistCombineWeldMain,
                                 CutlistBarcodes, Loose, LooseEntryOrder, Hanger, Assembly, NonStock})
            column.emplace_back(Box(box));
        column.push_back(Spring());
        return column;
    }

    LayoutItems OptionColumn() {
        LayoutItems column{lblOptimized_,
                           lblLineCutlistOptimized_,
                           lblMainCutlistOptimized_,
                           Box(EntryOrder),
                           Box(Reverse),
                           direction_,
                           lengthUnits_,
                           sizeUnits_};
        for (const FabBox box : {MTSize, Pdf, TrackPages, PipeEachPage, CutlistJobNoBarcodes, Paperwork})
            column.emplace_back(Box(box));
        column.push_back(Spring());
        return column;
    }

    // --- Loading and keeping the choices.

    void Load() {
        // Holds UpdateOptionStates back while the controls are half filled; otherwise the rules
        // could judge a mixture of old and new choices.
        const Scoped updating(updating_, true);
        facts_ = {.contents = FabJobContents::Of(db_, job_.Job()),
                  .hasRole = context_.roles.HasRole(),
                  .nippleShortLoose = context_.report.nippleShortLoose,
                  .paperworkWarehouse = warehouse_ == kPaperworkWarehouse,
                  .nonStock = !header_.Trimmed(JobHeader::NonStock).isEmpty()};
        FabChoices choices = WithJobHeader(job_.Job(), {});
        // The branch's direction goes into the radio group first and is read back into the choices
        // on the next line, so that it is in place when ReadFabChoices receives them.
        SetWeldDirection(db_.Branches().BranchWeldLeftRight(warehouse_));
        choices.leftToRight = direction_->Index() == 0;
        Show(ReadFabChoices(context_, context_.settings, choices));
        const FabOrderCaptions captions = OrderCaptionsOf(context_);
        lblOptimized_->setText(captions.fab);
        lblLineCutlistOptimized_->setText(captions.lineCutList);
        lblMainCutlistOptimized_->setText(captions.mainCutList);
    }

    // Remembers the branch's own direction apart from the selected one. ColorDirection compares
    // the two, so this is called for the branch and not for a choice of the user.
    void SetWeldDirection(bool leftToRight) {
        branchRightToLeft_ = !leftToRight;
        direction_->SetIndex(leftToRight ? 0 : 1);
    }

    void Show(const FabChoices& choices) {
        chosen_ = choices.checked;
        ShowTicks();
        direction_->SetIndex(choices.leftToRight ? 0 : 1);
        lengthUnits_->SetIndex(choices.lengthMetric ? 1 : 0);
        sizeUnits_->SetIndex(choices.sizeMetric ? 1 : 0);
        // The shared option has to follow the box here too, since showing stored choices is not a
        // click.
        context_.report.entryOrderOverride = choices[EntryOrder];
        for (const FabBox box : kMarkedWhenOn)
            ColorMarked(box);
        ColorDirection();
    }

    /// A box that cannot be used shows no tick, but keeps what the user chose for the next job that allows it.
    void ShowTicks() {
        for (int i = 0; i < kFabBoxCount; ++i)
            ShowChoice(*boxes_[i], chosen_[i]);
        for (const FabBox box : kMarkedWhenOn)
            ColorMarked(box);
    }

    // Changes the choice only. The tick follows at the next ShowTicks, which UpdateOptionStates
    // calls.
    void Keep(FabBox box, bool chosen) { chosen_[static_cast<int>(box)] = chosen; }

    // Includes choices in boxes that are disabled at present. Whoever acts on the result has to
    // weigh it against states_, as Chosen and RequestOf do.
    FabChoices Choices() const {
        FabChoices choices;
        choices.checked = chosen_;
        choices.leftToRight = direction_->Index() == 0;
        choices.lengthMetric = lengthUnits_->Index() == 1;
        choices.sizeMetric = sizeUnits_->Index() == 1;
        return choices;
    }

    // --- The rules.

    void Clicked(FabBox box) {
        // Kept before anything else, because the steps below work from chosen_ through Choices().
        // The rules come last, so that they see what EntryOrderClicked may have dropped.
        Keep(box, Box(box)->isChecked());
        if (box == EntryOrder)
            EntryOrderClicked();
        if (box == Pdf || box == TrackPages || box == PipeEachPage || box == Paperwork)
            PdfClicked();
        if (std::ranges::find(kMarkedWhenOn, box) != std::end(kMarkedWhenOn))
            ColorMarked(box);
        UpdateOptionStates();
    }

    // Turning the entry order on drops the main cut list when welded or non-welded mains are
    // chosen as well. With Welded and MainCutList ticked, a click on EntryOrder clears MainCutList
    // in chosen_, and the rule pass that follows in Clicked takes its tick away.
    void EntryOrderClicked() {
        const bool on = Box(EntryOrder)->isChecked();
        context_.report.entryOrderOverride = on;
        const FabChoices choices = Choices();
        if (!on || updating_ || !choices[MainCutList])
            return;
        if (Chosen(choices, states_, Welded) || Chosen(choices, states_, MainNonWelded))
            Keep(MainCutList, false);
    }

    // Print is off while PDF is ticked. The focus moves to Preview only in a visible window.
    void PdfClicked() {
        btnPrint_->setEnabled(!chkPDF_->isChecked());
        if (isVisible())
            btnPreview_->setFocus();
    }

    // The guard stops a nested call: the changes to the controls below, or the message box, might
    // otherwise start a second pass in the middle of the first.
    void UpdateOptionStates() {
        if (updating_)
            return;
        const Scoped updating(updating_, true);
        FabBoxStates states = ApplyFabRules(Choices(), facts_);
        if (states.incompatible) {
            ShowInfo(context_.prompts,
                     "If \"Entry Order Override\" is selected, you can not have both \"Welded Fabrication\" and "
                     "\"Outlet Detail\" selected",
                     "Incompatible choices");
            // Entry order is the choice that gives way. It is cleared in chosen_ and in the shared
            // option, and the rules are applied again, so that states_ never keeps the rejected
            // combination.
            Keep(EntryOrder, false);
            context_.report.entryOrderOverride = false;
            states = ApplyFabRules(Choices(), facts_);
        }
        // Enabling comes before ticks and colours, because both depend on whether a box can be
        // used.
        for (int i = 0; i < kFabBoxCount; ++i) {
            boxes_[i]->setEnabled(states.enabled[i]);
            boxes_[i]->setVisible(states.visible[i]);
        }
        direction_->setEnabled(states.directionEnabled);
        states_ = states;
        ShowTicks();
        TintSections();
        ColorDirection();
    }

    /// A section that cannot be chosen keeps its family's colour, paler, so that its caption stays readable.
    void TintSections() {
        for (const Tint& tint : kTints) {
            QCheckBox& box = *Box(tint.box);
            SetColors(box, box.isEnabled() ? tint.color : Blend(tint.color, Qt::white, 0.6));
        }
    }

    void ColorMarked(FabBox box) { SetColors(*Box(box), Box(box)->isChecked() ? kOnTint : Qt::white); }

    // The right-hand button tells three cases apart. Left to right selected gives the weld tint;
    // right to left selected gives pink where the branch itself welds that way, and red where the
    // choice goes against the branch. A disabled group is silver throughout.
    void ColorDirection() {
        const bool enabled = direction_->isEnabled();
        SetColors(*direction_->Button(0), enabled ? kWeldTint : kSilver);
        QColor right = kSilver;
        if (enabled)
            right = direction_->Index() != 1 ? kWeldTint : branchRightToLeft_ ? kPink : kRed;
        SetColors(*direction_->Button(1), right);
        SetColors(*Box(Reverse), Box(Reverse)->isEnabled() ? kWeldTint : kSilver);
    }

    // --- The run.

    /// An earlier PDF that a viewer holds cannot be replaced, and the user is asked to close it first.
    bool ClearEarlierPdf(const QString& path) { return DeleteFileOrWarn(context_.prompts, path, path); }

    // Everything that can still stop the run is checked before the window hides and before the job
    // is written to, so an early return leaves the user in the window with the choices intact.
    void Run() {
        btnPreview_->setEnabled(false);
        const FabChoices choices = Choices();
        const QString pdfPath = FabPdfPath(job_.JobFolder(), job_.JobFileName());
        if (choices[Pdf] && !ClearEarlierPdf(pdfPath)) {
            btnPreview_->setEnabled(true);
            return;
        }
        // Without a printer the user may still choose the preview or a PDF, and the job is left as it was.
        if (printRequested_ && !choices[Pdf] && DefaultPrinterName().isEmpty()) {
            ShowInfo(context_.prompts, "Check that you have at least one printer installed", "Printer error");
            btnPreview_->setEnabled(true);
            return;
        }
        btnAbort_->setEnabled(false);
        hide();
        const WaitCursor wait;
        try {
            SaveFabReportChoices(job_.Job(), choices);
        } catch (const DatabaseError&) {
            // The run does not need them.
        }
        // states_ comes from the last rule pass and so matches the choices; it lets the request
        // leave out sections that are chosen but not allowed.
        const FabReportRequest request = RequestOf(choices, states_, facts_,
                                                   {.jobNumber = job_.JobNumber(),
                                                    .jobFileName = job_.JobFileName(),
                                                    .useNipg = db_.BranchFlags().BranchUseNIPG(warehouse_),
                                                    .pdfPath = pdfPath,
                                                    .printDirect = printRequested_});
        // The window closes with Ok whatever the run returns.
        RunFabReport(db_, job_.Job(), request, this);
        btnPreview_->setEnabled(true);
        Finish(Answer::Ok);
    }

    // These three are references, so the job, its database and its context have to outlive the
    // window.
    const ReportedJob& job_;
    const TModDB& db_;
    const Context& context_;
    // Holds the shared option changed for as long as the window exists, the run included.
    const Scoped<bool> rodAbbrIsHanger_;
    const Row header_;
    const QString warehouse_;
    FabJobFacts facts_;
    // The outcome of the latest rule pass. EntryOrderClicked reads it before the next pass, so
    // there it still describes the state before the click.
    FabBoxStates states_;
    /// What the user chose, also in the boxes that this job leaves unusable.
    std::array<bool, kFabBoxCount> chosen_{};
    // True while controls are being filled or rules applied.
    bool updating_ = false;
    bool printRequested_ = false;
    bool branchRightToLeft_ = false;

    // Indexed by FabBox, like chosen_ and the arrays in states_.
    std::array<QCheckBox*, kFabBoxCount> boxes_{};
    QCheckBox* chkPDF_ = nullptr;
    RadioGroup* direction_ = nullptr;
    RadioGroup* lengthUnits_ = nullptr;
    RadioGroup* sizeUnits_ = nullptr;
    QLabel* lblOptimized_ = nullptr;
    QLabel* lblLineCutlistOptimized_ = nullptr;
    QLabel* lblMainCutlistOptimized_ = nullptr;
    QPushButton* btnPreview_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnAbort_ = nullptr;
};

}  // namespace

void ShowFabReportWindow(const ReportedJob& job) {
    ShowTracedFromHub<TfrmFabReport>(job, "btnFabReportsClick", "frmFabReport");
}

// Export copies from the settings to the file and import the other way. Both handlers hold the
// context by reference, so it has to outlive them.
void ProvideFabReportSettings(const TModDB& db) {
    using Export = ExportPreferenceGroup<PreferenceGroup::FabReport>;
    using Import = ImportPreferenceGroup<PreferenceGroup::FabReport>;
    const Context& context = db.context;
    context.windows.Provide<Export>(
        [&context](const Export& request) { CopyFabReportSettings(context.settings, request.file); });
    context.windows.Provide<Import>(
        [&context](const Import& request) { CopyFabReportSettings(request.file, context.settings); });
}

}  // namespace korvel
