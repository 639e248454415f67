// The inside of a dataset: its rows, its cursor and its pending edit, kept in step with the file and its transactions.
#pragma once

#include "platform/db/engine/snapshot_rows.h"
#include "platform/db/engine/transactions.h"

namespace korvel {

class DataSet::Snapshot final : public Restorable, public std::enable_shared_from_this<Snapshot> {
public:
    using Entry = SnapshotRows::Entry;
    using EntryPtr = SnapshotRows::EntryPtr;

    Snapshot(Connection& connection, Engine& engine, const QString& editTable);

    /// All that opening a query replaces.
    struct Contents {
        QString sql;
        Params params;
        LayoutPtr layout;
        QString table;  ///< Takes the edits; empty when the query cannot be edited.
        Row blank;      ///< All Null, for reading where there is no row.
        SnapshotRows rows;
        int position = -1;
    };

    void Open(const QString& sql, const Params& params);
    bool IsStale() const;
    Entry* Current() const { return contents.rows.At(contents.position); }
    /// Clamps the position, and tells the observers when the cursor has reached another row.
    void MoveTo(int position);

    void BeginEdit();
    void BeginAppend();
    void WritePending();
    void CancelPending();
    void DeleteCurrent();
    void Update(const EntryPtr& entry, const std::function<void(Row&)>& change);
    void Shift(ColumnName column, int from, int step);
    int Reread(const QString& sql, const Params& params);
    void Forget(const EntryPtr& entry);

    void Notify(const std::function<void(DataSetObserver&)>& notice);
    void NotifyChanged(RowId id);
    void NotifyReset();
    void OnRestored() override;
    const QString& EditTable() const { return editTable_; }

    Connection& connection;
    Contents contents;
    EntryPtr pending;
    bool bof = true;
    bool eof = true;
    bool posting = false;  ///< While the before-post handler runs.
    std::vector<DataSetObserver*> observers;
    int quietDepth = 0;
    bool missedNotices = false;

private:
    Contents Load(const QString& sql, const Params& params);
    void RequireTable() const;
    /// Writes the row's assigned columns, unless another connection has changed one of them since it was read.
    void WriteOver(Row& row, const Row& stored);
    void RememberEdit();
    void DropPending();
    void NotifyDeleted(RowId id);
    void Settle(int position);
    void OnRollback(std::function<void()> undo);
    void RememberStored(const EntryPtr& entry, const Row& stored, const Row& now);

    Engine& engine_;
    QString editTable_;
    RowId lastId_ = 0;
    int edits_ = 0;
    int positionBeforeAppend_ = -1;
    bool needsReload_ = false;
    std::int64_t readVersion_ = 0;  ///< The file's data version when the rows were read.
};

}  // namespace korvel
