// The pick list of an item's sizes in the stock-list translation editor: which entry the item's sizes lead to,
// and the sizes that an entry gives.
#pragma once

#include <QStringList>
#include <array>

namespace korvel {

using StjSizes = std::array<QString, 4>;

/// One that reads as the sizes do, or else the first that begins so, dropping the last size until one does;
/// -1 when none does.
int StjSizeEntry(const QStringList& entries, const StjSizes& sizes);
/// The entry split at each "x"; an empty fourth part keeps a "BULL" that the item has.
StjSizes StjSplitSizes(const QString& entry, const QString& size4);

}  // namespace korvel
