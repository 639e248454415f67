/*
 * Builds two kinds of database file from fixed SQL scripts: a link file and a parts catalogue.
 * Each script goes to `CreateDatabase` as one string, its statements parted by semicolons. Only
 * the catalogue has a second step, which opens the new file again to add the caller's size texts.
 */
#include "kit/kvdb_files.h"

#include <QStringList>

#include "platform/db/connection.h"
#include "platform/db/database_file.h"

namespace korvel {

// `tblVersion` gets its row here with both dates NULL, so a plain UPDATE has a row to change. The
// other tables start empty.
void MakeKvdbFile(const QString& path) {
    CreateDatabase(path,
                   "CREATE TABLE tblASParts (ID COUNTER, ItemCode INTEGER, ItemSize INTEGER,"
                   " PartNumber TEXT(50), Abbreviation TEXT(50), Description TEXT(255), FinishName TEXT(50),"
                   " Category TEXT(50), CategoryID INTEGER, SubCategoryID INTEGER, SubTypeID INTEGER,"
                   " PartsStatus INTEGER, Ignore YESNO, BadListNo YESNO, BadItemCodeItemSize YESNO,"
                   " DupItemCodeItemSize YESNO, KorvelFinish TEXT(50), KorvelDescription TEXT(255),"
                   " KorvelCategory TEXT(50), KorvelSize TEXT(50));"
                   "CREATE TABLE tblSizeTable (SizeID INTEGER, ImperialSize TEXT(50));"
                   "CREATE TABLE tblLINK (ItemCode INTEGER, ItemSize INTEGER, ListNo TEXT(50));"
                   "CREATE TABLE tblVersion (ReleaseDate DATETIME, UpdatedTblKVPartsDate DATETIME);"
                   "INSERT INTO tblVersion VALUES (NULL, NULL);"
                   "CREATE TABLE tblKVParts (ListNo TEXT(50), Abbr TEXT(50), Description TEXT(255), Size1 TEXT(50),"
                   " Size2 TEXT(50), Size3 TEXT(50), Size4 TEXT(50), ItemSize INTEGER, ImperialSize TEXT(50),"
                   " KorvelSize TEXT(50), Finish TEXT(50), GroupName TEXT(50), Kind TEXT(50), Type TEXT(50))");
}

// Only the category and finish tables are filled by the script; items, their details and
// subcategories are left for the caller to insert. Finish IDs repeat between the lookup tables: 1
// is 'Plain' for fittings, 'Blk' for pipe and 'Chrome' for heads, so an ID has meaning only with
// its own table. The pipe table also calls its text column `Finish`, where the other two say
// `FinishName`.
void MakePartsCatalogue(const QString& path, const QStringList& sizeTexts) {
    CreateDatabase(path,
                   "CREATE TABLE tblItemDetail (ItemCode INTEGER, ItemSize INTEGER);"
                   "CREATE TABLE tblItem (ItemCode INTEGER, Description TEXT(255), CategoryID INTEGER,"
                   " SubCategoryID INTEGER, SubTypeID INTEGER);"
                   "CREATE TABLE tblSizeTable (SizeID INTEGER, ImperialSize TEXT(50));"
                   "CREATE TABLE tblItemFitting (ItemCode INTEGER, FinishID INTEGER);"
                   "CREATE TABLE tblLUFittingFinish (FinishID INTEGER, FinishName TEXT(50));"
                   "CREATE TABLE tblCategory (CategoryID INTEGER, Category TEXT(50));"
                   "CREATE TABLE tblCatType (CategoryID INTEGER, CatTypeID INTEGER);"
                   "CREATE TABLE tblSubCategory (CategoryID INTEGER, CatTypeID INTEGER, SubCategoryID INTEGER,"
                   " SubCategory TEXT(50));"
                   "CREATE TABLE tblSubType (CategoryID INTEGER, SubTypeID INTEGER, SubType TEXT(50));"
                   "CREATE TABLE tblItemSprinkler (ItemCode INTEGER, FinishID INTEGER);"
                   "CREATE TABLE tblLUHeadFinish (FinishID INTEGER, FinishName TEXT(50));"
                   "CREATE TABLE tblItemPipe (ItemCode INTEGER, FinishID INTEGER, StickLength DOUBLE);"
                   "CREATE TABLE tblLUPipeFinish (FinishID INTEGER, Finish TEXT(50));"
                   "CREATE TABLE tblsubSprinkler (ItemCode INTEGER, ItemSize INTEGER);"
                   "CREATE TABLE tblSubSize (SizeID INTEGER, FormatID INTEGER, IsMetric YESNO);"
                   "INSERT INTO tblCategory VALUES (1, 'Fittings'), (7, 'Pipe'), (9, 'Sprinklers');"
                   "INSERT INTO tblLUFittingFinish VALUES (1, 'Plain'), (2, 'Galvanized');"
                   "INSERT INTO tblLUPipeFinish VALUES (1, 'Blk'), (2, 'Galv');"
                   "INSERT INTO tblLUHeadFinish VALUES (1, 'Chrome')");
    // The tables must exist before this connection inserts into them, so it follows
    // `CreateDatabase`.
    Connection file(path);
    Transaction transaction(file);
    // IDs follow the order of the list and start at 1: {"1", "2"} gives rows (1, "1") and (2,
    // "2"). An empty list adds no rows.
    for (int id = 0; id < sizeTexts.size(); ++id)
        file.Execute("INSERT INTO tblSizeTable VALUES (?, ?)", {id + 1, sizeTexts[id]});
    // The size rows are committed together, after the last insert.
    transaction.Commit();
}

}  // namespace korvel
