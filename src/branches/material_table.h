// The catalogue's items with the shops that stock them, for searching and for marking availability.
#pragma once

#include "platform/db/data_set.h"

namespace korvel {

class TModDB;

struct MaterialFilter {
    enum class Stock { All, Available, Unavailable };

    QString words = {};  ///< Of the description, abbreviation or numbers.
    Stock stock = Stock::All;
    int branch = 0;  ///< Whose stock.
};

/// A copy in memory, so that a window left open all day does not keep the catalogue from being updated.
class MaterialTable {
public:
    explicit MaterialTable(const TModDB& db);

    DataSet& Items() { return items_; }
    /// The catalogue has changed since the copy was made.
    bool IsStale() const;

    /// Stays on the current item if that passes.
    void Filter(const MaterialFilter& filter);
    /// Moves to the item that agrees with most of these, read from the left.
    void GoToNearest(const QStringList& abbrSizesFinish);

    /// Writes the current item's mark for that branch to the catalogue, or takes it back when that fails.
    void SaveAvailability(int branch);
    /// Lets the pipes, the lookups and the open jobs follow the marks that were saved.
    void PublishChanges();

private:
    Connection& CopyItems();

    const TModDB& db_;
    int revision_;
    bool changed_ = false;
    Connection copy_{kInMemory};
    DataSet items_;
};

}  // namespace korvel
