// `db.Takeouts()`: how much shorter than centre to centre a pipe or a hanger rod is cut.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

/// A length as a line stores it.
struct FeetInches {
    int feet = 0;
    QString inches = {};

    bool operator==(const FeetInches&) const = default;
};

struct PieceLengths {
    FeetInches centreToCentre = {};
    FeetInches cut = {};

    bool operator==(const PieceLengths&) const = default;
};

/// The fittings at the two ends of a piece.
struct PieceTakeouts {
    QString itemType = {};
    QString runSize = {};
    QString itemOtherSize = {};  ///< The run size when empty.
    QString addedType = {};
    QString addedSize = {};
};

/// Takeouts are in inches; 0 when the catalogue has none.
class TakeoutLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    QString GetAbbrTakeoutType(const QString& abbr) const;
    float GetTakeout(const QString& type, const QString& runSize, const QString& otherSize) const;
    /// The sizes may come in either order. The type "None" always exists.
    bool TakeoutExists(const QString& type, const QString& sizeA, const QString& sizeB) const;
    /// Works out the length that was not entered from the one that was.
    PieceLengths TakeoutOfItem(const PieceTakeouts& ends, PieceLengths lengths, bool centreToCentreEntered) const;

    float SwivelTakeout(const QString& size) const;
    float ClevisTakeout(const QString& size) const;
    /// 0 unless the current job and its branch both ask for hanger takeouts.
    float GetHangerTakeoutKind(const QString& abbr, const QString& size) const;
    /// The length to cut the rod to.
    QString HangerTakeout(const QString& abbr, const QString& size, const QString& rodLength) const;
};

/// Offers every takeout type that the file's table Takeouts uses, and reloads the types.
void FillTakeoutTypes(const TModDB& db);

}  // namespace korvel
