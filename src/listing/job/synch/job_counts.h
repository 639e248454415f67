// Small passes over a whole job. They move no cursor and write only what differs.
#pragma once

#include <QString>

namespace korvel {

class JobSession;
class Row;

/// Gives every pipe group the number of its lines.
void CountPipeGroups(JobSession& job);
/// The same where a failure must not stop the work, since the counts are put right at the next opening.
void RecountPipeGroupChildren(JobSession& job);
/// Every group's first and last label and its problem flags.
void CheckPipeGroups(JobSession& job);
/// Deletes the outlets whose line is gone.
void CheckOutletOrphans(JobSession& job);

/// For the notice: "  (3 of 20)", and "Label: A12           ".
QString CountStatus(int count, int total);
QString LabelStatus(const Row& line);

}  // namespace korvel
