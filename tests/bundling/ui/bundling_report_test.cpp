/*
 * Prints the bundling report and the ID sheets and reads them back from the finished files, with
 * pdftotext for words and their places, pdftoppm for pixels and zbarimg for codes. Most tests add
 * lines with their tag lists, open the window, set its boxes and print through the fixture's
 * helpers; the tests of rules call the composing and naming functions directly. ID sheets are
 * printed from a modal window, so its steps are handed over before the click that opens it. Tests
 * that need a real print queue start a CUPS server and skip that part when it does not run.
 */
#include "bundling/bundling_report.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRectF>
#include <QTimer>
#include <functional>

#include "bundling/bundling_job.h"
#include "bundling/id_sheets.h"
#include "bundling/ui/bundling_window.h"
#include "bundling/ui/bundling_window_job.h"
#include "bundling/ui/id_sheet_pages.h"
#include "core/folders.h"
#include "core/report_options.h"
#include "core/requests/header_pages.h"
#include "core/requests/open_bundling.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "kit/code_reader.h"
#include "kit/cups_server.h"
#include "kit/ftp_server.h"
#include "kit/secure_server.h"
#include "kit/ui/driver.h"
#include "mainwindow/ui/header/header_report.h"
#include "platform/report/outputs.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

class BundlingReportTest : public BundlingWindowJobTest {
protected:
    // Header pages are asked for through the window directory, so a handler has to be there before
    // printing. The database is bound by reference: the handler reads it as it stands when the
    // pages are made.
    BundlingReportTest() {
        context.windows.Provide<PrintHeaderPages>(std::bind_front(PrintHeaderPagesOf, std::cref(db)));
    }
    // With -layout the columns stay side by side, parted by a varying number of spaces, which is
    // why the patterns in the tests put " +" between them.
    QString PdfText(const QString& name) {
        return RunProcess({"pdftotext", {"-layout", folder.Local(name), "-"}}).output;
    }
    // Prints the bundles to Mill_Bundling.pdf with the window's choices, and gives its pages.
    QStringList PrintPdfPages(QWidget& window) {
        Click(window, "btnPDF");
        Settle();
        Click(window, "btnProceed");
        Settle();
        // pdftotext ends every page with a form feed, so the list has one empty entry more than
        // there are pages: two pages give three. The page counts in the tests allow for it.
        return PdfText("Mill_Bundling.pdf").split(u'\f');
    }
    // Prints the ID sheet of every bundle from the window's ID page, with `first` done in the sheets' window.
    void PrintEveryIdSheet(QWidget& window, const std::function<void(QWidget&)>& first = {}) {
        // Registered before the click, because the click opens a modal window and returns only
        // once that is closed. `first` runs ahead of Select All and Print, so whatever it sets
        // holds for the printed sheets.
        const WhenModal sheets("frmBundlingIDPrint", [&](QWidget& dialog) {
            if (first)
                first(dialog);
            Click(dialog, "btnSelectAll");
            Click(dialog, "btnPrint");
        });
        Click(window, "btnIDPage");
    }
};

TEST_F(BundlingReportTest, ThePdfHoldsTheCoverSheetAndThePiecesByKindAndBundleWithTheirTotals) {
    AddLine(SecType::LinePipe, "1", 2, "2:BDL1`JS|", {{"ColorCode", "RED"}, {"EndOp", "GRV"}});
    AddLine(SecType::LinePipe, "2", 1, "1:BDL2`JS|");
    AddLine(SecType::Hanger, "H", 2, "2:BAG1`AB|", {{"Hanger", true}, {"Abbr", "RH"}});
    QWidget& window = Open();
    // Set after the window is open: the report has to take the project's name from the job at
    // printing.
    job.Execute("UPDATE JobHeader SET [Project Name]='Millbrook Distribution, Building B, Second Floor'");
    Click(window, "chkCoverSheet");
    EXPECT_TRUE(Find<QCheckBox>(window, "chkSortByType").isChecked()) << "sorting by type is the first choice";
    Click(window, "btnPDF");
    Settle();
    EXPECT_EQ(TextOf(window, "edtPDFfile"), "Mill_Bundling.pdf");
    Click(window, "btnProceed");
    Settle();
    ASSERT_TRUE(FileExists(folder.Path("Mill_Bundling.pdf")));
    const QString text = PdfText("Mill_Bundling.pdf");
    const QStringList pages = text.split(u'\f');
    ASSERT_GE(pages.size(), 3) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("Bundle Totals")) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("Label")) << "the cover sheet has no column headings";
    EXPECT_TRUE(pages[1].contains("Line pipe")) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("Project Name: Millbrook Distribution, Building B, Second Floor"))
        << "a long project name is not cut off";
    // Each piece has a row of its own, so label 1 with two pieces puts BDL1 on the page twice,
    // while the totals line counts bundles: BDL1 and BDL2 make 2.
    EXPECT_EQ(pages[1].count("BDL1"), 2);
    EXPECT_EQ(pages[1].count("BDL2"), 1);
    EXPECT_EQ(pages[1].count(QRegularExpression("BDL1 +PD4021 +1 +1.2 +10 +RED +GRV +JS")), 2)
        << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("Line pipe total bundles = 2")) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains("BAG1"));
    EXPECT_TRUE(pages[2].contains("Hanger Assemblies")) << pages[2].toStdString();
    EXPECT_EQ(pages[2].count("BAG1"), 2);
    EXPECT_TRUE(pages[2].contains("Hanger total bundles = 1"));
}

// A job whose pieces weigh a tenth of a pound or less together has no weights worth printing.
TEST_F(BundlingReportTest, BundleWeightsAreOfferedOnlyForAJobThatWeighsMoreThanATenthOfAPound) {
    // Two pieces of 0.05 weigh 0.1 together, which is not more than a tenth. At 0.07 each they
    // weigh 0.14 and the box is offered.
    AddLine(SecType::LinePipe, "1", 2, "2:BDL1`JS|", {{"Weight", 0.05}});
    QWidget& window = Open();
    Click(window, "btnPDF");
    Settle();
    EXPECT_FALSE(CanSee(window, "chkReportWeights"));
    EXPECT_TRUE(CanSee(window, "lblNoWeights"));
    Click(window, "btnAbort");

    job.Execute("UPDATE Line SET Weight=0.07");
    // The new weight is written to Line behind the open window; Refresh with Yes to this question
    // brings it to the pieces.
    prompts.Expect("Do you wish to also recalculate all weight values?", Answer::Yes);
    Click(window, "btnRefresh");
    Settle();
    Click(window, "btnPDF");
    Settle();
    EXPECT_TRUE(CanSee(window, "chkReportWeights"));
    EXPECT_FALSE(CanSee(window, "lblNoWeights"));
}

// The weight is the cover sheet's, and "Print" leaves the PDF group closed: it prints the weight all the same.
TEST_F(BundlingReportTest, TheCoverSheetOfThePdfAndOfThePrintGivesTheBundlesWeight) {
    CupsServer cups;
    // 2 x 10.25 + 1 x 4 = 24.5, the total expected on both cover sheets.
    AddLine(SecType::LinePipe, "1", 2, "2:BDL1`JS|", {{"Weight", 10.25}});
    AddLine(SecType::Hanger, "H", 1, "1:BAG1`AB|", {{"Hanger", true}, {"Abbr", "RH"}, {"Weight", 4}});
    QWidget& window = Open();
    Click(window, "chkCoverSheet");
    Click(window, "btnPDF");
    Settle();
    Click(window, "chkReportWeights");
    Click(window, "btnProceed");
    Settle();
    const QString pdf = PdfText("Mill_Bundling.pdf");
    EXPECT_TRUE(pdf.split(u'\f').front().contains("Total weight of job = 24.5 lbs")) << pdf.toStdString();
    // The PDF has been checked by now, so that half of the test counts even where no print server
    // runs; the macro leaves the test here.
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    // The print dialog is modal and holds up the click on Print. The timer keeps firing inside the
    // dialog's event loop and accepts it, going by the title so that no other dialog is accepted.
    QTimer printDialog;
    QObject::connect(&printDialog, &QTimer::timeout, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->windowTitle() == "Output Options")
            dialog->accept();
    });
    printDialog.start(20);
    Click(window, "btnPrint");
    Settle();
    WriteFileBytes(folder.Path("Printed.pdf"), cups.Printed());
    const QString printed = RunProcess({"pdftotext", {"-layout", folder.Local("Printed.pdf"), "-"}}).output;
    EXPECT_TRUE(printed.split(u'\f').front().contains("Total weight of job = 24.5 lbs")) << printed.toStdString();
}

// Eight bundles of six fill the first page to its last line; the ninth bundle heads the next page, straight under the
// column headings, with no gap left for the bundle that ended the page before.
TEST_F(BundlingReportTest, ABundleThatBeginsANewPageStandsDirectlyUnderTheHeadings) {
    // Eight bundles of six pieces make 48 rows, and the ninth has one piece. The assertion on the
    // first page checks that the last of the 48 is on it and the ninth bundle is not; with another
    // number of rows to a page, the test stops there.
    for (int bundle = 1; bundle <= 9; ++bundle)
        for (int piece = 0; piece < (bundle < 9 ? 6 : 1); ++piece)
            AddLine(SecType::LinePipe, QString("L%1-%2").arg(bundle).arg(piece), 1, QString("1:BDL%1`JS|").arg(bundle));
    QWidget& window = Open();
    const QStringList pages = PrintPdfPages(window);
    ASSERT_GE(pages.size(), 2);
    ASSERT_TRUE(pages[0].contains("L8-5") && !pages[0].contains("BDL9")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Initials\n +BDL9 "))) << pages[1].toStdString();
}

// The first page of the list is headed for its first piece's kind, with or without the legend before it.
// Every kind runs over a page: each page is headed for the kind of its pieces, with the column headings, and each
// kind ends with its totals line before the next kind starts a page of its own.
TEST_F(BundlingReportTest, EveryKindThatRunsOverAPageIsHeadedAgainOnEachPageAndEndsWithItsTotals) {
    const struct {
        SecType type;
        QString prefix;
        QString title;
        Fields fields;
    } kinds[] = {
        {SecType::LinePipe, "L", "Line pipe", {}},
        {SecType::WeldedPiece, "W", "Welded pipe", {}},
        {SecType::MainPipe, "M", "Non-Welded pipe", {{"SizeP", "4"}, {"Size1", "4"}}},
        {SecType::Hanger, "H", "Hanger Assemblies", {{"Hanger", true}, {"Abbr", "RH"}}},
    };
    // piece / 30 + 1 gives each kind two bundles of 30: pieces 0 to 29 go to LB1 and 30 to 59 to
    // LB2, and likewise for the other letters. Sixty rows are more than a page holds, so each kind
    // needs two pages.
    for (const auto& kind : kinds)
        for (int piece = 0; piece < 60; ++piece)
            AddLine(kind.type, kind.prefix + QString("%1").arg(piece, 3, 10, QChar('0')), 1,
                    QString("1:%1B%2`JS|").arg(kind.prefix).arg(piece / 30 + 1), kind.fields);
    AddLine(SecType::Assembly, "A1", 2, "2:ASM1`JS|", {{"Assembly", true}, {"SizeP", ""}, {"Abbr", "HA"}});
    QWidget& window = Open();
    QStringList pages = PrintPdfPages(window);
    pages.removeIf([](const QString& page) { return page.trimmed().isEmpty(); });
    ASSERT_GE(pages.size(), 9);
    // Skips the bundle and the code and takes the first letter of the label, which tells the kind.
    // Finish is blank for these pieces and leaves no word to skip.
    const QRegularExpression piece(R"(^ +\S+ +\S+ +([LWMHA])\d+ )", QRegularExpression::MultilineOption);
    QStringList pageKinds;
    for (const QString& page : pages) {
        QString prefixes;
        for (const QRegularExpressionMatch& found : piece.globalMatch(page))
            if (!prefixes.contains(found.captured(1)))
                prefixes += found.captured(1);
        ASSERT_EQ(prefixes.size(), 1) << "one kind to a page:\n" << page.toStdString();
        const auto kind = std::ranges::find_if(kinds, [&](const auto& each) { return each.prefix == prefixes; });
        // Assemblies are not in the table of kinds; their title stays empty, and the pattern then
        // asks for blanks before "Bundling Report", that is, a page without a kind's name.
        const QString title = kind == std::end(kinds) ? QString() : kind->title;
        EXPECT_TRUE(page.contains(QRegularExpression("^" + title + " +Bundling Report"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QRegularExpression("Bundle +Code +Finish +Label +Size"))) << page.toStdString();
        pageKinds << prefixes;
    }
    EXPECT_EQ(pageKinds.join(""), "LLWWMMHHA");
    const QStringList totals{"Line pipe total bundles = 2", "Welded pipe total bundles = 2",
                             "Non Welded pipe total bundles = 2", "Hanger total bundles = 2",
                             "Assembly total bundles = 1"};
    // The totals stand on the last page of each kind: 1, 3, 5 and 7 for the kinds with two pages.
    // For index 4 the formula would give 9, but assemblies take one page, so 1 is taken off: page
    // 8.
    for (int index = 0; index < totals.size(); ++index)
        EXPECT_TRUE(pages[2 * index + 1 - (index == 4)].contains(totals[index])) << totals[index].toStdString();
}

// With letters sorted before numbers, the summary lists the bundles in the order the report prints them.
TEST_F(BundlingReportTest, TheSummaryListsTheBundlesInTheReportsOrderAlsoWithLettersBeforeNumbers) {
    AddLine(SecType::LinePipe, "1", 1, "1:12`JS|");
    AddLine(SecType::LinePipe, "2", 1, "1:BDL1`JS|");
    AddLine(SecType::LinePipe, "3", 1, "1:7`JS|");
    // Numbers go by value, so 7 comes before 12 in both rounds; the flag only moves BDL1 from the
    // end to the front.
    for (const bool lettersFirst : {false, true}) {
        context.report.sortAlphaFirst = lettersFirst;
        QWidget& window = Open();
        // A click turns the box over, so it is made only when the box is off, whatever state the
        // window opens with in the second round.
        if (!Find<QCheckBox>(window, "chkOutputTagOrder").isChecked())
            Click(window, "chkOutputTagOrder");
        QStringList summary;
        for (const QPushButton* button : Find<QWidget>(window, "ScrollBoxSummary").findChildren<QPushButton*>())
            summary << button->text().section(" = ", 0, 0);
        const QString pdf = PrintPdfPages(window).join("");
        QStringList printed;
        // A printed row is known by its first word being followed by the code PD4021; that word is
        // the tag.
        for (const QRegularExpressionMatch& row :
             QRegularExpression(R"(^ +(\S+) +PD4021)", QRegularExpression::MultilineOption).globalMatch(pdf))
            printed << row.captured(1);
        EXPECT_EQ(printed, QStringList(lettersFirst ? QStringList{"BDL1", "7", "12"} : QStringList{"7", "12", "BDL1"}))
            << pdf.toStdString();
        EXPECT_EQ(summary, printed) << lettersFirst;
        window.close();
        Settle();
    }
}

TEST_F(BundlingReportTest, TheFirstPageOfTheListIsHeadedForItsKind) {
    AddLine(SecType::Hanger, "H", 2, "2:BAG1`AB|", {{"Hanger", true}, {"Abbr", "RH"}});
    for (const bool legend : {false, true}) {
        QWidget& window = Open();
        if (legend)
            Click(window, "chkShowAbbr");
        Click(window, "btnPDF");
        Settle();
        Click(window, "btnProceed");
        Settle();
        const QStringList pages = PdfText("Mill_Bundling.pdf").split(u'\f');
        // The legend takes the first page and moves the list to the second. The expected counts, 3
        // and 2, include the empty entry after the last page.
        ASSERT_GE(pages.size(), legend ? 3 : 2);
        const QString list = pages[legend ? 1 : 0];
        EXPECT_TRUE(list.startsWith("Hanger Assemblies")) << legend << list.toStdString();
        EXPECT_TRUE(list.contains(QRegularExpression("Hanger +Pipe\n"))) << "no End above the hangers' Op";
        window.close();
        Settle();
    }
}

// Unsorted by kind, a page that the hangers fill to its last line is followed by one of pipe, headed for pipe.
TEST_F(BundlingReportTest, APageBeginningWithPipeAfterAPageOfHangersIsHeadedForPipe) {
    // Eighty hangers are more than a page holds, so this first print measures how many rows fit.
    // The quantity is then cut to that number, and the pipe has to begin at the top of page two.
    AddLine(SecType::Hanger, "H", 80, "80:BDL1`JS|", {{"Hanger", true}, {"Abbr", "RH"}});
    AddLine(SecType::LinePipe, "P", 10, "10:BDL1`JS|");
    QWidget& window = Open();
    Click(window, "chkSortByType");
    const int rowsOnAPage = PrintPdfPages(window).front().count(QRegularExpression("BDL1 +RH"));
    ASSERT_GT(rowsOnAPage, 10);
    window.close();
    Settle();
    // Qty and the count in the tag list change together, so every hanger stays tagged: for 50 rows
    // the list reads "50:BDL1`JS|".
    job.Execute("UPDATE Line SET Qty=?, BundlingInfo=? WHERE Label='H'",
                {rowsOnAPage, QString("%1:BDL1`JS|").arg(rowsOnAPage)});
    job.Execute("UPDATE System SET CkBundling=True");
    const QStringList pages = PrintPdfPages(Open());
    ASSERT_GE(pages.size(), 2);
    ASSERT_FALSE(pages[0].contains("PD4021")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Hanger +Pipe\n"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Pipe +Pipe +End\n"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Color +Op +Initials"))) << pages[1].toStdString();
}

TEST_F(BundlingReportTest, ABundleFilterAndANameThatLeavesTheFolderOrIsNoPdfAreHandledSafely) {
    // The two pieces of one line lie in two bundles, one with a quotation mark in its tag. With
    // the filter BDL3 only one is listed, so the name occurs twice in the text: in the heading and
    // in its row.
    AddLine(SecType::LinePipe, "1", 2, "1:BDL3`JS|1:BDL\"4`JS|");
    QWidget& window = Open();
    TypeInto(window, "edtOutputTag", "  BDL3 ");
    Click(window, "btnPDF");
    Settle();
    EXPECT_EQ(TextOf(window, "edtOutputTag"), "BDL3");
    EXPECT_EQ(TextOf(window, "edtPDFfile"), "Mill_Bundling_BDL3.pdf");
    // A parent folder with either slash, the job's own file and a subfolder: each has to bring the
    // prompt instead of a print, and Mill.job has to be there still.
    for (const QString name : {"..\\Mill.pdf", "../Mill.pdf", "Mill.job", "sub/x.pdf"}) {
        Find<QLineEdit>(window, "edtPDFfile").setText(name);
        prompts.Expect("Enter a file name ending in .pdf");
        Click(window, "btnProceed");
        Settle();
    }
    EXPECT_TRUE(FileExists(folder.Path("Mill.job")));
    Find<QLineEdit>(window, "edtPDFfile").setText("Mill_Bundling_BDL3.pdf");
    Click(window, "btnProceed");
    Settle();
    const QString text = PdfText("Mill_Bundling_BDL3.pdf");
    EXPECT_TRUE(text.contains("Bundle = BDL3")) << text.toStdString();
    EXPECT_EQ(text.count("BDL3"), 2);
    EXPECT_FALSE(text.contains("BDL\"4"));
}

TEST_F(BundlingReportTest, ALongLabelPrintsSmallerThanTheOthersAndNoCellRunsIntoTheNext) {
    AddLine(SecType::LinePipe, "7A", 1, "1:BDL1`JS|");
    AddLine(SecType::LinePipe, "LONGLABEL", 1, "1:BDL1`JS|", {{"ColorCode", "YELLOW"}, {"EndOp", "GG"}});
    QWidget& window = Open();
    Click(window, "btnPDF");
    Settle();
    Click(window, "btnProceed");
    Settle();
    const QString boxes = RunProcess({"pdftotext", {"-bbox", folder.Local("Mill_Bundling.pdf"), "-"}}).output;
    // Looks a word up in the -bbox output, which gives its edges in points. The pattern ends with
    // "<", so the word must match to its end, and it goes in unescaped, so it may hold no pattern
    // signs. A word that is missing gives an empty rectangle.
    const auto box = [&boxes](const QString& word) {
        const QRegularExpressionMatch found =
            QRegularExpression(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">)re" + word +
                               "<")
                .match(boxes);
        return found.hasMatch() ? QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                                         QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()))
                                : QRectF();
    };
    // Guards the division below against a height of zero. 10 / 11 is 0.909: the long label is set
    // at 10 where the others have 11.
    ASSERT_GT(box("7A").height(), 0) << boxes.toStdString();
    // About 91 pixels: it would fit its column, but prints a point smaller.
    EXPECT_NEAR(box("LONGLABEL").height() / box("7A").height(), 10.0 / 11, 0.03);
    // A colour as wide as its column is made smaller, and a gap is left before the end operation (points).
    EXPECT_LT(box("YELLOW").height(), box("7A").height());
    EXPECT_GE(box("GG").left() - box("YELLOW").right(), 3.0) << boxes.toStdString();
}

TEST_F(BundlingReportTest, ADeveloperSendsTheTestPdfToTheServicesFolder) {
    const FtpServer server("halvors4", "Pump-77");
    settings.WriteString("BitRip", "FtpHost", "127.0.0.1");
    settings.WriteInteger("BitRip", "FtpPort", server.port);
    settings.WriteString("BitRip", "FtpPassword", "Pump-77");
    MakeFolder(context.folders.tempWorkFolder);
    // The button sends the file of this name from the work folder, so it has to be written and
    // closed first; the upload is compared byte for byte.
    QFile pdf(LocalPath(context.folders.tempWorkFolder + "BitRipTest.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 test");
    pdf.close();
    context.flags.developerMode = true;
    QWidget& window = Open();
    prompts.Expect("Uploaded BitRipTest.pdf");
    Click(window, "btnBitRip");
    QFile uploaded(server.folder.Local("BitRip/PDF/BitRipTest.pdf"));
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(), "%PDF-1.4 test");
}

TEST_F(BundlingReportTest, ShowAbbrAddsTheColumnAndALegendPageOfTheAbbreviationsListed) {
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|", {{"Abbr", "GRV"}});
    AddLine(SecType::LinePipe, "2", 1, {}, {{"Abbr", "TEE"}});
    QWidget& window = Open();
    Click(window, "chkShowAbbr");
    const QStringList pages = PrintPdfPages(window);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Abbr description legend")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("GRV"));
    EXPECT_FALSE(pages[0].contains("TEE")) << "an untagged piece is not listed";
    EXPECT_FALSE(pages[0].contains("Initials")) << "the legend has no column headings";
    EXPECT_TRUE(pages[1].contains("Abbr") && pages[1].contains("GRV")) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Size +Feet +Inches +Abbr"))) << "a narrow heading prints whole";
}

TEST_F(BundlingReportTest, IdPagePrintsOneLandscapeSheetPerTickedBundle_ContinuedWhenItsLabelsDoNotFit) {
    AddLine(SecType::LinePipe, "A1", 2, "2:BDL1`JS|");
    AddLine(SecType::LinePipe, "A2", 1, "1:BDL1`JS|");
    for (int label = 1; label <= 60; ++label)
        AddLine(SecType::LinePipe, QString("L%1").arg(label, 2, 10, QChar('0')), 1, "1:BDL2`JS|");
    AddLine(SecType::LinePipe, "C1", 1, "1:BDL3`JS|");
    context.flags.developerMode = true;
    context.settings.WriteString("BundlingIDPrint", "HelpVideo", "https://videos.example/unbundle");
    QWidget& window = Open();
    // {Tab} leaves the box, which is when a typed value is taken. The sheets then carry KL,
    // although the pieces were tagged by JS.
    TypeInto(window, "edtInit", "KL{Tab}");
    QString caption;
    {
        const WhenModal sheets("frmBundlingIDPrint", [&](QWidget& dialog) {
            caption = TextOf(dialog, "ChkBDL1_0");
            EXPECT_TRUE(IsWholeAndReadable(dialog));
            Screenshot(dialog, "id_sheets");
            // Fewer columns leave room for fewer labels: at 4 columns the 60 labels of BDL2 need a
            // second sheet.
            TypeInto(dialog, "edtLabelColumns", "4{Tab}");
            Click(dialog, "btnSelectAll");
            // Check boxes are named by tag and place, counted from 0. This click unticks BDL3
            // again after Select All, so three sheets remain; with the empty entry after the last
            // page, the text splits into four.
            Click(dialog, "ChkBDL3_2");
            Click(dialog, "btnPrint");
        });
        Click(window, "btnIDPage");
    }
    EXPECT_EQ(caption, "BDL1   PCS=3:  A1 (2), A2");
    const QString pdf = folder.Local("BundlingTag_1234.pdf");
    const QStringList pages = QString(RunProcess({"pdftotext", {"-layout", pdf, "-"}}).output).split(u'\f');
    ASSERT_EQ(pages.size(), 4) << "BDL1, and BDL2 on two sheets";
    EXPECT_TRUE(pages[0].contains("PCS = 3")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("(2)"));
    EXPECT_TRUE(pages[0].contains("1234"));
    EXPECT_TRUE(pages[0].contains("KL") && !pages[0].contains("JS")) << "the sheet names the one who prints it";
    EXPECT_TRUE(pages[1].contains("L01") && pages[1].contains("Mill"));
    EXPECT_FALSE(pages[1].contains("PCS =")) << "the lower part follows the last label";
    EXPECT_TRUE(pages[2].contains("L60") && pages[2].contains("PCS = 60")) << pages[2].toStdString();
    const QString info = RunProcess({"pdfinfo", {pdf}}).output;
    // 792 by 612 points is 11 by 8.5 inches, letter size lying on its side.
    EXPECT_TRUE(info.contains("792 x 612")) << info.toStdString();
    // The code is read off a picture of page 1, so it is tested as printed. pdftoppm adds the page
    // number to the name, hence sheet-1.png.
    RunProcess({"pdftoppm", {"-r", "150", "-png", "-f", "1", "-l", "1", pdf, folder.Local("sheet")}});
    EXPECT_EQ(RunProcess({"zbarimg", {"-q", "--raw", folder.Local("sheet-1.png")}}).output.trimmed(),
              "https://videos.example/unbundle");
    EXPECT_TRUE(pages[0].contains("Please watch a brief video")) << "beside its code";
}

// A bag of hangers that carry no label says what they are; a bundle of pipe of several colours names them all, not
// the "NONE" of a piece without one; and without a picture of the help video the sheet does not ask to watch it.
TEST_F(BundlingReportTest, AnIdSheetNamesWhatItsBundleHoldsAndItsColours) {
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|", {{"ColorCode", "NONE"}});
    AddLine(SecType::LinePipe, "A2", 1, "1:BDL1`JS|", {{"ColorCode", "YELLOW"}});
    AddLine(SecType::LinePipe, "A3", 2, "2:BDL1`JS|", {{"ColorCode", "ORANGE"}});
    AddLine(SecType::LinePipe, "A4", 1, "1:BDL1`JS|", {{"ColorCode", "GREEN"}});
    AddLine(SecType::Hanger, "", 25, "25:BAG1`AB|",
            {{"Hanger", true}, {"Abbr", "CLV"}, {"Desc", "CLEVIS"}, {"ColorCode", "NONE"}});
    context.flags.developerMode = true;
    QWidget& window = Open();
    QStringList captions;
    PrintEveryIdSheet(window, [&](QWidget& dialog) {
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>(QRegularExpression("^Chk")))
            captions << box->text();
    });
    EXPECT_THAT(captions,
                testing::UnorderedElementsAre("BAG1   PCS=25:  CLEVIS (25)", "BDL1   PCS=5:  A1, A2, A3 (2), A4"));
    const QString pdf = folder.Local("BundlingTag_1234.pdf");
    const QString text = RunProcess({"pdftotext", {"-layout", pdf, "-"}}).output;
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    // The order of the sheets is not part of what is tested, so the bag's sheet is found by its
    // tag.
    const QString bag = pages[0].contains("BAG1") ? pages[0] : pages[1];
    const QString bundle = pages[0].contains("BAG1") ? pages[1] : pages[0];
    EXPECT_TRUE(bag.contains("CLEVIS")) << bag.toStdString();
    EXPECT_TRUE(bag.contains("(25)"));
    // Colours are joined in the order of the pieces, each once, and the NONE of A1 is left out.
    EXPECT_TRUE(bundle.contains("YELLOW/ORANGE/GREEN")) << bundle.toStdString();
    EXPECT_FALSE(bundle.contains("NONE"));
    EXPECT_FALSE(text.contains("Please watch a brief video")) << "no code stands beside it";
    EXPECT_THAT(CodesOfPdf(pdf), testing::IsEmpty());
}

// Hangers listed by what they are count as the labels of pipe do, run by run in the bag's order; one description in
// two sizes names each size, so the shop can tell the beam clamps apart, while a clevis of one size stays "CLEVIS".
TEST_F(BundlingReportTest, AnIdSheetCountsItsHangersRunByRunAndTellsTheSizesOfOneDescriptionApart) {
    // Adds hangers without a label, so that the sheet has to name them by description, all in the
    // one bag BAG1.
    const auto hanger = [this](const char* abbr, const char* desc, int qty, const char* size) {
        AddLine(SecType::Hanger, "", qty, QString::number(qty) + ":BAG1`AB|",
                {{"Hanger", true}, {"Abbr", abbr}, {"Desc", desc}, {"Size1", size}, {"ColorCode", "NONE"}});
    };
    hanger("BC", "Beam Clamp, Rod and Ring", 24, "1");
    hanger("BC", "Beam Clamp, Rod and Ring", 12, "2");
    hanger("CLV", "CLEVIS", 2, "1");
    hanger("HRR", "ROD", 1, "1");
    hanger("CLV", "CLEVIS", 3, "1");
    context.flags.developerMode = true;
    QWidget& window = Open();
    QString caption;
    PrintEveryIdSheet(window, [&](QWidget& dialog) { caption = TextOf(dialog, "ChkBAG1_0"); });
    // 24 + 12 + 2 + 1 + 3 = 42 pieces. The clevises stay two entries because the rod lies between
    // them, a single piece gets no number, and only the beam clamp, which comes in sizes 1 and 2,
    // is told with its size.
    EXPECT_EQ(caption,
              "BAG1   PCS=42:  1\" Beam Clamp, Rod and Ring (24), 2\" Beam Clamp, Rod and Ring (12), CLEVIS (2), "
              "ROD, CLEVIS (3)");
    const QString text = PdfText("BundlingTag_1234.pdf");
    for (const char* shown : {"(24)", "(12)", "(2)", "(3)"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    EXPECT_EQ(text.count("CLEVIS"), 2) << text.toStdString();
}

// A pipe piece whose ends make it a main and that carries no welds prints its "*" under its count, with the note that
// says so.
// Two tags that sort alike, as "BDL1" and "BDL 1" do, still give one check box each, with all of their pieces.
TEST_F(BundlingReportTest, TwoTagsThatSortAlikeEachListAllTheirPiecesOnce) {
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|");
    // B1 stands between two pieces of BDL1. Since both tags sort alike, they can lie mixed, and a
    // grouping that only looked at neighbours would list BDL1 twice.
    AddLine(SecType::LinePipe, "B1", 1, "1:BDL 1`JS|");
    AddLine(SecType::LinePipe, "C1", 2, "2:BDL1`JS|");
    context.flags.developerMode = true;
    QWidget& window = Open();
    QStringList captions;
    const WhenModal sheets("frmBundlingIDPrint", [&](QWidget& dialog) {
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>(QRegularExpression("^Chk")))
            captions << box->text();
        Click(dialog, "btnExit");
    });
    Click(window, "btnIDPage");
    EXPECT_THAT(captions, testing::UnorderedElementsAre("BDL1   PCS=3:  A1, C1 (2)", "BDL 1   PCS=1:  B1"));
}

TEST_F(BundlingReportTest, AnIdSheetMarksAPipeThatItsEndsMakeAMainUnderItsCount) {
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|");
    // M1 is entered as line pipe; its end operation GP is what makes it a main, so the mark cannot
    // come from the kind of the line.
    AddLine(SecType::LinePipe, "M1", 2, "2:BDL1`JS|", {{"EndOp", "GP"}});
    context.flags.developerMode = true;
    QWidget& window = Open();
    QString caption;
    PrintEveryIdSheet(window, [&](QWidget& dialog) { caption = TextOf(dialog, "ChkBDL1_0"); });
    EXPECT_EQ(caption, "BDL1   PCS=3:  A1, M1 (2)");
    const QString text = PdfText("BundlingTag_1234.pdf");
    EXPECT_TRUE(text.contains("(2)*")) << text.toStdString();
    EXPECT_TRUE(text.contains("* = Non-Welded"));
}

TEST_F(BundlingReportTest, WithoutAPrinterTheIdSheetsSaySoTheFirstTimeTheyComeUpOnly) {
    const NoPrinters none;
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|");
    QWidget& window = Open();
    // One prompt is expected for two openings, and Verify at the end checks on it.
    prompts.Expect("Check that you have at least one printer installed");
    for (int time = 1; time <= 2; ++time) {
        const WhenModal sheets("frmBundlingIDPrint", [](QWidget& dialog) { Click(dialog, "btnExit"); });
        Click(window, "btnIDPage");
    }
    prompts.Verify();
}

TEST_F(BundlingReportTest, AShopWithoutAPrinterGetsItsIdSheetsAsAPdf) {
    const NoPrinters none;
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|");
    QWidget& window = Open();
    prompts.Expect("until then the sheets go to a PDF");
    // The box is ticked on its own when there is no printer; nothing here clicks it, and without
    // it no file would be there to read.
    PrintEveryIdSheet(window, [](QWidget& dialog) { EXPECT_TRUE(Find<QCheckBox>(dialog, "chkPDF").isChecked()); });
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("BundlingTag_1234.pdf"), "-"}}).output;
    EXPECT_TRUE(text.contains("BDL1") && text.contains("PCS = 1")) << text.toStdString();
}

TEST_F(BundlingReportTest, TheIdWindowKeepsItsBoxesInRangeSuggestsFewerColumnsAndRemembersThePicturesPlace) {
    AddLine(SecType::LinePipe, "A-LONG-LABEL-7", 1, "1:BDL1`JS|");
    AddLine(SecType::LinePipe, "B2", 1, "1:BDL2`JS|");
    context.flags.developerMode = true;
    QWidget& window = Open();
    const auto idPage = [&](const std::function<void(QWidget&)>& steps) {
        const WhenModal sheets("frmBundlingIDPrint", steps);
        Click(window, "btnIDPage");
    };
    idPage([&](QWidget& dialog) {
        Click(dialog, "btnSelectAll");
        struct Typed {
            const char* box;
            const char* text;
            const char* kept;
        };
        // Each entry gives a box, what is typed and what is kept once Tab leaves it. Scale keeps
        // to 4 to 15, the distance from the right to 0.5 to 2.0 and that from the top to 0.15 to
        // 1.0, so a scale of 22 becomes 15 and one of 3 becomes 4. Two label columns become 4.
        for (const Typed& typed : std::initializer_list<Typed>{{"edtQRscale", "22", "15"},
                                                               {"edtQRscale", "3", "4"},
                                                               {"edtQRRight", "0.2", "0.5"},
                                                               {"edtQRRight", "3", "2.0"},
                                                               {"edtQRtop", "0.01", "0.15"},
                                                               {"edtQRtop", "1.5", "1.0"},
                                                               {"edtLabelColumns", "2", "4"}}) {
            TypeInto(dialog, typed.box, QString(typed.text) + "{Tab}");
            EXPECT_EQ(TextOf(dialog, typed.box), typed.kept) << typed.box << " " << typed.text;
        }
        // Four columns are wide enough for any label; eight make the long one small.
        prompts.Expect(
            "You may want to reduce the number for Label Columns.\r\nSelection of 8 will result in a font "
            "that is ");
        // 12 is first cut to 8, and at 8 columns the long label of the first bundle gets small
        // type, which brings the prompt. It appears while Tab leaves the box, so it is expected
        // beforehand.
        TypeInto(dialog, "edtLabelColumns", "12{Tab}");
        EXPECT_EQ(TextOf(dialog, "edtLabelColumns"), "8");
        TypeInto(dialog, "edtQRRight", "1.5{Tab}");
        Click(dialog, "btnExit");
    });
    EXPECT_EQ(context.settings.ReadString("BundlingIDPrint", "QRright"), "1.5");
    // 4 is what the second scale entry in the table was raised to; leaving by Exit stores it.
    EXPECT_EQ(context.settings.ReadString("BundlingIDPrint", "QRscale"), "4");
    idPage([&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "edtQRRight"), "1.5");
        auto& label = Find<QLabel>(dialog, "lblQRtop");
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, label.rect().center(),
                                     label.mapToGlobal(label.rect().center()));
        // sendEvent returns after the label has handled the event, so the boxes can be read at
        // once. A right click on this label sets the picture to 0.19 from the top, 1.0 from the
        // right and scale 9.
        QCoreApplication::sendEvent(&label, &rightClick);
        EXPECT_EQ(TextOf(dialog, "edtQRtop") + " " + TextOf(dialog, "edtQRRight") + " " + TextOf(dialog, "edtQRscale"),
                  "0.19 1.0 9");
        Click(dialog, "btnSelectNone");
        prompts.Expect("No tags have been selected");
        Click(dialog, "btnPrint");
        EXPECT_TRUE(dialog.isVisible()) << "the window stays for a choice";
        // Print without a ticked bundle leaves the window open, so it has to be left here, or the
        // click that opened it would not return.
        Click(dialog, "btnExit");
    });
}

TEST_F(BundlingReportTest, ABranchThatShowsColourTextsPrintsTheTagColourBesideTheColourCode) {
    AddLine(SecType::LinePipe, "A1", 2, "2:BDL1`JS|", {{"ColorCode", "RED"}});
    job.Execute("UPDATE JobHeader SET Warehouse='2567', ColorText='Orange'");
    // The update has no WHERE, so it covers the branch of warehouse 2567, whichever row that is.
    EditCatalogue("UPDATE Branches SET ShowColorText=True");
    context.flags.developerMode = true;
    QWidget& window = Open();
    PrintEveryIdSheet(window);
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("BundlingTag_1234.pdf"), "-"}}).output;
    EXPECT_TRUE(text.contains(QRegularExpression("Tag Color +Color Code"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Orange +RED"))) << text.toStdString();
    EXPECT_TRUE(text.contains("PCS = 2"));
}

// The colours of a bundle of several fit the box under "Color Code" beside the tag colour, as one of them does.
TEST_F(BundlingReportTest, ABundleOfManyColoursKeepsItsColourCodeInItsOwnBox) {
    int label = 0;
    for (const char* colour : {"YELLOW", "ORANGE", "GREEN", "PURPLE"})
        AddLine(SecType::LinePipe, QString("A%1").arg(++label), 1, "1:BDL1`JS|", {{"ColorCode", colour}});
    job.Execute("UPDATE JobHeader SET Warehouse='2567', ColorText='Orange'");
    EditCatalogue("UPDATE Branches SET ShowColorText=True");
    context.flags.developerMode = true;
    QWidget& window = Open();
    PrintEveryIdSheet(window);
    const QString boxes = RunProcess({"pdftotext", {"-bbox", folder.Local("BundlingTag_1234.pdf"), "-"}}).output;
    // The colours, parted by slashes without blanks, print as one word. Groups 1 and 2 are its
    // left and right edge and group 3 its text. The box allows 8.9 x 72 = 640.8 to 10.75 x 72 =
    // 774 points.
    const QRegularExpressionMatch code =
        QRegularExpression(R"re(xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([A-Z/]*/PURPLE)<)re")
            .match(boxes);
    ASSERT_TRUE(code.hasMatch()) << boxes.toStdString();
    EXPECT_EQ(code.captured(3), "YELLOW/ORANGE/GREEN/PURPLE");
    // Points: the box runs from 8.9 inches to the right margin at 10.75.
    EXPECT_GE(code.captured(1).toDouble(), 8.9 * 72);
    EXPECT_LE(code.captured(2).toDouble(), 10.75 * 72);
}

/// Where the words of a page stand, in points from its top left corner, as pdftotext finds them.
struct PrintedWord {
    QString text;
    QRectF box;
};
std::vector<PrintedWord> WordsOfPage(const QString& pdf, int page) {
    const QString page_ = QString::number(page);
    // -f and -l with the same number pick one page, counted from 1. The text comes as XML, so a
    // sign such as & would stand in it as an entity.
    const QString xml = RunProcess({"pdftotext", {"-bbox", "-f", page_, "-l", page_, pdf, "-"}}).output;
    static const QRegularExpression kWord(
        R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)<)re");
    std::vector<PrintedWord> words;
    for (const QRegularExpressionMatch& m : kWord.globalMatch(xml))
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    return words;
}

/// The rows, in points from the top, of the rules that run on from the left margin across the labels' columns, as
/// the page looks at 144 dots to the inch.
std::vector<double> RulesOfPage(const QString& pdf, int page, const QString& image) {
    const QString page_ = QString::number(page);
    // With -singlefile the picture gets the name passed in plus ".pgm", without a page number. At
    // 144 dots to the inch a point is two pixels, which is why rows are halved and columns
    // doubled.
    RunProcess({"pdftoppm", {"-r", "144", "-gray", "-f", page_, "-l", page_, "-singlefile", pdf, image}});
    const QImage picture(image + ".pgm");
    std::vector<double> rules;
    for (int row = 0; row < picture.height(); ++row) {
        bool across = true;
        // A row counts only when each pixel from 0.5 to 6 inches is dark; a line of text, with its
        // gaps, does not qualify. A rule several pixels thick gives as many entries, half a point
        // apart.
        for (int column = 36 * 2; column < 432 * 2 && across; ++column)
            across = qGray(picture.pixel(column, row)) < 128;
        if (across)
            rules.push_back(row / 2.0);
    }
    return rules;
}

// The header's rules run clear of the project and company lines, and a long description of a bag of hangers is
// broken over two lines in its column, in type that reads, rather than squeezed onto one.
TEST_F(BundlingReportTest, AnIdSheetsRulesKeepClearOfItsTextsAndALongDescriptionReadsInItsColumn) {
    AddLine(SecType::Hanger, "", 24, "24:BAG1`AB|",
            {{"Hanger", true}, {"Abbr", "HBR"}, {"Desc", "Beam Clamp, Rod and Ring"}, {"ColorCode", "NONE"}});
    job.Execute(
        "UPDATE JobHeader SET [Project Name]='Millbrook Distribution', CompanyName='Lakeshore Fire Protection'");
    context.flags.developerMode = true;
    QWidget& window = Open();
    PrintEveryIdSheet(window);
    const QString pdf = folder.Local("BundlingTag_1234.pdf");
    const std::vector<PrintedWord> words = WordsOfPage(pdf, 1);
    const std::vector<double> rules = RulesOfPage(pdf, 1, folder.Local("sheet"));
    ASSERT_GE(rules.size(), 3u) << "two header rules and the one under the row of labels";
    const QStringList texts =
        QString("Millbrook Distribution Lakeshore Fire Protection Beam Clamp, Rod and Ring (24)").split(' ');
    // Goes through each pair of word and rule; only the words of the two names, the description
    // and its count matter, and a rule may not lie between a word's top and bottom.
    for (const PrintedWord& word : words)
        for (const double rule : rules)
            EXPECT_FALSE(texts.contains(word.text) && rule >= word.box.top() && rule <= word.box.bottom())
                << word.text.toStdString() << " " << word.box.top() << "-" << word.box.bottom() << " crosses " << rule;
    // The left margin of 0.25 inch and one of eight columns in 6.8 inches: 1.1 inches or 79.2
    // points, the right edge of the first column.
    const double column = (0.25 + 6.8 / 8) * 72;
    QStringList description;
    for (const PrintedWord& word : words)
        if (QString("Beam Clamp, Rod and Ring").split(' ').contains(word.text)) {
            description << word.text;
            EXPECT_LE(word.box.right(), column) << word.text.toStdString();
            // Arial's letters and tails take 1.12 times its size.
            EXPECT_GE(word.box.height() / 1.12, 9 - 0.1) << word.text.toStdString();
        }
    // Words come in reading order over both lines, so joined again they give the description with
    // nothing left out.
    EXPECT_EQ(description.join(' '), "Beam Clamp, Rod and Ring");
}

/// Where each of the header's two rules ends, in inches from the left edge of the page, as the page looks at 144 dots
/// to the inch: the right end of the first two runs of dark rows that cross the labels' columns.
std::vector<double> HeaderRuleEnds(const QString& pdf, const QString& image) {
    // Has to come before the picture is loaded, because RulesOfPage writes it.
    const std::vector<double> rows = RulesOfPage(pdf, 1, image);
    const QImage picture(image + ".pgm");
    std::vector<double> ends;
    for (std::size_t at = 0; at < rows.size() && ends.size() < 2; ++at) {
        // Rows half a point apart belong to the same rule. For rows at 40, 40.5, 41 and 80, the
        // rows at 40 and 80 are measured and the two between skipped.
        if (at > 0 && rows[at] - rows[at - 1] <= 0.5)
            continue;
        const int row = qRound(rows[at] * 2);
        // The end is the last dark pixel of the row, so anything dark to the right of the rule on
        // that row would count as part of it. Pixel 1404 gives 1404 / 144 = 9.75 inches.
        int last = 0;
        for (int column = 0; column < picture.width(); ++column)
            if (qGray(picture.pixel(column, row)) < 128)
                last = column;
        ends.push_back(last / 144.0);
    }
    return ends;
}

// The help picture stands at the right of the first rule; with its usual place and size, the second rule runs on
// under it to the right margin, and a picture placed further in or drawn larger cuts both rules short alike.
TEST_F(BundlingReportTest, TheIdSheetsSecondRuleRunsToTheMarginUnlessTheHelpPictureReachesIt) {
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|");
    context.flags.developerMode = true;
    QWidget& window = Open();
    // The page is 11 inches wide with a margin of 0.25. A distance of 1.0 puts the first rule's
    // end at 11 - 0.25 - 1.0 = 9.75, and the second runs to 10.75. With 1.5 and scale 12 both end
    // at 8.95, as the larger picture takes 0.3 inch more than the shift to 9.25.
    const struct {
        const char* right;
        const char* scale;
        double firstEnd;
        double secondEnd;
    } cases[] = {{"1.0", "9", 9.75, 10.75}, {"1.5", "12", 8.95, 8.95}};
    for (const auto& [right, scale, firstEnd, secondEnd] : cases) {
        SCOPED_TRACE(std::string(right) + " in from the right, scale " + scale);
        PrintEveryIdSheet(window, [&](QWidget& dialog) {
            TypeInto(dialog, "edtQRRight", QString(right) + "{Tab}");
            TypeInto(dialog, "edtQRscale", QString(scale) + "{Tab}");
        });
        const std::vector<double> ends = HeaderRuleEnds(folder.Local("BundlingTag_1234.pdf"), folder.Local("sheet"));
        ASSERT_EQ(ends.size(), 2u);
        // 0.02 inch is just under three pixels of the picture.
        EXPECT_NEAR(ends[0], firstEnd, 0.02);
        EXPECT_NEAR(ends[1], secondEnd, 0.02);
    }
}

// With the help picture as large and as far in as its boxes allow, "BUNDLE" still reads whole, between the thick
// line beside the labels and the picture.
TEST_F(BundlingReportTest, TheIdSheetsBundleWordReadsWholeBesideTheLargestHelpPicture) {
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|");
    context.flags.developerMode = true;
    QWidget& window = Open();
    PrintEveryIdSheet(window, [](QWidget& dialog) {
        TypeInto(dialog, "edtQRRight", "2{Tab}");
        TypeInto(dialog, "edtQRscale", "15{Tab}");
    });
    const std::vector<PrintedWord> words = WordsOfPage(folder.Local("BundlingTag_1234.pdf"), 1);
    // Looking for the start BUN finds the word also when its end is cut off, so that case fails
    // with the text that was printed.
    const auto bundle =
        std::ranges::find_if(words, [](const PrintedWord& word) { return word.text.startsWith("BUN"); });
    ASSERT_NE(bundle, words.end());
    EXPECT_EQ(bundle->text, "BUNDLE");
    // From the line beside the labels, at 507.6 points, to the left side of the space for the
    // picture, at 630.
    EXPECT_GE(bundle->box.left(), (0.25 + 6.8) * 72);
    EXPECT_LE(bundle->box.right(), (11 - 0.25 - 2.0) * 72);
}

TEST_F(BundlingReportTest, ANonWeldedMainIsMarkedUnderItsLabelOnlyWhenTheSheetHasAQuantityLine) {
    // Composes the sheet without the window, so the labels, their counts and their marks are given
    // directly.
    const auto sheetText = [this](const std::vector<SheetLabel>& labels) {
        const SheetLayout layout{.projectName = "Mill", .jobNumber = "1234"};
        const std::vector<TagSummary> bundles{{.tag = "BDL1", .pieces = 3, .labels = labels}};
        WritePdf(ComposeReport(IdSheetReport(layout, bundles)), folder.Path("sheet.pdf"));
        return QString(RunProcess({"pdftotext", {"-layout", folder.Local("sheet.pdf"), "-"}}).output);
    };
    const QString repeated = sheetText({{"A1", 2, "*"}, {"A2", 1, ""}});
    EXPECT_TRUE(repeated.contains("(2)*")) << repeated.toStdString();
    EXPECT_TRUE(repeated.contains("* = Non-Welded"));
    // Without a count above one there is no line of quantities under the labels, so the mark and
    // its note go as well.
    const QString distinct = sheetText({{"A1", 1, "*"}, {"A2", 1, ""}});
    EXPECT_FALSE(distinct.contains("Non-Welded")) << distinct.toStdString();
    EXPECT_FALSE(distinct.contains("(1)"));
}

TEST(BundlingIdSheetRules, ThePicturesPlaceShortensTheHeaderRulesAndTheColumnLinesEndAtTheLowerPart) {
    struct Rule {
        double x1, y1, x2, y2;
        int pen;
    };
    const auto rules = [](const QrPlacement& qr, int labels) {
        TagSummary bundle{.tag = "BDL1", .pieces = labels};
        for (int label = 0; label < labels; ++label)
            bundle.labels.push_back({QString("L%1").arg(label), 1, ""});
        const SheetLayout layout{.projectName = "Mill", .jobNumber = "1234", .columns = 8, .qr = qr};
        const std::vector<TagSummary> bundles{bundle};
        std::vector<Rule> found;
        const ReportDocument document = ComposeReport(IdSheetReport(layout, bundles));
        // Collects the line marks of the first page in the order the document holds them, with the
        // width of their pen; a later check takes found[1] as the second header rule and so
        // depends on that order.
        for (const PageMark& mark : document.pages.front().Marks())
            if (const auto* line = std::get_if<LineMark>(&mark))
                found.push_back({line->points.first().x(), line->points.first().y(), line->points.last().x(),
                                 line->points.last().y(), line->pen.width});
        return found;
    };
    // Header rules are level lines of pen 12 in the top 1.5 inches. Both ends of such a line are
    // given the same height, so comparing with == is enough.
    const auto headerRuleEnds = [](const std::vector<Rule>& found) {
        std::vector<double> ends;
        for (const Rule& rule : found)
            if (rule.pen == 12 && rule.y1 == rule.y2 && rule.y1 < 1.5)
                ends.push_back(rule.x2);
        return ends;
    };
    EXPECT_THAT(headerRuleEnds(rules({}, 20)),
                testing::ElementsAre(testing::DoubleNear(9.75, 1e-9), testing::DoubleNear(10.75, 1e-9)));
    EXPECT_THAT(headerRuleEnds(rules({.top = 0.19, .right = 1.5, .scale = 12}, 20)),
                testing::ElementsAre(testing::DoubleNear(8.95, 1e-9), testing::DoubleNear(8.95, 1e-9)));
    // Between the eight columns seven lines run from the second rule down to the lower part, 2.4 inches lower.
    const std::vector<Rule> found = rules({}, 20);
    const double second = found[1].y1;
    std::vector<Rule> columnLines;
    // Upright lines of pen 6 are those between the columns: eight columns have seven, the first at
    // 0.25 + 6.8 / 8 = 1.1 inches.
    for (const Rule& rule : found)
        if (rule.pen == 6 && rule.x1 == rule.x2)
            columnLines.push_back(rule);
    ASSERT_EQ(columnLines.size(), 7u);
    EXPECT_NEAR(columnLines.front().y1, second, 1e-9);
    EXPECT_NEAR(columnLines.front().y2, second + 2.4, 1e-9);
    EXPECT_NEAR(columnLines.front().x1, 0.25 + 6.8 / 8, 1e-9);
    // The first of two sheets of a bundle has its column lines too, down to its last row of labels.
    const std::vector<Rule> continued = rules({}, 200);
    // 200 labels are more than a sheet holds, and only the first page is looked at.
    const auto isColumnLine = [](const Rule& rule) { return rule.pen == 6 && rule.x1 == rule.x2; };
    EXPECT_EQ(std::ranges::count_if(continued, isColumnLine), 7);
    EXPECT_EQ(std::ranges::count_if(continued, [](const Rule& rule) { return rule.pen == 12 && rule.x1 == rule.x2; }),
              1)
        << "the line beside the tag's box";
}

TEST(BundlingIdSheetRules, EachSectionTicksItsKindsAndTheBoxesKeepToTheirRanges) {
    const auto ticked = [](int section) {
        // Spells the six flags in a fixed order, line, nipple, main, weld, hanger, assembly, as x
        // or -. Section 5 gives "--xx--", mains and welds; section 6 gives the same plus lines,
        // hangers and assemblies, but no nipples.
        const SheetKinds kinds = SheetKindsOfSection(section, true, true);
        QString text;
        for (const bool on : {kinds.line, kinds.nipple, kinds.main, kinds.weld, kinds.hanger, kinds.assembly})
            text += on ? "x" : "-";
        return text;
    };
    EXPECT_EQ(ticked(0), "x-----");
    EXPECT_EQ(ticked(5), "--xx--");
    EXPECT_EQ(ticked(6), "x-xxxx");
    EXPECT_EQ(ticked(7), "----x-");
    EXPECT_EQ(ticked(10), "x-xx-x");
    EXPECT_EQ(ticked(11), "xxxxxx");
    // Too small a distance is raised to 0.15, one within the range stays as typed, and 12 columns
    // come down to 8.
    EXPECT_EQ(QrTopText("0.04"), "0.15");
    EXPECT_EQ(QrTopText("0.5"), "0.5");
    EXPECT_EQ(LabelColumnsOf("12"), 8);
}

TEST_F(BundlingReportTest, BitRipOnlyGivesTheTickedBundlesTheirLabelsAndPrintsNoSheet) {
    SecureServer server{SecureServer::Kind::Https};
    context.site.trackingHost = server.Address();
    server.BeTrustedBy(settings);
    settings.WriteString("Settings", "TrackingKey", "key-17");
    // The service answers a new label with the ID L9, which has to end up in the label's row.
    server.folder.Write("POST_v1_bits", R"({"id":"L9"})");
    server.folder.Write("POST_v1_bits_L9_attachments", "xxxxxxxxxxxAT1yyyyyyyyyy");
    AddLine(SecType::LinePipe, "A1", 2, "2:BDL1`JS|");
    // The project is known from this older label: the new one for BDL1 is expected under the same
    // pid.
    Insert("BundlingLabel", {{"pid", "p1"}, {"BundlingTag", "OLD"}, {"lid", "L1"}});
    context.flags.developerMode = context.flags.bundlingMode = true;
    QWidget& window = Open();
    PrintEveryIdSheet(window, [](QWidget& dialog) {
        // Turns the Print button into Process; the helper goes on to click it under its unchanged
        // object name.
        Click(dialog, "chkBitRipOnly");
        EXPECT_EQ(TextOf(dialog, "btnPrint"), "Process");
    });
    EXPECT_FALSE(FileExists(folder.Path("BundlingTag_1234.pdf"))) << "no sheet";
    const auto label = job.QueryFirst("SELECT * FROM BundlingLabel WHERE BundlingTag='BDL1' AND pid='p1'");
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->Trimmed(BundlingLabel::lid), "L9");
    EXPECT_EQ(label->Trimmed(BundlingLabel::attachmentBundle), "0.0 lbs, PCS=2:  A1 (2)");
}

TEST_F(BundlingReportTest, TheTickedBundlesAreOnePrintJobAndABusyPrinterIsToldOnce) {
    CupsServer cups;
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    AddLine(SecType::LinePipe, "A1", 1, "1:BDL1`JS|");
    AddLine(SecType::LinePipe, "B1", 1, "1:BDL2`JS|");
    QWidget& window = Open();
    const auto print = [&] {
        PrintEveryIdSheet(window, [](QWidget& dialog) {
            EXPECT_EQ(TextOf(dialog, "lblPrinter"), QString("Printer: ") + CupsServer::kPrinter);
        });
    };
    print();
    // Two ticked bundles, each a page, go to the queue as one job.
    EXPECT_EQ(cups.JobsTaken(), 1);
    WriteFileBytes(folder.Path("Printed.pdf"), cups.Printed());
    const QStringList pages =
        QString(RunProcess({"pdftotext", {folder.Local("Printed.pdf"), "-"}}).output).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("BDL1") && pages[1].contains("BDL2")) << pages.join("\n---\n").toStdString();

    ASSERT_TRUE(cups.StopQueue());
    // The output of the first print is taken away, so an empty result below means that nothing new
    // was printed.
    QFile::remove(cups.OutputPath());
    prompts.Expect("Printer is not available to generate report..");
    print();
    EXPECT_TRUE(cups.Printed().isEmpty());
}

TEST_F(BundlingReportTest, TheSheetKindsListHangerBundlesAloneAndNoneWithoutAKind) {
    // Puts a line of the given kind through the filter made for the ticked kinds, without a window
    // or a print.
    const auto takes = [this](const SheetKinds& kinds, int secType, bool hanger) {
        Row row = job.NewRow("BundlingLine");
        row.Set(BundlingLine::SecType, secType);
        row.Set(BundlingLine::Hanger, hanger);
        row.Set(BundlingLine::SizeP, "1");
        return SheetKindFilter(kinds)(row);
    };
    // The flags stand in the order line, nipple, main, weld, hanger, assembly. An empty
    // initialiser lets assemblies through below, so that kind is ticked unless it is turned off.
    const SheetKinds hangersOnly{false, false, false, false, true, false};
    EXPECT_TRUE(takes(hangersOnly, 6, true));
    EXPECT_FALSE(takes(hangersOnly, 1, false));
    EXPECT_FALSE(takes(hangersOnly, 11, false));
    const SheetKinds none{false, false, false, false, false, false};
    for (const int type : {1, 2, 3, 4, 6, 11})
        EXPECT_FALSE(takes(none, type, type == 6)) << type;
    EXPECT_TRUE(takes({}, 11, false));
    EXPECT_FALSE(takes({.assembly = false}, 11, false));
}

TEST(BundlingReportRules, CombinedKindsCountEachSharedBundleOnceAndProposedNamesHoldNoFolder) {
    // The job's name ends at its first dot. ALL in capitals means no filter, whereas all is taken
    // as a tag, an empty filter gives NoTag, and the slash in A/B becomes an underscore so that
    // the name holds no folder.
    EXPECT_EQ(ProposedPdfName("J100.2.job", "ALL", "All"), "J100_Bundling.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "ALL", "Welded"), "J100_Bundling_Welded.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "all", "All"), "J100_Bundling_all.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "", "All"), "J100_Bundling_NoTag.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "A/B", "All"), "J100_Bundling_A_B.pdf");
    // 2 + 1 = 3 but only 2 bundles hold lines or nipples, so one bundle holds both. Combined, the
    // two counts add up to 2, and the change from kind 1 to kind 2 no longer ends a group.
    BundleCounts counts{.lines = 2, .nipples = 1, .linesOrNipples = 2};
    EXPECT_TRUE(counts.LinesNipplesShared());
    const BundleCounts combined = CombinedCounts(counts, true, false);
    EXPECT_EQ(combined.lines + combined.nipples, 2);
    EXPECT_EQ(KindOf("2", combined, true, false).totalsText + "2", "Line & Nipple pipe total bundles = 2");
    EXPECT_FALSE(KindEnds("1", "2", true, false));
    EXPECT_TRUE(KindEnds("1", "2", false, false));
}

// A bundle that holds a line and a nipple, and one that holds a welded and a non-welded piece, force their kinds
// together: each pair prints as one group, whose totals line counts each of its bundles once.
TEST_F(BundlingReportTest, ABundleOfTwoKindsJoinsThemInOneGroupThatCountsEachBundleOnce) {
    const Fields nipple = {{"Inches", 3}, {"Feet", 0}};
    const Fields main = {{"SizeP", "4"}, {"Size1", "4"}};
    // BDL1 holds L1 and N1, which joins lines and nipples: BDL1, BDL2 and BDL3 count 3 for four
    // rows. BDL4 holds W1 and M1: BDL4 and BDL5 count 2 for three rows.
    AddLine(SecType::LinePipe, "L1", 1, "1:BDL1`JS|");
    AddLine(SecType::LinePipe, "L2", 1, "1:BDL2`JS|");
    AddLine(SecType::Nipple, "N1", 1, "1:BDL1`JS|", nipple);
    AddLine(SecType::Nipple, "N2", 1, "1:BDL3`JS|", nipple);
    AddLine(SecType::WeldedPiece, "W1", 1, "1:BDL4`JS|");
    AddLine(SecType::MainPipe, "M1", 1, "1:BDL4`JS|", main);
    AddLine(SecType::MainPipe, "M2", 1, "1:BDL5`JS|", main);
    Build();
    QWidget& window = Open();
    Click(window, "chkCoverSheet");
    Click(window, "btnPDF");
    Settle();
    // Ticked and disabled: with a shared bundle the kinds cannot be printed apart, so the user has
    // no choice here.
    for (const char* box : {"chkCombineLinesNipples", "chkCombineWeldMains"}) {
        EXPECT_TRUE(Find<QCheckBox>(window, box).isChecked()) << box;
        EXPECT_FALSE(Find<QCheckBox>(window, box).isEnabled()) << box;
    }
    Click(window, "btnProceed");
    Settle();
    const QStringList pages = PdfText("Mill_Bundling.pdf").split(u'\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Line & Nipple pipe += +3"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Welded & Main pipe += +2"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].startsWith("Line pipe and Nipples")) << pages[1].toStdString();
    EXPECT_EQ(pages[1].count(QRegularExpression("PD4021 +[LN][12] ")), 4) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("Line & Nipple pipe total bundles = 3")) << pages[1].toStdString();
    EXPECT_TRUE(pages[2].startsWith("Welded and Non-Welded pipe")) << pages[2].toStdString();
    EXPECT_EQ(pages[2].count(QRegularExpression("PD4021 +[WM][12] ")), 3) << pages[2].toStdString();
    EXPECT_TRUE(pages[2].contains("Welded & Non Welded pipe total bundles = 2")) << pages[2].toStdString();
}

}  // namespace
}  // namespace korvel
