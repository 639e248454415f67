/*
 * Gives the transfers their shared steps for reaching a peer database, finding an entry in it and
 * writing it back. A Peer names its location inside context.outside, and useSql there decides
 * between a file and a server, so that location must be filled in before a path is built or a
 * connection opened. Entries found with PeerRows and FirstOf go into a PeerEntry for editing, and
 * SendTogether ties saving them to the job's own changes.
 */
#include "data/transfer/peers.h"

#include "core/context.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/db/access_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/secrets.h"
#include "schema/job.h"
#include "tessellib/guid.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {

QString PeerPath(const Context& context, const Peer& peer) {
    const OutsideDbLocation& location = context.outside.*peer.location;
    return location.useSql ? QString() : IncludeTrailingBackslash(location.folder) + peer.fileName;
}

QString SystemTableOf(const Context& context, const Peer& peer) {
    return (context.outside.*peer.location).useSql ? "JobSystem" : "System";
}

bool HasLockFile(const Context& context, const Peer& peer, const QString& name) {
    const QString& folder = (context.outside.*peer.location).folder;
    return !folder.isEmpty() && FileExists(IncludeTrailingBackslash(folder) + name);
}

std::unique_ptr<PeerDatabase> ConnectPeer(const Context& context, const Peer& peer, OpenMode mode) {
    const OutsideDbLocation& location = context.outside.*peer.location;
    if (!location.useSql)
        return PeerDatabase::OpenFile(PeerPath(context, peer), mode);
    // Developer mode replaces only the server login; a peer kept in a file is opened from its
    // usual folder even then.
    if (context.flags.developerMode)
        return PeerDatabase::OpenServer({context.site.developerSqlServer, peer.developerDatabase, peer.developerUser,
                                         context.secrets.Reveal(context.site.developerSqlPassword)});
    return PeerDatabase::OpenServer({location.sqlServer, location.sqlDatabase, location.sqlUser, location.sqlPassword});
}

bool RefuseAccessFile(const Context& context, const Peer& peer, const QString& caption) {
    const QString path = PeerPath(context, peer);
    // The path is empty for a peer on a server, which has no file format to refuse.
    if (path.isEmpty() || !IsAccessFile(path))
        return false;
    ShowInfo(context.prompts,
             path + " is in Access format, which " + context.program.appTitle +
                 " can read but not write.\r\nIt belongs to another program, so it is not converted.\r\n\r\n"
                 "The data was not transferred.",
             caption);
    return true;
}

PeerEntry::PeerEntry(PeerDatabase& peer, QString table, std::optional<Row> stored)
    : row(stored ? *stored : peer.NewRow(table)), peer_(peer), table_(std::move(table)), stored_(std::move(stored)) {}

// Updates pass the row as it was read along with the edited one. stored_ is not refreshed here, so
// a second call on a new entry would insert it again.
void PeerEntry::Save() {
    if (!stored_)
        peer_.Insert(table_, row);
    else if (row.Has("ID"))
        peer_.Update(table_, row, *stored_, {"ID"});
    else
        peer_.Update(table_, row, *stored_, {"JobID", "FileName", "JobNumber", "SplitLevel"});
}

Rows PeerRows(PeerDatabase& peer, const QString& table, const WarehouseFilter& filter, const QString& condition,
              Params params) {
    // The filter's values go after the caller's own, because its placeholders follow the condition
    // in the SQL text.
    std::ranges::copy(filter.Params(), std::back_inserter(params));
    return peer.Query("SELECT * FROM " + table + " WHERE " + condition + filter.And() + " ORDER BY JobID", params);
}

std::optional<Row> FirstOf(const Rows& rows) {
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

void SendTogether(const JobToSend& job, PeerDatabase& peer, const std::function<void()>& work) {
    // Pending edits are posted before the transaction begins, so undoing a failed send does not
    // undo them.
    const auto dataSets = {&job.header, &job.other, &job.system};
    for (DataSet* dataSet : dataSets)
        dataSet->Post();
    // The job first: should the peer then fail to store its part, the job holds changes that the next send
    // finds again, where the other way round the peer would hold an entry that no job knows as its own.
    Transaction transaction(job.header.Database());
    // An error in work skips the Commit. The job is committed while the peer's transaction is
    // still open, so the peer's changes are made final last.
    peer.Transact([&] {
        work();
        transaction.Commit();
    });
}

void PostValue(DataSet& dataSet, ColumnName column, const Value& value) {
    dataSet.Set(column, value);
    dataSet.Post();
}

void CopyNamed(const Row& from, Row& to, const QString& columns, CopyAs how) {
    // The separator is a comma and one space; names joined by a comma alone would be looked up as
    // one column.
    for (const QString& column : columns.split(", ")) {
        const Value& value = from.Get(column);
        to.Set(column, how == CopyAs::Is ? value : how == CopyAs::Flag ? Value(value.ToBool()) : from.Trimmed(column));
    }
}

// Columns written before the error keep their new values and the rest of write is skipped, so put
// columns that may be missing independently into separate calls. Other kinds of error pass
// through.
void WhereSupported(const std::function<void()>& write) {
    try {
        write();
    } catch (const MissingColumnError&) {
    } catch (const ConversionError&) {
    }
}

bool IsEntryOfFile(const Row& entry, const QString& fileName) {
    // Trimmed again after the cut: if character 50 of the name is a space, the stored entry has
    // lost it, and the two would otherwise differ.
    return Trim(entry.Trimmed("FileName").left(kPeerFileNameLength)) == Trim(fileName.left(kPeerFileNameLength));
}

QString NewJobId() {
    return TGuidEx::GuidToText(TGuidEx::NewGuid());
}

QString NewRevisionJobId() {
    // Overwrites the first three characters, so the length stays that of an ordinary ID: ABCDEF
    // would become REVDEF.
    return "REV" + NewJobId().mid(3);
}

// Reads the ID from the header, so call it after the new ID is set there. The folder is matched
// with and without its last backslash.
void StoreJobIdInFileList(const TModDB& db, const JobToSend& job) {
    if (db.Files().files)
        db.Files().files->Execute("UPDATE File SET JobID=? WHERE Name=? AND (Location=? OR Location=?)",
                                  {job.header[JobHeader::JobID], job.fileName, ExcludeTrailingBackslash(job.folder),
                                   IncludeTrailingBackslash(job.folder)});
}

}  // namespace korvel
