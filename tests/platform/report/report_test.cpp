/*
 * Checks the way from a ReportDefinition through ComposeReport to a document of pages, and from
 * there to a PDF, a printer or the preview. Positions are in inches from the top left corner of
 * the page, and a text's y is its baseline. The first tests read texts and marks straight from the
 * composed pages. The later ones write a file and read it back with pdftotext, pdftoppm or a code
 * reader, so they also cover what the drawing code makes of those marks. Many of them share one
 * tally whose layout fixes the numbers that they expect, so a change to its header, font or tabs
 * reaches them all.
 */
#include "platform/report/report.h"

#include <gmock/gmock.h>

#include <QPrinter>
#include <QRegularExpression>

#include "kit/code_reader.h"
#include "kit/failing_writes.h"
#include "kit/scratch_folder.h"
#include "kit/ui/driver.h"
#include "kit/ui/printed.h"
#include "platform/report/barcode.h"
#include "platform/report/outputs.h"
#include "platform/report/row_loop.h"
#include "platform/report/typefaces.h"
#include "platform/system/processes.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// A tolerance in inches, for positions and widths on composed pages. Those read back from a PDF
// are allowed a little more.
constexpr double kClose = 0.002;
/// Courier New at 12 points.
constexpr double kLetterWidth = 0.1;

// Hands back the first page only. Checks written inside the callback run too, because composing
// the report calls it.
ReportPage PageOf(std::function<void(Report&)> print) {
    return ComposeReport({.title = "Test", .print = std::move(print)}).pages.at(0);
}

// The rows use the font and tabs that the header sets. From the left edge at 0.5 the cells span
// 0.5 to 1.5, 1.5 to 4.5 (centred on 3) and 4.5 to 6.5 (flush right). The first row stands at 1
// inch and the others follow 1/6 apart, so 57 fit on a page: the last is at 10.33, and the next
// would meet the footer at 10.5.
ReportDefinition Tally(int rows) {
    return {.title = "Pipe Tally",
            .print =
                [rows](Report& report) {
                    for (int row = 1; row <= rows; ++row) {
                        report.PrintCells({QString("Row%1").arg(row), "Tee fitting", "21-0"});
                        report.NewLine();
                    }
                },
            .header =
                [](Report& report) {
                    report.SetFont("Arial", 12);
                    report.SetTabs({{1}, {3, Justify::Center}, {2, Justify::Right}});
                    report.Print("Tally");
                    report.NewLine(2);
                },
            .footer =
                [](Report& report) {
                    report.SetFont("Arial", 6);
                    report.PrintFooter(QString("Page%1").arg(report.PageNumber()), Justify::Right);
                    report.NewLine();
                }};
}

/// Each word's box in inches, by "page:word".
std::map<QString, QRectF> WordsOfPdf(const QString& local) {
    // The piece before the first "<page " is only the preamble, so the index of each later piece
    // is its page number, counted from 1.
    const QStringList pages = QString(RunProcess({"pdftotext", {"-bbox", local, "-"}}).output).split("<page ");
    const QRegularExpression word(R"re(xMin="(.*?)" yMin="(.*?)" xMax="(.*?)" yMax="(.*?)">(.*?)<)re");
    std::map<QString, QRectF> words;
    for (int page = 1; page < pages.size(); ++page) {
        for (const auto& found : word.globalMatch(pages[page])) {
            // The program reports points, 72 to the inch.
            const auto at = [&](int part) { return found.captured(part).toDouble() / 72; };
            // A repeated word keeps its first box, as emplace does not overwrite. On a page of the
            // tally "21-0" is therefore the one in the top row.
            words.emplace(QString("%1:%2").arg(page).arg(found.captured(5)),
                          QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4))));
        }
    }
    return words;
}

TEST(Report, MeasuresTextByTheFontsPublishedWidths) {
    PageOf([](Report& report) {
        report.SetFont("Arial", 72);
        // At 72 points the em is one inch, so the widths in ems are inches as well. The sum leaves
        // no room for kerning between A and V, which would make the text narrower.
        EXPECT_NEAR(report.TextWidth("AVi1"), 0.667 + 0.667 + 0.222 + 0.556, kClose);
        report.font.bold = true;
        EXPECT_NEAR(report.TextWidth("i"), 0.278, kClose);
        report.SetFont("Courier New", 12);
        EXPECT_NEAR(report.TextWidth("Wi 1"), 4 * kLetterWidth, kClose);
    });
}

TEST(Report, JustifiesAndCutsCellsButNotPlainText) {
    const ReportPage page = PageOf([](Report& report) {
        report.SetFont("Courier New", 12);
        // A letter is 0.1 wide here. The first cell, 0.55 wide, holds five letters of "Coupling".
        // The second ends at 2.05, so "12" starts at 1.85. The third is placed at 4.0, and "EA"
        // centred in it starts at 4.4. "more" has no tab left and follows at once, at 4.6.
        report.SetTabs({{0.55}, {1, Justify::Right}, {1, Justify::Center, 4.0}});
        report.SaveTabs(2);
        report.PrintCells({"Coupling", "12", "EA", "more"});
        report.NewLine();
        report.ClearTabs();
        report.RestoreTabs(2);
        // Plain text runs on past its cell and ignores justification. Each tab goes to the next
        // cell in order, even if the text has already passed it: the first leads to 0.5, and two
        // more lead to the third cell at 4, where "Bin" starts at the left.
        report.Print("\tGrooved coupling\t\tBin");
        report.NewLine();
        // The last two numbers are the left and right edges, so a line holds ten letters. "Weld
        // all outlets" breaks at a blank, and the fifteen letters of the last word are split after
        // the tenth. The empty line between them does not show up among the lines read back.
        report.PrintBlock("Weld all outlets\r\n\r\nUnbreakableword", 2, 3.05);
    });
    EXPECT_THAT(LinesOf(page),
                ElementsAre("Coupl|12|EA|more", "Grooved coupling|Bin", "Weld all", "outlets", "Unbreakabl", "eword"));
    const std::pair<const char*, double> starts[] = {{"Coupl", 0.5},   {"12", 1.85}, {"EA", 4.4}, {"more", 4.6},
                                                     {"Grooved", 0.5}, {"Bin", 4},   {"Weld", 2}};
    for (const auto& [text, x] : starts)
        EXPECT_NEAR(Printed(page, text).x, x, kClose) << text;
    EXPECT_NEAR(Printed(page, "Bin").y - Printed(page, "EA").y, 1.0 / 6, kClose);
}

TEST(Report, BreaksPagesAboveTheFooterAndLosesNoRow) {
    // 130 rows fill two pages of 57 and leave 16 for the third.
    const ReportDocument document = ComposeReport(Tally(130));
    ASSERT_EQ(document.pages.size(), 3u);
    int row = 0, number = 0;
    for (const ReportPage& page : document.pages) {
        // With the header and footer taken off, only rows may remain. The row counter runs on
        // across pages, so a row that is lost, doubled or out of order fails at once.
        QStringList lines = LinesOf(page);
        EXPECT_EQ(lines.takeFirst(), "Tally");
        EXPECT_EQ(lines.takeLast(), QString("Page%1").arg(++number));
        for (const QString& line : lines)
            EXPECT_EQ(line, QString("Row%1|Tee fitting|21-0").arg(++row));
    }
    EXPECT_EQ(row, 130);

    ReportDefinition headless = Tally(70);
    // With no header to set a font, the rows of the second page must come back to the default size
    // of 10, although the footer of the first has just used 6.
    headless.header = {};
    EXPECT_EQ(Printed(ComposeReport(headless).pages.at(1), "Row").font.size, 10) << "The footer's font leaked.";
}

TEST(Report, ASectionThatFillsItsPageLeavesNoEmptyOne) {
    // Exactly one full page. The line feed after row 57 already opens the second page, hence two
    // pages. The NewPage that follows in the longer report finds nothing there but the header, and
    // must stay on that page.
    ReportDefinition definition = Tally(57);
    ASSERT_EQ(ComposeReport(definition).pages.size(), 2u);
    definition.print = [section = definition.print](Report& report) {
        section(report);
        report.NewPage();
        report.Print("Mains");
    };
    EXPECT_THAT(LinesOf(ComposeReport(definition).pages.back()), ElementsAre("Tally", "Mains", "Page2"));
}

TEST(Report, AHeaderMayBeginANewPageButNotForever) {
    ReportDefinition definition = Tally(1);
    // On page 1 the header itself moves on, so that page keeps just its footer. On page 2 it
    // prints without a line feed, which puts "Top" on the same line as the first row.
    definition.header = [](Report& report) { report.PageNumber() == 1 ? report.NewPage() : report.Print("Top"); };
    const ReportDocument document = ComposeReport(definition);
    EXPECT_THAT(LinesOf(document.pages.at(0)), ElementsAre("Page1"));
    EXPECT_THAT(LinesOf(document.pages.at(1)), ElementsAre("Top|Row1|Tee fitting|21-0", "Page2"));

    // Each new page calls the header again, which asks for another page. This has to end in an
    // Error instead of going on without end.
    definition.header = [](Report& report) { report.NewPage(); };
    EXPECT_THROW(ComposeReport(definition), Error);
}

/// A mark as a line of text, every measure in full.
QString Described(const PageMark& mark) {
    // Seventeen significant digits tell any two doubles apart, so a mark stored with less
    // precision would show. It is also why 1.1 reads 1.1000000000000001.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    const auto box = [&](const QRectF& box) {
        return number(box.x()) + "," + number(box.y()) + "," + number(box.width()) + "," + number(box.height());
    };
    const auto pen = [&](const ReportPen& pen) {
        return QString("pen %1%2 %3").arg(pen.width).arg(pen.dotted ? " dotted" : "").arg(pen.color.name());
    };
    if (const auto* text = std::get_if<TextMark>(&mark)) {
        const ReportFont& font = text->font;
        return QString("text %1 at %2,%3 in %4 %5%6%7 %8 turned %9 on %10")
            .arg(text->text, number(text->x), number(text->y), font.name, number(font.size), font.bold ? " bold" : "",
                 font.underline ? " underlined" : "", font.color.name())
            .arg(font.rotation)
            .arg(font.background ? font.background->name() : "nothing");
    }
    if (const auto* line = std::get_if<LineMark>(&mark)) {
        QStringList points;
        for (const QPointF& point : line->points)
            points << number(point.x()) + "," + number(point.y());
        return "line " + points.join(' ') + " " + pen(line->pen);
    }
    if (const auto* shape = std::get_if<ShapeMark>(&mark))
        return QString(shape->kind == ShapeMark::Kind::Ellipse ? "ellipse " : "rectangle ") + box(shape->box) + " " +
               (shape->outline ? pen(*shape->outline) : "unoutlined") + " " +
               (shape->fill ? shape->fill->name() : "unfilled");
    if (const auto* bitmap = std::get_if<BitmapMark>(&mark))
        return QString("bitmap %1x%2 in ").arg(bitmap->image.width()).arg(bitmap->image.height()) + box(bitmap->box);
    // The last kind left. std::get throws on any other, so a new kind of mark must get its branch
    // above this line.
    const auto& bars = std::get<BarsMark>(mark);
    QStringList boxes;
    for (const QRectF& each : bars.boxes)
        boxes << box(each);
    return "bars " + boxes.join(' ') + " " + bars.fill.name();
}

TEST(Report, AFinishedPageGivesBackEveryMarkAsDrawn) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const auto draw = [&](Report& report) {
        report.SetFont("Arial", 11);
        report.PrintAt(1.1, "Coupling");
        report.font.bold = report.font.underline = true;
        report.font.color = Qt::red;
        report.font.background = Qt::yellow;
        report.font.rotation = 90;
        report.PrintAt(2.3, "Ø 2½ ✓");
        // Setting the font also clears bold, underline, colours and rotation. The expected text
        // for "Tee" relies on it.
        report.SetFont("Arial", 11);
        // The sum is 0.30000000000000004 as a double, not 0.3, and has to come back with its last
        // digit.
        report.PrintAt(0.1 + 0.2, "Tee");
        report.pen = {.width = 6, .dotted = true, .color = Qt::blue};
        report.DrawLine(0.5, 1.0 / 3, 8, 1.0 / 3);
        report.pen = {};
        report.DrawPolyline(QPolygonF({{1, 2}, {3, 4}, {5, 1.0 / 7}}));
        // Centre and radius become a box: 4 - 0.25 and 5 - 0.25 give its corner, and each side is
        // 0.5.
        report.DrawRing({4, 5}, 0.25);
        report.FillRectangle({1, 6, 2, 0.5}, Qt::cyan);
        // The two numbers are the size of one pixel in 600ths of an inch. Three pixels of 300 make
        // 1.5 inches across, and two of 600 make 2 inches down.
        report.DrawBitmap({2, 7}, 300, 600, picture);
        report.FillRectangles({{1, 8, 0.01, 0.5}, {1.02, 8, 0.03, 0.5}}, Qt::black);
        report.NewPage();
        report.PrintAt(1, "Page two");
    };
    const ReportDocument document = ComposeReport({.title = "Marks", .print = draw});
    ASSERT_EQ(document.pages.size(), 2u);
    QStringList marks;
    for (const PageMark& mark : document.pages[0].Marks())
        marks << Described(mark);
    // The first line of a page stands one 12-point line below the top margin of 0.5, though the
    // font in use has 11 points.
    const QString y = QString::number(0.5 + 1.0 / 6, 'g', 17);
    EXPECT_THAT(
        marks, ElementsAre("text Coupling at 1.1000000000000001," + y + " in Arial 11 #000000 turned 0 on nothing",
                           "text Ø 2½ ✓ at 2.2999999999999998," + y +
                               " in Arial 11 bold underlined #ff0000 turned 90 on #ffff00",
                           "text Tee at 0.30000000000000004," + y + " in Arial 11 #000000 turned 0 on nothing",
                           "line 0.5,0.33333333333333331 8,0.33333333333333331 pen 6 dotted #0000ff",
                           "line 1,2 3,4 5,0.14285714285714285 pen 1 #000000",
                           "ellipse 3.75,4.75,0.5,0.5 pen 1 #000000 unfilled", "rectangle 1,6,2,0.5 unoutlined #00ffff",
                           "bitmap 3x2 in 2,7,1.5,2", "bars 1,8,0.01,0.5 1.02,8,0.029999999999999999,0.5 #000000"));
    // The description gives only the bitmap's size, so its pixels are compared here. It is the
    // eighth mark drawn.
    EXPECT_EQ(std::get<BitmapMark>(document.pages[0].Marks()[7]).image, picture);
    EXPECT_THAT(LinesOf(document.pages[1]), ElementsAre("Page two"));
}

TEST(RowLoop, RunsOnceOnNoRowsAndGoesOnIntoASecondSource) {
    QStringList rows, second{"Nipple", "Tee"}, printed;
    // The body runs before rowAfter is first asked, so an empty source still prints its "No data"
    // line. rowAfter then finds nothing left and swaps in the second source. After "Tee" it swaps
    // again, but the second source is empty by now, and the loop ends.
    RowLoop{.rowPrint = [&](bool first) { printed << (first ? "*" : "") + rows.value(0, "No data"); },
            .rowAfter =
                [&] {
                    rows = rows.size() > 1 ? rows.mid(1) : std::exchange(second, {});
                    return !rows.isEmpty();
                }}
        .Run();
    EXPECT_THAT(printed, ElementsAre("*No data", "Nipple", "Tee"));
}

TEST(ReportPdf, HasItsWordsWhereTheyWerePut) {
    const ScratchFolder folder;
    WritePdf(ComposeReport(Tally(130)), folder.Path("Tally.pdf"));
    const auto words = WordsOfPdf(folder.Local("Tally.pdf"));
    EXPECT_NEAR(words.at("1:Row1").left(), 0.5, 0.005);
    // The three cells end, centre and start where the tabs put them: 6.5 is the right edge of the
    // last cell, and 3 the middle of the second.
    EXPECT_NEAR(words.at("2:21-0").right(), 6.5, 0.005);
    EXPECT_NEAR((words.at("3:Tee") | words.at("3:fitting")).center().x(), 3, 0.005);
    EXPECT_NEAR(words.at("3:Page3").right(), 8, 0.005);
    // A word's box reaches a fifth of the font's size below the baseline.
    EXPECT_NEAR(words.at("2:Row58").bottom(), 1 + 0.212 / 6, 0.01);
    // The footer's baseline is at 10.5. Its 6 points are 1/12 inch, of which 0.212 lies below the
    // baseline.
    EXPECT_NEAR(words.at("3:Page3").bottom(), 10.5 + 0.212 / 12, 0.01);
}

TEST(ReportPdf, KeepsLettersThatTheReportFontLacks) {
    const ScratchFolder folder;
    const auto draw = [](Report& report) {
        report.SetFont("Arial", 12);
        report.PrintAt(1, "Cut ✓ 2½");
        report.NewLine();
        report.PrintAt(1, "Ø 2½ grooved");
    };
    WritePdf(ComposeReport({.title = "Marks", .print = draw}), folder.Path("Marks.pdf"));
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Marks.pdf"), "-"}}).output;
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Cut ✓ 2½"));
    const auto words = WordsOfPdf(folder.Local("Marks.pdf"));
    // Both lines start at the same place, whether the font has every letter or another font fills one in.
    EXPECT_NEAR(words.at("1:Cut").left(), 1, 0.005);
    // Ties the PDF to the measuring code: the distance between the two words on paper must equal
    // the width that WidthOfText gives for the text between their starts.
    EXPECT_NEAR(words.at("1:grooved").left() - words.at("1:Ø").left(),
                WidthOfText("Ø 2½ ", {.name = "Arial", .size = 12}), 0.005);
}

TEST(ReportPdf, DrawsShapesBitmapsAndTurnedTextOnALandscapePage) {
    const ScratchFolder folder;
    const auto draw = [](Report& report) {
        // Also in 600ths of an inch, so the line is 0.1 thick and covers 0.95 to 1.05.
        report.pen.width = 60;
        report.DrawLine(1, 1, 10, 1);
        report.DrawRing({5, 1}, 0.5, Qt::white);
        report.FillRectangle({1, 3, 1, 1}, Qt::blue);
        QImage bars(2, 1, QImage::Format_RGB32);
        bars.fill(Qt::red);
        report.DrawBitmap({3, 3}, 300, 600, bars);
        report.SetFont("Arial", 16);
        report.font.color = Qt::white;
        report.font.background = Qt::black;
        report.y = 6;
        report.PrintAt(1, "12");
        report.SetFont("Arial", 10);
        report.font.rotation = 90;
        report.y = 7;
        report.PrintAt(9, "Upwards");
    };
    WritePdf(ComposeReport({.title = "Sketch", .landscape = true, .print = draw}), folder.Path("Sketch.pdf"));
    // Given no output name, pdftoppm writes the image to its standard output. At 100 dots per inch
    // a pixel is a hundredth of an inch, and the landscape page measures 1100 by 850.
    const QImage page = QImage::fromData(RunProcess({"pdftoppm", {"-r", "100", folder.Local("Sketch.pdf")}}).output);
    ASSERT_EQ(page.size(), QSize(1100, 850));
    // The line is black at 1.03 and gone at 1.08. The ring, drawn later, hides it with its white
    // filling at the centre and shows its own edge half an inch below. The red bitmap, two pixels
    // of half an inch, ends at 4. The black background of the "12" reaches down to the baseline at
    // 6 but not to 6.03.
    const std::pair<QPoint, QColor> spots[] = {{{900, 103}, Qt::black},
                                               {{900, 108}, Qt::white},
                                               {{500, 100}, Qt::white},
                                               {{500, 150}, Qt::black},
                                               {{150, 350}, Qt::blue},
                                               {{395, 395}, Qt::red},
                                               {{405, 395}, Qt::white},
                                               // A quantity stands out in white on black.
                                               {{101, 599}, Qt::black},
                                               {{101, 603}, Qt::white}};
    for (const auto& [spot, color] : spots)
        EXPECT_EQ(page.pixel(spot), color.rgb()) << spot.x() << ", " << spot.y();
    const QRectF turned = WordsOfPdf(folder.Local("Sketch.pdf")).at("1:Upwards");
    // Text turned by 90 degrees starts at its y and runs up the page, so its box ends at 7 and
    // reaches well above it.
    EXPECT_NEAR(turned.bottom(), 7, 0.01);
    EXPECT_LT(turned.top(), 6.6);
}

TEST(ReportPdf, DrawsCodesThatAScannerReads) {
    // Eight times 16 digits and 8 more make 136, an even number. The seventh digit appended below
    // makes the count odd.
    const QString longCode = QString("0305062300000000").repeated(8) + "21120030";
    const QString oddDigits = longCode + "7";
    const auto draw = [&](Report& report) {
        DrawBarcode(report, {0.5, 1}, {1.0 / 150, 0.1}, *EncodeBarcode(BarcodeKind::Code128, "Job 4711-A"));
        DrawBarcode(report, {0.5, 2}, {1.0 / 150, 1.0 / 150}, *EncodeBarcode(BarcodeKind::QrCode, longCode));
        // Code 128 spends 11 modules on a symbol, here one for each digit. With start, check and
        // stop that is 1,531 modules: 7.7 inches at 1/200, but 10.2 at 1/150, wider than the page.
        DrawBarcode(report, {0.3, 3}, {1.0 / 200, 0.1}, *EncodeBarcode(BarcodeKind::Code128, longCode));
        // Digits in pairs, an odd last one on its own, at half the width.
        DrawBarcode(report, {0.3, 4}, {1.0 / 150, 0.1}, *EncodeBarcode(BarcodeKind::Code128Digits, oddDigits));
    };
    const ScratchFolder folder;
    WritePdf(ComposeReport({.title = "Codes", .print = draw}), folder.Path("Codes.pdf"));
    EXPECT_THAT(CodesOfPdf(folder.Local("Codes.pdf")), ElementsAre("CODE-128:" + longCode, "CODE-128:" + oddDigits,
                                                                   "CODE-128:Job 4711-A", "QR-Code:" + longCode));
    // Pairs need 68 symbols instead of 136. The start, check and stop symbols stay the same, so
    // the width comes to slightly more than half.
    EXPECT_LT(EncodeBarcode(BarcodeKind::Code128Digits, longCode)->size.width(),
              EncodeBarcode(BarcodeKind::Code128, longCode)->size.width() * 0.55);
    // Text that a kind cannot hold yields no code at all: a letter or hyphen among digits only, a
    // letter outside ASCII, or nothing to encode. The calls above may dereference the result
    // because their texts fit.
    EXPECT_EQ(EncodeBarcode(BarcodeKind::Code128Digits, "4711-A"), std::nullopt);
    EXPECT_EQ(EncodeBarcode(BarcodeKind::Code128, "Größe"), std::nullopt);
    EXPECT_EQ(EncodeBarcode(BarcodeKind::QrCode, ""), std::nullopt);
}

TEST(ReportPdf, LeavesTheEarlierFileWhenItCannotBeWritten) {
    const ScratchFolder folder;
    const ReportDocument document = ComposeReport(Tally(3));
    // Requiring more than 0 keeps the test from passing when no write was made to fail. The check
    // also lists the folder, so a half-written temporary file left beside the earlier one would be
    // noticed.
    EXPECT_GT(FailEachWrite({.prepare = [&] { folder.Write("Tally.pdf", "earlier"); },
                             .run = [&] { WritePdf(document, folder.Path("Tally.pdf")); },
                             .check =
                                 [&] {
                                     EXPECT_EQ(folder.Read("Tally.pdf"), "earlier");
                                     EXPECT_THAT(folder.Files(), ElementsAre("Tally.pdf"));
                                 }}),
              0);
    EXPECT_THROW(WritePdf(document, folder.Path("Gone\\Tally.pdf")), Error);
}

TEST(ReportPrinter, GetsTheChosenPagesAtTheSamePlaces) {
    const ScratchFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(folder.Local("Printed.pdf"));
    // Pages count from 1. The chosen page becomes the first of the output, so Row58 is looked up
    // on page 1, and a second page must not exist.
    printer.setFromTo(2, 2);
    PrintOn(printer, ComposeReport(Tally(130)));
    const auto words = WordsOfPdf(folder.Local("Printed.pdf"));
    EXPECT_NEAR(words.at("1:Row58").left(), 0.5, 0.005);
    EXPECT_FALSE(words.contains("2:Tally"));

    // The folder does not exist, so the printer cannot open its output, and PrintOn has to turn
    // that into an Error.
    printer.setOutputFileName(folder.Local("Gone\\Printed.pdf"));
    EXPECT_THROW(PrintOn(printer, ComposeReport(Tally(130))), Error);
}

TEST(ReportPreview, TurnsPagesAndKeepsItsPlaceWhenZoomed) {
    // Must be set up before ShowPreview, which returns only when the window is closed. The steps
    // run while it is open, and the click on btnClose at their end is what lets the test go on.
    const WhenModal preview("frmPreview", [](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblPage"), "Page 1 of 3");
        Click(window, "btnNext");
        // The key goes to the control that has the focus. One step down in the list sets the zoom
        // to 100%, and the page label must still say 2 afterwards.
        Find(window, "cboZoom").setFocus();
        Type("{Down}");
        EXPECT_EQ(TextOf(window, "cboZoom"), "100%");
        EXPECT_EQ(TextOf(window, "lblPage"), "Page 2 of 3");
        Screenshot(window, "report_preview");
        Click(window, "btnClose");
    });
    ShowPreview(ComposeReport(Tally(130)), "Tally Report", nullptr);
}

}  // namespace
}  // namespace korvel
