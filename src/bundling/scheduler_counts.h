// What the job scheduler is told of the bundling: the kind of each piece, the changes of a section since the last
// send, and which pieces count as reported once the scheduler has answered.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "bundling/pieces.h"

namespace korvel {

class Connection;
class TModDB;

/// The scheduler's codes of a change; the totals of the same kinds are these less ten.
enum class SchedulerCode { Lines = 21, Nipples = 22, Welded = 23, NonWelded = 24, Outlets = 25, Hangers = 26 };

/// The order in which the changes go out; welded pieces only when the outlets went through.
inline constexpr SchedulerCode kSendOrder[] = {SchedulerCode::Lines,  SchedulerCode::Nipples,   SchedulerCode::Outlets,
                                               SchedulerCode::Welded, SchedulerCode::NonWelded, SchedulerCode::Hangers};

/// The digits of the code followed by those of the key: 21 with key 345 is 21345.
int MessageCode(int code, int key);
/// "Line pipe", as the messages name a code's section.
QString SchedulerSectionName(SchedulerCode code);

/// What the link counts of one piece.
struct SchedulerKind {
    int code = 0;          ///< 21 to 26 less the outlets; 0 for an assembly or a piece added to another.
    int lineTypeCode = 0;  ///< 0 line, 1 nipple, 3 welded, 4 non-welded, 7 hanger, 8 assembly.
    int outlets = 0;       ///< Its outlet records, when welded, and its slip-on flanges.
};

/// Reads the job's outlets and combined fittings once, for the kinds of many pieces.
class KindReader {
public:
    KindReader(const TModDB& db, Connection& job);
    SchedulerKind KindOf(const Row& piece) const;
    /// The piece's own slip-on flange and those of the fittings combined into it.
    int SlipOnFlanges(const Row& piece) const;
    /// The outlet records of the piece's line.
    int OutletRecords(const Row& piece) const;

private:
    const TModDB& db_;
    std::map<int, int> outletsOfLine_;
    std::map<int, std::pair<QString, int>> abbrAndNextOfLine_;  ///< A line's Abbr and its AddFitFromID.
};

/// The changes of a section: the net count of each code, and which rows took part in which codes.
struct SectionChanges {
    std::map<SchedulerCode, int> counts;
    struct Mark {
        int index = 0;
        SchedulerCode kind = SchedulerCode::Lines;
        bool outlets = false;  ///< Also counted among the outlets.
        int step = 1;          ///< +1 for a newly tagged piece, -1 for one whose tag was taken away.
        int outletCount = 0;
    };
    std::vector<Mark> marks;
    bool Any() const;
};

/// Tagged pieces not yet reported count +1, reported pieces that lost their tag -1.
SectionChanges CountSectionChanges(const BundlingPieces& pieces, const std::vector<int>& section,
                                   const KindReader& kinds);

/// A code to send once more with the opposite count: its rows were confirmed there and not under their other code.
struct Resend {
    SchedulerCode code;
    int change = 0;
};

/// Marks as reported each row whose every code was `confirmed`, and says what to send again for the rows that were
/// confirmed under one code only, so that they are wholly due at the next send. A code that was not sent (net 0)
/// leaves its rows due.
std::vector<Resend> ApplyConfirmations(BundlingPieces& pieces, const SectionChanges& changes,
                                       const std::map<SchedulerCode, bool>& confirmed);
/// After the resends: a row confirmed under one code whose resend was not confirmed either counts as reported, as
/// the scheduler now has it. A row whose resend went through is wholly due again.
void MarkPartlyConfirmed(BundlingPieces& pieces, const SectionChanges& changes,
                         const std::map<SchedulerCode, bool>& confirmed, const std::map<SchedulerCode, bool>& resent);

/// A total and the code it goes out under (11 to 16).
struct SchedulerTotal {
    int code = 0;
    int total = 0;
};

/// The totals of a section of the given type (`BundlingSection`'s number), in the order they go out; 0 counts too.
/// Every piece of the section then counts as reported as its tag stands, and the changed rows are marked for
/// writing. The combined sections count their lines and nipples as non-welded pieces.
std::vector<SchedulerTotal> CountSectionTotals(BundlingPieces& pieces, const std::vector<int>& section,
                                               const KindReader& kinds, int sectionType);

}  // namespace korvel
