/*
 * Prints the header report and the load sheet from rows held in memory and compares the text on
 * the page. The fixture takes blank header and other rows from the job template, joins them in one
 * PrintedJob and sends each report through OnlyPage, which also checks that it fits on one page. A
 * case fills or changes the rows and prints again, so the same job object must show each change.
 * In the expected lines a bar separates texts that stand side by side.
 */
#include "mainwindow/ui/header/header_report.h"

#include <gmock/gmock.h>

#include "core/report_options.h"
#include "core/roles.h"
#include "data/open/job_template.h"
#include "kit/shop.h"
#include "kit/ui/printed.h"
#include "mainwindow/ui/header/load_sheet.h"
#include "platform/report/outputs.h"
#include "platform/system/files.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

class HeaderReportTest : public ShopTest {
protected:
    HeaderReportTest() {
        Fill(header, {{"Warehouse", "2567"}, {"Project Name", "Mill Street"}, {"ShipTo1", "1 Mill St"}});
        // The update has no WHERE, so each branch gets these values, including the one that the
        // header's warehouse names.
        EditCatalogue(
            "UPDATE Branches SET Name = 'North', FullAddress = '9 Shop Rd', Phone1 = '555-1', "
            "Phone2 = '555-2', HdrOutExclImpDom = False, OutputHeaderNo6NipMadeOn = True");
    }

    static void Fill(Row& row, std::initializer_list<std::pair<const char*, const char*>> texts) {
        for (const auto& [column, text] : texts)
            row.Set(QString(column), QString(text));
    }

    // Gives a value to the optional parts of both reports and turns on the role and the option
    // that some of them depend on. The state is "MI " with a blank at its end, which must not
    // widen the gap before the zip: the line reads "Troy, MI 48083".
    void FillEverything() {
        context.roles.branchUserMode = context.report.printDomImpText = true;
        Fill(header, {{"CompanyName", "Acme Fire"},
                      {"CustomerName", "Pat"},
                      {"CustPhone", "555-3"},
                      {"ShipTo2", "Gate 2"},
                      {"ShipTo3", "Dock 3"},
                      {"ShipToCity", "Troy"},
                      {"ShipToState", "MI "},
                      {"ShipToZip", "48083"},
                      {"ListerNamePhone", "Lee"},
                      {"ShipVia", "Truck"},
                      {"SalesCode", "S9"},
                      {"PONumber", "PO-8"},
                      {"BrennicCustomerID", "C77"},
                      {"BidNumber", "B1"},
                      {"LooseBidNumber", "B2"},
                      {"JobNumber", "4711"},
                      {"QWV_ID", "Q5"},
                      {"Extra7", "Call first"}});
        for (const char* flag : {"QuoteOnly", "SubMatl", "Sketch", "GlvNip", "ImportNip", "ImportOK"})
            header.Set(QString(flag), true);
        for (const char* flag : {"Hybrid", "LooseMatOrder", "MixedFabLoose"})
            other.Set(QString(flag), true);
        // The two dates differ by a day so that a mix-up shows: the header report prints 3/5/2027,
        // the day required, and the load sheet 3/4/2027, the day of shipping.
        header.Set(JobHeader::DateReqd, DateTimeOf(QDate(2027, 3, 5)));
        other.Set(JobOther::ShipDate, DateTimeOf(QDate(2027, 3, 4)));
    }

    // Composes the report and returns its single page. With KORVEL_SCREENSHOTS set it also writes
    // a PDF named after the running case, so a case that prints several times keeps the last one.
    ReportPage OnlyPage(const ReportDefinition& definition) {
        const ReportDocument document = ComposeReport(definition);
        if (const QString shots = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !shots.isEmpty())
            WritePdf(document, shots + '/' + testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf");
        EXPECT_EQ(document.pages.size(), 1u);
        return document.pages.at(0);
    }

    // The lambda holds the cover by reference. That works because OnlyPage composes the report
    // before it returns, while even a default cover still exists.
    QStringList HeaderLines(const CoverPage& cover = {}) {
        return LinesOf(
            OnlyPage({.title = "", .print = [&](Report& report) { PrintHeaderReport(report, job, cover); }}));
    }

    /// Without the dotted leaders.
    QStringList LoadSheetLines() { return LinesOf(OnlyPage(LoadSheetReport(job, ""))).replaceInStrings("  .", ""); }

    // The order of these members matters, as each is built from those above it: the rows need the
    // open template, and the job needs both rows. The template is opened for reading only, so
    // filling the rows leaves it unchanged.
    Connection blank{JobTemplatePath(context), OpenMode::ReadOnly};
    Row header = blank.NewRow("JobHeader");
    Row other = blank.NewRow("JobOther");
    const PrintedJob job{db, header, other, "Mill"};
};

TEST_F(HeaderReportTest, ShowsStaffTheWholeHeader) {
    FillEverything();
    // The whole list is compared, so the order of the lines counts, and one line too many fails as
    // surely as one missing.
    EXPECT_EQ(HeaderLines(), (QStringList{"Job: Mill|Hybrid",
                                          "*|Import OK to Sub",
                                          "Project Name",
                                          "Mill Street",
                                          "Company Name",
                                          "Acme Fire",
                                          "Customer Name",
                                          "Pat",
                                          "Ship To|Customer Phone number",
                                          "1 Mill St|555-3",
                                          "Gate 2",
                                          "Dock 3|Lister Name & Phone number",
                                          "Troy, MI 48083|Lee",
                                          "Ship Via|Shop Location|Salesman Code",
                                          "Truck|North|S9",
                                          "Date Required on site|3/5/2027",
                                          "PO Number|PO-8|Customer ID|Bid #",
                                          "C77|B1",
                                          "Job Number|HL4711|*|Quote Only|Loose Bid #",
                                          "B2|QWV ID|Q5",
                                          "*|Ok to Substitute least expensive material",
                                          "*|See Sketch",
                                          "*|Use GLV nipples on XL pipe",
                                          "*|ALL NIPPLES 6” and BELOW are NOT MADE ON",
                                          "*|Use Import nipples when available",
                                          "Import OK to Sub",
                                          "Extra Information",
                                          "Call first"}));
}

TEST_F(HeaderReportTest, LeavesOutWhatIsNotForThisUserOrBranch) {
    FillEverything();
    context.roles.branchUserMode = false;
    header.Set(JobHeader::ShipTo3, "");
    EditCatalogue("UPDATE Branches SET HdrOutExclImpDom = True, OutputHeaderNo6NipMadeOn = False");
    const QStringList lines = HeaderLines();
    // With ShipTo3 empty the city line moves up into its place, beside the lister's caption where
    // "Dock 3" stood.
    EXPECT_THAT(lines, Contains("Troy, MI 48083|Lister Name & Phone number"));
    // The search minds upper and lower case: "NIPPLES" finds the line about sizes made on, but not
    // "Use GLV nipples on XL pipe", which may stay.
    for (const char* hidden : {"C77", "B1", "4711", "Q5", "Import", "NIPPLES"})
        EXPECT_THAT(lines.filter(hidden), ElementsAre()) << hidden;
}

TEST_F(HeaderReportTest, CoversAnotherReportWithItsTotalsAndBoxes) {
    // The weight is printed with one decimal, and the half goes up: 950.25 becomes 950.3.
    BundleTotals totals{.tagCount = 1206, .linePipe = 1200, .nipples = 2, .welded = 4, .totalWeight = 950.25};
    // Returns what follows the caption of the extra information, which is printed even when the
    // job has none, and checks that the cover's title has replaced the job's name at the top.
    const auto below = [&] {
        const QStringList lines = HeaderLines({"Bundling Report", totals, true});
        EXPECT_EQ(lines.first(), "Bundling Report");
        return lines.mid(lines.indexOf("Extra Information") + 1);
    };
    EXPECT_THAT(below(), ElementsAre("Bundle Totals|=|1206", "Line pipe|=|1200", "Nipples|=|2", "Welded pipe|=|4",
                                     "Total weight of job = 950.3 lbs (bundled pieces only)", "Initials|Bundles|Crates",
                                     "Date Completed|Bags|Skids", "Shift|Spools|Piece", "Received By:|Date:|Total:"));
    FillEverything();
    // Combined categories are added up: 1200 line pipes and 2 nipples give 1202, 4 welded and 1
    // other give 5. The total stays 1206 because it comes from tagCount and not from the sum.
    // "Call first" now precedes the totals, hence the check for a superset.
    totals.nonWelded = 1;
    totals.combineLinesNipples = totals.combineWeldedMains = true;
    EXPECT_THAT(below(), IsSupersetOf({"Bundle Totals|=|1206|Some categories exist with the same bundle tags",
                                       "Line & Nipple pipe|=|1202", "Welded & Main pipe|=|5"}));
}

TEST_F(HeaderReportTest, LoadSheetLeavesBlanksForWhatIsNotKnown) {
    const QString blankLine(50, '_');
    // Cuts out the lines between the first line of the site address and the contact name, which is
    // where the rest of the address or its blanks stand.
    const auto address = [&] {
        const QStringList lines = LoadSheetLines();
        const auto first = lines.indexOf("SITE ADDRESS:|1 Mill St") + 1;
        return lines.mid(first, lines.indexOf("CONTACT NAME:|" + blankLine) - first);
    };
    EXPECT_THAT(LoadSheetLines(), IsSupersetOf(QStringList{"ORDER #:|" + QString(15, '_'), "CUSTOMER:|" + blankLine,
                                                           "LOOSE MATERIAL ORDER:|NO", "STOP ____"}));
    // With nothing known but the first line, two blanks are left to be filled in by hand. One
    // known line is enough to remove both, and a city without a zip ends after the state.
    EXPECT_THAT(address(), ElementsAre(blankLine, blankLine));
    Fill(header, {{"ShipTo3", "Dock 3"}});
    EXPECT_THAT(address(), ElementsAre("Dock 3"));
    Fill(header, {{"ShipTo3", ""}, {"ShipToCity", "Troy"}, {"ShipToState", "MI"}});
    EXPECT_THAT(address(), ElementsAre("Troy, MI"));
}

TEST_F(HeaderReportTest, LoadSheetCarriesTheJobUnderTheShopsLetterhead) {
    FillEverything();
    Fill(other, {{"OrderNum", "SO-1"}, {"LooseMatOrderNum", "SO-2"}, {"BundleTagColor", "Red"}});
    const auto companyLine = [&] { return Printed(OnlyPage(LoadSheetReport(job, "")), "9 Shop Rd").y; };
    // Measured before the damaged picture exists. With a logo that cannot be read the address
    // stands 0.98 higher, so the sheet still prints and closes the gap. The file is then deleted,
    // so that the lines below come from the usual sheet.
    const double underLogo = companyLine();
    folder.Write("HalvorsenLoadSheet.BMP", "damaged");
    EXPECT_NEAR(underLogo - companyLine(), 0.98, 0.001);
    DeleteFile(folder.Path("HalvorsenLoadSheet.BMP"));

    const QStringList lines = LoadSheetLines();
    EXPECT_THAT(lines, IsSupersetOf({"555-1|555-2", "JOB NAME:|Mill Street", "JOB #:|HL4711",
                                     "ORDER #:|SO-1|(Mixed fabrication and loose material sales order)",
                                     "SHIP DATE:|3/4/2027", "CUSTOMER P.O. NUMBER:|PO-8", "Gate 2", "Troy, MI 48083",
                                     "LOOSE MATERIAL ORDER #:|SO-2", "BUNDLE TAG COLOR:|Red"}));
    // The date is taken from the context's clock, not from the machine's, so the check holds on
    // whatever day it runs.
    EXPECT_EQ(lines.last(), "DATE: " + context.clock.Now().toString("M/d/yyyy") + "|REV#0|KZQ # 2567-001");
}

}  // namespace
}  // namespace korvel
