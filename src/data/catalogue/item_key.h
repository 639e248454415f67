// An item as a job describes it: a family, up to four sizes and a finish.
#pragma once

#include <QString>

namespace korvel {

class Row;

inline constexpr char kDefaultFinish[] = "Black";
inline constexpr char kGalvanizedFinish[] = "Galvanized";
/// The fourth "size" of a tee that is made on by its outlet.
inline constexpr char kBull[] = "BULL";

/// The lookups trim the texts themselves.
struct ItemKey {
    QString abbr = {};
    QString size1 = {};
    QString size2 = {};
    QString size3 = {};
    QString size4 = {};
    QString finish = {};
    /// That size is a length in feet and inches, and so no part of the item.
    bool ftInchEqualSize1 = false;
    bool ftInchEqualSize2 = false;

    /// From the columns of these names in a line, a work row or an item. Those that it lacks stay empty.
    static ItemKey Of(const Row& row);

    ItemKey WithAbbr(const QString& other) const;
    ItemKey WithSize2(const QString& other) const;
    ItemKey WithFinish(const QString& other) const;
    /// With both length flags off.
    ItemKey WithoutLengths() const;
    ItemKey Trimmed() const;

    bool operator==(const ItemKey&) const = default;
};

}  // namespace korvel
