/*
 * Drives the hanger printout window against a test catalogue and checks what comes out, mostly as
 * text read back from the PDF it writes. Catalogue edits, defaults and expected prompts are put in
 * place before the print button is clicked, since the click does the whole job. Checks of exact
 * line spacing bypass the window and compose the report directly, because positions on the page
 * are lost in extracted text. The printer path runs against a CUPS server and is skipped where
 * none can be started.
 */
#include "labels/ui/hanger_printout.h"

#include "core/folders.h"
#include "core/program_info.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "kit/cups_server.h"
#include "kit/printers.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/printed.h"
#include "platform/report/report.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"

namespace korvel {
namespace {

class HangerPrintoutTest : public ShopTest {
protected:
    // Opens the window, prints with the choices it starts with and returns the PDF's text. The
    // window must have closed by then, so a test in which it stays open has to drive the window
    // itself.
    QString Printed() {
        TfrmHangerPrint window(db);
        ShowActive(window);
        Click(window, "btnPrint");
        EXPECT_FALSE(window.isVisible());
        if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
            QFile::copy(folder.Local("_Hangers.pdf"), pictures + "/_Hangers.pdf");
        // With -layout the text keeps its line placement, which the tests rely on when they count
        // lines below an abbreviation; the final "-" sends it to standard output.
        return RunProcess({"pdftotext", {"-layout", folder.Local("_Hangers.pdf"), "-"}}).output;
    }
};

TEST_F(HangerPrintoutTest, EveryHangerAssemblyHasItsBlockAndTheLastPageSaysItEnds) {
    const std::vector<const Row*> hangers = HangerAssemblies(db, false);
    ASSERT_FALSE(hangers.empty());
    const QString text = Printed();
    for (const Row* hanger : hangers)
        EXPECT_THAT(text, HasText(hanger->Trimmed("Abbr"))) << hanger->Trimmed("Abbr");
    // pdftotext ends each page with a form feed, so the split leaves an empty tail; skipping it
    // makes last() the real last page.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    EXPECT_THAT(pages.last(), HasText("End of printout"));
    for (int page = 0; page + 1 < pages.size(); ++page)
        EXPECT_THAT(pages[page].toStdString(), testing::Not(testing::HasSubstr("End of printout")));
}

TEST_F(HangerPrintoutTest, PrinterSendsTheBlocksToThePrinterInTheOrderChosenAndWritesNoPdf) {
    CupsServer cups;
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    TfrmHangerPrint window(db);
    ShowActive(window);
    Click(window, "rdoOrderAbbr");
    Click(window, "rdoPrinter");
    Click(window, "btnPrint");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(FileExists(folder.Path("_Hangers.pdf")));
    WriteFileBytes(folder.Path("Printed.pdf"), cups.Printed());
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Printed.pdf"), "-"}}).output;
    QStringList abbrs;
    // Passing true lists the assemblies by abbreviation, matching the rdoOrderAbbr choice clicked
    // above.
    for (const Row* hanger : HangerAssemblies(db, true))
        abbrs << hanger->Trimmed("Abbr");
    // With a single hanger the comparison of order would prove nothing.
    ASSERT_GT(abbrs.size(), 1);
    // A block's abbreviation stands alone on its line. The multiline option lets ^ and $ match at
    // each line instead of at the ends of the whole text.
    static const QRegularExpression block(R"(^ *([A-Z]{2,5}) *$)", QRegularExpression::MultilineOption);
    QStringList printed;
    for (const QRegularExpressionMatch& found : block.globalMatch(text))
        printed << found.captured(1);
    EXPECT_EQ(printed, abbrs) << text;
}

// The printout lists the catalogue's own parts: a part is named with its finish unless it is black, whatever finish a
// shop's listings start with.
TEST_F(HangerPrintoutTest, APartIsNamedWithItsFinishUnlessItIsBlackWhateverTheListingsDefault) {
    EditCatalogue("UPDATE Assembly SET Finish='Galvanized' WHERE MatlAbbr='HBR' AND Abbr='HBC'");
    for (const char* listingDefault : {"Black", "Galvanized"}) {
        SCOPED_TRACE(listingDefault);
        db.Defaults().listDefFinish = listingDefault;
        const QString text = Printed();
        const qsizetype block = text.indexOf(QRegularExpression(R"(\n *HBR *\n)"));
        ASSERT_GE(block, 0) << text.toStdString();
        // The match begins at the newline before HBR, so element 0 is empty, 1 is the
        // abbreviation, 2 the description, and the parts start at 3.
        const QStringList parts = text.mid(block).split('\n').mid(3, 6);
        EXPECT_EQ(parts.filter("Galvanized").size(), 1) << parts.join('\n').toStdString();
        EXPECT_EQ(parts.filter("Black").size(), 0) << parts.join('\n').toStdString();
    }
}

// An assembly without a picture whose only parts are left off its list, its labour and what only a long rod brings,
// is still named with its description.
TEST_F(HangerPrintoutTest, AnAssemblyWhosePartsAreAllLeftOffIsStillNamedWithItsDescription) {
    EditCatalogue(
        "UPDATE Abbr SET Hanger=True, Assembly=True WHERE Abbr='HBC'; "
        "INSERT INTO Assembly (MatlAbbr, Abbr, Finish, SortOrder) VALUES ('HBC', 'HASM', 'Black', 1); "
        "INSERT INTO Assembly (MatlAbbr, Abbr, Finish, SortOrder, AddViaRodCutRule) VALUES ('HBC', 'HRC', 'Black', 2, "
        "True)");
    // Confirms the setup: if a standing part were left, the test would pass without reaching the
    // case it is for.
    ASSERT_TRUE(db.Assemblies().StandingParts("HBC").empty());
    const QString text = Printed();
    const qsizetype block = text.indexOf(QRegularExpression(R"(\n *HBC *\n)"));
    ASSERT_GE(block, 0) << text.toStdString();
    // value(2) gives an empty string when the text ends early, so a missing description fails the
    // check instead of indexing out of range.
    EXPECT_THAT(text.mid(block).split('\n').value(2), HasText(db.Abbrs().GetAbbrDescTrimmed("HBC")));
}

TEST_F(HangerPrintoutTest, WithoutHangerAssembliesThereIsNothingToPrint) {
    EditCatalogue("UPDATE Abbr SET Assembly=False WHERE Hanger");
    prompts.Expect("No Hanger Assemblies in table.");
    // The text is of no use here, but the call also checks that the window closes after the
    // prompt.
    Printed();
    EXPECT_FALSE(FileExists(folder.Path("_Hangers.pdf")));
}

// A printout that cannot replace the last one, still open elsewhere, says so and leaves the window open for another
// try.
TEST_F(HangerPrintoutTest, APdfThatCannotBeReplacedLeavesTheWindowOpen) {
    const QString pdf = folder.Path("_Hangers.pdf");
    WriteFileBytes(pdf, "%PDF");
    // The hold has to last beyond the click, as it is what keeps the existing PDF from being
    // replaced.
    const FileHold held(pdf);
    prompts.Expect("Please close application using: " + ShownPath(pdf));
    TfrmHangerPrint window(db);
    ShowActive(window);
    Click(window, "btnPrint");
    EXPECT_TRUE(window.isVisible());
}

// Each hanger keeps its 18 lines, also one with neither picture nor parts; one with more parts is as long as they
// are, and no longer.
TEST_F(HangerPrintoutTest, ABlockIsEighteenLinesUnlessItsPartsNeedMore) {
    // Leaves three hangers, with the two new ones at display order 0 so that HRR follows them and
    // its position measures both their blocks.
    QString catalogue =
        "UPDATE Abbr SET Assembly=False WHERE Hanger AND Abbr<>'HRR'; "
        "INSERT INTO Abbr (Abbr, Hanger, Assembly, DisplayOrder, ListNo, Desc) VALUES ('HAAA', True, True, 0, "
        "'14-009-1-01', 'Long Hanger'), ('HNONE', True, True, 0, '14-009-1-02', 'Bare Hanger'); ";
    for (int part = 0; part < 16; ++part)
        catalogue += QString(
                         "INSERT INTO Assembly (MatlAbbr, Abbr, Finish, SortOrder) VALUES ('HAAA', 'HSR', "
                         "'Black', %1); ")
                         .arg(100 + part);
    EditCatalogue(catalogue);
    const ReportDocument printout = ComposeReport(HangerPrintout(db, true, true));
    ASSERT_EQ(printout.pages.size(), 1u);
    const ReportPage& page = printout.pages[0];
    // The qualification is needed because the fixture's own Printed() hides the free function of
    // that name.
    const double top = korvel::Printed(page, "HAAA").y;
    // The description is on the line right below the abbreviation, so their distance is the height
    // of one line.
    const double line = korvel::Printed(page, "Long Hanger").y - top;
    ASSERT_GT(line, 0);
    // Two blank lines, the abbreviation, its description and 16 parts; then the bare hanger's 18 lines.
    EXPECT_NEAR((korvel::Printed(page, "HRR").y - top) / line, 20 + 18, 0.01);
    // The bare hanger takes up its 18 lines, yet its description is not printed.
    EXPECT_THAT(LinesOf(page).join('\n'), testing::Not(HasText("Bare Hanger")));
}

// A block longer than a page goes on over the page break, under the page's heading, with none of its parts lost.
TEST_F(HangerPrintoutTest, ABlockLongerThanAPageGoesOnUnderTheNextPagesHeading) {
    QString parts;
    for (int part = 0; part < 70; ++part)
        parts += QString(
                     "INSERT INTO Assembly (MatlAbbr, Abbr, Finish, SortOrder) VALUES ('HRR', 'HBC', "
                     "'Galvanized', %1); ")
                     .arg(100 + part);
    EditCatalogue(parts);
    // Galvanized parts are named with their finish, so this is the text of each added part as
    // printed.
    const QString part = db.Abbrs().GetAbbrDescTrimmed("HBC") + " Galvanized";
    const QStringList pages = Printed().split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_THAT(pages[0], HasText("HRR"));
    EXPECT_TRUE(pages[1].trimmed().startsWith(context.program.appTitle + " Hangers")) << pages[1].toStdString();
    // The sum shows that no part is lost or repeated at the break: 70 were added, and the two
    // pages together must hold exactly 70.
    EXPECT_EQ(pages[0].count(part) + pages[1].count(part), 70);
    EXPECT_GT(pages[1].count(part), 0);
}

}  // namespace
}  // namespace korvel
