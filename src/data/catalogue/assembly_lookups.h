// `db.Assemblies()`: families that are made of parts, come with another item, or are cut to a length.
#pragma once

#include <QString>
#include <vector>

#include "data/mod_db.h"

namespace korvel {

class Row;

/// The user's settings for cutting rod are ignored while a line's own list number is looked up.
enum class RodCutSettings { Apply, Ignore };

/// An abbreviation that the catalogue lacks gives "", 0 or false.
class AssemblyLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    QString GetAbbrGroupName(const QString& abbr) const;
    QString GetAbbrPNGroupName(const QString& abbr) const;
    bool IsAssemblyAbbr(const QString& abbr) const;
    /// Rod is a hanger only with the option `rodAbbrIsHanger`.
    bool IsHangerAbbr(const QString& abbr) const;
    /// That size is the line's length.
    bool IsFtInchEqualSize1(const QString& abbr) const;
    bool IsFtInchEqualSize2(const QString& abbr) const;
    bool IsOrderByFoot(const QString& abbr) const;

    /// These four read the first eight characters. The first two give the item that goes with each of the family.
    QString GetAddAbbr(const QString& abbr) const;
    QString GetAddAbbrListNo(const QString& abbr, int branch) const;
    /// The full length in feet; the second only when a piece of that length gets no additional item.
    float IsFullLength(const QString& abbr) const;
    float IsOmitAddAbbrOnFullLength(const QString& abbr) const;

    /// Whether a part takes the assembly's third size as its own first or second, and that part at the current branch.
    bool AssemblyUsesSize3AsSize1(const QString& abbr) const;
    bool AssemblyUsesSize3AsSize2(const QString& abbr) const;
    QString AssemblySize3AsSize1Abbr(const QString& abbr) const;
    QString AssemblySize3AsSize2Abbr(const QString& abbr) const;
    /// `size3`, or the assembly's own when it is empty.
    QString AssemblySize3(const QString& abbr, const QString& size3) const;
    /// The part whose second size is the rod length.
    QString AssemblyRodAbbr(const QString& abbr) const;
    /// What every one of the assembly is made of, in its order: the parts a picture of it lists. Labour is left
    /// out, and so are the coupling and the cutting that only a rod longer than its stock brings.
    std::vector<const Row*> StandingParts(const QString& assembly) const;
    /// Whether the assembly lists any part at all, its labour too.
    bool HasParts(const QString& assembly) const;

    /// The stock length, in inches, to cut a rod from; 120 when the branch stocks none.
    float RodLengthsOfAbbr(const QString& abbr, const QString& size1, float neededInches, int branch,
                           RodCutSettings settings = RodCutSettings::Apply) const;
};

}  // namespace korvel
