/*
 * Sorts the lines of a job into report sections. DefineSections settles two special cases itself
 * and leaves the rest to a Classifier, built for one line, which reads the line's values once and
 * passes a provisional section through four stages. The order of the stages is part of the result,
 * since a later one may replace what an earlier one chose. SetFeetInchText works on whole pipe
 * groups instead and marks those whose lines hold no pipe.
 */
#include "data/sections/define_sections.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/open/material_settings.h"
#include "data/ordering/orderings.h"
#include "platform/db/data_set.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// Each stage may overrule the section that the ones before it chose.
class Classifier {
public:
    Classifier(const TModDB& db, const Row& line) : db_(db), line_(line) {}

    SecType Classify(bool noNipple) const {
        SecType section = abbr_ == material_.noFittingAbbr ? SecType::NoFitting : SecType::Loose;
        section = AsCutPipe(section, noNipple);
        section = ByKindOfItem(section);
        section = ByNippleStock(section);
        return ByJobChoices(section);
    }

private:
    // Order-by-foot lines and hangers are no cut pieces, even when they have a length.
    bool IsCutPiece() const { return hasLength_ && !line_[Line::Hanger] && !line_[Line::IsOrderByFoot]; }
    bool HasNippleEnds() const { return endOp_ == material_.nippleEndop || endOp_ == material_.nippleEndopGrvd; }
    // The option nippleAbbrLoose switches this off, and such items then get no nipple section for
    // their abbreviation alone.
    bool IsNippleItem() const { return !options_.nippleAbbrLoose && db_.Nipples().IsNippleKindAbbr(abbr_); }

    bool IsLineEnd(ColumnName end) const {
        const QString letter = line_.Trimmed(end);
        return letter == material_.lineEndop1 || letter == material_.lineEndopOther;
    }

    // The longest nipple length is itself still short enough. Pieces of main size qualify only
    // with nippleIfMainSize, and pieces with welds or marked MainFab never do.
    bool IsShortAsNipple() const {
        return IsCutPiece() && TextToFloatParsed(options_.maxNippleLengthText) >= inches_ && size_ > 0 &&
               (size_ < weldSize_ || options_.nippleIfMainSize) && HasNippleEnds() && !line_[Line::Welds] &&
               !line_[Line::MainFab];
    }

    bool IsStocked(const QString& listNo) const {
        return db_.Available().ListNoAvailableAtBranch(listNo, job_.currentBranchIndex);
    }

    // Two conditions must hold: the catalogue has a matching nipple, and the job's current branch
    // has its list number available.
    bool HasStockedNipple() const {
        const NippleItem nipple = db_.Nipples().FindMatlForLine({.abbr = abbr_,
                                                                 .listNo = line_.Trimmed(Line::ListNo),
                                                                 .finish = line_.Trimmed(Line::PipeFinish),
                                                                 .size = line_.Trimmed(Line::SizeP),
                                                                 .inches = inches_,
                                                                 .importNip = job_.jobImportNip,
                                                                 .useSch80Nip = job_.jobUseSch80Nip,
                                                                 .branch = job_.currentBranchIndex,
                                                                 .endOp = endOp_});
        return nipple.Found() && IsStocked(nipple.listNo);
    }

    // Main size, branch-line ends and nipple length compete for a piece; the user ranks them.
    SecType AsCutPipe(SecType section, bool noNipple) const {
        const Orderings ordering = db_.Ordering();
        // A lower rank is stronger. Entries that are switched off all rank 999, and as the
        // comparisons below are strict, a tie overrules nothing.
        const int mainRank = ordering.OrderingTop("SectionDefinitionMainSize");
        const int endsRank = ordering.OrderingTop("SectionDefinitionBranchlineEndop");
        const int nippleRank = ordering.OrderingTop("SectionDefinitionNippleLength");
        const bool nipple = !noNipple && IsShortAsNipple() && ordering.OrderingChecked("SectionDefinitionNippleLength");
        const bool hasSize = !line_.Trimmed(Line::SizeP).isEmpty();

        if (hasLength_ && hasSize && size_ < weldSize_ && !line_[Line::FtInchEqualSize1] &&
            !line_[Line::FtInchEqualSize2] && !line_[Line::IsOrderByFoot])
            section = SecType::LinePipe;
        if (nipple)
            section = SecType::Nipple;
        // Main size does not take a piece that already counts as a nipple, whatever the ranks.
        // MainFab cannot clash with a nipple, as IsShortAsNipple rules it out.
        if ((IsCutPiece() && size_ >= weldSize_ && !nipple) || line_[Line::MainFab])
            section = SecType::MainPipe;
        // With a weld size of 2, a piece of size 2.5 was main pipe until here. If both its ends
        // are line ends and that rule ranks 1 against 2 for main size, it becomes line pipe.
        if (endsRank < mainRank && IsCutPiece() && hasSize && IsLineEnd(Line::EndOp1) && IsLineEnd(Line::EndOp2))
            section = SecType::LinePipe;
        // Wins a nipple back from the line-end rule. With ranks ends 1, nipple 2, main 3 the piece
        // is a nipple again, since 2 < 3; with ends 1, main 2, nipple 3 it stays line pipe.
        if (nipple && (nippleRank < endsRank || nippleRank < mainRank))
            section = SecType::Nipple;
        // Stands last because welding beats every rank. A short nipple can still end here through
        // FitWelded.
        if (IsCutPiece() && hasSize && (line_[Line::Welds] || line_[Line::FitWelded]))
            section = SecType::WeldedPiece;
        return section;
    }

    // The order of the tests is the precedence: by the foot, then assembly, then hanger. A nipple
    // item replaces only Loose, so a section won as cut pipe stays, and so does NoFitting.
    SecType ByKindOfItem(SecType section) const {
        if (line_[Line::IsOrderByFoot])
            return SecType::ByTheFoot;
        if (line_[Line::Assembly] && !line_[Line::Hanger] && line_.Trimmed(Line::SizeP).isEmpty() &&
            !line_[Line::PhantomAbbr])
            return SecType::Assembly;
        if (line_[Line::Hanger] || (options_.rodAbbrIsHanger && line_[Line::Rod]))
            return SecType::Hanger;
        return section == SecType::Loose && IsNippleItem() ? SecType::Nipple : section;
    }

    // A piece that the branch has on the shelf is a nipple; a nipple that it must cut may count as branch line.
    SecType ByNippleStock(SecType section) const {
        // This can overrule any earlier section, not just those of cut pipe. The stock lookup
        // stands last, so it runs only when the cheaper tests have passed.
        if (options_.exportNippleIfAvail && section != SecType::Nipple && !line_[Line::Welds] &&
            (HasNippleEnds() || IsNippleItem()) && HasStockedNipple())
            section = SecType::Nipple;
        if (section != SecType::Nipple || !options_.fabbedNippleAsLine)
            return section;
        // A nipple item is looked up under its own list number, with the lengths left out of the
        // key. Any other piece must first be matched to a nipple.
        const bool stocked = IsNippleItem()
                                 ? IsStocked(db_.ListNos().GetItemListNo(ItemKey::Of(line_).WithoutLengths()))
                                 : HasStockedNipple();
        return stocked ? SecType::Nipple : SecType::LinePipe;
    }

    SecType ByJobChoices(SecType section) const {
        // Labor comes before all else. Without looseOption, pipe is then split by Size1 alone:
        // with a weld size of 2, a Size1 of 2 is main pipe and 1.5 is line pipe, even if an
        // earlier stage made it a nipple.
        if (db_.Groups().IsPNGroupA(abbr_))
            return SecType::Labor;
        if (line_[Line::IsAbbrPipe] && !options_.looseOption)
            return VarToFloatParsed(line_.Get(Line::Size1)) >= weldSize_ ? SecType::MainPipe : SecType::LinePipe;
        const bool hangs = section == SecType::Hanger || section == SecType::ByTheFoot;
        return hangs && job_.jobHangerAsLoose ? SecType::Loose : section;
    }

    // Members are initialised in the order of declaration, and later ones use earlier ones:
    // weldSize_ needs job_, and hasLength_ needs inches_. The references require that the database
    // and the line outlive the Classifier.
    const TModDB& db_;
    const Row& line_;
    const MaterialSettings& material_ = db_.Material();
    const ReportOptions& options_ = db_.context.report;
    const CurrentJob& job_ = db_.context.job;
    const QString abbr_ = line_.Trimmed(Line::Abbr);
    const QString endOp_ = line_.Trimmed(Line::EndOp);
    const double size_ = VarToFloatParsed(line_.Get(Line::SizeP));
    const double weldSize_ = TextToFloatParsed(job_.jobWeldSize);
    const double inches_ = line_[Line::Inches];
    const bool hasLength_ = inches_ > 0.01;
};

// One of the two lengths is enough, the plain one or the CC one. A line with either
// FtInchEqualSize flag holds no pipe, whatever its lengths.
bool HoldsPipe(const Row& line, FractionMode mode) {
    constexpr double kNoLength = 0.1;
    if (line[Line::FtInchEqualSize1] || line[Line::FtInchEqualSize2])
        return false;
    return CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), mode) > kNoLength ||
           CloseNippleLength(line.Get(Line::FeetCC), line.Get(Line::sInchCC), mode) > kNoLength;
}

}  // namespace

SecType DefineSections(const TModDB& db, const Row& line, bool noNipple) {
    if (line.Trimmed(Line::PipeCode) == db.Material().pipeCodeExtraItems)
        return SecType::Loose;
    // A fitting that is combined with another stays in the section that it was given with it.
    if (line[Line::AddFitToID] != 0)
        return static_cast<SecType>(line[Line::SecType]);
    // `noNipple` holds back only the rule for short pipe; nipple items and stocked nipples can
    // still end up as nipples.
    return Classifier(db, line).Classify(noNipple);
}

void SetFeetInchText(const TModDB& db, DataSet& pipeGroups, const DataSet& lines) {
    const auto holdsPipe = [&](RowId line) { return HoldsPipe(*lines.RowById(line), db.context.fractionMode); };
    // Stores a pending edit of the group before the transaction begins.
    pipeGroups.Post();
    Transaction transaction(pipeGroups.Database());
    for (int position = 0; position < pipeGroups.RecordCount(); ++position) {
        const auto own = lines.FindAll({Line::PipeID}, {pipeGroups.RowAt(position).Get(PipeGroup::ID)});
        // A group without lines must be left out explicitly, because none_of is true for an empty
        // list.
        if (!own.empty() && std::ranges::none_of(own, holdsPipe))
            pipeGroups.Update(pipeGroups.IdAt(position),
                              [&db](Row& group) { group.Set(PipeGroup::PipeCode, db.Material().pipeCodeLoosePicks); });
    }
    transaction.Commit();
}

}  // namespace korvel
