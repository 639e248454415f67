/*
 * Lays out the load sheet, a paper form that combines values from the job with blanks to be filled
 * in by hand. LoadSheetReport packs the page and its footer into a ReportDefinition, and each
 * callback makes a short-lived LoadSheet over the same job. The sections print from top to bottom
 * on one Report and share its position, font and tabs, so their order matters. Captions mostly
 * pass through Words for translation, and an empty value turns into a line of underscores.
 */
#include "mainwindow/ui/header/load_sheet.h"

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/site_settings.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/texts.h"
#include "platform/system/clock.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

using namespace JobHeader;
using namespace JobOther;

constexpr int kLongBlank = 50;
/// Room for a long blank, which ends at the right margin.
constexpr double kValueWidth = 4.64;
/// For the program's own drawing; a shop's bitmap has its own size.
constexpr QSize kLogoSize(1920, 480);

// A section takes over the font and tabs that the one before it left. PrintLooseOrderAndTotals,
// for example, sets neither and relies on PrintDelivery, while the bold of PrintJob lasts through
// the sections below it.
class LoadSheet {
public:
    LoadSheet(Report& report, const PrintedJob& job) : report_(report), job_(job) {}

    void PrintLoadSheet(const QString& deliveryTime) {
        PrintLetterhead();
        PrintJob();
        PrintDelivery(deliveryTime);
        PrintLooseOrderAndTotals();
        PrintStagingTable();
        PrintSignatures();
    }

    // Runs as a callback of its own, so it sets its font itself. Warehouse 2501 gives "KZQ #
    // 2501-001" at the right when the words are left untranslated.
    void PrintFooter() {
        report_.SetFont("Arial", 6);
        report_.PrintFooter(Words("DATE:") + " " + context_.clock.Now().date().toString("M/d/yyyy"));
        report_.PrintFooter(Words("REV#0"), Justify::Center);
        report_.PrintFooter(Words("KZQ #") + " " + header_[Warehouse] + "-001", Justify::Right);
    }

private:
    void PrintLetterhead() {
        // Without a bitmap the position is not moved, and the company line takes the place of the
        // logo.
        if (const auto logo = LoadUserBitmap(context_.folders, "HalvorsenLoadSheet")) {
            const QImage picture = logo->pixmap(logo->availableSizes().value(0, kLogoSize), 1.0).toImage();
            report_.DrawBitmap({report_.margins.left - 0.06, report_.margins.top}, 0.98, 0.98, picture);
            report_.y += 0.98;
        }
        const BranchLookups branches = job_.db.Branches();
        const QString warehouse = header_[Warehouse];
        const QString company = context_.site.companyName;
        report_.SetTabs({{2.5}, {5}});
        report_.SetFont("Arial", 12);
        report_.PrintCells(
            {company.isEmpty() ? context_.program.appTitle : company, branches.BranchFullAddress(warehouse)});
        // A site without a company name prints the program's title instead.
        report_.NewLine();
        report_.PrintCells({branches.BranchPhone1(warehouse), branches.BranchPhone2(warehouse)});
        report_.NewLine(2);
    }

    void PrintJob() {
        report_.SetTabs({{1.75}, {5.75}, {0.2}});
        report_.SetFont("Arial", 20);
        report_.font.bold = true;
        report_.y += 0.1;
        report_.PrintCell(Words("JOB NAME:"));
        ReportCells cells(context_, report_);
        // The project name may take more than one line. The returned count is kept in cells for
        // ReportPrintContinuation, which runs after the first line has been ended.
        cells.wrapLineCount = cells.ReportPrintLeft(header_[Project_Name]);
        report_.NewLine();
        cells.ReportPrintContinuation(2);
        report_.y -= 0.04;
        report_.PrintCells({Words("JOB #:"), JobNumberWithHybrid(header_, other_)});
        EndLine(-0.04);
        report_.PrintCell(Words("ORDER #:"));
        PrintValueCell(other_[OrderNum], 15);
        if (other_[MixedFabLoose]) {
            // The remark is set in 10 point on a 20 point line. The scope ends with the block, so
            // the ship date is large again.
            const Scoped small(report_.font, {"Arial", 10});
            // Starts at 4.0, or just behind a long order number: an x of 3.2 gives 4.0, an x of
            // 4.3 gives 4.35.
            report_.PrintAt(std::max(4.0, report_.x + 0.05), "(Mixed fabrication and loose material sales order)");
        }
        EndLine(-0.04);
        report_.PrintCell(Words("SHIP DATE:"));
        // A blank date is passed on as empty text, so that 15 underscores are printed for it.
        PrintValueCell(VarIsBlankDate(other_.Get(ShipDate)) ? "" : VarToDateStr(other_.Get(ShipDate)), 15);
        EndLine(0.05);
    }

    void PrintDelivery(const QString& deliveryTime) {
        const bool hasCity = !header_[ShipToCity].isEmpty();
        report_.SetTabs({{2.6}, {kValueWidth}});
        report_.font.size = 12;
        report_.Print("JOB LOAD & DELIVERY INFORMATION");
        report_.NewLine();
        PrintEntry("CUSTOMER:", header_[CompanyName]);
        PrintEntry("CUSTOMER P.O. NUMBER:", header_[PONumber]);
        PrintEntry("SITE ADDRESS:", header_[ShipTo1]);
        // The second address line is left out when it is empty and something follows it. With "12
        // Elm St" and a city, the city line comes directly below the street. With the second line,
        // the third and the city all empty, both lines are printed as blanks to write on.
        if (!header_[ShipTo2].isEmpty() || (header_[ShipTo3].isEmpty() && !hasCity))
            PrintEntry("", header_[ShipTo2]);
        // A city takes precedence: when there is one, the third address line is not printed.
        PrintEntry("", hasCity ? job_.CityLine() : header_[ShipTo3]);
        PrintEntry("CONTACT NAME:", other_[JobSiteContactName]);
        PrintEntry("CONTACT PHONE #:", other_[JobSiteContactPhone]);
        PrintEntry("SHIP VIA:", header_[ShipVia]);
        PrintEntry("DELIVERY TIME REQUESTED:", deliveryTime);
        report_.NewLine();
    }

    void PrintLooseOrderAndTotals() {
        PrintEntry("LOOSE MATERIAL ORDER:", other_[LooseMatOrder] ? "YES" : "NO");
        // The number line appears only for a loose material order, and is a blank if the number
        // has not been entered.
        if (other_[LooseMatOrder])
            PrintEntry("LOOSE MATERIAL ORDER #:", other_[LooseMatOrderNum]);
        PrintEntry("BUNDLE TAG COLOR:", other_[BundleTagColor]);
        report_.NewLine();
        // The totals are not known to the program, so each caption gets an empty value and with it
        // 25 underscores.
        for (const char* caption : {"TOTAL BUNDLES OF PIPE", "TOTAL BUNDLES OF ROD", "TOTAL BUNDLES OF CRATES",
                                    "TOTAL BUNDLES OF SKIDS", "TOTAL BUNDLES OF BAGS"})
            PrintEntry(caption, "", 25);
        report_.NewLine();
    }

    void PrintStagingTable() {
        const TabStop count{0.75, Justify::Center};
        report_.font.size = 10;
        report_.SetTabs({{1.6}, count, count, count, count, {1.75}});
        report_.PrintCells(
            {"", Words("BDLS"), Words("CRATES"), Words("SKIDS"), Words("BAGS"), Words("STAGING LOCATION")});
        report_.y += 0.2;
        for (const char* caption : {"LINES", "MAINS", "HANGERS", "LOOSE MATERIAL"}) {
            report_.NewLine();
            report_.PrintCell(Words(caption));
            // One length for each column after the caption: four counts and the wider staging
            // location. A column added to the tabs needs its length here and its heading above.
            for (const int length : {6, 6, 6, 6, 20})
                PrintValueCell("", length);
            report_.y += 0.08;
        }
        EndLine(0.2);
    }

    void PrintSignatures() {
        report_.SetTabs({{1.5}, {1.9}, {1.4}, {1.5}});
        report_.PrintCell(Words("LOADED BY"));
        PrintValueCell("", 30);
        report_.PrintCell("  " + Words("TAGS VERIFIED BY"));
        PrintValueCell("", 30);
        report_.NewLine();
        // Jumps to a fixed place at the foot of the page, whatever was printed above. On a height
        // of 11 with a bottom margin of 0.5 that is 10.3. Because of the jump this section has to
        // be the last.
        report_.y = report_.PageHeight() - report_.margins.bottom - 0.2;
        report_.font.size = 12;
        report_.PrintCells({"", "", "STOP ____"});
    }

    // Looks the word up under the name "Header Report", for this one call only; the scope then
    // puts back the name that was set before.
    QString Words(const QString& english) const {
        const Scoped dictionary(context_.output.translationReference, "Header Report");
        return job_.db.Words().Translate(english);
    }

    // A negative value pulls the next line up: -0.04 sets it slightly closer than NewLine alone
    // would.
    void EndLine(double down) {
        report_.NewLine();
        report_.y += down;
    }

    /// The column cuts the dots off where the value begins.
    void PrintCaptionCell(const QString& caption) {
        // An empty caption still prints its cell, without dots, so that the value lands in the
        // second column.
        report_.PrintCell(caption.isEmpty() ? QString() : Words(caption) + QString("  .").repeated(30));
    }

    void PrintValueCell(const QString& value, int blankLength) {
        // Values are bold and blanks are not, whatever the surrounding font. An empty value with
        // length 6 prints "______".
        const Scoped bold(report_.font.bold, !value.isEmpty());
        report_.PrintCell(value.isEmpty() ? QString(blankLength, '_') : value);
    }

    void PrintEntry(const QString& caption, const QString& value, int blankLength = kLongBlank) {
        PrintCaptionCell(caption);
        PrintValueCell(value, blankLength);
        report_.NewLine();
    }

    Report& report_;
    const PrintedJob& job_;
    // This and the two rows below are taken from job_, which therefore has to be declared above
    // them.
    const Context& context_ = job_.db.context;
    const Row& header_ = job_.header;
    const Row& other_ = job_.other;
};

}  // namespace

// Copying by [=] gives each callback its own PrintedJob and delivery time, so they may run after
// this function has returned. The rows and the database inside are still references and must live
// until the report has been printed.
ReportDefinition LoadSheetReport(const PrintedJob& job, const QString& deliveryTime) {
    return {.title = "Load Sheet Report",
            .margins = {.left = 0.77, .top = 0.72, .bottom = UserMargins(job.db.context).bottom},
            .print = [=](Report& report) { LoadSheet(report, job).PrintLoadSheet(deliveryTime); },
            .footer = [=](Report& report) { LoadSheet(report, job).PrintFooter(); }};
}

}  // namespace korvel
