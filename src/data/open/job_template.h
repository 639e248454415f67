// The empty job that every new one is a copy of, and marks on a job file that is not open.
#pragma once

#include <QString>

namespace korvel {

class TModDB;
struct Context;

inline constexpr char kJobTemplateName[] = "JobInit.mdb";

QString JobTemplatePath(const Context& context);

/// Refreshes the data folder's template and takes its versions into `db.Files()`.
bool CheckJobTemplate(const TModDB& db);
/// Whether the template is there and no older than it was. Asked before a job is made or opened.
bool CheckJobInitExists(const TModDB& db);

/// Records which catalogue the job agrees with. Throws.
void StampJobAdminVersion(const Context& context, const QString& jobPath);
/// The job is then given the defaults for CAD jobs when it is next opened. The user is told the outcome.
void SetUnopenedExternalJob(const Context& context, const QString& jobPath);

}  // namespace korvel
