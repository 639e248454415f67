// Putting what was picked from the catalogue into the job: an assembly, or labour. Each is one command.
#pragma once

#include <QStringList>

#include "core/requests/small_picks.h"

namespace korvel {

class JobSession;
class Row;

/// The hanger assemblies that the job's branch stocks, in the order of the picture board.
QStringList HangerAssembliesAtBranch(const JobSession& job);

/// These two replace the item of the current line. `item` is a row of the catalogue's material.
void SetHangerAssembly(JobSession& job, const QString& abbr);
void SetAssembly(JobSession& job, const Row& item, int qty);

/// One line for each labour item that is ticked in the catalogue, stocked at the branch and not yet in the job.
/// Returns how many were added.
int AddLaborLines(JobSession& job, const SelectAbbrs::Finishes& finishes);

}  // namespace korvel
