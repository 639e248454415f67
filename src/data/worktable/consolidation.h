// Turns a list of items into order quantities, or into single pieces. Of the rows that merge, the last stays.
// These work on `WorkTable::items`, or through `RewriteLines` on any table with such columns.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class TModDB;

struct ConsolidateOptions {
    bool byFoot = true;      ///< Rod by the foot is totalled in feet, and not counted for each length.
    bool forExport = false;  ///< The fabrication export keeps full-length loose rod apart from cut rod.
};

/// By list number and sizes. Pipe becomes one row of its total length.
void ConsolidateITF(const TModDB& db, Rows& rows, ConsolidateOptions options);
/// By the ordering system's part name; always in feet.
void ConsolidateByBrennic(const TModDB& db, Rows& rows, bool forExport);
/// Like nipples that follow each other.
void ConsolidateNipples(const TModDB& db, Rows& rows);

/// For a job whose hangers ship loose with full rods: adds a tenth to the feet of cut rod bought by the foot, and goes
/// up to whole stock lengths.
void RoundCutRodToStockLengths(const TModDB& db, Rows& rows);

/// One row for each piece of pipe.
void ExpandQuantities(const TModDB& db, Rows& rows);

}  // namespace korvel
