// Passing a pipe group's pipe, finish or colour down to its lines.
#pragma once

namespace korvel {

class JobSession;

enum class GroupField { PipeCode, Finish, Color };

/// Posts the current group and gives its lines the value, unless that is still `Entry().pickOpeningValue`,
/// which it uses up.
/// When a line cannot be stored, none changes and the user is told.
void ChgLineFields(JobSession& job, GroupField field);

/// After the group's pipe was picked, by the shop's code or by the customer's: the other code and the lines follow.
void SetPipeGroupDropDowns(JobSession& job, int pipeId);
void SetPipeCodeFromCustomer(JobSession& job, int pipeId);

}  // namespace korvel
