// The columns of a file's tables and queries, read once and again whenever anyone changes the schema.
#pragma once

#include <QHash>

#include "platform/db/engine/statement.h"
#include "platform/db/row.h"

namespace korvel {

class Transactions;

class TableLayouts {
public:
    TableLayouts(SqliteFile& file, const Transactions& transactions);

    /// nullptr when there is no such table.
    LayoutPtr Find(const QString& table);
    /// Throws `MissingTableError`.
    LayoutPtr Of(const QString& table);
    /// The first `count` columns of a query. One that selects a whole table shares the table's layout.
    LayoutPtr OfQuery(const Statement& query, int count);
    /// After this connection has changed the schema.
    void Forget() { layouts_.clear(); }

private:
    void ForgetIfChanged();
    LayoutPtr Read(const QString& table);

    SqliteFile& file_;
    const Transactions& transactions_;
    Statement versionQuery_;
    QHash<QString, LayoutPtr> layouts_;
    std::int64_t version_ = -1;
    int checkedEpoch_ = -1;
    int rollbacks_ = 0;
};

}  // namespace korvel
