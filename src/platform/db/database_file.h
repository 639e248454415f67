// Operations on a database file as a whole. Each replaces its target in one step, or leaves it as it was.
#pragma once

#include <QStringList>

namespace korvel {

class Connection;

/// Makes a database, in place of any file of that name. `schema` is a script for `Connection::ExecuteScript`.
void CreateDatabase(const QString& path, const QString& schema = {});

/// A consistent copy, even while others are writing to the source.
/// Throws `LockedError` when the target is open, and refuses a target that is the source.
void CopyDatabase(const QString& source, const QString& target);
void CopyDatabase(Connection& source, const QString& target);
/// Fills `local`, a new file that somebody else is about to put in place of `target` and holds meanwhile, with a
/// copy of the source. Names `target` in its errors.
void WriteDatabaseInto(Connection& source, const QString& local, const QString& target);

/// Copies tables of `source` into `target`, which has none of those names, as they are defined there: with every
/// row, its key, and the table's indexes. In one transaction, which may not be inside another.
void CopyTables(const QString& source, Connection& target, const QStringList& tables);
/// Copies, as `CopyTables` does, every table of `source` that `target` lacks: what a shop or another program keeps in
/// a file of ours survives the file's upgrade. Throws `TablesNotCarried`, naming them, when they cannot be copied.
void CarryTablesItLacks(const QString& source, Connection& target);

/// What is wrong with the file; empty when it is sound.
QStringList CheckIntegrity(Connection& connection);

/// Compacts the file and makes its indexes afresh. Throws `LockedError` while it is open anywhere, and
/// `DamagedError`, changing nothing, when rows would be lost.
void RebuildDatabase(const QString& path);

/// Whether any connection, of this program or another, has the file open. Ask before deleting or replacing it.
bool IsDatabaseOpen(const QString& path);

/// Whether the file begins as a database does, ours or Access's. A text or a picture does not. Reads only its start.
bool LooksLikeDatabase(const QString& path);

/// SQLite's quick check of the pages of a file that is open. Throws `DamagedError`, naming the file and its first
/// fault. Takes time in proportion to the file, so it is asked once, when a user's file is opened.
void RequireSoundPages(const Connection& connection);

/// The triggers and views of a file. Our own files hold tables and indexes only.
QStringList TriggersAndViews(Connection& connection);

/// A file left in write-ahead mode goes back to a rollback journal, which survives being copied or mailed whole.
void UseRollbackJournal(Connection& connection);

}  // namespace korvel
