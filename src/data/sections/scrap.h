// The allowance for scrap that reports add to pipe, and the quantity under which they list a line.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class TModDB;

struct ScrapAllowance {
    float factor = 1;  ///< 1.05 is five per cent.
    /// What the output being prepared optimises; such pipe can get its actual scrap instead.
    bool linesOptimized = false;
    bool weldsOptimized = false;
};

/// Lengthens the pipe among a work table's rows in memory, and leaves them in order of list number and length.
void AddScrapLines(const TModDB& db, Rows& workLines, const ScrapAllowance& scrap);
/// For a nipple, its own length.
float ScrapAdjustedInches(const TModDB& db, float inches, const QString& listNo, const ScrapAllowance& scrap,
                          const QString& endOp);
/// Whole feet for what is cut to length, else pieces.
int GetMatlSize2Num(const TModDB& db, int qty, float inches, const QString& listNo);

}  // namespace korvel
