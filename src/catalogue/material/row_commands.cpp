/*
 * Adds, inserts and deletes catalogue rows through a dataset, with the file work run inside
 * RunCatalogueCommand. Adding and inserting differ in how they get the sort order, then share one
 * filling routine, which appends the row, takes over the hot rows, posts, composes the list number
 * and finds the row again. Deleting asks its questions first and then removes the row with what
 * depends on it. What is left to do later, such as carrying numbers or publishing, is noted in the
 * caller's MaterialMarks.
 */
#include "catalogue/material/row_commands.h"

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/list_no.h"
#include "core/sizes.h"
#include "data/catalogue/catalogue.h"
#include "data/table_edits.h"
#include "platform/db/data_set.h"
#include "platform/system/error.h"
#include "platform/system/prompts.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;
namespace Abbr = cat::Abbr;

constexpr Column<int> kId{"ID"};
constexpr Column<int> kSortOrder{"SortOrder"};
// Items and families get this fixed sort order when added at the end; other tables get one more
// than their highest.
constexpr int kAtTheEnd = 9999;
constexpr char kPipeGroupCode[] = "12";

bool Is(const QString& table, const char* name) {
    return table.compare(name, Qt::CaseInsensitive) == 0;
}

Value ValueOf(const Row* row, ColumnName column) {
    return row && row->Has(column) ? row->Get(column) : Value();
}

QString TextOf(const Row* row, ColumnName column) {
    return row && row->Has(column) ? row->Trimmed(column) : QString();
}

/// Target column := source column, for each pair.
void Take(Row& target, const Row* source, std::initializer_list<std::pair<ColumnName, ColumnName>> pairs) {
    // A null source does not leave the target alone: each listed column is overwritten with an
    // empty value.
    for (const auto& [to, from] : pairs)
        target.Set(to, ValueOf(source, from));
}

/// What an item copies of its family, link columns and flags included.
void TakeFamily(Row& item, const Row* abbr) {
    Take(item, abbr,
         {{Matl::Abbr, Abbr::Abbr},
          {Matl::PNAbbr, Abbr::PN},
          {Matl::GroupName, Abbr::GroupName},
          {Matl::PNGroupName, Abbr::PNGroupName},
          {Matl::Kind, Abbr::Kind},
          {Matl::PNKind, Abbr::PNKind},
          {Matl::Type, Abbr::Type},
          {Matl::PNType, Abbr::PNType},
          {Matl::NoSizes, Abbr::NoSizes},
          {Matl::IDAbbr, Abbr::ID},
          {Matl::IDGroupName, Abbr::IDGroupName},
          {Matl::IDKind, Abbr::IDKind},
          {Matl::IDType, Abbr::IDType},
          {Matl::Assembly, Abbr::Assembly},
          {Matl::FtInchEqualSize1, Abbr::FtInchEqualSize1},
          {Matl::FtInchEqualSize2, Abbr::FtInchEqualSize2}});
}

/// "Copy" takes the names and codes of the item that was current, and their links too, so that later renames,
/// which find the items by link, reach the copy.
void TakeCopiedItem(Row& item, const Row& before) {
    for (const ColumnName column :
         std::initializer_list<ColumnName>{Matl::Abbr, Matl::PNAbbr, Matl::CatNo, Matl::IDCatNo, Matl::GroupName,
                                           Matl::PNGroupName, Matl::IDGroupName, Matl::Kind, Matl::PNKind, Matl::IDKind,
                                           Matl::Type, Matl::PNType, Matl::IDType, Matl::NoSizes, Matl::IDAbbr})
        item.Set(column, before.Get(column));
}

void NoteChanged(const TModDB& db, const QString& table) {
    // The items are many: the window publishes them once, when it is left.
    if (!Is(table, "matl"))
        db.Tables().NoteChanged(ColumnName(table));
}

/// The new row is current again after the dataset was read anew, in its place of the dataset's order.
void ShowNewRow(DataSet& rows, int id) {
    rows.Requery();
    rows.Locate(kId, id);
}

struct NewRow {
    int sortOrder = 0;
    bool inserted = false;
};

// Runs inside the caller's catalogue command, with the sort order already settled. The row is
// posted before its number is composed, and its `ID` is read after that first post, because the
// later requery finds the row by it.
int Fill(const TModDB& db, Prompts& prompts, DataSet& rows, const QString& table, ColumnName key, const HotRows& hot,
         MaterialMarks& marks, const NewRow& place) {
    const bool isItem = Is(table, "matl");
    const bool isAbbr = Is(table, "abbr");
    // A copy, not a reference, because Append makes the new row the current one. It stays unset
    // for tables other than the items and for an empty dataset.
    const std::optional<Row> before = isItem && !rows.IsEmpty() ? std::optional(rows.Current()) : std::nullopt;
    rows.Append();
    rows.Set(key, "NEW");
    rows.Set(kSortOrder, place.sortOrder);
    if (isAbbr) {
        ApplyHotToAbbr(prompts, rows, hot);
        if (!place.inserted && TextOf(hot.group, cat::GroupTypes::PN) == kPipeGroupCode)
            prompts.Tell("New Pipe must also be added to the \"Pipe Selection Assignment\" table manually",
                         "Notification");
    } else if (isItem) {
        for (const ColumnName size : {Matl::Size1, Matl::Size2, Matl::Size3, Matl::Size4})
            rows.Set(size, QString());
        // A new item has no side rows yet, so it is flagged from the start for the close pass.
        rows.Set(Matl::ListNoChanged, true);
        marks.listNosChanged = true;
        ApplyHotToMatl(rows, hot, before);
        // Must follow ApplyHotToMatl, whose category it overrides: if the previous item and the
        // new one share a family, and the previous one has category A while the hot category is B,
        // the new item ends with A.
        if (before && rows.Current().Trimmed(Matl::Abbr) == before->Trimmed(Matl::Abbr)) {
            rows.Set(Matl::CatNo, before->Trimmed(Matl::CatNo));
            rows.Set(Matl::IDCatNo, before->Get(Matl::IDCatNo));
        }
    }
    rows.Post();
    const int id = rows[kId];
    if (isAbbr) {
        ShowNewRow(rows, id);
        rows.Edit();
        RecomposeAbbr(rows);
        rows.Post();
    } else if (isItem) {
        // Read again once its number is composed, so that it stands among its neighbours.
        RecomposeItem(rows, marks);
        ShowNewRow(rows, id);
    } else {
        ShowNewRow(rows, id);
    }
    NoteChanged(db, table);
    return id;
}

int FillKeys(const TModDB& db, DataSet& rows, const QString& table, const std::vector<ColumnName>& keys,
             int sortOrder) {
    rows.Append();
    for (const ColumnName key : keys)
        rows.Set(key, "NEW");
    rows.Set(kSortOrder, sortOrder);
    rows.Post();
    rows.Requery();
    // Found by sort order, which was picked for this row just before, and not by `ID`. If the
    // requery leaves no rows at all, the answer is 0.
    rows.Locate(kSortOrder, sortOrder);
    db.Tables().NoteChanged(ColumnName(table));
    return rows.IsEmpty() ? 0 : rows[kId];
}

/// Whether another item is filed under the number too, so that its side rows are not this item's alone.
bool ListNoShared(Connection& file, const Value& abbr, const QString& listNo) {
    // One hit of the same family is taken to be the item itself; two or more hits, or one of
    // another family, mean sharing. No hit means not shared, which can happen when the item's
    // current number has moved away from the filed one.
    const Rows items = file.Query("SELECT Abbr FROM Matl WHERE ListNo = ? ORDER BY ListNo, ID", {listNo});
    return !items.empty() && (items.size() > 1 || items.front().Get(Matl::Abbr) != abbr);
}

/// The item's own side row in each table; a shared number keeps the first one.
void DeleteSideRows(Connection& file, const Row& item) {
    // The filed number is used, not the composed one, because side rows stay under it until the
    // close pass renames them.
    const QString listNo = item.Trimmed(Matl::ListNoOrig);
    if (listNo.isEmpty())
        return;
    const bool shared = ListNoShared(file, item.Get(Matl::Abbr), listNo);
    for (const char* table : {"BinLoc", "PPH", "LaborCost"}) {
        const Rows rows =
            file.Query(QString("SELECT ID FROM %1 WHERE ListNo = ? ORDER BY ListNo, ID").arg(table), {listNo});
        // Index of the row to delete. With a shared number and rows 4 and 9, row 9 goes and row 4
        // stays for the other item; a lone row 4 stays too. With an unshared number row 4 goes.
        const std::size_t own = shared ? 1 : 0;
        if (rows.size() > own)
            file.Execute(QString("DELETE FROM %1 WHERE ID = ?").arg(table), {rows[own].Get(kId)});
    }
}

/// After a delete, the row that came next, or the last.
void Reposition(DataSet& rows, int nextId) {
    try {
        rows.Requery();
        if (!rows.Locate(kId, nextId))
            rows.Last();
    } catch (const Error&) {
    }
}

}  // namespace

bool ApplyHotToAbbr(Prompts& prompts, DataSet& abbrs, const HotRows& hot) {
    Row& abbr = abbrs.Edit();
    if (hot.groups)
        Take(abbr, hot.group,
             {{Abbr::GroupName, cat::GroupTypes::GroupName},
              {Abbr::PNGroupName, cat::GroupTypes::PN},
              {Abbr::IDGroupName, cat::GroupTypes::ID}});
    // Compared after the group was taken, so a hot group is tested against the kind, and otherwise
    // the family's own group is. On a mismatch the group just taken remains in the unposted row,
    // and kind and type are left as they were.
    if (abbr.Trimmed(Abbr::GroupName) != TextOf(hot.kind, cat::Kinds::GroupName)) {
        ShowInfo(prompts, kGroupMismatch, kIncompatible);
        return false;
    }
    if (hot.kinds)
        Take(abbr, hot.kind,
             {{Abbr::Kind, cat::Kinds::Kind}, {Abbr::PNKind, cat::Kinds::PN}, {Abbr::IDKind, cat::Kinds::ID}});
    // Tests the kind as it now stands, so the type must belong to the newly taken kind.
    if (abbr.Trimmed(Abbr::Kind) != TextOf(hot.type, cat::Types::Kind)) {
        ShowInfo(prompts, kKindMismatch, kIncompatible);
        return false;
    }
    if (hot.types)
        Take(abbr, hot.type,
             {{Abbr::Type, cat::Types::Type}, {Abbr::PNType, cat::Types::PN}, {Abbr::IDType, cat::Types::ID}});
    return true;
}

void ApplyHotToMatl(DataSet& items, const HotRows& hot, const std::optional<Row>& before) {
    Row& item = items.Edit();
    if (hot.finishes)
        Take(item, hot.finish,
             {{Matl::Finish, cat::Finishes::Finish},
              {Matl::PNFinish, cat::Finishes::PN},
              {Matl::IDFinish, cat::Finishes::ID}});
    // Copying rules out the hot family and category, even when there was no item to copy. The
    // finish above is taken in either case.
    if (hot.copy) {
        if (before)
            TakeCopiedItem(item, *before);
    } else if (hot.abbrs) {
        TakeFamily(item, hot.abbr);
        if (hot.categories)
            Take(item, hot.category, {{Matl::CatNo, cat::Categories::CatNo}, {Matl::IDCatNo, cat::Categories::ID}});
    }
}

void RecomposeItem(DataSet& items, MaterialMarks& marks) {
    if (items.IsEmpty())
        return;
    // The comparison is with the filed number and ignores case: filed "AB-2" and composed "ab-2"
    // count as equal. The flag is only ever set here, so an item that returns to its filed number
    // keeps it.
    const QString orig = items.Current().Trimmed(Matl::ListNoOrig);
    const QString composed = ComposeListNo(items.Current());
    items.Set(Matl::ListNo, composed);
    const bool differs = composed.compare(orig, Qt::CaseInsensitive) != 0;
    if (differs)
        items.Set(Matl::ListNoChanged, true);
    try {
        items.Post();
    } catch (...) {
        // The grid shows what the file holds, and a later post must not store the half-made change.
        items.Cancel();
        throw;
    }
    // Marks are set only after the post succeeded, so a failed store leaves them as they were.
    if (differs) {
        marks.listNosChanged = true;
        marks.requeryMatlAll = true;
    }
    marks.matlChanged = true;
    marks.reopenMatlDB = true;
}

void RecomposeAbbr(DataSet& abbrs) {
    abbrs.Set(Abbr::ListNo, ComposeAbbrListNo(abbrs.Current()));
}

int AddRecord(const TModDB& db, Prompts& prompts, DataSet& rows, const QString& table, ColumnName key,
              const HotRows& hot, MaterialMarks& marks) {
    const int sortOrder = Is(table, "matl") || Is(table, "abbr") ? kAtTheEnd : MaxSortOrder(db, table) + 1;
    return RunCatalogueCommand(db, marks, [&] { return Fill(db, prompts, rows, table, key, hot, marks, {sortOrder}); });
}

int AddRecordKeys(const TModDB& db, DataSet& rows, const QString& table, const std::vector<ColumnName>& keys) {
    MaterialMarks marks;
    return RunCatalogueCommand(db, marks, [&] { return FillKeys(db, rows, table, keys, MaxSortOrder(db, table) + 1); });
}

int InsertRecordAfter(const TModDB& db, Prompts& prompts, DataSet& rows, const QString& table, ColumnName key,
                      const HotRows& hot, MaterialMarks& marks) {
    return RunCatalogueCommand(db, marks, [&] {
        // Makes room behind the current row and gives the freed sort order, so it must run before
        // Fill appends and moves the current row.
        const int sortOrder = MoveSortOrder(rows, table, SortMove::InsertAfter);
        // The rows behind it were renumbered in the file; only the items are too many to read again.
        if (!Is(table, "matl"))
            rows.Requery();
        return Fill(db, prompts, rows, table, key, hot, marks, {sortOrder, true});
    });
}

int InsertRecordAfterKeys(const TModDB& db, DataSet& rows, const QString& table, const std::vector<ColumnName>& keys) {
    MaterialMarks marks;
    return RunCatalogueCommand(
        db, marks, [&] { return FillKeys(db, rows, table, keys, MoveSortOrder(rows, table, SortMove::InsertAfter)); });
}

// For a family, `itemText` is also the key used to find its items and template, so it must be the
// bare family code and not a description.
Deleted DeleteRecord(const TModDB& db, Prompts& prompts, DataSet& rows, const QString& table, const QString& itemText,
                     MaterialMarks& marks) {
    Deleted deleted;
    if (rows.IsEmpty() || prompts.Show({"Are you sure you want to remove item " + itemText + " from the table",
                                        "Confirmation", Buttons::YesNo, BoxIcon::Question}) != Answer::Yes)
        return deleted;
    Connection& file = rows.Database();
    const bool isItem = Is(table, "matl");
    const bool isAbbr = Is(table, "abbr");
    // Both answers come before anything is stored: a family must never go while its items and template stay.
    const QString& code = itemText;
    const bool withItems = isAbbr && file.Scalar("SELECT COUNT(*) FROM Matl WHERE Abbr = ?", {code}).ToInt() > 0 &&
                           prompts.Show({"Do you want to remove all Material items of " + code + " from the tables",
                                         "Material Option", Buttons::YesNo}) == Answer::Yes;
    rows.Post();
    // Read now, because the family's row is no longer current once it is deleted.
    const bool assembly = isAbbr && rows.Current().Get(Abbr::Assembly).ToBool();
    RunCatalogueCommand(db, marks, [&] {
        // Comes before the delete, since the filed number and family are read from the item's row.
        if (isItem)
            DeleteSideRows(file, rows.Current());
        if (isItem || isAbbr) {
            rows.Delete();
            if (!isItem) {
                // After the delete the dataset stands on the following row; its `ID` is kept so
                // that the requery can return there. 0 stands for an emptied table.
                const int nextId = rows.IsEmpty() ? 0 : rows[kId];
                Reposition(rows, nextId);
            }
        } else {
            // This branch has no row delete of its own: MoveSortOrder removes the row and
            // renumbers. The old position then holds the next row, or is past the end when the
            // last row went.
            const int position = rows.Position();
            MoveSortOrder(rows, table, SortMove::Delete);
            rows.Requery();
            rows.MoveTo(position);
            if (rows.Position() != position)
                rows.Last();
        }
        NoteChanged(db, table);
        marks.matlChanged = true;
        // Leaves only the lambda; the row still counts as deleted. The family's items and template
        // stay.
        if (!withItems)
            return;
        deleted.items = file.Execute("DELETE FROM Matl WHERE Abbr = ?", {code});
        if (assembly) {
            file.Execute("DELETE FROM Assembly WHERE MatlAbbr = ?", {code});
            db.Tables().NoteChanged(cat::Assembly::kTable);
        }
        marks.requeryMatlAll = true;
    });
    deleted.row = true;
    return deleted;
}

QString ItemText(const Row& item) {
    // Sizes that are blank after trimming count as none, so no colon is left dangling.
    const QString sizes =
        PipeDescription(item.Get(Matl::Size1), item.Get(Matl::Size2), item.Get(Matl::Size3), item.Get(Matl::Size4));
    const QString abbr = item.Trimmed(Matl::Abbr);
    return sizes.trimmed().isEmpty() ? abbr : abbr + ": " + sizes;
}

}  // namespace korvel
