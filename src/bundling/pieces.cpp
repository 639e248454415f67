/*
 * Holds the rows of BundlingLine in memory, gives them tags and initials, and writes the changed
 * ones back. Views and marks for writing are indexes into `rows_`, so they hold until the next
 * Load. Assign and AutoAssign go through SetTag, which keeps the tracked counts and the change
 * flags in step. Sort keys are not updated there: SetTag marks them stale, and
 * RefreshBundleSortKeys works them out later.
 */
#include "bundling/pieces.h"

#include <map>

#include "bundling/tag_lists.h"
#include "core/label_texts.h"
#include "core/sec_type.h"
#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {
namespace {

struct OrderText {
    const char* orderBy;
    const char* caption;
};

// Indexed by GridOrder, so the entries must stand in the enum's order. The same text ends the
// grid's query and sorts the rows in Select, which keeps the two alike.
const OrderText kOrders[] = {
    {"SecType, SortedLabel", "Sorted: Label output"},
    {"SecType, OptSortOrder, SortedLabel", "Optimized Label"},
    {"SecType, PipeSortOrder, OrigSortOrder, ID", "Sorted: Entry Order"},
};

}  // namespace

QString GridOrderBy(GridOrder order) {
    return QString(" ORDER BY ") + kOrders[static_cast<int>(order)].orderBy;
}

QString SortCaption(GridOrder order) {
    return kOrders[static_cast<int>(order)].caption;
}

void BundlingPieces::Load(Connection& job) {
    rows_ = job.Query("SELECT * FROM BundlingLine ORDER BY ID");
    // The marks are indexes into the old rows, so changes not yet written are dropped here.
    // Tracked counts are then built anew for the same section.
    unwritten_.clear();
    if (tracked_)
        TrackCounts(tracked_, sortAlphaFirst_);
}

int BundlingPieces::IndexOf(int id) const {
    // IDs rise with the index, since the rows are read in ID order.
    const auto found = std::ranges::lower_bound(rows_, id, {}, [](const Row& row) { return row[BundlingLine::ID]; });
    // The search stops at the first ID not below `id`: with IDs 3, 5 and 9, looking for 6 stops at
    // 9, and the comparison turns that into -1.
    return found != rows_.end() && (*found)[BundlingLine::ID] == id ? static_cast<int>(found - rows_.begin()) : -1;
}

std::vector<int> BundlingPieces::Select(const RowFilter& section, bool untaggedOnly, GridOrder order) {
    const RowFilter shown = [&](const Row& row) {
        return section(row) && (!untaggedOnly || row.Trimmed(BundlingLine::BundlingTag).isEmpty());
    };
    std::vector<int> view;
    // The pointers must point into `rows_` itself, since the subtraction turns them into indexes.
    for (const Row* row : SelectRows(rows_, shown, kOrders[static_cast<int>(order)].orderBy))
        view.push_back(static_cast<int>(row - rows_.data()));
    return view;
}

void BundlingPieces::TrackCounts(const RowFilter& section, bool sortAlphaFirst) {
    tracked_ = section;
    sortAlphaFirst_ = sortAlphaFirst;
    counts_.clear();
    for (const Row& row : rows_)
        Count(row, 1);
}

std::vector<TagCount> BundlingPieces::TrackedCounts() const {
    std::vector<TagCount> list;
    list.reserve(counts_.size());
    for (const auto& [key, count] : counts_)
        list.push_back(count);
    return list;
}

void BundlingPieces::Count(const Row& row, int step) {
    if (!tracked_ || !tracked_(row))
        return;
    const QString tag = row.Trimmed(BundlingLine::BundlingTag);
    // The tag is part of the key so that two tags with the same sort key keep separate counts.
    // Untagged rows have the empty key, which the map puts first.
    const QString key = tag.isEmpty() ? QString() : LabelSortKey(tag, sortAlphaFirst_) + '\x01' + tag;
    TagCount& count = counts_[key];
    count.tag = tag;
    count.count += step;
    if (count.count <= 0)
        counts_.erase(key);
}

void BundlingPieces::SetTag(int index, const QString& tag, const QString& initials) {
    Row& row = rows_.at(index);
    // The row must be taken out while it still has its old tag, and counted again once it has the
    // new one. Otherwise the old tag's count would stay too high.
    Count(row, -1);
    const QString trimmed = tag.trimmed();
    row.Set(BundlingLine::BundlingTag, trimmed);
    row.Set(BundlingLine::BinLoc, trimmed.isEmpty() ? QString() : initials.trimmed());
    Count(row, 1);
    changes.bundleKeysStale = true;
    Changed(index);
}

void BundlingPieces::SetInitials(int index, const QString& initials) {
    Row& row = rows_.at(index);
    row.Set(BundlingLine::BinLoc, row.Trimmed(BundlingLine::BundlingTag).isEmpty() ? QString() : initials.trimmed());
    Changed(index);
}

void BundlingPieces::Changed(int index) {
    (rows_[index][BundlingLine::SecType] == SecType::Assembly ? changes.assemblyTagsChanged : changes.tagsChanged) =
        true;
    changes.changedForOthers = true;
    unwritten_.insert(index);
}

std::vector<int> BundlingPieces::Write(Connection& job) {
    std::vector<int> ids;
    if (unwritten_.empty())
        return ids;
    Transaction transaction(job);
    for (const int index : unwritten_) {
        // Update works on a copy, so the rows keep their assigned marks until the commit succeeds.
        // If anything throws, those marks and `unwritten_` are still there for the next try.
        Row copy = rows_[index];
        job.Update("BundlingLine", copy);
        ids.push_back(copy[BundlingLine::ID]);
    }
    transaction.Commit();
    for (const int index : unwritten_)
        rows_[index].ClearAssigned();
    unwritten_.clear();
    return ids;
}

RowFilter OutputFilter(const RowFilter& section, const QString& tagFilter) {
    const bool all = tagFilter.compare("ALL", Qt::CaseInsensitive) == 0;
    // The captures are by value because the filter outlives this call. An empty `tagFilter` takes
    // no rows, since untagged ones are ruled out as well.
    return [section, tagFilter, all](const Row& row) {
        const QString tag = row.Trimmed(BundlingLine::BundlingTag);
        return section(row) && !tag.isEmpty() && (all || tag.compare(tagFilter.trimmed(), Qt::CaseInsensitive) == 0);
    };
}

void RefreshBundleSortKeys(BundlingPieces& pieces, const RowFilter& output, bool sortAlphaFirst) {
    Rows& rows = pieces.All();
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        Row& row = rows[index];
        const QString tag = row.Trimmed(BundlingLine::BundlingTag);
        // Tagged rows outside `output` keep the key they have, but untagged rows are cleared
        // wherever they are.
        if (!tag.isEmpty() && !output(row))
            continue;
        const QString key = tag.isEmpty() ? QString() : LabelSortKey(tag, sortAlphaFirst);
        if (row[BundlingLine::BundleSortedLabel] != key) {
            row.Set(BundlingLine::BundleSortedLabel, key);
            pieces.MarkForWriting(index);
        }
    }
    pieces.changes.bundleKeysStale = false;
}

int Assign(BundlingPieces& pieces, const std::vector<int>& view, int position, const std::vector<int>& selectedIds,
           const AssignValues& values) {
    if (view.empty() || position < 0 || position >= static_cast<int>(view.size()))
        return position;
    const QString tag = values.tag.trimmed().toUpper();
    const auto give = [&](int index) { pieces.SetTag(index, tag, values.initials); };
    // A multiple selection ignores the Pieces box and the order of `view`. IDs that are not among
    // the loaded rows are skipped.
    if (selectedIds.size() > 1) {
        for (const int id : selectedIds)
            if (const int index = pieces.IndexOf(id); index >= 0)
                give(index);
        return position;
    }
    const int last = static_cast<int>(view.size()) - 1;
    const int count = std::max(LeadingWholeNumber(values.pieces), 1);
    int at = position;
    give(view[at]);
    // With ten rows in view, position 7 and Pieces 5, positions 7, 8 and 9 are tagged and 9 is
    // returned.
    for (int more = 1; more < count && at < last; ++more)
        give(view[++at]);
    return at;
}

// Each round starts after the last row tagged, and the empty selection makes Assign go by `view`.
// Seven rows with Pieces 3 take three tags, for 3, 3 and 1 rows.
QString AutoAssign(BundlingPieces& pieces, const std::vector<int>& view, int position, const AssignValues& values) {
    AssignValues step = values;
    for (int at = position; at >= 0 && at < static_cast<int>(view.size());) {
        at = Assign(pieces, view, at, {}, step) + 1;
        step.tag = TagUp(step.tag);
    }
    return step.tag;
}

// Pieces of every section are looked at, and gaps are not filled: BDL1 and BDL7 give BDL8. A
// prefix not yet in use starts at 1.
QString NextTagForPrefix(const BundlingPieces& pieces, const QString& prefix) {
    int highest = 0;
    for (const Row& row : pieces.All()) {
        const QString tag = row.Trimmed(BundlingLine::BundlingTag);
        if (tag.startsWith(prefix, Qt::CaseInsensitive))
            highest = std::max(highest, LeadingWholeNumber(tag.mid(prefix.size())));
    }
    return prefix + QString::number(highest + 1);
}

QString ValidPiecesText(const QString& text) {
    return LeadingWholeNumber(text) > 0 ? text : QString("1");
}

// A single count of the given rows, with keys built as in Count but without the choice of letters
// first.
std::vector<TagCount> CountByTag(const BundlingPieces& pieces, const std::vector<int>& view) {
    std::map<QString, TagCount> counts;
    for (const int index : view) {
        const QString tag = pieces.All()[index].Trimmed(BundlingLine::BundlingTag);
        TagCount& count = counts[tag.isEmpty() ? QString() : LabelSortKey(tag, false) + '\x01' + tag];
        count.tag = tag;
        ++count.count;
    }
    std::vector<TagCount> list;
    for (auto& [key, count] : counts)
        list.push_back(count);
    return list;
}

}  // namespace korvel
