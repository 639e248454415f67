// `db.Parts()`: what a list number stands for, and the name by which the branch ordering system knows it.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

class Row;

/// What the catalogue lacks gives "", 0 or false, unless said otherwise.
class PartNames : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// By the first four levels of the number; the item itself need not exist.
    QString GetAbbrOfListNo(const QString& listNo) const;
    QString GetListNoAbbr(const QString& listNo) const;
    /// Both give "Not Found" in the output's language. The second adds the suffix, if the current branch wants it.
    QString GetListNoDesc(const QString& listNo) const;
    QString GetListNoDescSuffix(const QString& listNo) const;
    double GetListNoSize1Num(const QString& listNo) const;
    QString GetListNoSize1(const QString& listNo) const;
    QString GetListNoSize2(const QString& listNo) const;
    QString GetListNoSize2Num(const QString& listNo) const { return GetListNoSize2(listNo); }
    QString GetListNoSize3(const QString& listNo) const;
    QString GetListNoSize4(const QString& listNo) const;
    /// For an unknown item `fallback`, or else the finish of new listings.
    QString GetListNoFinish(const QString& listNo, const QString& fallback = {}) const;
    QString GetListNoPartNo(const QString& listNo) const;

    bool IsPipeAbbr(const QString& abbr) const;
    bool IsPipeListNo(const QString& listNo) const;
    bool IsExportAsLabor(const QString& abbr) const;
    bool IsListNoExportAsLabor(const QString& listNo) const;

    QString GetListNoBrennicPartName(const QString& listNo) const;
    QString GetPartNoOfBrennicPart(const QString& partName) const;
    QString GetAbbrOfBrennicPart(const QString& partName) const;
    QString GetListNoOfBrennicPart(const QString& partName) const;
    /// The customer's own alternate, else the warehouse's, else the name of the item that the branch ships.
    QString GetBrennicPartName(const QString& listNo, int branch) const;
    /// Differs from `partName` when the branch has an alternate for it.
    QString GetBrennicPartNameAlt(const QString& partName, int branch) const;
    bool BrennicAltExists(const QString& partName, const QString& warehouse) const;

private:
    const Row* FamilyOf(const QString& listNo) const;
};

/// For the `beforePost` of a translation file's table Hanger: describes the family, or drops an unknown one.
void DTJHangerBeforePost(const TModDB& db, Row& hanger);

}  // namespace korvel
