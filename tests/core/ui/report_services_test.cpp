/*
 * Tests how report cells fit text into a column and how a report becomes a PDF file. Row composes
 * a small page with one test cell and a neighbour, and the checks read the printed marks back from
 * it. Text is first shrunk, then wrapped or cut, and a cut may raise a warning whose state lives
 * in the context. The PDF test checks that a failed output neither touches the old file nor asks
 * the main window to open it.
 */
#include <gmock/gmock.h>

#include "core/output_state.h"
#include "core/report_options.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "kit/installation.h"
#include "kit/ui/printed.h"
#include "platform/system/file_hold.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ReportServicesTest : public testing::Test, public Installation {
protected:
    ReportServicesTest() : Installation(Files::None) {}

    /// The text goes into the second column, which holds ten letters of 12-point type.
    ReportPage Row(const QString& text, bool wrap = true, double size = 12) {
        // Shrinking must not leak: Bin 7, printed next, is back at the full size.
        // ReportPrintContinuation prints the lines that wrapping left over and brings
        // wrapLineCount down to 0.
        const auto print = [&](Report& report) {
            ReportCells cells(context, report);
            report.SetFont("Courier New", size);
            // The column is 1.01 inches or 72.72 points wide, and a Courier letter takes 0.6 of
            // its size. That holds 10 letters at 12 points, 12 at 10, and 24 at 5.
            report.SetTabs({{1}, {1.01}, {1}, {0.1}});
            if (wrap)
                cells.wrapLineCount = cells.ReportPrintLeftAfter(1, text);
            else
                cells.ReportPrintCenterAfter(1, text);
            cells.ReportPrintLnAfter(1, "Bin 7");
            report.NewLine();
            cells.ReportPrintContinuation(2);
            EXPECT_EQ(cells.wrapLineCount, 0);
            EXPECT_EQ(report.font.size, size);
        };
        return ComposeReport({.title = "Row", .print = print}).pages.at(0);
    }
};

TEST_F(ReportServicesTest, ShrinksACellAndThenWrapsItUnderItself) {
    // Keeps the warning about cut cells quiet, since the last case below is cut.
    context.report.warnDefaultPrinter = false;
    const struct {
        QString text;
        double size;
        QStringList lines;
    } cases[] = {
        {"Tee 2 x 1", 12, {"Tee 2 x 1|Bin 7"}},
        {" ABC \r\nDEF", 12, {"ABC|Bin 7"}},
        {"Reducing tee", 10, {"Reducing tee|Bin 7"}},
        {"Grooved reducing coupler", 5, {"Grooved reducing coupler|Bin 7"}},
        {"Grooved tee with one threaded outlet", 11, {"Grooved tee|Bin 7", "with one", "threaded", "outlet"}},
        {"Cap 1234567890ABCDEFGHIJKLMNO", 11, {"Cap|Bin 7", "1234567890A", "BCDEFGHIJKL", "MNO"}},
        {"1234567890ABCDEFGHIJKLMNO", 9, {"1234567890ABC|Bin 7"}},
    };
    // The 36 letters of the longest tee exceed the 24 that fit at 5 points, so it wraps at 11
    // points, 11 letters to a line. Cap leaves a word of 25 letters, split into 11, 11 and 3. The
    // same word without Cap has no blank to wrap at and is cut to 13 letters at 9 points.
    for (const auto& [text, size, lines] : cases) {
        const ReportPage page = Row(text);
        EXPECT_EQ(LinesOf(page), lines);
        for (const TextMark& mark : page.Texts()) {
            EXPECT_EQ(mark.font.size, mark.text == "Bin 7" ? 12 : size) << qPrintable(text);
            EXPECT_NEAR(mark.x, mark.text == "Bin 7" ? 3.51 : 1.5, 0.001) << qPrintable(text);
        }
    }
}

TEST_F(ReportServicesTest, SmallTypeShrinksNoFurtherThanCanBeReadAndIsThenCut) {
    context.report.warnDefaultPrinter = false;
    const QString text = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const struct {
        double size;
        double printedSize;
        QString printed;
    } cases[] = {
        {7, 5, text.left(24)},
        {4, 4, text.left(30)},
    };
    // Shrinking stops at 5 points, where 24 letters fit. Type that starts at 4 is not enlarged to
    // that limit but stays, with room for 30.
    for (const auto& [size, printedSize, printed] : cases) {
        const TextMark cell = Row(text, false, size).Texts().at(0);
        EXPECT_EQ(cell.font.size, printedSize) << size;
        EXPECT_EQ(cell.text, printed) << size;
    }
}

TEST_F(ReportServicesTest, WarnsOnceOfACellThatWasCut) {
    for (const Answer discontinue : {Answer::No, Answer::Yes}) {
        context.output.RearmTruncationWarning();
        prompts.Expect("Discontinue future warnings permanently?", discontinue)
            .Expect("(e.g. Grooved tee with one threaded outlet)")
            .Expect("You will need to restart Korvel");
        EXPECT_THAT(LinesOf(Row("Grooved tee with one threaded outlet", false)),
                    ElementsAre("Grooved tee with one thr|Bin 7"));
        // Cut as well, but it raises no second prompt, because the warning has been given since it
        // was rearmed. Only the answer Yes switches it off for good.
        Row("1234567890ABCDEFGHIJKLMNO");
        prompts.Verify();
        EXPECT_EQ(context.report.warnDefaultPrinter, discontinue == Answer::No);
    }
}

TEST_F(ReportServicesTest, OpensOnlyAPdfThatWasWrittenWhole) {
    const QString path = folder.Write("Mill.pdf", "earlier");
    prompts.Expect("The job is damaged.");
    EXPECT_FALSE(
        OutputToPdf(context, {.title = "", .print = [](Report&) { throw Error("The job is damaged."); }}, path));
    {
        // Stands for a program that still shows the file. The hold ends with this block, so the
        // last output can replace the file.
        const FileHold reader(path);
        prompts.Expect("Please close application using: " + LocalPath(path));
        EXPECT_FALSE(OutputToPdf(context, {}, path));
    }
    EXPECT_EQ(folder.Read("Mill.pdf"), "earlier");
    EXPECT_THAT(MainMessages(), IsEmpty());

    EXPECT_TRUE(OutputToPdf(context, {}, path));
    EXPECT_TRUE(folder.Read("Mill.pdf").startsWith("%PDF"));
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::OpenReportPdf));
    EXPECT_EQ(context.output.reportPdfFile, path);
}

}  // namespace
}  // namespace korvel
