// The frame of the commands that rewrite many lines: which lines, the notice, and one transaction.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace korvel {

class JobSession;

struct Scope {
    enum class Kind { Selected, CurrentPG, All };

    Kind kind = Kind::CurrentPG;
    std::vector<int> selectedIds = {};

    static Scope All() { return {Kind::All}; }
    static Scope CurrentGroup() { return {Kind::CurrentPG}; }
    static Scope Selected(std::vector<int> lineIds) { return {Kind::Selected, std::move(lineIds)}; }
    /// From a dialog's stored choice: "Selected" or "CurrentPG"; any other text is the whole job.
    static Scope Named(const QString& name, std::vector<int> selectedIds);
};

/// The grid's selected lines; with none selected the current line, if there is one.
std::vector<int> CollectSelectedLineIds(const JobSession& job, std::vector<int> selectedInGrid);
/// The selection in its own order, or else group by group in `SortOrder`.
std::vector<int> LineIdsInScope(const JobSession& job, const Scope& scope);

/// Runs `work` as one command under the notice `title`, with `Marks().batchUpdate` held, and then returns to the
/// user's place. `who` names the command in the time log. Answers false, having changed nothing and said so, when
/// another user had changed a row that the command was to write.
bool RunBulkCommand(JobSession& job, const QString& title, const char* who, const std::function<void()>& work);
/// Makes each line in scope current for `rule`, counting on the notice, and posts what the rule leaves pending.
/// The rule may move cursors, and add or delete lines: added ones are not visited, deleted ones are skipped.
void ForEachLineInScope(JobSession& job, const Scope& scope, const std::function<void()>& rule,
                        const QString& doing = "Changing ");

}  // namespace korvel
