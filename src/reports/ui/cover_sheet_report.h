// The cover sheet and the hybrid materials letter on paper, and where their PDFs go.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "reports/sheets/cover_sheet.h"

namespace korvel {

class Prompts;
class TModDB;
struct Context;
struct ReportDefinition;

struct CoverSheetFields {
    QString shopLocation;   ///< The branch's name.
    QString looseLocation;  ///< Empty unless the loose location is used.
    QString company, contact, phone, customerId, salesCode, lister;
    QString project, area, po, jobNumber, shipVia, dateRequired, totalPages;
    bool hybrid = false;
    QString notes;
};

/// The arguments must outlive the definition. Its captions are in the report language.
ReportDefinition CoverSheetReport(const TModDB& db, const CoverSheetFields& fields, const MaterialSection& section);

struct HybridLetterFields {
    QString company, project, address, projectNumber, dateText, po, orderNumber;
};

ReportDefinition HybridLetter(const Context& context, const HybridLetterFields& fields);

/// The path of the PDF, once the folder exists and no earlier file is in the way; nothing after telling the user
/// why not. `focus` is told which box to mend: 0 the folder, 1 the name.
std::optional<QString> PreparePdfTarget(const Context& context, const QString& folder, const QString& name,
                                        int* focus = nullptr);

}  // namespace korvel
