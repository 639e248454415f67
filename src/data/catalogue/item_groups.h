// `db.Groups()`: how a family goes onto pipe, and whether a line is fabricated or ships loose.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

class Row;

/// An abbreviation that the catalogue lacks gives false or 0, unless said otherwise.
class ItemGroups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    bool IsLooseLine(const Row& line) const;

    /// Labour of the end-operation group: by abbreviation, by list number, and by the current branch's abbreviation.
    bool IsPNGroupA(const QString& abbr) const;
    bool IsPNGroupB(const QString& listNo) const;
    bool IsPNGroupC(const QString& abbr) const;

    bool IsHangerGroup(const QString& abbr) const;
    bool IsRodAbbr(const QString& abbr) const;
    bool IsAssemblyAbbrQ(const QString& abbr) const;
    /// How many parts the current branch's version of the assembly has.
    int AssemblyParts(const QString& abbr) const;

    bool IsSlipOnFlangeAbbr(const QString& abbr) const;
    bool IsMadeOnGroup(const QString& abbr) const;
    bool IsWeldedGroup(const QString& abbr) const;
    bool IsWeldBothEnds(const QString& abbr) const;
    bool IsRedCoup(const QString& abbr) const;
    /// A fitting of the screwed group.
    bool GetAbbrPNGroup(const QString& abbr) const;
    bool IsScrewedNotPlugOrCap(const QString& abbr) const;
    bool IsScrewedPlugOrBushing(const QString& abbr) const;
    bool IsThreadedOrGrooved(const QString& abbr, const QString& endLetter) const;
    /// Whether the fitting goes on the first end of `endOp`. True when the catalogue does not say.
    bool GroupAcceptsEndOp(const QString& abbr, const QString& endOp) const;
};

}  // namespace korvel
