/*
 * Runs the shop's fab report on a sample job and checks what it prints. Tests change the job's
 * database with SQL and the options in the shared context, compose a document, and read its pages
 * back as text lines, positioned marks or scanned codes. Some go on to a PDF, whose codes are
 * decoded or whose text is extracted with pdftotext. Edits that the derived values depend on need
 * Prepare() before Compose(), whereas options in the context are set straight before composing.
 * Composing also writes to the job, so several tests query its tables afterwards.
 */
#include "reports/ui/fab_report.h"

#include <QFile>

#include "core/current_job.h"
#include "core/label_codes.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "core/requests/header_pages.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/ui/non_stock_report.h"
#include "core/window_directory.h"
#include "data/catalogue/texts.h"
#include "data/cutting/header_flags.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "data/worktable/internal_values.h"
#include "kit/code_reader.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/printed.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/report/outputs.h"
#include "platform/report/report.h"
#include "platform/report/typefaces.h"
#include "platform/system/processes.h"
#include "platform/system/write_faults.h"
#include "reports/fab/loose_rows.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::Contains;

// The base fixture supplies the shared state: the shop's databases, the context with its options,
// the scratch folder and the expected prompts. A test changes that state freely and composes from
// it, so the order of its statements matters: an option set after Compose() has no part in the
// document already made.
class FabReportTest : public ShopTest {
protected:
    // The body runs once the members are built, so the job copy is already open here. A fatal
    // failure at this point keeps the test body from running at all, because the test framework
    // checks for one after constructing the fixture.
    FabReportTest() { Prepare(); }

    // An ASSERT can stand only in a function returning void, hence this wrapper round the call. It
    // leaves just this function on failure: when a test body calls Prepare() again and it fails,
    // the failure is recorded but the body carries on with the values as they are.
    void Prepare() { ASSERT_TRUE(SetInternalValues(db, job).completed); }

    // Gives the pages in memory, where marks can be looked up by text, place and font, and leaves
    // the writing of a PDF to WritePdf or RunFabReport. It is not free of effects on the job:
    // depending on the sections, page numbers on the lines, the tracking flag and the running
    // lengths of outlets change with it.
    ReportDocument Compose(const FabReportRequest& request) { return ComposeFabReport(db, job, request); }

    /// The welded list with M2's outlets moved to 0-4 and 9-4 of its 21-0, drawn to scale with its outlets turned up:
    /// the first is too near the start, so the piece is dimensioned from its far end.
    ReportDocument ComposeM2FromItsFarEnd() {
        job.Execute("UPDATE Outlets SET Feet=0, sInch='4' WHERE ID=4");
        // Feet and sInch hold the distance from the outlet before, not from the start of the pipe.
        // The first outlet stands at 0-4, so 9-0 here puts the second at 0-4 + 9-0 = 9-4.
        job.Execute("UPDATE Outlets SET Feet=9, sInch='0' WHERE ID=5");
        // The constructor has already worked out the derived values from the old distances, so
        // they are worked out again before the sketch is composed.
        Prepare();
        context.report.napWeldFab = context.report.reverse6inchOutlet = true;
        // With even spacing off, an outlet is drawn in proportion to its distance along the pipe.
        // The tests that use this document calculate the expected places that way, for instance
        // 248/252 of the drawn width.
        context.report.evenSpaceOutlets = false;
        return Compose({.sections = {.welded = true}});
    }

    // Joins the lines of the pages in printing order, so an index compares places across the whole
    // report, but the page breaks are lost. The texts of one line come with bars between them and
    // without their outer blanks; a test that cares about those blanks looks up the mark itself.
    QStringList AllLines(const ReportDocument& document) {
        QStringList lines;
        for (const ReportPage& page : document.pages)
            lines << LinesOf(page);
        return lines;
    }

    /// Main M1 of the sample job, with an outlet at every foot: each a foot past the one before.
    void WeldFifteenOutlets() {
        job.Execute("DELETE FROM Outlets WHERE LineID=18");
        // Every outlet gets Feet = 1, measured from the one before, and the sort order settles
        // which comes before which. The sums are therefore 1-0, 2-0 and so on to 15-0, which still
        // lies within the 21-0 of the main.
        for (int foot = 1; foot <= 15; ++foot) {
            Row outlet = job.NewRow("Outlets");
            for (const auto& [column, value] :
                 std::initializer_list<std::pair<ColumnName, Value>>{{Outlets::LineID, 18},
                                                                     {Outlets::Feet, 1},
                                                                     {Outlets::sInch, "0"},
                                                                     {Outlets::Size, "1"},
                                                                     {Outlets::Outlet, "P"},
                                                                     {Outlets::Orien, "1"},
                                                                     {Outlets::SortOrder, foot}})
                outlet.Set(column, value);
            job.Insert("Outlets", outlet);
        }
        // The inserted rows carry just the entered columns; the values derived from them are
        // filled in here, before a test composes the codes.
        Prepare();
    }

    // Both cut lists, with the job number as a bar code on each page. The member is const, so a
    // test that needs a PDF path or another section copies it and changes the copy.
    const FabReportRequest kBothLists{
        .sections = {.lines = true, .weldsAndMains = true}, .cutlistJobNoBarcodes = true, .jobNumber = "4711"};

    // Built after the base class, whose folder it needs, and before the constructor's body, which
    // prepares it. Each test has a fixture of its own and with it a fresh copy of the job, so its
    // edits and deletions don't reach the next test.
    Connection job{CopySampleJob(folder)};
};

TEST_F(FabReportTest, EveryCodeOfTheCutListsScans) {
    context.report.napCutList = context.report.labelLBLNapQR = context.report.labelLBLNapQRPlusLength = true;
    context.report.barcodeIncludePipe = true;
    WeldFifteenOutlets();
    FabReportRequest request = kBothLists;
    // The path goes into the request before composing, not merely into WritePdf, because the size
    // of the codes depends on whether the report is saved or printed. Without it the larger codes
    // of the printer would be drawn.
    request.pdfPath = folder.Path("Mill.pdf");
    const ReportDocument document = Compose(request);
    WritePdf(document, request.pdfPath);
    const QStringList codes = CodesOfPdf(folder.Local("Mill.pdf"));

    // One of the job on every page, and one QR code beside each caption at the margin.
    EXPECT_EQ(codes.count("CODE-128:4711"), std::ssize(document.pages));
    // The captions are counted in the composed document and the codes in the finished PDF. A code
    // that is missing, overlapped or unreadable therefore shows up as a difference between two
    // independent counts. The limit on x keeps out the same words where they stand further right
    // on the page.
    qsizetype captions = 0;
    for (const ReportPage& page : document.pages)
        captions += std::ranges::count_if(page.Texts(), [](const TextMark& mark) {
            return mark.x < 1 && (mark.text == "Outlets" || mark.text == "Pipe");
        });
    EXPECT_EQ(codes.filter("QR-Code:").size(), captions);
    // The saw's code of each piece: its length, as the labels carry it.
    EXPECT_THAT(codes, Contains("CODE-128:" + TagCodeText(21, "0")));
    EXPECT_THAT(codes, Contains("CODE-128:" + TagCodeText(4, "10")));
    // A branch line's QR code carries only its length.
    EXPECT_THAT(codes, Contains("QR-Code:" + QString(127, u'0') + "04100"));
    QString outlets;
    // An outlet takes eight digits here: its foot in two, padded with a zero, and six that are the
    // same for all fifteen. The third outlet gives 03000311, and the whole run is 15 x 8 = 120
    // digits long.
    for (int foot = 1; foot <= 15; ++foot)
        outlets += QString("%1").arg(foot, 2, 10, QChar('0')) + "000311";
    const auto fifteen = std::ranges::find_if(codes, [&](const QString& code) { return code.contains(outlets); });
    // Stops the test if no code holds the run of outlets, since the lines below read through the
    // iterator. The message lists the decoded codes, which shows whether one was misread or not
    // found at all.
    ASSERT_NE(fifteen, codes.end()) << codes.join("\n").toStdString();
    // The search went through codes of every kind by their digits alone, so the kind is checked
    // separately.
    EXPECT_TRUE(fifteen->startsWith("QR-Code:"));
    // The exact length shows that nothing follows the fifteen outlets beyond the eight further
    // digits: 120 + 2 + 6 = 128 after the prefix that the reader puts before the code.
    EXPECT_EQ(fifteen->size(), QString("QR-Code:").size() + 120 + 2 + 6);
}

TEST_F(FabReportTest, QrCodesForThePrinterLeaveRoomForTheNextCode) {
    // Printed, not saved: the codes come out larger, and each must still stand clear of the next.
    context.report.napCutList = context.report.labelLBLNapQR = true;
    context.report.reverse6inchOutlet = true;
    WeldFifteenOutlets();
    const ReportDocument document = Compose(kBothLists);
    // The request had no path, so the codes were laid out for a printer. The file is written from
    // the finished document merely to have something to decode, and its path has no effect on
    // their size.
    WritePdf(document, folder.Path("Printed.pdf"));
    const QStringList codes = CodesOfPdf(folder.Local("Printed.pdf"));

    qsizetype captions = 0;
    for (const ReportPage& page : document.pages)
        captions += std::ranges::count_if(page.Texts(), [](const TextMark& mark) {
            return mark.x < 1 && (mark.text == "Outlets" || mark.text == "Pipe");
        });
    // A fixed number, because the comparison with the decoded codes that follows would also hold
    // if neither captions nor codes were printed.
    EXPECT_EQ(captions, 9);
    EXPECT_EQ(codes.filter("QR-Code:").size(), captions) << codes.join("\n").toStdString();
    EXPECT_EQ(codes.count("CODE-128:4711"), std::ssize(document.pages));
}

TEST_F(FabReportTest, ListsEveryCutPieceOnceInItsColourGroup) {
    const QStringList lines = AllLines(Compose(kBothLists));
    EXPECT_THAT(lines, Contains("Branchline Cut List Fab Report"));
    EXPECT_THAT(lines, Contains("Weld + Non-Weld Cut List Fab Report"));
    // Anchored at the start of the line and closed by the bar, the pattern counts rows whose label
    // is exactly A1. A label such as A10, or A1 mentioned further along a row, is left out.
    EXPECT_EQ(lines.filter(QRegularExpression("^A1\\|")).size(), 1);
    EXPECT_EQ(lines.filter("Color code = YELLOW").size(), 1);
    EXPECT_EQ(lines.filter("End of printout").size(), 1);
}

TEST_F(FabReportTest, MarksAGrooveDepthCheckOnTheFirstGroovedPieceAndEveryFifthAfterIt) {
    context.report.showGrooveDepthCnt = "5";
    // Composes anew at each call, so it sees the role that is changed between the two calls. Only
    // a text that is a star and nothing more is counted, which leaves out marks such as "*
    // Hybrid".
    const auto marks = [&] {
        int stars = 0;
        for (const ReportPage& page : Compose({.sections = {.weldsAndMains = true}}).pages)
            stars += std::ranges::count_if(page.Texts(), [](const TextMark& mark) { return mark.text == "*"; });
        return stars;
    };
    // The thirteen mains of the sample are grooved at both ends; only those who answer for the shop see the marks.
    EXPECT_EQ(marks(), 0);
    context.roles.branchUserMode = true;
    // Of thirteen pieces with a check at every fifth, the 1st, 6th and 11th are marked, which
    // makes 3; the next would be the 16th. One more star on the pages stands apart from this
    // series.
    EXPECT_EQ(marks(), 3 + 1);
}

TEST_F(FabReportTest, TheFooterMarksOfAHybridJobAndAnInspectedPageLeaveTheCompanyAndTheLineInPlainType) {
    job.Execute("UPDATE JobOther SET Hybrid=True");
    job.Execute("UPDATE JobHeader SET CompanyName='Harbour Sprinkler Works'");
    context.report.showGrooveDepthCnt = "5";
    context.roles.branchUserMode = true;
    const ReportDocument document = Compose({.sections = {.weldsAndMains = true}});
    const ReportPage& first = document.pages.front();
    // The hybrid mark is set in bold and the other words are not, so a font that stayed in force
    // after the mark would show in one of the checks below. The last is made on the final page,
    // where the end note stands.
    EXPECT_TRUE(Printed(first, "* Hybrid").font.bold);
    EXPECT_FALSE(Printed(first, "Harbour Sprinkler Works").font.bold);
    EXPECT_FALSE(Printed(first, "Inspected").font.bold);
    EXPECT_FALSE(Printed(document.pages.back(), "End of printout").font.bold);
}

TEST_F(FabReportTest, WhereTheScheduleIsKeptOnAServerTheWeldedTitlesBeginWithThePlcNumberInFours) {
    job.Execute("UPDATE JobOther SET PlcNumber=123456789");
    // The flag alone makes the titles carry the number; the test opens no connection to a server.
    context.outside.schedulerLocation.useSql = true;
    const ReportDocument document = Compose({.sections = {.welded = true, .outlet = true}});
    // Nine digits split into fours from the left, the last group simply being short: 1234, 5678,
    // 9. The thirteen blanks belong to the printed text and show here because the mark is read
    // itself; in the line compared below they are trimmed off.
    EXPECT_EQ(Printed(document.pages.front(), "PLC #").text, "PLC # 1234 5678 9" + QString(13, u' '));
    EXPECT_EQ(Printed(document.pages.back(), "PLC #").text, "PLC # 1234 5678 9" + QString(13, u' '));
    EXPECT_THAT(LinesOf(document.pages.back()), Contains("PLC # 1234 5678 9|Outlet Fab Report"));
}

TEST_F(FabReportTest, ListsTheAssemblyPartsUnderAPieceThatCarriesOne) {
    job.Execute("UPDATE Line SET Abbr='HRR', Size1='2', Size2='300' WHERE ID=2");
    const QStringList lines = AllLines(Compose({.sections = {.lines = true}}));
    const qsizetype heading = lines.indexOf("Assembly components (Extended):|12|All Thread Rod by the Foot");
    ASSERT_GE(heading, 0) << lines.join("\n").toStdString();
    // Twenty-five feet of rod take two more stock lengths, and so two couplings a hanger.
    EXPECT_EQ(lines.mid(heading + 1, 3), QStringList({"12|Swivel Ring", "24|Rod Coupling", "No"}));

    // A rod of 24 inches comes out of one stock length and needs no joint, so the couplings drop
    // out of the list. The "No" that follows the ring is the first text after the parts, and its
    // place shows that no other part was listed.
    job.Execute("UPDATE Line SET Size2='24' WHERE ID=2");
    const QStringList short_ = AllLines(Compose({.sections = {.lines = true}}));
    EXPECT_EQ(short_.mid(short_.indexOf("Assembly components (Extended):|12|All Thread Rod by the Foot") + 1, 2),
              QStringList({"12|Swivel Ring", "No"}));
}

// A part is named with its finish only where that is not the shop's usual one, whichever finish the shop uses most.
TEST_F(FabReportTest, AnAssemblyPartNamesItsFinishWhereItIsNotTheListingsDefault) {
    // The four pairings of the shop's default finish and the hanger's own. The suffix depends on
    // whether the two differ, not on either finish by itself: Galvanized goes without a suffix in
    // a galvanized shop, and Black is then the one that is named.
    const struct {
        const char* listingDefault;
        const char* hangerFinish;
        const char* suffix;
    } cases[] = {{"Black", "Black", ""},
                 {"Galvanized", "Black", " - Black"},
                 {"Black", "Galvanized", " - Galvanized"},
                 {"Galvanized", "Galvanized", ""}};
    job.Execute("UPDATE Line SET Abbr='HRR', Size1='2', Size2='300' WHERE ID=2");
    for (const auto& [listingDefault, hangerFinish, suffix] : cases) {
        SCOPED_TRACE(std::string(listingDefault) + " shop, " + hangerFinish + " hangers");
        // Both finishes are set afresh in each pass, for the database and the job live on through
        // the loop. The default is changed in the open settings and takes effect at the next
        // Compose().
        db.Defaults().listDefFinish = listingDefault;
        job.Execute("UPDATE Line SET Finish=? WHERE ID=2", {QString(hangerFinish)});
        const QStringList lines = AllLines(Compose({.sections = {.lines = true}}));
        // The pattern leaves the end of the line open, so the heading is found whether or not it
        // names a finish. The comparison after it then shows the wrong suffix instead of reporting
        // no heading.
        const qsizetype heading = lines.indexOf(
            QRegularExpression(R"(^Assembly components \(Extended\):\|12\|All Thread Rod by the Foot.*)"));
        ASSERT_GE(heading, 0) << lines.join("\n").toStdString();
        EXPECT_EQ(lines[heading], QString("Assembly components (Extended):|12|All Thread Rod by the Foot") + suffix);
        EXPECT_EQ(lines.mid(heading + 1, 2),
                  QStringList({QString("12|Swivel Ring") + suffix, QString("24|Rod Coupling") + suffix}));
    }
}

// On the nipple list, as in the summary of the short ones, a nipple the shop cuts from pipe is marked so in blue, and
// one grooved at both ends says so after it.
TEST_F(FabReportTest, ANippleCutFromPipeIsMarkedFabAndAGroovedOneSaysItIsGrooved) {
    // N2 and N3 are marked as cut from pipe and N4 is left as it was, so N4 shows that the mark
    // goes by the piece and not by the whole list.
    job.Execute("UPDATE Line SET IsFabbedNipple=True WHERE Label IN ('N2', 'N3')");
    // The end code comes from the material settings, the same source the program has, so the test
    // doesn't depend on how the shop spells a grooved nipple.
    job.Execute("UPDATE Line SET EndOp=? WHERE Label='N2'", {db.Material().nippleEndopGrvd});
    const ReportDocument document = Compose({.sections = {.nipple = true}});
    const QStringList lines = AllLines(document);
    // Returns the one row of a label. A wrong number of rows is reported without ending the test,
    // and value(0) gives an empty string where there is none, so the caller's comparison fails
    // instead of reading past the list.
    const auto row = [&](const QString& label) {
        const QStringList found = lines.filter(QRegularExpression("^" + label + "\\|"));
        EXPECT_EQ(found.size(), 1) << lines.join("\n").toStdString();
        return found.value(0);
    };
    EXPECT_THAT(row("N3").toStdString(), testing::HasSubstr("|Fab|"));
    EXPECT_THAT(row("N3").toStdString(), testing::Not(testing::HasSubstr("Grooved IGS")));
    EXPECT_THAT(row("N2").toStdString(), testing::HasSubstr("|Fab|Grooved IGS|"));
    EXPECT_THAT(row("N4").toStdString(), testing::Not(testing::HasSubstr("Fab")));
    for (const ReportPage& page : document.pages)
        for (const TextMark& mark : page.Texts()) {
            // The colour is checked both ways: "Fab" has to be blue and ordinary text must not be,
            // which catches a blue that stays on for the next column. The grooved words are let
            // through in either colour.
            if (mark.text == "Fab") {
                EXPECT_EQ(mark.font.color, QColor(Qt::blue));
            } else if (mark.text != "Grooved IGS") {
                EXPECT_NE(mark.font.color, QColor(Qt::blue)) << mark.text.toStdString();
            }
        }
}

// The nipple list names the kind of stock nipple that the shop pulls for a piece, as the catalogue matches it for the
// job: an imported one, a Schedule 80 one, or a grooved one.
TEST_F(FabReportTest, ANippleIsMarkedWithTheKindOfStockNippleThatIsPulledForIt) {
    // The header column of the last case is already False after the reset in the loop. That case
    // therefore runs with neither special stock in force, and its mark comes from the end of the
    // nipple alone.
    const struct {
        const char* header;
        const char* endOp;
        const char* mark;
    } cases[] = {{"ImportNip=True", "TT", "|IMP|"},
                 {"UseSch80Nip=True", "TT", "|S80|"},
                 {"ImportNip=False", "XX", "|Grooved IGS|"}};
    for (const auto& [header, endOp, mark] : cases) {
        SCOPED_TRACE(std::string(header) + " " + endOp);
        // Clears both flags first, or the imported nipples of one case would still be in force in
        // the next.
        job.Execute(QString("UPDATE JobHeader SET ImportNip=False, UseSch80Nip=False"));
        job.Execute(QString("UPDATE JobHeader SET ") + header);
        job.Execute("UPDATE Line SET EndOp=? WHERE Label='N3'", {QString(endOp)});
        // The program takes these flags from the context, not from the header row, so they have to
        // be read in again. This comes before Prepare(), so that the derived values are worked out
        // with the new flags already in the context.
        ReadHeaderFlags(context, job, true);
        Prepare();
        const QStringList lines = AllLines(Compose({.sections = {.nipple = true}}));
        const QStringList n3 = lines.filter(QRegularExpression("^N3\\|"));
        ASSERT_EQ(n3.size(), 1) << lines.join("\n").toStdString();
        EXPECT_THAT(n3.front().toStdString(), testing::HasSubstr(mark));
        // A header flag holds for the whole job, so a second nipple row carries the mark beside
        // N3. The grooved end was given to N3 alone, and so one row is expected for XX.
        EXPECT_EQ(lines.filter(mark).size(), std::string(endOp) == "XX" ? 1 : 2) << lines.join("\n").toStdString();
    }
}

TEST_F(FabReportTest, ARodStockedWithoutALengthIsCutFromTenFootRods) {
    EditCatalogue("UPDATE Matl SET Size2='' WHERE Abbr='ATRF'");
    job.Execute("UPDATE Line SET Abbr='HRR', Size1='2', Size2='300' WHERE ID=2");
    const QStringList lines = AllLines(Compose({.sections = {.lines = true}}));
    const qsizetype heading = lines.indexOf("Assembly components (Extended):|12|All Thread Rod by the Foot");
    ASSERT_GE(heading, 0);
    // 300 inches are 25 feet. From ten-foot rods that takes three lengths with two joints, and
    // twelve hangers with two couplings each give the 24.
    EXPECT_EQ(lines.mid(heading + 1, 2), QStringList({"12|Swivel Ring", "24|Rod Coupling"}));
}

TEST_F(FabReportTest, DrawsTheAssembliesOfASectionOnPagesAfterIt) {
    context.report.combineCutlistWeldsMains = true;
    // A hanger combined with the first branch line, twice over: its picture comes once.
    for (const int piece : {2, 3}) {
        Row hanger = job.NewRow("Line");
        for (const auto& [column, value] :
             std::initializer_list<std::pair<ColumnName, Value>>{{Line::Abbr, "HRR"},
                                                                 {Line::Size1, "2"},
                                                                 {Line::Size2, "24"},
                                                                 {Line::Qty, 1},
                                                                 {Line::AddFitToID, piece},
                                                                 {Line::CombineRatio, 1}})
            hanger.Set(column, value);
        job.Insert("Line", hanger);
        // A combined fitting is linked in both directions: the hanger names the piece in
        // AddFitToID, and the piece names the hanger in AddFitFromID. Both are set before
        // Prepare() is run.
        job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {hanger[Line::ID], piece});
    }
    Prepare();
    const ReportDocument document = Compose({.sections = {.lines = true, .weldsAndMains = true}});
    // The pictures have pages of their own, told apart by "(Diagrams)" after two blanks in the
    // title. The assertion below keeps the iterator from being read when no such page was made.
    const auto diagramPage = std::ranges::find_if(document.pages, [](const ReportPage& page) {
        return LinesOf(page).contains("Branchline Cut List Fab Report  (Diagrams)");
    });
    ASSERT_NE(diagramPage, document.pages.end());
    const QStringList lines = LinesOf(*diagramPage);
    // Both A1 and the next line carry the same hanger, yet one heading is expected. The bitmaps
    // counted further down confirm that the picture itself isn't repeated under a single heading
    // either.
    EXPECT_EQ(lines.filter(QRegularExpression("^HRR:  ")).size(), 1);
    EXPECT_THAT(lines, Contains("1|All Thread Rod by the Foot"));
    EXPECT_EQ(std::ranges::count_if(diagramPage->Marks(),
                                    [](const PageMark& mark) { return std::holds_alternative<BitmapMark>(mark); }),
              1);
    // The welds' section names no assembly, and so draws none.
    EXPECT_FALSE(AllLines(document).contains("Weld + Non-Weld Cut List Fab Report  (Diagrams)"));

    // Shown in feet and inches, a rod is as long as its hanger; the picture's rod has no length of its own.
    context.report.rodDisplayInches = false;
    context.report.rodDisplayFtIn = true;
    const QStringList inFeet = AllLines(Compose({.sections = {.lines = true}}));
    EXPECT_THAT(inFeet, Contains("1|All Thread Rod by the Foot")) << inFeet.join("\n").toStdString();
}

// What each kind of main prints in its columns: lengths right-aligned in feet, a close length as it is, a stick of
// pipe at its stock length, and the fittings combined into a main as many as go on all its pieces.
TEST_F(FabReportTest, EachKindOfMainFillsItsColumnsAsTheShopReadsThem) {
    // F1 serves as the pattern for the new mains: a copy brings all the columns a non-welded main
    // needs, and each case changes just the few it is about.
    const Row f1 = *job.QueryFirst("SELECT * FROM Line WHERE Label = 'F1'");
    // Clears the ID so that the database gives the copy one of its own, and returns it as the
    // highest ID in the table. The caller's columns are set last and so win over the defaults
    // before them; a case may replace even the quantity or label.
    const auto insert = [&](const QString& label, int qty, std::initializer_list<std::pair<ColumnName, Value>> set) {
        Row line = f1;
        line.Set(Line::ID, Value());
        line.Set(Line::Label, label);
        line.Set(Line::Qty, qty);
        // The number of lines grows by one with each insertion, and so does the sort order. The
        // new lines therefore keep the order in which the test adds them.
        line.Set(Line::SortOrder, 300 + job.Scalar("SELECT COUNT(*) FROM Line").ToInt());
        for (const auto& [column, value] : set)
            line.Set(column, value);
        job.Insert("Line", line);
        return job.Scalar("SELECT MAX(ID) FROM Line").ToInt();
    };
    // Puts a cap onto a main as its combined fitting. The cap starts as a copy of F1, which has a
    // length and a fitting of its own, so its label, length and fitting are replaced before the
    // two lines are linked to each other.
    const auto combine = [&](int into, int qty) {
        const int cap = insert(
            "", qty,
            {{Line::Abbr, "GCAP"}, {Line::Size1, "6"}, {Line::Feet, 0}, {Line::sInch, ""}, {Line::AddFitToID, into}});
        job.Execute("UPDATE Line SET AddFitFromID = ? WHERE ID = ?", {cap, into});
    };
    // The quantity of a combined fitting is the total for the line, not for one piece: six caps on
    // a main of three pieces are two for each. The row prints this total in front of "Combine".
    combine(insert("G1", 3, {{Line::Abbr, "GE"}, {Line::Size1, "6"}}), 6);
    insert("G2", 1, {{Line::Feet, 5}, {Line::sInch, ""}});
    insert("G3", 1, {{Line::sInch, "CLO"}});
    combine(insert("G4", 1, {{Line::Feet, 12}, {Line::sInch, "3 1/2"}}), 1);
    AddLoosePipe(job, 3, "4");
    Prepare();
    const ReportDocument document = Compose({.sections = {.mainsNonWelded = true}});
    const QStringList lines = AllLines(document);
    const struct {
        const char* line;
        const char* why;
    } rows[] = {
        {"G1|3|6|21 - 0|GxG|6|Grooved 90 Elbow|B", "a main with its own fitting"},
        {"6|Combine|with|6|Grooved Cap|B", "two caps for each of three pieces"},
        {"G2|1|6|5 - 0|GxG", "no inches"},
        {"G3|1|6|CLO|GxG", "a close length"},
        {"G4|1|6|12 - 3 1/2|GxG", "feet and inches"},
        {"Combine|with|6|Grooved Cap|B", "one cap on one piece: no count"},
        {"3|4|21-0|PP|Full Length Random|Sch 40 Pipe", "a stick at its stock length, plain ends, no fitting"},
    };
    for (const auto& row : rows)
        EXPECT_THAT(lines, Contains(row.line)) << row.why << "\n" << lines.join("\n").toStdString();
    // The feet right-aligned in three places, and the close length where the length ends.
    const ReportPage& page = document.pages.back();
    EXPECT_EQ(Printed(page, "5 - 0").text, "  5 - 0");
    EXPECT_EQ(Printed(page, "CLO").text, "       CLO");
    // The stick's words start a little before the fitting's column, where the length's are.
    EXPECT_LT(Printed(page, "Full Length Random").x, Printed(page, " Size").x);

    // The words "No Weld" fill the place of a fitting, so they appear on G2, which has none. G1
    // has an elbow there, and its row stays the same as without the option.
    context.report.noWeldMains = true;
    const QStringList noWeld = AllLines(Compose({.sections = {.mainsNonWelded = true}}));
    EXPECT_THAT(noWeld, Contains("G2|1|6|5 - 0|GxG|No Weld"));
    EXPECT_THAT(noWeld, Contains("G1|3|6|21 - 0|GxG|6|Grooved 90 Elbow|B"));
}

TEST_F(FabReportTest, NonWeldedMainsKeepThePageTheyArePrintedOn) {
    // Every line starts with a page from an earlier run. A 7 that is still there afterwards would
    // show that the run passed the line over.
    job.Execute("UPDATE Line SET FabPage=7");
    job.Execute("DELETE FROM FabReport");
    job.Execute("INSERT INTO FabReport (Tracked) VALUES (False)");
    const FabReportRequest request{.sections = {.lines = true, .mainsNonWelded = true}, .trackPages = true};
    const ReportDocument document = Compose(request);
    const QStringList lines = LinesOf(document.pages.back());
    EXPECT_THAT(lines, Contains("Non-Weld Fab Report"));
    EXPECT_EQ(lines.filter(QRegularExpression("^F1\\|3\\|6\\|21 - 0\\|GxG$")).size(), 1)
        << lines.join("\n").toStdString();
    // The cut list records no page; the mains' page is the last.
    const int last = static_cast<int>(document.pages.size());
    EXPECT_EQ(job.Scalar("SELECT FabPage FROM Line WHERE Label='F1'").ToInt(), last);
    // Each line is either on the mains' page or on none: the old 7s were cleared even from lines
    // that this report doesn't list.
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE FabPage NOT IN (0, ?)", {last}).ToInt(), 0);
    EXPECT_TRUE(job.Scalar("SELECT Tracked FROM FabReport").ToBool());

    // The same section without trackPages takes the record back: the pages return to 0 and the
    // flag to False. Lines would otherwise point at pages of a report that is no longer the
    // tracked one.
    Compose({.sections = {.mainsNonWelded = true}});
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE FabPage<>0").ToInt(), 0);
    EXPECT_FALSE(job.Scalar("SELECT Tracked FROM FabReport").ToBool());
}

TEST_F(FabReportTest, EveryPageOfTheNonWeldedMainsOpensWithItsHeadingsAndKeepsEachMainsMetricLine) {
    const Row f1 = *job.QueryFirst("SELECT * FROM Line WHERE Label = 'F1'");
    // Forty-five copies of F1 with lengths from 12 to 20 feet, enough to run over the end of a
    // page whichever margin the loop below sets.
    for (int i = 0; i < 45; ++i) {
        Row main = f1;
        main.Set(Line::Label, QString("G%1").arg(i + 1));
        main.Set(Line::Qty, 1);
        main.Set(Line::Feet, 12 + i % 9);
        main.Set(Line::SortOrder, 300 + i);
        job.Insert("Line", main);
    }
    Prepare();
    // Moving the bottom margin moves the page break to another row. A main parted from its metric
    // line shows up only where the break falls between the two, and a single margin could miss
    // that place.
    for (int margin = 40; margin <= 60; margin += 4) {
        context.output.reportBottomMargin = margin;
        const ReportDocument document =
            Compose({.sections = {.mainsNonWelded = true}, .metric = {.lengths = true, .sizes = true}});
        // With a single page there would be no break to look at, and the checks in the loop would
        // prove nothing about one.
        ASSERT_GT(document.pages.size(), 1U);
        for (const ReportPage& page : document.pages) {
            const QStringList lines = LinesOf(page);
            ASSERT_GT(lines.size(), 4);
            ASSERT_EQ(lines[1], "Non-Weld Fab Report");
            EXPECT_EQ(lines[2], "Pipe|End|Fitting") << margin << "\n" << lines.join("\n").toStdString();
            // A line in square brackets is the metric form of the row above it. At this place, so
            // close under the title, it would belong to a main left behind on the page before.
            EXPECT_FALSE(lines[3].startsWith("[")) << margin << "\n" << lines.join("\n").toStdString();
            // The last line is the footer, so the one before it is the end of the list on this
            // page. It has to be a metric line, which means that the last main took its own with
            // it.
            EXPECT_TRUE(lines[lines.size() - 2].startsWith("[")) << margin << "\n" << lines.join("\n").toStdString();
        }
    }
}

TEST_F(FabReportTest, AMainKeepsItsTurnedFittingsOnThePageOfItsHeadings) {
    // Mains with an elbow of their own and a cap combined into each, both turned: four lines a main.
    const Row f1 = *job.QueryFirst("SELECT * FROM Line WHERE Label = 'F1'");
    // Takes the row by value, so clearing the ID leaves the caller's copy as it was. The returned
    // ID is needed at once to link the main and its cap.
    const auto insert = [&](Row line) {
        line.Set(Line::ID, Value());
        job.Insert("Line", line);
        return job.Scalar("SELECT MAX(ID) FROM Line").ToInt();
    };
    for (int i = 0; i < 30; ++i) {
        Row main = f1;
        main.Set(Line::Label, QString("G%1").arg(i + 1));
        main.Set(Line::Qty, 1);
        main.Set(Line::Abbr, "GE");
        main.Set(Line::Size1, "6");
        main.Set(Line::Orien, "1.5");
        // Mains take the even places from 300 and caps the odd ones after them: the third main is
        // at 304 and its cap at 305. Each cap thus follows its main in the order of the job.
        main.Set(Line::SortOrder, 300 + 2 * i);
        const int mainId = insert(main);
        Row cap = f1;
        cap.Set(Line::Label, "");
        cap.Set(Line::Qty, 1);
        cap.Set(Line::Abbr, "GCAP");
        cap.Set(Line::Size1, "6");
        cap.Set(Line::Feet, 0);
        cap.Set(Line::sInch, "");
        cap.Set(Line::Orien, "2");
        cap.Set(Line::AddFitToID, mainId);
        cap.Set(Line::SortOrder, 301 + 2 * i);
        // The main has to exist before the cap can name it, and the cap before the main can name
        // the cap. So the main is inserted first and completed here with an update.
        job.Execute("UPDATE Line SET AddFitFromID = ? WHERE ID = ?", {insert(cap), mainId});
    }
    Prepare();
    for (int margin = 40; margin <= 60; margin += 4) {
        context.output.reportBottomMargin = margin;
        const ReportDocument document =
            Compose({.sections = {.mainsNonWelded = true}, .metric = {.lengths = true, .sizes = true}});
        ASSERT_GT(document.pages.size(), 2U);
        for (const ReportPage& page : document.pages) {
            const QStringList lines = LinesOf(page);
            // Passes over pages under another title, since the places of the lines checked below
            // hold just for the list of the mains.
            if (lines.size() < 2 || lines[1] != "Non-Weld Fab Report")
                continue;
            const std::string shown = std::to_string(margin) + "\n" + lines.join("\n").toStdString();
            ASSERT_GT(lines.size(), 5) << shown;
            EXPECT_EQ(lines[2], "Pipe|End|Fitting") << shown;
            // The two lines of headings come first, at places 2 and 3, and then the colour of the
            // pipe. A fitting carried over from the page before would push the colour down or take
            // its place.
            EXPECT_TRUE(lines[4].startsWith("Color code = ")) << shown;
            // Each main with its cap under it, on the page of the main.
            EXPECT_EQ(lines.filter(QRegularExpression(R"(^G\d+\|)")).size(),
                      lines.filter(QRegularExpression(R"(^Combine\|with\|)")).size())
                << shown;
        }
    }
}

TEST_F(FabReportTest, MakesNoPdfWhenTheJobCannotBeMarkedOrItsFolderMade) {
    FabReportRequest request = kBothLists;
    // A plain file named Blocked stands where the path needs a folder, so that folder can't be
    // made.
    folder.Write("Blocked", "a file");
    request.pdfPath = folder.Path("Blocked\\Mill.pdf");
    // The message is announced before the run that brings it up.
    prompts.Expect("Report not created");
    EXPECT_FALSE(RunFabReport(db, job, request, nullptr));

    request.pdfPath = folder.Path("Mill.pdf");
    prompts.Expect("Problem encountered");
    {
        // Makes writes fail from the first one on, for as long as the object lives. The braces end
        // its life, so the last run in this test writes normally again.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        EXPECT_FALSE(RunFabReport(db, job, request, nullptr));
    }
    // The run failed while marking the job, before any PDF came of it. Nobody is left holding a
    // report that the job has no record of.
    EXPECT_FALSE(QFile::exists(folder.Local("Mill.pdf")));

    // The same request now succeeds, which shows that the two failures left the job and the folder
    // fit for another run.
    EXPECT_TRUE(RunFabReport(db, job, request, nullptr));
    EXPECT_TRUE(QFile::exists(folder.Local("Mill.pdf")));
}

TEST_F(FabReportTest, ACutListRunLeavesThePagesOfTheLastFabReport) {
    // Gives the three columns values that a run could change, so that the single query further
    // down can tell them apart.
    job.Execute("UPDATE Line SET FabPage=7, OldID=0, Labeled=True");
    job.Execute("DELETE FROM FabReport");
    job.Execute("INSERT INTO FabReport (Tracked) VALUES (True)");
    Compose(kBothLists);
    // Counts the lines that break any of the three rules: the page stays 7, OldID takes the line's
    // own ID, and the Labeled mark is cleared. Zero means that all three hold for every line.
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE FabPage<>7 OR OldID<>ID OR Labeled").ToInt(), 0);
    EXPECT_TRUE(job.Scalar("SELECT Tracked FROM FabReport").ToBool());
}

TEST_F(FabReportTest, AChainOfCombinedFittingsThatLoopsOrBreaksEnds) {
    // A1 and A2 name each other as their combined fittings, and A3 names a line that is gone.
    job.Execute("UPDATE Line SET AddFitFromID=3 WHERE ID=2");
    job.Execute("UPDATE Line SET AddFitFromID=2, AddFitToID=2 WHERE ID=3");
    job.Execute("UPDATE Line SET AddFitFromID=999 WHERE ID=4");
    Prepare();
    context.report.combineCutlistWeldsMains = true;
    const QStringList lines = AllLines(Compose(kBothLists));
    // A2 is printed once under A1, and the link from A2 back to A1 isn't followed round again.
    // That Compose() returns at all is half of what is tested here.
    EXPECT_EQ(lines.filter("Combine").size(), 1);
    // A2 is a fitting of A1 now, so it has no row of its own beside the one under A1.
    EXPECT_TRUE(lines.filter(QRegularExpression("^A2\\|")).isEmpty());
    // The rows after a combined fitting still print.
    EXPECT_EQ(lines.filter(QRegularExpression("^A[3-6]\\|")).size(), 4);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(FabReportTest, MetricSizesAndLengthsGoUnderTheRowAndTheNextRowBelowThem) {
    // The expected metric texts are read from the job itself, so the test follows the sample's
    // values instead of repeating them.
    const QString metLen = job.Scalar("SELECT MetLen FROM Line WHERE Label='A1'").ToText().trimmed();
    const QString metSize = job.Scalar("SELECT MetSizeP FROM Line WHERE Label='A1'").ToText().trimmed();
    // An empty length would turn the search below into one for a bare pair of braces.
    ASSERT_FALSE(metLen.isEmpty());
    for (const bool combined : {false, true}) {
        context.report.combineCutlistWeldsMains = combined;
        const ReportDocument document =
            Compose({.sections = {.lines = true}, .metric = {.lengths = true, .sizes = true}});
        const std::vector<TextMark> texts = document.pages.front().Texts();
        const auto row = std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text == "A1"; });
        ASSERT_NE(row, texts.end());
        // The marks keep the order in which they were printed. Searching from the row of A1
        // onwards therefore can't pick up an equal length from an earlier row.
        const auto length = std::ranges::find_if(row, texts.end(),
                                                 [&](const TextMark& mark) { return mark.text == "{" + metLen + "}"; });
        ASSERT_NE(length, texts.end()) << combined;
        EXPECT_GT(length->y, row->y);
        // Bounded on both sides: lower than the row, but by less than 0.3, so that the metric line
        // still belongs to this row and not to one further down.
        EXPECT_LT(length->y, row->y + 0.3);
        EXPECT_TRUE(std::any_of(row, length, [&](const TextMark& mark) { return mark.text == "  [" + metSize + "]"; }))
            << combined;
        // Whatever follows the metric line starts below it.
        ASSERT_NE(std::next(length), texts.end());
        EXPECT_GT(std::next(length)->y, length->y) << combined;
    }
    // Imperial only: no metric text at all.
    const QStringList lines = AllLines(Compose({.sections = {.lines = true}}));
    EXPECT_TRUE(lines.filter("{" + metLen + "}").isEmpty());
}

TEST_F(FabReportTest, AMainsLongDescriptionGoesOnUnderItselfClearOfTheMetricLine) {
    job.Execute(
        "UPDATE Line SET Abbr = 'ZZQ', Size1 = '6', Size2 = '6', Orien = '1', "
        "Desc = 'Reducing fitting made to order in the shop to the drawing of the job' WHERE Label = 'F1'");
    Prepare();
    const ReportDocument document =
        Compose({.sections = {.mainsNonWelded = true}, .metric = {.lengths = true, .sizes = true}});
    const std::vector<TextMark> texts = document.pages.back().Texts();
    const TextMark head = Printed(document.pages.back(), "Reducing fitting");
    // The description is broken into several marks. The parts after the first have to start at the
    // same x as the first, under the words and not under the beginning of the row.
    for (const char* rest : {"order in the shop", "drawing of the job"})
        EXPECT_NEAR(Printed(document.pages.back(), rest).x, head.x, 0.01) << rest;
    // The metric line keeps to its own columns.
    const TextMark metric = Printed(document.pages.back(), "{6400}");
    // Takes the marks at the same height as the metric length and to its left. Just the metric
    // size may stand there; a further part of the long description printed at this height would
    // fail the check.
    for (const TextMark& mark : texts) {
        if (std::abs(mark.y - metric.y) < 0.01 && mark.x < metric.x) {
            EXPECT_THAT(mark.text.toStdString(), testing::HasSubstr("[150]"));
        }
    }
}

TEST_F(FabReportTest, AMainSectionWithoutPiecesSaysSoOnAPageOfItsOwn) {
    // Removes the welded and the non-welded mains, so that both chosen main sections are left
    // without pieces while the branch lines stay.
    job.Execute("DELETE FROM Line WHERE SecType IN (3, 4)");
    Prepare();
    const ReportDocument document =
        Compose({.sections = {.lines = true, .weldsAndMains = true, .mainsNonWelded = true}});
    ASSERT_GE(document.pages.size(), 3u);
    // Gives a page index counted from 0, or -1 if the text isn't found. Asking for more than 0
    // below thus covers two things: the message exists, and it comes after the first page.
    const auto pageOf = [&](const QString& text) {
        for (size_t page = 0; page < document.pages.size(); ++page) {
            if (LinesOf(document.pages[page]).contains(text))
                return static_cast<int>(page);
        }
        return -1;
    };
    const int mains = pageOf("No Non-welded Main data exists for this job");
    const int cutList = pageOf("No Main Cut List data exists for this job");
    EXPECT_GT(mains, 0);
    EXPECT_GT(cutList, mains);
    EXPECT_THAT(LinesOf(document.pages[cutList]), Contains("Weld + Non-Weld Cut List Fab Report"));
    EXPECT_EQ(LinesOf(document.pages.back()).filter("End of printout").size(), 1);
}

TEST_F(FabReportTest, EveryChosenSectionComesInItsOrderWithItsTitle) {
    // One call for all sections, so that their order comes from the report and not from the test.
    // Pages are tracked too, which the last two checks rely on.
    const auto run = [&](const SectionChoices& sections) {
        return AllLines(Compose({.sections = sections, .jobNumber = "4711", .trackPages = true}));
    };
    const QStringList lines = run({.fabLines = true,
                                   .lines = true,
                                   .nipple = true,
                                   .welded = true,
                                   .outlet = true,
                                   .loose = true,
                                   .hanger = true,
                                   .weldsAndMains = true,
                                   .mainsNonWelded = true});
    // The order of printing, which is not the order of the fields above: the non-welded mains come
    // before the combined cut list, and the loose material and the hangers close the report
    // although they are chosen earlier.
    const QStringList titles{"Branchline Fab Report",
                             "Branchline Cut List Fab Report",
                             "Nipple Fab Report",
                             "Welded Main Fab Report",
                             "Outlet Fab Report",
                             "Non-Weld Fab Report",
                             "Weld + Non-Weld Cut List Fab Report",
                             "Loose Fab Report",
                             "Hanger Report"};
    qsizetype at = -1;
    for (const QString& title : titles) {
        // The search by pattern wants the whole line to match, hence the open ends, which also let
        // a title stand beside other text. The title is escaped because the "+" in one of them
        // would otherwise count as an operator.
        const qsizetype found = lines.indexOf(QRegularExpression(".*" + QRegularExpression::escape(title) + ".*"));
        EXPECT_GT(found, at) << title.toStdString() << "\n" << lines.join("\n").toStdString();
        // Keeps the furthest place reached. If one title is missing, its -1 is reported once and
        // the titles after it are still compared with the last one that was found.
        at = std::max(at, found);
    }
    EXPECT_EQ(lines.filter("End of printout").size(), 1);
    EXPECT_TRUE(lines.filter("All welds are POL's unless noted").size() >= 1);
    // The sections of pieces record the pages; the cut lists alone leave them.
    EXPECT_GT(job.Scalar("SELECT COUNT(*) FROM Line WHERE FabPage>0").ToInt(), 0);
    EXPECT_TRUE(job.Scalar("SELECT Tracked FROM FabReport").ToBool());
}

TEST_F(FabReportTest, AnEntryOrderRunPrintsOneListBetweenTheHeaderAndTheNonStockText) {
    context.report.entryOrderOverride = true;
    job.Execute("UPDATE JobHeader SET NonStock='Two boxes of 1\" Tees'");
    const QStringList lines = AllLines(Compose({.sections = {.fabLines = true, .nonStock = true}}));
    const qsizetype list = lines.indexOf(QRegularExpression(".*Entry Order Fab Report.*"));
    const qsizetype nonStock = lines.indexOf(QRegularExpression(".*Two boxes.*"));
    EXPECT_GE(list, 0) << lines.join("\n").toStdString();
    EXPECT_GT(nonStock, list);
    // The branch lines were chosen, but the list in order of entry takes the place of their own
    // section, so the usual title must not appear as well.
    EXPECT_TRUE(lines.filter("Branchline Fab Report").isEmpty());
}

TEST_F(FabReportTest, TheHeaderPagesComeFirstWithTheirPaperworkBoxesAndWithoutTheJobLine) {
    bool boxes = false;
    // The report doesn't print the header itself but asks the window directory for it. The handler
    // here stands in for that window: it prints one recognisable line and notes whether the
    // paperwork boxes were asked for.
    context.windows.Provide<PrintHeaderPages>([&](const PrintHeaderPages& request) {
        boxes = request.paperworkBoxes;
        request.report.Print("The job's header");
    });
    const ReportDocument document =
        Compose({.sections = {.header = true, .fabLines = true}, .jobFileName = "Mill.job", .paperworkBoxes = true});
    ASSERT_GE(document.pages.size(), 2u);
    const QStringList first = LinesOf(document.pages.front());
    EXPECT_THAT(first, Contains("The job's header"));
    // The header pages go without the line naming the job that the report's own pages have at the
    // top. The page after them is the first of the chosen section.
    EXPECT_TRUE(first.filter("Job:").isEmpty());
    EXPECT_TRUE(boxes);
    EXPECT_FALSE(LinesOf(document.pages[1]).filter("Branchline Fab Report").isEmpty());
}

TEST_F(FabReportTest, ShortThreadedNipplesComeApartAfterTheOthers) {
    // Makes every nipple four inches long and threaded at both ends, so they all belong to the
    // short group. The group of longer ones is then empty, and its heading must stay away too.
    job.Execute("UPDATE Line SET NippleInches=4, EndOp='TT' WHERE SecType=2");
    const QStringList lines = AllLines(Compose({.sections = {.nipple = true}, .nipple6Separate = true}));
    EXPECT_FALSE(lines.filter("Nipples 6\" or less").isEmpty()) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.filter("Nipples longer than 6\"").isEmpty());
}

TEST_F(FabReportTest, AJobWithoutPipeGroupsSaysSoInItsSectionsOfLines) {
    job.Execute("DELETE FROM Line");
    job.Execute("DELETE FROM PipeGroup");
    const QStringList lines = AllLines(Compose({.sections = {.fabLines = true, .nipple = true, .loose = true}}));
    for (const char* message : {"No Branchline data exists for this job", "No Nipple data exists for this job",
                                "No Loose data exists for this job"})
        EXPECT_EQ(lines.filter(message).size(), 1) << message << "\n" << lines.join("\n").toStdString();
}

TEST_F(FabReportTest, AStockedDropNamesItsTwoSizesAsAFittingDoes) {
    // The reducing coupling of drop D1, short enough to be replaced by the main shop's stocked drop.
    context.report.nippleVorlet = true;
    context.job.currentBranchIndex = 1;
    // The length is held twice, as feet and inches and as a number of inches, and both are changed
    // so that they agree on 0-3.
    job.Execute("UPDATE Line SET Feet=0, sInch='3', Inches=3 WHERE Label='D1'");
    Prepare();
    const QStringList lines = AllLines(Compose({.sections = {.fabLines = true}}));
    const qsizetype title = lines.indexOf(QRegularExpression(".*Vorlet Fab Report.*"));
    ASSERT_GE(title, 0) << lines.join("\n").toStdString();
    // Looks from the title onwards, so that a row of D1 in an earlier section isn't mistaken for
    // the one among the stocked drops. Its two sizes stand in separate columns, the first with its
    // "x".
    const QStringList drops = lines.mid(title).filter(QRegularExpression("^D1\\|"));
    ASSERT_EQ(drops.size(), 1) << lines.join("\n").toStdString();
    EXPECT_THAT(drops.front().toStdString(), testing::HasSubstr("|1   x|1/2|"));
}

TEST_F(FabReportTest, TheOutletsOfLinesWithOutletsTooNearAnEndAreMarkedForTheirOwnPass) {
    job.Execute("UPDATE Line SET BadNCOutlets=(ID=18)");
    job.Execute("UPDATE Outlets SET BadNCOutlets=True");
    MarkNearEndOutlets(job);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Outlets WHERE BadNCOutlets AND LineID<>18").ToInt(), 0);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Outlets WHERE NOT BadNCOutlets AND LineID=18").ToInt(), 0);
}

TEST_F(FabReportTest, ThePiecesWithOutletsTooNearAnEndComeLastInEachWeldListUnderTheirNote) {
    context.job.minWeld6 = true;
    job.Execute("UPDATE Line SET BadNCOutlets=(Label='M1')");
    // The note is printed with four blanks before it, which LinesOf drops. That is why the lines
    // are compared with the trimmed form.
    const QString note = "    Pipe with welds less than 6\" from the end";
    for (const FabReportRequest& request :
         {FabReportRequest{.sections = {.welded = true}}, FabReportRequest{.sections = {.weldsAndMains = true}}}) {
        const ReportDocument document = Compose(request);
        QStringList before;
        // Written as i + 1 < size and not as i < size - 1, since the size is unsigned and an empty
        // document would make the subtraction wrap round to a huge number.
        for (std::size_t i = 0; i + 1 < document.pages.size(); ++i)
            before << LinesOf(document.pages[i]);
        const QStringList last = LinesOf(document.pages.back());
        // The word boundary serves both lists: a sketch has blanks after the label and a cut list
        // a bar, while M1 still isn't found in a longer number.
        EXPECT_TRUE(before.filter(QRegularExpression("^M1\\b")).isEmpty()) << before.join("\n").toStdString();
        EXPECT_FALSE(before.contains(note.trimmed()));
        ASSERT_TRUE(last.contains(note.trimmed())) << last.join("\n").toStdString();
        EXPECT_FALSE(last.filter(QRegularExpression("^M1\\b")).isEmpty()) << last.join("\n").toStdString();
        EXPECT_TRUE(last.filter(QRegularExpression("^M2\\b")).isEmpty()) << last.join("\n").toStdString();
    }
}

// The outlet list takes the outlets of those pieces on to a page of their own under the note: every outlet is
// listed once, in the pass of its piece.
TEST_F(FabReportTest, TheOutletsOfPiecesWithOutletsTooNearAnEndAreListedUnderTheirNote) {
    job.Execute("UPDATE Line SET BadNCOutlets=(Label='M1')");  // M1 carries the job's six 4 x 2 outlets.
    // Collects the outlet pages as one text each, so that a check can span neighbouring lines. The
    // exact title leaves out the pages of the sketches, which are composed in the same run.
    const auto outletPages = [&] {
        QStringList pages;
        for (const ReportPage& page : Compose({.sections = {.welded = true, .outlet = true}}).pages)
            if (LinesOf(page).contains("Outlet Fab Report"))
                pages << LinesOf(page).join("\n");
        return pages;
    };
    const QStringList together = outletPages();
    ASSERT_EQ(together.size(), 1);
    // The line break in front ties the 6 to the beginning of a row; without it a row with 16 of
    // the same outlet would match as well.
    EXPECT_THAT(together[0].toStdString(), testing::HasSubstr("\n6|POL-4020B|4|x 2|"));
    EXPECT_THAT(together[0].toStdString(), testing::HasSubstr("\n6|POL-3020B|3|x 2|"));

    context.job.minWeld6 = true;
    const QStringList apart = outletPages();
    ASSERT_EQ(apart.size(), 2);
    EXPECT_THAT(apart[0].toStdString(), testing::Not(testing::HasSubstr("POL-4020B")));
    EXPECT_THAT(apart[0].toStdString(), testing::HasSubstr("\n6|POL-3020B|3|x 2|"));
    // One text across three lines: the note, the headings and the first row must follow each other
    // directly, with nothing in between. The outlets of the other pieces stay on the page before,
    // and each kind is looked for on both.
    EXPECT_THAT(apart[1].toStdString(),
                testing::HasSubstr("Pipe with welds less than 6\" from the end\nQty|PartNo|Size|Finish|Description\n"
                                   "6|POL-4020B|4|x 2|"));
    EXPECT_THAT(apart[1].toStdString(), testing::Not(testing::HasSubstr("POL-3020B")));
}

TEST_F(FabReportTest, ARowOfSeveralPiecesStartsFurtherBelowTheHeadings) {
    // The first text of the lines section under its headings.
    const auto firstRowUnderHeadings = [&] {
        const std::vector<TextMark> texts = Compose({.sections = {.lines = true}}).pages.front().Texts();
        // The "Label" heading gives the height to measure from. The first mark more than 0.1 below
        // it is the beginning of the first row, because the other headings at the same height are
        // passed over.
        const auto heading = std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text == "Label"; });
        EXPECT_NE(heading, texts.end());
        const auto row =
            std::find_if(heading, texts.end(), [&](const TextMark& mark) { return mark.y > heading->y + 0.1; });
        EXPECT_NE(row, texts.end());
        return std::pair{row->text, row->y};
    };
    job.Execute("UPDATE Line SET Qty=1");
    const auto [label, single] = firstRowUnderHeadings();
    job.Execute("UPDATE Line SET Qty=2");
    const auto [sameText, several] = firstRowUnderHeadings();
    // Both runs have to start with the same text, or the two heights would belong to different
    // rows and their difference would mean nothing.
    EXPECT_EQ(sameText, label);
    // With two pieces instead of one, the same row starts 0.05 further down, give or take 0.005.
    EXPECT_NEAR(several - single, 0.05, 0.005) << label.toStdString();
}

TEST_F(FabReportTest, LooseRodIsCountedInPiecesOrInFeet) {
    // Two lengths of the same rod, one piece of 24 and two of 36. They print as two rows when
    // counted in pieces, since the length is part of what is counted.
    for (const auto& [length, qty] : {std::pair{"24", 1}, {"36", 2}}) {
        Row hanger = job.NewRow("Line");
        for (const auto& [column, value] : std::initializer_list<std::pair<ColumnName, Value>>{{Line::Abbr, "ATRF"},
                                                                                               {Line::Size1, "0.375"},
                                                                                               {Line::Size2, length},
                                                                                               {Line::Qty, qty},
                                                                                               {Line::PipeID, 1},
                                                                                               {Line::IsLoose, true}})
            hanger.Set(column, value);
        job.Insert("Line", hanger);
    }
    Prepare();
    const auto rodRows = [&] {
        return AllLines(Compose({.sections = {.loose = true}})).filter("All Thread Rod by the Foot");
    };
    // Rod entered as loose is counted in pieces of each length.
    context.report.rodAbbrIsLooseInFab = true;
    EXPECT_EQ(rodRows(), QStringList({"1|_____|________|0.375 x|24|All Thread Rod by the Foot",
                                      "2|_____|________|0.375 x|36|All Thread Rod by the Foot"}));

    // Rod cut for hangers ships as one count for its list number, beside the rest of that number.
    Rows cut;
    // These rows are handed straight to the function that builds the loose table and don't go into
    // the job. All three share one list number; the two marked as cut and the one that isn't tell
    // the totals apart.
    for (const auto& [length, qty, cutRod] : {std::tuple{"24", 1, true}, {"36", 2, true}, {"30", 4, false}}) {
        Row rod = job.NewRow("Line");
        for (const auto& [column, value] :
             std::initializer_list<std::pair<ColumnName, Value>>{{Line::Abbr, "ATRF"},
                                                                 {Line::ListNo, "ATRF-0375"},
                                                                 {Line::Size1, "0.375"},
                                                                 {Line::Size2, length},
                                                                 {Line::Inches, QString(length).toDouble()},
                                                                 {Line::IsOrderByFoot, true},
                                                                 {Line::Qty, qty},
                                                                 {Line::CutRod, cutRod}})
            rod.Set(column, value);
        cut.push_back(rod);
    }
    const Rows loose = BuildLooseTable(db, RodTakeouts::Kept, {}, cut, {});
    std::vector<std::pair<int, bool>> counts;
    for (const Row& row : loose)
        counts.emplace_back(row[Line::Qty], row[Line::CutRod]);
    // The cut rods add up across their lengths, 1 + 2 = 3 pieces, while the four that aren't cut
    // stay a row of their own under the same number. The order of the two rows is left open.
    EXPECT_THAT(counts, testing::UnorderedElementsAre(std::pair{3, true}, std::pair{4, false}));
    context.report.rodAbbrIsLooseInFab = false;
    // Not taken as loose, all rod of the list number is totalled in feet.
    const Rows inFeet = BuildLooseTable(db, RodTakeouts::Kept, {}, cut, {});
    ASSERT_EQ(inFeet.size(), 1u);
    // The total in feet takes in all three lengths, cut or not: 1 x 24 + 2 x 36 + 4 x 30 = 216
    // inches, which are 18 feet.
    EXPECT_EQ(inFeet.front()[Line::Qty], 18);
}

TEST_F(FabReportTest, TheNoteOnShortNipplesStandsAfterTheEntryOrderTitle) {
    context.report.entryOrderOverride = true;
    // The weld legend takes up room at the right when welded pieces are chosen, so the note has to
    // fit between the title and the legend in one run and just clear the title in the other.
    for (const bool welded : {false, true}) {
        const std::vector<TextMark> texts =
            Compose({.sections = {.fabLines = true, .welded = welded}, .nipple6Separate = true}).pages.front().Texts();
        const auto title = std::ranges::find(texts, "Entry Order Fab Report", &TextMark::text);
        const auto note =
            std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text.contains("Excluding Nipples"); });
        ASSERT_NE(title, texts.end());
        ASSERT_NE(note, texts.end());
        // Below the title's top but not under its underlined words.
        EXPECT_GT(note->y, title->y);
        // The note may be moved to the right by blanks within its own text, so its x isn't where
        // the words begin. The width of the full text less that of the trimmed one gives the width
        // of those blanks.
        const double blanks = WidthOfText(note->text, note->font) - WidthOfText(note->text.trimmed(), note->font);
        EXPECT_GT(note->x + blanks, title->x + WidthOfText(title->text, title->font)) << welded;
        // And clear of the weld legend's pipe on the right.
        if (welded) {
            EXPECT_LT(note->x + WidthOfText(note->text, note->font), 5.8);
        }
    }
}

TEST_F(FabReportTest, TheSketchesMeasureTheOutletsAnewFromTheirDistances) {
    // Takes the outlet with the lowest ID among those that have feet in their distance. The same
    // choice is made when the value is spoiled and when it is read back, so all three statements
    // concern one outlet.
    const QString sql = "SELECT Running FROM Outlets WHERE ID=(SELECT MIN(ID) FROM Outlets WHERE Feet>0)";
    const QString measured = job.Scalar(sql).ToText().trimmed();
    ASSERT_FALSE(measured.isEmpty());
    // Puts in a running length that can't be right and doesn't call Prepare() afterwards. If the
    // old value is back after Compose(), it was worked out from the distances during the
    // composition and stored in the job.
    job.Execute("UPDATE Outlets SET Running='99-0' WHERE ID=(SELECT MIN(ID) FROM Outlets WHERE Feet>0)");
    Compose({.sections = {.welded = true}});
    EXPECT_EQ(job.Scalar(sql).ToText().trimmed(), measured);
}

/// The number of the first page that prints these words.
int PageOf(const ReportDocument& document, const QString& words) {
    // Counts from 1, as the page numbers recorded in the job do, which leaves 0 to say that the
    // words weren't found. The lines are joined by line breaks, so a match can't run from the end
    // of one line into the next.
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (LinesOf(document.pages[i]).join('\n').contains(words))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

TEST_F(FabReportTest, TheCutListShowsTheFittingsOnAPieceButLeavesThemThePageOfTheirFabrication) {
    // A2 goes onto A1 as its fitting.
    job.Execute("UPDATE Line SET AddFitFromID=3 WHERE ID=2");
    job.Execute("UPDATE Line SET AddFitToID=2 WHERE ID=3");
    Prepare();
    context.report.combineCutlistWeldsMains = true;
    const ReportDocument document = Compose({.sections = {.fabLines = true, .lines = true}, .trackPages = true});
    const int fabPage = PageOf(document, "Branchline Fab Report");
    // Makes sure that the two sections stand on different pages. Otherwise the page recorded for
    // the fitting couldn't tell which of them had set it.
    ASSERT_GT(PageOf(document, "Branchline Cut List Fab Report"), fabPage);
    // The fitting is shown under its piece in both sections, once in each, though just the first
    // of them gives it a page.
    EXPECT_EQ(AllLines(document).filter("Combine").size(), 2);
    EXPECT_EQ(job.Scalar("SELECT FabPage FROM Line WHERE ID=3").ToInt(), fabPage);
}

TEST_F(FabReportTest, InTheOrderOfEntryAMainIsARowOfTheCutListWhenThatListIsChosen) {
    context.report.entryOrderOverride = true;
    context.report.combineCutlistWeldsMains = true;
    // Reads the row of F1 by itself, because the word looked for also occurs in titles. Both calls
    // run with the same options and differ in the chosen section alone.
    const auto rowOfF1 = [&](const SectionChoices& sections) {
        const QStringList lines = AllLines(Compose({.sections = sections}));
        const QStringList rows = lines.filter(QRegularExpression("^F1\\|"));
        return rows.isEmpty() ? QString() : rows.front();
    };
    // Only the cut list marks a piece that is not welded.
    EXPECT_THAT(rowOfF1({.weldsAndMains = true}).toStdString(), testing::HasSubstr("Weld"));
    EXPECT_THAT(rowOfF1({.mainsNonWelded = true}).toStdString(), testing::Not(testing::HasSubstr("Weld")));
}

TEST_F(FabReportTest, AJobWhoseValuesMetThreadedWeldsTitlesTheOutletsAsTheThreadedWeldsFirst) {
    const auto titleX = [&] {
        const ReportDocument document = Compose({.sections = {.outlet = true}});
        return Printed(document.pages.front(), "Outlet Fab Report").x;
    };
    context.report.groupThreadedWeld = true;
    const double plain = titleX();
    // Set directly, in place of a job whose values would have raised it. The title is looked up by
    // the words it has in both cases, so the place where it begins is what shows the change.
    context.flags.threadedWeldSeen = true;
    EXPECT_LT(titleX(), plain - 0.5);
}

TEST_F(FabReportTest, APipeAboveItsOutletsKeepsItsSizeLengthAndPipeInColumnsOfTheirOwn) {
    const ReportDocument document = Compose({.sections = {.outletDetail = true}});
    const ReportPage& page = document.pages.front();
    // The columns are measured from the label, which makes the test independent of the left
    // margin. The size and length start at 1.25 + 0.35 + 0.35 = 1.95 from it, and the pipe 1.5
    // further on, at 3.45.
    const double label = Printed(page, "M1").x;
    EXPECT_NEAR(Printed(page, "4 x 21-0").x - label, 1.25 + 0.35 + 0.35, 0.01);
    EXPECT_NEAR(Printed(page, "Sch 10 Pipe").x - label, 1.25 + 0.35 + 0.35 + 1.5, 0.01);
}

TEST_F(FabReportTest, TheLargeQuantityOfAPieceLeavesTheColourHeadingAboveItWhole) {
    for (const SectionChoices& sections :
         {SectionChoices{.mainsNonWelded = true}, SectionChoices{.weldsAndMains = true}}) {
        const std::vector<TextMark> texts = Compose({.sections = sections}).pages.at(0).Texts();
        const auto heading = std::ranges::find_if(
            texts, [](const TextMark& mark) { return mark.text.startsWith("Color code = ORANGE"); });
        ASSERT_NE(heading, texts.end());
        // The first mark with a background after the heading is the quantity on its black ground.
        // Places are in inches and type sizes in points of 1/72 inch: at 18 points, for instance,
        // the ground would rise 0.905 x 18 / 72, or about 0.23 inch, above the figure's y.
        const auto qty = std::find_if(heading, texts.end(), [](const TextMark& mark) { return mark.font.background; });
        ASSERT_NE(qty, texts.end());
        // The black ground of the figure rises as high as the type's ascent.
        EXPECT_GT(qty->y - 0.905 * qty->font.size / 72, heading->y);
    }
}

TEST_F(FabReportTest, TheCombinedCutListNamesAFittingAsTheCatalogueDoes) {
    // A fitting on F1 that the catalogue does not know.
    context.report.groovedFitOnReport = true;
    job.Execute("UPDATE Line SET Abbr = 'ZZQ', Size1 = '6', Desc = 'Own words' WHERE Label = 'F1'");
    Prepare();
    // The same line is named differently by the two lists. The list of mains falls back on the
    // line's own description, while the combined cut list keeps to the catalogue and says that the
    // fitting isn't found.
    const struct {
        SectionChoices sections;
        const char* seen;
    } cases[] = {{{.mainsNonWelded = true}, "Own words"},
                 {{.weldsAndMains = true, .combineWeldMain = true}, "Not Found"}};
    for (const auto& [sections, seen] : cases) {
        const QStringList lines = AllLines(Compose({.sections = sections})).filter(QRegularExpression("^F1\\|"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(seen)) << lines[0].toStdString();
    }
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(FabReportTest, EveryPageOfTheLooseAndHangerListsHasItsColumnHeadings) {
    for (int i = 0; i < 40; ++i) {
        job.Execute("INSERT INTO Line (PipeID, Qty, Abbr, Size1, SortOrder) VALUES (7, 1, 'GCR', '6', ?)", {100 + i});
        job.Execute(
            "INSERT INTO Line (PipeID, Qty, Abbr, Size1, Size2, SortOrder, Hanger, Assembly, ListNo, Finish) "
            "SELECT PipeID, 1, Abbr, Size1, ?, ?, Hanger, Assembly, ListNo, Finish FROM Line WHERE ID = 26",
            {QString::number(20 + i), 200 + i});
    }
    Prepare();
    context.output.reportBottomMargin = 50;
    const FabReportRequest request{
        .sections = {.loose = true, .hanger = true}, .pdfPath = folder.Path("Mill.pdf"), .looseEntryOrder = true};
    ASSERT_TRUE(RunFabReport(db, job, request, nullptr));
    // pdftotext ends each page with a form feed, so splitting there gives the pages, and the empty
    // part after the last one is dropped. The layout option keeps the columns of a line together,
    // which the heading patterns need.
    const QStringList pages =
        QString::fromUtf8(RunProcess({"pdftotext", {"-layout", folder.Local("Mill.pdf"), "-"}}).output)
            .split('\f', Qt::SkipEmptyParts);
    const QRegularExpression looseHeadings(R"(Finish\s+Qty\s+Ship\s+PartNo\s+Size\s+Description)");
    const QRegularExpression hangerHeadings(R"(Color\s+Line #\s+Qty\s+Ship\s+Size\s+Len\s+Len\s+Abbr\s+Description)");
    int loose = 0, hangers = 0;
    for (const QString& page : pages) {
        // The pages of pictures have no columns and so no headings to look for.
        if (page.contains("(Diagrams)") || page.trimmed().isEmpty())
            continue;
        const bool isLoose = page.contains("Loose Fab Report");
        ASSERT_TRUE(isLoose || page.contains("Hanger Report")) << page.toStdString();
        ++(isLoose ? loose : hangers);
        EXPECT_EQ(page.count(isLoose ? looseHeadings : hangerHeadings), 1) << page.toStdString();
    }
    // Shows that the pages did turn within both lists; a heading on a single page would say
    // nothing about the pages after it.
    EXPECT_GT(loose, 2);
    EXPECT_GT(hangers, 2);
}

TEST_F(FabReportTest, EveryPageOfTheCutListsHasItsColumnHeadings) {
    const Rows pieces = job.Query("SELECT * FROM Line WHERE SecType IN (1, 3, 4) AND AddFitToID = 0");
    for (int copy = 0; copy < 6; ++copy)
        for (Row piece : pieces) {
            piece.Set(Line::ID, Value());
            piece.Set(Line::Label, piece.Trimmed(Line::Label) + "-" + QString::number(copy));
            // The copy must not claim the fitting that is combined into the original, so its link
            // is cleared along with the ID. Pieces that are themselves combined into another were
            // left out by the query.
            piece.Set(Line::AddFitFromID, 0);
            job.Insert("Line", piece);
        }
    Prepare();
    for (const bool combined : {false, true}) {
        context.report.combineCutlistWeldsMains = combined;
        const FabReportRequest request{.sections = {.lines = true, .weldsAndMains = true},
                                       .pdfPath = folder.Path("Mill.pdf")};
        ASSERT_TRUE(RunFabReport(db, job, request, nullptr));
        const QStringList pages =
            QString::fromUtf8(RunProcess({"pdftotext", {"-layout", folder.Local("Mill.pdf"), "-"}}).output)
                .split('\f', Qt::SkipEmptyParts);
        const QRegularExpression headings(R"(Label\s+Qty\s+Size\s+Length\s+Op)");
        int listed = 0;
        for (const QString& page : pages) {
            if (page.trimmed().isEmpty())
                continue;
            ++listed;
            // Exactly one, which catches a page that goes on without headings as well as one where
            // they are printed twice, at the top and again at a new group.
            EXPECT_EQ(page.count(headings), 1) << combined << page.toStdString();
        }
        EXPECT_GT(listed, 4) << combined;
    }
}

TEST_F(FabReportTest, TheItemTitlesPutTheDomesticTextUnderThemAndAHeadingKeepsTheBlankBeforeItsWord) {
    context.report.printDomImpText = true;
    const QString domestic = DomesticImportText(context, job.QueryFirst("SELECT * FROM JobHeader").value());
    for (const char* title : {"Hanger Report", "Loose Fab Report"}) {
        // The places of the two lists are fixed by the sample: the loose list starts on the first
        // page and the hangers on the third. Lines added to the sample could move the second
        // number.
        const ReportPage page = Compose({.sections = {.loose = true, .hanger = true}})
                                    .pages.at(std::string(title) == "Loose Fab Report" ? 0 : 2);
        EXPECT_GT(Printed(page, domestic).y, Printed(page, title).y + 0.1) << title;
    }
    // The size of a fitting's outlet stands a blank to the right of the fitting's own, in each language.
    context.report.combineCutlistWeldsMains = true;
    for (const bool spanish : {false, true}) {
        context.output.outputSpanish = spanish;
        const std::vector<TextMark> texts = Compose({.sections = {.lines = true}}).pages.front().Texts();
        const QString size = " " + db.Words().Translate("Size");
        // Checks the test's own ground: the Spanish word has to differ from the English one, or
        // the second pass would merely repeat the first.
        EXPECT_EQ(size == " Size", !spanish);
        // Compares the whole text, blank included. The other size heading on the page lacks the
        // blank and isn't counted.
        EXPECT_EQ(std::ranges::count(texts, size, &TextMark::text), 1) << spanish;
    }
}

TEST_F(FabReportTest, ALooseNippleOfAnImportedJobAndRodCutFromStockedRodArePickedAsTheShopShipsThem) {
    job.Execute("UPDATE JobHeader SET ATRFtoATR = True");
    job.Execute(
        "INSERT INTO Line (PipeID, Qty, Abbr, Size1, Size2, Finish, SortOrder, IsLoose) "
        "VALUES (7, 2, 'ATRF', '.38', '120', 'Black', 99, True)");
    Prepare();
    // The first shop ships the imported nipple in place of the listed one, and has no rod by the foot.
    EditCatalogue(
        "INSERT INTO MappedListno (ListNo, ListNo1) VALUES ('06-001-1-01-1-1030', '06-001-1-02-1-1030');"
        "UPDATE Matl SET Branch1 = False WHERE Abbr = 'ATRF'");
    context.job.currentBranchIndex = 1;
    // The quantities single out the two rows that matter, 2 for the rod and 4 for the nipple. Each
    // call composes again, so the last one sees the import flag that is set just before it.
    const auto rows = [&] {
        return AllLines(Compose({.sections = {.loose = true}})).filter(QRegularExpression("^[24]\\|"));
    };
    EXPECT_THAT(rows(), Contains("2|_____|ATR-04Z0B|3/8 x|120|All Thread Rod"));
    EXPECT_THAT(rows(), Contains("4|_____|NIP-1030B|1   x|3|Nipple"));
    context.job.jobImportNip = true;
    EXPECT_THAT(rows(), Contains("4|_____|NIPI-1030B|1   x|3|Import Nipple"));
}

TEST_F(FabReportTest, TheLabelsCutListsLeaveTheFabReportAlone) {
    ASSERT_TRUE(RunFabReport(db, job, {.sections = {.hanger = true}, .pdfPath = folder.Path("Mill.pdf")}, nullptr));
    // The cut lists go to a file of their own beside the report. Both files are read back, since a
    // second run that wrote to the first path would still give a correct cut list.
    EXPECT_TRUE(PrintCutLists(db, {.job = job, .lines = true, .pdfPath = folder.Path("Mill_CutList.pdf")}));
    const auto text = [&](const char* name) {
        return QString::fromUtf8(RunProcess({"pdftotext", {folder.Local(name), "-"}}).output);
    };
    EXPECT_THAT(text("Mill.pdf").toStdString(), testing::HasSubstr("Hanger Report"));
    EXPECT_THAT(text("Mill_CutList.pdf").toStdString(), testing::HasSubstr("Branchline Cut List Fab Report"));
}

TEST_F(FabReportTest, TheCodesOfAPdfReadFromAScanAt150DotsPerInch) {
    context.report.napWeldFab = true;
    for (const bool combined : {false, true}) {
        context.report.combineCutlistWeldsMains = combined;
        FabReportRequest request = kBothLists;
        request.sections.welded = true;
        request.pdfPath = folder.Path("Mill.pdf");
        ASSERT_TRUE(RunFabReport(db, job, request, nullptr));
        const QStringList codes = CodesOfPdf(folder.Local("Mill.pdf"), 150);
        // The scan at 150 dots per inch must give the same codes in the same order as the reader's
        // usual resolution, so a code lost at the coarser one fails here even if no other check
        // names it.
        EXPECT_EQ(codes, CodesOfPdf(folder.Local("Mill.pdf"))) << combined;
        // The job's on every page of the cut lists, each piece's label, and the outlets of each welded piece.
        EXPECT_GE(codes.count("CODE-128:4711"), 2) << combined;
        for (const char* label : {"A1", "B5", "N1", "M1", "F2", "R1"})
            EXPECT_THAT(codes, Contains(QString("CODE-128:") + label)) << combined;
        // Forty digits are five outlets of eight digits each, and there is one such code for each
        // of the seven welded pieces. The anchors keep out the shorter codes of labels, lengths
        // and the job.
        EXPECT_EQ(codes.filter(QRegularExpression("^CODE-128:\\d{40}$")).size(), 7) << combined;
    }
}

TEST_F(FabReportTest, APageStartedAtASizeBreakOpensWithTheColourOfItsPipe) {
    // Turns on the break at 1.5 and turns off every other one, so the number of pages doesn't
    // depend on what the shop had checked.
    db.Files().sorting->Execute("UPDATE SizeNewPages SET Checked = (SizeBreak = '1.5')");
    context.report.useSizeNewPage = true;
    Prepare();
    for (const SectionChoices sections : {SectionChoices{.fabLines = true}, SectionChoices{.lines = true}}) {
        const ReportDocument document = Compose({.sections = sections});
        ASSERT_GE(document.pages.size(), 4u);
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            const QStringList lines = LinesOf(document.pages[i]);
            const qsizetype headings = lines.indexOf(QRegularExpression("Label\\|Qty\\|.*"));
            ASSERT_GT(headings, 0) << i;
            // The colour heading is repeated after the break although the pipe's colour may not
            // have changed, because a page must be readable alone. The count below makes sure that
            // it isn't printed twice there.
            EXPECT_TRUE(lines.value(headings + 1).startsWith("Color code = ")) << i << "\n"
                                                                               << lines.join("\n").toStdString();
            EXPECT_EQ(lines.filter("Color code = ").size(), 1) << i;
        }
    }
}

TEST_F(FabReportTest, EachPageOfTheOutletSummaryStartsItsLinesRightUnderTheHeadings) {
    // The outlets of pipe under 3" on a page of their own, then the others.
    db.Files().sorting->Execute("UPDATE SizeNewPages SET Checked = (SizeBreak = '3')");
    context.report.useSizeNewPage = true;
    Prepare();
    const ReportDocument document = Compose({.sections = {.outlet = true}});
    ASSERT_EQ(document.pages.size(), 2u);
    // The first text containing "OL-" is the part number in the first row, such as POL-3020B, and
    // its height stands for that of the row.
    const auto firstLine = [](const ReportPage& page) {
        const std::vector<TextMark> texts = page.Texts();
        return std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text.contains("OL-"); })->y;
    };
    EXPECT_EQ(firstLine(document.pages[1]), firstLine(document.pages[0]));
}

TEST_F(FabReportTest, AThreadedWeldedPieceHasAPageOfItsOwnAndThePlainOnesShareTheirs) {
    context.report.groupThreadedWeld = true;
    // M3 becomes the one threaded piece among the seven welded ones. With fewer than seven pages
    // in all, at least two of the plain pieces have to share a page.
    job.Execute("UPDATE Line SET EndOp='TG' WHERE Label='M3'");
    Prepare();
    ASSERT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE Welds").ToInt(), 7);
    const ReportDocument document = Compose({.sections = {.welded = true}});
    EXPECT_LT(document.pages.size(), 7u);
    // The threaded piece comes first, alone, and only its page is titled as the threaded pieces'.
    const QRegularExpression piece("^(M[1-5]|F2|R1) ");
    // The lines of any welded piece on the first page have to be the same as those of M3, so no
    // plain piece has slipped in beside it.
    EXPECT_EQ(LinesOf(document.pages[0]).filter(piece), LinesOf(document.pages[0]).filter(QRegularExpression("^M3 ")));
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        const QStringList titles = LinesOf(document.pages[i]).filter("Welded Main Fab Report");
        ASSERT_EQ(titles.size(), 1) << i;
        EXPECT_EQ(titles[0].contains("Threaded"), i == 0) << i;
    }
}

TEST_F(FabReportTest, TheNippleSummaryAfterTheEntryOrderListOpensWithItsColumnHeadings) {
    context.report.entryOrderOverride = true;
    const ReportDocument document = Compose({.sections = {.fabLines = true}, .nipple6Separate = true});
    const auto summary = std::ranges::find_if(
        document.pages, [](const ReportPage& page) { return LinesOf(page).contains("Nipple Summary Report"); });
    ASSERT_NE(summary, document.pages.end());
    const QStringList lines = LinesOf(*summary);
    const qsizetype first = lines.indexOf("2|1|X  0 - 4");
    ASSERT_GT(first, 0) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[first - 1], "Qty|Size|Length|Fin");
    // Each figure of a nipple stands under its own heading.
    std::vector<TextMark> headings;
    for (const TextMark& mark : summary->Texts())
        if (QStringList({"Qty", "Size", "Length", "Fin"}).contains(mark.text.trimmed()))
            headings.push_back(mark);
    const std::vector<TextMark> texts = summary->Texts();
    // Finds the quantity of the first row by its trimmed text. The figures of a row are printed
    // one after another, so the next two marks are its size and length, which the offsets 1 and 2
    // below rely on.
    const auto row = std::ranges::find(texts, QString("2"), [](const TextMark& mark) { return mark.text.trimmed(); });
    ASSERT_NE(row, texts.end());
    for (const auto& [heading, value] : {std::pair{"Qty", 0}, {"Size", 1}, {"Length", 2}}) {
        const TextMark& figure = *(row + value);
        // Picks the heading with the smallest sideways distance from the figure. A figure that had
        // moved under its neighbour's column would be nearest to the wrong word.
        const auto nearest =
            std::ranges::min_element(headings, {}, [&](const TextMark& mark) { return std::abs(mark.x - figure.x); });
        EXPECT_EQ(nearest->text.trimmed(), heading) << figure.text.toStdString();
    }
}

// Equal nipples add up to one line of the summary, marked with the kind of stock nipple that is pulled for them, and
// the fittings on them add up in the summary of fittings.
TEST_F(FabReportTest, TheNippleSummaryAddsUpEqualNipplesAndNamesTheirKind) {
    Row elbowed = *job.QueryFirst("SELECT * FROM Line WHERE ID = 17");  // N4, two 1" x 4" nipples with a cap.
    elbowed.Set(Line::Label, "N5");
    elbowed.Set(Line::Abbr, "EC");
    elbowed.Set(Line::Abbr0, "EC");
    elbowed.Set(Line::ListNo, job.Scalar("SELECT ListNo FROM Line WHERE ID = 16"));
    elbowed.Set(Line::Qty, 3);
    elbowed.Set(Line::SortOrder, elbowed[Line::SortOrder] + 1);
    job.Insert("Line", elbowed);
    context.report.entryOrderOverride = true;
    for (const auto& [header, mark] :
         {std::pair{"ImportNip=True", "|IMP"}, {"UseSch80Nip=True", "|S80"}, {"ImportNip=False", ""}}) {
        SCOPED_TRACE(header);
        job.Execute("UPDATE JobHeader SET ImportNip=False, UseSch80Nip=False");
        job.Execute(QString("UPDATE JobHeader SET ") + header);
        ReadHeaderFlags(context, job, true);
        Prepare();
        const QStringList lines = AllLines(Compose({.sections = {.fabLines = true}, .nipple6Separate = true}));
        const qsizetype summary = lines.indexOf("Nipple Summary Report");
        ASSERT_GT(summary, 0) << lines.join("\n").toStdString();
        // Two of N4 and three of N5 make the 5, although one has a cap and the other an elbow: the
        // fitting plays no part in adding up the nipples. The rows begin three lines after the
        // title, below its headings.
        EXPECT_EQ(lines.mid(summary + 3, 2),
                  QStringList({QString("5|1|X  0 - 4") + mark, QString("6|1|X  0 - 6") + mark}))
            << lines.join("\n").toStdString();
        const qsizetype fittings = lines.indexOf("Nipple Fitting Summary Report");
        ASSERT_GT(fittings, summary);
        // The fittings are added up by themselves: the two caps of N4, and nine elbows, three of
        // them from N5 and six from the rest of the job.
        EXPECT_EQ(lines.mid(fittings + 2, 2),
                  QStringList({"2|_____|CAPC-0010B|1|CI Cap", "9|_____|EC-0010B|1|CI 90 Elbow"}));
    }
}

// A short threaded piece that is no stock nipple is cut like any branch line: the order of entry lists it, as the
// branch line list does, while the stock nipples go to their summary.
TEST_F(FabReportTest, AShortPieceCutToLengthStaysInTheEntryOrderListBesideTheNippleSummary) {
    Row piece = *job.QueryFirst("SELECT * FROM Line WHERE ID = 17");  // N4, two 1" x 4" nipples with a cap.
    piece.Set(Line::Label, "Q1");
    // The length is stored as text and twice as a number, and all three are changed, since a piece
    // that still said 4 inches in one of them could pass for a stock nipple.
    piece.Set(Line::sInch, "2.25");
    piece.Set(Line::Inches, 2.25);
    piece.Set(Line::NippleInches, 2.25);
    piece.Set(Line::SortOrder, piece[Line::SortOrder] + 1);
    job.Insert("Line", piece);
    Prepare();
    // The row was copied from a nipple, so its kind has to be worked out again. That Prepare()
    // made it a branch line is the condition for the rest of the test.
    ASSERT_EQ(job.Scalar("SELECT SecType FROM Line WHERE Label='Q1'").ToInt(), 1);
    context.report.entryOrderOverride = true;
    const QStringList lines = AllLines(Compose({.sections = {.lines = true, .nipple = true}, .nipple6Separate = true}));
    const qsizetype summary = lines.indexOf("Nipple Summary Report");
    ASSERT_GT(summary, 0) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.mid(0, summary).filter(QRegularExpression(R"(^Q1\|2\|1\|X  0 - 2 1/4\|TxT\|)")).size(), 1)
        << lines.join("\n").toStdString();
    // Each piece is in one place only: N4 is missing from the list but counted in the summary, and
    // Q1 with its 2 1/4 inches the other way round.
    EXPECT_TRUE(lines.mid(0, summary).filter(QRegularExpression("^N4\\|")).isEmpty());
    EXPECT_THAT(lines.mid(summary), Contains("2|1|X  0 - 4"));
    EXPECT_TRUE(lines.mid(summary).filter("2 1/4").isEmpty());
}

TEST_F(FabReportTest, TheMainsAfterTheWeldedPiecesOfOneListAreGivenTheirColumnHeadings) {
    const QStringList lines = LinesOf(Compose({.sections = {.weldAndMain = true}}).pages.back());
    const qsizetype main = lines.indexOf(QRegularExpression(R"(F1\|.*)"));
    ASSERT_GT(main, 1) << lines.join("\n").toStdString();
    // The headings stand two lines above the main, with the colour of its pipe between them.
    // Asking for an index above 1 beforehand keeps both lookups within the list.
    EXPECT_TRUE(lines[main - 2].startsWith("Label|Qty|Size|Length|Op|")) << lines[main - 2].toStdString();
    EXPECT_TRUE(lines[main - 1].startsWith("Color code = ORANGE")) << lines[main - 1].toStdString();
}

TEST_F(FabReportTest, EveryPageOfTheNonWeldedMainsHasItsColumnHeadings) {
    const Rows mains = job.Query("SELECT * FROM Line WHERE SecType = 4 AND AddFitToID = 0");
    ASSERT_FALSE(mains.empty());
    // A hundred copies of each uncombined main, linked to no fitting of the originals, to fill
    // several pages with rows of the plain kind.
    for (int copy = 0; copy < 100; ++copy)
        for (Row main : mains) {
            main.Set(Line::ID, Value());
            main.Set(Line::Label, main.Trimmed(Line::Label) + "-" + QString::number(copy));
            main.Set(Line::AddFitFromID, 0);
            job.Insert("Line", main);
        }
    Prepare();
    const FabReportRequest request{.sections = {.mainsNonWelded = true}, .pdfPath = folder.Path("Mill.pdf")};
    ASSERT_TRUE(RunFabReport(db, job, request, nullptr));
    const QStringList pages =
        QString::fromUtf8(RunProcess({"pdftotext", {"-layout", folder.Local("Mill.pdf"), "-"}}).output)
            .split('\f', Qt::SkipEmptyParts);
    const QRegularExpression headings(R"(Label\s+Qty\s+Size\s+Length\s+Op\s+Size\s+Description)");
    int listed = 0;
    for (const QString& page : pages) {
        if (!page.contains("Non-Weld Fab Report") || page.contains("(Diagrams)"))
            continue;
        ++listed;
        EXPECT_EQ(page.count(headings), 1) << page.toStdString();
        // Under the headings, the colour of the pipe the page goes on with.
        EXPECT_LT(page.indexOf(headings), page.indexOf("Color code = ")) << page.toStdString();
    }
    EXPECT_GT(listed, 1);
}

TEST_F(FabReportTest, APipesOutletsWithFittingsMadeOnThemStayUnderItsLabel) {
    // Nine outlets two feet apart on four mains, each with an elbow made on it: two lines an outlet.
    for (const int line : {18, 19, 21, 22}) {
        job.Execute("DELETE FROM Outlets WHERE LineID = ?", {line});
        // Feet is the step from the outlet before and Running the distance from the start: the
        // third outlet has 2 and 6-0, and the ninth ends at 18-0.
        for (int i = 1; i <= 9; ++i)
            job.Execute(
                "INSERT INTO Outlets (LineID, SortOrder, Outlet, Size, Feet, sInch, Running, Orien, Abbr, Size1) "
                "VALUES (?, ?, 'P', '1', 2, '0', ?, '1', 'GE', '1')",
                {line, i, QString("%1-0").arg(2 * i)});
    }
    Prepare();
    // Wherever the pages turn, each one goes on with a pipe's label, never with outlets of the page before.
    for (int margin = 5; margin <= 40; margin += 5) {
        context.output.reportBottomMargin = margin;
        for (const ReportPage& page : Compose({.sections = {.outletDetail = true}}).pages) {
            const QStringList lines = LinesOf(page);
            // Looks just at pages of the detail list that are long enough to have a fourth line,
            // which is the first one under the headings.
            if (lines.size() < 4 || lines[1] != "Outlet Detail Report")
                continue;
            // The line with "|Qty:|" is the one that names a pipe. If a page began with an outlet
            // instead, the reader couldn't tell which pipe it is on.
            EXPECT_TRUE(lines[3].contains("|Qty:|")) << margin << "\n" << lines.join("\n").toStdString();
        }
    }
}

TEST_F(FabReportTest, TheOutletDetailNamesTheFittingMadeOnAnOutletAsTheSketchDoes) {
    job.Execute("UPDATE Outlets SET Abbr = 'GE', Size1 = '1' WHERE ID = 2");
    Prepare();
    const ReportDocument document = Compose({.sections = {.welded = true, .outletDetail = true}});
    QString sketch;
    QString detail;
    for (const ReportPage& page : document.pages) {
        const QStringList lines = LinesOf(page);
        const qsizetype material = lines.indexOf("Material to be added to Outlets of above pipe:");
        // The name stands in the line right after this heading. The first one found is kept, since
        // later sketches could have material of their own.
        if (material >= 0 && material + 1 < lines.size() && sketch.isEmpty())
            sketch = lines[material + 1];
        if (const QStringList fitting = lines.filter(QRegularExpression("^Fitting:")); !fitting.isEmpty())
            detail = fitting.front();
    }
    ASSERT_EQ(sketch, "1  Grooved 90 Elbow");
    // The two sections are compared with each other as well as with the known name, so a change in
    // wording has to reach both of them.
    EXPECT_EQ(detail, "Fitting:|" + sketch);
}

TEST_F(FabReportTest, AFittingTheCatalogueLacksIsNamedByItsOwnDescriptionInEitherLanguage) {
    job.Execute(
        "UPDATE Line SET Abbr = 'ZZQ', Size1 = '6', Size2 = '6', Desc = 'Shop-made reducer' WHERE Label = 'F1'");
    job.Execute(
        "INSERT INTO Line (PipeID, Qty, Abbr, Size1, Desc, SortOrder) VALUES (7, 2, 'ZZQ', '2', "
        "'Shop-made reducer', 100)");
    Prepare();
    // On the main, and on the loose list both as the main's fitting and on its own.
    for (const bool spanish : {false, true}) {
        context.output.outputSpanish = spanish;
        const ReportDocument document = Compose({.sections = {.loose = true, .mainsNonWelded = true}});
        const QString all = AllLines(document).join('\n');
        EXPECT_EQ(all.count("Shop-made reducer"), 3) << spanish << all.toStdString();
        EXPECT_FALSE(all.contains(context.output.NotFoundText())) << spanish;
    }
}

TEST_F(FabReportTest, TheOutletDetailNamesAnOutletOfAnotherFinishThanItsPipeAsTheSummaryDoes) {
    // Galvanized pipe takes black threaded outlets, which the first shop ships as male threaded ones.
    job.Execute("UPDATE Line SET PipeFinish = 'Galvanized' WHERE ID = 18");
    Prepare();
    // The pipe is galvanized and its outlets stay black. Without this difference the finish column
    // and the mapped part wouldn't be put to the test.
    ASSERT_EQ(job.Scalar("SELECT OutletFinish FROM Outlets WHERE LineID = 18").ToText(), "Black");
    EditCatalogue("INSERT INTO MappedListno (ListNo, ListNo1) VALUES ('08-001-1-01-1-4020', '08-001-1-04-1-4020')");
    context.job.currentBranchIndex = 1;
    const QStringList lines = AllLines(Compose({.sections = {.outletDetail = true, .outlet = true}}));
    EXPECT_EQ(lines.filter(QRegularExpression(R"(^6\|.*\|4\|x 2\|Blk\|Male Threaded Outlet$)")).size(), 1)
        << lines.join('\n').toStdString();
    // The caption "Outlets:" stands in front of a pipe's first outlet, so it is optional in the
    // pattern. The first outlet is at 1-6 by both measures, from the start and from the one
    // before, as there is none before it.
    const QStringList detail = lines.filter(QRegularExpression(R"(^(Outlets:\|)?1-6\|1-6\|2\|)"));
    ASSERT_EQ(detail.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(detail.front().endsWith("|Male Threaded Outlet")) << detail.front().toStdString();
}

TEST_F(FabReportTest, TheBranchlinePagesFollowTheirOwnOptimisationNotTheCutListsInTheirTitleAndNoDataNote) {
    context.roles.adminMode = true;
    context.report.lineCutListLabelOrdering = true;
    for (const bool optimized : {true, false}) {
        // The two options are set against each other in each pass. If the title or the note went
        // by the cut lists' option, both passes would come out the wrong way round.
        context.report.reportOptimize = optimized;
        context.report.labelOptimize = !optimized;
        const QStringList lines = LinesOf(Compose({.sections = {.fabLines = true}}).pages.front());
        EXPECT_EQ(lines.filter("Optimized").size(), optimized ? 1 : 0) << lines.join("\n").toStdString();
    }
    // Pages in the labels' order say nothing of a job without branch lines, unless they are optimised.
    db.Files().sorting->Execute("UPDATE Ordering SET Checked = True WHERE RegistryName = 'ReportLineOrderLabel'");
    job.Execute("DELETE FROM Line");
    job.Execute("DELETE FROM PipeGroup");
    // Goes through both settings again with no line left in the job, this time for the note. With
    // the labels' order chosen, its presence depends on the optimisation alone.
    for (const bool optimized : {true, false}) {
        context.report.reportOptimize = optimized;
        context.report.labelOptimize = !optimized;
        const QStringList lines = AllLines(Compose({.sections = {.fabLines = true}}));
        EXPECT_EQ(lines.filter("No Branchline data exists for this job").size(), optimized ? 1 : 0)
            << lines.join("\n").toStdString();
    }
}

TEST_F(FabReportTest, AHangerRowKeepsItsRodAndMetricLinesOnItsPageUnderTheHeadings) {
    for (int i = 0; i < 40; ++i)
        job.Execute(
            "INSERT INTO Line (PipeID, Qty, Abbr, Size1, Size2, SortOrder, Hanger, Assembly, ListNo, Finish) "
            "SELECT PipeID, 1, Abbr, Size1, ?, ?, Hanger, Assembly, ListNo, Finish FROM Line WHERE ID = 26",
            {i % 2 ? "150" : "30", 200 + i});
    Prepare();
    // The metric lengths are written in after Prepare() and match the rods at 25.4 millimetres an
    // inch: 150 gives 3810 and 30 gives 762. With both lengths alternating, breaks fall among rows
    // of either kind.
    for (const auto& [rod, millimetres] : {std::pair{"150", "3810"}, {"30", "762"}})
        job.Execute("UPDATE Line SET Inches = ?, MetLen = ? WHERE SortOrder >= 200 AND Size2 = ?",
                    {QString(rod).toDouble(), millimetres, rod});
    // Wherever the pages turn, each one opens with the headings, and every row has its own lines under it.
    for (int margin = 40; margin <= 60; margin += 2) {
        context.output.reportBottomMargin = margin;
        const ReportDocument document =
            Compose({.sections = {.hanger = true}, .metric = {.lengths = true, .sizes = true}});
        for (const ReportPage& page : document.pages) {
            const QStringList lines = LinesOf(page);
            if (lines.size() < 3 || !lines[1].startsWith("Hanger Report") || lines[1].contains("(Diagrams)"))
                continue;
            EXPECT_EQ(lines[2], "Ring") << margin << "\n" << lines.join("\n").toStdString();
            EXPECT_TRUE(lines.last().startsWith("Page ")) << lines.join("\n").toStdString();
            const QString lastRow = lines[lines.size() - 2];
            // The last line is the page number, so the one before it closes the list on this page.
            // It has to be a metric line, which is the last of a row's own lines.
            EXPECT_TRUE(lastRow.startsWith("[")) << margin << "\n" << lines.join("\n").toStdString();
        }
    }
}

TEST_F(FabReportTest, TheHeaderPrintsALongProjectNameAndJobNumberWhole) {
    const QString name = "Millbrook Distribution Center, Building B, Phase Two Expansion";
    job.Execute("UPDATE JobHeader SET [Project Name] = ?", {name});
    const std::vector<TextMark> texts =
        Compose({.sections = {.fabLines = true}, .jobNumber = "2024-117-0042-B"}).pages.front().Texts();
    // The whole text has to be found in a single mark. A name that was cut off, or broken over two
    // marks, would not be counted.
    for (const QString& text : QStringList{"     Job: " + name, "Job # 2024-117-0042-B"})
        EXPECT_EQ(std::ranges::count(texts, text, &TextMark::text), 1) << text.toStdString();
}

TEST_F(FabReportTest, TheLengthsASketchWorksOutItselfHaveTheirMetricFormInWholeMillimetres) {
    // M2 (21-0, outlets 7-6 and 16-6 along) dimensioned from its far end: 4-6, 9-0 and 7-6 between them. M3 (6-0)
    // with its outlet 4 in along and both six-inch options on: the Run row measures it from the other end, 5-8.
    job.Execute("UPDATE Outlets SET Feet=0, sInch='4' WHERE LineID=(SELECT ID FROM Line WHERE Label='M3')");
    Prepare();
    context.report.napWeldFab = context.report.reverse6inchOutlet = true;
    // A metric length has to come from the exact length and not from the inches as rounded for
    // printing, so it must be the same whichever fraction the shop rounds to.
    for (const FractionMode mode : {FractionMode::Quarter, FractionMode::Sixteenth}) {
        context.fractionMode = mode;
        for (const bool leftToRight : {false, true}) {
            FabReportRequest request{.sections = {.welded = true}, .metric = {.lengths = true}};
            request.leftToRight = leftToRight;
            const QStringList lines = AllLines(Compose(request));
            // At 25.4 millimetres an inch, 4-6 is 54 inches and gives 1371.6, printed as 1372; 9-0
            // is 108 and gives 2743; 7-6 is 90 and gives 2286. The 5-8 of M3 is 68 inches, or
            // 1727.2, printed as 1727.
            const QStringList wanted = leftToRight ? QStringList{"{1727}"} : QStringList{"{1372}", "{2743}", "{2286}"};
            for (const QString& metric : wanted)
                EXPECT_FALSE(lines.filter(metric).isEmpty()) << metric.toStdString() << " " << leftToRight;
            // Near misses of the right values, by one or two millimetres. They must not appear
            // anywhere, not even beside a correct figure.
            for (const char* rounded : {"{1725}", "{2744}", "{1728}"})
                EXPECT_TRUE(lines.filter(rounded).isEmpty()) << rounded << " " << leftToRight;
        }
    }
}

TEST_F(FabReportTest, TheOutletCodesOfAWeldedPieceDrawnFromTheRightStandClearOfItsOverallLength) {
    // From right to left the overall length stands at the left end under the running lengths, where the codes begin.
    context.report.napWeldFab = context.report.labelLBLNapQR = true;
    // The metric form adds a line under the overall length and so takes more of the room in which
    // the codes have to stand, which is why both cases are scanned.
    for (const bool metric : {false, true}) {
        FabReportRequest request{.sections = {.welded = true}, .metric = {.lengths = metric}};
        request.leftToRight = false;
        request.pdfPath = folder.Path("Mill.pdf");
        const ReportDocument document = Compose(request);
        WritePdf(document, request.pdfPath);
        qsizetype captions = 0;
        for (const ReportPage& page : document.pages)
            captions += std::ranges::count(page.Texts(), QString("Outlets"), &TextMark::text);
        // Without captions the comparison below would hold for a report that printed no codes.
        ASSERT_GT(captions, 0);
        EXPECT_EQ(CodesOfPdf(folder.Local("Mill.pdf"), 150).filter("QR-Code:").size(), captions) << metric;
    }
}

/// Every line of the job and its outlets copied `times` more, each copy after the last.
void CopyEveryLine(Connection& job, int times) {
    for (int copy = 1; copy <= times; ++copy) {
        const QString shift = QString::number(copy * 1000);
        job.ExecuteNative(QString("CREATE TEMP TABLE CopiedLines AS SELECT * FROM Line WHERE ID < 1000;"
                                  "UPDATE CopiedLines SET ID = ID + %1, SortOrder = SortOrder + %1;"
                                  "INSERT INTO Line SELECT * FROM CopiedLines; DROP TABLE CopiedLines;"
                                  "CREATE TEMP TABLE CopiedOutlets AS SELECT * FROM Outlets WHERE LineID < 1000;"
                                  "UPDATE CopiedOutlets SET ID = ID + %1, LineID = LineID + %1;"
                                  "INSERT INTO Outlets SELECT * FROM CopiedOutlets; DROP TABLE CopiedOutlets")
                              .arg(shift));
    }
}

/// The footer is printed last on a page: everything before it stands at least a line above it.
void ExpectNothingUnderTheFooter(const ReportDocument& document, const std::string& run) {
    // Goes through the marks in printing order up to the footer. The limit of a sixth of an inch
    // is the height of one line, so a text that merely touches the footer's line fails as well as
    // one printed over it.
    for (std::size_t number = 0; number < document.pages.size(); ++number) {
        const std::vector<TextMark> texts = document.pages[number].Texts();
        const auto footer =
            std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text.startsWith("Page "); });
        ASSERT_NE(footer, texts.end());
        for (auto mark = texts.begin(); mark != footer; ++mark)
            EXPECT_LT(mark->y, footer->y - 1.0 / 6)
                << run << " page " << number + 1 << ": " << mark->text.toStdString();
    }
}

TEST_F(FabReportTest, AWeldedPiecesOverallLengthAndItsMetricFormStayAboveTheFooter) {
    // The welded pieces fill many pages, and the last sketch of a page, with the metric form under each of its
    // lengths, must still end above the footer.
    CopyEveryLine(job, 6);
    // The originals and six copies make seven of each: 7 x 42 = 294 lines and 7 x 15 = 105
    // outlets. The counts show that the copying took in every row once.
    ASSERT_EQ(job.Scalar("SELECT COUNT(*) FROM Line").ToInt(), 294);
    ASSERT_EQ(job.Scalar("SELECT COUNT(*) FROM Outlets").ToInt(), 105);
    Prepare();
    for (const bool leftToRight : {false, true}) {
        FabReportRequest request{
            .sections = {.welded = true, .weldAndMain = true, .mainsNonWelded = true, .combineFabWeldMain = true},
            .metric = {.lengths = true}};
        request.leftToRight = leftToRight;
        const ReportDocument document = Compose(request);
        // The more pages there are, the more different sketches come last on one, and it is there
        // that a length could reach the footer.
        ASSERT_GT(document.pages.size(), 10u);
        ExpectNothingUnderTheFooter(document, leftToRight ? "left to right" : "right to left");
    }
}

TEST_F(FabReportTest, AHangerWithoutARodLengthHasNoRodToCutShort) {
    job.Execute("UPDATE JobHeader SET HangerTakeout=True");
    job.Execute("UPDATE Line SET Size2='' WHERE ID=30");
    Prepare();
    const QStringList lines = AllLines(Compose({.sections = {.hanger = true}}));
    // The row goes from the label straight to the description, with no length between them. With
    // the takeout switched on, a missing length must not be treated as 0 and printed as a negative
    // one.
    EXPECT_THAT(lines, Contains("NONE|20|_____|1|HRR|Rod and Ring"));
    EXPECT_THAT(lines, Contains("NONE|24|_____|1   x|12.5|HBR|Beam Clamp, Rod and Ring")) << "14 less the takeout";
}

TEST_F(FabReportTest, APieceDimensionedFromItsFarEndIsDrawnFromThatEndWithItsOutlets) {
    // M2 (21-0) drawn to scale with its outlets at 0-4 and 9-4: the first is too near its start, so the sketch is
    // turned round, its start at the right. The outlets stand 11-8 and 20-8 from the left end, as the Run row says.
    const ReportDocument document = ComposeM2FromItsFarEnd();
    const std::vector<TextMark> texts = document.pages.front().Texts();
    const auto yOf = [&](const QString& text) { return std::ranges::find(texts, text, &TextMark::text)->y; };
    // The sketch of M2 reaches from its own title down to that of M3. The lookups are held to this
    // band, since other pieces may print equal lengths.
    const double top = yOf("M2    Quantity: ");
    const double bottom = yOf("M3    Quantity: ");
    // The Between row stands above the Run row.
    const auto xOf = [&](const QString& text, bool lowest) {
        const TextMark* found = nullptr;
        for (const TextMark& mark : texts) {
            if (mark.text == text && mark.y > top && mark.y < bottom && (!found || (mark.y > found->y) == lowest))
                found = &mark;
        }
        // One length can stand in both rows of a sketch. With lowest set, the mark with the
        // greatest y is kept, which is the one in the Run row; otherwise the uppermost is. If the
        // text isn't there, -1 makes every comparison fail that expects a place further right.
        return found ? found->x : -1;
    };
    const double leftX = context.output.reportLeftMargin + 0.7;
    // The pipe is drawn 6.6 wide for its 252 inches. Seen from the far end, the outlet at 0-4 is
    // at 252 - 4 = 248 inches, which is 20-8, and the one at 9-4 at 252 - 112 = 140, which is
    // 11-8.
    const double nearStart = leftX + 6.6 * 248 / 252;
    const double further = leftX + 6.6 * 140 / 252;
    // A mark's x is where its text begins, and the figure is set about its outlet. It may
    // therefore begin anywhere from the outlet itself to 0.4 left of it.
    EXPECT_NEAR(xOf("20-8", true), nearStart - 0.2, 0.2);
    EXPECT_NEAR(xOf("11-8", true), further - 0.2, 0.2);
    // Each length between the places it measures: from the left end, between the outlets, to the start.
    EXPECT_LT(xOf("11-8", false), further);
    EXPECT_GT(xOf("9-0", false), further);
    EXPECT_LT(xOf("9-0", false), nearStart);
    EXPECT_GT(xOf("0-4", false), nearStart - 0.3);
}

TEST_F(FabReportTest, TheOutletsOfAPieceDimensionedFromItsFarEndHaveBoxesOfTheirOwnWidth) {
    // M2's outlets turned up, at 0-4 and 9-4 of 21-0, drawn to scale and marked from the far end: right to left.
    const ReportDocument document = ComposeM2FromItsFarEnd();
    int boxes = 0;
    for (const PageMark& mark : document.pages.front().Marks()) {
        const auto* line = std::get_if<LineMark>(&mark);
        // Other marks on the page are lines and texts of different kinds. A line of width 4
        // through four points is the outline of an outlet's box, and the null check comes first
        // because get_if gives no pointer for another kind of mark.
        if (!line || line->pen.width != 4 || line->points.size() != 4)
            continue;
        ++boxes;
        // The tiny addition allows for rounding in the coordinates. A box drawn from one outlet to
        // the wrong end of another would be far wider than 0.15.
        EXPECT_LE(line->points.boundingRect().width(), 0.15 + 1e-6) << line->points.boundingRect().x();
    }
    EXPECT_GE(boxes, 5) << "one for each outlet of M1, M2 and M3";
}

TEST_F(FabReportTest, ABranchLinesOutletCodeHasRoomForAsManyOutletsWhateverTheOtherCodesCarry) {
    // Without the diameter or the length a main's code holds five outlets; a branch line's holds the fifteen of
    // the longer codes, and its length. A1 (4-10) is given an outlet.
    Row outlet = job.NewRow("Outlets");
    for (const auto& [column, value] : std::initializer_list<std::pair<ColumnName, Value>>{{Outlets::LineID, 2},
                                                                                           {Outlets::Feet, 2},
                                                                                           {Outlets::sInch, "0"},
                                                                                           {Outlets::Size, "1"},
                                                                                           {Outlets::Outlet, "P"},
                                                                                           {Outlets::Orien, "1"},
                                                                                           {Outlets::SortOrder, 1}})
        outlet.Set(column, value);
    job.Insert("Outlets", outlet);
    Prepare();
    context.report.napCutList = context.report.labelLBLNapQR = true;
    FabReportRequest request = kBothLists;
    request.pdfPath = folder.Path("Mill.pdf");
    WritePdf(Compose(request), request.pdfPath);
    const QStringList codes = CodesOfPdf(folder.Local("Mill.pdf"));
    // The branch line's code keeps its full 132 digits, with the length 04100 at the end, although
    // the mains' codes are short in this setup.
    EXPECT_THAT(codes, Contains("QR-Code:" + QString(127, u'0') + "04100"));
    // Three outlets of eight digits, beginning with the feet 01, 10 and 19, are followed by 16
    // zeros for two empty places. That is 40 digits, room for five outlets.
    EXPECT_THAT(codes, Contains("QR-Code:010606111006061119060611" + QString(16, u'0')));
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// The header's "Hanger Assemblies are Loose material": the hanger assemblies go from the hanger list to the loose
// list, taken apart into the parts that the shop picks. No hanger is left off both lists.
TEST_F(FabReportTest, EachHangerAssemblyIsOnTheHangerListOrPickedLooseAsItsParts) {
    // The sample's hangers: 90 on beam clamps and 20 on rod alone, 44 of them on 1" pipe.
    const struct {
        bool loose;
        int hangerRows, clamps, rings;
    } kCases[] = {{false, 8, 0, 0}, {true, 0, 90, 44}};
    // The two cases mirror each other: what leaves one list has to turn up on the other. With the
    // option off no part is picked loose, with it on no assembly row remains, and all 90 clamps
    // and 44 rings are found.
    for (const auto& [loose, hangerRows, clamps, rings] : kCases) {
        SCOPED_TRACE(loose);
        // As the header window stores it.
        job.Execute("UPDATE JobHeader SET HangerAsLoose=?", {loose});
        // The option is stored in the header, but the report goes by the flags in the context, so
        // they are read in again before the values are prepared.
        ReadHeaderFlags(context, job, true);
        Prepare();
        QStringList looseRows, hangers;
        // Sorts the lines by the title of their page. The hangers' title must be the whole line,
        // so their pages of pictures are left out and don't add to the rows counted.
        for (const ReportPage& page : Compose({.sections = {.loose = true, .hanger = true}}).pages) {
            const QStringList lines = LinesOf(page);
            if (!lines.filter("Loose Fab Report").isEmpty())
                looseRows << lines;
            else if (!lines.filter(QRegularExpression("^Hanger Report$")).isEmpty())
                hangers << lines;
        }
        EXPECT_EQ(hangers.filter(QRegularExpression(R"(^NONE\|\d+\|_____\|.*\|H[BR]R\|)")).size(), hangerRows)
            << hangers.join("\n").toStdString();
        // Adds up the first column, the quantity, over all the loose rows of one part, since a
        // part may be spread over several rows. The bars on both sides make the part number match
        // as a whole column.
        const auto picked = [&](const QString& partNo) {
            int count = 0;
            for (const QString& row : looseRows.filter("|" + partNo + "|"))
                count += row.section('|', 0, 0).toInt();
            return count;
        };
        // The clamps come in two sizes with a part number each, and just their sum has to equal
        // the 90 hangers on clamps.
        int clampCount = 0;
        for (const char* clamp : {"HBC-0004B", "HBC-0005B"})
            clampCount += picked(clamp);
        EXPECT_EQ(clampCount, clamps) << looseRows.join("\n").toStdString();
        EXPECT_EQ(picked("HSR-0010B"), rings) << looseRows.join("\n").toStdString();
    }
}

}  // namespace
}  // namespace korvel
