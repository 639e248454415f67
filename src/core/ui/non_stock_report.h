// The job's non-stock text on paper: as a report of its own, or inside another report.
#pragma once

#include <QStringList>
#include <functional>

namespace korvel {

class Report;
class Row;
struct Context;
struct ReportDefinition;

struct NonStockHeading {
    QString jobPath;
    QString jobNumber;
    QString projectName;
    QString companyName;
    QString domesticText;
    std::function<QString(const QString&)> translate;
    bool earlierEntry = false;  ///< The previous or the largest entry, whose layout differs a little.
};

/// "Import OK to Sub" or "Domestic Only"; empty when the report option is off.
QString DomesticImportText(const Context& context, const Row& header);

/// No line is longer than 76 characters. A line breaks after its last blank within them, or else after 75; the
/// first `unbroken` characters, such as a blank to fill in before an item, hold no place to break.
QStringList WrapNonStock(const QString& text, qsizetype unbroken = 0);

/// `page` counts the non-stock pages from 1.
void PrintNonStockHeader(Report& report, const NonStockHeading& heading, int page);
void PrintNonStockBody(Report& report, const QString& text, double indent = 0.1);
/// The arguments must outlive the definition.
ReportDefinition NonStockReport(const Context& context, const NonStockHeading& heading, const QString& text);

}  // namespace korvel
