// The shared and the user's own databases that stay open while the program runs: `db.Files()`.
#pragma once

#include "platform/db/connection.h"

namespace korvel {

/// A small table kept in memory, and read again when it was written through its connection.
class KeptTable {
public:
    KeptTable() = default;  ///< Empty.
    /// `key` is the column that `Find` looks in.
    KeptTable(Connection& file, QString sql, ColumnName key);
    /// Rows that were read once, from a database that does not stay open.
    KeptTable(Rows rows, ColumnName key) : rows_(std::move(rows)), index_(rows_, {key}) {}

    const Rows& All() const;
    /// The first row with that key, or nullptr.
    const Row* Find(const Value& key) const;

private:
    Connection* file_ = nullptr;
    QString sql_;
    ColumnName key_ = "";
    mutable std::optional<std::int64_t> changeCount_;
    mutable Rows rows_;
    mutable RowIndex index_;
};

/// A connection is null while its database is closed. Reopening replaces it, so keep no reference to one.
struct Databases {
    std::unique_ptr<Connection> matl;
    std::unique_ptr<Connection> locFolders;  ///< Not every installation has the file.
    std::unique_ptr<Connection> files;
    std::unique_ptr<Connection> tenKey;
    std::unique_ptr<Connection> locations;
    std::unique_ptr<Connection> zipCodes;
    std::unique_ptr<Connection> sketches;
    std::unique_ptr<Connection> sorting;
    std::unique_ptr<Connection> abbrAlt;  ///< Open while the customer has alternate abbreviations.

    KeptTable tenKeyMatl;    ///< By `Code`.
    KeptTable tenKeyGrvd;    ///< By `Code`.
    KeptTable ordering;      ///< By `RegistryName`, in list order.
    KeptTable sizeNewPages;  ///< By `SizeBreak`.
    KeptTable abbrAltRows;   ///< By `Abbr`.
    KeptTable men;           ///< By `Area`; empty until the scheduler's crews have been opened.

    /// A job with a lower version is upgraded, or resynchronised, when it is opened.
    int jobTemplateUpdateVersion = 16503;
    int jobTemplateReSynchVersion = 0;
    int custNumberUpdateLevel = 0;
    int abbrAltTemplateVersion = 0;  ///< 0 until it has been read.
    QString abbrAltFileName;
    bool closed = false;  ///< Since `CloseDatabases`.
};

}  // namespace korvel
