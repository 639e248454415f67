/*
 * Builds a job's fabrication report and delivers it as a composed document, a PDF, a direct print
 * or a preview. A full run first updates marks and running lengths in the job database, then
 * gathers its sections into a FabPrinter, whose definition feeds the chosen output. Page marks are
 * written back last, from that same printer, so it has to outlive the output. The entry points
 * hold a scope over the shared translation reference while they work.
 */
#include "reports/ui/fab_report.h"

#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <set>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/label_codes.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "core/time_logs.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/cutting/running_lengths.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "data/record_edits.h"
#include "data/sections/size_breaks.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "reports/fab/depth_checks.h"
#include "reports/fab/fab_choices.h"
#include "reports/fab/metric_line.h"
#include "reports/fab/piece_codes.h"
#include "reports/ui/fab_components.h"
#include "reports/ui/fab_printer.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using fab_print::FabPrinter;
using fab_print::JobTexts;

JobTexts TextsOf(const Context& context, Connection& job) {
    // A job without a JobHeader or JobOther row still gets its texts, read from a new row of that
    // table, so callers need no check for a missing row.
    const Row header = job.QueryFirst("SELECT * FROM JobHeader").value_or(job.NewRow("JobHeader"));
    const Row other = job.QueryFirst("SELECT * FROM JobOther").value_or(job.NewRow("JobOther"));
    return {.projectName = header.Trimmed(JobHeader::Project_Name),
            .companyName = header.Trimmed(JobHeader::CompanyName),
            .domesticText = DomesticImportText(context, header),
            .hybrid = other[JobOther::Hybrid],
            .plcNumber = VarToGroupedDigits(other.Get(JobOther::PlcNumber))};
}

// Keeps the printer alive after Prepare returns: it is asked for its definition first and, once
// the output is through, for its pages.
struct PreparedRun {
    std::unique_ptr<FabPrinter> printer;
};

/// Only a run that went through to its end changes the pages that the pieces know.
void FinishRun(Connection& job, const FabReportRequest& request, const FabPrinter& printer) {
    if (RecordsPages(request.sections))
        WritePageMarks(job, printer.Pages());
}

/// The sketches with their "Run" rows, the outlet detail's running column and the outlet codes of the cut list show
/// where the outlets lie now, whatever the listing last stored.
void MeasureWeldedPieces(const Context& context, Connection& job, const FabReportRequest& request) {
    const SectionChoices& sections = request.sections;
    // Outlet codes count only when all three conditions hold: a cut list of welds and mains with
    // barcodes on still needs no measuring for its codes while napCutList is off.
    const bool cutListCodes = sections.weldsAndMains && request.cutlistBarcodes && context.report.napCutList;
    if (!sections.welded && !sections.weldAndMain && !sections.fabLines && !sections.outletDetail && !cutListCodes)
        return;
    CalcRunningLengthsOfPieces(context, job, job.Query("SELECT * FROM Line WHERE Welds ORDER BY ID"), Line::ID);
}

// Writes to the job before it gathers, so that GatherSections reads lines already reset, measured
// and marked. A DatabaseError passes through to the caller, by which time some of these writes may
// have been made.
PreparedRun Prepare(const TModDB& db, Connection& job, const FabReportRequest& request) {
    ResetReportMarks(job);
    MeasureWeldedPieces(db.context, job, request);
    // The reset stands above this step; run after it, the reset could undo marks just made for
    // this report.
    if (request.sections.outlet && HasNearEndPass(db, job, request.sections))
        MarkNearEndOutlets(job);
    JobTexts texts = TextsOf(db.context, job);
    if (!texts.domesticText.isEmpty())
        texts.domesticText = db.Words().Translate(texts.domesticText);
    return {std::make_unique<FabPrinter>(
        db, job, request,
        GatherSections(db, job, request.sections,
                       {.nipple6Separate = request.nipple6Separate, .looseEntryOrder = request.looseEntryOrder}),
        texts)};
}

/// At the size that the user left the last preview, which is kept for the next.
bool Preview(const Context& context, const ReportDefinition& definition, QWidget* parent) {
    Settings& settings = context.settings;
    // Without a primary screen, 1280 by 800 stands in as the room for the window.
    const QSize screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize(1280, 800);
    QSize size = PreviewSizeOf(
        {settings.ReadInteger("Settings", "PreviewWidth"), settings.ReadInteger("Settings", "PreviewHeight")}, screen);
    const QString caption = "Vers. " + context.program.FullVersion() + "   " + context.program.appTitle + " Report";
    // The size goes in as the opening size and comes back through the pointer as the user left it,
    // which is why it is stored only after this call.
    const bool shown = OutputToPreview(context, definition, caption, parent, &size, 100);
    // A preview that reports failure leaves the stored size as it was.
    if (shown) {
        settings.WriteInteger("Settings", "PreviewHeight", size.height());
        settings.WriteInteger("Settings", "PreviewWidth", size.width());
    }
    return shown;
}

/// Outlets without a pipe size cannot be listed by size, and the user is told that they are left out.
void WarnOfOutletsWithoutSize(const Context& context, Connection& job, const FabReportRequest& request) {
    // The job is searched only when the outlet section was asked for. The message stops nothing;
    // the report goes on without those outlets.
    if (request.sections.outlet && HasOutletsWithoutSize(job))
        ShowInfo(context.prompts, "Some weld lines have no pipe size and will not be included in the Outlet Report.",
                 "Bad Listing Entries");
}

/// The dictionary may word a text for the fabrication report alone, such as its narrow "Label" column.
Scoped<QString> FabReportWords(const Context& context) {
    // The wording lasts as long as the returned object, so a caller must keep it in a named
    // variable until composing or output is over, even though nothing else uses that variable.
    return Scoped(context.output.translationReference, QString("Fab Report"));
}

}  // namespace

// Runs without messages or progress notice, and does not check for an empty report. A
// DatabaseError from the preparation reaches the caller.
ReportDocument ComposeFabReport(const TModDB& db, Connection& job, const FabReportRequest& request) {
    const Scoped words = FabReportWords(db.context);
    const PreparedRun run = Prepare(db, job, request);
    ReportDocument document = ComposeReport(run.printer->Definition());
    FinishRun(job, request, *run.printer);
    return document;
}

// Prints passes that the caller has already gathered. It skips Prepare and FinishRun, so it resets
// no marks, measures no running lengths and records no pages; the job's stored values are used as
// they stand.
ReportDocument ComposeFabSections(const TModDB& db, Connection& job, const FabReportRequest& request,
                                  std::vector<SectionPass> passes) {
    const Scoped words = FabReportWords(db.context);
    FabPrinter printer(db, job, request, std::move(passes), TextsOf(db.context, job));
    return ComposeReport(printer.Definition());
}

// Returns true only when the chosen output reports success. A database error during preparation,
// an empty report or a PDF folder that cannot be made each end the run with false before any
// output starts.
bool RunFabReport(const TModDB& db, Connection& job, const FabReportRequest& request, QWidget* parent) {
    const Context& context = db.context;
    const Scoped words = FabReportWords(context);
    const QDateTime start = context.clock.Now();
    const auto trace = [&](const QString& step) {
        WriteTimeLog(context, LogTime(context) + "  ModFabReport.FormShow" + step);
    };
    trace({});
    const ProgressScope notice(context.progress, "Creating Fab Report");
    // Optional because the run is filled inside the try block but needed until the page marks are
    // written.
    std::optional<PreparedRun> run;
    try {
        trace(" aconJob.Execute(UPDATE Line SET OldID=ID, Labeled=False)");
        run = Prepare(db, job, request);
    } catch (const DatabaseError&) {
        // The progress notice is hidden first, so that it does not stay up beside the message.
        context.progress.Hide();
        ShowInfo(context.prompts,
                 "It was not possible to set some internal settings required for the report.\r\nPlease close " +
                     context.program.appTitle + " and try again.",
                 "Problem encountered");
        return false;
    }
    trace(" SetNextReport");
    // An empty report ends without a message, but what Prepare wrote to the job stays.
    if (run->printer->Empty()) {
        trace(" ShowDone");
        return false;
    }
    const QString pdfFolder = ExtractPathPart(request.pdfPath);
    // With an empty path the test stops at its first half, so no folder is made for a print or
    // preview.
    if (!request.pdfPath.isEmpty() && !MakeFolder(pdfFolder)) {
        context.progress.Hide();
        ShowInfo(context.prompts, "Can not create PDF file in specified folder:\r\n" + ShownPath(pdfFolder),
                 "Report not created");
        return false;
    }
    trace(" Start reporting");
    WarnOfOutletsWithoutSize(context, job, request);
    const ReportDefinition definition = run->printer->Definition();
    bool done = false;
    trace(" ReportSystem1.Execute");
    // A PDF path wins over printDirect, and the preview is what remains when neither is set. Only
    // the preview uses the parent window.
    if (!request.pdfPath.isEmpty())
        done = OutputToPdf(context, definition, request.pdfPath);
    else if (request.printDirect)
        done = OutputToDefaultPrinter(context, definition);
    else
        done = Preview(context, definition, parent);
    trace(" ReportSystem1.Execute Completed");
    if (done)
        FinishRun(job, request, *run->printer);
    trace(" ShowDone");
    // The time runs from the start of the function, so it includes the preparation and any wait
    // for the user; 2.5 seconds are logged as 2500 msec.
    WriteTimeLog(context,
                 LogTime(context) + QString("  Report completed %1 msec").arg(start.msecsTo(context.clock.Now())));
    trace(" completed");
    return done;
}

// Never opens a preview: printDirect is set exactly when the PDF path is empty, so the lists go
// either to that file or to the default printer. Choices not named here keep the defaults of
// FabReportRequest.
bool PrintCutLists(const TModDB& db, const PrintFabCutLists& request) {
    return RunFabReport(db, request.job,
                        {.sections = {.lines = request.lines,
                                      .weldsAndMains = request.weldsAndMains,
                                      .combineWeldMain = request.combineWeldMain},
                         .cutlistBarcodes = request.barcodes,
                         .cutlistJobNoBarcodes = request.jobNumberBarcodes,
                         .groupByColor = request.groupByColor,
                         .jobNumber = request.jobNumber,
                         .pdfPath = request.pdfPath,
                         .printDirect = request.pdfPath.isEmpty()},
                        QApplication::activeWindow());
}

}  // namespace korvel
