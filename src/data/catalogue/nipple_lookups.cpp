/*
 * Recognises nipples by comparing an item's abbreviation with the ones in the material settings,
 * and works out their lengths and names from that. One table of families drives this: FamilyOf
 * searches it, the yes/no questions ask with or without a kind, and the descriptions take their
 * words from the row found. Questions about a list number fetch the item row first and then go by
 * its abbreviation. RequestOf packs a line and the job's choices into the request that
 * FindMatlForLine answers. VorletListNo stands apart, with its own test of coupling, sizes and end
 * preparation.
 */
#include "data/catalogue/nipple_lookups.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/item_search.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/texts.h"
#include "data/open/material_settings.h"
#include "platform/db/value.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

enum class NippleKind { Close, ByLength, Assigned };

// The abbreviation is a pointer to a settings member, not a text, so each search reads the setting
// as it stands then and the table can stay constant.
struct NippleFamily {
    QString MaterialSettings::*abbr;
    NippleKind kind;
    const char* description;
    const char* shortDescription;
};

// Where two settings hold the same abbreviation, the first row names it. The last also names what is no nipple.
constexpr NippleFamily kFamilies[] = {
    {&MaterialSettings::nippleCloseAbbr, NippleKind::Close, "CLOSE NIPPLE", "CLO NIPPLE"},
    {&MaterialSettings::nippleCloseAbbrImport, NippleKind::Close, "CLOSE IMPORT NIPPLE", "CLO IMP NIP"},
    {&MaterialSettings::nippleCloseAbbrSch80, NippleKind::Close, "CLOSE SCH80 NIPPLE", "CLO S80 NIPPLE"},
    {&MaterialSettings::nippleAbbrImport, NippleKind::ByLength, "IMPORT NIPPLE", "IMP NIPPLE"},
    {&MaterialSettings::nippleAbbrSch80, NippleKind::ByLength, "SCH80 NIPPLE", "SCH80 NIPPLE"},
    {&MaterialSettings::nippleAbbrGrv, NippleKind::ByLength, "GRV IGS NIPPLE", "GRV IGS NIP"},
    {&MaterialSettings::nippleAbbrGrvAssigned, NippleKind::Assigned, "GxG STOCKED NIPPLE", "GxG STOCKED NIPPLE"},
    {&MaterialSettings::nippleAbbr, NippleKind::ByLength, "NIPPLE", "NIPPLE"},
};

// With a kind given, rows of other kinds are passed over even when their abbreviation matches. An
// abbreviation shared by a close and a by-length setting therefore answers to both kinds, while a
// search without a kind gives the earlier row.
const NippleFamily* FamilyOf(const TModDB& db, const QString& abbr, std::optional<NippleKind> kind = {}) {
    const QStringView trimmed = TrimView(abbr);
    const MaterialSettings& material = db.Material();
    const auto found = std::ranges::find_if(kFamilies, [&](const NippleFamily& family) {
        // As the job's nipple filters compare it: "nip" imported in small letters is still a nipple.
        return CompareText(material.*family.abbr, trimmed) == 0 && (!kind || family.kind == kind);
    });
    return found == std::end(kFamilies) ? nullptr : found;
}

// An item of no nipple family falls back to the table's last row, plain "NIPPLE", so that row has
// to stay last.
const NippleFamily& NamesOf(const TModDB& db, const QString& listNo) {
    const NippleFamily* family = FamilyOf(db, TrimmedOf(db.ListNos().ItemRow(listNo), cat::Matl::Abbr));
    return family ? *family : std::end(kFamilies)[-1];
}

// A drop is a one-inch piece, threaded at both ends, that ends in a reducing coupling for the sprinkler.
QString VorletFamily(const ItemKey& fitting, const QString& endOp) {
    // Sizes and abbreviations are compared as exact text. With end "TT", an RCC of 1 x .5 gives
    // "VRLT" and one of 1 x .7 gives "VRLT3"; a size written "1/2" gives nothing.
    static const QStringList kCouplings = {"RCC", "RCD", "RCDT", "RCIC", "RCMD", "RCMI"};
    if (endOp != u"TT" || fitting.size1 != u"1" || !kCouplings.contains(fitting.abbr))
        return {};
    if (fitting.size2 == u".5")
        return "VRLT";
    return fitting.size2 == u".7" ? "VRLT3" : QString();
}

}  // namespace

NippleLookups TModDB::Nipples() const {
    return NippleLookups(*this);
}

// `nippleAbbr` is not filled in here, so it stays empty unless the caller sets it afterwards.
NippleRequest NippleLookups::RequestOf(const Row& line) const {
    const CurrentJob& job = db_.context.job;
    return {.abbr = line[Line::Abbr],
            .listNo = line[Line::ListNo],
            .finish = line[Line::NippleFinish],
            .size = line[Line::SizeN],
            .inches = line[Line::NippleInches],
            .pipeCode = line[Line::PipeCode],
            .importNip = job.jobImportNip,
            .useSch80Nip = job.jobUseSch80Nip,
            .branch = job.currentBranchIndex,
            .endOp = line.Trimmed(Line::EndOp)};
}

double NippleLookups::PieceInches(const Row& line) {
    return line.Trimmed(Line::sInch).compare(u"CLO", Qt::CaseInsensitive) == 0 ? 0 : line[Line::Inches];
}

// Lengths and blanks are stripped from the key before the searches, and the nipple's length is
// read from its second size.
double NippleLookups::NippleLengthOfItem(const ItemKey& given) const {
    const ItemKey item = given.WithoutLengths().Trimmed();
    const double inches = TextToFloatParsed(item.size2);
    // The by-length test comes first and needs an item of that size and length in the catalogue.
    // The assigned family is neither by length nor close, so by itself it ends in 0.
    if (FamilyOf(db_, item.abbr, NippleKind::ByLength))
        return ItemSearch(tables_, item).By(2) ? inches : 0;
    if (!IsCloseNippleAbbr(item.abbr) || !ItemSearch(tables_, item).By(1))
        return 0;
    // Relies on a search by size alone giving the shortest standard nipple. If that one is 2"
    // long, the close nipple counts as 1.5"; if the size has no standard nipple, the close item's
    // own second size is used.
    const Row* shortest = ItemSearch(tables_, item.WithAbbr(db_.Material().nippleAbbr)).By(1);
    return shortest ? VarToFloatParsed(shortest->Get(cat::Matl::Size2)) - 0.5 : inches;
}

// Gives a number only when the report option for these drops is on, the catalogue has the drop at
// this length, and the branch has it available. The number returned is the branch's mapped one.
QString NippleLookups::VorletListNo(const ItemKey& fitting, const QString& endOp, float inches) const {
    const Context& context = db_.context;
    const QString family = context.report.nippleVorlet ? VorletFamily(fitting, endOp) : QString();
    if (family.isEmpty())
        return {};
    // The length is searched as text, so it must be written in quarters and in the current
    // fraction mode to meet the catalogue's spelling.
    const Row* drop = tables_.Find(cat::Matl::kTable, {cat::Matl::Abbr, cat::Matl::Size1, cat::Matl::Size2},
                                   {family, fitting.size1, InchesToQuarterText(inches, context.fractionMode)});
    const QString listNo = TrimmedOf(drop, cat::Matl::ListNo);
    const int branch = context.job.currentBranchIndex;
    return db_.Available().ListNoAvailableAtBranch(listNo, branch) ? db_.ListNos().MappedListNo(listNo, branch)
                                                                   : QString();
}

// Both ranges include their ends. The 2.1 lets a 2" pipe through and keeps 2.5" out; with a limit
// of 6", a 4" piece on 1" pipe matches and a 7" piece doesn't. A length of 0 falls below the lower
// bound and fails.
bool NippleLookups::NippleSizeMatches(const QString& abbr, const QString& pipeSize, float inches) const {
    const QStringView fitting = TrimView(abbr);
    const double size = TextToFloatParsed(pipeSize);
    return !fitting.isEmpty() && fitting != db_.Material().noFittingAbbr && size >= 0.5 && size <= 2.1 &&
           inches >= 0.1 && inches <= db_.context.job.currentPlasticFittingLength;
}

bool NippleLookups::IsNippleKindAbbr(const QString& abbr) const {
    return FamilyOf(db_, abbr) != nullptr;
}

bool NippleLookups::IsCloseNippleAbbr(const QString& abbr) const {
    return FamilyOf(db_, abbr, NippleKind::Close) != nullptr;
}

// A list number without an item row is no nipple, so the answer is false rather than the default
// name that the descriptions fall back to.
bool NippleLookups::IsNippleListNo(const QString& listNo) const {
    const Row* item = db_.ListNos().ItemRow(listNo);
    return item && IsNippleKindAbbr((*item)[cat::Matl::Abbr]);
}

bool NippleLookups::IsCloseNippleListNo(const QString& listNo) const {
    const Row* item = db_.ListNos().ItemRow(listNo);
    return item && IsCloseNippleAbbr((*item)[cat::Matl::Abbr]);
}

QString NippleLookups::NippleDescription(const QString& listNo) const {
    return db_.Words().Translate(NamesOf(db_, listNo).description);
}

QString NippleLookups::NippleShortDescription(const QString& listNo) const {
    return db_.Words().Translate(NamesOf(db_, listNo).shortDescription);
}

}  // namespace korvel
