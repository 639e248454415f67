/*
 * Works out what the scheduler is to be told about a section's tagged pieces, either as changes or
 * as full totals. For changes, CountSectionChanges compares tags with SentToZazAdizi and leaves
 * marks; ApplyConfirmations takes the answers and returns corrections to send; MarkPartlyConfirmed
 * takes the answers to those. They must run in that order on the same loaded pieces, as the marks
 * hold row indexes. CountSectionTotals stands apart and sets the sent flags itself, without
 * waiting for answers.
 */
#include "bundling/scheduler_counts.h"

#include "core/sec_type.h"
#include "core/section_filters.h"
#include "data/catalogue/item_groups.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {
namespace {

bool Tagged(const Row& piece) {
    return !piece.Trimmed(BundlingLine::BundlingTag).isEmpty();
}

// A row with outlets is reported under its kind and under Outlets, and counts as confirmed when
// both are. A code missing from `confirmed` counts as not confirmed.
bool RowConfirmed(const SectionChanges::Mark& mark, const std::map<SchedulerCode, bool>& confirmed) {
    const auto isConfirmed = [&](SchedulerCode code) {
        const auto found = confirmed.find(code);
        return found != confirmed.end() && found->second;
    };
    return isConfirmed(mark.kind) && (!mark.outlets || isConfirmed(SchedulerCode::Outlets));
}

}  // namespace

// Joins the digits instead of adding: code 21 and key 345 give 21345. If the joined number does
// not fit an int, toInt gives 0.
int MessageCode(int code, int key) {
    return (QString::number(code) + QString::number(key)).toInt();
}

QString SchedulerSectionName(SchedulerCode code) {
    switch (code) {
        case SchedulerCode::Lines: return "Line pipe";
        case SchedulerCode::Nipples: return "Nipples";
        case SchedulerCode::Welded: return "Weld pipe";
        case SchedulerCode::NonWelded: return "Non-Welded pipe";
        case SchedulerCode::Outlets: return "Outlets";
        case SchedulerCode::Hangers: return "Hangers";
    }
    return "??";
}

// Both tables are read once, so that looking up a piece needs no query. Later changes to Outlets
// or Line are not seen by this reader.
KindReader::KindReader(const TModDB& db, Connection& job) : db_(db) {
    for (const Row& outlet : job.Query("SELECT LineID FROM Outlets"))
        ++outletsOfLine_[outlet[Outlets::LineID]];
    for (const Row& line : job.Query("SELECT ID, Abbr, AddFitFromID FROM Line"))
        abbrAndNextOfLine_[line[Line::ID]] = {line.Trimmed(Line::Abbr), line[Line::AddFitFromID]};
}

int KindReader::SlipOnFlanges(const Row& piece) const {
    const ItemGroups groups = db_.Groups();
    int count = groups.IsSlipOnFlangeAbbr(piece.Trimmed(BundlingLine::Abbr));
    // The fittings combined into the piece, two steps along their chain at most.
    int next = piece[BundlingLine::AddFitFromID];
    // The limit also ends a chain that loops. With the piece itself and two fittings the count is
    // 3 at most, and an ID missing from Line ends the walk early.
    for (int step = 0; step < 2 && next != 0; ++step) {
        const auto line = abbrAndNextOfLine_.find(next);
        if (line == abbrAndNextOfLine_.end())
            break;
        count += groups.IsSlipOnFlangeAbbr(line->second.first);
        next = line->second.second;
    }
    return count;
}

int KindReader::OutletRecords(const Row& piece) const {
    const auto outlets = outletsOfLine_.find(piece[BundlingLine::OldID]);
    return outlets == outletsOfLine_.end() ? 0 : outlets->second;
}

// The first test that fits decides, so a pipe with welds gets 21 and not 23. Assemblies and pieces
// combined into another get no code, but their slip-on flanges still count as outlets.
// CountSectionChanges casts the codes to SchedulerCode, so they must match its values.
SchedulerKind KindReader::KindOf(const Row& piece) const {
    SchedulerKind kind{.outlets = SlipOnFlanges(piece)};
    if (piece[BundlingLine::SecType] == SecType::Assembly) {
        kind.lineTypeCode = 8;
        return kind;
    }
    if (piece[BundlingLine::AddFitToID] > 0)
        return kind;
    if (SecTypePipe(piece) || piece[BundlingLine::IsFabbedNipple]) {
        kind.code = 21;
    } else if (SecType2Or12(piece)) {
        kind.code = 22;
        kind.lineTypeCode = 1;
    } else if (piece[BundlingLine::Welds]) {
        kind.code = 23;
        kind.lineTypeCode = 3;
        kind.outlets += OutletRecords(piece);
    } else if (piece[BundlingLine::Hanger]) {
        kind.code = 26;
        kind.lineTypeCode = 7;
    } else {
        kind.code = 24;
        kind.lineTypeCode = 4;
    }
    return kind;
}

// Counts are net: one piece tagged and one untagged of the same kind cancel to 0, even though both
// have marks.
bool SectionChanges::Any() const {
    return std::ranges::any_of(counts, [](const auto& count) { return count.second != 0; });
}

SectionChanges CountSectionChanges(const BundlingPieces& pieces, const std::vector<int>& section,
                                   const KindReader& kinds) {
    SectionChanges changes;
    for (const SchedulerCode code : kSendOrder)
        changes.counts[code] = 0;
    for (const int index : section) {
        const Row& piece = pieces.All()[index];
        const bool sent = piece[BundlingLine::SentToZazAdizi];
        // A row whose tag and sent flag agree has nothing to report. A new tag counts up and a
        // removed one down: a sent welded piece with two outlets that lost its tag gives -1 welded
        // and -2 outlets.
        if (Tagged(piece) == sent)
            continue;
        const int step = sent ? -1 : 1;
        const SchedulerKind kind = kinds.KindOf(piece);
        if (kind.code == 0 && kind.outlets == 0)
            continue;
        SectionChanges::Mark mark{.index = index, .step = step, .outletCount = kind.outlets};
        if (kind.code != 0) {
            mark.kind = static_cast<SchedulerCode>(kind.code);
            changes.counts[mark.kind] += step;
        } else {
            mark.kind = SchedulerCode::Outlets;
        }
        if (kind.outlets > 0) {
            mark.outlets = true;
            changes.counts[SchedulerCode::Outlets] += step * kind.outlets;
        }
        changes.marks.push_back(mark);
    }
    return changes;
}

std::vector<Resend> ApplyConfirmations(BundlingPieces& pieces, const SectionChanges& changes,
                                       const std::map<SchedulerCode, bool>& confirmed) {
    std::map<SchedulerCode, int> undo;
    const auto isConfirmed = [&](SchedulerCode code) {
        const auto found = confirmed.find(code);
        return found != confirmed.end() && found->second;
    };
    for (const SectionChanges::Mark& mark : changes.marks) {
        Row& piece = pieces.All()[mark.index];
        if (RowConfirmed(mark, confirmed)) {
            // The flag takes over the present tag state, so the next count finds nothing to report
            // for this row.
            if (piece[BundlingLine::SecType] != SecType::Assembly) {
                piece.Set(BundlingLine::SentToZazAdizi, Tagged(piece));
                pieces.MarkForWriting(mark.index);
            }
            continue;
        }
        // When one of a row's two codes was confirmed and the other not, the confirmed one is
        // reversed and the row keeps its old flag. A newly tagged welded piece with two outlets,
        // confirmed as welded only, adds -1 to the welded correction; confirmed for outlets only,
        // it adds -2 to that of the outlets.
        if (isConfirmed(mark.kind) && mark.kind != SchedulerCode::Outlets)
            undo[mark.kind] -= mark.step;
        if (mark.outlets && isConfirmed(SchedulerCode::Outlets))
            undo[SchedulerCode::Outlets] -= mark.step * mark.outletCount;
    }
    std::vector<Resend> resends;
    // Corrections from several rows may cancel out, and a code left at 0 is not sent again.
    for (const SchedulerCode code : kSendOrder)
        if (undo[code] != 0)
            resends.push_back({code, undo[code]});
    return resends;
}

void MarkPartlyConfirmed(BundlingPieces& pieces, const SectionChanges& changes,
                         const std::map<SchedulerCode, bool>& confirmed, const std::map<SchedulerCode, bool>& resent) {
    const auto holds = [](const std::map<SchedulerCode, bool>& answers, SchedulerCode code, bool value) {
        const auto found = answers.find(code);
        return found != answers.end() && found->second == value;
    };
    for (const SectionChanges::Mark& mark : changes.marks) {
        if (RowConfirmed(mark, confirmed))
            continue;
        // The one code the row was confirmed under, if any.
        const bool kindConfirmed = mark.kind != SchedulerCode::Outlets && holds(confirmed, mark.kind, true);
        const bool outletsConfirmed = mark.outlets && holds(confirmed, SchedulerCode::Outlets, true);
        // A correction that was not confirmed leaves the first count standing, so the row is
        // flagged as reported after all. The test is for an explicit false: a code without an
        // answer in `resent` leaves the flag as it is.
        const bool stands = (kindConfirmed && holds(resent, mark.kind, false)) ||
                            (outletsConfirmed && holds(resent, SchedulerCode::Outlets, false));
        Row& piece = pieces.All()[mark.index];
        if (stands && piece[BundlingLine::SecType] != SecType::Assembly) {
            piece.Set(BundlingLine::SentToZazAdizi, Tagged(piece));
            pieces.MarkForWriting(mark.index);
        }
    }
}

namespace {

// The values index `totals` and are added to 11 for the code sent, so their order matters: lines
// go out as 11 and hangers as 16.
enum Total { kLines, kNipples, kWelded, kNonWelded, kOutlets, kHangers };

/// Which totals each type of section sends: lines only, nipples only, both, hangers, or the rest.
std::vector<Total> TotalsSent(int sectionType) {
    switch (sectionType) {
        case 0: return {kLines};
        case 1: return {kNipples};
        case 2: return {kLines, kNipples};
        case 7: return {kHangers};
        default: return {kWelded, kOutlets, kNonWelded, kHangers};
    }
}

// `outlets` is added to on the way, for welded pieces in the default case. In a section of type 2,
// whatever is not line pipe or a fabbed nipple counts under nipples.
Total TotalKindOf(const Row& piece, int sectionType, const KindReader& kinds, int& outlets) {
    const bool line = SecTypePipe(piece) || piece[BundlingLine::IsFabbedNipple];
    switch (sectionType) {
        case 0: return kLines;
        case 1: return kNipples;
        case 2: return line ? kLines : kNipples;
        default: break;
    }
    if (piece[BundlingLine::Welds]) {
        outlets += kinds.OutletRecords(piece);
        return kWelded;
    }
    return piece[BundlingLine::SecType] == SecType::Hanger ? kHangers : kNonWelded;
}

}  // namespace

std::vector<SchedulerTotal> CountSectionTotals(BundlingPieces& pieces, const std::vector<int>& section,
                                               const KindReader& kinds, int sectionType) {
    int totals[6] = {};
    for (const int index : section) {
        Row& piece = pieces.All()[index];
        const bool assembly = piece[BundlingLine::SecType] == SecType::Assembly;
        const bool sent = piece[BundlingLine::SentToZazAdizi];
        if (!Tagged(piece)) {
            if (sent && !assembly) {
                piece.Set(BundlingLine::SentToZazAdizi, false);
                pieces.MarkForWriting(index);
            }
            continue;
        }
        // Assemblies and pieces combined into another are not counted themselves, but their
        // slip-on flanges are, just below.
        if (!assembly && piece[BundlingLine::AddFitToID] <= 0)
            ++totals[TotalKindOf(piece, sectionType, kinds, totals[kOutlets])];
        totals[kOutlets] += kinds.SlipOnFlanges(piece);
        if (!sent && !assembly) {
            piece.Set(BundlingLine::SentToZazAdizi, true);
            pieces.MarkForWriting(index);
        }
    }
    std::vector<SchedulerTotal> sends;
    // Totals of 0 are included, so there is a figure for each code of this type of section.
    for (const Total total : TotalsSent(sectionType))
        sends.push_back({11 + total, totals[total]});
    return sends;
}

}  // namespace korvel
