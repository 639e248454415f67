// The check of a row of a CAD translation file, which names the catalogue item for one of the source's parts.
#pragma once

namespace korvel {

class Row;
class TModDB;

/// Completes the row from the catalogue and sets its problem flags; it never refuses one.
/// Whoever opens the table Item calls it from the dataset's `beforePost`.
void DTJItemBeforePost(const TModDB& db, Row& row);
/// The same, with the list number and availability of a given branch in place of the job's.
void DTJItemBeforePost(const TModDB& db, Row& row, int branch);

}  // namespace korvel
