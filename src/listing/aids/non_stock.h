// The job's free text about material that is not stocked: keeping it, and searching from it.
#pragma once

#include <QString>

namespace korvel {

class JobSession;

/// Stores the text if it differs. With `asVersion` it also becomes the previous entry, and perhaps the largest.
void SaveNonStock(JobSession& job, const QString& text, bool asVersion);

/// The rest of the line; at a line's end, the words before the cursor as far back as a number or a sign.
QString SearchTextAt(const QString& text, int cursor);
/// The number that the cursor's line begins with, or else 1.
int QuantityAt(const QString& text, int cursor);

}  // namespace korvel
