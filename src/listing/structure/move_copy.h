// Moving and copying lines and pipe groups. Each is one command, and leaves the user on what arrived.
#pragma once

#include <optional>

#include "listing/structure/clipping.h"

namespace korvel {

/// A pipe group that is made for the lines.
struct NewPipeGroup {
    QString finish;
    QString pipeCode;
    QString color;
};

struct Destination {
    int pipeId = 0;
    int afterLineId = 0;  ///< 0 for the end of the group.
    std::optional<NewPipeGroup> newGroup = {};
};

/// A dragged line becomes a new piece for label tracking; one moved by the menu stays the same piece.
/// A copy made by the menu starts without price and label marks.
enum class MovedBy { Drag, Menu };

void MoveLines(JobSession& job, const std::vector<int>& lineIds, const Destination& to, MovedBy by);
void CopyLines(JobSession& job, const Clipping& clipping, const Destination& to, MovedBy by);

void MovePipeGroup(JobSession& job, int pipeId, int afterPipeId);
void CopyPipeGroup(JobSession& job, const Clipping& clipping, int afterPipeId);

/// The Pipe rows that a new group of this finish may use.
std::vector<const Row*> LoadPipeCodes(const JobSession& job, const QString& finish);

}  // namespace korvel
