// Picking the sizes of the current line's or outlet's item from those that exist, and taking over a whole item.
#pragma once

#include <QStringList>

#include "listing/job/job_view.h"

namespace korvel {

class JobSession;
class Row;

struct SizePick {
    GridLevel level = GridLevel::Line;
    /// An assembly's third size is that of one of its parts, which `partAbbr` then names.
    QString partAbbr = {};
    bool thirdSizeOnly = false;
    QStringList entries = {};
};

/// The line's third size is picked from the sizes of a part.
bool ThirdSizeIsOfAPart(const Row& line);
/// What is offered in the column of size `number`, 1 to 4.
SizePick OfferSizes(const JobSession& job, GridLevel level, int number);

struct SizePickStart {
    int entry = 0;
    int typedLength = 0;      ///< So much of the entry stands when the user types on.
    bool typedListed = true;  ///< Some entry begins the size so; otherwise what is typed is not the list's to change.
};
/// The entry nearest to the row's sizes, with `typed` as the start of size `number`.
SizePickStart StartSizePick(const JobSession& job, const SizePick& pick, int number, const QString& typed);
void ApplyPickedSizes(JobSession& job, const SizePick& pick, const QString& entry);

/// Gives a line or an outlet the abbreviation, sizes and finish of a catalogue item.
void SetItem(Row& row, const Row& item);
/// The same for the current row, which is then checked as a whole. An unknown list number changes nothing.
void TakeListNo(JobSession& job, GridLevel level, const QString& listNo);

}  // namespace korvel
