// Translates statements of the Jet dialect into SQLite's. Order clauses are stored in the data files, so the
// program keeps speaking the dialect they are written in.
#pragma once

#include <functional>

#include "platform/db/row.h"

namespace korvel::sql {

class Tokens;

struct Translation {
    QString native;
    /// The table whose record number was added as a query's last column; empty when none was.
    QString recordTable = {};
    bool changesSchema = false;
};

/// Gives a table's columns, so that what is assigned to them can be converted.
using TableLookup = std::function<LayoutPtr(const QString& table)>;

/// Translates the next statement and steps over its semicolon. Throws `SqlError`.
Translation TranslateNext(Tokens& tokens, const TableLookup& tables, const QString& editTable = {});
/// Translates a text that must hold exactly one statement.
Translation Translate(const QString& statement, const TableLookup& tables, const QString& editTable = {});

}  // namespace korvel::sql
