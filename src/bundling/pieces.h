// The pieces of BundlingLine as a bundling window holds them: tags are given in memory, and only the rows
// that a command changed are written, in one transaction.
#pragma once

#include <QString>
#include <map>
#include <set>

#include "data/cutting/work_rows.h"

namespace korvel {

class Connection;

/// What a tag change means for the rest of the window.
struct TagChanges {
    bool tagsChanged = false;          ///< The scheduler has changes to hear of.
    bool assemblyTagsChanged = false;  ///< Only assemblies changed: the tag lists still need writing.
    bool changedForOthers = false;     ///< Other users' windows should read the table again.
    bool bundleKeysStale = false;      ///< BundleSortedLabel must be worked out again.
    bool AnyToSave() const { return tagsChanged || assemblyTagsChanged; }
};

enum class GridOrder { Label, OptimizedLabel, Entry };

/// " ORDER BY SecType, SortedLabel", as the grid query ends.
QString GridOrderBy(GridOrder order);
/// "Sorted: Label output"
QString SortCaption(GridOrder order);

struct TagCount {
    QString tag;
    int count = 0;
};

class BundlingPieces {
public:
    /// Reads every row of BundlingLine, in ID order, which is the label output order.
    void Load(Connection& job);

    Rows& All() { return rows_; }
    const Rows& All() const { return rows_; }
    /// -1 when there is no such row.
    int IndexOf(int id) const;

    /// The rows that the grid shows, as indexes into `All()`, in the grid's order.
    std::vector<int> Select(const RowFilter& section, bool untaggedOnly, GridOrder order);

    /// Gives one piece a tag. A tagged piece takes `initials` as the bundler's; an untagged piece keeps none.
    void SetTag(int index, const QString& tag, const QString& initials);
    /// Typed into an Initial cell, or by the initials click. A piece without a tag keeps no initials.
    void SetInitials(int index, const QString& initials);

    /// Writes the rows changed since the last write. Throws when the job cannot be written; the rows then stay
    /// marked, so that the next write tries them again.
    std::vector<int> Write(Connection& job);  ///< The IDs of the rows written.
    /// Marks a row for writing without touching the tag flags: for keys and weights.
    void MarkForWriting(int index) { unwritten_.insert(index); }
    bool HasUnwritten() const { return !unwritten_.empty(); }

    TagChanges changes;

    /// Keeps a count for each tag of the pieces that `section` takes, from now on up to date with every tag given.
    /// The tags are ordered as the bundle sort keys order them, letters before numbers when the shop asks so.
    void TrackCounts(const RowFilter& section, bool sortAlphaFirst = false);
    /// Those counts: the untagged first, then in natural order (BDL2 before BDL10).
    std::vector<TagCount> TrackedCounts() const;

private:
    void Changed(int index);
    void Count(const Row& row, int step);

    Rows rows_;
    std::set<int> unwritten_;
    RowFilter tracked_;
    bool sortAlphaFirst_ = false;
    std::map<QString, TagCount> counts_;  ///< By the tag's sort key.
};

/// The rows that the report, the ID sheets and the summary print: tagged pieces of the section, and only those
/// of one tag unless the Bundle filter is "ALL" (in any case). The filter is compared, never put into a query.
RowFilter OutputFilter(const RowFilter& section, const QString& tagFilter);

/// BundleSortedLabel of these rows from their tags, so that BDL2 sorts before BDL10; untagged rows get an empty
/// key. Only the rows whose key changes are marked for writing. Clears `bundleKeysStale`.
void RefreshBundleSortKeys(BundlingPieces& pieces, const RowFilter& output, bool sortAlphaFirst);

/// What Assign is given: the Bundle box, the Initials box and the Pieces box.
struct AssignValues {
    QString tag;
    QString initials;
    QString pieces;
};

/// Tags the selected rows (when more than one is selected) or the `pieces` rows of `view` from `position`
/// on, never past the last. Returns the position of the last row it tagged.
int Assign(BundlingPieces& pieces, const std::vector<int>& view, int position, const std::vector<int>& selectedIds,
           const AssignValues& values);

/// Assigns from `position` down to the last row of `view`, stepping the tag after each Pieces rows. Returns the
/// tag that would come next.
QString AutoAssign(BundlingPieces& pieces, const std::vector<int>& view, int position, const AssignValues& values);

/// The prefix with the next number after the highest that BundlingLine gives it: BDL7 in use gives BDL8.
QString NextTagForPrefix(const BundlingPieces& pieces, const QString& prefix);

/// The Pieces box: a text whose leading whole number is not positive becomes "1".
QString ValidPiecesText(const QString& text);

/// A count for each tag of these rows, the untagged first, then in natural order (BDL2 before BDL10).
std::vector<TagCount> CountByTag(const BundlingPieces& pieces, const std::vector<int>& view);

}  // namespace korvel
