// Finding an item by group, kind, type and finish, and putting it in place of a line's or an outlet's.
#pragma once

#include <QStringList>

namespace korvel {

class JobSession;
class TModDB;

/// The entry that leaves a filter off.
inline constexpr char kAllItems[] = "All";

struct ItemFilter {
    QString group = kAllItems;
    QString kind = kAllItems;
    QString type = kAllItems;
    QString finish = kAllItems;
};

/// Each begins with "All".
QStringList KindChoices(const TModDB& db, const ItemFilter& filter);
QStringList TypeChoices(const TModDB& db, const ItemFilter& filter);
QStringList FinishChoices(const TModDB& db);

/// One entry for each abbreviation: "EC      : Elbow".
QStringList MaterialChoices(const JobSession& job, const ItemFilter& filter);

struct SelectedItem {
    QString entry;       ///< One of `MaterialChoices`.
    QString sizes = {};  ///< One of `SizeChoices`; empty for the abbreviation alone.
    QString finish = kAllItems;
};

/// In the unit of the job's input.
QStringList SizeChoices(const JobSession& job, const SelectedItem& item);
/// The item's sizes as a line stores them: "2 x 1.2".
QString InchSizesOf(const JobSession& job, const SelectedItem& item);

/// Each is one command, on the current row.
void ReplaceLineMaterial(JobSession& job, const SelectedItem& item);
void ApplyPickToOutlet(JobSession& job, const SelectedItem& item);

}  // namespace korvel
