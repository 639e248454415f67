// Translates SELECT statements, and gives their rows a definite order.
#pragma once

#include <optional>

#include "platform/db/sql/expressions.h"

namespace korvel::sql {

class Selects {
public:
    explicit Selects(Tokens& tokens);

    struct Result {
        QString native;
        /// The table whose record number was added as the last column; empty when none was.
        QString recordTable = {};
    };
    /// A statement's own SELECT. `editTable` chooses among the tables of a join.
    Result ParseQuery(const QString& editTable);
    QString ParseSubquery();
    /// The name that a table or column is given, with or without AS; empty when there is none.
    QString ParseAlias();

    Expressions expressions;

private:
    struct Source {
        QString table;  ///< Empty for a subquery.
        QString alias;
        QString Record() const { return NativeName(alias) + "._rowid_"; }
    };
    struct Core {
        bool distinct = false;
        bool aggregate = false;
        bool hasStar = false;
        QString top;
        QStringList columns;
        std::vector<Source> sources;
        QStringList groups;
        QString clauses;  ///< From FROM to HAVING.

        bool GivesRecords() const { return !aggregate && groups.isEmpty() && (!distinct || hasStar); }
        QString Native() const;
        QStringList TieBreakers() const;
    };

    Result Parse(const std::optional<QString>& editTable);
    Core ParseCore();
    QString ParseColumn(Core& core);
    QString ParseSources(Core& core);
    QString ParseSource(Core& core);
    QString ParseJoinWord();
    QStringList ParseOrder();
    QString ParseLimit();

    Tokens& tokens_;
};

}  // namespace korvel::sql
