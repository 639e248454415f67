// Files that another program made with a job's table names and keys, but that are no jobs of any age.
#pragma once

#include <QStringList>

#include "platform/system/paths.h"
#include "platform/system/processes.h"

namespace korvel {

struct Lookalike {
    const char* name;
    const char* script;  ///< In SQLite's own dialect, run by its shell.
};

inline constexpr char kJobsOtherTables[] =
    "CREATE TABLE JobHeader (JobID TEXT, JobNumber TEXT);"
    "CREATE TABLE Outlets (ID INTEGER PRIMARY KEY, LineID INTEGER, SortOrder INTEGER);";

/// Each has a ledger of 500 rows beside what looks like a listing.
inline const Lookalike kLookalikes[] = {
    {"Ledger.job",
     "CREATE TABLE System (Name TEXT, Setting TEXT);"
     "CREATE TABLE PipeGroup (ID INTEGER PRIMARY KEY, SortOrder INTEGER);"
     "CREATE TABLE Line (ID INTEGER PRIMARY KEY, PipeID INTEGER, SortOrder INTEGER, AddFitFromID INTEGER, "
     "AddFitToID INTEGER);"
     "INSERT INTO PipeGroup VALUES (1, 1); INSERT INTO Line VALUES (1, 1, 1, 0, 0);"},
    {"TextKeys.job",
     "CREATE TABLE System (UpdateVersion INTEGER);"
     "CREATE TABLE PipeGroup (ID TEXT PRIMARY KEY, SortOrder INTEGER);"
     "CREATE TABLE Line (ID TEXT PRIMARY KEY, PipeID TEXT, SortOrder INTEGER, AddFitFromID TEXT, AddFitToID TEXT);"
     "INSERT INTO PipeGroup VALUES ('G-1', 1); INSERT INTO Line VALUES ('L-1', 'G-1', 1, '', '');"},
    {"TextInNumbers.job",
     "CREATE TABLE System (UpdateVersion INTEGER);"
     "CREATE TABLE PipeGroup (ID INTEGER, SortOrder INTEGER);"
     "CREATE TABLE Line (ID INTEGER, PipeID INTEGER, SortOrder INTEGER, AddFitFromID INTEGER, AddFitToID INTEGER);"
     "INSERT INTO PipeGroup VALUES ('G-1', 1); INSERT INTO Line VALUES ('L-1', 'G-1', 1, 0, 0);"},
    {"VirtualLine.job",
     "CREATE TABLE System (UpdateVersion INTEGER);"
     "CREATE TABLE PipeGroup (ID INTEGER PRIMARY KEY, SortOrder INTEGER);"
     "CREATE TABLE Entries (ID INTEGER PRIMARY KEY, PipeID INTEGER, SortOrder INTEGER, AddFitFromID INTEGER, "
     "AddFitToID INTEGER);"
     "CREATE VIRTUAL TABLE Line USING fts5(ID, PipeID, SortOrder, AddFitFromID, AddFitToID, content='Entries', "
     "content_rowid='ID');"
     "INSERT INTO PipeGroup VALUES (1, 1); INSERT INTO Entries VALUES (1, 1, 1, 0, 0);"
     "INSERT INTO Line (rowid, ID, PipeID, SortOrder, AddFitFromID, AddFitToID) VALUES (1, 1, 1, 1, 0, 0);"},
};

inline constexpr char kLedger[] =
    "CREATE TABLE Ledger (ID INTEGER PRIMARY KEY, Entry TEXT, Amount REAL);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
    "INSERT INTO Ledger (Entry, Amount) SELECT 'Entry ' || i, i * 1.25 FROM n;";

/// Made by SQLite's shell, as another program would make it. All but the first have the job's other tables too.
inline QString MakeLookalike(const QString& folder, const Lookalike& lookalike) {
    const QString path = folder + lookalike.name;
    const bool first = &lookalike == &kLookalikes[0];
    RunProcess({"sqlite3", {LocalPath(path), QString(first ? "" : kJobsOtherTables) + lookalike.script + kLedger}});
    return path;
}

}  // namespace korvel
