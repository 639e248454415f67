// What the commands that move, add and merge many rows have in common.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace korvel {

class DataSet;
class JobSession;
class Row;

/// A bulk command that the grid hears of once, and that ends with the rows in order and every group recounted.
void Restructure(JobSession& job, const QString& title, const char* who, const std::function<void()>& work);

/// For a command that deletes the pipe groups it empties: another user may have added lines to them since the
/// listing read the job, and those lines must go with the rest rather than be left without a group.
void ReadRowsAgain(JobSession& job);
/// For a command that numbers a line's outlets, inside its transaction: another user may have added or removed
/// outlets on the line since the listing read it, and the numbers must follow theirs rather than repeat them.
void ReadOutletsAgain(JobSession& job, int lineId);

/// Changes the row with this `ID`, without its check.
void UpdateRow(DataSet& rows, int id, const std::function<void(Row&)>& change);
/// Appends a row without its check, and returns its `ID`.
int AppendUnchecked(JobSession& job, DataSet& rows, const std::function<void(Row&)>& fill);
/// Posts these lines with every check.
void CheckLinesAfresh(JobSession& job, const std::vector<int>& lineIds);

std::vector<int> LineIdsOf(const JobSession& job, int pipeId);
/// Gives the lines the `SortOrder`s from `first` on.
void NumberLines(JobSession& job, const std::vector<int>& lineIds, int first = 1);

/// For a line's `ID`, the lines that are to stand right after it; for 0, those that are to come first.
using Followers = std::map<int, std::vector<int>>;
/// Numbers the whole job afresh. All other lines keep their order.
void PlaceLines(JobSession& job, const Followers& followers);

/// Takes the user to a line; when there is no such line, to the group.
void ShowLine(JobSession& job, int pipeId, int lineId);

}  // namespace korvel
