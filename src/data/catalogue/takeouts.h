// `db.Takeouts()`: how much shorter than centre to centre a pipe or a hanger rod is cut.
#pragma once

#include <QString>
#include <utility>

#include "data/mod_db.h"

namespace korvel {

class Connection;

/// Whether a hanger's rod is cut shorter by the swivel and clevis it hangs from. One value for the whole job, so
/// that every label, tally, report and export cuts and counts the same rod.
enum class RodTakeouts { Kept, Deducted };

/// Deducted only when the job's header asks for it ("Use Hanger Assembly takeouts on Reports") and the job's
/// branch deducts them, as both stand in the job file now.
RodTakeouts RodTakeoutsOfJob(const TModDB& db, Connection& job);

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

    /// The size at which the item's take-out is read.
    QString ItemSize() const;
};

/// Takeouts are in inches; 0 when the catalogue has none.
class TakeoutLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    QString GetAbbrTakeoutType(const QString& abbr) const;
    float GetTakeout(const QString& type, const QString& runSize, const QString& otherSize) const;
    /// The sizes may come in either order. The type "None" always exists.
    bool TakeoutExists(const QString& type, const QString& sizeA, const QString& sizeB) const;
    /// The item's take-out and the added fitting's, as `TakeoutOfItem` takes them out.
    std::pair<float, float> EndTakeouts(const PieceTakeouts& ends) const;
    /// Works out the length that was not entered from the one that was.
    PieceLengths TakeoutOfItem(const PieceTakeouts& ends, PieceLengths lengths, bool centreToCentreEntered) const;

    float SwivelTakeout(const QString& size) const;
    float ClevisTakeout(const QString& size) const;
    /// How much shorter the rod of the hanger is cut; 0 when the takeouts are kept.
    float GetHangerTakeoutKind(const QString& abbr, const QString& size, RodTakeouts takeouts) const;
    /// The length to cut the rod to.
    QString HangerTakeout(const QString& abbr, const QString& size, const QString& rodLength,
                          RodTakeouts takeouts) const;
};

/// Offers every takeout type that the file's table Takeouts uses, and reloads the types.
void FillTakeoutTypes(const TModDB& db);

}  // namespace korvel
