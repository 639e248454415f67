/*
 * Chooses the caption for a size group by testing the report options and the section first, then
 * the place that the group has in the sort order of lines or of welds.
 */
#include "data/sections/size_group_caption.h"

#include "core/context.h"
#include "core/report_options.h"
#include "data/ordering/orderings.h"

namespace korvel {

QString PipeSizeGroupCaption(const TModDB& db, const QStringList& captions, int sizeGroup, SecType section) {
    const ReportOptions& options = db.context.report;
    const bool inEntryOrder = options.entryOrderOverride && !options.useSizeNewPageOverride;
    if (!options.useSizeNewPageHeader || inEntryOrder || section == SecType::NoFitting || section > SecType::MainPipe)
        return {};
    const char* entry =
        section < SecType::WeldedPiece ? "ReportLineOrderPipeSizeGroup" : "ReportWeldOrderPipeSizeGroup";
    // For a sizeGroup outside the list value() gives an empty string, so a short list needs no
    // check here.
    return db.Ordering().OrderingTop(entry) == 1 ? captions.value(sizeGroup) : QString();
}

}  // namespace korvel
