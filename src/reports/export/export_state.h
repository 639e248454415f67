// What the fab export window checks before Proceed may run: the items' availability at the chosen location, the
// dates, the customer, and the lists of order and labour locations.
#pragma once

#include <QDate>
#include <QStringList>

#include "core/current_job.h"

namespace korvel {

class Connection;
class SectionStore;
class TModDB;

/// Sets `badBranchItemsFound` and `badBranchOutletsFound` for the halves that go.
void CheckBranchAvailability(const TModDB& db, Connection& job, const QString& warehouse, bool fab, bool loose,
                             JobBadFlags& flags);

/// The caption of the date that stops the export, or empty. The fab date must be today or later; an empty required
/// date is accepted, a past one is not.
QString ImproperDateField(QDate fab, QDate required, QDate today);

enum class ExportWarning { None, Items, Outlets, Endops };

struct ExportState {
    bool blocked = false;
    QString status;  ///< Beginning with two blanks; empty when all is well.
    ExportWarning warning = ExportWarning::None;
};

ExportState JudgeExport(const JobBadFlags& flags, bool allowNonAvailable, bool customerMissing,
                        const QString& improperDate);

/// "N/A  : Not Applicable", then "CODE : name" for each branch that takes the XML quote.
QStringList OrderLocations(const TModDB& db);

struct LaborLocations {
    QStringList entries;  ///< Empty when the fab location has no alternate.
    int selected = 0;
};
/// The fab location, and its alternate labour location; a leading "-" marks the alternate as preferred.
LaborLocations LaborLocationsOf(const TModDB& db, const QString& fabWarehouse);

/// The export window's own settings, as the preferences file carries them: every one, with its default.
void CopyFabExportSettings(const SectionStore& from, SectionStore& to);

/// "Whole number" of a text as the window reads its boxes: the leading number, 0 when there is none.
int WholeNumberOf(const QString& text);

}  // namespace korvel
