/*
 * Keeps a searchable copy of the catalogue's items in an in-memory database and writes
 * availability marks back to the material file. The constructor fills the copy from the loaded
 * catalogue table, and Filter and GoToNearest then work on the copy alone. SaveAvailability writes
 * one mark to the file and notes that something changed; PublishChanges later reloads the
 * catalogue once for all of the saved marks. The catalogue's revision number tells whether the
 * copy is still up to date.
 */
#include "branches/material_table.h"

#include "core/context.h"
#include "core/messages.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/search_words.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/errors.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;

constexpr char kItems[] = "SELECT * FROM Items";
// The order matters: GoToNearest gives the earlier columns more weight, and its argument lists the
// values in this same order.
constexpr ColumnName kItemKey[] = {Matl::Abbr, Matl::Size1, Matl::Size2, Matl::Size3, Matl::Size4, Matl::Finish};

// Branch1 is there in any case and stands in for the first of the fabrication IDs. Duplicates have
// to go, since a table cannot have two columns of one name: IDs 1, 2, 2, 4 give Branch1, Branch2
// and Branch4.
std::vector<ColumnInfo> ColumnsOfCopy(const TModDB& db) {
    std::vector<ColumnInfo> columns{{"ID", ValueType::Integer, 0, true}};
    for (const char* text : {"ListNo", "Abbr", "Size1", "Size2", "Size3", "Size4", "Finish", "PartNo",
                             "BrennicPartName", "Description", "Words"})
        columns.push_back({text, ValueType::Text});
    QStringList stock{"1"};
    stock << db.Branches().FabBranchIDs().mid(1);
    stock.removeDuplicates();
    for (const QString& id : stock)
        columns.push_back({"Branch" + id, ValueType::Boolean});
    return columns;
}

}  // namespace

// The revision is read before the items are copied, so a change after that point shows up as
// stale. CopyItems runs while items_ is being initialized and uses db_ and copy_, which therefore
// must stay declared ahead of items_.
MaterialTable::MaterialTable(const TModDB& db)
    : db_(db), revision_(db.Tables().Revision()), items_(CopyItems(), kItems) {}

Connection& MaterialTable::CopyItems() {
    copy_.CreateTable("Items", ColumnsOfCopy(db_));
    const Row blank = copy_.NewRow("Items");
    Rows rows;
    for (const Row& item : db_.Tables().Table(Matl::kTable)) {
        Row& row = rows.emplace_back(blank);
        row.CopyFrom(item);
        const QString description = db_.Abbrs().GetAbbrDescTrimmed(item.Trimmed(Matl::Abbr));
        row.Set("Description", description);
        // Joins the searchable texts in one column, so that Filter needs a single clause and the
        // words of one search may come from different fields.
        row.Set("Words", QStringList{description, item[Matl::Abbr], item[Matl::Finish], item[Matl::ListNo],
                                     item[Matl::PartNo], item[Matl::BrennicPartName]}
                             .join(' '));
    }
    copy_.InsertAll("Items", rows);
    return copy_;
}

bool MaterialTable::IsStale() const {
    return revision_ != db_.Tables().Revision();
}

// The mark's condition follows the words' condition, and so does its parameter, to match the
// question marks in order. Without words, and with Available for a branch whose column is 2, the
// query ends in WHERE Branch2 = ? with true; without any condition it has no WHERE at all.
void MaterialTable::Filter(const MaterialFilter& filter) {
    SqlCondition where = SqlWordsClause(db_, "Words", filter.words);
    if (filter.stock != MaterialFilter::Stock::All) {
        where.sql += (where.sql.isEmpty() ? "" : " AND ") +
                     QuoteName("Branch" + db_.Branches().BranchColumnOf(filter.branch)) + " = ?";
        where.params.emplace_back(filter.stock == MaterialFilter::Stock::Available);
    }
    // Reopening loses the position, so the list number is remembered first. If that item no longer
    // passes the filter, Locate finds nothing and its result is ignored.
    const Value current = items_.Get(Matl::ListNo);
    items_.Reopen(kItems + (where.sql.isEmpty() ? QString() : " WHERE " + where.sql), where.params);
    items_.Locate(Matl::ListNo, current);
}

// Scores each row of the same abbreviation as a binary number, with the abbreviation worth 32, the
// sizes 16, 8, 4 and 2, and the finish 1. Agreement in abbreviation and first size alone gives 48
// and beats agreement in everything but the first size, 47. On a tie the earlier row stays, and
// without a match the current row does not move. Values missing from a short list count as empty.
void MaterialTable::GoToNearest(const QStringList& abbrSizesFinish) {
    int best = 0;
    for (const RowId id : items_.FindAll({Matl::Abbr}, {Trim(abbrSizesFinish.value(0))})) {
        int score = 0;
        for (int i = 0; i < std::ssize(kItemKey); ++i)
            score = score * 2 +
                    (CompareText(items_.RowById(id)->Trimmed(kItemKey[i]), Trim(abbrSizesFinish.value(i))) == 0);
        if (score > best) {
            best = score;
            items_.GoTo(id);
        }
    }
}

// Expects the mark as a pending edit of the current row. The catalogue is written first: if that
// fails, Cancel can still drop the edit, and the caller gets the error. Posting earlier would
// leave the copy showing a mark that was never saved.
void MaterialTable::SaveAvailability(int branch) {
    const QString column = "Branch" + db_.Branches().BranchColumnOf(branch);
    try {
        db_.Files().matl->Execute("UPDATE Matl SET " + QuoteName(column) + " = ? WHERE ListNo = ?",
                                  {items_.Get(column), items_.Get(Matl::ListNo)});
    } catch (const Error&) {
        items_.Cancel();
        throw;
    }
    items_.Post();
    changed_ = true;
}

void MaterialTable::PublishChanges() {
    // Reads and clears the flag in one step, so a second call without new marks does nothing.
    if (!std::exchange(changed_, false))
        return;
    BumpMatlAdminVersion(db_);
    ReloadCatalogueTable(db_, Matl::kTable);
    SetPipeBranchAvailability(db_);
    // Taken again after the reload. The copy already shows these marks, and its own change should
    // not make it look stale.
    revision_ = db_.Tables().Revision();
    db_.context.mainWindow.Post(MainMessage::MaterialChanged);
}

}  // namespace korvel
