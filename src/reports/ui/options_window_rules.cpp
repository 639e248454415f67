/*
 * Keeps the report options form consistent while the user edits it. A change runs through Changed:
 * the controls are pulled into options_, exclusions and combine rules adjust that struct, the
 * result is pushed back, and UpdateControlStates then enables or hides controls from it. Typed
 * values go through Corrected first, which rewrites the text before handing over to Changed. The
 * ordering lists in orderings_ are reached by position, with label and report lists side by side,
 * and carry their own rules for size groups and optimising. Crew numbers and size breaks are
 * written to their databases here as well.
 */
#include <QGridLayout>

#include "core/folders.h"
#include "core/options/ranges.h"
#include "core/outside_databases.h"
#include "data/catalogue/rates.h"
#include "data/cutting/size_groups.h"
#include "data/open/databases.h"
#include "data/transfer/scheduler_warehouse.h"
#include "platform/system/settings.h"
#include "reports/options/option_rules.h"
#include "reports/ui/options_window_form.h"
#include "schema/sorting.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// Boxes that an optimised list does not use.
constexpr const char* kUnoptimized[] = {"OrderPipeLengthLong", "OrderLabel", "OrderSortOrder", "OrderPipeLengthShort"};

/// A typed value's correction on leaving its editor, and the complaint that comes with it.
struct Correction {
    const char* name;
    QString (*fix)(const QString&);
    const char* complaint = nullptr;
};

// Holds a depth count within 0 to 25: "-3" gives "0", "30" gives "25", and a number in range comes
// back exactly as typed.
QString Depth(const QString& text) {
    const int number = TextToIntParsed(text);
    return number <= 0 ? "0" : number > 25 ? "25" : text;
}

// Corrected looks a box up here by name. An entry with a complaint tells the user when the text
// had to change; the others are corrected silently.
const Correction kCorrections[] = {
    {"LabelHorAdjust", ClampPercent, "The Dot settings must be within -25 to 100"},
    {"LabelVerAdjust", ClampPercent2, "The Dot settings must be within -35 to 100"},
    {"Barcoderatio", FixDecimalPlace},
    {"Barcodebarwidth", [](const QString& text) { return ClampRange1To2(text.trimmed()); }},
    {"BarcodeMaxLabelChars", ClampRange8To12},
    {"ShowThreadDepthCnt", Depth},
    {"ShowGrooveDepthCnt", Depth},
    {"BCReportVerticalRatio", ClampRange1To20},
    {"BCReportHorizontalRatio", ClampRange1To20},
    {"BCReportVerticalRatioPDF", ClampRange1To5},
    {"BCReportHorizontalRatioPDF", ClampRange1To5},
};

// Boxes whose text Corrected puts through FeetInches.
constexpr const char* kLengths[] = {"RackShortPipeLen", "LabelShortPipeLen", "LabelShortPipeLenMains"};

/// A length typed as plain feet, or as decimal feet, in the program's feet-inches form.
QString FeetInches(const QString& text, FractionMode mode) {
    // Text with a dash already counts as feet and inches. "12" becomes "12-0", while "5.5" is
    // taken as decimal feet, 5.5 * 12 = 66 inches, and formatted from there.
    QString typed = text.trimmed();
    if (!typed.contains('-'))
        typed = typed.contains('.') ? InchesToFeetInchesText(static_cast<float>(TextToFloatParsed(typed) * 12), mode)
                                    : typed + "-0";
    // Each form is read back and formatted once more, so typed dashes and converted feet end up in
    // the same notation and fraction mode.
    return InchesToFeetInchesText(static_cast<float>(FeetInchesTextToInches(typed)), mode);
}

}  // namespace

// Takes the name of the option that changed, since the exclusions and the follow-up steps depend
// on which one it was.
void TfrmReportOptions::Changed(const QString& name) {
    // Push writes to the controls, and their signals can lead back here; acting on them would pull
    // a half-filled form into options_.
    if (controls_.Pushing())
        return;
    Pull();
    ApplyExclusions(options_, name);
    // These options have a second check box elsewhere on the form, which is set by hand here.
    // MirrorOptimizedScrap and MirrorFittings carry changes the other way.
    if (name == "ExportActualScrap" || name == "IncludeOptimizedScrap")
        optimizedScrapExport_->setChecked(options_.includeOptimizedScrap);
    if (name == "CutListIncludeFittings")
        fittingsLines_->setChecked(options_.cutListIncludeFittings);
    // Must come between Pull and Push: it may switch an option off in options_, and Push then
    // shows that in the box.
    if (name == "SchedCombineLinesNipples" || name == "SchedCombineWeldMains")
        CheckCombineOptions();
    if (name == "XMLURLReal") {
        context_.report.xmlUrlReal = options_.xmlUrlReal;
        ShowAddressInForce();
    }
    Push();
    UpdateControlStates();
}

void TfrmReportOptions::Corrected(const char* name) {
    if (controls_.Pushing())
        return;
    // The name must belong to a line edit, as the cast is not checked.
    auto& edit = static_cast<QLineEdit&>(controls_.ControlOf(name));
    for (const Correction& correction : kCorrections) {
        if (qstrcmp(correction.name, name) != 0)
            continue;
        const QString fixed = correction.fix(edit.text());
        // Compared before the box is rewritten, while it still holds what the user typed.
        if (correction.complaint && fixed != edit.text())
            ShowInfo(context_.prompts, correction.complaint, "Invalid Entry");
        // For the entries with a complaint, a result that reads as the integer 0 is shown as a
        // plain "0".
        edit.setText(TextToIntParsed(fixed) == 0 && correction.complaint ? "0" : fixed);
    }
    for (const char* length : kLengths) {
        if (qstrcmp(length, name) == 0)
            edit.setText(FeetInches(edit.text(), context_.fractionMode));
    }
    // Runs last so that Pull picks up the corrected text and not the typed one.
    Changed(name);
}

void TfrmReportOptions::UpdateControlStates() {
    // Find and the ordering lists are used below, so nothing is done until the pages are ready.
    if (!pagesReady_)
        return;
    // The general rule goes first; the lines after it read the states it sets or override them for
    // single controls.
    controls_.Enable([this](const QString& name) { return IsEnabled(options_, name); });
    // The second of each pair follows the first.
    for (const char* first : {"rdoBrennicScrapReportOptions", "rdoPricingScrapReportOptions",
                              "rdoExportScrapReportOptions", "rdoBCLineBelow", "rdoBCincludeCode128", "rdoBC15"})
        controls_.PartnerOf(Find(first)).setEnabled(Find(first).isEnabled());
    for (const char* name : {"lblBCCodedFrac", "lblBCMaxLabelChars"})
        Find(name).setEnabled(options_.barcodeInclude);
    // Decides the state of this label after the loop above has set it from barcodeInclude alone.
    Find("lblBCMaxLabelChars").setEnabled(IsEnabled(options_, "BarcodeMaxLabelChars"));
    for (const char* name : {"lblBCRatio", "lblBCbarwidth"})
        Find(name).setEnabled(IsEnabled(options_, "Barcoderatio"));
    // The two settings take turns: labelLBLNapQR hides this box and shows the outlet label and
    // edit instead.
    Find("chkBCNAPlimit10").setVisible(!options_.labelLBLNapQR);
    Find("lblBCAddDiaOutlets").setVisible(options_.labelLBLNapQR);
    Find("edtBCAddDiaOutlets").setVisible(options_.labelLBLNapQR);
    for (const char* name : {"lblLabel4omitGrouped"})
        Find(name).setEnabled(options_.label4omit);
    Find("lblLabel4omitGroupedMains").setEnabled(options_.label4omitMains);
    ApplyScheduleRule();
    ApplyOptimizedLists();
    testing_->setVisible(!options_.xmlUrlReal);
}

void TfrmReportOptions::ApplyOptimizedLists() {
    // Positions 1 and 2 are the first label and report lists, 5 and 6 the weld ones. The pair at 3
    // and 4 is not governed here.
    const std::pair<OrderingGroup*, bool> lists[] = {{orderings_[1], options_.labelOptimize},
                                                     {orderings_[2], options_.reportOptimize},
                                                     {orderings_[5], options_.fabOptimizeWelds},
                                                     {orderings_[6], options_.fabReportOptimizeWelds}};
    const bool groups = SizeBreakCaption(db_).Count() > 0;
    // A sorting database from before a criterion came in has no row for it, and the list no box.
    const auto enable = [](const OrderingGroup& group, const char* criterion, bool on) {
        if (QCheckBox* box = group.Box(criterion))
            box->setEnabled(on);
    };
    for (const auto& [group, optimized] : lists) {
        for (const char* criterion : kUnoptimized)
            enable(*group, criterion, !optimized);
        enable(*group, "OrderPipeSizeGroup", groups);
    }
}

// With no size groups defined, ordering by group has no meaning, so its box is moved down and,
// outside the nipple lists, unchecked. When groups exist the lists are left alone.
void TfrmReportOptions::ApplySizeGroupRule() {
    if (SizeBreakCaption(db_).Count() > 0)
        return;
    for (OrderingGroup* group : orderings_) {
        // The first list holds section criteria and has rules of its own in OrderingChecked.
        if (group == orderings_.front())
            continue;
        std::vector<OrderingBox> boxes = group->Boxes();
        bool moved = false;
        for (OrderingBox& box : boxes) {
            if (CriterionOf(box.component) != "OrderPipeSizeGroup")
                continue;
            const bool nipples = QString(group->List().type).endsWith("Nipple");
            // Tested before the box is altered. A top of 40 counts as a move and becomes 180; 178
            // on an unchecked box does not, so a list already settled is not saved again on each
            // call.
            moved |= box.top < 176 || (!nipples && box.checked);
            if (!nipples)
                box.checked = false;
            box.top = std::max(box.top, 180);
        }
        if (moved) {
            group->SetBoxes(boxes);
            group->Save();
        }
    }
}

void TfrmReportOptions::ApplyScheduleRule() {
    const OutsideDatabases& outside = context_.outside;
    const QString& scheduler = scheduleFolder_;
    const bool useSql = outside.schedulerLocation.useSql;
    // False only without SQL, when the crews come from the schedule folder and that folder is not
    // the data folder. The combine boxes are then disabled.
    const bool own =
        useSql || outside.menPerAreaFolder != scheduler || outside.menPerAreaFolder == context_.folders.dataFolder;
    for (const char* name : {"chkSchedCombineLinesNipples", "chkSchedCombineWeldMains"})
        Find(name).setEnabled(own);
    controlled_->setVisible(useSql || scheduler != context_.folders.dataFolder);
}

// Combined work needs equal crews: with 3 men for "Branchline" and 2 for "Nipple" the option is
// turned off and the user told. Only options_ is changed, so callers pull before and push after.
void TfrmReportOptions::CheckCombineOptions() {
    const Rates rates = db_.Labor();
    if (options_.schedCombineLinesNipples && rates.MenOfArea("Branchline") != rates.MenOfArea("Nipple")) {
        options_.schedCombineLinesNipples = false;
        ShowInfo(context_.prompts,
                 "The \"Men Per Area\" for \"Branchlines\" and \"Nipples\" must match to select the combined option",
                 "Option turned off");
    }
    if (options_.schedCombineWeldMains && rates.MenOfArea("Welded Main") != rates.MenOfArea("Non Welded")) {
        options_.schedCombineWeldMains = false;
        ShowInfo(context_.prompts,
                 "The \"Men Per Area\" for \"Welded Main\" and \"Non Welded\" must match to select the combined option",
                 "Option turned off");
    }
}

void TfrmReportOptions::ShowMen() {
    auto* grid = static_cast<QGridLayout*>(men_->layout());
    // Deleting a layout item does not delete its widget, so both go. takeAt returns null once the
    // grid is empty, which ends the loop.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const OutsideDatabases& outside = context_.outside;
    // Crews can be edited only when they come from the user's own data folder and the scheduler
    // does not use SQL; otherwise the numbers are read-only.
    const bool own = !outside.schedulerLocation.useSql && outside.menPerAreaFolder == context_.folders.userDataFolder;
    int line = 0;
    for (const korvel::Row& row : db_.Files().men.All()) {
        QLineEdit* men = NewEdit("colMPAMen", {.maxLength = 4});
        men->setText(row.Get("Men").ToText());
        men->setReadOnly(!own);
        // The ID is captured by value because the handler runs long after this row has gone.
        OnValidated(men, [this, men, id = row.Get("ID")] { MenEdited(*men, id); });
        grid->addWidget(NewLabel("colMPAArea", row.Trimmed("Area")), line, 0);
        // The line number advances here, after the area label has used it, so both land in the
        // same grid row.
        grid->addWidget(Narrow(4, men), line++, 1);
    }
    if (line == 0)
        grid->addWidget(NewHint("lblNoMen", "No crews are known."), 0, 0);
}

void TfrmReportOptions::MenEdited(QLineEdit& edit, const Value& id) {
    // The text is brought to a count of at least 1: "+4" becomes "4", and "-2" is read as a number
    // and then raised to "1".
    QString men = edit.text().remove('+');
    if (men.contains('-'))
        men = QString::number(TextToIntParsed(men));
    if (TextToIntParsed(men) < 1)
        men = "1";
    edit.setText(men);
    Connection file(context_.outside.menPerAreaFolder + "MenPerArea.mdb");
    file.Execute("UPDATE Men SET Men = ? WHERE ID = ?", {TextToIntParsed(men), id});
    // The table is reopened after the update, before CheckCombineOptions compares crews through
    // db_, so a new mismatch turns the combined option off at once.
    OpenMenPerArea(db_);
    Pull();
    CheckCombineOptions();
    Push();
}

void TfrmReportOptions::MirrorOptimizedScrap() {
    options_.includeOptimizedScrap = optimizedScrapExport_->isChecked();
    Push();
}

// Called with false, the option keeps its value and Push merely shows it again.
void TfrmReportOptions::MirrorFittings(bool fromLines) {
    if (fromLines)
        options_.cutListIncludeFittings = fittingsLines_->isChecked();
    Push();
}

void TfrmReportOptions::PageChanged(int page) {
    if (page == pages_->indexOf(&Find("TabSheetExport")))
        optimizedScrapExport_->setChecked(options_.includeOptimizedScrap);
    // Leaving the size groups: the lists follow the groups at once.
    if (std::exchange(lastPage_, page) == pages_->indexOf(&Find("TabSheetSizeGroupings")) && pagesReady_) {
        // Size breaks are stored before the options are written and read again, so the reread
        // works from the new groups.
        SaveSizeBreaks();
        Pull();
        WriteReportOptions(context_, options_, context_.settings);
        ReadOptionsKeeping(options_);
    }
}

/// What the table holds now: a retrieved file or job may have changed the groups.
void TfrmReportOptions::ShowSizeBreaks() {
    for (const auto& [id, size, group] : sizeBreaks_) {
        const auto row = sorting_.QueryFirst("SELECT * FROM SizeNewPages WHERE ID = ?", {id});
        // A size break with no row in the table shows as blank and unchecked.
        size->setText(row ? row->Trimmed(sorting::SizeNewPages::SizeBreak) : QString());
        group->setChecked(row && row->Get(sorting::SizeNewPages::Checked).ToBool());
    }
    // Cleared after the boxes are filled, so SaveSizeBreaks has nothing to write until the user
    // edits one.
    sizeBreaksEdited_ = false;
}

void TfrmReportOptions::SaveSizeBreaks() {
    // Reads and clears the flag in one step; without an edit the database is not touched.
    if (!std::exchange(sizeBreaksEdited_, false))
        return;
    Transaction transaction(sorting_);
    for (const auto& [id, size, group] : sizeBreaks_)
        sorting_.Execute("UPDATE SizeNewPages SET SizeBreak = ?, Checked = ? WHERE ID = ?",
                         {size->text().trimmed(), group->isChecked(), id});
    transaction.Commit();
}

void TfrmReportOptions::LoadOrderings() {
    for (OrderingGroup* group : orderings_)
        group->Load();
}

// In the first list two criteria are mandatory, and unchecking one is undone with an explanation.
// In the other lists ApplyPairRule adjusts the remaining boxes to the one just clicked.
void TfrmReportOptions::OrderingChecked(OrderingGroup& group, QCheckBox& box) {
    if (&group == orderings_.front()) {
        const QString criterion = CriterionOf(box.objectName());
        const char* refusal = criterion == "SectionMainSize" ? "The Main size definition must always be included."
                              : criterion == "SectionEndOpLines"
                                  ? "The Branchline Endop definition must always be included."
                                  : nullptr;
        if (refusal && !box.isChecked()) {
            box.setChecked(true);
            ShowInfo(context_.prompts,
                     QString(refusal) + "\r\nRight click drag to rearrange it's priority with the other selections.",
                     "Unchecking not permissable");
        }
        return;
    }
    std::vector<OrderingBox> boxes = group.Boxes();
    ApplyPairRule(boxes, box.objectName());
    group.SetBoxes(boxes);
}

// Pages 0, 1 and 2 map to list pairs 1/2, 3/4 and 5/6. For page 2 with toReport set, list 5 is
// copied to list 6 and chkOptimizeWeldLabels to chkOptimizeWeldReports.
void TfrmReportOptions::CopyLists(int page, bool toReport) {
    OrderingGroup* label = orderings_[1 + 2 * page];
    OrderingGroup* report = orderings_[2 + 2 * page];
    OrderingGroup* from = toReport ? label : report;
    OrderingGroup* to = toReport ? report : label;
    // The target's own boxes are the starting point, and CopyOrdering changes them to match the
    // source.
    std::vector<OrderingBox> boxes = to->Boxes();
    CopyOrdering(from->Boxes(), boxes);
    to->SetBoxes(boxes);
    static constexpr const char* kOptimized[3][2] = {{"chkOptimizeLineLabel", "chkOptimizeLineReport"},
                                                     {"chkOptimizeNippleLabel", "chkOptimizeNippleReport"},
                                                     {"chkOptimizeWeldLabels", "chkOptimizeWeldReports"}};
    auto& source = static_cast<QCheckBox&>(Find(kOptimized[page][toReport ? 0 : 1]));
    static_cast<QCheckBox&>(Find(kOptimized[page][toReport ? 1 : 0])).setChecked(source.isChecked());
    // Brings the copied optimise setting into options_, which UpdateControlStates reads below to
    // enable the boxes of the target list.
    Pull();
    to->Save();
    from->Save();
    UpdateControlStates();
}

}  // namespace korvel
