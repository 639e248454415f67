// `db.Classes()`: the groups, kinds, types and finishes whose codes make up a list number.
#pragma once

#include "data/mod_db.h"
#include "platform/db/row.h"

namespace korvel {

/// These read the catalogue in memory, so an editor reloads a table after it has posted to it; the next pipe code
/// alone is read from the file.
class Classification : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    bool CategoryExists(const QString& catNo) const;
    bool GroupExists(const QString& group) const;
    bool FinishExists(const QString& finish) const;
    /// With a Null group, or kind, any will do.
    bool KindOfGroupExists(const Value& kind, const Value& group) const;
    bool TypeOfKindExists(const Value& type, const Value& kind) const;
    bool MatlListNoExists(const QString& listNo) const;

    /// Whether two rows share the code; the grids then mark the cell.
    bool GroupCodeTaken(const QString& code) const;
    bool FinishCodeTaken(const QString& code) const;
    bool KindCodeTaken(const QString& group, const Value& code) const;
    bool TypeCodeTaken(const QString& kind, const Value& code) const;
    /// The list number belongs to another family, or to two items.
    bool MatlListNoConflict(const Value& abbr, const QString& listNo) const;
    bool AbbrListNoConflict(const Value& abbr, const QString& listNo) const;

    /// One above the highest code in use; the lowest free one when that would be too wide.
    QString NextGroupPN() const;
    QString NextFinishPN() const;
    /// These two keep a proposed code unless it is empty or zero.
    QString NextKindPN(const QString& group, const QString& proposed) const;
    QString NextTypePN(const QString& kind, const QString& proposed) const;
    /// The character after the highest first character of any stored pipe code, and at least "0".
    QString NextPipeCode() const;
};

}  // namespace korvel
