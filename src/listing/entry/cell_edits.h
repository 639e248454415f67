// What an entry in a cell of the current pipe group, line or outlet means: whether it is accepted, and what it leaves
// for the checks to do. A column's metric twin is meant while the job is entered in millimetres.
#pragma once

#include <QString>

#include "listing/job/change_set.h"

namespace korvel {

class JobSession;

enum class GroupColumn { Finish, PipeCode, PipeCodeCust, EndOp, Color, Desc, OutletSize, Other };

/// These run before the text is stored, and may rewrite it. A refusal has been sounded.
bool ValidateCell(JobSession& job, GroupColumn column, QString& text);
bool ValidateCell(JobSession& job, LineColumn column, QString& text);
bool ValidateCell(JobSession& job, OutletColumn column, QString& text);

/// These run when the pending row holds the value.
void CellEdited(JobSession& job, GroupColumn column);
void CellEdited(JobSession& job, LineColumn column);
void CellEdited(JobSession& job, OutletColumn column);

/// The space bar. False for a column that it does not clear.
bool ClearCell(JobSession& job, LineColumn column);
bool ClearCell(JobSession& job, OutletColumn column);

/// The pipe's length is still unknown, so the last outlet's remark takes the distance to the end.
bool CanEnterToEnd(const JobSession& job, const QString& outletComment);

}  // namespace korvel
