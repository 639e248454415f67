/*
 * Builds the tally options as check boxes and radio buttons and ties each one to a bool inside
 * LabelChoices. A binding pairs a button with a function that finds its bool and another that
 * tells whether the button can be used. A click writes through the first function and then calls
 * onChanged; ShowChoices goes the other way, from the choices to the buttons, and Enable runs the
 * second. The same panel serves a job and the defaults of new jobs, where job_ is null and the
 * tests that would ask the job give way.
 */
#include "labels/ui/tally_panel.h"

#include <QRadioButton>

#include "labels/label_job.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

using C = LabelChoices;
using Report = LabelChoices::TallyReport;

// The left margin sets these lines under the schedule row they belong to; the other margins are
// zero, so the nested stack adds no border of its own.
QLayout* Indented(const LayoutItems& items) {
    QLayout* stack = Stack(items);
    stack->setContentsMargins(22, 0, 0, 0);
    return stack;
}

}  // namespace

// The panel keeps a reference to job.choices and a pointer to the job, so the job must outlive it.
// What ReachScheduler reports is read while the boxes are built and is not kept.
TallyPanel::TallyPanel(LabelJob& job) : TallyPanel(job.choices, &job, job.ReachScheduler()) {}

// With no job to ask, the box for sending to the scheduler is simply offered.
TallyPanel::TallyPanel(LabelChoices& defaults) : TallyPanel(defaults, nullptr, {.offered = true}) {}

// The kind comes as an int because the header does not declare TallyKind. Without a job any kind
// is usable, which keeps the sheets open among the defaults.
bool TallyPanel::Usable(int kind) const {
    return !job_ || job_->TallyUsable(static_cast<TallyKind>(kind));
}

TallyPanel::TallyPanel(LabelChoices& choices, const LabelJob* job, const SchedulerReach& scheduler)
    : choices_(choices), job_(job), lblTalliesOptimized_(NewLabel("lblTalliesOptimized")) {
    setObjectName("pnlTally");
    // The closures made from here on are stored in bindings_ and run after the constructor has
    // returned, so they hold this and copies of the kind and the member pointer, not references to
    // locals.
    const auto usable = [this](TallyKind kind) { return [this, kind] { return Usable(static_cast<int>(kind)); }; };
    // A "New Page" box needs its sheet both usable and wanted. Unticking the sheet disables the
    // box but leaves newPage as it was, so ticking it again brings the old choice back.
    const auto checked = [this](TallyKind kind, Report C::*report) {
        return [this, kind, report] { return Usable(static_cast<int>(kind)) && (choices_.*report).wanted; };
    };
    const auto wanted = [](Report C::*report) { return [report](C& c) -> bool& { return (c.*report).wanted; }; };
    const auto newPage = [](Report C::*report) { return [report](C& c) -> bool& { return (c.*report).newPage; }; };
    // This one captures by reference, which works because it is called only while the constructor
    // runs; it must not be stored.
    const auto row = [&](const char* box, const QString& caption, const char* pageBox, TallyKind kind,
                         Report C::*report) -> LayoutItem {
        return Across({Grow(Check(box, caption, wanted(report), usable(kind))),
                       Check(pageBox, "New Page", newPage(report), checked(kind, report))});
    };
    // Among the defaults this holds whatever choices_.tally says, so the boxes that use it can be
    // set there with the tally off.
    const auto tallyOn = [this] { return !job_ || choices_.tally; };
    const QString sendCaption = job_ && job_->SchedulerOnServer() ? "Send to SQL database" : "Send to Job.sch database";

    // Kept from the job schedule window and the defaults; the schedule tally counts and weighs the job for it.
    QAbstractButton* createJS1 = Check(
        "chkCreateJS1", "Create JS1", [](C& c) -> bool& { return c.createJS1; },
        checked(TallyKind::Schedule, &C::tallySchedule));
    // Shown only among the defaults.
    createJS1->setVisible(!job_);
    // Where the scheduler cannot be reached, the box gives way to the reason.
    QAbstractButton* chkSendToZazAdizi = Check(
        "chkSendToZazAdizi", sendCaption, [](C& c) -> bool& { return c.sendToZazAdizi; },
        checked(TallyKind::Schedule, &C::tallySchedule));
    chkSendToZazAdizi->setVisible(scheduler.offered);
    QLabel* lblZazAdizi = NewLabel("lblZazAdizi", scheduler.notice);
    lblZazAdizi->setVisible(!scheduler.notice.isEmpty());
    QAbstractButton* chkTally = Check(
        "chkTally", "Tally Reports", [](C& c) -> bool& { return c.tally; }, [] { return true; });
    SetBold(*chkTally);
    QLayout* branch = Stack(
        {Check(
             "chkTallyBranchlinePipe", "Branchline Pipe Tally report",
             [](C& c) -> bool& { return c.tallyBranchlinePipe; }, usable(TallyKind::LinePipe)),
         row("chkTallyBranchlineFitting", "Branchline Fitting Tally report", "chkTallyBranchlineFittingNewPage",
             TallyKind::LineFittings, &C::tallyBranchlineFitting),
         row("chkTallyVorlet", "Vorlet Tally report", "chkTallyVorletNewPage", TallyKind::Vorlet, &C::tallyVorlet),
         row("chkTallyNipple", "Nipple Tally report", "chkTallyNippleNewPage", TallyKind::Nipples, &C::tallyNipple),
         row("chkTallyNippleFitting", "Nipple Fitting Tally report", "chkTallyNippleFittingNewPage",
             TallyKind::NippleFittings, &C::tallyNippleFitting),
         row("chkTallyNippleBagging", "Nipple Bagging Tally report", "chkTallyNippleBaggingNewPage",
             TallyKind::NippleBagging, &C::tallyNippleBagging),
         row("chkTallyNippleGxG", "GxG Nipple Tally report", "chkTallyNippleGxGNewPage", TallyKind::NipplesGxG,
             &C::tallyNippleGxG),
         row("chkTallyNippleGxGBagging", "GxG Nipple Bagging Tally", "chkTallyNippleGxGBaggingNewPage",
             TallyKind::NippleGxGBagging, &C::tallyNippleGxGBagging)});
    QLayout* welds = Stack(
        {row("chkTallyWeldPipe", "Weld Pipe Tally report", "chkTallyWeldPipeNewPage", TallyKind::WeldPipe,
             &C::tallyWeldPipe),
         row("chkTallyWeldOutlets", "Weld Outlet Tally report", "chkTallyWeldOutletNewPage", TallyKind::WeldOutlets,
             &C::tallyWeldOutlets),
         row("chkTallyWeldFittings", "Weld Fitting Tally report", "chkTallyWeldFittingNewPage", TallyKind::WeldFittings,
             &C::tallyWeldFittings),
         row("chkTallyMainPipe", "Main Pipe Tally report", "chkTallyMainPipeNewPage", TallyKind::MainPipe,
             &C::tallyMainPipe),
         row("chkTallyMainFittings", "Main Fitting Tally report", "chkTallyMainFittingNewPage", TallyKind::MainFittings,
             &C::tallyMainFittings),
         Check(
             "chkTallyCombineWeldMain", "Combine Weld and Main Pipe Tally",
             [](C& c) -> bool& { return c.tallyCombineWeldMain; }, usable(TallyKind::WeldMainPipe)),
         row("chkTallyHanger", "Hanger Tally report", "chkTallyHangerNewPage", TallyKind::Hangers, &C::tallyHanger),
         row("chkTallyAssembly", "Assembly Tally report", "chkTallyAssemblyNewPage", TallyKind::Assembly,
             &C::tallyAssembly),
         row("chkTallyPlastic", "Plastic fittings Tally report", "chkTallyPlasticNewPage", TallyKind::Plastic,
             &C::tallyPlastic),
         row("chkTallySchedule", "Job schedule Tally report", "chkTallyScheduleNewPage", TallyKind::Schedule,
             &C::tallySchedule),
         Indented({chkSendToZazAdizi, lblZazAdizi, createJS1})});
    // The weights are shown only where the reports can weigh the job.
    QAbstractButton* chkWeight = Check(
        "chkWeight", "Weight report", [](C& c) -> bool& { return c.weight.wanted; }, tallyOn);
    // The weights have no TallyKind here, so the choices alone decide: with a job, both the tally
    // and the weight report must be ticked.
    QAbstractButton* chkWeightNewPage = Check("chkWeightNewPage", "New Page", newPage(&C::weight),
                                              [this] { return !job_ || (choices_.tally && choices_.weight.wanted); });
    // Hidden boxes keep their bindings, so ShowChoices and Enable still set them and the choices
    // behind them keep their values.
    for (QAbstractButton* box : {chkWeight, chkWeightNewPage})
        box->setVisible(!job_ || job_->WeightsOffered());
    // ShowChoices colours the button through weight_, so this must be set before the call that
    // ends the constructor.
    weight_ = chkWeight;
    QAbstractButton* chkBinLocOrdering = Check(
        "chkBinLocOrdering", "Bin Location Ordering", [](C& c) -> bool& { return c.binLocOrdering; }, tallyOn);
    chkBinLocOrdering->setVisible(!job_ || job_->BinLocOrderingOffered());
    QLayout* output = Stack({Across({Grow(chkWeight), chkWeightNewPage}),
                             Check(
                                 "chkOptimizedNonOptimized", "Report both Non Optimized and Optimized",
                                 [](C& c) -> bool& { return c.optimizedNonOptimized; }, tallyOn),
                             Across({chkBinLocOrdering, Spring(), lblTalliesOptimized_})});
    // cutListsWanted is looked up when the test runs, so the owner can replace it after
    // construction. It must hold something callable, since calling an empty std::function throws.
    const auto outputOn = [this] { return !job_ || choices_.tally || cutListsWanted(); };
    QLayout* title =
        Across({Grow(chkTally),
                Radio(
                    "rdoTallyPrint", "Print", [](C& c) -> bool& { return c.tallyPrint; }, true, outputOn),
                Radio(
                    "rdoTallyPDF", "PDF preview", [](C& c) -> bool& { return c.tallyPrint; }, false, outputOn)});
    // A line for each of some twenty sheets: closer together than the label choices, to fit beside them.
    QLayout* all = Stack({title, branch, welds, output, Spring()});
    for (QLayout* column : {all, branch, welds, output})
        column->setSpacing(2);
    Fill(*this, all);
    // This sets the marks, not which buttons are enabled. Enable is a separate call, and as it may
    // consult cutListsWanted, that function belongs in place first.
    ShowChoices();
}

// The value function returns a reference, so the same one reads the choice in ShowChoices and
// writes it on a click. The write comes before onChanged, so a listener sees the new choice.
QAbstractButton* TallyPanel::Check(const char* name, const QString& caption, std::function<bool&(LabelChoices&)> value,
                                   std::function<bool()> enabled) {
    QCheckBox* box = NewCheckBox(name, caption);
    OnClick(box, [this, box, value] {
        value(choices_) = box->isChecked();
        if (onChanged)
            onChanged();
    });
    // The click handler took its own copy of value above; moving it into the binding any earlier
    // would leave the handler with an empty function.
    bindings_.push_back({box, std::move(value), std::move(enabled)});
    return box;
}

// Two radio buttons can share one bool and differ in checkedValue: a click on "rdoTallyPrint"
// writes true to tallyPrint, a click on "rdoTallyPDF" writes false.
QAbstractButton* TallyPanel::Radio(const char* name, const QString& caption, std::function<bool&(LabelChoices&)> value,
                                   bool checkedValue, std::function<bool()> enabled) {
    QRadioButton* radio = NewRadio(name, caption, [this, value, checkedValue] {
        value(choices_) = checkedValue;
        if (onChanged)
            onChanged();
    });
    bindings_.push_back({radio, value, std::move(enabled), checkedValue});
    return radio;
}

// A button is marked when its bool equals its checkedValue. With tallyPrint false, Print compares
// false with true and is cleared, while PDF preview compares false with false and is marked. The
// weight colour is set here too, so a click alone does not change it.
void TallyPanel::ShowChoices() {
    for (Binding& binding : bindings_)
        ShowChoice(*binding.button, binding.value(choices_) == binding.checkedValue);
    // The weights stand out while they are chosen.
    SetColors(*weight_, weight_->isChecked() ? QColor(Qt::cyan) : QColor(Qt::white));
    if (job_)
        lblTalliesOptimized_->setText(job_->TalliesOptimizedCaption());
}

// The tests read the choices as they stand, and the click handlers do not call this themselves.
// The owner has to call it after a change, or a "New Page" box keeps its old state when its sheet
// is ticked.
void TallyPanel::Enable() {
    for (const Binding& binding : bindings_)
        binding.button->setEnabled(binding.enabled());
}

}  // namespace korvel
