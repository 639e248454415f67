/*
 * Keeps the rows of tblASParts, which tie an item code and size of the parts catalogue to a list
 * number of Matl, in step with both catalogues. PartsLookups reads the parts catalogue into hashes
 * once, and LinkTable repeats link changes in the derived tblLINK. The table-wide functions read
 * their lookups first, then walk the rows inside one transaction and commit at the end.
 * KVDBMissing in Matl joins several of them: FlagMissingMatl sets it, linking clears it, and the
 * export turns flagged items into new rows of the copy.
 */
#include "cadimport/translations/kvdb_links.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include "cadimport/hlf/hlf_import.h"
#include "core/context.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/material_match.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"
#include "tessellib/dates.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

// The categories of the parts catalogue whose finish or description is made in a way of its own.
// An item of another category gets an empty finish and its plain description.
constexpr int kFittings = 1;
constexpr int kPipe = 7;
constexpr int kSprinklers = 9;
constexpr char kGalvanized[] = "Galvanized";

struct SizeRule {
    QString match;
    QString replacement;
};

/// A pair of whole numbers as one key.
qint64 PairKey(int first, int second) {
    // The first number takes the upper 32 bits and the second the lower, so (12, 3) gives 12 *
    // 2^32 + 3 = 51539607555. The cast to quint32 matters for a negative second number, such as
    // the size id -1: without it the sign would fill the upper half and wipe out the first number.
    return (static_cast<qint64>(first) << 32) | static_cast<quint32>(second);
}

// The key holds plain numbers and cannot tell a missing item code from a stored one, so callers to
// whom that matters test ItemCode for null as well.
qint64 ItemKeyOf(const Row& row) {
    return PairKey(row.Get("ItemCode").ToInt(), row.Get("ItemSize").ToInt());
}

}  // namespace

// Falls back on the table only when the saved query is missing; another failure of the first
// statement goes to the caller.
Rows PartsSubCategories(Connection& parts) {
    try {
        return parts.Query("SELECT CategoryID, SubCategoryID, SubCategory FROM qGetCatSubCat");
    } catch (const MissingTableError&) {
        // A copy that did not carry the saved query still has the table that it reads the names from.
        return parts.Query("SELECT CategoryID, SubCategoryID, SubCategory FROM tblSubCategory");
    }
}

namespace {

/// Everything of the parts catalogue that the link rows are written from, read once.
struct PartsLookups {
    QHash<int, QString> categories;
    QHash<qint64, QString> subCategories;  ///< By category and sub-category.
    QHash<qint64, QString> subTypes;       ///< By category and sub-type.
    // This and the two maps below go by item code; a code listed twice keeps the row read last.
    QHash<int, QString> sprinklerFinishes;
    QHash<int, QString> pipeFinishes;
    QHash<int, QString> stickLengths;
    // By the text exactly as tblSizeTable stores it, neither trimmed nor changed in case.
    QHash<QString, int> sizeIds;
    // The pairs in tblItemDetail. A KVDB row whose pair is not here counts as unknown to the parts
    // catalogue.
    QSet<qint64> itemSizes;

    // Runs all its queries at once and lets a failure through, so a finished object is complete.
    // RemoveItemsNotInParts depends on this, because a half-read itemSizes would make good rows
    // look unknown.
    explicit PartsLookups(Connection& parts) {
        for (const Row& row : parts.Query("SELECT CategoryID, Category FROM tblCategory"))
            categories.insert(row.Get("CategoryID").ToInt(), row.Trimmed("Category"));
        for (const Row& row : PartsSubCategories(parts))
            subCategories.insert(PairKey(row.Get("CategoryID").ToInt(), row.Get("SubCategoryID").ToInt()),
                                 row.Trimmed("SubCategory"));
        for (const Row& row : parts.Query("SELECT CategoryID, SubTypeID, SubType FROM tblSubType"))
            subTypes.insert(PairKey(row.Get("CategoryID").ToInt(), row.Get("SubTypeID").ToInt()),
                            row.Trimmed("SubType"));
        for (const Row& row : parts.Query("SELECT s.ItemCode, f.FinishName FROM tblItemSprinkler s"
                                          " LEFT JOIN tblLUHeadFinish f ON s.FinishID = f.FinishID"))
            sprinklerFinishes.insert(row.Get("ItemCode").ToInt(), row.Trimmed("FinishName"));
        for (const Row& row : parts.Query("SELECT p.ItemCode, p.StickLength, f.Finish FROM tblItemPipe p"
                                          " LEFT JOIN tblLUPipeFinish f ON p.FinishID = f.FinishID")) {
            const int code = row.Get("ItemCode").ToInt();
            QString finish = row.Trimmed("Finish");
            // The two short finish names are spelled out because SetItemCodeAbbr later looks the
            // stored finish up in the material catalogue, where the words are "Black" and
            // "Galvanized". Other names pass unchanged.
            pipeFinishes.insert(code, finish == "Blk" ? "Black" : finish == "Galv" ? kGalvanized : finish);
            if (!row.IsNull("StickLength")) {
                // One decimal, dropped when it is zero: 21 gives "21", 10.5 gives "10.5" and 20.96
                // rounds to "21.0" and so gives "21". A null length makes no entry.
                QString length = QString::number(row.Get("StickLength").ToDouble(), 'f', 1);
                if (length.endsWith(".0"))
                    length.chop(2);
                stickLengths.insert(code, length);
            }
        }
        // A text listed twice is found at its first size id.
        for (const Row& row : parts.Query("SELECT SizeID, ImperialSize FROM tblSizeTable ORDER BY SizeID"))
            if (const QString text = row.Get("ImperialSize").ToText(); !sizeIds.contains(text))
                sizeIds.insert(text, row.Get("SizeID").ToInt());
        for (const Row& row : parts.Query("SELECT ItemCode, ItemSize FROM tblItemDetail"))
            itemSizes.insert(ItemKeyOf(row));
    }

    // Gives -1 for a text that the size table lacks, and callers store that -1 as the row's
    // ItemSize.
    int SizeIdOf(const QString& text) const { return sizeIds.value(text, -1); }

    // The fitting finish is read from `item` itself, so the row must come from a query that joins
    // tblLUFittingFinish, as the one in UpdateFromParts does. Pipes and sprinklers need only the
    // item code.
    QString FinishOf(int category, int itemCode, const Row& item) const {
        if (category == kFittings)
            return item.Get("FinishID").ToInt() == 1 ? QString("Black") : item.Trimmed("FinishName");
        if (category == kPipe)
            return pipeFinishes.value(itemCode);
        if (category == kSprinklers)
            return sprinklerFinishes.value(itemCode);
        return {};
    }

    // A sprinkler "Upright" of sub-category "Standard" and sub-type "Quick" becomes "Standard,
    // Upright Quick"; an empty part is left out with its separator. A pipe "Sch 40" with stick
    // length "21" becomes "Sch 40 21, ft".
    QString DescriptionOf(int category, int itemCode, const Row& item) const {
        QString description = item.Trimmed("Description");
        if (category == kSprinklers) {
            const QString sub = subCategories.value(PairKey(category, item.Get("SubCategoryID").ToInt()));
            if (!sub.isEmpty())
                description = sub + ", " + description;
            const QString type = subTypes.value(PairKey(category, item.Get("SubTypeID").ToInt()));
            if (!type.isEmpty())
                description += " " + type;
        } else if (category == kPipe) {
            description += " " + stickLengths.value(itemCode) + ", ft";
        }
        return description;
    }
};

/// The derived table's pairs, and the rows that carry a link, read once, so that keeping it in step costs no
/// search of the tables per row.
class LinkTable {
public:
    // Takes a picture of both tables as they stand now. Later changes to links have to go through
    // Apply, and bulk statements on either table belong before the object is made; otherwise
    // pairs_ and carriers_ no longer match the file.
    explicit LinkTable(Connection& kvdb) : kvdb_(kvdb) {
        for (const Row& row : kvdb.Query("SELECT ItemCode, ItemSize FROM tblLINK"))
            pairs_.insert(ItemKeyOf(row));
        for (const Row& row : kvdb.Query("SELECT ID, ItemCode, ItemSize, PartNumber FROM tblASParts"
                                         " WHERE PartNumber <> ''"))
            if (const QString listNo = row.Trimmed("PartNumber"); !listNo.isEmpty())
                carriers_[ItemKeyOf(row)].insert(row.Get("ID").ToInt(), listNo);
    }

    /// After the row `id` (0 for a row not yet read) of an item and size was written with `listNo`.
    void Apply(int itemCode, int itemSize, const QString& listNo, int id = 0) {
        const qint64 pair = PairKey(itemCode, itemSize);
        QMap<int, QString>& carriers = carriers_[pair];
        // Removing id 0 takes nothing out, so a caller that clears without an id relies on
        // carriers_ having been read after the rows lost their links.
        if (listNo.isEmpty())
            carriers.remove(id);
        else
            carriers.insert(id, listNo);
        // A row of an item entered twice that carries no link leaves the link of the first row that does.
        const QString link = listNo.isEmpty() && !carriers.isEmpty() ? carriers.first() : listNo;
        // A pair already in tblLINK is updated even with an empty link, so its row stays and its
        // ListNo goes blank. A pair not yet there is inserted only when there is a link to store.
        if (pairs_.contains(pair)) {
            kvdb_.Execute("UPDATE tblLINK SET ListNo = ? WHERE ItemCode = ? AND ItemSize = ?",
                          {link, itemCode, itemSize});
        } else if (!link.isEmpty()) {
            kvdb_.Execute("INSERT INTO tblLINK (ItemCode, ItemSize, ListNo) VALUES (?, ?, ?)",
                          {itemCode, itemSize, link});
            // Without this the next call for the same pair would insert a second row instead of
            // updating this one.
            pairs_.insert(pair);
        }
    }

private:
    Connection& kvdb_;
    QSet<qint64> pairs_;
    QHash<qint64, QMap<int, QString>> carriers_;  ///< By item and size, the rows' links by their IDs.
};

/// Runs `statement` over the rows of these keys, a few hundred to a statement, so that marking thousands of rows
/// costs a few statements.
void ForRowsOf(Connection& file, const QString& statement, const Params& values, const Params& ids,
               const QString& key = "ID") {
    // Keeps the number of placeholders in one statement bounded: 1200 ids run as 500, 500 and 200.
    // With no ids the loop does not start and nothing is executed, so an empty list can never
    // widen a statement to the whole table.
    constexpr qsizetype kChunk = 500;
    for (qsizetype start = 0; start < std::ssize(ids); start += kChunk) {
        const qsizetype count = std::min(kChunk, std::ssize(ids) - start);
        // `values` go first because their placeholders stand in `statement`, ahead of the IN list.
        // The statement must not bring a WHERE of its own, as one is added below.
        Params params = values;
        params.insert(params.end(), ids.begin() + start, ids.begin() + start + count);
        // The count is at least 1 here, so the first "?" is fixed and the rest are repeated: a
        // count of 3 gives IN (?,?,?).
        file.Execute(statement + " WHERE " + key + " IN (?" + QString(",?").repeated(count - 1) + ")", params);
    }
}

/// The flags only say which catalogue items have no link, so they follow once the links are written.
void ClearMissingFlags(Connection* matl, const Params& listNos) {
    if (!matl || listNos.empty())
        return;
    // Matl gets a transaction of its own, apart from the one that wrote the links, and callers
    // commit the links before they come here.
    Transaction flags(*matl);
    ForRowsOf(*matl, "UPDATE Matl SET KVDBMissing = ?", {false}, listNos, "ListNo");
    flags.Commit();
}

/// A Yes/No column to be set on some rows and cleared on others, which writes only the rows that differ.
class Flags {
public:
    // A null counts as different from both values, so the first run over a fresh column writes a
    // definite yes or no. The row's query has to select ID besides the column.
    void Note(const Row& row, ColumnName column, bool wanted) {
        if (row.IsNull(column) || row.Get(column).ToBool() != wanted)
            (wanted ? set_ : cleared_).push_back(row.Get("ID"));
    }
    // The same statement runs once for each value, so it needs exactly one placeholder, the flag.
    // Called after the walk is over, it leaves the table alone while its rows are being judged.
    void Write(Connection& file, const QString& statement) const {
        ForRowsOf(file, statement, {true}, set_);
        ForRowsOf(file, statement, {false}, cleared_);
    }

private:
    Params set_, cleared_;
};

/// A line of the notice, when there is one to tell.
void Tell(Progress* progress, int line, const QString& text) {
    // Callers in long loops test `progress` themselves too, which spares them building the text
    // when nobody is shown it.
    if (progress)
        progress->SetStatus(text, line);
}

/// A list number as the catalogue finds one, whatever its case and trailing blanks.
QString ListNoKey(const Row& row, ColumnName column) {
    // Both sides of a comparison have to go through this: "ab12 " in one table and "AB12" in the
    // other then meet as "AB12".
    return row.Trimmed(column).toUpper();
}

std::array<QString, 4> SizesOf(const Row& row) {
    return {row.Trimmed("Size1"), row.Trimmed("Size2"), row.Trimmed("Size3"), row.Trimmed("Size4")};
}

/// The catalogue with each item's abbreviation description, in list-number order.
Rows CatalogueRows(Connection& matl) {
    // The left join keeps an item whose abbreviation has no Abbr row; its AbbrDesc is then null.
    // KVDBMissing is read here too, so the flags must be up to date before this is called.
    return matl.Query(
        "SELECT Matl.ID, Matl.ListNo, Matl.Abbr, Matl.Size1, Matl.Size2, Matl.Size3, Matl.Size4, Matl.Finish,"
        " Matl.Type, Matl.Kind, Matl.KVDBMissing, Matl.PNGroupName, Matl.GroupName, Abbr.[Desc] AS AbbrDesc"
        " FROM Matl LEFT JOIN Abbr ON Matl.Abbr = Abbr.Abbr ORDER BY Matl.ListNo");
}

QString FolderOf(const QString& folder) {
    // An empty folder stays empty, which leaves the bare file name as the path instead of one at
    // the root of the drive.
    return folder.endsWith('/') || folder.endsWith('\\') || folder.isEmpty() ? folder : folder + "\\";
}

/// The catalogue data of a linked row, refreshed from its catalogue item. The copy is handed out, so it describes
/// the item as the catalogue does, whatever language this user reports in.
void WriteCatalogueData(Connection& kvdb, const Row& item, int id) {
    // Writes only the columns that come from the material catalogue. The list number, item code,
    // item size and the data taken from the parts catalogue stay as they are.
    kvdb.Execute(
        "UPDATE tblASParts SET Abbreviation = ?, KorvelFinish = ?, KorvelDescription = ?,"
        " KorvelCategory = ?, KorvelSize = ? WHERE ID = ?",
        {item.Trimmed("Abbr"), item.Trimmed("Finish"), item.Trimmed("AbbrDesc"), item.Trimmed("GroupName"),
         SizesToPartsText(SizesOf(item)), id});
}

/// Appends a row for every flagged catalogue item to the copy and refreshes the rows already linked.
int AppendMissingMatl(Connection& matl, Connection& copy, const Rows& catalogue, const PartsLookups& parts,
                      Progress* progress) {
    // Several rows may carry the same list number, one for each item that it serves, so each
    // number has a list of IDs. It is read before the loop and therefore holds none of the rows
    // appended below.
    QHash<QString, QList<int>> rowsOf;
    for (const Row& row : copy.Query("SELECT ID, PartNumber FROM tblASParts"))
        rowsOf[ListNoKey(row, "PartNumber")].append(row.Get("ID").ToInt());
    int count = 0;
    for (const Row& item : catalogue) {
        const QString listNo = item.Trimmed("ListNo");
        if (progress)
            Tell(progress, 2, "ListNo: " + listNo);
        if (item.Get("KVDBMissing").ToBool()) {
            const QString abbr = item.Trimmed("Abbr");
            const QString sizeText = SizesToPartsText(SizesOf(item));
            // The new row has no ItemCode, because no item of the parts catalogue is linked to it,
            // and so BadItemCodeItemSize is set from the start. Its size is still looked up by
            // text and is -1 when the size table lacks it.
            copy.Execute(
                "INSERT INTO tblASParts (PartNumber, Abbreviation, ItemSize, BadItemCodeItemSize, KorvelFinish,"
                " KorvelDescription, KorvelCategory, KorvelSize) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {listNo, abbr, parts.SizeIdOf(sizeText), true, item.Trimmed("Finish"), item.Trimmed("AbbrDesc"),
                 item.Trimmed("GroupName"), sizeText});
            ++count;
            if (progress)
                Tell(progress, 3, QString("%1 found").arg(count));
        } else {
            for (const int id : rowsOf.value(ListNoKey(item, "ListNo")))
                WriteCatalogueData(copy, item, id);
        }
    }
    matl.Execute("UPDATE Matl SET KVDBMissing = ? WHERE KVDBMissing", {false});  // each one flagged was appended
    return count;
}

}  // namespace

// Turns the catalogue's short decimals into the fractions of the size table, where ".2" stands for
// a quarter and ".7" for three quarters. The ending is swapped and the whole inches before it
// stay: "1.2" gives "1¼", "2.5" gives "2½", and "2" comes back as it is.
QString DecimalToFractionSize(const QString& size) {
    const QString text = size.trimmed();
    static const std::vector<SizeRule> kEndings{{".2", "¼"}, {".5", "½"}, {".7", "¾"}, {".38", "3/8"}};
    for (const SizeRule& rule : kEndings)
        if (text.endsWith(rule.match))
            return text.chopped(rule.match.size()) + rule.replacement;
    // These are matched against the whole text, not its ending: ".31" becomes "5/16", while "1.31"
    // stays unchanged.
    static const QHash<QString, QString> kWhole{{".6", "5/8"}, {".31", "5/16"}, {".88", "7/8"}};
    return kWhole.value(text, text);
}

// The way back for one size: "1½" gives "1.5" and "5/8" gives ".6". The text is searched for the
// fraction, but the length is cut from its end, so the fraction has to be the last thing in it,
// with no blank after it.
QString FractionToDecimalSize(const QString& size) {
    static const std::vector<SizeRule> kContained{{"¼", ".2"}, {"½", ".5"}, {"¾", ".7"}, {"3/8", ".38"}, {"5/8", ".6"}};
    for (const SizeRule& rule : kContained)
        if (size.contains(rule.match))
            return size.chopped(rule.match.size()) + rule.replacement;
    static const QHash<QString, QString> kWhole{{"5/16", ".31"}, {"7/8", ".88"}};
    return kWhole.value(size, size);
}

// Joins the sizes up to the first empty one, so {"2", "1.5", "", ""} gives "2 x 1½" and a size
// behind a gap is ignored. The result is the key for SizeIdOf, so the separator and fractions must
// match the texts of tblSizeTable to the letter.
QString SizesToPartsText(const std::array<QString, 4>& sizes) {
    QString text;
    for (const QString& size : sizes) {
        const QString trimmed = size.trimmed();
        if (trimmed.isEmpty())
            break;
        text += (text.isEmpty() ? QString() : QString(" x ")) + DecimalToFractionSize(trimmed);
    }
    return text;
}

// Splits what SizesToPartsText joins: "2 x 1½" gives "2", "1.5" and two empty places, with a count
// of 2. An empty text has a count of 0, and anything after a fourth size is dropped.
PartsSizes PartsTextToSizes(const QString& text) {
    PartsSizes result;
    QString rest = text;
    for (int place = 0; place < 4; ++place) {
        const qsizetype cut = rest.indexOf(" x ");
        result.sizes[place] = FractionToDecimalSize(cut < 0 ? rest : rest.left(cut));
        // Skips the three characters of " x ". After the last size the rest is empty, so the
        // remaining places are filled with empty texts.
        rest = cut < 0 ? QString() : rest.mid(cut + 3);
        if (!result.sizes[place].isEmpty())
            result.count = place + 1;
    }
    return result;
}

// Returns nothing when the catalogue can be used. The checks run from the cheapest up, and a
// missing file gets its own message, while a protected and an unreadable one share theirs.
std::optional<KvdbProblem> CheckPartsCatalogue(const QString& folder, const QString& password) {
    const QString path = FolderOf(folder) + kPartsFileName;
    if (!FileExists(path))
        return KvdbProblem{"Could not locate Parts.mdb file:\r\n" + ShownPath(path), "FILE NOT FOUND"};
    const KvdbProblem unreadable{"Could not Open Parts.mdb file:\r\n" + ShownPath(path), "FILE PROBLEM"};
    if (IsPasswordProtected(path, password))
        return unreadable;
    try {
        // Fetches no rows, yet still fails if the file cannot be opened or the table or one of the
        // two columns is missing.
        Connection(path, OpenMode::ReadOnly).Query("SELECT ItemCode, ItemSize FROM tblItemDetail WHERE 1 = 0");
    } catch (const Error&) {
        return unreadable;
    }
    return std::nullopt;
}

// Reads both tables in full to apply a single change, which suits one edited row. A loop should
// keep one LinkTable instead, as the functions below do. No transaction is opened here, so the
// caller decides what the change is committed with.
void ApplyLinkRule(Connection& kvdb, int itemCode, int itemSize, const QString& listNo, int id) {
    LinkTable(kvdb).Apply(itemCode, itemSize, listNo, id);
}

// Brings in each item and size of the parts catalogue: a known pair has its row refreshed, a new
// pair gets a row. List numbers are not chosen here, only carried over into tblLINK. The parts
// catalogue is read in full before the transaction starts, so a failure to read it comes before
// anything is written.
PartsUpdate UpdateFromParts(Connection& kvdb, Connection& parts, bool markObsolete, Progress* progress) {
    const PartsLookups lookups(parts);
    const Rows items = parts.Query(
        "SELECT d.ItemCode, d.ItemSize, i.Description, i.CategoryID, i.SubCategoryID, i.SubTypeID,"
        " ff.FinishID, ff.FinishName FROM tblItemDetail d LEFT JOIN tblItem i ON d.ItemCode = i.ItemCode"
        " LEFT JOIN tblItemFitting f ON d.ItemCode = f.ItemCode"
        " LEFT JOIN tblLUFittingFinish ff ON f.FinishID = ff.FinishID ORDER BY d.ItemCode, d.ItemSize");
    Transaction transaction(kvdb);
    // Each row starts at -1; below, a row found again gets 1 and a new one gets 0. What still has
    // -1 after the run was not reached from the parts catalogue. Without `markObsolete` the rows
    // not reached keep their earlier status.
    if (markObsolete)
        kvdb.Execute("UPDATE tblASParts SET PartsStatus = -1");
    LinkTable links(kvdb);
    struct Existing {
        // Is -1 for a pair that was inserted during this run.
        int id;
        QString listNo;
    };
    QHash<qint64, Existing> existing;  // Presence is judged against every row, whatever the window shows.
    // An item entered twice is the row that the editor lists first, whose link the derived table keeps.
    for (const Row& row :
         kvdb.Query("SELECT ID, ItemCode, ItemSize, PartNumber FROM tblASParts ORDER BY ItemCode, ItemSize, ID"))
        if (!existing.contains(ItemKeyOf(row)))
            existing.insert(ItemKeyOf(row), {row.Get("ID").ToInt(), row.Trimmed("PartNumber")});
    PartsUpdate update;
    for (const Row& item : items) {
        const int code = item.Get("ItemCode").ToInt();
        const int size = item.Get("ItemSize").ToInt();
        if (progress) {
            Tell(progress, 2, QString("ItemCode: %1, ItemSize: %2").arg(code).arg(size));
            Tell(progress, 3, QString("%1 checked  %2 added.").arg(update.done + 1).arg(update.added));
        }
        ++update.done;
        const int category = item.Get("CategoryID").ToInt();
        // The order is that of the columns from CategoryID to FinishName in both statements below,
        // so a change here has to be made in both of them.
        const Params values{category,
                            lookups.categories.value(category),
                            item.Get("SubCategoryID"),
                            item.Get("SubTypeID"),
                            lookups.DescriptionOf(category, code, item),
                            lookups.FinishOf(category, code, item)};
        const auto found = existing.constFind(PairKey(code, size));
        // If the joins give pair (42, 3) twice, the first pass inserts it and notes id -1, and the
        // second stops here. It still counts as checked, but is neither inserted again nor counted
        // as added.
        if (found != existing.constEnd() && found->id < 0)
            continue;
        if (found != existing.constEnd()) {
            Params params = values;
            params.insert(params.end(), {1, found->id});
            kvdb.Execute(
                "UPDATE tblASParts SET CategoryID = ?, Category = ?, SubCategoryID = ?, SubTypeID = ?,"
                " Description = ?, FinishName = ?, PartsStatus = ? WHERE ID = ?",
                params);
            // The row's own link has not changed, but writing it again puts tblLINK right where it
            // differed or had no row for the pair.
            links.Apply(code, size, found->listNo, found->id);
            continue;
        }
        // Unlike the update, the insert lists code, size and status first, so the shared values
        // follow them.
        Params params{code, size, 0};
        params.insert(params.end(), values.begin(), values.end());
        kvdb.Execute(
            "INSERT INTO tblASParts (ItemCode, ItemSize, PartsStatus, CategoryID, Category, SubCategoryID,"
            " SubTypeID, Description, FinishName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            params);
        links.Apply(code, size, {});                     // a link left by a deleted row of the item no longer stands
        existing.insert(PairKey(code, size), {-1, {}});  // a repeated pair finds its row just written
        ++update.added;
    }
    transaction.Commit();
    return update;
}

// Flags the items of Matl that no KVDB row links to. The result counts all that are missing now,
// including those flagged by an earlier run, although only changed flags are written.
int FlagMissingMatl(const TModDB& db, Connection& matl, Connection& kvdb, Progress* progress) {
    const MaterialSettings& settings = db.Material();
    QSet<QString> linked;
    for (const Row& row : kvdb.Query("SELECT DISTINCT PartNumber FROM tblASParts"))
        linked.insert(ListNoKey(row, "PartNumber"));
    Transaction transaction(matl);
    int found = 0;
    Flags flags;  // only the rows whose flag changes are written
    for (const Row& item :
         matl.Query("SELECT ID, ListNo, PNGroupName, Finish, KVDBMissing FROM Matl ORDER BY ListNo")) {
        if (progress)
            Tell(progress, 2, item.Get("ListNo").ToText());
        const QString group = item.Trimmed("PNGroupName");
        // Items of these groups are not expected to have a link. They are never counted as
        // missing, and a flag left on one of them is cleared. Of the default outlet group only the
        // galvanized items are passed over; its others are checked like the rest.
        const bool skipped = group == "00" || group == settings.endOpGroup || group == settings.miscGroupPN ||
                             (group == settings.defaultOutletGroupPN && item.Trimmed("Finish") == kGalvanized);
        const bool missing = !skipped && !linked.contains(ListNoKey(item, "ListNo"));
        flags.Note(item, "KVDBMissing", missing);
        if (!missing)
            continue;
        ++found;
        if (progress)
            Tell(progress, 3, QString("%1 found").arg(found));
    }
    flags.Write(matl, "UPDATE Matl SET KVDBMissing = ?");
    transaction.Commit();
    return found;
}

// Gives the sizes of one item code the list numbers that `abbr` has for them. A size is looked up
// by abbreviation, sizes and finish, and the result counts the rows whose list number became
// another one.
int SetItemCodeAbbr(const TModDB& db, Connection& kvdb, Connection* matl, const QString& abbr, int itemCode,
                    Progress* progress) {
    const Rows rows = kvdb.Query(
        "SELECT tblASParts.ID, tblASParts.ItemSize, tblASParts.PartNumber, tblASParts.FinishName,"
        " tblSizeTable.ImperialSize FROM tblASParts LEFT JOIN tblSizeTable ON tblASParts.ItemSize = tblSizeTable.SizeID"
        // A size ignored for good carries no link.
        " WHERE tblASParts.ItemCode = ? AND NOT tblASParts.Ignore ORDER BY tblSizeTable.SizeID",
        {itemCode});
    Transaction transaction(kvdb);
    Params linked;
    LinkTable links(kvdb);
    int changed = 0;
    int checked = 0;
    for (const Row& row : rows) {
        if (progress)
            Tell(progress, 3, QString("Checked %1 items").arg(++checked));
        const PartsSizes sizes = PartsTextToSizes(row.Get("ImperialSize").ToText());
        QString finish = row.Trimmed("FinishName");
        // A row with no finish, or with this one, is looked up as black, and "Black" is then also
        // what KorvelFinish stores.
        if (finish.isEmpty() || finish == "Primed/Pai")
            finish = "Black";
        // The sizes of the item found, which its row describes.
        std::array<QString, 4> found = sizes.sizes;
        QString listNo = db.Materials().GetMatlListNoOf({abbr, found[0], found[1], found[2], found[3], finish});
        // The second search runs only if the first found nothing and the text names a single size.
        // Otherwise the count stays 0 and the block below is skipped; an abbreviation with one
        // size has been tried already.
        const int abbrSizes = listNo.isEmpty() && sizes.count == 1 ? db.Abbrs().GetAbbrNoSizes(abbr) : 0;
        if (abbrSizes >= 2 && abbrSizes <= 4) {
            // The one size in each of the abbreviation's places: a tee of three equal sizes.
            const QString only = sizes.sizes[0];
            // For the size "2", an abbreviation of three sizes is searched as {"2", "2", "2", ""}
            // and one of two sizes as {"2", "2", "", ""}. `found` keeps these places so that
            // KorvelSize describes the item that was matched, not the single size of the parts
            // catalogue.
            found = {only, only, abbrSizes >= 3 ? only : QString(), abbrSizes >= 4 ? only : QString()};
            listNo = db.Materials().GetMatlListNoOf({abbr, found[0], found[1], found[2], found[3], finish});
        }
        const int size = row.Get("ItemSize").ToInt();
        const QString old = row.Trimmed("PartNumber");
        if (listNo.isEmpty()) {
            // A row that already has a link keeps it, along with its other data, when this
            // abbreviation has nothing for its size. Only a row without one is marked as bad and
            // has its leftovers cleared.
            if (!old.isEmpty())
                continue;
            kvdb.Execute(
                "UPDATE tblASParts SET PartNumber = '', Abbreviation = '', BadListNo = ?, KorvelFinish = '',"
                " KorvelDescription = '', KorvelCategory = '', KorvelSize = '' WHERE ID = ?",
                {true, row.Get("ID")});
            // With no link of its own, this row leaves the pair with the link of another row that
            // has one, or else with a blank.
            links.Apply(itemCode, size, {}, row.Get("ID").ToInt());
            continue;
        }
        // An equal list number is not counted, but the row is still written below, which refreshes
        // its finish, description, group and size from the catalogue.
        if (listNo != old)
            ++changed;
        if (progress)
            Tell(progress, 2, QString("Changed %1 items").arg(changed));
        kvdb.Execute(
            "UPDATE tblASParts SET PartNumber = ?, Abbreviation = ?, BadListNo = ?, KorvelFinish = ?,"
            " KorvelDescription = ?, KorvelCategory = ?, KorvelSize = ? WHERE ID = ?",
            {listNo, abbr, false, finish, db.Abbrs().GetAbbrDescTrimmed(abbr), db.Assemblies().GetAbbrGroupName(abbr),
             SizesToPartsText(found), row.Get("ID")});
        links.Apply(itemCode, size, listNo, row.Get("ID").ToInt());
        linked.push_back(listNo);
    }
    transaction.Commit();
    // Comes after the commit, so no flag is cleared for a link that was not stored. The list also
    // holds links that were already right, whose flags may be out of date.
    ClearMissingFlags(matl, linked);
    return changed;
}

// Spreads one abbreviation over all sizes of each item code. The first one met in size order wins:
// if sizes 3, 4 and 5 of a code have none, "EL" and "TEE", the code is set once, with "EL". The
// rows are read beforehand, so abbreviations written along the way do not affect the choice.
int AddAllKorvelData(const TModDB& db, Connection& kvdb, Connection* matl, Progress* progress) {
    const Rows rows = kvdb.Query(
        "SELECT ItemCode, ItemSize, Abbreviation FROM tblASParts WHERE ItemCode IS NOT NULL ORDER BY ItemCode, "
        "ItemSize");
    Transaction transaction(kvdb);
    int set = 0;
    int checked = 0;
    QSet<int> done;
    for (const Row& row : rows) {
        const int code = row.Get("ItemCode").ToInt();
        if (progress) {
            Tell(progress, 2, QString("ItemCode: %1, ItemSize: %2").arg(code).arg(row.Get("ItemSize").ToInt()));
            Tell(progress, 3, QString("%1 checked, %2 set").arg(++checked).arg(set));
        }
        const QString abbr = row.Trimmed("Abbreviation");
        if (!abbr.isEmpty() && !done.contains(code)) {
            done.insert(code);
            // This call opens a transaction of its own within the one above, so the connection has
            // to allow nesting. Matl is passed as null because nothing is final until the outer
            // commit; the flags are cleared in one go after it.
            set += SetItemCodeAbbr(db, kvdb, nullptr, abbr, code);
        }
    }
    transaction.Commit();
    if (matl) {
        Params linked;
        // Takes every link in the table, not just those set in this run, so a flag left behind by
        // an earlier link is cleared as well.
        for (const Row& row : kvdb.Query("SELECT DISTINCT PartNumber FROM tblASParts WHERE PartNumber <> ''"))
            linked.push_back(row.Get("PartNumber"));
        ClearMissingFlags(matl, linked);
    }
    return set;
}

// Replaces tblKVParts with a fresh copy of the material catalogue. Emptying, filling and stamping
// the date share one transaction, so the table is not left empty or half filled. The result is the
// number of catalogue items; `count` serves the progress lines alone.
int PopulateKvParts(const TModDB& db, Connection& matl, Connection& kvdb, Connection& parts, Progress* progress) {
    const PartsLookups lookups(parts);
    const Rows catalogue = CatalogueRows(matl);
    Transaction transaction(kvdb);
    kvdb.Execute("DELETE FROM tblKVParts");
    int count = 0;
    for (const Row& item : catalogue) {
        if (progress) {
            Tell(progress, 2, "ListNo: " + item.Get("ListNo").ToText());
            Tell(progress, 3, QString("%1 included").arg(++count));
        }
        const std::array<QString, 4> sizes = SizesOf(item);
        // Two spellings of the same sizes are stored: this one, in the manner of the size table,
        // also finds the size id, while KorvelSize gets the short pipe description.
        const QString text = SizesToPartsText(sizes);
        kvdb.Execute(
            "INSERT INTO tblKVParts (ListNo, Abbr, Description, Size1, Size2, Size3, Size4, ItemSize, ImperialSize,"
            " KorvelSize, Finish, GroupName, Kind, Type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {item.Get("ListNo"), item.Get("Abbr"), item.Get("AbbrDesc"), item.Get("Size1"), item.Get("Size2"),
             item.Get("Size3"), item.Get("Size4"), lookups.SizeIdOf(text), text,
             PipeDescriptionShort(sizes[0], sizes[1], sizes[2], sizes[3]), item.Get("Finish"), item.Get("GroupName"),
             item.Get("Kind"), item.Get("Type")});
    }
    kvdb.Execute("UPDATE tblVersion SET UpdatedTblKVPartsDate = ?", {DateTimeOf(db.context.clock.Now())});
    transaction.Commit();
    return static_cast<int>(catalogue.size());
}

// Marks the rows whose list number is blank or not in Matl, and returns how many there are in all,
// not how many flags changed.
int FlagBadListNo(const TModDB& db, Connection& kvdb, Progress* progress) {
    QSet<QString> listNos;
    for (const Row& row : db.Files().matl->Query("SELECT ListNo FROM Matl"))
        listNos.insert(ListNoKey(row, "ListNo"));
    Transaction transaction(kvdb);
    int count = 0;
    Flags flags;
    for (const Row& row :
         kvdb.Query("SELECT ID, ItemCode, PartNumber, BadListNo FROM tblASParts ORDER BY PartNumber")) {
        const QString listNo = row.Trimmed("PartNumber");
        if (progress)
            Tell(progress, 2, "ItemCode: " + row.Get("ItemCode").ToText() + "  ListNo: " + listNo);
        const bool bad = listNo.isEmpty() || !listNos.contains(ListNoKey(row, "PartNumber"));
        flags.Note(row, "BadListNo", bad);
        if (!bad)
            continue;
        ++count;
        if (progress)
            Tell(progress, 3, QString("Bad ListNo values: %1").arg(count));
    }
    flags.Write(kvdb, "UPDATE tblASParts SET BadListNo = ?");
    transaction.Commit();
    return count;
}

int FlagBadItemCode(Connection& kvdb, Connection& parts, Progress* progress) {
    const PartsLookups lookups(parts);
    Transaction transaction(kvdb);
    int count = 0;
    Flags flags;
    for (const Row& row : kvdb.Query("SELECT ID, ItemCode, ItemSize, Ignore, BadItemCodeItemSize FROM tblASParts ORDER "
                                     "BY ItemCode, ItemSize")) {
        if (progress)
            Tell(progress, 2, "ItemCode: " + row.Get("ItemCode").ToText() + ", Size: " + row.Get("ItemSize").ToText());
        // The null test comes first because a missing item code must count as bad whatever number
        // its key would be made from.
        const bool bad = row.IsNull("ItemCode") || !lookups.itemSizes.contains(ItemKeyOf(row));
        flags.Note(row, "BadItemCodeItemSize", bad);
        // An ignored row gets its flag like the others but is left out of the result, so the count
        // can be lower than the number of flagged rows.
        if (bad && !row.Get("Ignore").ToBool())
            ++count;
    }
    flags.Write(kvdb, "UPDATE tblASParts SET BadItemCodeItemSize = ?");
    transaction.Commit();
    return count;
}

// Counts the rows at the moment of the call, for the refusals of RemoveItemsNotInParts, which are
// made before anything is deleted.
QString RowsKeptNote(Connection& kvdb) {
    return QString("Nothing was removed: all %1 items of the KVDB table would have gone.")
        .arg(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt());
}

PartsRemoval RemoveItemsNotInParts(Connection& kvdb, Connection& parts, Progress* progress) {
    // Kept outside the try block so that only a failure to read the parts catalogue becomes a
    // refusal; an error while deleting goes to the caller.
    std::optional<PartsLookups> lookups;
    try {
        lookups.emplace(parts);
    } catch (const Error&) {
        return {.refusal =
                    KvdbProblem{"Could not read the items of Parts.mdb.\r\n" + RowsKeptNote(kvdb), "FILE PROBLEM"}};
    }
    // With an empty set, every row below would look unknown and the whole table would be deleted,
    // so a catalogue without items is refused just like an unreadable one.
    if (lookups->itemSizes.isEmpty())
        return {.refusal = KvdbProblem{"Parts.mdb has no items.\r\n" + RowsKeptNote(kvdb), "Process not completed"}};
    Transaction transaction(kvdb);
    Params removed;
    for (const Row& row : kvdb.Query("SELECT ID, ItemCode, ItemSize FROM tblASParts ORDER BY ItemCode, ItemSize")) {
        if (progress)
            Tell(progress, 2, "ItemCode: " + row.Get("ItemCode").ToText() + ", Size: " + row.Get("ItemSize").ToText());
        // A row without an item code is removed too, even if it carries a list number.
        if (lookups->itemSizes.contains(ItemKeyOf(row)) && !row.IsNull("ItemCode"))
            continue;
        removed.push_back(row.Get("ID"));
    }
    // The delete has no values to set, so its only parameters are the IDs. When nothing is to go,
    // no statement is run.
    ForRowsOf(kvdb, "DELETE FROM tblASParts", {}, removed);
    transaction.Commit();
    return {.removed = static_cast<int>(removed.size())};
}

// Makes tblLINK again from the list numbers in tblASParts, and on the way puts right each
// abbreviation that differs from the one Matl has for the list number.
void VerifyAndRebuildLinks(const TModDB& db, Connection& kvdb, Progress* progress) {
    QHash<QString, QString> abbrOf;
    for (const Row& row : db.Files().matl->Query("SELECT ListNo, Abbr FROM Matl"))
        abbrOf.insert(ListNoKey(row, "ListNo"), row.Trimmed("Abbr"));
    Transaction transaction(kvdb);
    // Has to come before LinkTable is made, so that it starts with no known pairs. The first link
    // of each pair is then inserted; made earlier, it would send updates to rows that are gone.
    kvdb.Execute("DELETE FROM tblLink");
    LinkTable links(kvdb);
    const Rows rows = kvdb.Query(
        "SELECT ID, ItemCode, ItemSize, PartNumber, Abbreviation FROM tblASParts ORDER BY ItemCode, ItemSize");
    int n = 0;
    for (const Row& row : rows) {
        const QString listNo = row.Trimmed("PartNumber");
        if (progress) {
            Tell(progress, 2,
                 "Item Code: " + row.Get("ItemCode").ToText() + " ItemSize: " + row.Get("ItemSize").ToText() +
                     "  ListNo: " + listNo);
            Tell(progress, 3, QString("  %1 of %2").arg(++n).arg(rows.size()));
        }
        // A list number that Matl does not have leaves the stored abbreviation alone, since there
        // is nothing to correct it by.
        const auto abbr = abbrOf.constFind(ListNoKey(row, "PartNumber"));
        if (abbr != abbrOf.constEnd() && *abbr != row.Trimmed("Abbreviation"))
            kvdb.Execute("UPDATE tblASParts SET Abbreviation = ? WHERE ID = ?", {*abbr, row.Get("ID")});
        // The table starts empty, so an unlinked row has nothing to clear but the link of its item entered again.
        if (!listNo.isEmpty())
            links.Apply(row.Get("ItemCode").ToInt(), row.Get("ItemSize").ToInt(), listNo, row.Get("ID").ToInt());
    }
    transaction.Commit();
}

namespace {

/// The rows of an item code, or of none.
QString ItemCodeIs(const Value& itemCode) {
    // In SQL "= NULL" matches no row, so rows without a code need a condition of their own. That
    // one has no placeholder, and callers must then pass no parameter for it.
    return itemCode.IsNull() ? QString("ItemCode IS NULL") : QString("ItemCode = ?");
}

}  // namespace

void ClearItemCodeLinks(Connection& kvdb, const Value& itemCode, Progress* progress) {
    const Params params = itemCode.IsNull() ? Params{} : Params{itemCode};
    Transaction transaction(kvdb);
    // Read once for both uses: the sizes shown as progress and the pairs whose links are cleared
    // further down.
    const Rows rows = kvdb.Query(
        "SELECT ItemCode, ItemSize FROM tblASParts WHERE " + ItemCodeIs(itemCode) + " ORDER BY ItemSize", params);
    for (const Row& row : rows)
        Tell(progress, 1, row.Get("ItemSize").ToText());
    // The three new values belong to the SET part and so come before the item code of the
    // condition, which is absent for null.
    Params update{QString(), QString(), true};
    update.insert(update.end(), params.begin(), params.end());
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ?, Abbreviation = ?, BadListNo = ? WHERE " + ItemCodeIs(itemCode),
                 update);
    // Must be made after the update. Made before it, carriers_ would still hold the old list
    // numbers, and Apply, called here without a row ID, would find them and write the old link
    // back.
    LinkTable links(kvdb);
    for (const Row& row : rows)
        links.Apply(row.Get("ItemCode").ToInt(), row.Get("ItemSize").ToInt(), {});
    transaction.Commit();
}

// Deletes the rows of one item code, or those without a code. tblLINK is not touched here;
// VerifyAndRebuildLinks makes it again from the rows that are left.
void DeleteItemCode(Connection& kvdb, const Value& itemCode, Progress* progress) {
    const Params params = itemCode.IsNull() ? Params{} : Params{itemCode};
    Transaction transaction(kvdb);
    // The sizes are listed before the delete, while there are still rows to read them from.
    for (const Row& row :
         kvdb.Query("SELECT ItemSize FROM tblASParts WHERE " + ItemCodeIs(itemCode) + " ORDER BY ItemSize", params))
        Tell(progress, 1, row.Get("ItemSize").ToText());
    kvdb.Execute("DELETE FROM tblASParts WHERE " + ItemCodeIs(itemCode), params);
    transaction.Commit();
}

// Writes a copy of the KVDB that holds only linked rows, plus a row for each material item without
// a link. The work is done on a pending file, and the target's path is returned once that is
// committed. The flags in Matl are the list of items to append.
std::optional<QString> ExportReducedKvdb(const TModDB& db, Connection& matl, Connection& kvdb, Connection& parts,
                                         const QString& folder, Progress* progress) {
    const QString target = FolderOf(folder) + kKvdbFileName;
    // The open KVDB cannot be its own export target; the empty result tells the caller that
    // nothing was done.
    if (IsSameFile(target, kvdb.Path()))
        return std::nullopt;
    const PartsLookups lookups(parts);
    Tell(progress, 1, "Examining missing matl data in KVDB . .");
    FlagMissingMatl(db, matl, kvdb, progress);
    // Has to follow FlagMissingMatl, because AppendMissingMatl decides by the KVDBMissing values
    // in these rows.
    const Rows catalogue = CatalogueRows(matl);
    Tell(progress, 1, "Copying file . .");
    std::optional<PendingFile> pending;
    try {
        pending.emplace(target);
        WriteDatabaseInto(kvdb, pending->Path(), target);
    } catch (const Error& error) {
        throw KvdbExportError(
            {"Could not copy " + ShownPath(kvdb.Path()) + " to " + ShownPath(target) + ":\r\n" + MessageOf(error),
             "FILE PROBLEM"});
    }
    // Covers the clearing of the flags in AppendMissingMatl. It is committed only when the copy is
    // complete, so an export that fails on the way does not lose track of which items are missing.
    Transaction flags(matl);
    {
        // The block closes the connection to the pending file before the file is committed; it
        // should not be open while it takes the target's place.
        std::optional<Connection> opened;
        try {
            opened.emplace(pending->Path());
            opened->Query("SELECT ID FROM tblASParts WHERE 1 = 0");
        } catch (const Error&) {
            throw KvdbExportError({"Could not Open " + target + " file", "FILE PROBLEM"});
        }
        Connection& copy = *opened;
        Tell(progress, 1, "Clearing out blank ListNo items . .");
        // Comes before the appending, so that the copy ends up with the linked rows and the
        // appended ones alone.
        copy.Execute("DELETE FROM tblASParts WHERE PartNumber IS NULL OR LENGTH(PartNumber) = 0");
        {
            Tell(progress, 1, "Adding Matl.mdb ListNo items . .");
            Transaction transaction(copy);
            AppendMissingMatl(matl, copy, catalogue, lookups, progress);
            transaction.Commit();
        }
        Tell(progress, 1, "Resetting files . .");
        Tell(progress, 2, {});
        // Gives back the space of the deleted rows. VACUUM cannot run inside a transaction, so the
        // one on the copy is committed and closed by the inner block first.
        copy.ExecuteNative("VACUUM");
    }
    flags.Commit();
    pending->Commit();
    Tell(progress, 1, "Completed");
    return target;
}

}  // namespace korvel
