// What a pipe group's row says about its lines: the first and last label, and how many are noted, combined or marked.
#pragma once

namespace korvel {

class JobSession;

/// For the current group; lowers `Entry().setFirstLast`.
void FirstLastSet(JobSession& job);
/// These two move no cursor, and skip a group that is gone.
void FirstLastSet(JobSession& job, int pipeId);
void RecountPipeGroupMarks(JobSession& job, int pipeId);
/// Inside a command that gave a group lines, or took some: its count, labels, marks and problem flags follow.
void RefreshGroup(JobSession& job, int pipeId);

}  // namespace korvel
