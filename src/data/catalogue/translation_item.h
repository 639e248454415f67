// The check of a row of a CAD translation file, which names the catalogue item for one of the source's parts.
#pragma once

namespace korvel {

class Row;
class TModDB;

/// Completes the row from the catalogue and sets its problem flags; it never refuses one.
/// Whoever opens the table Item calls it from the dataset's `beforePost`.
void DTJItemBeforePost(const TModDB& db, Row& row);

}  // namespace korvel
