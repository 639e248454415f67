#include "catalogue/material/list_no_carry.h"

#include <QRegularExpression>
#include <map>
#include <set>

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/list_no.h"
#include "catalogue/material/size_rows.h"
#include "core/context.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "schema/catalogue.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

Connection& Matl(const TModDB& db) {
    return *db.Files().matl;
}

/// Texts are compared as the database compares them: without case or trailing blanks.
QString Key(const QString& listNo) {
    return listNo.trimmed().toUpper();
}

constexpr char kItemColumns[] =
    "ID, ListNo, ListNoOrig, Abbr, IDSize, Size1, Size2, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize";

struct Renumbered {
    QString orig;  ///< Trimmed; empty for an item added since the numbers were filed.
    QString now;
    bool labor = false;
};

/// One side table as it stood before the pass: its rows' numbers, and which rows the pass has taken.
class SideTable {
public:
    SideTable(Connection& file, const char* table) : file_(file), table_(table) {
        for (const Row& row : file.Query(QString("SELECT ID, ListNo FROM %1 ORDER BY ListNo, ID").arg(table)))
            byNumber_[Key(row.Trimmed(cat::BinLoc::ListNo))].push_back(row[cat::BinLoc::ID]);
    }

    /// First every item takes the row filed under its old number; only then do the others look under their new
    /// number, so that a number that one item leaves and another takes does not hand the first one's row over.
    void Carry(const std::vector<Renumbered>& items, bool labor, int& added) {
        std::vector<const Renumbered*> unfiled;
        for (const Renumbered& item : items) {
            if (item.labor != labor)
                continue;
            if (const int id = item.orig.isEmpty() ? 0 : Take(item.orig))
                renamed_.emplace_back(id, item.now);
            else
                unfiled.push_back(&item);
        }
        for (const Renumbered* item : unfiled) {
            if (const int id = Take(item->now)) {
                renamed_.emplace_back(id, item->now);
            } else {
                added_.push_back(item->now);
                ++added;
            }
        }
    }

    /// Only a row filed under the old number follows; none is added.
    void Rename(const Renumbered& item) {
        if (const int id = item.orig.isEmpty() ? 0 : Take(item.orig))
            renamed_.emplace_back(id, item.now);
    }

    /// Only now, so that no item finds a row that another has just renamed.
    void Write() {
        for (const auto& [id, listNo] : renamed_)
            file_.Execute(QString("UPDATE %1 SET ListNo = ? WHERE ID = ? AND NOT (ListNo = ?)").arg(table_),
                          {listNo, id, listNo});
        for (const QString& listNo : added_)
            file_.Execute(QString("INSERT INTO %1 (ListNo) VALUES (?)").arg(table_), {listNo});
    }

private:
    int Take(const QString& listNo) {
        const auto found = byNumber_.find(Key(listNo));
        if (found == byNumber_.end())
            return 0;
        for (int id : found->second)
            if (taken_.insert(id).second)
                return id;
        return 0;
    }

    Connection& file_;
    QString table_;
    std::map<QString, std::vector<int>> byNumber_;
    std::set<int> taken_;
    std::vector<std::pair<int, QString>> renamed_;
    std::vector<QString> added_;
};

/// Every shop's column of `MappedListno`, also those of branches that this user does not see.
QStringList MappedColumns(const TModDB& db) {
    static const QRegularExpression kShopColumn("^ListNo\\d+$", QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    for (const ColumnInfo& column : Matl(db).TableLayout("MappedListno")->Columns())
        if (kShopColumn.match(column.name).hasMatch())
            columns << column.name;
    return columns;
}

/// The mappings and the ERP names follow the renumbered items, and so does every shop's mapping to them.
void CarryMappings(const TModDB& db, const std::vector<Renumbered>& items) {
    Connection& file = Matl(db);
    for (const char* table : {"MappedListno", "BrennicAlt"}) {
        SideTable side(file, table);
        for (const Renumbered& item : items)
            side.Rename(item);
        side.Write();
    }
    for (const QString& column : MappedColumns(db)) {
        const QString quoted = QuoteName(column);
        std::map<QString, std::vector<int>> byNumber;
        for (const Row& row : file.Query(QString("SELECT ID, %1 FROM MappedListno").arg(quoted)))
            byNumber[Key(row.Trimmed(ColumnName(column)))].push_back(row[cat::MappedListno::ID]);
        std::vector<std::pair<int, QString>> renamed;
        for (const Renumbered& item : items) {
            if (item.orig.isEmpty() || Key(item.orig) == Key(item.now))
                continue;
            for (int id : byNumber[Key(item.orig)])
                renamed.emplace_back(id, item.now);
        }
        for (const auto& [id, listNo] : renamed)
            file.Execute(QString("UPDATE MappedListno SET %1 = ? WHERE ID = ?").arg(quoted), {listNo, id});
    }
}

std::set<QString> LaborFamilies(Connection& file) {
    std::set<QString> families;
    for (const Row& row : file.Query("SELECT Abbr FROM Abbr WHERE ExportAsLabor"))
        families.insert(Key(row.Trimmed(cat::Abbr::Abbr)));
    return families;
}

std::vector<Renumbered> ItemsToCarry(const TModDB& db, bool onlyChanged) {
    Connection& file = Matl(db);
    const std::set<QString> laborFamilies = LaborFamilies(file);
    const QString endOpGroup = db.Material().endOpGroup;
    std::vector<Renumbered> items;
    for (const Row& row : file.Query(QString("SELECT ID, ListNo, ListNoOrig, Abbr FROM Matl%1 ORDER BY ListNo, ID")
                                         .arg(onlyChanged ? " WHERE ListNoChanged" : ""))) {
        Renumbered item{.orig = row.Trimmed(cat::Matl::ListNoOrig), .now = row.Trimmed(cat::Matl::ListNo)};
        if (!onlyChanged)
            item.orig.clear();
        item.labor = item.now.left(2) == endOpGroup || laborFamilies.contains(Key(row.Trimmed(cat::Matl::Abbr)));
        items.push_back(item);
    }
    return items;
}

void NoteItemTablesChanged(const TModDB& db) {
    for (const char* table : {"Matl", "BinLoc", "PPH", "LaborCost", "MappedListno", "BrennicAlt"})
        db.Tables().NoteChanged(ColumnName(table));
}

SideRowsAdded CarryPass(const TModDB& db, bool onlyChanged, MaterialMarks& marks) {
    Connection& file = Matl(db);
    const std::vector<Renumbered> items = ItemsToCarry(db, onlyChanged);
    NoteItemTablesChanged(db);
    SideRowsAdded added;
    SideTable binLoc(file, "BinLoc"), pph(file, "PPH"), laborCost(file, "LaborCost");
    if (onlyChanged) {
        pph.Carry(items, true, added.operPerHour);
        laborCost.Carry(items, true, added.laborCosts);
        binLoc.Carry(items, false, added.binLoc);
    } else {
        // The check looks under each item's own number only, so it may go item by item, and its notice with it.
        Progress& progress = db.context.progress;
        for (const Renumbered& item : items) {
            progress.SetStatus("Checking Listno: " + item.now);
            progress.SetStatus("Checking Bin Locations", 2);
            const std::vector<Renumbered> one{item};
            if (item.labor) {
                progress.SetStatus("Checking Oper Per Hour", 2);
                pph.Carry(one, true, added.operPerHour);
                progress.SetStatus("Checking Labor", 2);
                laborCost.Carry(one, true, added.laborCosts);
            } else {
                binLoc.Carry(one, false, added.binLoc);
            }
            progress.SetStatus(QString("  BinLoc add: %1  OperPerHour add: %2  Labor Costs add: %3")
                                   .arg(added.binLoc)
                                   .arg(added.operPerHour)
                                   .arg(added.laborCosts),
                               3);
        }
    }
    if (onlyChanged)
        CarryMappings(db, items);
    binLoc.Write();
    pph.Write();
    laborCost.Write();
    if (onlyChanged)
        file.Execute("UPDATE Matl SET ListNoOrig = ListNo, ListNoChanged = False WHERE ListNoChanged");
    if (!onlyChanged) {
        db.context.progress.SetStatus("Resetting Material table");
        db.context.progress.SetStatus("", 2);
        db.context.progress.SetStatus("", 3);
    }
    if (!onlyChanged && (added.binLoc > 0 || added.operPerHour > 0 || added.laborCosts > 0)) {
        marks.matlChanged = true;
        marks.reopenMatlDB = true;
    }
    return added;
}

}  // namespace

void MarkListNosAsFiled(const TModDB& db, MaterialMarks& marks) {
    // Only the rows that differ: on a large catalogue most are filed already, and the copies in memory are then
    // not read again. An item still marked was renumbered by a close that failed or never came: its shop data is
    // filed under its old number until a close carries it.
    Connection& file = Matl(db);
    const int marked = file.Execute(
        "UPDATE Matl SET ListNoOrig = ListNo, ListNoChanged = False WHERE (ListNoChanged IS NULL OR NOT "
        "ListNoChanged) AND (ListNoChanged IS NULL OR (ListNoOrig IS NULL) <> (ListNo IS NULL) OR NOT (ListNoOrig = "
        "ListNo))");
    if (file.Scalar("SELECT COUNT(*) FROM Matl WHERE ListNoChanged").ToInt() > 0)
        marks.listNosChanged = true;
    if (marked == 0)
        return;
    db.Tables().NoteChanged(cat::Matl::kTable);
    RefreshCatalogue(db);
}

void UpdateListNo(const TModDB& db, Row& item, MaterialMarks& marks) {
    const QString orig = item.Trimmed(cat::Matl::ListNoOrig);
    const QString composed = ComposeListNo(item);
    item.Set(cat::Matl::ListNo, composed);
    const bool differs = Key(composed) != Key(orig);
    // As every save of an item does: its class and metric sizes follow its kind code and sizes.
    const FractionMode mode = db.context.fractionMode;
    Matl(db).Execute(QString("UPDATE Matl SET ListNo = ?, Class = ?, MetSize1 = ?, MetSize2 = ?%1 WHERE ID = ?")
                         .arg(differs ? ", ListNoChanged = True" : ""),
                     {composed, ClassOfMatl(item), VarInchSizeToMetric(item.Get(cat::Matl::Size1), mode),
                      VarInchSizeToMetric(item.Get(cat::Matl::Size2), mode), item[cat::Matl::ID]});
    db.Tables().NoteChanged(cat::Matl::kTable);
    if (differs) {
        marks.listNosChanged = true;
        marks.requeryMatlAll = true;
    }
    marks.matlChanged = true;
    marks.reopenMatlDB = true;
}

void UpdateListNoWhere(const TModDB& db, const QString& linkColumn, int id, MaterialMarks& marks) {
    Rows items = Matl(db).Query(
        QString("SELECT %1 FROM Matl WHERE %2 = ? ORDER BY ListNo, ID").arg(kItemColumns, QuoteName(linkColumn)), {id});
    for (Row& item : items)
        UpdateListNo(db, item, marks);
}

void UpdateAbbrListNoWhere(const TModDB& db, const QString& linkColumn, int id, MaterialMarks& marks) {
    Connection& file = Matl(db);
    for (const Row& abbr : file.Query(
             QString("SELECT ID, PN, PNGroupName, PNKind, PNType FROM Abbr WHERE %1 = ?").arg(QuoteName(linkColumn)),
             {id}))
        file.Execute("UPDATE Abbr SET ListNo = ? WHERE ID = ?", {ComposeAbbrListNo(abbr), abbr[cat::Abbr::ID]});
    db.Tables().NoteChanged(cat::Abbr::kTable);
    marks.matlChanged = true;
}

void SyncSizePNs(const TModDB& db, MaterialMarks& marks) {
    if (!marks.sizesChanged)
        return;
    Connection& file = Matl(db);
    std::map<int, QString> codes;
    for (const Row& size : file.Query("SELECT ID, PN FROM Sizes"))
        codes[size[cat::Sizes::ID]] = size.Trimmed(cat::Sizes::PN);
    Rows items =
        file.Query(QString("SELECT %1 FROM Matl WHERE NOT IDSize IS NULL ORDER BY ListNo, ID").arg(kItemColumns));
    for (Row& item : items) {
        const auto code = codes.find(item[cat::Matl::IDSize]);
        if (code == codes.end() || item.Trimmed(cat::Matl::PNSize) == code->second)
            continue;
        file.Execute("UPDATE Matl SET PNSize = ? WHERE ID = ?", {code->second, item[cat::Matl::ID]});
        item.Set(cat::Matl::PNSize, code->second);
        UpdateListNo(db, item, marks);
    }
    marks.sizesChanged = false;
}

SideRowsAdded PropagateListNoChanges(const TModDB& db, bool onlyChanged, MaterialMarks& marks) {
    if (onlyChanged && !marks.listNosChanged)
        return {};
    return RunCatalogueCommand(db, marks, [&] {
        const SideRowsAdded added = CarryPass(db, onlyChanged, marks);
        marks.listNosChanged = false;
        return added;
    });
}

void CarryOnClosing(const TModDB& db, MaterialMarks& marks) {
    RunCatalogueCommand(db, marks, [&] {
        SyncSizePNs(db, marks);
        PropagateListNoChanges(db, true, marks);
    });
}

SideRowsAdded CheckInclusionInTables(const TModDB& db, MaterialMarks& marks) {
    return RunCatalogueCommand(db, marks, [&] {
        PropagateListNoChanges(db, true, marks);
        return PropagateListNoChanges(db, false, marks);
    });
}

}  // namespace korvel
