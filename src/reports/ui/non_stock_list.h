// The job's non-stock material on a page of its own, each item behind a blank for its price, so that the items
// that no branch stocks can be priced by hand after the quote has gone.
#pragma once

#include <QString>

namespace korvel {

class Row;
struct Context;
struct ReportDefinition;

/// The arguments must outlive the definition.
ReportDefinition NonStockList(const Context& context, const QString& projectName, const QString& text);

/// Writes the PDF and has it opened. The user is told of any failure.
bool PrintNonStockList(const Context& context, const Row& header, const QString& path);

}  // namespace korvel
