// "Hanger Printout": every hanger assembly of the catalogue, with its picture and its parts.
#pragma once

#include "platform/report/report.h"
#include "platform/ui/tool_window.h"

class QRadioButton;

namespace korvel {

class Row;
class TModDB;

/// The printout itself. "Display Order" or by abbreviation.
ReportDefinition HangerPrintout(const TModDB& db, bool byAbbr, bool toPdf);
/// The catalogue's hanger assemblies in that order.
std::vector<const Row*> HangerAssemblies(const TModDB& db, bool byAbbr);

class TfrmHangerPrint : public ToolWindow {
public:
    explicit TfrmHangerPrint(const TModDB& db);

private:
    void Proceed();

    const TModDB& db_;
    QRadioButton* rdoOrderAbbr_;
    QRadioButton* rodPDF_;
};

}  // namespace korvel
