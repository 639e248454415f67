// Asking how long the pieces of cut pipe may be, and what they are to be called.
#include "core/context.h"
#include "core/preferences.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/listing_defaults.h"
#include "listing/job/place.h"
#include "listing/structure/cut_pipe.h"
#include "listing/ui/bulk/scope_dialog.h"
#include "listing/ui/structure/structure_commands.h"
#include "listing/ui/window/entry_controls.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

// Collects the answers for a cut but changes no line itself. CutSelectedPipe reads them through
// the public methods after ShowModal has returned, while the dialog object still exists.
class TfrmCutPipe : public SmallDialog {
public:
    explicit TfrmCutPipe(Listing& listing)
        : SmallDialog("frmCutPipe", "Cut Pipe", WindowKind::Dialog, &listing.window),
          autoLine_(listing.controls.NextLine().nextLabel),
          scope_(new ScopeGroup(CollectSelectedLineIds(listing.job, listing.grid.SelectedLineIds()))) {
        const JobSession& job = listing.job;
        scope_->SetName("Selected");
        // Proposes the greatest length of the current line's pipe, even when the scope covers
        // lines with other pipes.
        edtLength_->setText(FloatToText(job.db.Pipes().GetPipeMaxLenOrDefault(job.lines[Line::PipeCode])));
        // This button is declared without a caption, because its text depends on the job's default
        // distance and on the way fractions are shown.
        minDist_->Button(0)->setText(InchesToText(job.db.Defaults().minOutletDist, job.context.fractionMode) +
                                     " inches");
        cboAbbr_->addItems(CutFittingChoices(job, job.lines.Current().Trimmed(Line::EndOp)));
        cboAbbr_->setMaxVisibleItems(20);
        lblAutoLine_->setText(autoLine_ ? "Auto Increment is Enabled" : "");
        style_->onClick = [this] { ShowSuffixChoices(); };
        SetContent(
            Stack({Across({"Maximum length of cut pipe", Narrow(8, edtLength_),
                           "(Values like 10.5 or 10-6 also allowed)", Spring()}),
                   Across({scope_, minDist_}), Captioned("Fitting to add to each new pipe (e.g. a Coupling)", cboAbbr_),
                   Across({chkSuffix_, Spring(), lblAutoLine_}), pnlSuffix_}),
            {.ok = "Cut Pipe", .cancel = "Abort"});
        // Comes after the controls are in place, and ends by showing or hiding the suffix panel to
        // match the restored choices.
        Restore(job.context.preferences.cut);
    }

    QString LengthText() const { return edtLength_->text().trimmed(); }
    Scope ChosenScope() const { return scope_->Chosen(); }

    // Packs the suffix choices for the next time. The three styles are held in two flags, of which
    // at most one is set: neither set means plain letters. The "very first pipe" tick is stored
    // only for plain letters, since ShowSuffixChoices forces it on for the other styles and that
    // would pass for a choice of the user.
    CutPreferences Suffixes() const {
        return {.cutSuffix = chkSuffix_->isChecked(),
                .cutDotOne = style_->Index() == kDotNumbers,
                .cutDotOneIgnoreExistingDot = chkIgnoreDot_->isChecked(),
                .cutDotABC = style_->Index() == kDotLetters,
                .cutSuffixFirst = chkFirst_->isChecked() && style_->Index() == kLetters};
    }

    // Only the part of the fitting entry before the first colon is passed on: "CPL: Coupling"
    // gives "CPL", and a text without a colon is passed whole. The last value is true when the
    // fixed distance is chosen, and false when the distance follows the outlet size.
    CutOptions Options(double longest) const {
        return {longest, cboAbbr_->currentText().section(':', 0, 0).trimmed(), Labels(), minDist_->Index() == 0};
    }

private:
    // The order must match that of the buttons in style_, because the values are compared with the
    // button index.
    enum Style { kDotNumbers, kLetters, kDotLetters };

    void FormShow() override {
        edtLength_->setFocus();
        edtLength_->selectAll();
    }

    void Restore(const CutPreferences& last) {
        chkSuffix_->setChecked(last.cutSuffix);
        chkIgnoreDot_->setChecked(last.cutDotOneIgnoreExistingDot);
        chkFirst_->setChecked(last.cutSuffixFirst);
        // Numbers win if both flags are set; with neither set, the style falls back to letters.
        style_->SetIndex(last.cutDotOne ? kDotNumbers : last.cutDotABC ? kDotLetters : kLetters);
        ShowSuffixChoices();
    }

    void ShowSuffixChoices() {
        // The note on auto increment matters only without suffixes, as Labels looks at autoLine_
        // only then.
        lblAutoLine_->setHidden(chkSuffix_->isChecked());
        pnlSuffix_->setHidden(!chkSuffix_->isChecked());
        chkIgnoreDot_->setEnabled(style_->Index() == kDotNumbers);
        chkFirst_->setEnabled(style_->Index() == kLetters);
        // Shows the box ticked and greyed for the dotted styles. It stays ticked when the user
        // goes back to plain letters.
        if (style_->Index() != kLetters)
            chkFirst_->setChecked(true);
    }

    // Turns the controls into one labelling rule. With the suffix box clear, the style is ignored
    // and the new pieces get Next or Same. With plain letters chosen and the first-pipe box clear,
    // the result is LettersFromSecond.
    CutLabels Labels() const {
        using enum CutLabels;
        if (!chkSuffix_->isChecked())
            return autoLine_ ? Next : Same;
        switch (style_->Index()) {
            case kDotNumbers: return chkIgnoreDot_->isChecked() ? DotNumbersAlways : DotNumbers;
            case kLetters: return chkFirst_->isChecked() ? Letters : LettersFromSecond;
            default: return DotLetters;
        }
    }

    const bool autoLine_;
    ScopeGroup* scope_;
    QLineEdit* edtLength_ = NewEdit("edtLength", {.maxLength = 34});
    RadioGroup* minDist_ = new RadioGroup("gbxMinDist", "Minimuim Distance to End",
                                          {{"chkMinDist6", {}}, {"chkMinDistOutlet", "Based on Outlet Size"}});
    QComboBox* cboAbbr_ = NewCombo("cboAbbr");
    QLabel* lblAutoLine_ = NewLabel("lblAutoLine");
    QCheckBox* chkSuffix_ = NewCheckBox("chkLabelSuffix", "Add Suffix to labels", [this] { ShowSuffixChoices(); });
    RadioGroup* style_ = new RadioGroup("gbxSuffix", "Suffix Style",
                                        {{"chkDotLabel", "Add .1,  .2,  .3 to labels"},
                                         {"chkABCLabel", "Add A, B, C to labels"},
                                         {"chkDotABCLabel", "Add .A,  .B,  .C to labels"}});
    QCheckBox* chkIgnoreDot_ = NewCheckBox("chkIgnoreExistingDot", "Ignore Existing Label Dots");
    QCheckBox* chkFirst_ = NewCheckBox("chkSuffixFirst", "Apply to very first pipe");
    // Declared last because it is built from style_ and the two check boxes, which must exist by
    // then.
    QWidget* pnlSuffix_ = Panel("pnlSuffix", Across({style_, Stack({Spring(), chkIgnoreDot_, chkFirst_, Spring()})}));
};

}  // namespace

void CutSelectedPipe(Listing& listing) {
    JobSession& job = listing.job;
    TfrmCutPipe dialog(listing);
    if (dialog.ShowModal() != Answer::Ok)
        return;
    // Kept as soon as the user confirms, so the suffix choices survive even if the length is then
    // refused.
    listing.context.preferences.cut = dialog.Suffixes();
    // No value means the length was not accepted, and nothing has been cut or cleared at that
    // point.
    const std::optional<double> longest = AcceptCutLength(job, dialog.LengthText());
    if (!longest)
        return;
    const WaitCursor waiting;
    // The dialog was given its line ids when it was built, so clearing the selection does not
    // change the scope.
    listing.grid.Selection().Clear();
    CutPipe(job, dialog.ChosenScope(), dialog.Options(*longest));
    listing.grid.CollapseAll();
    RestoreViewState(job);
    listing.grid.RequestSketchRefresh();
}

}  // namespace korvel
