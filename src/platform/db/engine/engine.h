// What a connection is made of, and the running of its statements.
#pragma once

#include "platform/db/engine/opened_file.h"
#include "platform/db/engine/row_writer.h"
#include "platform/db/engine/table_layouts.h"
#include "platform/db/engine/transactions.h"
#include "platform/db/sql/dialect.h"

namespace korvel {

struct QueryResult {
    LayoutPtr layout;
    Rows rows;
    QString recordTable;  ///< The table that the rows' records belong to; empty when they have none.
};

class Engine {
public:
    template <class... Where>
    explicit Engine(const Where&... where) : opened(where...) {}

    struct QueryOptions {
        QString editTable = {};
        bool firstOnly = false;
        bool kept = false;  ///< The rows are held for long, so every repeated text is shared.
        /// Takes each row as it is read, instead of the result.
        std::function<void(Row)> take = {};
    };
    QueryResult Query(const QString& sql, const Params& params, const QueryOptions& options);
    int Execute(const QString& sql, const Params& params);
    void ExecuteScript(const QString& sql);
    /// For a statement in SQLite's dialect that changes the schema, or may.
    void Define(const QString& native);

    OpenedFile opened;
    SqliteFile& file = opened.File();
    Transactions transactions{file, opened.IsReadOnly()};
    TableLayouts layouts{file, transactions};
    RowWriter writer{file, layouts};

private:
    /// A statement is translated and prepared once, however often it runs.
    struct Command {
        sql::Translation translation;
        Statement statement;
        LayoutPtr layout = {};
        int preparations = 0;
    };
    std::shared_ptr<Command> CommandFor(const QString& sql, const QString& editTable);
    /// Runs a translator, and has its complaint name the file and the statement.
    void Translating(const QString& sql, const std::function<void(const sql::TableLookup&)>& translate);
    const LayoutPtr& LayoutOf(Command& command);

    QHash<std::pair<QString, QString>, std::shared_ptr<Command>> commands_;
};

}  // namespace korvel
