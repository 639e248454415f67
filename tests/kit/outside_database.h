// What a database file holds, read by SQLite's own shell, as any other program on the desktop would read it.
#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "platform/system/paths.h"
#include "platform/system/processes.h"

namespace korvel {

/// Every statement that makes the file again: its tables, their rows, indexes and the rest. `tables` is a pattern
/// of names ("Ledger", "Line%"); empty for all.
inline QStringList DumpOf(const QString& path, const QString& tables = {}) {
    const QString command = tables.isEmpty() ? ".dump" : ".dump '" + tables + "'";
    return QString::fromUtf8(RunProcess({"sqlite3", {"-readonly", "-batch", LocalPath(path), command}}).output)
        .split('\n', Qt::SkipEmptyParts);
}

/// `DumpOf` with each GUID written as "{guid}": a resynchronisation gives every line a new one.
inline QStringList DumpWithoutGuidsOf(const QString& path, const QString& tables = {}) {
    static const QRegularExpression guid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    QStringList dump = DumpOf(path, tables);
    for (QString& statement : dump)
        statement.replace(guid, "{guid}");
    return dump;
}

/// The lines of `now` that are not in `before`, each after "+ ", then those of `before` not in `now`, after "- ".
inline QStringList LinesChanged(const QStringList& before, const QStringList& now) {
    const QSet<QString> was(before.begin(), before.end()), is(now.begin(), now.end());
    QStringList changed;
    for (const QString& line : is - was)
        changed << "+ " + line;
    for (const QString& line : was - is)
        changed << "- " + line;
    return changed;
}

/// "Table rows" for each table, by name.
inline QStringList RowCountsOf(const QString& path) {
    const auto run = [&](const QString& sql) {
        return QString::fromUtf8(RunProcess({"sqlite3", {"-readonly", "-batch", LocalPath(path), sql}}).output)
            .split('\n', Qt::SkipEmptyParts);
    };
    QString counts;
    for (const QString& table :
         run("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
             "ORDER BY name"))
        counts += QString("SELECT '%1 ' || COUNT(*) FROM \"%1\";").arg(table);
    return counts.isEmpty() ? QStringList() : run(counts);
}

}  // namespace korvel
