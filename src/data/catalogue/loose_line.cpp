// Whether a line is fabricated in the shop or ships as loose material.
#include <algorithm>

#include "core/context.h"
#include "core/report_options.h"
#include "core/sec_type.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/material_settings.h"
#include "platform/db/row.h"
#include "schema/job.h"

namespace korvel {
namespace {

// These sections only keep a line from being plain stock. Such a line can still be loose through
// its fitting, its pipe code or one of the row's flags.
bool IsInFabricatedSection(const Row& line) {
    using enum SecType;
    constexpr SecType kFabricated[] = {NoFitting, LinePipe, Nipple, WeldedPiece, MainPipe, Labor, VorletDrop};
    return std::ranges::any_of(kFabricated, [&](SecType type) { return line[Line::SecType] == type; });
}

// The assigned grooved nipple is not among them: it always comes from stock.
bool IsNippleOrBarePipe(const QString& abbr, const MaterialSettings& material) {
    return abbr == material.noFittingAbbr || abbr == material.nippleAbbr || abbr == material.nippleAbbrImport ||
           abbr == material.nippleAbbrSch80 || abbr == material.nippleAbbrGrv || abbr == material.nippleCloseAbbr ||
           abbr == material.nippleCloseAbbrImport || abbr == material.nippleCloseAbbrSch80;
}

// One of the four flags is enough. It rules a line out both as plain stock and, in the general
// case, as pipe with a loose fitting.
bool IsMadeToLength(const Row& line) {
    return line[Line::Hanger] || line[Line::Assembly] || line[Line::FtInchEqualSize1] || line[Line::FtInchEqualSize2];
}

// Picked from the shelf as it is.
bool IsPlainStock(const TModDB& db, const Row& line) {
    const ReportOptions& options = db.context.report;
    if (IsInFabricatedSection(line) || line[Line::IsFabbedNipple])
        return false;
    if (!options.nipplesAsFab && IsNippleOrBarePipe(line.Trimmed(Line::Abbr), db.Material()))
        return false;
    // With this option rod is not plain stock, but a line flagged `FullLengthRod` is loose all the
    // same.
    if (options.rodAbbrIsHanger && line[Line::Rod])
        return false;
    // `left(2)` accepts a list number shorter than two characters, so a blank one simply differs
    // from the group code.
    return line[Line::AddFitToID] == 0 && !IsMadeToLength(line) && !line[Line::IsAbbrPipe] &&
           !line[Line::IsAbbrLabor] && line.Trimmed(Line::ListNo).left(2) != db.Material().endOpGroup;
}

// The pipe is fabricated, but its fitting travels in the box.
bool HasLooseFitting(const TModDB& db, const Row& line) {
    const ReportOptions& options = db.context.report;
    const ItemGroups groups = db.Groups();
    const QString abbr = line.Trimmed(Line::Abbr);
    if (options.groovedFitAsLoose && line[Line::FitOtherOnPipe])
        return true;
    // This has to come before the general rule, which refuses every made-on fitting.
    if (options.weldThrdFitLoose && line[Line::Welds] && groups.IsMadeOnGroup(abbr))
        return true;
    // The general rule needs a real fitting on a pipe longer than zero, and one that is neither
    // made on nor welded.
    return abbr != db.Material().noFittingAbbr && line[Line::Inches] > 0 && !IsMadeToLength(line) &&
           !groups.IsMadeOnGroup(abbr) && !groups.IsWeldedGroup(abbr);
}

}  // namespace

// Any one of the five reasons makes the line loose. The last needs both halves: a loose pipe code
// and an abbreviation of that group.
bool ItemGroups::IsLooseLine(const Row& line) const {
    return line[Line::NippleAsLoose] || line[Line::FullLengthRod] || IsPlainStock(db_, line) ||
           HasLooseFitting(db_, line) || (IsLoosePipeCode(line[Line::PipeCode]) && IsPNGroupA(line[Line::Abbr]));
}

}  // namespace korvel
