// What a resynchronisation works out for rows that arrived with no more than list numbers and plain inches.
#pragma once

namespace korvel {

class JobSession;
class Row;

bool LineNeedsFilling(const Row& line);
/// The abbreviation, sizes and properties of the line's list number.
void FillLineItem(JobSession& job, Row& line);
/// Both lengths and both take-outs, from whichever length the line has.
void FillLineLengths(JobSession& job, Row& line);

/// Distances from positions, for every outlet of the job.
void FillOutletDistances(JobSession& job);
/// The description, and the type and fitting that the outlet's list numbers stand for.
void FillOutletItems(const JobSession& job, const Row& line, Row& outlet);

}  // namespace korvel
