/*
 * Works out the derived columns of lines, added fittings and outlets from what was entered and
 * from the catalogue, and stores them back in the same rows. The rows are the shared state: one
 * step writes a column that a later step reads, so the order inside SetHead matters. A head must
 * be finished before SetMember or SetOutlet copies from it. SetFullLengthRod and
 * SetLooseGroovedNipple come after both, because they replace values that SetHead or SetMember has
 * set. One column, IsGrvNip, is read before it is written and so carries over from the previous
 * run.
 */
#include "data/worktable/line_values.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/label_texts.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/sec_type.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/material_settings.h"
#include "data/sections/define_sections.h"
#include "data/worktable/work_rows.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Leaves a little room above 6 inches, so that a 6 inch nipple with a small rounding error still
// counts as short.
constexpr double kShortNippleInches = 6.1;

// Groups pipe sizes for sorting: 0 without a size, 1 below 1.5, 2 from 1.5 and 3 from 2.5. Size
// 1.25 gives 1, size 2 gives 2 and size 2.5 gives 3.
int PipeSizeSortOf(const QString& sizeP) {
    if (sizeP.isEmpty())
        return 0;
    const double size = TextToFloatParsed(sizeP);
    return size >= 2.5 ? 3 : size >= 1.5 ? 2 : 1;
}

}  // namespace

void SetIfChanged(Row& row, ColumnName column, const Value& value) {
    if (row.Get(column) != value)
        row.Set(column, value);
}

// The branch and the size breaks are taken once, here. If the current branch of the job changes, a
// new object is needed.
LineValues::LineValues(const TModDB& db, bool jobAtrfToAtr)
    : db_(db),
      branch_(db.context.job.currentBranchIndex),
      jobAtrfToAtr_(jobAtrfToAtr),
      sizeGroups_(SizeBreakCaption(db)) {}

SecType LineValues::SetHead(Row& line, const QString& farEndAbbr) const {
    const QString abbr = line.Trimmed(Line::Abbr);
    const QString pipeCode = line.Trimmed(Line::PipeCode);
    const bool hasPipe = !line.Trimmed(Line::SizeP).isEmpty();
    const bool farEndPlain = line.Trimmed(Line::EndOp).mid(1, 1) == "P";
    // Without a pipe size the end operation has no meaning, and it is cleared before the steps
    // below read it from the row.
    if (!hasPipe && !line.Trimmed(Line::EndOp).isEmpty())
        line.Set(Line::EndOp, "");
    // The far end fitting counts only when the second end is plain: "TP" passes it on, "PT" passes
    // an empty text.
    const MainPipeEnds ends{line.Trimmed(Line::EndOp), pipeCode, abbr, farEndPlain ? farEndAbbr : QString()};

    SetIfChanged(line, Line::FullLengthRod, false);
    SetCharges(line);
    SetIfChanged(line, Line::MainFab, hasPipe && db_.Pipes().MainPipeNeedsFab(ends, branch_));
    SetNippleSize(line);
    // Must come before SetSizes and SetNippleSection, which both read this flag.
    SetIfChanged(line, Line::IsAbbrNipple, db_.Nipples().IsNippleKindAbbr(abbr));
    SetFitting(line, false);
    SetSortKeys(line);
    SetSizes(line);

    // Needs the nipple length and the flags set above, and may replace the internal length that
    // SetSizes stored. The section it returns can differ from the one in the row.
    SecType section = SetNippleSection(line);
    SetIfChanged(line, Line::SizeGroup, sizeGroups_.IsSizeBreak(line.Get(Line::SizePInternal)));
    if (line[Line::AddFitToID] == 0)
        SetIfChanged(line, Line::CombineRatio, 1);
    SetIfChanged(line, Line::Rod, db_.Groups().IsRodAbbr(abbr));
    // Main pipe takes over the section unless the row holds a welded piece or a nipple. The test
    // reads the row and not the local section, and then brings the two into line.
    if (hasPipe && db_.Pipes().IsMainPipe(pipeCode) && line[Line::SecType] != SecType::WeldedPiece &&
        line[Line::SecType] != SecType::Nipple) {
        section = SecType::MainPipe;
        SetIfChanged(line, Line::SecType, section);
    }
    // Compares by the numeric order of SecType, so reordering that enum changes which lines lose
    // their maximum length.
    if (line[Line::SecType] > static_cast<int>(SecType::MainPipe))
        SetIfChanged(line, Line::PipeMaxLength, 0);
    SetIfChanged(line, Line::IsLoose, db_.Groups().IsLooseLine(line));
    // Comes late because it reads SizeN and Rod, which are set above.
    SetStockFlags(line);
    return section;
}

// Sets whether the line is free of labour and of scrap. SetNippleSection and SetLooseGroovedNipple
// may later replace the labour flag.
void LineValues::SetCharges(Row& line) const {
    const QString abbr = line.Trimmed(Line::Abbr);
    const QString pipeCode = line.Trimmed(Line::PipeCode);
    const bool wholePipe = db_.Parts().IsPipeAbbr(db_.Abbrs().NormalizeAbbr(abbr, branch_));
    SetIfChanged(line, Line::NoLabor, pipeCode == kLooseOnly || wholePipe);

    bool noScrap =
        IsLoosePipeCode(pipeCode) || wholePipe || (db_.context.flags.listingCreated && line[Line::ExcludeCharges]);
    if (!noScrap && db_.context.report.fullLengthPipeNoScrap) {
        const double stock = db_.Pipes().GetPipeMaxLen(pipeCode) * 12;
        const double inches = line[Line::Inches];
        // Takes a piece within 0.05 inch of the stock length as a full length. With 21 foot stock,
        // 252 inches, a piece of 251.97 leaves no scrap and one of 251.9 is treated as cut.
        noScrap = (stock < inches + 0.05 && stock > inches - 0.05) || db_.Parts().IsPipeAbbr(abbr);
    }
    SetIfChanged(line, Line::NoScrap, noScrap);
}

// Stores the length and finish the line would have as a nipple, also for lines that turn out not
// to be one; SetNippleSection and SetMember's callers can then rely on the columns being filled.
void LineValues::SetNippleSize(Row& line) const {
    const FractionMode mode = db_.context.fractionMode;
    float inches = CloseNippleLength(line.Get(Line::Feet), VarToQuarterText(line.Get(Line::sInch), mode), mode);
    // As of the run before: whether it is a grooved nipple now is known only once it has a length.
    if (line[Line::IsGrvNip])
        inches = std::max(inches, static_cast<float>(TextToFloatParsed(db_.Material().grvNippleMinLength)));

    QString finish = line.Trimmed(Line::PipeFinish);
    if (db_.context.job.jobGlvNip && db_.Pipes().GetPipeGlvNipOption(line.Trimmed(Line::PipeCode)) && inches > 0 &&
        inches <= NippleLimitInches(db_.context.report.nippleLen))
        finish = kGalvanizedFinish;
    // A line entered as a nipple item goes by its own finish, even over the galvanized one chosen
    // above. Its catalogue length is used only when above zero; otherwise the length from feet and
    // inches stays.
    if (db_.Nipples().IsNippleKindAbbr(line.Trimmed(Line::Abbr))) {
        finish = line.Trimmed(Line::Finish);
        if (const auto itemInches = static_cast<float>(db_.Nipples().NippleLengthOfItem(ItemKey::Of(line)));
            itemInches > 0)
            inches = itemInches;
    }
    SetIfChanged(line, Line::NippleInches, inches);
    SetIfChanged(line, Line::NippleFinish, finish);
}

// Sorts the fitting into made on, welded or other. A welded group is not counted as made on, even
// when the head is.
void LineValues::SetFitting(Row& line, bool headMadeOn) const {
    const QString abbr = line.Trimmed(Line::Abbr);
    const QString& noFitting = db_.Material().noFittingAbbr;
    const bool pipe = !db_.context.report.looseOption && db_.Parts().IsPipeAbbr(abbr);
    const bool madeOn = db_.Groups().IsMadeOnGroup(abbr);
    const bool welded = db_.Groups().IsWeldedGroup(abbr);
    // Tests the abbreviation both as entered and normalized, so that another spelling of the
    // no-fitting entry is not taken for an item.
    const bool isItem = abbr != noFitting && !line[Line::BadAbbr] &&
                        db_.Abbrs().NormalizeAbbr(abbr, branch_) != noFitting && !line[Line::IsAbbrLabor];
    const bool byLength = pipe || line[Line::FtInchEqualSize1] || line[Line::FtInchEqualSize2];
    SetIfChanged(line, Line::IsAbbrPipe, pipe);
    SetIfChanged(line, Line::FitMadeon, (madeOn || headMadeOn) && !welded);
    SetIfChanged(line, Line::FitWelded, welded);
    // Looks at the fitting's own group and not at headMadeOn, so an added fitting can be marked
    // both as made on and as other.
    SetIfChanged(line, Line::FitOtherOnPipe, isItem && !madeOn && !welded && !byLength);
}

void LineValues::SetSortKeys(Row& line) const {
    SetIfChanged(line, Line::SortedLabel, LabelSortKey(line.Trimmed(Line::Label), db_.context.report.sortAlphaFirst));
    SetIfChanged(line, Line::PipeSizeSort, PipeSizeSortOf(line.Trimmed(Line::SizeP)));
}

// Fills the internal length and the sizes that the reports go by, and splits the end operation
// into its two ends.
void LineValues::SetSizes(Row& line) const {
    const ReportOptions& options = db_.context.report;
    const QString abbr = line.Trimmed(Line::Abbr);
    double inches = line[Line::Inches];
    if (options.nipplesAsFab && line[Line::IsAbbrNipple] && !options.nippleAbbrLoose) {
        const double nippleInches = VarToFloatParsed(line.Get(Line::Size2));
        // With short nipples loose, a 6 inch nipple keeps the entered length, while an 8 inch one
        // takes its Size2 as the length.
        if (!options.nippleShortLoose || nippleInches > kShortNippleInches)
            inches = nippleInches;
    }
    SetIfChanged(line, Line::InchesInternal, inches);

    QString size = line.Trimmed(Line::SizeP);
    // A line without pipe falls back to the size of its item; for a hanger assembly that is turned
    // into the rod size.
    if (size.isEmpty()) {
        size = line.Trimmed(Line::Size1);
        if (db_.Groups().IsHangerGroup(abbr) && db_.Groups().IsAssemblyAbbrQ(abbr))
            size = HangerRodSizeForPipe(size);
    }
    SetIfChanged(line, Line::SizeN, size);
    SetIfChanged(line, Line::MetSizeN, VarInchSizeToMetric(size, db_.context.fractionMode));
    SetIfChanged(line, Line::SizePInternal, size);

    // Padding to two characters keeps a single letter from being read as both ends: "T" gives T
    // for the first end and the padding for the second.
    const QString ends = PadRight(line.Trimmed(Line::EndOp), 2);
    SetIfChanged(line, Line::EndOp1, ends.left(1));
    SetIfChanged(line, Line::EndOp2, ends.right(1));
}

// Chooses the section and the nipple flags together, since each depends on the other. For a drop
// the row gets VorletDrop, but the section found before is returned for the added fittings to
// follow.
SecType LineValues::SetNippleSection(Row& line) const {
    const ReportOptions& options = db_.context.report;
    const NippleLookups nipples = db_.Nipples();
    const ItemKey item = ItemKey::Of(line);
    SecType section = DefineSectionsDefault(db_, line);
    bool fabbed = false;
    if (section == SecType::Nipple && nipples.IsCloseNippleAbbr(item.abbr)) {
        fabbed = !options.nippleAbbrLoose;
    } else if (section == SecType::Nipple) {
        const QString listNo = nipples.FindMatlForLine(nipples.RequestOf(line)).listNo;
        // A nipple with no available material is treated as cut pipe. One that has a list number
        // but is not stocked at the branch stays a nipple and is marked as fabricated.
        if (listNo == kNotAvailable)
            section = SecType::LinePipe;
        else
            fabbed = !IsStocked(listNo);
    } else if (section == SecType::LinePipe && line[Line::IsAbbrNipple] &&
               !IsStocked(db_.ListNos().GetItemListNo(item.WithoutLengths()))) {
        SetIfChanged(line, Line::InchesInternal, line[Line::NippleInches]);
    }
    SetIfChanged(line, Line::IsFabbedNipple, fabbed);
    // Overrides the section found above, so such a line cannot become a short loose nipple below.
    if (db_.Parts().IsListNoExportAsLabor(line.Trimmed(Line::ListNo)))
        section = SecType::Labor;

    const QString drop = nipples.VorletListNo(item, line.Trimmed(Line::EndOp), static_cast<float>(line[Line::Inches]));
    SetIfChanged(line, Line::VorletListno, drop);
    // A drop needs labour, so this takes back what SetCharges may have set earlier.
    if (!drop.isEmpty()) {
        SetIfChanged(line, Line::NoLabor, false);
        SetIfChanged(line, Line::IsLoose, false);
    }
    const bool shortLoose =
        section == SecType::Nipple && options.nippleShortLoose && line[Line::NippleInches] <= kShortNippleInches;
    // Any of three routes makes the nipple loose. The last one is tried only when there is no
    // drop, nipples are not treated as fabrication and this one is not fabricated.
    SetIfChanged(line, Line::NippleAsLoose,
                 shortLoose || (options.nippleAbbrLoose && line[Line::IsAbbrNipple]) ||
                     (drop.isEmpty() && !options.nipplesAsFab && !fabbed && ShipsAsLooseNipple(line, section)));
    if (shortLoose)
        section = SecType::Loose;
    // Short and loose wins over a drop. A 6 inch nipple with that option on is stored as Loose,
    // while an 8 inch one with a drop is stored as VorletDrop and returned as Nipple.
    SetIfChanged(line, Line::SecType, drop.isEmpty() || shortLoose ? section : SecType::VorletDrop);
    return section;
}

// Outside the nipple section, the entry must be a nipple whose list number is stocked. Inside it,
// a list number is enough, unless a fitting is made on and that counts as fabrication.
bool LineValues::ShipsAsLooseNipple(const Row& line, SecType section) const {
    if (section != SecType::Nipple)
        return line[Line::IsAbbrNipple] && IsStocked(line.Trimmed(Line::ListNo));
    const QString listNo = line[Line::IsAbbrNipple]
                               ? db_.ListNos().GetItemListNo(ItemKey::Of(line).WithoutLengths())
                               : db_.Nipples().FindMatlForLine(db_.Nipples().RequestOf(line)).listNo;
    const bool hasFitting = line.Trimmed(Line::Abbr) != db_.Material().noFittingAbbr;
    return !listNo.isEmpty() && !(db_.context.report.nippleMadeonIsFab && hasFitting);
}

void LineValues::SetStockFlags(Row& line) const {
    // Asks for the nipple with the no-fitting abbreviation. As a lambda it runs only when the
    // cheaper tests before it have passed.
    const auto nippleIsStocked = [&] {
        NippleRequest request = db_.Nipples().RequestOf(line);
        request.nippleAbbr = db_.Material().noFittingAbbr;
        const NippleItem nipple = db_.Nipples().FindMatlForLine(request);
        return nipple.Found() && IsStocked(nipple.listNo);
    };
    const QString endOp = line.Trimmed(Line::EndOp);
    // Covers threaded pieces without welds, above size 2.4 and under 6.1 inches: size 2.5 at 6
    // inches qualifies, size 2 does not.
    const bool largeNipple = VarToFloatParsed(line.Get(Line::SizeN)) > 2.4 && line[Line::Inches] < kShortNippleInches &&
                             endOp == "TT" && !line[Line::Welds];
    SetIfChanged(line, Line::ATRFtoATR, jobAtrfToAtr_ && HasStockedRod(line));
    SetIfChanged(line, Line::Is25Nip, largeNipple && !nippleIsStocked());
    // SetNippleSize reads this flag on the next run, so a change here reaches the nipple length
    // one run later.
    SetIfChanged(line, Line::IsGrvNip, endOp == db_.Material().nippleEndopGrvd && nippleIsStocked());
    SetIfChanged(line, Line::IsPipeSch80, db_.Pipes().IsPipeSch80(line.Trimmed(Line::PipeCode)));
}

bool LineValues::HasStockedRod(const Row& line) const {
    const ItemKey byTheFoot = ItemKey::Of(line);
    if (!line[Line::Rod] || !db_.Assemblies().IsOrderByFoot(byTheFoot.abbr))
        return false;
    // Drops the last letter of the abbreviation to find the matching rod, as in ATRF to ATR, and
    // then checks that its mapped list number is stocked.
    const QString listNo = db_.Materials().GetMatlListNoOf(byTheFoot.WithAbbr(byTheFoot.abbr.chopped(1)));
    return !listNo.isEmpty() && IsStocked(db_.ListNos().MappedListNo(listNo, branch_));
}

bool LineValues::IsStocked(const QString& listNo) const {
    return db_.Available().ListNoAvailableAtBranch(listNo, branch_);
}

// Copies from the head what the two must share, so SetHead has to be done with the head first. The
// section is left to the caller.
void LineValues::SetMember(Row& member, const Row& head) const {
    for (const ColumnName column : std::initializer_list<ColumnName>{
             Line::SizePInternal, Line::InchesInternal, Line::SizeN, Line::Welds, Line::IsLoose, Line::NippleAsLoose})
        SetIfChanged(member, column, head.Get(column));
    SetFitting(member, head[Line::FitMadeon]);
    SetSortKeys(member);
    // Pieces of this fitting for each head: 6 on a head quantity of 2 gives 3. A head quantity of
    // zero gives 1 and avoids the division.
    SetIfChanged(member, Line::CombineRatio, head[Line::Qty] == 0 ? 1 : member[Line::Qty] / head[Line::Qty]);
    SetIfChanged(member, Line::FullLengthRod, false);
}

// Describes the outlet as an item with the pipe size first and its own size second. The size group
// comes from the line, which must therefore be set before.
void LineValues::SetOutlet(Row& outlet, const Row& line) const {
    const QString sizeP = line.Trimmed(Line::SizeP);
    const QString size = outlet.Trimmed(Outlets::Size);
    const QString finish = outlet.Trimmed(Outlets::Finish);
    ItemKey item{.abbr = db_.WeldOutlets().GetOutletReportAbbr({outlet.Trimmed(Outlets::Outlet), sizeP, size, finish}),
                 .size1 = sizeP,
                 .size2 = size,
                 .finish = finish};
    SetIfChanged(outlet, Outlets::SizeP, sizeP);
    SetIfChanged(outlet, Outlets::MetSizeP, line.Trimmed(Line::MetSizeP));
    SetIfChanged(outlet, Outlets::SizeGroup, line[Line::SizeGroup]);
    SetIfChanged(outlet, Outlets::LineQty, line[Line::Qty]);
    SetIfChanged(outlet, Outlets::OutletListNo, db_.ListNos().GetItemListNo(item));
    SetIfChanged(outlet, Outlets::OutletPartNo, db_.ListNos().GetItemPartNo(item, branch_));
    // From here the key has the finish of the pipe, for the finish lookup alone. The list and part
    // numbers above need the outlet's own finish, so this must stay below them.
    item.finish = line.Trimmed(Line::PipeFinish);
    item.ftInchEqualSize1 = line[Line::FtInchEqualSize1];
    item.ftInchEqualSize2 = line[Line::FtInchEqualSize2];
    SetIfChanged(outlet, Outlets::OutletFinish, db_.Materials().ItemFinishInMatl(item));
}

// Writes the flag only for hanger rod ordered by the foot with the option on. Other lines keep the
// false from SetHead or SetMember, so this must run after them.
void LineValues::SetFullLengthRod(Row& line) const {
    const QString abbr = line.Trimmed(Line::Abbr);
    if (db_.context.report.atrfLoose && db_.Groups().IsRodAbbr(abbr) && db_.Groups().IsHangerGroup(abbr) &&
        db_.Assemblies().IsOrderByFoot(abbr)) {
        SetIfChanged(line, Line::FullLengthRod,
                     db_.Available().FindMatlAbbrSizesBranch(abbr, line.Trimmed(Line::Size1), line.Trimmed(Line::Size2),
                                                             branch_));
    }
}

void LineValues::SetLooseGroovedNipple(Row& line) const {
    const MaterialSettings& material = db_.Material();
    QString listNo;
    // The limit of 6.001 lets a 6 inch piece through despite rounding, but not one of 6.125.
    if (db_.context.job.warehouseUseNIPG && line.Trimmed(Line::EndOp) == material.nippleEndopGrvdAssigned &&
        line[Line::Inches] <= 6.001 && !line[Line::Welds]) {
        listNo = db_.Materials().GetMatlListNoOf({.abbr = material.nippleAbbrGrvAssigned,
                                                  .size1 = line.Trimmed(Line::SizeP),
                                                  .size2 = FloatToText(line[Line::Inches]),
                                                  .finish = line.Trimmed(Line::Finish)});
    }
    const bool loose = !listNo.isEmpty() && IsStocked(listNo);
    // Stored in both cases, so that a line which no longer qualifies loses the mark.
    SetIfChanged(line, Line::IsGrvNipLoose, loose);
    if (!loose)
        return;
    // Replaces the results of SetHead: the nipple now ships loose, with no fabrication and no
    // labour. Running SetHead afterwards would work these columns out anew and undo this.
    SetIfChanged(line, Line::NippleAsLoose, true);
    SetIfChanged(line, Line::IsFabbedNipple, false);
    SetIfChanged(line, Line::MainFab, false);
    SetIfChanged(line, Line::NoLabor, true);
    SetIfChanged(line, Line::SecType, SecType::LooseGroovedNipple);
}

}  // namespace korvel
