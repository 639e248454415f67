// An editable snapshot of a query, with a cursor.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "platform/db/connection.h"

namespace korvel {

/// Names a row for as long as it is in the dataset, across deletions of others and across requeries.
/// It is never 0, and it is not the row's key.
using RowId = std::int64_t;

/// Told of changes one row at a time, so that a grid repaints that row and not all.
class DataSetObserver {
public:
    virtual ~DataSetObserver() = default;
    virtual void OnRowChanged(RowId) {}  ///< Posted, cancelled, or a column of the pending edit was set.
    /// The rows' numbers in `column` were moved along by `step`, and nothing else of them changed. Told as a change
    /// of each, unless the observer can take them together.
    virtual void OnRowsRenumbered([[maybe_unused]] ColumnName column, std::span<const RowId> ids,
                                  [[maybe_unused]] int step) {
        for (const RowId id : ids)
            OnRowChanged(id);
    }
    virtual void OnRowAppended(RowId) {}
    virtual void OnRowDeleted(RowId) {}
    virtual void OnCursorMoved() {}
    virtual void OnReset() {}  ///< Requeried, rolled back, or notices resumed after changes.
    virtual void OnClosing() {}
};

/// Rows and their order stay as opened, whatever is edited, until `Requery`. Appended rows go last.
/// Moving the cursor posts a pending edit. Reading an empty dataset, or a position past the end, gives Null.
class DataSet {
public:
    enum class State { Browse, Edit, Insert };

    /// `editTable` names the table that takes the edits of a join.
    DataSet(Connection& connection, const QString& sql, const Params& params = {}, const QString& editTable = {});
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    Connection& Database() const;
    const QString& CommandText() const;
    const LayoutPtr& Columns() const;
    /// Both post a pending edit and land on the first row.
    void Requery();
    void Reopen(const QString& sql, const Params& params = {});
    /// Another connection has written to the file since the rows were read.
    bool IsStale() const;

    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    bool Bof() const;
    bool Eof() const;
    void First();
    void Last();
    void Next();  ///< On the last row it sets `Eof` and stays: that row can still be read.
    void Prior();
    int Position() const;  ///< From 0; -1 when empty.
    /// `MoveTo` and `GoTo` leave a pending edit alone when they name its own row.
    void MoveTo(int position);
    RowId CurrentId() const;
    bool GoTo(RowId id);
    /// Moves to the first match in row order; stays put and answers false when there is none.
    bool Locate(std::initializer_list<ColumnName> columns, std::initializer_list<Value> key);
    bool Locate(ColumnName column, const Value& key);
    bool Locate(const std::vector<ColumnName>& columns, const std::vector<Value>& key);

    /// Reading without moving. The row being edited shows its pending values. A row's address is stable
    /// until it is deleted or the dataset is requeried.
    const Row& RowAt(int position) const;
    RowId IdAt(int position) const;
    const Row* RowById(RowId id) const;
    /// Indexes are built on first use and kept up to date with every post.
    const Row* Find(std::initializer_list<ColumnName> columns, std::initializer_list<Value> key) const;
    std::vector<RowId> FindAll(std::initializer_list<ColumnName> columns, std::initializer_list<Value> key) const;

    const Row& Current() const;
    template <class T>
    T operator[](const Column<T>& column) const {
        return Current()[column];
    }
    const Value& Get(ColumnName column) const { return Current().Get(column); }
    /// The current row as it was before the pending edit.
    const Row& Stored() const;

    State GetState() const;
    bool IsEditing() const { return GetState() != State::Browse; }
    /// Both return the pending row. Editing twice is harmless; editing an empty dataset appends.
    Row& Edit();
    Row& Append();
    /// Edits, if need be, and assigns.
    void Set(ColumnName column, const Value& value);
    /// Runs the before-post handler and writes the assigned columns. Without a pending edit it does nothing.
    /// When it throws, the edit is still pending.
    void Post();
    void Cancel();
    /// Lands on the next row, or on the last.
    void Delete();
    /// Writes to any row without moving the cursor or running the handlers.
    void Update(RowId id, const std::function<void(Row&)>& change);
    /// Adds `step` to every whole number of `from` or more in a column of the table, with one statement.
    /// Meant for sort orders: no handler runs.
    void Shift(ColumnName column, int from, int step);
    /// Reads again, without writing, the rows that `sql` selects from the dataset's table: each takes its place,
    /// and one that the dataset lacks goes last. `sql` must give the dataset's own columns in its order. For a
    /// window over a large table, after a statement changed a few of its rows. Returns the rows read.
    int Reread(const QString& sql, const Params& params = {});
    /// Drops a row that a statement deleted, without writing.
    void Forget(RowId id);
    /// Reads the same query from another connection, after the old one was closed: a pending edit is dropped, the
    /// rows take new ids, and the observers stay. The cursor lands on the first row.
    void Reconnect(Connection& connection);

    /// May rewrite the pending row, or answer false to cancel it. It may not move the cursor.
    std::function<bool(Row& pending)> beforePost;
    std::function<void()> afterPost;

    void AddObserver(DataSetObserver* observer);
    void RemoveObserver(DataSetObserver* observer);

    /// Holds the notices back during its life; observers then get one `OnReset`.
    class Quiet {
    public:
        explicit Quiet(DataSet& dataSet);
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        DataSet& dataSet_;
    };

private:
    bool LocateKey(std::span<const ColumnName> columns, std::span<const Value> key);
    void FinishEditing();

    class Snapshot;
    std::shared_ptr<Snapshot> snapshot_;
};

}  // namespace korvel
