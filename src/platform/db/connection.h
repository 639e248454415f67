// An open database file, spoken to in the Jet dialect, and its transactions.
#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "platform/db/row.h"

namespace korvel {

class Engine;

enum class OpenMode {
    ReadWrite,
    ReadOnly,  ///< Also opens an Access file, through a temporary conversion.
    Scratch,   ///< For work files that are made afresh for each use: writes do not wait for the disk.
};

/// `Connection work(kInMemory);` is an empty database that has no file.
struct InMemory {};
inline constexpr InMemory kInMemory;

/// The values of a statement's "?" marks, in order.
using Params = std::vector<Value>;

/// Every failure is one of the exceptions of "platform/db/errors.h".
class Connection {
public:
    /// Never creates the file.
    explicit Connection(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    explicit Connection(InMemory);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const;
    bool IsReadOnly() const;
    bool InTransaction() const;
    /// Whether another connection, of this program or any other, has the file open.
    bool IsOpenElsewhere() const;
    /// Differs from its last answer once another connection has changed the file.
    std::int64_t DataVersion();
    /// Differs from its last answer once this connection has changed any row.
    std::int64_t ChangeCount() const;
    /// How long to wait for another user's write before `LockedError`.
    void SetBusyTimeout(int milliseconds);
    /// How much of the file is kept in memory between reads, as SQLite's cache_size takes it: pages, or kibibytes
    /// when negative. Writes nothing.
    void SetCacheSize(std::int64_t size);
    std::int64_t CacheSize();

    Rows Query(const QString& sql, const Params& params = {});
    /// The same for rows that are held for long: their equal texts share one copy, at the cost of a lookup for each
    /// text that differs from the one above it and the one to its left.
    Rows QueryKept(const QString& sql, const Params& params = {});
    /// The same, handing over each row as it is read, for a pass that keeps nothing of a row once it has taken it:
    /// the rows of a large job are then never all held at once. `take` must leave the connection alone.
    void QueryEach(const QString& sql, const Params& params, const std::function<void(Row)>& take);
    std::optional<Row> QueryFirst(const QString& sql, const Params& params = {});
    /// The first column of the first row; Null when there is no row.
    Value Scalar(const QString& sql, const Params& params = {});
    /// Every row of a table, in key order.
    Rows ReadTable(const QString& table);
    /// Returns the number of rows changed.
    int Execute(const QString& sql, const Params& params = {});
    /// Several statements, separated by ";", in one transaction. Tables are defined as in databases/.
    void ExecuteScript(const QString& sql);
    /// Statements in SQLite's own dialect, untranslated. For tools and tests.
    void ExecuteNative(const QString& sql);

    QStringList Tables();
    bool HasTable(const QString& table);
    bool HasColumn(const QString& table, ColumnName column);
    LayoutPtr TableLayout(const QString& table);
    void CreateTable(const QString& table, const std::vector<ColumnInfo>& columns);
    void AddColumn(const QString& table, const ColumnInfo& column);

    Row NewRow(const QString& table);
    /// Stores the row's columns that the table has, and gives `row` its new key. A key above 0 that was
    /// assigned with `Set` is kept instead.
    void Insert(const QString& table, Row& row);
    void InsertAll(const QString& table, Rows& rows);
    /// Writes the assigned columns, by key, and clears their marks. Throws `RowGoneError`.
    void Update(const QString& table, Row& row);

private:
    friend class Transaction;
    friend class DataSet;
    friend void WriteDatabaseInto(Connection& source, const QString& local, const QString& target);
    friend QStringList CheckIntegrity(Connection& connection);
    std::unique_ptr<Engine> engine_;
};

/// A table or column name made at run time, as it goes into a statement: "[Project Name]".
QString QuoteName(const QString& name);

/// Undoes everything written during its life unless `Commit` is called. Transactions nest.
/// Undoing also takes the connection's open datasets back to the rows they held.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace korvel
