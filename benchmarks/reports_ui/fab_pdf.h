// The fabrication report of a benchmark's job, measured from its rows to the PDF file.
#pragma once

#include "kit/benchmark.h"
#include "platform/report/outputs.h"
#include "platform/system/error.h"
#include "reports/ui/fab_report.h"

namespace korvel {

/// Fails when the job gave fewer pages than its size should.
inline void MeasureFabPdf(Trial& trial, const TModDB& db, Connection& job, const FabReportRequest& request) {
    std::size_t pages = 0;
    trial.Measure([&] {
        const ReportDocument document = ComposeFabReport(db, job, request);
        WritePdf(document, request.pdfPath);
        pages = document.pages.size();
    });
    if (pages < static_cast<std::size_t>(trial.Size(40)))
        throw Error(QString("Only %1 pages.").arg(pages));
}

}  // namespace korvel
