// A job made into a quote for the branch ordering system: its halves gathered, written as the XML document and
// saved, before the post. What the fab export window chose is handed in; nothing here needs the window.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/system/error.h"
#include "reports/export/export_lines.h"
#include "reports/export/quote_lines.h"

namespace korvel {

class Connection;
class TModDB;
class WorkTable;

struct ExportChoices {
    QString jobFileName;  ///< "Mill.job"
    bool fab = true;
    bool loose = false;
    bool looseEntryOrder = false;
    bool daywork = false;
    bool nationalPricing = false;
    bool usePlasTac = false;
    bool useTypicalLabor = false;
    QString fabWarehouse;
    QString activeWarehouse;  ///< The loose location when only a split job's loose half goes.
    QString laborCode;
    QString orderSuffix;  ///< The order location, when it is not the fab location's own.
    QString customerId;
    QString scrapText;
    std::function<void(WorkTable&)> adjustLabor = {};
};

/// The labour pipeline was stopped, so the halves are incomplete.
class ExportStopped : public Error {
public:
    ExportStopped() : Error("The export was stopped before the job's labour was gathered; nothing was posted.") {}
};

struct BuiltQuote {
    QByteArray document;
    QuoteNotes notes;
};

/// Throws `Error` when a step of the work table fails, and `ExportStopped` when the labour pipeline was stopped:
/// either way no quote is made.
BuiltQuote BuildQuote(const TModDB& db, Connection& job, const ExportChoices& choices);

/// Saves the document as "NAME.XML" in the folder, copying an earlier one to "NAME_PreviousN.XML" first, with the
/// smallest free N. Returns the document's path.
QString SaveQuote(const QString& folder, const QString& jobName, const QByteArray& document);

/// Where the quote of a split job's loose half goes: the job's own locations decide, not the last window's.
bool IsSplitJob(const Row& header);

}  // namespace korvel
