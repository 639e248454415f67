// Inserts, updates and deletes single records, and moves a numbered order along.
#pragma once

#include <QHash>
#include <map>

#include "platform/db/engine/statement.h"
#include "platform/db/row.h"

namespace korvel {

class TableLayouts;

class RowWriter {
public:
    /// Which of a row's columns belong to the table: those of the same name, or those a query took from it.
    enum class Match { ByName, ByOrigin };

    RowWriter(SqliteFile& file, TableLayouts& layouts) : file_(file), layouts_(layouts) {}

    struct Inserted {
        std::int64_t record;
        int keyIndex;
        /// Gives the row its key, once the record is certain to stay.
        void Mark(Row& row) const;
    };
    Inserted Insert(const QString& table, const Row& row, Match match);
    /// Leaves out the columns that hold what `stored` holds, and writes nothing when none is left.
    /// With `othersWrote`, a column that another connection has changed since `stored` was read is not written over:
    /// `ChangedElsewhereError`.
    void Update(const QString& table, Row& row, Match match, const Row* stored = nullptr, bool othersWrote = false);
    void Delete(const QString& table, std::int64_t record);
    /// Adds `step` to the column wherever it holds `from` or more, as inserting into a numbered order does.
    void Shift(const QString& table, const QString& column, int from, int step);
    /// Differs from an earlier answer once another connection has changed the file.
    std::int64_t DataVersion();

private:
    struct Pairing {
        int index;                 ///< In the row.
        const ColumnInfo* column;  ///< Of the table.
        bool needsFitting;
    };
    struct Plan {
        LayoutPtr rowLayout, tableLayout;  ///< Held, so that their addresses stay theirs.
        std::vector<Pairing> pairings;     ///< All but the key.
        int keyIndex = -1;
        bool holdsTableColumns = false;
        std::shared_ptr<Statement> insert;
        /// By the pairings that a row has assigned.
        std::map<std::vector<int>, std::shared_ptr<Statement>> updates;
    };

    Plan& PlanFor(const QString& table, const Row& row, Match match);
    std::int64_t RecordOf(const Plan& plan, const Row& row, Match match) const;
    const std::shared_ptr<Statement>& UpdateOf(Plan& plan, const QString& table, const std::vector<int>& assigned);
    void RequireUnchanged(const Plan& plan, const QString& table, std::int64_t record, const Row& stored,
                          const std::vector<int>& assigned, const std::vector<Value>& values);
    std::shared_ptr<Statement> Prepared(const QString& native);

    SqliteFile& file_;
    TableLayouts& layouts_;
    std::map<std::tuple<const Layout*, const Layout*, Match>, Plan> plans_;
    QHash<QString, std::shared_ptr<Statement>> statements_;
};

}  // namespace korvel
