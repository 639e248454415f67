// Bundling a network job in a local copy: a marker beside the job tells others who has it, and the copy goes back
// over the job when the window closes. A copy that may hold somebody's only work is never deleted.
#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

struct Context;

/// The marker names beside a job, in the order they are taken: "1234.Loc", then "1234.Loc2" to "1234.Loc9".
QStringList MarkerNames(const QString& jobPath);
/// Who each existing marker says has the job, in that order.
QStringList MarkerHolders(const QString& jobPath);

enum class CheckOut {
    Local,     ///< The window works on `localPath`.
    Network,   ///< The window works on the job where it is.
    Declined,  ///< The user would not open a job that somebody else has; nothing was opened or written.
};

struct JobCopy {
    QString jobPath;    ///< The network job.
    QString localPath;  ///< Its copy in the local work folder.
    QString marker;     ///< The marker this window wrote; empty when none.
    bool made = false;  ///< This window made the copy, rather than taking one that an open window holds.
};

/// Takes a copy of the network job into the local work folder and marks the job as taken. A left-over copy of
/// the same job is moved aside under a new name, and the user told where; one that an open window holds is
/// worked on as it is; one of another job of that name is left alone, and the job is worked on where it is.
CheckOut CheckOutJob(const Context& context, JobCopy& copy);

/// Copies the work back over the network job, trying again as long as the user wants, then removes the copy and
/// the marker; a copy that another open window works in stays for that window. False leaves both, and the user
/// has been told where the work is.
bool CheckInJob(const Context& context, const JobCopy& copy);

/// For a window that never opened the job: removes the marker, and the copy unless it differs from the job.
void AbandonJobCopy(const JobCopy& copy);

}  // namespace korvel
