// What the branch mapping windows (mapped items, alternate abbreviations and part numbers, mapped weld outlets,
// specification addresses) share beyond their branch columns: the filter boxes, the searches, the refusal in a
// virtual session, their placement and the notice to the main window as they close.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

#include "data/catalogue/search_words.h"
#include "platform/db/column.h"

namespace korvel {

struct Context;
class DataSet;
class TModDB;
class ToolWindow;

/// "Limit Categories To:": "CatNo: CatName" for each category.
QStringList CategoryFilterChoices(const TModDB& db);
/// "Limit Group To:": "PN: GroupName" for each group, "00: All" for the group of them all.
QStringList GroupFilterChoices(const TModDB& db);
/// The first choice is no filter; any other, `field` equal to the choice's first two characters.
SqlCondition ChoiceFilter(const QString& field, const QComboBox& choices);
/// Both conditions, either of which may be empty.
SqlCondition BothConditions(SqlCondition first, const SqlCondition& second);

/// A search of the menu: the answer to "SEARCH" is found as the beginning of `field`, in any case, from the first
/// row; else "`notFound` ... could not be located." and the row stays.
struct PrefixSearch {
    QString field;
    QString prompt;
    QString notFound;  ///< "Abbreviation "
};
void SearchByPrefix(const Context& context, DataSet& rows, const PrefixSearch& search);
/// The first row whose `field` begins with `text`, in any case, becomes current; false, and the row stays, when
/// there is none.
bool MoveToBeginning(DataSet& rows, ColumnName field, const QString& text);

/// True, after telling the user, when the window may not edit shared data here.
bool RefusedInVirtualSession(const Context& context);

/// Widths the window keeps to; a minimum height where it has one.
void LimitSize(ToolWindow& window, int minWidth, int maxWidth, int minHeight = 0);

/// Runs `work` once the event that asked for it is over: the windows never reload inside a control's own event.
void PostToSelf(ToolWindow& window, std::function<void()> work);

/// The main window sets its own cursor again.
void TellMainWindowClosed(const Context& context);

}  // namespace korvel
