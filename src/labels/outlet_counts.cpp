/*
 * Totals a job's welds in three pipe-size groups: CountOutletPieces looks up the outlets of each
 * welded piece by line ID, and OutletGroupOf picks the total they are added to.
 */
#include "labels/outlet_counts.h"

#include "core/sec_type.h"
#include "data/catalogue/item_groups.h"
#include "platform/db/connection.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {

OutletGroup OutletGroupOf(const Row& pipe) {
    const double size = VarToFloatParsed(pipe.Get(Line::SizeP));
    // Both bounds belong to Middle: 2 is Small, 2.5 and 4 are Middle, 6 is Large.
    return size < 2.5 ? OutletGroup::Small : size <= 4 ? OutletGroup::Middle : OutletGroup::Large;
}

OutletCounts CountOutletPieces(const TModDB& db, Connection& job) {
    const Rows outlets = job.Query("SELECT LineID FROM Outlets");
    const RowIndex outletsByLine(outlets, {Outlets::LineID});
    OutletCounts counts{};
    for (const Row& pipe :
         job.Query("SELECT ID, Qty, SizeP, Abbr FROM Line WHERE SecType = ?", {SecType::WeldedPiece})) {
        // Welds are per piece: 3 outlets and a slip-on flange on a line of 2 pieces add (3 + 1) *
        // 2 = 8.
        const int welds = static_cast<int>(outletsByLine.All({pipe[Line::ID]}).size()) +
                          (db.Groups().IsSlipOnFlangeAbbr(pipe.Trimmed(Line::Abbr)) ? 1 : 0);
        counts[static_cast<std::size_t>(OutletGroupOf(pipe))] += welds * pipe[Line::Qty];
    }
    return counts;
}

}  // namespace korvel
