/*
 * Supplies the steps that the branch mapping windows share: building filter choices from the
 * Categories and GroupTypes tables, turning a chosen entry into a bound SQL condition, finding a
 * row by the beginning of a field, and small window chores. The choice lists put the code first in
 * each text, and ChoiceFilter takes it from there, so the two formats must change together. The
 * functions keep no state of their own; rows, windows and prompts are passed in.
 */
#include "catalogue/ui/mapping_frame.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/prompts.h"
#include "platform/ui/tool_window.h"

namespace korvel {

QStringList CategoryFilterChoices(const TModDB& db) {
    QStringList choices;
    for (const Row& category : db.Files().matl->Query("SELECT * FROM Categories ORDER BY SortOrder, CatNo"))
        choices << category.Trimmed("CatNo") + ": " + category.Trimmed("CatName");
    return choices;
}

QStringList GroupFilterChoices(const TModDB& db) {
    QStringList choices;
    for (const Row& group : db.Files().matl->Query("SELECT * FROM GroupTypes ORDER BY PN")) {
        const QString pn = group.Trimmed("PN");
        choices << pn + ": " + (pn == "00" ? QString("All") : group.Trimmed("GroupName"));
    }
    return choices;
}

/// The value is bound, as the search words are.
SqlCondition ChoiceFilter(const QString& field, const QComboBox& choices) {
    // Index 0 is the unfiltered entry, and Qt gives -1 for a box with nothing chosen, so both
    // yield an empty condition.
    if (choices.currentIndex() <= 0)
        return {};
    return {.sql = field + " = ?", .params = {choices.currentText().left(2)}};
}

SqlCondition BothConditions(SqlCondition first, const SqlCondition& second) {
    if (second.sql.isEmpty())
        return first;
    if (first.sql.isEmpty())
        return second;
    // The brackets keep an OR inside either condition from reaching across the AND. The parameters
    // are appended below in the order of their question marks.
    first.sql = "(" + first.sql + ") AND (" + second.sql + ")";
    first.params.insert(first.params.end(), second.params.begin(), second.params.end());
    return first;
}

void SearchByPrefix(const Context& context, DataSet& rows, const PrefixSearch& search) {
    const std::optional<QString> answer = context.prompts.Input({.caption = "SEARCH", .prompt = search.prompt});
    const QString wanted = answer ? answer->trimmed() : QString();
    if (wanted.isEmpty())
        return;
    if (!MoveToBeginning(rows, ColumnName(search.field), wanted))
        context.prompts.Tell(search.notFound + wanted + " could not be located.", "NOT FOUND");
}

bool MoveToBeginning(DataSet& rows, ColumnName field, const QString& text) {
    // Rows are read by position, so the current row moves only on a match.
    for (int position = 0; position < rows.RecordCount(); ++position) {
        if (rows.RowAt(position).Trimmed(field).startsWith(text, Qt::CaseInsensitive)) {
            rows.MoveTo(position);
            return true;
        }
    }
    return false;
}

bool RefusedInVirtualSession(const Context& context) {
    if (!context.folders.virtualInstall)
        return false;
    context.prompts.Tell("Editing of shared data can not be performed in a Virtual session.",
                         "Not available in Virtual session");
    return true;
}

void LimitSize(ToolWindow& window, int minWidth, int maxWidth, int minHeight) {
    window.setMinimumSize(minWidth, minHeight);
    window.setMaximumWidth(maxWidth);
}

void PostToSelf(ToolWindow& window, std::function<void()> work) {
    // Qt drops a queued call when its window is destroyed first, so the work may refer to that
    // window.
    QMetaObject::invokeMethod(&window, std::move(work), Qt::QueuedConnection);
}

void TellMainWindowClosed(const Context& context) {
    context.mainWindow.Post(MainMessage::WindowClosing, {-1});
}

}  // namespace korvel
