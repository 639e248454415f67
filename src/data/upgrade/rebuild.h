// What all upgrades share. The new file is built beside the old one, and takes its place only when it is complete.
#pragma once

#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/shown_paths.h"

namespace korvel {

struct Context;

struct Rebuild {
    QString path;
    QString templatePath;  ///< When it is missing, the file is rebuilt from itself.
    QStringList backups;
    /// Fills `fresh`, which is a copy of the template, from `old`.
    std::function<void(Connection& old, Connection& fresh)> carryOver;
};

struct FailedCopy : Error {
    FailedCopy(const QString& source, const QString& target)
        : Error("Could not copy file: " + ShownPath(source) + "\r\nAs file: " + ShownPath(target) + "\r\n") {}
};

/// Keeps the backups. Throws `FailedCopy`, or whatever the carrying over throws.
void RebuildFromTemplate(const Context& context, const Rebuild& rebuild);
/// For the user's own lists: after a failure, asks him to send the files in.
void TellToCallSupport(const Context& context, const Rebuild& rebuild, const QString& tableName);
/// For the others: shows the notice, tells of a failure with the file's `name`, and drops the backup after success.
bool RebuildStructure(const Context& context, const Rebuild& rebuild, const QString& caption, const QString& name);

/// Gives each table of `fresh` the columns that its namesake in `old` has and it lacks, typed as `old` declares
/// them, so that a copy by name carries what a shop or a newer program keeps there.
void AddColumnsItLacks(Connection& old, Connection& fresh);
/// The tables or columns of `old` that `fresh` lacks, as "Table" or "Table.Column".
QStringList PartsItLacks(Connection& old, Connection& fresh);

/// Appends a copy of each row of the table. `amend` may change the copy before it is stored. Returns the copies.
Rows CopyAllRecords(Connection& old, Connection& fresh, const QString& table,
                    const std::function<void(const Row& source, Row& copy)>& amend = {});
/// The user's rows in place of the template's.
void ReplaceRecords(Connection& old, Connection& fresh, const QString& table);
/// Copies the columns in order. Older files have only the first few, so it stops at one that `source` lacks.
void CopyLeadingColumns(const Row& source, Row& target, std::initializer_list<ColumnName> columns);

/// Letter for letter, unlike a `RowIndex`. It has the first row of each trimmed text.
QHash<QString, const Row*> ExactIndex(const Rows& rows, ColumnName column);

}  // namespace korvel
