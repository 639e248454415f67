/*
 * Checks what the fabrication reports print, by composing them from an edited copy of the sample
 * job and reading the pages back as joined lines of text, as marks with positions in inches, or
 * from a written PDF. A test edits rows or the catalogue, reruns Prepare where worked-out values
 * have to follow the edit, sets options in the shared context, and only then composes.
 * ComposeFabSections gets rows picked by the test, while ComposeFabReport gets section choices and
 * finds its rows itself. Rows are addressed by the sample's fixed IDs: 18, 19 and 20 are mains M1,
 * M2 and M3, 2 is branch line A1 and 23 is F1.
 */
#include <gmock/gmock.h>

#include <QRegularExpression>

#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "data/worktable/internal_values.h"
#include "kit/code_reader.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/printed.h"
#include "platform/db/connection.h"
#include "platform/report/outputs.h"
#include "platform/system/processes.h"
#include "reports/fab/sketch_shapes.h"
#include "reports/ui/fab_report.h"
#include "reports/ui/fab_sketch.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr double u = kSketchUnit;

// GoogleTest builds a new fixture for each test, so edits to the job made in one test do not reach
// the next. The base class is constructed first, then the job copy, then the constructor body
// runs.
class FabRowsTest : public ShopTest {
protected:
    FabRowsTest() {
        // Set ahead of Prepare, so that the first working out of the job already runs under this
        // option.
        context.report.evenSpaceOutlets = false;
        Prepare();
    }

    // A fatal assertion needs a function returning void and cannot stand in a constructor, hence
    // this wrapper. When it fails it leaves only this function, and the caller goes on. Call it
    // again after changing rows whose worked-out values the report reads.
    void Prepare() { ASSERT_TRUE(SetInternalValues(db, job).completed); }

    /// The welded mains, with the fittings combined into them.
    std::vector<SectionPass> Welded() {
        // Composing leaves marks in the job, so they are cleared before the rows are read. Compose
        // calls this while building its arguments, which puts the reset ahead of the composing
        // itself.
        ResetReportMarks(job);
        return {{FabSection::Welded, false,
                 job.Query("SELECT * FROM Line WHERE SecType = 3 OR AddFitToID <> 0 ORDER BY SortOrder, ID")}};
    }

    // The rows are queried anew on each call, so edits made since the last composition are seen.
    ReportDocument Compose(const FabReportRequest& request) { return ComposeFabSections(db, job, request, Welded()); }

    // Replaces the outlets of a line by the given ones. The pairs have to come in rising order of
    // running length, because the spacing stored with an outlet is the difference from the one
    // before. An empty list leaves the line without outlets.
    void SetOutlets(int line, const std::vector<std::pair<QString, QString>>& runningAndOrien) {
        job.Execute("DELETE FROM Outlets WHERE LineID = ?", {line});
        int order = 0;
        // Starts at the pipe's own start, so the first outlet's spacing equals its running length.
        float before = 0;
        for (const auto& [running, orien] : runningAndOrien) {
            const float at = FeetInchesTextToInches(running);
            // Running lengths "1-0" and "20-6" are 12 and 246 inches, so the second outlet is
            // stored 234 inches on, as 19 feet and 6 inches. The spacing is rounded to whole
            // inches, while Running keeps the text as given.
            const int apart = qRound(at - before);
            // Keeps the unrounded position, so rounding one spacing does not shift the next.
            before = at;
            Row outlet = job.NewRow("Outlets");
            outlet.Set(Outlets::Feet, apart / 12);
            outlet.Set(Outlets::sInch, QString::number(apart % 12));
            outlet.Set(Outlets::LineID, line);
            outlet.Set(Outlets::Running, running);
            outlet.Set(Outlets::Size, "1");
            outlet.Set(Outlets::Outlet, "P");
            outlet.Set(Outlets::Orien, orien);
            // Incremented before use, so the order starts at 1 and follows the list given.
            outlet.Set(Outlets::SortOrder, ++order);
            job.Insert("Outlets", outlet);
        }
    }

    /// A fitting combined into a piece, or into the fitting before it.
    int Combine(int into, const QString& abbr, const QString& size4 = {}, int qty = 1) {
        // The new row is linked from the row it joins: AddFitFromID of that row names the fitting.
        // A row holds one such link, so a second fitting has to be combined into the first one's
        // ID, which is why the ID is returned; passing the same row twice would replace the link.
        Row fitting = job.NewRow("Line");
        fitting.Set(Line::Qty, qty);
        fitting.Set(Line::Abbr, abbr);
        fitting.Set(Line::Size1, "4");
        fitting.Set(Line::Size2, "4");
        fitting.Set(Line::Size3, "1");
        fitting.Set(Line::Size4, size4);
        fitting.Set(Line::Orien, "1");
        // Points at main M1 whatever row was passed, so that a fitting further down the chain
        // still belongs to the main. Tests that combine into another line overwrite this
        // afterwards.
        fitting.Set(Line::AddFitToID, 18);
        fitting.Set(Line::SortOrder, 1000 + into);
        job.Insert("Line", fitting);
        // The insert is followed by a query for the highest ID, which is the new row's as long as
        // IDs rise and nothing else is inserted in between.
        const int id = job.QueryFirst("SELECT MAX(ID) AS ID FROM Line").value()[Line::ID];
        // The parameters follow the order of the question marks: the new fitting's ID first, then
        // the row that gets the link.
        job.Execute("UPDATE Line SET AddFitFromID = ? WHERE ID = ?", {id, into});
        return id;
    }

    // Columns within a line are parted by "|" and lines by a newline, so a substring with bars in
    // it checks neighbouring columns of one row.
    static std::string Text(const ReportPage& page) { return LinesOf(page).join('\n').toStdString(); }

    // Compares the whole text of a mark, not a part of it, and returns copies in the order of the
    // page's marks. The result is empty when nothing matches, which callers check before taking an
    // element.
    static std::vector<TextMark> All(const ReportPage& page, const QString& text) {
        std::vector<TextMark> found;
        for (const TextMark& mark : page.Texts())
            if (mark.text == text)
                found.push_back(mark);
        return found;
    }

    /// Main M1 of the sample job, 21 feet: an outlet at 45 degrees a foot from its start and one up six inches from
    /// its end, and a bull-head tee welded to its far end.
    void BullMain() {
        // On a pipe of 252 inches these outlets stand at 12 and 246 inches from the start, so 240
        // and 6 inches from the far end. The two distances differ, which lets a test tell the ends
        // apart.
        SetOutlets(18, {{" 1-0", "1.5"}, {"20-6", "1"}});
        Combine(18, "WT", "BULL");
        // Comes last, so that the worked-out values take in both the new outlets and the tee.
        Prepare();
    }

    // Its initializer runs before the constructor body, which already needs the connection for
    // Prepare.
    Connection job{CopySampleJob(folder)};
};

TEST_F(FabRowsTest, AReversedWeldIsDrawnAndMeasuredFromItsFarEnd) {
    BullMain();
    // Both settings are needed here: one turns the sketch to run right to left, the other has the
    // welds measured from the far end.
    const FabReportRequest request{.leftToRight = false, .reverseWelds = true};
    const ReportDocument document = Compose(request);
    const ReportPage& page = document.pages[0];
    const double leftX = 0.5 + 0.7;  // The printer's margin, and the sketch's own.
    // The pipe is drawn 6.6 inches wide whatever its length, so a position along it is its share
    // of 252 inches times 6.6.
    const double rightX = leftX + 6.6;
    // The own grooved end on the left, the tee welded on at the right, as the pipe line says.
    EXPECT_THAT(Text(page), HasSubstr("G-W"));
    const TextMark bull = Printed(page, "Bull");
    EXPECT_NEAR(bull.x, rightX + 16 * u, 1e-9);
    // Laid out from the far end: the outlet six inches from it stands near the left, the one at 45 degrees near the
    // right, each "Run" length under its outlet and measured from that end too.
    const auto runCentre = [&](const QString& text) {
        const std::vector<TextMark> marks = All(page, text);
        EXPECT_FALSE(marks.empty()) << text.toStdString();
        // The same length can be printed more than once on a page. Since y grows downwards, the
        // largest y picks the lowest of them, the one in the row of running lengths.
        const TextMark& lowest = *std::ranges::max_element(marks, {}, &TextMark::y);
        // A mark's x is its left edge, so half the width of the text is added to reach the point
        // it is centred on.
        return lowest.x + SketchTextWidth(text, lowest.font.size, lowest.font.bold) / 2;
    };
    // The outlet at 246 inches is 6 inches from the far end: 6 / 252 of 6.6 is about 0.16 inch
    // right of the pipe's left end.
    EXPECT_NEAR(runCentre("0-6"), leftX + 6.0 / 252 * 6.6, 0.02);
    // The outlet at 12 inches is 240 inches from the far end, about 6.29 inches along the drawn
    // pipe.
    EXPECT_NEAR(runCentre("20-0"), leftX + 240.0 / 252 * 6.6, 0.02);
    // This is the second outlet's distance from the start; printed anywhere on the page, it would
    // mean that something was still measured from the wrong end.
    EXPECT_THAT(Text(page), Not(HasSubstr("20-6")));
    // The "Between" row runs from the far end as well, and the 45-degree outlet is named.
    EXPECT_EQ(All(page, "19-6").size(), 1U);
    EXPECT_THAT(Text(page), HasSubstr("(BOF)"));
}

TEST_F(FabRowsTest, TheFirstPieceOfEveryPageStandsAsFarBelowTheLegendAsOnTheFirstPage) {
    const ReportDocument document = Compose({});
    // With a single page the comparison below would only set a gap against itself.
    ASSERT_GT(document.pages.size(), 1U);
    std::vector<double> gaps;
    for (const ReportPage& page : document.pages) {
        // Kept in a variable because the iterators found below point into it and are compared with
        // its end.
        const std::vector<TextMark> texts = page.Texts();
        const auto legend = std::ranges::find(texts, QString("Shown Left to Right"), &TextMark::text);
        const auto piece =
            std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text.contains("Quantity: "); });
        ASSERT_NE(legend, texts.end());
        ASSERT_NE(piece, texts.end());
        // The distance is taken between the legend and the first piece heading in mark order, so
        // it does not depend on where the legend itself stands.
        gaps.push_back(piece->y - legend->y);
    }
    for (const double gap : gaps)
        EXPECT_NEAR(gap, gaps.front(), 1e-9);
}

TEST_F(FabRowsTest, AMainThatOpensAPageOfWeldsAndMainsStandsUnderTheMainsHeadingsNotOnTheLegend) {
    // Enough plain mains after the sample's welded ones to fill more than a page of their own.
    for (int i = 0; i < 60; ++i) {
        // Sixty rows labelled K0 to K59. Length is stored twice and has to agree: 20 feet 6 inches
        // is 246 inches.
        Row main = job.NewRow("Line");
        main.Set(Line::Qty, 2);
        main.Set(Line::Label, QString("K%1").arg(i));
        main.Set(Line::SecType, 4);
        main.Set(Line::SizeP, "4");
        main.Set(Line::Feet, 20);
        main.Set(Line::sInch, "6");
        main.Set(Line::Inches, 246);
        main.Set(Line::ColorCode, "ORANGE");
        main.Set(Line::EndOp, "GG");
        main.Set(Line::SortOrder, 2000 + i);
        job.Insert("Line", main);
    }
    Prepare();
    const ReportDocument document = ComposeFabReport(db, job, {.sections = {.weldAndMain = true}});
    // Tells the mains added here from the sample's own rows, and matches only a mark that is the
    // label and nothing more.
    const QRegularExpression mainLabel("^K\\d+$");
    int openedByMains = 0;
    for (const ReportPage& page : document.pages) {
        const std::vector<TextMark> texts = page.Texts();
        // Finds the highest mark on the page that meets a condition, whatever the order in which
        // marks were printed. It gives an empty optional when none does, and the first one printed
        // when two stand at the same height.
        const auto top = [&](auto&& wanted) {
            std::optional<TextMark> found;
            for (const TextMark& mark : texts)
                if (wanted(mark) && (!found || mark.y < found->y))
                    found = mark;
            return found;
        };
        const auto main = top([&](const TextMark& mark) { return mainLabel.match(mark.text).hasMatch(); });
        const auto piece = top([](const TextMark& mark) { return mark.text.contains("Quantity: "); });
        // Only pages that one of the added mains opens are of interest: those without such a main,
        // or with a welded piece above it, are passed over.
        if (!main || (piece && piece->y < main->y))
            continue;
        ++openedByMains;
        const TextMark legend = Printed(page, "(BOF): Beginning of Flow");
        const auto heading = top([](const TextMark& mark) { return mark.text == "Label"; });
        const auto colour = top([](const TextMark& mark) { return mark.text.startsWith("Color code = "); });
        // Fatal, because both optionals are dereferenced just below.
        ASSERT_TRUE(heading && colour) << Text(page);
        // From the top down the page has to read legend, column headings, colour heading, main.
        // The margin of 0.1 inch keeps the headings from sitting on the legend's own line.
        EXPECT_GT(heading->y, legend.y + 0.1) << Text(page);
        EXPECT_LT(heading->y, colour->y);
        EXPECT_LT(colour->y, main->y);
    }
    // Without this the test would pass when the loop skipped every page.
    EXPECT_GE(openedByMains, 1);
}

// Goes through ComposeFabReport rather than the fixture's own query, so the report's selection of
// rows has to bring in the combined fitting by itself.
TEST_F(FabRowsTest, TheWeldedSectionOfARunDrawsTheFittingCombinedIntoAPiece) {
    BullMain();
    const ReportDocument document = ComposeFabReport(db, job, {.sections = {.welded = true}});
    EXPECT_THAT(Text(document.pages[0]), HasSubstr("Bull"));
}

TEST_F(FabRowsTest, TheRunningDimensionsStandInThePdfWhereTheLayoutPutThem) {
    BullMain();
    // One way of drawing the main, with the lengths expected in its lowest row of dimensions.
    struct Case {
        FabReportRequest request;
        std::vector<const char*> runnings;
    };
    // Drawn from its start: the outlets at a foot and at twenty and a half feet, and the whole length; reversed, the
    // same outlets measured from the far end.
    const std::vector<Case> cases{
        {{.pdfPath = folder.Path("Weld.pdf")}, {"1-0", "20-6", "21-0"}},
        {{.pdfPath = folder.Path("Weld.pdf"), .leftToRight = false, .reverseWelds = true}, {"0-6", "20-0", "21-0"}},
    };
    // Both cases write the same file name, so the PDF has to be written and read within one pass,
    // before the next replaces it.
    for (const Case& c : cases) {
        const ReportDocument document = Compose(c.request);
        WritePdf(document, c.request.pdfPath);
        // Asks for the first page only, with the bounding box of each word, written to standard
        // output. The expected marks are likewise taken from the first page.
        const QString boxes =
            RunProcess({"pdftotext", {"-f", "1", "-l", "1", "-bbox", folder.Local("Weld.pdf"), "-"}}).output;
        const auto inPdf = [&](const TextMark& mark) {
            // Captures the left edge and the bottom of a word's box. The text is escaped and
            // closed by "<", so "1-0" does not match a longer word that merely starts with it.
            const QRegularExpression word(R"re(xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">)re" +
                                          QRegularExpression::escape(mark.text) + "<");
            // The same length may stand at several places, so one box in the right place is
            // enough.
            for (const auto& found : word.globalMatch(boxes)) {
                // Boxes are in points, 72 to the inch, and marks in inches. The bottom of the box
                // is expected 0.212 of the type size below the mark's y: for 10 point type that is
                // 2.12 points, or about 0.03 inch. Either direction may be off by less than 0.01
                // inch.
                if (std::abs(found.captured(1).toDouble() / 72 - mark.x) < 0.01 &&
                    std::abs(found.captured(2).toDouble() / 72 - (mark.y + 0.212 * mark.font.size / 72)) < 0.01)
                    return true;
            }
            return false;
        };
        for (const char* running : c.runnings) {
            const std::vector<TextMark> marks = All(document.pages[0], running);
            ASSERT_FALSE(marks.empty()) << running;
            // The lowest mark of that text is the one in the running row; higher ones may be
            // spacings that happen to read the same.
            EXPECT_TRUE(inPdf(*std::ranges::max_element(marks, {}, &TextMark::y))) << running;
        }
    }
}

TEST_F(FabRowsTest, EveryOutletCodeOfTheWeldedPagesScans) {
    // Both options have to be on before composing: the first asks for the codes on welded pages,
    // the second for QR codes instead of barcodes.
    context.report.napWeldFab = context.report.labelLBLNapQR = true;
    BullMain();
    FabReportRequest request{.pdfPath = folder.Path("Weld.pdf")};
    const ReportDocument document = Compose(request);
    WritePdf(document, request.pdfPath);
    const QStringList codes = CodesOfPdf(folder.Local("Weld.pdf"));
    // Captions at the left edge of the page stand for the codes that were laid out, so their
    // number is what the scan of the PDF has to reach.
    qsizetype captions = 0;
    for (const ReportPage& page : document.pages)
        captions += std::ranges::count_if(page.Texts(), [](const TextMark& mark) {
            return mark.x < 1 && (mark.text == "Outlets" || mark.text == "Pipe");
        });
    // Guards the comparison that follows, which two zeros would satisfy as well.
    EXPECT_GT(captions, 4);
    EXPECT_EQ(codes.size(), captions) << codes.join("\n").toStdString();
    // M1's two outlets, a foot from its start and six inches from its end.
    EXPECT_TRUE(std::ranges::any_of(codes, [](const QString& code) { return code.contains("01000"); }))
        << codes.join("\n").toStdString();
}

TEST_F(FabRowsTest, TheOutletCodesOfAMainWithFifteenOutletsScanAsQrCodesAndAsBarcodes) {
    // Fifteen outlets a foot apart, with the digits a code should carry built alongside them.
    std::vector<std::pair<QString, QString>> outlets;
    QString expected;
    for (int foot = 1; foot <= 15; ++foot) {
        outlets.emplace_back(QString("%1-0").arg(foot, 2), "1");
        // Eight characters for an outlet: two for the feet, padded with a zero, then six that are
        // the same for each. The third outlet gives "03000311", and fifteen of them make 120
        // characters.
        expected += QString("%1").arg(foot, 2, 10, QChar('0')) + "000311";
    }
    SetOutlets(18, outlets);
    Prepare();
    struct Case {
        bool qr, withDiameter;
        QString kind;
        QStringList parts;  ///< What each code of the main carries, in order.
    };
    // Without the diameter the digits are spread over three codes of 40 characters, five outlets
    // in each; with it they are expected in one piece. The kind in front is what the scanner
    // reports before the content.
    const std::vector<Case> cases{
        {true, false, "QR-Code:", {expected.left(40), expected.mid(40, 40), expected.mid(80)}},
        {true, true, "QR-Code:", {expected}},
        // Over 120 characters in one barcode: still the whole of it, narrowed to the page.
        {false, true, "CODE-128:", {expected}},
    };
    for (const Case& c : cases) {
        // The options are set in full for each case, so none carries over from the case before.
        context.report.napWeldFab = true;
        context.report.labelLBLNapQR = c.qr;
        context.report.labelLBLNapAddDia = c.withDiameter;
        // Equal to the number of outlets on the main, the count at which the cases with the
        // diameter expect a single code.
        context.report.labelLBLNapAddDiaOutlets = 15;
        FabReportRequest request{.pdfPath = folder.Path("Weld.pdf")};
        WritePdf(Compose(request), request.pdfPath);
        const QStringList codes = CodesOfPdf(folder.Local("Weld.pdf"));
        for (const QString& part : c.parts) {
            // Looks by the start of a code, since with the diameter more follows the outlets.
            const auto found =
                std::ranges::find_if(codes, [&](const QString& code) { return code.startsWith(c.kind + part); });
            ASSERT_NE(found, codes.end()) << c.kind.toStdString() << part.toStdString() << "\n"
                                          << codes.join("\n").toStdString();
            // The exact size shows that nothing else was added: "QR-Code:" and 40 characters make
            // 48, and the single QR code with its diameter has 8 + 120 + 2 = 130.
            EXPECT_EQ(found->size(), c.kind.size() + part.size() + (c.withDiameter ? 2 : 0));
        }
    }
}

TEST_F(FabRowsTest, NamesThePiecesOwnFittingOnceAfterItsCombinedOnes) {
    const int first = Combine(18, "WE");
    Combine(first, "WE", {}, 3);
    // Gives the piece a fitting of its own besides the two combined ones, three in total.
    job.Execute("UPDATE Line SET Abbr = 'WT', FitWelded = 1 WHERE ID = 18");
    Prepare();
    const std::string text = Text(Compose({.leftToRight = false}).pages[0]);
    // The second combined fitting is "ALSO" too, once the piece's own has been named.
    EXPECT_EQ(QString::fromStdString(text).count("Weld Tee (BOF)"), 1) << text;
    EXPECT_EQ(QString::fromStdString(text).count("ALSO"), 2) << text;
    EXPECT_THAT(text, HasSubstr("(Qty: 3)"));
}

TEST_F(FabRowsTest, AChainThatLoopsBackEnds) {
    const int first = Combine(18, "WE");
    job.Execute("UPDATE Line SET AddFitFromID = 18 WHERE ID = ?", {first});
    // Leaves M3 without outlets, so its "No Outlets" can be looked for as a sign that composing
    // got beyond the looping piece.
    SetOutlets(20, {});
    Prepare();
    const std::string text = Text(Compose({}).pages[0]);
    EXPECT_THAT(text, HasSubstr("No Outlets"));
    EXPECT_THAT(text, HasSubstr("3 Outlets"));
}

// The string matchers of GoogleMock work on std::string and print it readably on failure, which
// they do not do for QString.
std::vector<std::string> Std(const QStringList& lines) {
    std::vector<std::string> result;
    for (const QString& line : lines)
        result.push_back(line.toStdString());
    return result;
}

/// The outlets as the section's query gives them: with their pipe's size, finish and quantity.
Rows OutletRows(Connection& job) {
    // The constant columns stand in for fields that the section's rows carry. LineQty is there
    // because an outlet is needed once for each pipe of its line: two outlets on a line of
    // quantity 2 count as 4. Val sorts pipe sizes as numbers, so 10 would follow 4 rather than
    // precede it.
    return job.Query(
        "SELECT Outlets.*, Line.SizeP AS SizeP, Line.PipeFinish AS OutletFinish, Line.Qty AS LineQty, 0 AS SizeGroup, "
        "'' AS OutletListNo FROM Outlets INNER JOIN Line ON Line.ID = Outlets.LineID "
        "ORDER BY Line.PipeFinish, Outlet, Val(Line.SizeP), Outlets.Size");
}

TEST_F(FabRowsTest, AddsUpLikeOutletsAndDropsThoseWithoutAnOutletOfTheirOwn) {
    // Marks M3's outlets with the catalogue's own abbreviation for no fitting, rather than one
    // written into the test.
    job.Execute("UPDATE Outlets SET Outlet = ? WHERE LineID = 20", {db.Material().noFittingAbbr});
    const ReportDocument document = ComposeFabSections(db, job, {}, {{FabSection::Outlet, false, OutletRows(job)}});
    const std::vector<std::string> lines = Std(LinesOf(document.pages[0]));
    // M2's two outlets twice; M3's that has none is left out, and adds nothing to the next group.
    EXPECT_THAT(lines, Contains("4|POL-3020B|3|x 2|Blk|Threaded Outlet"));
    EXPECT_THAT(lines, Contains("6|POL-4020B|4|x 2|Blk|Threaded Outlet"));
    EXPECT_THAT(lines, Contains("4|POL-2515B|2 1/2|x 1 1/2|Blk|Threaded Outlet"));
    EXPECT_THAT(lines, Contains("Qty|PartNo|Size|Finish|Description"));
}

TEST_F(FabRowsTest, ListsAPipesOutletsFromTheEndItsSketchStartsAt) {
    // Returns the outlet rows and the closing "To End" row as text. The pattern takes rows that
    // begin with a digit, with or without the "Outlets:" caption before it, and so leaves the
    // headings out.
    const auto listed = [&](const FabReportRequest& request) {
        // The same line is composed twice, so marks left by the first time have to go.
        ResetReportMarks(job);
        const ReportDocument document = ComposeFabSections(
            db, job, request, {{FabSection::OutletDetail, false, job.Query("SELECT * FROM Line WHERE ID = 19")}});
        return Std(LinesOf(document.pages[0]).filter(QRegularExpression("^(Outlets:\\|)?\\d|To End")));
    };
    // First comes the spacing, then the running length. From the start it reads 7-6, then 9-0 more
    // to 16-6, with 4-6 left: 21 feet in total. From the far end the same pipe reads 4-6, 13-6 and
    // 7-6 left.
    EXPECT_THAT(listed({}), testing::ElementsAre(testing::StartsWith("Outlets:|7-6|7-6|2|"),
                                                 testing::StartsWith("9-0|16-6|2|"), "To End:|4-6"));
    EXPECT_THAT(listed({.leftToRight = false, .reverseWelds = true}),
                testing::ElementsAre(testing::StartsWith("Outlets:|4-6|4-6|2|"), testing::StartsWith("9-0|13-6|2|"),
                                     "To End:|7-6"));
}

TEST_F(FabRowsTest, ABranchLinePrintsItsCombinedFittingsOnceEvenWhenTheirChainLoops) {
    // A cap and a plug combined into branch line A1, the plug naming the cap again.
    const int cap = Combine(2, "CAPC");
    // Combined into the cap, so the chain goes from A1 to the cap and on to the plug.
    const int plug = Combine(cap, "PLGC", {}, 1);
    // Combine assigned both fittings to main M1; they have to be moved to A1 to be printed with
    // it.
    job.Execute("UPDATE Line SET AddFitToID = 2, CombineRatio = 1 WHERE ID IN (?, ?)", {cap, plug});
    // Closes the loop between cap and plug. It never leads back to A1, so checking for a return to
    // the first row alone would not end it.
    job.Execute("UPDATE Line SET AddFitFromID = ? WHERE ID = ?", {cap, plug});
    Prepare();
    ResetReportMarks(job);
    // Sorting by AddFitToID puts the two fittings behind the branch lines, whose value is lower,
    // so they are met again as rows after A1 has printed them.
    const ReportDocument document =
        ComposeFabSections(db, job, {},
                           {{FabSection::Lines, false,
                             job.Query("SELECT * FROM Line WHERE SecType = 1 OR AddFitToID = 2 "
                                       "ORDER BY AddFitToID, SortOrder, ID")}});
    const std::vector<std::string> lines = Std(LinesOf(document.pages[0]));
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("A1|"); }), 1);
    // One row for the cap and one for the plug: a third would mean that the loop, or the fittings'
    // own rows, had printed one again.
    EXPECT_EQ(
        std::ranges::count_if(lines, [](const std::string& line) { return line.find("Combine|with") != line.npos; }),
        2);
    // The branch line after A1 is still listed, so the loop did not cut the section short.
    EXPECT_THAT(lines, Contains(testing::StartsWith("A2|12|")));
}

TEST_F(FabRowsTest, AHangerRodLongerThanAStockRodIsBrokenDownIntoStockRods) {
    // Size2 holds the rod's length in inches, here one stock rod of 120 and 30 more.
    job.Execute("UPDATE Line SET Size2 = '150' WHERE ID = 26");
    job.Execute("UPDATE Line SET Size2 = '250' WHERE ID = 27");
    Prepare();
    const QStringList lines = LinesOf(ComposeFabReport(db, job, {.sections = {.hanger = true}}).pages[0]);
    // A single stock rod is written without a factor, "(120 + 30)", while the rod of 250 inches
    // reads "(120*2 + 10)".
    EXPECT_EQ(lines.filter(QRegularExpression(R"(^= \(120 \+ \d+\)$)")).size(), 1) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(R"(^= \(120\*2 \+ \d+\)$)")).size(), 1);
}

// The rod and its breakdown read in inches, in feet and inches, or in both, a line of its own for the feet.
TEST_F(FabRowsTest, AHangerRodsBreakdownReadsInTheLengthsTheOptionsAskFor) {
    // 270 inches is two stock rods of 120 and 30 left over, or 22-6 as two of 10-0 and 2-6. The
    // remainder is neither zero nor a whole number of feet, so the two notations cannot be
    // confused.
    job.Execute("UPDATE Line SET Size2 = '270' WHERE ID = 26");
    Prepare();
    // With both notations on, the row keeps the inches and a single line below holds the feet and
    // both breakdowns.
    const struct {
        bool inches, feet;
        const char* length;  ///< In the row.
        QStringList below;   ///< The lines under it.
    } cases[] = {
        {true, false, "270", {"= (120*2 + 30)"}},
        {false, true, "22-6", {"= (10-0*2 + 2-6)"}},
        {true, true, "270", {"22-6|= (120*2 + 30)|= (10-0*2 + 2-6)"}},
    };
    for (const auto& mode : cases) {
        SCOPED_TRACE(mode.below.join(" ").toStdString());
        context.report.rodDisplayInches = mode.inches;
        context.report.rodDisplayFtIn = mode.feet;
        const QStringList lines = LinesOf(ComposeFabReport(db, job, {.sections = {.hanger = true}}).pages[0]);
        const qsizetype row =
            lines.indexOf(QString("NONE|24|_____|1   x|%1|HBR|Beam Clamp, Rod and Ring").arg(mode.length));
        // A row that is not found gives -1, and headings come before the first row, so a real
        // match is above zero.
        ASSERT_GT(row, 0) << lines.join("\n").toStdString();
        // Compares the lines right after the row, so a breakdown printed elsewhere on the page
        // would not do.
        EXPECT_EQ(lines.mid(row + 1, mode.below.size()), mode.below);
    }
}

TEST_F(FabRowsTest, AHangerRodsMetricLineNamesItsRodSizeAndTheStockRodsItIsCutFrom) {
    // Both lengths name the same rod: 250 inches at 25.4 mm is 6350 mm. Two stock rods take 6096
    // mm of it, which leaves 254.
    job.Execute("UPDATE Line SET Size2 = '250', MetLen = '6350' WHERE ID = 27");
    Prepare();
    // Read after Prepare, so the expected text uses the metric size as it stands when the report
    // is composed.
    const Row rod = job.QueryFirst("SELECT * FROM Line WHERE ID = 27").value();
    const ReportDocument document =
        ComposeFabReport(db, job, {.sections = {.hanger = true}, .metric = {.lengths = true, .sizes = true}});
    const QStringList lines = LinesOf(document.pages[0]);
    // Under the size and length columns, on a line of its own below the breakdown in inches: two stock rods of ten
    // feet and what is left, in millimetres.
    const qsizetype inches = lines.indexOf("= (120*2 + 10)");
    // Fatal, because the line after it is fetched by index.
    ASSERT_GT(inches, 0) << lines.join("\n").toStdString();
    // Ten feet is 3048 mm, not the 3050 that a listed length is rounded to, so that the pieces add up to the rod.
    EXPECT_EQ(lines[inches + 1], QString("[%1] x|{6350}|= {3048*2 + 254}").arg(rod.Trimmed(Line::MetSize1)));
}

TEST_F(FabRowsTest, ARodOfWholeStockRodsLeavesNothingOverInMillimetresEither) {
    // Twenty feet of rod: the listing stores it as 6095 mm, to the 5 mm, a millimetre short of two ten-foot rods.
    job.Execute("UPDATE Line SET Size2 = '240', Inches = 240, MetLen = ? WHERE ID = 27",
                {VarFeetInchesToMmText(20, "0", context.fractionMode)});
    Prepare();
    const QStringList lines = LinesOf(
        ComposeFabReport(db, job, {.sections = {.hanger = true}, .metric = {.lengths = true, .sizes = true}}).pages[0]);
    const qsizetype inches = lines.indexOf("= (120*2 + 0)");
    ASSERT_GT(inches, 0) << lines.join("\n").toStdString();
    // 6095 less two rods of 3048 would be -1; the remainder has to print as 0.
    EXPECT_TRUE(lines[inches + 1].endsWith("|= {3048*2 + 0}")) << lines[inches + 1].toStdString();
}

TEST_F(FabRowsTest, AHangersMetricLineReadsTheSameInTheOrderOfEntryAsInTheHangerReport) {
    job.Execute("UPDATE Line SET Size2 = '250', MetLen = '6350' WHERE ID = 27");
    Prepare();
    // Collects the metric marks of the first page with their horizontal position. Height is left
    // out, since the two lists need not place the row at the same height, but the column has to
    // agree.
    const auto metricLines = [&](bool entryOrder) {
        context.report.entryOrderOverride = entryOrder;
        const ReportDocument document =
            ComposeFabReport(db, job, {.sections = {.hanger = true}, .metric = {.lengths = true, .sizes = true}});
        std::vector<std::pair<double, QString>> found;
        for (const TextMark& mark : document.pages[0].Texts()) {
            // Metric texts are known by their opening: a square bracket for a size, a brace for a
            // length, and an equals sign with a brace for a breakdown.
            if (mark.text.contains(QRegularExpression(R"(^\s*(\[|\{|= \{))")))
                found.emplace_back(mark.x, mark.text.trimmed());
        }
        return found;
    };
    const auto inHangerReport = metricLines(false);
    // Two empty lists would compare equal below.
    ASSERT_FALSE(inHangerReport.empty());
    // Under the rod's size and length, with the rod's size: not an empty size under the count shipped.
    EXPECT_EQ(metricLines(true), inHangerReport);
    context.report.entryOrderOverride = false;
}

TEST_F(FabRowsTest, LargeNipplesLeaveALineForTheCountShippedAndNameTheirSchedule) {
    // Two nipples of one label, the second of schedule 80.
    job.Execute("UPDATE Line SET Is25Nip = 1, IsPipeSch80 = (Label = 'N3') WHERE Label IN ('N2', 'N3')");
    // Has to follow the statement above, which picks the schedule 80 nipple by its label N3. From
    // here on the two differ in schedule but no longer in label.
    job.Execute("UPDATE Line SET Label = 'N2' WHERE Label = 'N3'");
    const std::vector<std::string> lines =
        Std(LinesOf(ComposeFabReport(db, job, {.sections = {.nip25 = true}}).pages[0]));
    EXPECT_THAT(lines, Contains(testing::StartsWith("______|4|")));
    // Both conditions are asked of one line, so the schedule has to stand on the row of this
    // nipple and not merely somewhere on the page.
    EXPECT_THAT(lines, Contains(testing::AllOf(testing::StartsWith("______|6|"),
                                               testing::HasSubstr("|TxT|Sch 80|1|CI 90 Elbow|"))));
    EXPECT_THAT(lines, Contains("Schedule 80 Nipples"));
}

TEST_F(FabRowsTest, LargeNipplesOfTheirOwnLabelsStillStandUnderTheirScheduleHeading) {
    // Each nipple its own piece, the last of schedule 80: the label groups between them change nothing.
    job.Execute("UPDATE Line SET Is25Nip = 1, IsPipeSch80 = (Label = 'N3') WHERE Label IN ('N1', 'N2', 'N3')");
    const std::vector<std::string> lines =
        Std(LinesOf(ComposeFabReport(db, job, {.sections = {.nip25 = true}}).pages[0]));
    const auto heading = std::ranges::find(lines, "Schedule 80 Nipples");
    const auto sch80 =
        std::ranges::find_if(lines, [](const std::string& line) { return line.find("|Sch 80|") != line.npos; });
    // Only the row needs a fatal check: a missing heading gives the end of the list, which does
    // not come before the row, and the next expectation fails.
    ASSERT_NE(sch80, lines.end());
    EXPECT_LT(heading, sch80);
    EXPECT_EQ(std::ranges::count(lines, "Schedule 80 Nipples"), 1);
}

TEST_F(FabRowsTest, AWeldedSectionWithoutPiecesSaysSo) {
    // Moves the welded mains to another section, so the welded one is left without rows and still
    // has to give a page.
    job.Execute("UPDATE Line SET SecType = 4 WHERE SecType = 3");
    const QStringList lines = LinesOf(ComposeFabReport(db, job, {.sections = {.welded = true}}).pages[0]);
    EXPECT_THAT(Std(lines), Contains("No Welded Main data exists for this job"));
}

TEST_F(FabRowsTest, AnEntryOrderRunAddsUpTheShortNipplesItLeftOut) {
    context.report.entryOrderOverride = true;
    const ReportDocument document = ComposeFabReport(db, job, {.sections = {.nipple = true}, .nipple6Separate = true});
    // Gathers the lines of the whole document, since the summaries may stand on later pages than
    // the list.
    QStringList lines;
    for (const ReportPage& page : document.pages)
        lines << LinesOf(page);
    const std::string text = lines.join('\n').toStdString();
    // N2 is a foot long and stays in the list; the two short ones are added up after it, each once.
    EXPECT_EQ(lines.filter(QRegularExpression("^N2\\|")).size(), 1) << text;
    EXPECT_EQ(lines.filter(QRegularExpression("^N[34]\\|")).size(), 0) << text;
    EXPECT_THAT(text, HasSubstr("Nipple Summary Report"));
    EXPECT_THAT(text, HasSubstr("Nipple Fitting Summary Report"));
    EXPECT_EQ(lines.filter(QRegularExpression("^6\\|1\\|X  0 - 6")).size(), 1) << text;
    EXPECT_EQ(lines.filter(QRegularExpression("^2\\|1\\|X  0 - 4")).size(), 1) << text;
}

TEST_F(FabRowsTest, AnAssemblyChosenForTheReportIsListedInTheOrderOfEntryToo) {
    // A grooved cap with its coupling, shipped as an assembly of its own, beside the sample's hangers.
    InsertLine(job, {{"PipeID", 7},
                     {"SortOrder", 61},
                     {"Qty", 2},
                     {"Abbr", "GEND"},
                     {"Abbr0", "GEND"},
                     {"Assembly", true},
                     {"Size1", "4"},
                     {"Finish", "Black"},
                     {"PipeCode", "LOOSE PICKS"},
                     {"ColorCode", "NONE"}});
    // The inserted row gets its worked-out values here, before either order is composed.
    Prepare();
    for (const bool entryOrder : {false, true}) {
        context.report.entryOrderOverride = entryOrder;
        QStringList lines;
        // The loop runs over a data member of a temporary document. Binding to the member keeps
        // the whole document alive until the loop ends.
        for (const ReportPage& page : ComposeFabReport(db, job, {.sections = {.hanger = true, .assembly = true}}).pages)
            lines << LinesOf(page);
        EXPECT_EQ(lines.filter(QRegularExpression("^NONE\\|2\\|_____\\|4\\|GEND\\|Grooved Cap with Coupling$")).size(),
                  1)
            << entryOrder << "\n"
            << lines.join('\n').toStdString();
    }
    context.report.entryOrderOverride = false;
}

TEST_F(FabRowsTest, HangersAfterBranchLinesInTheOrderOfEntryTakeTheirHeadingsBelowTheLastLine) {
    context.report.entryOrderOverride = true;
    const ReportDocument document = ComposeFabReport(db, job, {.sections = {.fabLines = true, .hanger = true}});
    int headed = 0;
    for (const ReportPage& page : document.pages) {
        const std::vector<TextMark> texts = page.Texts();
        // "Ring" is a heading found only over the hangers, so a page without it has no hanger
        // headings and is passed over.
        const auto ring = std::ranges::find(texts, QString("Ring"), &TextMark::text);
        if (ring == texts.end())
            continue;
        ++headed;
        // Ends up as the lowest mark above the headings, and stays at zero, the top of the page,
        // when there is none.
        double above = 0;
        for (const TextMark& mark : texts)
            if (mark.y < ring->y)
                above = std::max(above, mark.y);
        // The headings stand a little higher than their line, in the blank line under the last branch line.
        EXPECT_GE(ring->y - above, 1.0 / 6) << Text(page);
    }
    // Shows that the loop measured something, and that the headings were printed on one page only.
    EXPECT_EQ(headed, 1);
    context.report.entryOrderOverride = false;
}

TEST_F(FabRowsTest, ASpanishNippleListNamesACloseNippleInSpanish) {
    // A close nipple listed among the nipples, threaded at both ends as the list of entry adds them up.
    context.report.nipplesAsFab = true;
    context.report.nippleAbbrLoose = false;
    InsertLine(job, {{"PipeID", 7},
                     {"SortOrder", 61},
                     {"Qty", 2},
                     {"Abbr", "NIPC"},
                     {"Abbr0", "NIPC"},
                     {"Size1", "1"},
                     {"EndOp", "TT"},
                     {"Finish", "Black"},
                     {"PipeCode", "LOOSE PICKS"},
                     {"ColorCode", "NONE"}});
    Prepare();
    // The test depends on the close nipple being placed among the nipples, so that is made certain
    // before the lists are read.
    ASSERT_EQ(job.Scalar("SELECT SecType FROM Line WHERE Abbr = 'NIPC'").ToInt(), 2);
    for (const bool entryOrder : {false, true}) {
        context.report.entryOrderOverride = entryOrder;
        for (const bool spanish : {false, true}) {
            context.output.outputSpanish = spanish;
            QStringList lines;
            for (const ReportPage& page :
                 ComposeFabReport(db, job, {.sections = {.nipple = true}, .nipple6Separate = true}).pages)
                lines << LinesOf(page);
            // Only the text for the length changes with the language, and exactly one row may
            // carry it in either order of listing.
            EXPECT_EQ(lines.filter(QRegularExpression(spanish ? "\\|X  RC\\|" : "\\|X  CLO\\|")).size(), 1)
                << entryOrder << spanish << "\n"
                << lines.join('\n').toStdString();
        }
    }
    context.output.outputSpanish = false;
    context.report.entryOrderOverride = false;
}

TEST_F(FabRowsTest, MarksAThreadDepthCheckOnTheFirstThreadedLineOfEachSize) {
    context.report.showThreadDepthCnt = "25";
    context.roles.branchUserMode = true;
    const QStringList lines = LinesOf(ComposeFabReport(db, job, {.sections = {.fabLines = true}}).pages[0]);
    // True only if exactly one row has the label and its last column is the asterisk.
    const auto marked = [&](const QString& label) {
        const QStringList row = lines.filter(QRegularExpression("^" + label + "\\|"));
        return row.size() == 1 && row.front().endsWith("|*");
    };
    // The first 1-1/2", 1-1/4" and 1" lines; the second 1" line is not due.
    EXPECT_TRUE(marked("B1"));
    EXPECT_TRUE(marked("B2"));
    EXPECT_TRUE(marked("B3"));
    EXPECT_FALSE(marked("B4")) << lines.join("\n").toStdString();
}

TEST_F(FabRowsTest, AnEntryOrderListNamesTheLooseFittingOfAWeldedPieceAfterIt) {
    const int cap = Combine(18, "CAPC");
    Prepare();
    // Written after Prepare, so that these values stand as set here when the report is composed.
    job.Execute("UPDATE Line SET IsLoose = 1, SecType = 3 WHERE ID = ?", {cap});
    context.report.entryOrderOverride = context.report.weldThrdFitLoose = true;
    const QStringList lines = LinesOf(ComposeFabReport(db, job, {.sections = {.welded = true}}).pages[0]);
    EXPECT_EQ(lines.filter(QRegularExpression("\\|_____\\|.*Cap")).size(), 1) << lines.join("\n").toStdString();
}

TEST_F(FabRowsTest, HeadsEachPageOfASizeGroupWithItsCaption) {
    // Leaves the break at size 2 checked and clears the others.
    db.Files().sorting->Execute("UPDATE SizeNewPages SET Checked = (SizeBreak = '2')");
    db.Files().sorting->Execute(
        "UPDATE Ordering SET Checked=True, [Top]=16 WHERE RegistryName='ReportLineOrderPipeSizeGroup'");
    // The first option starts a new page at a size break, the second asks for the caption on it.
    context.report.useSizeNewPage = context.report.useSizeNewPageHeader = true;
    Prepare();
    const ReportDocument document = ComposeFabReport(db, job, {.sections = {.fabLines = true}});
    int captions = 0;
    for (const ReportPage& page : document.pages) {
        for (const TextMark& mark : page.Texts()) {
            // A caption names either a size in inches or a range that ends in "larger", so both
            // wordings are counted.
            if (mark.text.endsWith(" Inch") || mark.text.contains("larger")) {
                ++captions;
                EXPECT_NEAR(mark.x, 1.35, 1e-9);
                EXPECT_NEAR(mark.y, 0.9, 1e-9);
            }
        }
    }
    // One caption for each page: a page without one, or with two, shows up here even when the
    // positions are right.
    EXPECT_EQ(captions, std::ssize(document.pages));
}

TEST_F(FabRowsTest, AThreadedEndWithAFittingMadeOnAddsTheMadeOnMarkToTheLegendOnceAPage) {
    // M1 and M2 threaded at their start with a fitting made on there, on the first page together.
    job.Execute("UPDATE Line SET EndOp = 'TG', FitMadeon = 1 WHERE ID IN (18, 19)");
    const ReportDocument document = ComposeFabSections(db, job, {}, Welded());
    // Counts the legend entry itself by its whole text, not the marks drawn at the pieces.
    const auto legends = [](const ReportPage& page) {
        return std::ranges::count_if(page.Texts(), [](const TextMark& mark) { return mark.text == "= Made On"; });
    };
    EXPECT_EQ(legends(document.pages[0]), 1);
    EXPECT_THAT(Text(document.pages[0]), HasSubstr("T-G"));
    // The last page has neither M1 nor M2, so the entry must be added by need and not carried on
    // from the first page.
    EXPECT_EQ(legends(document.pages.back()), 0);
}

TEST_F(FabRowsTest, AFittingCombinedIntoAMainIsTurnedAsTheSketchesAreDimensioned) {
    // A grooved tee towards the viewer on F1, which has no welds.
    context.report.groovedFitOnReport = true;
    const int tee = Combine(23, "GT");
    // Combine gave the tee to M1 and set orientation 1; both are changed so that it belongs to F1
    // and faces the viewer.
    job.Execute("UPDATE Line SET AddFitToID = 23, Orien = '2' WHERE ID = ?", {tee});
    Prepare();
    // Drawn in the other direction the pipe is seen from its other side, so the same stored
    // orientation 2 reads "Away".
    for (const auto& [leftToRight, seen] : {std::pair{true, "Toward"}, {false, "Away"}}) {
        ResetReportMarks(job);
        const QStringList lines = LinesOf(
            ComposeFabReport(db, job, {.sections = {.mainsNonWelded = true}, .leftToRight = leftToRight}).pages.at(0));
        // A pattern given to indexOf has to match the whole line, hence the open ends; filter,
        // used elsewhere, matches anywhere in a line.
        const qsizetype combined = lines.indexOf(QRegularExpression(".*\\|Combine\\|with\\|.*"));
        ASSERT_GT(combined, 0) << lines.join("\n").toStdString();
        EXPECT_EQ(lines.value(combined + 1), seen);
    }
}

TEST_F(FabRowsTest, EnglishBesideTheSpanishOrientationsComesOnlyWithTheSpanishOrientations) {
    context.report.groovedFitOnReport = true;
    const int tee = Combine(23, "GT");
    job.Execute("UPDATE Line SET AddFitToID = 23, Orien = '2' WHERE ID = ?", {tee});
    Prepare();
    // Takes the Spanish wording from the database that the report uses, so the test does not fix
    // the translation.
    const QString spanish = db.Words().OrientationPrintoutSpanish("2", true);
    // An empty wording would make the comparisons below say nothing.
    ASSERT_FALSE(spanish.isEmpty());
    // "English as well" stays set when the Spanish orientations are switched off, and then means nothing.
    context.report.spanishAndEnglish = true;
    const struct {
        bool spanishOrien;
        bool spanishReport;
        QString seen;
        bool englishLegend;
        bool spanishLegend;
    } cases[] = {{false, false, "Toward", true, false},
                 {false, true, spanish, false, true},
                 {true, false, "Toward|" + spanish, true, true}};
    for (const auto& [spanishOrien, spanishReport, seen, englishLegend, spanishLegend] : cases) {
        context.report.spanishOrien = spanishOrien;
        context.output.outputSpanish = spanishReport;
        ResetReportMarks(job);
        const QStringList lines =
            LinesOf(ComposeFabReport(db, job, {.sections = {.mainsNonWelded = true}}).pages.at(0));
        // The row's own words change with the report's language, so both are accepted.
        const qsizetype combined = lines.indexOf(QRegularExpression(".*\\|(Combine|Combinar)\\|.*"));
        ASSERT_GT(combined, 0) << lines.join("\n").toStdString();
        EXPECT_EQ(lines.value(combined + 1), seen) << spanishOrien << spanishReport;
        // The weld legend over the welded mains words its marks the same way, a line for each language.
        ResetReportMarks(job);
        const QStringList legend = LinesOf(ComposeFabReport(db, job, {.sections = {.welded = true}}).pages.at(0));
        EXPECT_EQ(legend.contains("Up|Toward|Down|Away|Toward & Away"), englishLegend) << spanishOrien << spanishReport;
        // This filter takes a plain string, so the bar is the column separator and not an
        // alternative in a pattern.
        EXPECT_EQ(!legend.filter("|" + spanish + " & ").isEmpty(), spanishLegend) << spanishOrien << spanishReport;
    }
}

TEST_F(FabRowsTest, AWrappedDescriptionGoesOnUnderItself) {
    // Contains no single quote, since it is put into the SQL text as it stands.
    const QString tail =
        " with a tail of words too long for any column, even in the smallest type that the report "
        "shrinks a text to, so that it goes on over the lines under it, each of them where it starts";
    EditCatalogue("UPDATE Abbr SET Desc = Desc || '" + tail + "'; UPDATE Outlets SET Desc = Desc || '" + tail + "'");
    Prepare();
    const struct {
        const char* name;
        SectionChoices sections;
    } cases[] = {{"lines", {.fabLines = true}},      {"nipples", {.nipple = true}}, {"outlets", {.outlet = true}},
                 {"detail", {.outletDetail = true}}, {"loose", {.loose = true}},    {"hangers", {.hanger = true}}};
    for (const auto& [name, sections] : cases) {
        ResetReportMarks(job);
        const std::vector<TextMark> texts = ComposeFabReport(db, job, {.sections = sections}).pages.at(0).Texts();
        // The first mark with the start of the tail is the first line of a description that had to
        // be wrapped.
        const auto first =
            std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text.contains(" with a tail"); });
        ASSERT_NE(first, texts.end()) << name;
        // The next line of the same text, printed after the row's other columns.
        const auto next = std::find_if(first + 1, texts.end(), [&](const TextMark& mark) {
            // The continuation is a piece of the tail standing lower on the page. Asking for more
            // than eight characters keeps short texts of other columns, which might occur in the
            // tail by chance, from being taken for it.
            return mark.text.size() > 8 && tail.contains(mark.text) && mark.y > first->y;
        });
        ASSERT_NE(next, texts.end()) << name;
        // Only the left edge is compared: a continuation at the margin or under another column
        // would differ in x.
        EXPECT_NEAR(next->x, first->x, 0.001) << name << ": " << next->text.toStdString();
    }
}

TEST_F(FabRowsTest, ACutListRowKeepsItsColourHeadingAndLabelCodeOnItsPage) {
    // The sample's last branch line opens a colour group near the foot of the first page.
    const auto scans = [](const ReportPage& page) {
        // Counts the marks that hold bars, which are a kind of their own among the page's marks
        // and do not appear in its text.
        int codes = 0;
        for (const PageMark& mark : page.Marks())
            codes += std::holds_alternative<BarsMark>(mark) ? 1 : 0;
        return codes;
    };
    const ReportDocument document = ComposeFabReport(db, job, {.sections = {.lines = true}});
    for (const ReportPage& page : document.pages) {
        const QStringList lines = LinesOf(page);
        // A row starts with a label of one letter and digits, followed by a count, such as
        // "A1|12|". Headings do not have that form.
        const qsizetype rows = lines.filter(QRegularExpression(R"(^[A-Z]\d+\|\d+\|)")).size();
        // Each row prints its label's code under it, and no page is left with headings only.
        EXPECT_GT(rows, 0) << lines.join("\n").toStdString();
        // Equal counts on each page mean that no row was parted from its code by a page break.
        EXPECT_EQ(scans(page), rows) << lines.join("\n").toStdString();
    }
    const QStringList last = LinesOf(document.pages.back());
    EXPECT_THAT(Std(last), Contains("Color code = GREEN        Sch 40 Pipe"));
}

TEST_F(FabRowsTest, AWeldedPieceWithoutALengthLeavesNoPageEmptyWhenEachPipeHasAPageOfItsOwn) {
    // The first piece of the list has lost its length, and is passed over.
    job.Execute("UPDATE Line SET Inches = 0 WHERE ID = 18");
    const ReportDocument document = ComposeFabReport(db, job, {.sections = {.welded = true}, .pipeEachPage = true});
    ASSERT_FALSE(document.pages.empty());
    for (const ReportPage& page : document.pages) {
        const QStringList lines = LinesOf(page);
        // Exactly one piece heading on a page rules out both an empty page for the piece passed
        // over and two pieces sharing one.
        EXPECT_EQ(lines.filter(QRegularExpression(R"(^\w+    Quantity:\|)")).size(), 1)
            << lines.join("\n").toStdString();
    }
}

TEST_F(FabRowsTest, ASketchNamesTheOutletTheBranchWeldsInTheOutletsOwnFinish) {
    // Galvanized pipe takes black outlets, which this branch ships as other outlets.
    job.Execute("UPDATE Line SET PipeFinish = 'Galv', Finish = 'Galv' WHERE ID = 18");
    Prepare();
    // These two checks make sure of the starting point: the pipe is galvanized while its outlets
    // are black. If both had one finish, the test could not tell which of them the lookup used.
    ASSERT_EQ(job.QueryFirst("SELECT PipeFinish FROM Line WHERE ID = 18").value().Trimmed("PipeFinish"), "Galv");
    ASSERT_EQ(job.QueryFirst("SELECT OutletFinish FROM Outlets WHERE LineID = 18").value().Trimmed("OutletFinish"),
              "Black");
    // Looks up the list number of a black 4 x 2 outlet by abbreviation, so the mapping below joins
    // two numbers the catalogue really has.
    const auto listNo = [&](const char* abbr) {
        return db.ListNos().GetItemListNo({.abbr = abbr, .size1 = "4", .size2 = "2", .finish = "Black"});
    };
    EditCatalogue(
        QString("INSERT INTO MappedListno (ListNo, ListNo2) VALUES ('%1', '%2')").arg(listNo("POL"), listNo("UOL")));
    // Chosen before composing, as the sketch names its outlets for the current branch.
    context.job.currentBranchIndex = 3;
    const ReportDocument document = Compose({});
    ASSERT_FALSE(document.pages.empty());
    const QStringList lines = LinesOf(document.pages[0]);
    const qsizetype main = lines.indexOf(QRegularExpression("^M1 .*"));
    ASSERT_GE(main, 0);
    // The outlets stand two lines below the piece's title, and each of the three has to carry the
    // mapped abbreviation. A position past the end gives an empty text, which fails the
    // comparison.
    EXPECT_EQ(lines.value(main + 2), "2|UOL|(Up)|2|UOL|(Up)|2|UOL|(Up)") << Text(document.pages[0]);
}

}  // namespace
}  // namespace korvel
