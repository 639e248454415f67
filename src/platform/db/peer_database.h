// A database that belongs to another program, in a file or on a server. Nothing in it is ever restructured.
#pragma once

#include "platform/db/connection.h"

namespace korvel {

struct ServerLogin {
    QString server;  ///< "HOST", "HOST\INSTANCE" or "HOST,PORT".
    QString database;
    QString user;
    QString password;
};

/// Statements must be plain SQL that every database knows, with "?" for values. Failures are `DatabaseError`s.
/// A server may refuse everything after a failure until the transaction ends, so ask `HasColumn` before one begins.
class PeerDatabase {
public:
    /// An Access file is opened only for reading; for writing it throws `AccessFormatError`.
    static std::unique_ptr<PeerDatabase> OpenFile(const QString& path, OpenMode mode);
    /// SQL Server, through ODBC.
    static std::unique_ptr<PeerDatabase> OpenServer(const ServerLogin& login);
    virtual ~PeerDatabase() = default;

    virtual Rows Query(const QString& sql, const Params& params = {}) = 0;
    /// Returns the number of rows changed.
    virtual int Execute(const QString& sql, const Params& params = {}) = 0;
    virtual Row NewRow(const QString& table) = 0;
    /// All of `work` is stored, or none of it when it throws.
    virtual void Transact(const std::function<void()>& work) = 0;

    bool HasColumn(const QString& table, ColumnName column);
    /// Both write only the assigned columns. `Update` finds its one row by the `key` columns that `stored` has,
    /// and throws `RowGoneError` when that is not exactly one.
    void Insert(const QString& table, const Row& row);
    void Update(const QString& table, const Row& row, const Row& stored, const std::vector<ColumnName>& key);
    /// Adds one to a counter. Inside `Transact`, whoever else does so waits until the transaction ends.
    void Raise(const QString& table, const QString& column, const QString& condition = {}, const Params& params = {});

protected:
    virtual QString Quoted(const QString& name) const = 0;
};

/// No value can add a keyword of its own to it.
QString OdbcConnectionString(const ServerLogin& login);

}  // namespace korvel
