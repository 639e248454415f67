// The check that every post of a pipe group passes: its defaults, descriptions and own two problem flags.
#pragma once

#include <QString>

namespace korvel {

class JobSession;
class Row;

void CheckPipeGroup(JobSession& job, Row& group);

/// The end operation of the group's first line, else that of new listings.
QString FirstLineEndOp(const JobSession& job, int pipeId);

/// After a pipe was picked: gives the group ends that the pipe allows, and posts it.
void SetPipeGroupEndOp(JobSession& job, int pipeId, bool byCustomerCode);

/// What every check notes first: labels, bundles and internal values no longer match the job.
void MarkJobEdited(JobSession& job);

}  // namespace korvel
