// The templates of assemblies: the component rows of table Assembly that stand for one family's job line, their
// order (numbered across the whole table, as the expansion reads it), the copy of another template, and the
// family's flag carried onto its items.
#pragma once

#include <QString>
#include <QStringList>

#include "catalogue/material/material_marks.h"
#include "platform/db/connection.h"

namespace korvel {

class DataSet;
class TModDB;

/// The template of `owner`, as the editor lists it.
QString TemplateQuery();

/// A new component after the current row of `rows` (an empty template gets 1), or at the end of the table.
/// The dataset is read again and stands on the new row.
void InsertComponent(const TModDB& db, DataSet& rows, const QString& owner, bool atEnd);
/// Removes the current component (there must be one) and closes the gap; stands on the row that took its place, else
/// the last.
void DeleteComponent(const TModDB& db, DataSet& rows);
/// Appends a copy of each of `source`'s rows to `owner`'s template, numbered 1, 2, 3 ... in their order.
int ImportTemplate(const TModDB& db, const QString& owner, const QString& source);

/// The other assemblies whose templates may be imported, as "Abbr : Desc", and their abbreviations.
struct TemplateSources {
    QStringList entries;
    QStringList abbrs;
};
TemplateSources AssembliesBesides(const TModDB& db, const QString& owner);
/// Components: the families that are no assemblies, by abbreviation.
Rows ComponentFamilies(const TModDB& db);
/// The single sizes from 1 to 8, in the sizes' order.
QStringList TemplateSizes(const TModDB& db);

/// The family's "Ass." reaches every item of that family. Returns the items changed.
int PropagateAssemblyFlag(const TModDB& db, int abbrId, MaterialMarks& marks);

/// The hangers' texts for the editor's labels.
QString RodCutRuleText(double fullRodLength);
inline constexpr char kRodSizeRule[] = "Rod Size Rule: .38 up to 4\" pipe, .5 up to 8\" pipe, .6 for larger than 8\"";
inline constexpr char kRodSizeRule2[] =
    "Rod Size Rule2: .38 up to 2\" pipe, .5 up to 3\" pipe, .6 up to 5\", .7 for 6\" and larger";
inline constexpr char kAltAbbrNote[] =
    "Alt Abbr will be used if the primary Abbr is not stocked at the branch, but the Alt Abbr is";

}  // namespace korvel
