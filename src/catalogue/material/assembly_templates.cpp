/*
 * Edits the component rows of Assembly and answers the lists that go with them. Inserting and
 * deleting work through the caller's dataset, which is read again and put on a fitting row; the
 * import and the flag command write straight to the material file. Every write ends by noting its
 * table as changed, so that copies held in memory can be read again.
 */
#include "catalogue/material/assembly_templates.h"

#include "catalogue/material/catalogue_command.h"
#include "data/catalogue/catalogue.h"
#include "data/record_copy.h"
#include "data/table_edits.h"
#include "platform/db/data_set.h"
#include "schema/catalogue.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Assembly = cat::Assembly;

void Noted(const TModDB& db) {
    db.Tables().NoteChanged(ColumnName(Assembly::kTable));
}

}  // namespace

QString TemplateQuery() {
    // The ID settles the order of rows with equal SortOrder. ImportTemplate reads its source with
    // this query too, so a change of order here also renumbers what it copies.
    return "SELECT * FROM Assembly WHERE MatlAbbr = ? ORDER BY SortOrder, ID";
}

void InsertComponent(const TModDB& db, DataSet& rows, const QString& owner, bool atEnd) {
    // An edit still pending in the current row is stored before the transaction begins, so a
    // failed insert does not take it back.
    rows.Post();
    // The rows after it move up only together with the new row, or every template would keep a gap.
    Transaction transaction(rows.Database());
    const int sortOrder =
        atEnd ? MaxSortOrder(db, Assembly::kTable) + 1 : MoveSortOrder(rows, Assembly::kTable, SortMove::InsertAfter);
    rows.Append();
    rows.Set(Assembly::SortOrder, sortOrder);
    rows.Set(Assembly::MatlAbbr, owner);
    rows.Set(Assembly::Qty, 1);
    rows.Post();
    transaction.Commit();
    // The dataset loses its place when it is read again, so the new row is found by the number it
    // was given.
    rows.Requery();
    rows.Locate(Assembly::SortOrder, sortOrder);
    Noted(db);
}

void DeleteComponent(const TModDB& db, DataSet& rows) {
    // The following row inherits the deleted number: with 4, 5 and 6, deleting 5 turns 6 into 5.
    // As numbers run across all templates, 5 may now belong to another family; then the search
    // fails and the last row is taken.
    const int sortOrder = MoveSortOrder(rows, Assembly::kTable, SortMove::Delete);
    rows.Requery();
    if (!rows.IsEmpty() && !rows.Locate(Assembly::SortOrder, sortOrder))
        rows.Last();
    Noted(db);
}

int ImportTemplate(const TModDB& db, const QString& owner, const QString& source) {
    Connection& file = *db.Files().matl;
    DataSet target(file, "SELECT * FROM Assembly WHERE ID IS NULL");
    int copied = 0;
    Transaction transaction(file);
    for (const Row& row : file.Query(TemplateQuery(), {source})) {
        Row copy = row;
        copy.Set(Assembly::MatlAbbr, owner);
        // The counter is both number and result: rows numbered 4, 9 and 12 become 1, 2 and 3, and
        // 3 is returned.
        copy.Set(Assembly::SortOrder, ++copied);
        CopyRecord(copy, target).OrThrow();
    }
    transaction.Commit();
    Noted(db);
    return copied;
}

TemplateSources AssembliesBesides(const TModDB& db, const QString& owner) {
    TemplateSources sources;
    for (const Row& abbr :
         db.Files().matl->Query("SELECT Abbr, [Desc] FROM Abbr WHERE Assembly ORDER BY SortOrder, ID")) {
        if (abbr.Trimmed(cat::Abbr::Abbr) == owner)
            continue;
        sources.entries << abbr.Trimmed(cat::Abbr::Abbr) + " : " + abbr.Trimmed(cat::Abbr::Desc);
        sources.abbrs << abbr.Trimmed(cat::Abbr::Abbr);
    }
    return sources;
}

Rows ComponentFamilies(const TModDB& db) {
    // NOT of a null is null in SQL, so families whose flag was never set need the second test to
    // be listed.
    return db.Files().matl->Query("SELECT Abbr, [Desc] FROM Abbr WHERE NOT Assembly OR Assembly IS NULL ORDER BY Abbr");
}

QStringList TemplateSizes(const TModDB& db) {
    QStringList sizes;
    for (const Row& size :
         db.Files().matl->Query("SELECT Size1 FROM Sizes WHERE Size2 IS NULL OR Size2 = '' ORDER BY SortOrder, ID")) {
        const auto number = size.Get(cat::Sizes::Size1).AsNumber();
        // Both ends count: 1 and 8 are listed, 0.75 and 10 are not, and neither is a size that
        // gives no number.
        if (number && *number >= 1 && *number <= 8)
            sizes << size.Trimmed(cat::Sizes::Size1);
    }
    return sizes;
}

int PropagateAssemblyFlag(const TModDB& db, int abbrId, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    const Rows abbr = file.Query("SELECT Abbr, Assembly FROM Abbr WHERE ID = ?", {abbrId});
    if (abbr.empty())
        return 0;
    return RunCatalogueCommand(db, marks, [&] {
        const int changed =
            file.Execute("UPDATE Matl SET Assembly = ? WHERE Abbr = ?",
                         {abbr.front().Get(cat::Abbr::Assembly).ToBool(), abbr.front().Get(cat::Abbr::Abbr)});
        db.Tables().NoteChanged(ColumnName(cat::Matl::kTable));
        marks.matlChanged = true;
        return changed;
    });
}

QString RodCutRuleText(double fullRodLength) {
    const QString length = QString::number(fullRodLength);
    return "Rod Cut Rule: " + length +
           "\" max length, then cut and add rod coupling.  Search for entered part for shorter lengths (e.g. 20\") "
           "or add a full " +
           length + "\" to sum of all rod.";
}

}  // namespace korvel
