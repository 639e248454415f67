#include "platform/db/engine/snapshot.h"

#include <algorithm>
#include <utility>

#include "platform/db/engine/engine.h"
#include "platform/db/engine/file_errors.h"

namespace korvel {
namespace {

constexpr auto kByOrigin = RowWriter::Match::ByOrigin;

}  // namespace

DataSet::Snapshot::Snapshot(Connection& database, Engine& engine, const QString& editTable)
    : connection(database), engine_(engine), editTable_(editTable) {}

DataSet::Snapshot::Contents DataSet::Snapshot::Load(const QString& sql, const Params& params) {
    readVersion_ = engine_.writer.DataVersion();
    QueryResult result = engine_.Query(sql, params, {.editTable = editTable_});
    std::unordered_map<std::int64_t, RowId> knownIds;
    if (result.recordTable.compare(contents.table, Qt::CaseInsensitive) == 0) {
        for (int position = 0; position < contents.rows.Count(); ++position) {
            if (const Entry* entry = contents.rows.At(position); entry->row.Record())
                knownIds.emplace(*entry->row.Record(), entry->id);
        }
    }
    Contents loaded{sql, params, result.layout, result.recordTable, Row(result.layout, {})};
    loaded.rows.Reserve(result.rows.size());
    for (Row& row : result.rows) {
        const auto known = row.Record() ? knownIds.extract(*row.Record()) : decltype(knownIds)::node_type();
        loaded.rows.Append(known ? known.mapped() : ++lastId_, std::move(row));
    }
    return loaded;
}

void DataSet::Snapshot::Open(const QString& sql, const Params& params) {
    const auto previous = std::make_shared<Contents>(std::exchange(contents, Load(sql, params)));
    if (previous->layout)
        OnRollback([this, previous] { contents = std::move(*previous); });
    else
        OnRollback([this] { needsReload_ = true; });
    Settle(0);
    bof = true;
    NotifyReset();
}

bool DataSet::Snapshot::IsStale() const {
    return engine_.writer.DataVersion() != readVersion_;
}

void DataSet::Snapshot::Settle(int position) {
    const int count = contents.rows.Count();
    contents.position = std::min(std::max(position, 0), count - 1);
    bof = eof = count == 0;
}

void DataSet::Snapshot::MoveTo(int position) {
    const int before = contents.position;
    if (pending && contents.rows.At(std::clamp(position, 0, contents.rows.Count() - 1)) != pending.get())
        throw AboutFile<DatabaseError>("The cursor cannot leave a row that is being posted: ", connection.Path());
    Settle(position);
    if (contents.position != before)
        Notify([](DataSetObserver& observer) { observer.OnCursorMoved(); });
}

void DataSet::Snapshot::BeginEdit() {
    pending = contents.rows.ById(Current()->id);
    pending->stored = pending->row;
    RememberEdit();
}

void DataSet::Snapshot::BeginAppend() {
    positionBeforeAppend_ = contents.position;
    pending = contents.rows.Append(++lastId_, Row(contents.layout));
    pending->stored = contents.blank;
    pending->isNew = true;
    RememberEdit();
    Settle(contents.rows.Count() - 1);
    Notify([id = pending->id](DataSetObserver& observer) { observer.OnRowAppended(id); });
    Notify([](DataSetObserver& observer) { observer.OnCursorMoved(); });
}

/// An edit begun inside a transaction goes with it. One that the user began earlier stays pending.
void DataSet::Snapshot::RememberEdit() {
    OnRollback([this, edit = ++edits_] {
        if (pending && edits_ == edit)
            DropPending();
    });
}

void DataSet::Snapshot::RequireTable() const {
    if (contents.table.isEmpty())
        throw AboutFile<ReadOnlyError>("The rows of this query cannot be changed: ", connection.Path(),
                                       " SQL=" + contents.sql);
}

void DataSet::Snapshot::WritePending() {
    RequireTable();
    const EntryPtr entry = pending;
    if (entry->isNew) {
        engine_.writer.Insert(contents.table, entry->row, kByOrigin).Mark(entry->row);
        entry->isNew = false;
        // By its id: a row that the dataset has forgotten since is held by nothing, however long the transaction.
        OnRollback([this, id = entry->id] {
            if (const EntryPtr found = contents.rows.ById(id))
                contents.rows.Remove(*found);
        });
    } else {
        WriteOver(entry->row, *entry->stored);
        contents.rows.Unindex(*entry);
        RememberStored(entry, *entry->stored, entry->row);
    }
    entry->stored.reset();
    pending.reset();
    contents.rows.Index(*entry);
    NotifyChanged(entry->id);
}

void DataSet::Snapshot::WriteOver(Row& row, const Row& stored) {
    const bool othersWrote = engine_.writer.DataVersion() != readVersion_;
    // What the file holds is compared and written over in one transaction, so that nobody stores anything between.
    if (!othersWrote || engine_.transactions.IsOpen())
        return engine_.writer.Update(contents.table, row, kByOrigin, &stored, othersWrote);
    engine_.transactions.Begin();
    try {
        engine_.writer.Update(contents.table, row, kByOrigin, &stored, true);
        engine_.transactions.Commit();
    } catch (...) {
        if (engine_.transactions.IsOpen())
            engine_.transactions.Rollback();
        throw;
    }
}

void DataSet::Snapshot::DropPending() {
    const EntryPtr entry = std::exchange(pending, nullptr);
    if (entry->isNew) {
        contents.rows.Remove(*entry);
        Settle(positionBeforeAppend_);
    } else {
        entry->row = std::move(*entry->stored);
        entry->stored.reset();
    }
}

void DataSet::Snapshot::CancelPending() {
    const EntryPtr entry = pending;
    DropPending();
    if (entry->isNew)
        NotifyDeleted(entry->id);
    else
        NotifyChanged(entry->id);
}

void DataSet::Snapshot::DeleteCurrent() {
    RequireTable();
    const EntryPtr entry = contents.rows.ById(Current()->id);
    if (entry->row.Record())
        engine_.writer.Delete(contents.table, *entry->row.Record());
    if (pending)
        DropPending();
    contents.rows.Remove(*entry);
    OnRollback([this, entry] {
        contents.rows.Restore(entry);
        contents.position = contents.rows.PositionOf(*entry);
    });
    Settle(contents.position);
    NotifyDeleted(entry->id);
}

void DataSet::Snapshot::Update(const EntryPtr& entry, const std::function<void(Row&)>& change) {
    if (entry->isNew) {
        change(entry->row);
        return NotifyChanged(entry->id);
    }
    RequireTable();
    Row changed = entry->Stored();
    change(changed);
    std::vector<int> assigned;
    for (int index = 0; entry->stored && index < contents.layout->Count(); ++index) {
        if (changed.IsAssigned(index))
            assigned.push_back(index);
    }
    WriteOver(changed, entry->Stored());

    // The row being edited keeps the rest of what the user has typed.
    for (const int index : assigned)
        entry->row.SetAt(index, changed.At(index));
    contents.rows.Unindex(*entry);
    Row& now = entry->stored ? *entry->stored : entry->row;
    std::swap(now, changed);
    contents.rows.Index(*entry);
    RememberStored(entry, changed, now);
    NotifyChanged(entry->id);
}

// The rows of a large job lie cold in memory, and the statement pushes them out of the cache again: so each row
// that moves is read once, and takes its new number before the file does. A statement that fails puts the old
// numbers back. Only once the file has them all are the rows' marks cleared.
void DataSet::Snapshot::Shift(ColumnName column, int from, int step) {
    RequireTable();
    const int index = contents.layout->IndexOf(column);
    const ColumnInfo& info = contents.layout->Columns()[index];
    // Each row is read once, before the file's statement: a shift of a large job's lines reaches some 2,000 rows,
    // which that statement's work then pushes out of the processor's cache.
    std::vector<std::pair<Entry*, Value>> before;
    before.reserve(contents.rows.Count());
    std::vector<RowId> moved;
    moved.reserve(contents.rows.Count());
    std::vector<Entry*> marked;
    // The rows, and their values, are asked for a few ahead of the one read.
    constexpr int kAhead = 8;
    const int count = contents.rows.Count();
    try {
        for (int position = 0; position < count; ++position) {
            if (position + 2 * kAhead < count)
                __builtin_prefetch(contents.rows.At(position + 2 * kAhead));
            if (position + kAhead < count)
                contents.rows.At(position + kAhead)->row.Prefetch();
            Entry* entry = contents.rows.At(position);
            const Value& number = entry->row.At(index);
            if (number.IsNull() || number.ToInt64() < from)
                continue;
            Value shifted = info.Fit(number.ToInt64() + step);
            before.emplace_back(entry, number);
            moved.push_back(entry->id);
            if (entry->row.AnyAssigned())
                marked.push_back(entry);
            entry->row.Restore(index, std::move(shifted));
        }
        engine_.writer.Shift(contents.table, info.source, from, step);
    } catch (...) {
        for (auto& [entry, number] : before)
            entry->row.Restore(index, std::move(number));
        throw;
    }

    // Putting back a number marks nothing, so only the rows that were marked before have marks to clear.
    for (Entry* entry : marked)
        entry->row.ClearAssigned();
    before.clear();
    contents.rows.DropIndexesOn(column);
    OnRollback([this, index, step, moved] {
        for (const RowId id : moved) {
            // A row forgotten since is read again with the rest.
            const EntryPtr entry = contents.rows.ById(id);
            if (!entry)
                continue;
            entry->row.SetAt(index, entry->row.At(index).ToInt64() - step);
            entry->row.ClearAssigned();
        }
    });
    if (!moved.empty())
        Notify([&](DataSetObserver& observer) { observer.OnRowsRenumbered(column, moved, step); });
}

int DataSet::Snapshot::Reread(const QString& sql, const Params& params) {
    QueryResult result = engine_.Query(sql, params, {.editTable = editTable_});
    if (result.layout->Count() != contents.layout->Count() ||
        result.recordTable.compare(contents.table, Qt::CaseInsensitive) != 0)
        throw DatabaseError("The rows read again are not those of the dataset: SQL=" + sql);
    std::unordered_map<std::int64_t, Entry*> byRecord;
    for (int position = 0; position < contents.rows.Count(); ++position) {
        if (Entry* entry = contents.rows.At(position); entry->row.Record())
            byRecord.emplace(*entry->row.Record(), entry);
    }
    for (const Row& read : result.rows) {
        std::vector<Value> values;
        values.reserve(read.Columns()->Count());
        for (int index = 0; index < read.Columns()->Count(); ++index)
            values.push_back(read.At(index));
        Row fresh(contents.layout, std::move(values));
        fresh.SetRecord(read.Record());
        const auto found = read.Record() ? byRecord.find(*read.Record()) : byRecord.end();
        if (found == byRecord.end()) {
            const EntryPtr entry = contents.rows.Append(++lastId_, std::move(fresh));
            contents.rows.Index(*entry);
            Notify([id = entry->id](DataSetObserver& observer) { observer.OnRowAppended(id); });
            continue;
        }
        Entry& entry = *found->second;
        contents.rows.Unindex(entry);
        // A row being edited keeps what the user typed; what the file holds now is its stored row.
        (entry.stored ? *entry.stored : entry.row) = std::move(fresh);
        contents.rows.Index(entry);
        NotifyChanged(entry.id);
    }
    OnRollback([this] { needsReload_ = true; });
    if (contents.position < 0)
        Settle(0);
    return static_cast<int>(result.rows.size());
}

void DataSet::Snapshot::Forget(const EntryPtr& entry) {
    if (pending == entry)
        DropPending();
    contents.rows.Remove(*entry);
    OnRollback([this] { needsReload_ = true; });
    Settle(contents.position);
    NotifyDeleted(entry->id);
}

namespace {

/// Differs in a way that undoing must put back: another type of value, or another value.
bool Differs(const Value& before, const Value& now) {
    return before.Type() != now.Type() || !(before == now);
}

}  // namespace

/// Only the values that changed are kept: a long command posts each line many times, and a whole row
/// for each post would hold more memory than the job itself.
void DataSet::Snapshot::RememberStored(const EntryPtr& entry, const Row& stored, const Row& now) {
    if (!engine_.transactions.IsOpen())
        return;
    std::vector<std::pair<int, Value>> before;
    for (int index = 0; index < stored.Columns()->Count(); ++index) {
        if (Differs(stored.At(index), now.At(index)))
            before.emplace_back(index, stored.At(index));
    }
    // A row that the dataset forgets before the undo has nothing to put back, and is held by nothing meanwhile.
    OnRollback([weak = std::weak_ptr<Entry>(entry), before = std::move(before)]() mutable {
        const EntryPtr entry = weak.lock();
        if (!entry)
            return;
        // A row being edited keeps what the user typed in the columns that the undone post left alone.
        for (auto& [index, value] : before) {
            if (entry->stored) {
                if (!(value == entry->stored->At(index)))
                    entry->row.SetAt(index, value);
                entry->stored->Restore(index, value);
            } else {
                entry->row.Restore(index, std::move(value));
            }
        }
        if (!entry->stored)
            entry->row.ClearAssigned();
    });
}

void DataSet::Snapshot::OnRollback(std::function<void()> undo) {
    if (!engine_.transactions.IsOpen())
        return;
    engine_.transactions.Remember(weak_from_this(), [this, undo = std::move(undo)] {
        contents.rows.DropIndexes();
        undo();
    });
}

void DataSet::Snapshot::OnRestored() {
    Settle(pending ? contents.rows.PositionOf(*pending) : contents.position);
    // Opened inside the transaction, it may hold rows that never were.
    if (std::exchange(needsReload_, false)) {
        contents = Load(contents.sql, contents.params);
        OnRollback([this] { needsReload_ = true; });
        Settle(0);
    }
    NotifyReset();
}

void DataSet::Snapshot::Notify(const std::function<void(DataSetObserver&)>& notice) {
    if (quietDepth > 0) {
        missedNotices = true;
        return;
    }
    // An observer may remove itself, or another, when it hears.
    for (DataSetObserver* observer : std::vector(observers)) {
        if (std::ranges::count(observers, observer) > 0)
            notice(*observer);
    }
}

void DataSet::Snapshot::NotifyChanged(RowId id) {
    Notify([id](DataSetObserver& observer) { observer.OnRowChanged(id); });
}

void DataSet::Snapshot::NotifyDeleted(RowId id) {
    Notify([id](DataSetObserver& observer) { observer.OnRowDeleted(id); });
    Notify([](DataSetObserver& observer) { observer.OnCursorMoved(); });
}

void DataSet::Snapshot::NotifyReset() {
    Notify([](DataSetObserver& observer) { observer.OnReset(); });
}

}  // namespace korvel
