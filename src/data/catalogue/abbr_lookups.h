// `db.Abbrs()`: what the catalogue knows of a family of items, by its abbreviation.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

class Row;

inline constexpr int kMaxAbbrLength = 8;

/// An abbreviation that the catalogue lacks gives 0, false or "", unless said otherwise.
class AbbrLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The Abbr row of the trimmed text, or nullptr.
    const Row* AbbrRow(const QString& abbr) const;
    /// The same, but a text that is blank, too long or marked with a leading "?" is never found.
    const Row* LocateAbbr(const QString& abbr) const;

    int GetAbbrNoSizes(const QString& abbr) const;
    int GetAbbrTotalSizes(const QString& abbr) const;
    bool IsBullAvail(const QString& abbr) const;
    bool IsAbbrSch80(const QString& abbr) const;
    QString GetAbbrWeldPic(const QString& abbr) const;
    /// The first four levels of its items' list numbers.
    QString GetAbbrListNoText(const QString& abbr) const;
    bool TenKeyKindExists(const QString& kind) const;

    /// These three read the first eight characters, and give "Not Found" for an unknown family.
    QString GetAbbrDescTrimmed(const QString& abbr) const;
    QString GetAbbrType(const QString& abbr) const;
    QString GetAbbrKind(const QString& abbr) const;
    /// The description of an Abbr or Pipe row in the output language.
    QString CurrentAbbrDesc(const Row& family) const;
    /// The description of the family that the branch uses, with the branch's suffix; else "Not Found".
    QString GetAbbrDescSuffix(const QString& abbr, int branch) const;
    bool BranchDescSuffix(int branch) const;

    /// These three give the trimmed argument when there is no substitute. The first is the branch's own family,
    /// the others go to and from the company's alternate abbreviations.
    QString NormalizeAbbr(const QString& abbr, int branch) const;
    QString AbbrAltOfAbbr(const QString& abbr) const;
    QString AbbrOfAbbrAlt(const QString& abbrAlt) const;
    /// The option is on and the company's file is open.
    bool AlternatesInUse() const;
};

}  // namespace korvel
