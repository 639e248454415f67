// What the material window brings in from outside and the scans it runs over the catalogue: the Brennic names
// from the key file, range sizes by Brennic name, the duplicate, "ending in I" and pipe reports, and the flags and
// pipe texts that follow a family's edit.
#pragma once

#include <QString>
#include <QStringList>

#include "catalogue/material/material_marks.h"
#include "catalogue/material/pipe_rules.h"

namespace korvel {

class DataSet;
class Row;
class TModDB;

struct BrennicKeyImport {
    int named = 0;     ///< Key rows with a name.
    int included = 0;  ///< Of those, the ones that found an item.
};

/// Reads "BrenKey.mdb" of the data folder: each name goes to the first item of `items` whose Merrow number is
/// the key's part number, written as a whole number. A key without a part number is named but not included.
BrennicKeyImport ImportBrennicKeys(const TModDB& db, DataSet& items, MaterialMarks& marks);

/// Every item with the current item's Brennic name gets `rangeSizes`; an item without a name changes alone.
int SetRangeSizes(const TModDB& db, const Row& item, const QString& rangeSizes, MaterialMarks& marks);

/// The three text reports: each is written to the user-data folder and shown in the text editor when it holds
/// any finding, and otherwise deleted. They answer the number of findings, having told the user.
int ScanForDuplicates(const TModDB& db);
int ReportAbbrsEndingInI(const TModDB& db);
int ReportPipeSynchronization(const TModDB& db);

/// A family's "Size1 Ft In" or "Size2 Ft In" reaches its items.
void PropagateFtInchFlag(const TModDB& db, int abbrId, int size, MaterialMarks& marks);

/// A pipe family's description was edited: the pipe table follows. Missing when the family has no pipe.
DescSync SynchPipeDescription(const TModDB& db, const Row& abbr);
/// The family's "Sch 80" goes to the pipe of the same abbreviation; true when there is one.
bool SynchPipeSch80(const TModDB& db, const Row& abbr);

}  // namespace korvel
