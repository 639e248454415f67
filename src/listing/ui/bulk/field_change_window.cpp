/*
 * Shows a modal window made of change areas that share one scope and one process button. Each area
 * builder creates its controls and registers a box, a caption and an action in `areas_`. When the
 * focus enters a box, that area becomes current, is highlighted and puts its caption on the
 * button; pressing the button runs its action on the scope chosen at that moment. The remembered
 * choices are written when the window closes, not after each change.
 */
#include "listing/ui/bulk/field_change_window.h"

#include <QApplication>
#include <QRadioButton>

#include "core/context.h"
#include "core/run_flags.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_key.h"
#include "listing/bulk/change_lists.h"
#include "listing/ui/bulk/change_controls.h"
#include "listing/ui/bulk/explicit_field_box.h"
#include "listing/ui/bulk/scope_dialog.h"
#include "listing/ui/window/listing.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr QColor kHighlight(214, 217, 170);

class TfrmFieldChange : public ToolWindow {
public:
    TfrmFieldChange(Listing& listing, std::vector<int> selectedIds)
        : ToolWindow("frmFieldChange", "Global Changes", WindowKind::Dialog, &listing.window),
          job_(listing.job),
          remembered_(listing.context.settings),
          scope_(new ScopeGroup(std::move(selectedIds), 3)) {
        SetHelpPage("GlobalChanges.htm");
        SetBody(Stack({Across({Stack({Grow(FieldArea()), ReverseArea()}), Stack({KindArea(), FinishArea()}),
                               Stack({OutletArea(), OutletSizeArea(), RodArea()})}),
                       ButtonRow({scope_}, {outcome_, process_, NewAnswerButton("btnAbort", "Exit", Answer::Abort)})}));
        // The signal reports focus changes throughout the application, so `EnterAreaOf` has to
        // cope with foreign widgets and with null, which comes when the focus leaves the
        // application.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* entered) { EnterAreaOf(entered); });
        // Lets whoever looks after the program see which scaling a user's screen asks for.
        if (listing.context.flags.developerMode)
            ShowInfo(job_.context.prompts, "ScreenDPI: " + QString::number(logicalDpiX()), "Tessel Scaling Msg");
    }
    // The base class deletes the child widgets after `areas_` is already gone, and that can move
    // the focus. Without this disconnect the handler could still run then and walk a destroyed
    // vector, as Qt drops the connection itself only in the `QObject` destructor.
    ~TfrmFieldChange() override { qApp->disconnect(this); }

private:
    // `caption` is a function because the explicit field area names the field chosen at the time.
    // `run` likewise reads its controls when the button is pressed.
    struct Area {
        QWidget* box;
        std::function<QString()> caption;
        Action run;
    };

    // The window opens in no area, so that nothing is changed by accident.
    void FormShow() override { process_->setFocus(); }
    // Saves what the controls show at closing, whether or not a change was made with it.
    void FormClose() override { remembered_.Write(); }

    QWidget* AddArea(QWidget* box, std::function<QString()> caption, Action run) {
        // Lets a click on the empty background of a box give it the focus, and so choose the area.
        box->setFocusPolicy(Qt::ClickFocus);
        areas_.push_back({box, std::move(caption), std::move(run)});
        return box;
    }
    QWidget* AddArea(QWidget* box, const char* caption, Action run) {
        return AddArea(
            box, [caption] { return QString(caption); }, std::move(run));
    }

    // Focus on the scope, the process button or "Exit" matches no area, so the last area stays
    // current and can still be processed. `isAncestorOf` is true for the box itself too, and false
    // for null.
    void EnterAreaOf(const QWidget* control) {
        for (const Area& area : areas_) {
            if (area.box->isAncestorOf(control))
                HighlightArea(area);
        }
    }

    void HighlightArea(const Area& chosen) {
        // `std::exchange` stores the new area and returns the former one. The outcome is cleared
        // only on a real switch, so moving between controls of the same area leaves it readable.
        if (std::exchange(area_, &chosen) != &chosen)
            outcome_->clear();
        for (const Area& area : areas_)
            SetColors(*area.box, &area == area_ ? kHighlight : QColor());
        SetColors(*scope_, kHighlight);
        // Set even if the area is the same, because choosing another field alters the caption, for
        // instance from "Perform Explicit Field Change on Qty" to "Perform Explicit Field Change
        // on Feet".
        process_->setText(chosen.caption());
    }

    void Process() {
        // Cleared first, so that a declined question or a refused change does not leave the result
        // of an earlier run on display.
        outcome_->clear();
        if (area_)
            return area_->run();
        ShowInfo(
            job_.context.prompts,
            "Please highlight an area that you wish to change.\r\n(The background color will change when selected)",
            "Selection needed");
    }

    // The notice is gone in a blink and this window hides the grid. Someone left in doubt would press again,
    // and shorten every rod twice.
    void ShowOutcome(std::optional<int> changed = {}) {
        // Changes that return no number of lines are reported as "Completed".
        outcome_->setText(changed ? ChangedText(*changed) : "Completed");
    }

    // These boxes are not tied to `remembered_`, so they are ticked again each time the window
    // opens.
    static QCheckBox* NewTicked(const char* name, const QString& caption) {
        QCheckBox* box = NewCheckBox(name, caption);
        box->setChecked(true);
        return box;
    }

    QWidget* FieldArea() {
        auto* box = new ExplicitFieldBox(job_);
        // Enters the area anew whenever a field is picked, which renews the caption on the process
        // button.
        box->onFieldChosen = [this, box] { EnterAreaOf(box); };
        const auto caption = [box] { return "Perform Explicit Field Change on " + box->FieldLabel(); };
        return AddArea(box, caption, [this, box] {
            // Indexed by the scope's radio button, so the order has to be the same as in
            // `ScopeGroup`: group, job, selection.
            const char* scopes[] = {"All items in current Pipe Group", "All items in entire job", "Selected items"};
            if (box->WantsConfirmation() &&
                !job_.context.prompts.Confirm("Change " + box->FieldLabel() + " for " + scopes[scope_->Index()] + "?",
                                              "Confirmation"))
                return;
            ChangeField(job_, scope_->Chosen(), box->Chosen());
            ShowOutcome();
            // The field changed may have been the abbreviation, so the hangers found in the job
            // can differ now.
            FillHangerAbbrList();
        });
    }

    QWidget* KindArea() {
        // Offers the full list, and the last entry is the one treated as stainless below.
        const int count = std::ssize(FittingKinds());
        const KindControls kinds(remembered_, count);
        QCheckBox* loose = NewCheckBox("chkLooseIncludeFittingKind", "Include Loose items");
        QCheckBox* force = NewCheckBox("chkForceNonexisting", "Force Non-existing");
        // The small kind dialog uses the same key, so a choice made in either one carries over to
        // the other. The force box is not remembered.
        remembered_.Keep("KindLooseInclude", loose);
        // A stainless item is never found in the finish that the line has beforehand.
        for (RadioGroup* side : {kinds.from, kinds.to}) {
            // Picking the last kind on either side ticks the box; with seven kinds that is index
            // 6. Going back to another kind does not untick it, which is left to the user.
            side->onClick = [=] { force->setChecked(force->isChecked() || side->Index() == count - 1); };
            // Run once at the start too, for the kind that the side opens with.
            side->onClick();
        }
        QWidget* box = Group("Fitting Kind", Tabular({{kinds.from, kinds.to}, {loose, force}}), "gbFittingKind");
        return AddArea(box, "Perform Fitting Kind Change", [=, this] {
            const KindCounts counts =
                ChangeKindByCatalogue(job_, scope_->Chosen(), kinds.Chosen(loose->isChecked(), force->isChecked()));
            ShowInfo(job_.context.prompts, counts.Text(), "Changes completed");
        });
    }

    QWidget* FinishArea() {
        // Both radio groups, the stored settings and the change itself use this list by position,
        // so its order must match the buttons. The finish text itself is what gets stored.
        const QStringList finishes{kDefaultFinish, kGalvanizedFinish, "Stainless"};
        auto* from = new RadioGroup(
            "gbxFinishFrom", "Change Finish",
            {{"rdoFinishBlk", finishes[0]}, {"rdoFinishGlv", finishes[1]}, {"rdoFinishSS", finishes[2]}});
        auto* to = new RadioGroup(
            "gbxFinishTo", "Change Finish To",
            {{"rdoToFinishBlk", finishes[0]}, {"rdoToFinishGlv", finishes[1]}, {"rdoToFinishSS", finishes[2]}});
        QCheckBox* loose = NewCheckBox("chkLooseIncludeFinish", "Include Loose items");
        remembered_.Keep("FinishChgFrom", from, finishes, kDefaultFinish);
        remembered_.Keep("FinishChgTo", to, finishes, kGalvanizedFinish);
        remembered_.Keep("FinishLooseInclude", loose);
        return AddArea(Group("Fitting Finish", Tabular({{from, to}, {loose}}), "gbFinish"), "Perform Finish Change",
                       [=, this] {
                           ChangeFinish(job_, scope_->Chosen(),
                                        {finishes[from->Index()], finishes[to->Index()], loose->isChecked()});
                           ShowOutcome();
                       });
    }

    QWidget* OutletArea() {
        const OutletControls outlets(job_, remembered_, "Applies to Outlet Size:", 5);
        QCheckBox* inStock = NewTicked("chkOutletInStkOnly", "Change only InStock sizes");
        QWidget* types = Group("Change Outlet", Stack({outlets.Types(), inStock}), "gbOutletOutlets");
        return AddArea(Group("Outlet", Stack({types, outlets.sizes}), "gbOutlet"), "Perform Outlet Change", [=, this] {
            // Taken before the change runs, because the lists are refilled afterwards from the
            // outlets then in the job.
            const OutletChange change = outlets.Chosen(inStock->isChecked());
            ShowOutcome(ChangeOutlets(job_, scope_->Chosen(), change));
            // Prefers the old type and falls back on the new one. If every outlet of type A became
            // B, B is selected; if some A remain outside the scope, A stays.
            outlets.FillOutletTypeLists(job_, {change.from, change.to});
        });
    }

    QWidget* OutletSizeArea() {
        const OutletSizeControls sizes(job_, remembered_, "cboOutletAbbrSizes", true);
        return AddArea(Group("Outlet Size", sizes.Arranged(), "gbOutletSize"), "Perform Outlet Size Change",
                       [=, this] { ShowOutcome(ChangeOutletSizes(job_, scope_->Chosen(), sizes.Chosen())); });
    }

    QWidget* ReverseArea() {
        // The lone radio button only shows what the area does. The action reads just the check
        // box.
        QRadioButton* reverse = NewRadio("rdoReverseOutlets", "Reverse running dimensions");
        reverse->setChecked(true);
        QCheckBox* swap = NewTicked("chkSwapOrien", "Swap Orientation");
        return AddArea(Group("Reverse Outlets", Stack({reverse, swap}), "gbReverseOutlets"),
                       "Perform Reverse Outlet Change", [=, this] {
                           ReverseOutlets(job_, scope_->Chosen(), swap->isChecked());
                           ShowOutcome();
                       });
    }

    QWidget* RodArea() {
        // Filled first, so that the current line's abbreviation can be found in the list if it is
        // a hanger.
        FillHangerAbbrList();
        hanger_->setCurrentText(job_.lines.Current().Trimmed(Line::Abbr));
        QComboBox* ring = NewCombo("cboHangerRingSize", StdSizesFor(job_.db, StdSizeUse::Pipe));
        ring->setCurrentIndex(2);
        QLineEdit* length = Narrow(5, NewEdit("edtHangerRodLength", {.mask = "[.0-9]+"}));
        length->setText("1");
        OnValidated(length, [length] { length->setText(VarToHalfText(length->text())); });
        QRadioButton* shorten = NewRadio("chkHangerRodShorten", "Shorten");
        QRadioButton* lengthen = NewRadio("chkHangerRodLengthen", "Lengthen");
        lengthen->setChecked(true);
        const LayoutItem content = Across({Captioned("Hanger", hanger_), Captioned("Ring Size", ring),
                                           Stack({shorten, lengthen}), Captioned("(Inches):", length)});
        return AddArea(Group("Hanger Rod Length", content, "gbHangerRod"), "Perform Rod Length Change", [=, this] {
            const double inches = TextToFloatParsed(length->text());
            // The mask admits no minus sign, so the direction comes from the radio buttons alone:
            // 1.5 gives -1.5 with "Shorten" and 1.5 with "Lengthen".
            ChangeRods({hanger_->currentText(), ring->currentText(), shorten->isChecked() ? -inches : inches});
        });
    }

    void FillHangerAbbrList() { Refill(*hanger_, HangerAbbrsInJob(job_)); }

    void ChangeRods(const RodChange& change) {
        // Tested before the catalogue, since an empty list has no abbreviation to look up. Both
        // refusals return without touching a line.
        if (hanger_->count() == 0)
            ShowInfo(job_.context.prompts, "Hanger Abbr not found in job", "Incorrect Abbr");
        else if (!job_.db.Assemblies().IsFtInchEqualSize2(change.abbr))
            ShowInfo(job_.context.prompts, "Hanger Abbr does not have a rod length to change", "Incorrect Abbr");
        else
            ShowOutcome(ChangeHangerRodLength(job_, scope_->Chosen(), change));
    }

    JobSession& job_;
    RememberedChoices remembered_;
    ScopeGroup* scope_;
    // This and the next two widgets are made by their initializers, before the constructor body,
    // which needs them to build the areas and the button row.
    QComboBox* hanger_ = NewCombo("cboHangerAbbr");
    QLabel* outcome_ = NewHeading("lblOutcome");
    QPushButton* process_ = NewButton("btnProcess", "Select a Change area", [this] { Process(); });
    std::vector<Area> areas_;
    // Points into `areas_`, so no area may be added once one can be chosen: growth of the vector
    // could move the elements. The constructor adds them all before it connects the focus signal.
    // Null until the first area is entered.
    const Area* area_ = nullptr;
};

}  // namespace

// When the focus is on the outlet level, the job's current line is used as the only selected one,
// so the scope offers "1 selected". Otherwise the ids come from the grid and may be empty.
void ShowFieldChange(Listing& listing) {
    const bool onOutlet = listing.grid.FocusedLevel() == GridLevel::Outlets;
    TfrmFieldChange(listing, onOutlet ? std::vector{listing.job.lines[Line::ID]} : listing.grid.SelectedLineIds())
        .ShowModal();
}

}  // namespace korvel
