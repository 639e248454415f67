/*
 * Builds the list of report sections for the chosen kinds of label without selecting their rows
 * yet: each section holds a function that opens its rows when it is called. These functions share
 * one LabelSelections through a shared pointer, which keeps it alive after the builder has
 * returned.
 */
#include "labels/tally/label_order.h"

#include "labels/zpl/sections.h"
#include "labels/zpl/selections.h"

namespace korvel {

std::vector<LabelOrderSection> LabelOrderSections(const TModDB& db, Connection& job, const LabelOrderScope& scope) {
    const auto select = std::make_shared<LabelSelections>(db, job,
                                                          SelectionScope{.allPiecesMode = scope.allPiecesMode,
                                                                         .combineWeldMain = scope.combineWeldMain,
                                                                         .reportOrder = !scope.sameAsLabels});
    const LabelKinds& kinds = scope.kinds;
    // Welds and mains merge into one "CutList" section only when both kinds were written and
    // merging is asked for. With mains alone they keep their own "Mains" section, whatever
    // combineWeldMain says.
    const bool combined = kinds.weld && kinds.nonWeldMain && scope.combineWeldMain;
    const bool nearEnd = HasNearEndWelds(db, job, scope.branch, kinds.weld);
    // When there are welds near the ends, the first weld section leaves them out and the last
    // section takes them alone. Otherwise the first section includes everything and the last is
    // not added.
    const NearEndWelds firstPass = nearEnd ? NearEndWelds::LeftOut : NearEndWelds::Included;
    std::vector<LabelOrderSection> sections;
    const auto add = [&](bool wanted, const char* word, std::function<Rows()> open, bool second = false) {
        if (wanted)
            sections.push_back({word, std::move(open), second});
    };
    add(kinds.branchline, "Lines", [select] { return select->OpenBranchlineLabelData(); });
    add(kinds.vorlet, "Vorlet", [select] { return select->OpenVorletLabelData(); });
    add(kinds.nipple, "Nipples", [select] { return select->OpenNippleLabelData(); });
    add(kinds.nippleGxG, "NipplesGxG", [select] { return select->OpenGxGNippleLabelData(); });
    const auto welds = [select, combined](NearEndWelds pass) {
        return combined ? select->OpenWeldMainLabelData(pass) : select->OpenWeldLabelData(pass);
    };
    add(kinds.weld, combined ? "CutList" : "Welds", [welds, firstPass] { return welds(firstPass); });
    add(kinds.nonWeldMain && !combined, "Mains", [select] { return select->OpenMainLabelData(); });
    add(kinds.hanger, "Hangers", [select] { return select->OpenHangerLabelData(); });
    add(kinds.hanger, "HangersByFoot", [select] { return select->OpenHangerRodLabelData(); });
    add(kinds.assembly, "Assembly", [select] { return select->OpenAssemblyLabelData(); });
    add(
        nearEnd, combined ? "CutList" : "Welds", [welds] { return welds(NearEndWelds::Only); }, true);
    return sections;
}

}  // namespace korvel
