// An open database file, spoken to in the Jet dialect, and its transactions.
#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "platform/db/row.h"

namespace korvel {

enum class OpenMode { ReadWrite, ReadOnly };

/// The values of a statement's "?" marks, in order.
using Params = std::vector<Value>;

/// Every failure is one of the exceptions of "platform/db/errors.h".
class Connection {
public:
    /// Never creates the file.
    explicit Connection(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const;

    Rows Query(const QString& sql, const Params& params = {});
    std::optional<Row> QueryFirst(const QString& sql, const Params& params = {});
    /// The first column of the first row; Null when there is no row.
    Value Scalar(const QString& sql, const Params& params = {});
    /// Every row of a table, in key order.
    Rows ReadTable(const QString& table);
    /// Returns the number of rows changed.
    int Execute(const QString& sql, const Params& params = {});

    QStringList Tables();
    bool HasTable(const QString& table);
    bool HasColumn(const QString& table, ColumnName column);
    LayoutPtr TableLayout(const QString& table);

    Row NewRow(const QString& table);
    /// Stores the row's columns that the table has, and gives `row` its new key.
    void Insert(const QString& table, Row& row);
    void InsertAll(const QString& table, Rows& rows);
    /// Writes the assigned columns, by key, and clears their marks.
    void Update(const QString& table, Row& row);

private:
    friend class Transaction;
    friend class DataSet;
    struct State;
    std::unique_ptr<State> state_;
};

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
