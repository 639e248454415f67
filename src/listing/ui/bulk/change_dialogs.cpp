/*
 * Each function here runs one modal ScopeDialog: it creates the controls, ties them to the
 * dialog's `remembered` settings, asks, and hands the chosen scope and values to a bulk function
 * on the job. Controls have to exist and be restored before `Ask`, which lays them out and blocks
 * until the user answers. An empty result means the user did not accept, and then the job is left
 * as it was.
 */
#include "listing/ui/bulk/change_dialogs.h"

#include <QAbstractButton>

#include "core/context.h"
#include "data/catalogue/item_key.h"
#include "listing/bulk/change_lists.h"
#include "listing/bulk/clean_up.h"
#include "listing/bulk/line_changes.h"
#include "listing/ui/bulk/change_controls.h"
#include "listing/ui/bulk/scope_dialog.h"
#include "listing/ui/window/listing.h"
#include "platform/ui/controls.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Used where the command should also work on what `CollectSelectedLineIds` makes of the grid's
// selection. The other dialogs pass the grid's ids as they are, so an empty selection hides their
// "selected" scope.
std::vector<int> SelectedOrCurrent(Listing& listing) {
    return CollectSelectedLineIds(listing.job, listing.grid.SelectedLineIds());
}

}  // namespace

void AskKindChange(Listing& listing) {
    // Limits both lists to the first six `FittingKinds`, so the order of that list matters here.
    // "Global Changes" passes the full count instead.
    constexpr int kIronKinds = 6;
    ScopeDialog dialog(listing, "frmKindChange", "Change Fitting Kind", "KindChgScope", SelectedOrCurrent(listing));
    const KindControls kinds(dialog.remembered, kIronKinds);
    QCheckBox* loose = dialog.NewLooseBox("KindLooseInclude");
    // The kinds go above and the loose box beside the scope. This command changes by suffix,
    // whereas "Global Changes" looks the new items up through `ChangeKindByCatalogue`.
    if (const auto scope = dialog.Ask(Across({kinds.from, kinds.to}), {loose}))
        ChangeKindBySuffix(listing.job, *scope, kinds.Chosen(loose->isChecked()));
}

void AskFinishChange(Listing& listing) {
    ScopeDialog dialog(listing, "frmFinishChange", "Change Finish", "FinishChgScope", listing.grid.SelectedLineIds());
    auto* direction =
        new RadioGroup("grpKind", "Change direction",
                       {{"rdoBlkToGlv", "Change Black to Galvanized"}, {"rdoGlvToBlk", "Change Galvanized to Black"}});
    // The stored words must stand in the order of the radio buttons, because a word's position
    // becomes the button's index. "GlvToBlk" is at position 1 and so selects the second button.
    dialog.remembered.Keep("FinishChg", direction, {"BlkToGlv", "GlvToBlk"}, "BlkToGlv");
    QCheckBox* loose = dialog.NewLooseBox("FinishLooseInclude");
    const auto scope = dialog.Ask(direction, {loose});
    if (!scope)
        return;
    // Starts as black to galvanized, which is index 0. The second button only exchanges the two
    // ends, and the loose flag stays as set.
    FinishChange change{kDefaultFinish, kGalvanizedFinish, loose->isChecked()};
    if (direction->Index() == 1)
        std::swap(change.from, change.to);
    ChangeFinish(listing.job, *scope, change);
}

void AskOutletChange(Listing& listing) {
    ScopeDialog dialog(listing, "frmOutletChange", "Change Outlets", "OutletChgScope", listing.grid.SelectedLineIds());
    const OutletControls outlets(listing.job, dialog.remembered, "Sizes", 5);
    // `Chosen()` without an argument leaves `inStockOnly` false, so this dialog does not restrict
    // the change to sizes in stock. "Global Changes" has a check box for that.
    if (const auto scope = dialog.Ask(Stack({Group("Change selection", outlets.Types(), "grpKind"), outlets.sizes})))
        ChangeOutlets(listing.job, *scope, outlets.Chosen());
}

void AskOutletSizeChange(Listing& listing) {
    ScopeDialog dialog(listing, "frmOutletSizeChange", "Change Outlet Size", "OutletSizeChgScope",
                       listing.grid.SelectedLineIds());
    // With false, the type "All" does not offer hole sizes here, unlike in "Global Changes".
    const OutletSizeControls sizes(listing.job, dialog.remembered, "cboOutletAbbr", false);
    if (const auto scope = dialog.Ask(Group("Change selection", sizes.Arranged(), "grpKind")))
        ChangeOutletSizes(listing.job, *scope, sizes.Chosen());
}

void AskLabelChange(Listing& listing) {
    ScopeDialog dialog(listing, "frmLabelChange", "Change Label", "LabelChgScope", listing.grid.SelectedLineIds());
    // A single choice that tells the user what will happen. It is not read back: only the scope
    // and the loose box reach `ShortenLabels`.
    auto* type = new RadioGroup("grpKind", "Change type", {{"rdoLastBlank", "Remove the part from the last blank on"}});
    QCheckBox* loose = dialog.NewLooseBox("LabelLooseInclude");
    if (const auto scope = dialog.Ask(type, {loose}))
        ShortenLabels(listing.job, *scope, loose->isChecked());
}

void AskPipeCodeSet(Listing& listing) {
    JobSession& job = listing.job;
    ScopeDialog dialog(listing, "frmPipeCodeSet", "Set Pipe Code", "PipeCodeSetScope", SelectedOrCurrent(listing));
    QLabel* info =
        NewHint("lblInfo",
                "This will attempt to assign PipeCodes to individual material entries based on the Simple PipeCodes "
                "designated by the Customer, the Pipe Size, and availability of pipe for Location " +
                    job.header[JobHeader::Warehouse]);
    info->setMinimumWidth(420);
    // "All" is an ordinary entry whose text is passed on to `SetItemizedPipeCodes`. Being first,
    // it is also what gets selected when the remembered size is no longer in the list.
    QComboBox* size = NewCombo("cboPipeSizeCurrent", QStringList{"All"} + StdSizesFor(job.db, StdSizeUse::Pipe));
    dialog.remembered.Keep("PipeCodeSetPipeSize", size);
    if (const auto scope = dialog.Ask(
            Stack({info, Group("Change selection", Fields({{"Pipe size to apply change to:", size}}), "grpKind")})))
        SetItemizedPipeCodes(job, *scope, size->currentText());
}

void AskDeleteRed(Listing& listing) {
    ScopeDialog dialog(listing, "frmDeleteRed", "Delete Red flagged items", "DeleteRedScope",
                       listing.grid.SelectedLineIds());
    auto* amount = new RadioGroup("grpDeleteRed", "Delete",
                                  {{"rdoAll", "All"}, {"rdoSome", "Delete several from the current item"}});
    auto* start =
        new RadioGroup("grpDeleteStart", "Start",
                       {{"rdoDeleteStartCurrent", "Start with Current"}, {"rdoDeleteStartFirst", "Start with First"}});
    QLineEdit* quantity = Narrow(5, NewEdit("edtQtyDelete"));
    quantity->setAlignment(Qt::AlignRight);
    quantity->setText(dialog.remembered.Read("DeleteRedQty", "1"));
    dialog.remembered.Keep("DeleteRed", amount, {"All", "Some"}, "All");
    dialog.remembered.Keep("DeleteRedStart", start, {"Current", "First"}, "Current");
    // Stored through `TextToIntParsed`, so the settings receive a number and not the raw typing.
    dialog.remembered.Keep("DeleteRedQty", [quantity] { return QString::number(TextToIntParsed(quantity->text())); });
    // The enabled state set here is more than looks: after the dialog closes, it decides whether
    // the quantity and the start are used at all. A start makes sense only for a limited deletion
    // outside the selected lines.
    const auto updateEnabling = [=, &dialog] {
        quantity->setEnabled(amount->Index() == 1);
        start->setEnabled(amount->Index() == 1 && dialog.scope->Chosen().kind != Scope::Kind::Selected);
    };
    // The remembered choices were restored before these handlers existed, so one direct call
    // brings the enabling into line with them.
    amount->onClick = dialog.scope->onClick = updateEnabling;
    updateEnabling();

    const std::vector<int> current = SelectedOrCurrent(listing);
    const auto scope = dialog.Ask(Stack({amount, Fields({{"Qty to delete", Across({quantity, Spring()})}})}), {start},
                                  "Perform Deletion");
    if (!scope)
        return;
    RedDeletion deletion;
    // With "All" the box is disabled and `most` keeps its default. For "Delete several", quantity
    // 3, entire job and "Start with Current" on line id 12, the request has `most` 3 and
    // `startLineId` 12; "Start with First" leaves `startLineId` unset.
    if (quantity->isEnabled())
        deletion.most = TextToIntParsed(quantity->text());
    if (start->isEnabled() && start->Index() == 0 && !current.empty())
        deletion.startLineId = current.front();
    // Nothing is shown when no line was deleted. A count of 1 gives "Deleted 1 entry", a count of
    // 3 "Deleted 3 entries".
    if (const int count = DeleteRedLines(listing.job, *scope, deletion))
        ShowInfo(listing.context.prompts, QString("Deleted %1 entr").arg(count) + (count == 1 ? "y" : "ies"),
                 "Deletions completed");
}

}  // namespace korvel
