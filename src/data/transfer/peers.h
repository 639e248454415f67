// What the transfers to the job scheduler, quote tracking and the job log have in common.
#pragma once

#include "core/outside_databases.h"
#include "platform/db/data_set.h"
#include "platform/db/peer_database.h"

namespace korvel {

class TModDB;

struct Peer {
    OutsideDbLocation OutsideDatabases::*location;
    const char* fileName;
    const char* developerUser;
    const char* developerDatabase;
};
inline constexpr Peer kScheduler{&OutsideDatabases::schedulerLocation, "Job.Sch", "ZazAdiziUser", "ZazAdizi"};
inline constexpr Peer kVelmost{&OutsideDatabases::velmostLocation, "Velmost.mdb", "VelmostUser", "Velmost"};
inline constexpr Peer kRezUre{&OutsideDatabases::rezUreLocation, "RezUre.mdb", "RezUreger", "RezUre"};

/// All three datasets are on the job's connection.
struct JobToSend {
    DataSet& header;
    DataSet& other;
    DataSet& system;
    QString folder;  ///< The one it was opened from, also while it is worked on in a local copy. No last backslash.
    QString fileName;
    QString warehouse;
};

/// Empty on a server.
QString PeerPath(const Context& context, const Peer& peer);
QString SystemTableOf(const Context& context, const Peer& peer);
/// Whether the peer's program has put this file into its folder. Never when no folder is known.
bool HasLockFile(const Context& context, const Peer& peer, const QString& name = "Force.Off");
std::unique_ptr<PeerDatabase> ConnectPeer(const Context& context, const Peer& peer,
                                          OpenMode mode = OpenMode::ReadWrite);
/// True, after telling the user why, when the peer's file is in a format that can only be read.
bool RefuseAccessFile(const Context& context, const Peer& peer, const QString& caption);

/// A job's entry in a peer's table, new or already there.
class PeerEntry {
public:
    PeerEntry(PeerDatabase& peer, QString table, std::optional<Row> stored);
    void Save();

    Row row;

private:
    PeerDatabase& peer_;
    QString table_;
    std::optional<Row> stored_;
};

/// The rows of the filter's warehouse for which `condition` holds, by JobID.
Rows PeerRows(PeerDatabase& peer, const QString& table, const WarehouseFilter& filter, const QString& condition,
              Params params);
std::optional<Row> FirstOf(const Rows& rows);

/// Stores both the job's changes and the peer's, or, when `work` throws, neither.
void SendTogether(const JobToSend& job, PeerDatabase& peer, const std::function<void()>& work);
void PostValue(DataSet& dataSet, ColumnName column, const Value& value);

enum class CopyAs { Is, Text, Flag };
/// `columns` are names with ", " between them.
void CopyNamed(const Row& from, Row& to, const QString& columns, CopyAs how = CopyAs::Is);
/// For the columns that an older peer or job may lack: an error ends `write` silently.
void WhereSupported(const std::function<void()>& write);

// The peers keep only the start of these.
inline constexpr int kPeerFileNameLength = 50;
inline constexpr int kPeerProjectLength = 30;
inline constexpr int kPeerNameLength = 40;
bool IsEntryOfFile(const Row& entry, const QString& fileName);

QString NewJobId();
/// For a second entry of the same job.
QString NewRevisionJobId();
/// Keeps the file list's row of the job in step.
void StoreJobIdInFileList(const TModDB& db, const JobToSend& job);

}  // namespace korvel
