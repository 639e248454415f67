// The DAT translation database, read once into memory for one conversion.
#pragma once

#include <QString>

#include "platform/db/row.h"

namespace korvel {

class Connection;

/// Every look-up takes the first row whose key equals the code.
class DatTranslation {
public:
    /// Reads the tables, and the slot suffixes of the warehouse. Throws `DatabaseError`.
    DatTranslation(Connection& file, const QString& warehouse);

    const Row* AbbrRow(const QString& code) const { return abbr_.First({code}); }
    bool HasAbbr(const QString& code) const { return AbbrRow(code) != nullptr; }
    /// "?" + code when there is none.
    QString PipeCode(const QString& code) const;
    QString FitType(const QString& type) const;
    QString EndOp(const QString& code) const;  ///< The code itself when there is none.
    QString Outlet(const QString& code) const;
    QString Orien(const QString& letters) const;
    /// The abbreviation of an Abbr row, with the warehouse's own where it has one.
    QString AbbrOf(const Row& row, bool cadFinish) const;
    QString DefaultOutletType() const;

private:
    Rows abbrs_, pipes_, endOps_, outlets_, oriens_, fitTypes_;
    RowIndex abbr_, pipe_, endOp_, outlet_, orien_, fitType_;
    QString materialSuffix_, pipeSuffix_, outletSuffix_;
};

}  // namespace korvel
