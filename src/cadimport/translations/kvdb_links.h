// The link database between the outside CAD program's parts catalogue and the material catalogue: the size texts
// of the two, the link-table rule, and the bulk commands that fill, check and hand out the link file. Every bulk
// command runs in one transaction on the file it writes, so a failure leaves that file as it was.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "platform/db/row.h"
#include "platform/db/value.h"
#include "platform/system/error.h"

namespace korvel {

class Connection;
class Progress;
class TModDB;

inline constexpr char kKvdbFileName[] = "KVDist.mdb";
inline constexpr char kPartsFileName[] = "Parts.mdb";

/// One size from the catalogue's decimal form ("1.2") to the CAD program's ("1¼"), and back.
QString DecimalToFractionSize(const QString& size);
QString FractionToDecimalSize(const QString& size);

/// The catalogue sizes as one size text, "2 x 1¼"; the first empty size ends it.
QString SizesToPartsText(const std::array<QString, 4>& sizes);
struct PartsSizes {
    std::array<QString, 4> sizes;
    int count = 0;  ///< The place of the last size given.
};
PartsSizes PartsTextToSizes(const QString& text);

/// A file that cannot be used, with the message and caption that say why.
struct KvdbProblem {
    QString text;
    QString caption;
};
/// The sprinklers' sub-category names of the parts catalogue, by category and sub-category: its saved query
/// "qGetCatSubCat", or the table "tblSubCategory" in a copy that lacks the query.
Rows PartsSubCategories(Connection& parts);
/// Nothing when the parts catalogue in the folder can be read with the password.
std::optional<KvdbProblem> CheckPartsCatalogue(const QString& folder, const QString& password);

/// Keeps the derived table in step after the link row `id` has been written. A row of an item entered twice that
/// carries no link leaves the derived table the link of the row that does.
void ApplyLinkRule(Connection& kvdb, int itemCode, int itemSize, const QString& listNo, int id);

// The bulk commands tell their progress on the second and third lines of the notice, when one is given.

struct PartsUpdate {
    int done = 0;   ///< Items of the parts catalogue gone through.
    int added = 0;  ///< Rows added for them.
};
/// Adds every item and size of the parts catalogue that the link table lacks and refreshes the rest. With
/// `markObsolete` every row is first marked obsolete, so that those the catalogue still offers become present.
PartsUpdate UpdateFromParts(Connection& kvdb, Connection& parts, bool markObsolete, Progress* progress = nullptr);
/// Flags the catalogue items that no link row carries; the number flagged. Writes the catalogue.
int FlagMissingMatl(const TModDB& db, Connection& matl, Connection& kvdb, Progress* progress = nullptr);
/// Links every size of an item code that the catalogue offers under the abbreviation; the number whose list
/// number changed. With `matl` the items linked lose their flag of having no link.
int SetItemCodeAbbr(const TModDB& db, Connection& kvdb, Connection* matl, const QString& abbr, int itemCode,
                    Progress* progress = nullptr);
/// Links every item code that has an abbreviation on one of its rows; the number of rows set.
int AddAllKorvelData(const TModDB& db, Connection& kvdb, Connection* matl, Progress* progress = nullptr);
/// Replaces the copy of the catalogue in the link file and stamps its date; the number copied.
int PopulateKvParts(const TModDB& db, Connection& matl, Connection& kvdb, Connection& parts,
                    Progress* progress = nullptr);

int FlagBadListNo(const TModDB& db, Connection& kvdb, Progress* progress = nullptr);
/// Counts the flagged rows that are not ignored.
int FlagBadItemCode(Connection& kvdb, Connection& parts, Progress* progress = nullptr);
/// Removes the rows whose item and size the parts catalogue lacks, rows without an item code among them. A catalogue
/// without items, or one that cannot be read, would take every row, as an update from a file cut short would: then
/// nothing is removed, and `refusal` says why and how many rows would have gone.
struct PartsRemoval {
    int removed = 0;
    std::optional<KvdbProblem> refusal;
};
PartsRemoval RemoveItemsNotInParts(Connection& kvdb, Connection& parts, Progress* progress = nullptr);
/// The line that a refused removal adds to its message.
QString RowsKeptNote(Connection& kvdb);
/// Brings each row's abbreviation in line with the catalogue and rebuilds the derived table from every row.
void VerifyAndRebuildLinks(const TModDB& db, Connection& kvdb, Progress* progress = nullptr);

/// Empties the links of every row of an item code (Null for the rows that have none), the derived table too.
/// The first line of the notice shows each row's size id.
void ClearItemCodeLinks(Connection& kvdb, const Value& itemCode, Progress* progress = nullptr);
/// Deletes every row of an item code, showing each row's size id; the derived table keeps its rows until it is
/// rebuilt.
void DeleteItemCode(Connection& kvdb, const Value& itemCode, Progress* progress = nullptr);

/// A step of the export that failed, with the message that tells it; the old export is then as it was.
struct KvdbExportError : Error {
    explicit KvdbExportError(KvdbProblem told) : Error(told.text), problem(std::move(told)) {}
    KvdbProblem problem;
};

/// Writes the reduced copy as `folder` + "KVDist.mdb": the linked rows, one row for each catalogue item that none
/// links, their catalogue data refreshed, compacted. The old copy is replaced only by a finished one. Nothing, and
/// nothing written, when that file is the master itself. Clears the flags of the items appended. A copy that cannot
/// be made or opened throws `KvdbExportError`.
std::optional<QString> ExportReducedKvdb(const TModDB& db, Connection& matl, Connection& kvdb, Connection& parts,
                                         const QString& folder, Progress* progress = nullptr);

}  // namespace korvel
