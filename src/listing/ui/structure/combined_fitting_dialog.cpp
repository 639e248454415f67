// Choosing a fitting, and the lines that it is to be added to. The window stays open for further additions.
#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/open/material_settings.h"
#include "listing/bulk/change_lists.h"
#include "listing/job/job_marks.h"
#include "listing/structure/combined_fittings.h"
#include "listing/ui/bulk/scope_dialog.h"
#include "listing/ui/structure/structure_commands.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/lookup_edit.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kSection[] = "CombineFitting";

LookupEdit* NewAbbrLookup(const char* name, const TModDB& db) {
    using namespace cat::Abbr;
    return Named(name, new LookupEdit(MakeLookupList(Abbr, {{Abbr}, {Desc, "Description"}}, db.Tables().Table(kTable)),
                                      {.upperCase = true}));
}

// Empties the list first, so that sizes of the abbreviation chosen before do not stay on offer.
void Offer(QComboBox* list, const QStringList& sizes, const QString& preferred = {}) {
    list->clear();
    list->addItems(sizes);
    list->setCurrentText(preferred);
}

// Gathers the fitting, its sizes and the limits on which lines get it. The constructor lays out
// the controls and restores the last choices, AddFittings can run any number of times while the
// window is open, and FormClose stores the choices for the next time.
class TfrmCombined : public ToolWindow {
public:
    explicit TfrmCombined(Listing& listing)
        : ToolWindow("frmCombined", "Combined Fitting additions", WindowKind::Dialog, &listing.window),
          job_(listing.job),
          scope_(new ScopeGroup(listing.grid.SelectedLineIds(), 3)) {
        scope_->SetName("Selected");
        cboAbbr_->onChange = [this] { AbbrChanged(); };
        QPushButton* process = NewButton("btnProcess", "Add Fittings", [this] { AddFittings(); });
        SetBody(Stack(
            {Fields({{"Material Abbreviation to add as combined fitting:", cboAbbr_},
                     {"", lblDesc_},
                     {"Size of new fitting:", cboFirstSize_},
                     {"Second size of new fitting:", cboSecondSize_},
                     {"Third size of new fitting:", cboThirdSize_}}),
             Tabular(
                 {{chkApplyAbbr_, cboAbbrApply_}, {chkApplyRunSize_, cboSize_}, {chkApplyOutletSize_, cboOutletSize_}}),
             NewLabel("lblTeeExplanation",
                      "Straight Fittings with only one size displayed will use Size1 for Size2 and Size3 "
                      "scope limits"),
             scope_, ButtonRow({}, {process, NewAnswerButton("btnAbort", "Exit", Answer::Abort)})}));
        LoadSettings();
    }

private:
    QString Abbr() const { return cboAbbr_->GetValue().ToText().trimmed(); }

    // Refits the size controls to the abbreviation now entered. All three lists are refilled, but
    // only as many are shown as the fitting has sizes: with two sizes the third list is hidden,
    // with one both the second and the third are.
    void AbbrChanged() {
        const QString abbr = Abbr();
        const int sizes = job_.db.Abbrs().GetAbbrNoSizes(abbr);
        lblDesc_->setText(job_.db.Abbrs().GetAbbrDescSuffix(abbr, job_.Marks().branchIndex));
        // The relative choices stand ahead of the catalogue sizes, so they are on offer even where
        // FittingSizes finds none.
        Offer(cboFirstSize_, QStringList{kSizeOfSize2, kSizeOfSize3} + FittingSizes(job_, abbr, "Size1"));
        Offer(cboSecondSize_, QStringList{kOneSizeSmaller, kOneSizeLarger} + FittingSizes(job_, abbr, "Size2"));
        // Each change of abbreviation asks for ".5" here again, whatever was chosen before.
        Offer(cboThirdSize_, FittingSizes(job_, abbr, "Size3"), ".5");
        cboSecondSize_->setHidden(sizes < 2);
        cboThirdSize_->setHidden(sizes < 3);
    }

    void AddFittings() {
        // A hidden list still holds the entries that AbbrChanged put there, so its text is
        // replaced by an empty one. Otherwise a fitting with one size would be added with a second
        // and a third.
        const auto shown = [](const QComboBox* list) { return IsShown(list) ? list->currentText() : QString(); };
        // A limit that is not ticked goes out as empty text, even if a value is still chosen
        // beside it.
        const auto ticked = [](const QCheckBox* box, const QString& text) { return box->isChecked() ? text : ""; };
        int added = 0;
        {
            // The block ends the wait cursor before the message box comes up, which waits for the
            // user.
            const WaitCursor waiting;
            added = AddCombinedFittings(job_, scope_->Chosen(),
                                        {.abbr = Abbr(),
                                         .size1 = cboFirstSize_->currentText(),
                                         .size2 = shown(cboSecondSize_),
                                         .size3 = shown(cboThirdSize_),
                                         .onAbbr = ticked(chkApplyAbbr_, cboAbbrApply_->GetValue().ToText().trimmed()),
                                         .onRunSize = ticked(chkApplyRunSize_, cboSize_->currentText()),
                                         .onOutletSize = ticked(chkApplyOutletSize_, cboOutletSize_->currentText())});
        }
        ShowInfo(job_.context.prompts, "Added " + QString::number(added) + " items.", "Add completed");
    }

    // Pairs each settings key with its control, so that loading and saving go through one table
    // and cannot drift apart. A control added here is both restored and stored. The third size is
    // not in the table; it starts from what AbbrChanged offers.
    std::vector<std::pair<const char*, QComboBox*>> KeptSizes() const {
        return {{"FirstSize", cboFirstSize_},
                {"SecondSize", cboSecondSize_},
                {"Size", cboSize_},
                {"OutletSize", cboOutletSize_}};
    }

    // The tick boxes of the limits, paired with their keys in the same way. The values beside them
    // are kept separately, so a limit that is switched off keeps its value for later.
    std::vector<std::pair<const char*, QCheckBox*>> KeptLimits() const {
        return {
            {"ApplyAbbr", chkApplyAbbr_}, {"ApplyRunSize", chkApplyRunSize_}, {"ApplyOutletSize", chkApplyOutletSize_}};
    }

    void LoadSettings() {
        const Settings& settings = job_.context.settings;
        // Where no abbreviation has been stored yet, the noFittingAbbr of the material settings is
        // used.
        cboAbbr_->SetValue(settings.ReadString(kSection, "Abbr", job_.db.Material().noFittingAbbr));
        cboAbbrApply_->SetValue(settings.ReadString(kSection, "AbbrApply"));
        // Must come after the abbreviation is set and before the kept sizes are. It clears and
        // refills the first and second size lists, so sizes restored earlier would be lost.
        AbbrChanged();
        for (const auto& [key, list] : KeptSizes())
            list->setCurrentText(settings.ReadString(kSection, key));
        for (const auto& [key, box] : KeptLimits())
            box->setChecked(settings.ReadBool(kSection, key));
    }

    // Stores the choices whether or not any fittings were added.
    void FormClose() override {
        Settings& settings = job_.context.settings;
        settings.WriteString(kSection, "Abbr", Abbr());
        settings.WriteString(kSection, "AbbrApply", cboAbbrApply_->GetValue().ToText());
        for (const auto& [key, list] : KeptSizes())
            settings.WriteString(kSection, key, list->currentText());
        for (const auto& [key, box] : KeptLimits())
            settings.WriteBool(kSection, key, box->isChecked());
    }

    // job_ has to stay ahead of the controls: members are initialised in the order of declaration,
    // and the lookups and standard size lists below read job_.db while they are being built.
    JobSession& job_;
    ScopeGroup* scope_;
    LookupEdit* cboAbbr_ = NewAbbrLookup("cboAbbr", job_.db);
    QLabel* lblDesc_ = NewLabel("lblDesc");
    QComboBox* cboFirstSize_ = NewCombo("cboFirstSize");
    QComboBox* cboSecondSize_ = NewCombo("cboSecondSize");
    QComboBox* cboThirdSize_ = NewCombo("cboThirdSize");
    QCheckBox* chkApplyAbbr_ = NewCheckBox("chkApplyAbbr", "Apply to entries with an Abbr of:");
    LookupEdit* cboAbbrApply_ = NewAbbrLookup("cboAbbrApply", job_.db);
    QCheckBox* chkApplyRunSize_ = NewCheckBox("chkApplyRunSize", "Apply to entries with a Size2 of:");
    // Filled once from the standard sizes for pipe. This list and the outlet one limit the lines,
    // not the new fitting, so AbbrChanged leaves them alone.
    QComboBox* cboSize_ = NewCombo("cboSize", StdSizesFor(job_.db, StdSizeUse::PipeOrMisc));
    QCheckBox* chkApplyOutletSize_ = NewCheckBox("chkApplyOutletSize", "Apply to entries with a Size3 of:");
    QComboBox* cboOutletSize_ = NewCombo("cboOutletSize", StdSizesFor(job_.db, StdSizeUse::PipeOrMisc));
};

}  // namespace

// The lines are changed from inside the dialog, by its button, so no answer has to be handled
// here.
void AddFittingsToLines(Listing& listing) {
    TfrmCombined(listing).ShowModal();
}

}  // namespace korvel
