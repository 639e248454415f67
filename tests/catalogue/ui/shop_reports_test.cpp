/*
 * Composes the pieces per hour, labour and burden reports over a small catalogue and checks what
 * reaches the reader: the warning about cut cells, the printed words, the date on the page, and
 * the message when a workbook cannot be saved. The fixture leaves one rate row in PPH and one in
 * LaborCost, and tests that need a second item add it themselves. Expected prompts are queued
 * before the action that raises them and verified after it.
 */
#include "catalogue/ui/shop_reports.h"

#include "catalogue/shop/burden_rates.h"
#include "catalogue/ui/burden_report.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/ui/report_output.h"
#include "data/catalogue/catalogue.h"
#include "kit/shop.h"
#include "kit/ui/printed.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

using testing::IsEmpty;

class ShopReportsTest : public ShopTest {
protected:
    // MIN picks the item rated here and MAX picks the one that tests add, so the two stay apart as
    // long as group 20 holds at least two items.
    void SetUp() override {
        labour = file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
        EditCatalogue(
            "DELETE FROM PPH; DELETE FROM LaborCost; INSERT INTO PPH (ListNo, PiecePerHour1, PiecePerHour3) "
            "VALUES ('" +
            labour + "', 12, 12); INSERT INTO LaborCost (ListNo, Base1, Cost1) VALUES ('" + labour + "', 5, 7)");
    }

    // The warehouse must be one that Branches holds, since the row found is dereferenced at once.
    Row Location(const QString& warehouse) { return *db.Tables().Find("Branches", "Warehouse", warehouse); }

    Connection& file = *db.Files().matl;
    QString labour;
};

TEST_F(ShopReportsTest, EachReportWarnsOnceOfTheCellsThatItCuts) {
    // Without a blank there is nowhere to wrap, so the text has to be cut.
    const QString unbroken(300, 'X');
    const QString other = file.Scalar("SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
    EditCatalogue("UPDATE Abbr SET [Desc] = '" + unbroken + "' WHERE PNGroupName = '20'; INSERT INTO PPH (ListNo, " +
                  "PiecePerHour1) VALUES ('" + other + "', 4); INSERT INTO LaborCost (ListNo, Cost1) VALUES ('" +
                  other + "', 3)");
    // Composing has to warn although the flag is already set.
    context.output.truncationWarned = true;  // by a report before
    const ShopExport choice{.locations = {Location("2567")}, .costsShown = true};
    for (const auto report : {PiecesPerHourReport, LabourReport}) {
        // The second run shows that answering No silences nothing later.
        for (int run = 1; run <= 2; ++run) {
            prompts.Expect("Discontinue future warnings permanently?", Answer::No)
                .Expect("(e.g. XXXX")
                .Expect("You will need to restart");
            ComposeReport(report(db, choice));
            // Verified inside the loop, so that a warning missing from one run cannot be made good
            // by the next.
            prompts.Verify();
        }
    }
}

/// "W001 W002 ... W200": words that a cell could break between, but a row has no room for the lines.
QString Words(const QString& letter) {
    QStringList words;
    // Padding gives every word four characters, so the text is 200 * 4 + 199 blanks = 999
    // characters long, and no word is part of another.
    for (int number = 1; number <= 200; ++number)
        words << letter + QString::number(number).rightJustified(3, '0');
    return words.join(' ');
}

TEST_F(ShopReportsTest, ACellTooLongEvenAtTheSmallestTypeIsCutToItsColumnAndWarnedOfOnce) {
    const QString other = file.Scalar("SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
    EditCatalogue("UPDATE Abbr SET [Desc] = '" + Words("W") + "' WHERE PNGroupName = '20';" +
                  "UPDATE Branches SET Name = '" + Words("N") + "' WHERE Warehouse IN ('2588', '2610');" +
                  "INSERT INTO PPH (ListNo, PiecePerHour1) VALUES ('" + other + "', 4);" +
                  "INSERT INTO LaborCost (ListNo, Cost1) VALUES ('" + other + "', 3)");
    const ShopExport choice{.locations = {Location("2567")}, .costsShown = true};
    // Read after the branch names are lengthened, so that the rows carry the long ones.
    const Rows branches = file.Query(BurdenPrintQuery("All", ""));
    // Each report: the words that fit at the smallest type, and the first that no longer does.
    const struct {
        const char* name;
        ReportDefinition report;
        QString kept;
        // For the burden report N013 to N019 are left unchecked: they may fall on either side of
        // the cut.
        QString cut;
    } reports[] = {{"pieces per hour", PiecesPerHourReport(db, choice), "W009", "W010"},
                   {"labour", LabourReport(db, choice), "W009", "W010"},
                   {"burden", BurdenReport(context, branches, ""), "N012", "N020"}};
    for (const auto& [name, report, kept, cut] : reports) {
        SCOPED_TRACE(name);
        // The reports share one output state, so the warning is armed again for each.
        context.output.RearmTruncationWarning();
        // The example quotes the start of the cut text: "W001 W002" for the first two reports,
        // "N001 N002" for burden.
        prompts.Expect("Discontinue future warnings permanently?", Answer::No)
            .Expect("(e.g. " + kept.left(1) + "001 " + kept.left(1) + "002")
            .Expect("You will need to restart");
        const QString path = folder.Path(QString(name) + ".pdf");
        ASSERT_TRUE(OutputToPdf(context, report, path));
        prompts.Verify();
        // The "-" makes pdftotext write to its standard output, which is what gets searched.
        const QString text = RunProcess({"pdftotext", {folder.Local(QString(name) + ".pdf"), "-"}}).output;
        EXPECT_TRUE(text.contains(kept)) << "shrunk rather than wrapped onto lines never printed\n" << text;
        EXPECT_FALSE(text.contains(cut)) << text;
    }
}

TEST_F(ShopReportsTest, EveryShopReportDatesItsPageAsTheBurdenReportDoesWhateverTheLanguageOfTheComputer) {
    // With 31 as the day, month and day cannot be mistaken for each other.
    clock.now = QDateTime(QDate(2026, 12, 31), QTime(9, 0));
    // A computer set up for German writes the day first and the year short, where a reader of the page expects
    // neither.
    const struct German {
        German() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~German() { QLocale::setDefault(before); }
        // Members are initialised before the constructor's body runs, so this holds the locale
        // from before the switch, and the destructor restores it even when an assertion ends the
        // test early.
        const QLocale before;
    } german;
    const ShopExport choice{.locations = {Location("2567")}, .costsShown = true};
    const Rows branches = file.Query(BurdenPrintQuery("All", ""));
    const struct {
        const char* name;
        ReportDefinition report;
    } reports[] = {{"pieces per hour", PiecesPerHourReport(db, choice)},
                   {"labour", LabourReport(db, choice)},
                   {"burden", BurdenReport(context, branches, "")}};
    for (const auto& [name, report] : reports) {
        SCOPED_TRACE(name);
        const ReportDocument document = ComposeReport(report);
        ASSERT_FALSE(document.pages.empty());
        EXPECT_NO_THROW(Printed(document.pages.front(), "12/31/2026")) << LinesOf(document.pages.front()).join('\n');
    }
}

TEST_F(ShopReportsTest, ALabourWorkbookThatCannotBeSavedIsToldAndCountsAsNotWritten) {
    const QString path = folder.Path("Labor.xls");
    prompts.Expect("Problem writing: " + LocalPath(path));
    {
        // Writing fails from the first write onwards, and the block confines the fault to the
        // save.
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        EXPECT_FALSE(WriteLabourWorkbook(db, {.locations = {Location("2567")}, .file = path, .costsShown = true}));
    }
    prompts.Verify();
    EXPECT_EQ(prompts.shown.back().caption, "Can not create file");
    // A failed save must not leave a partial workbook behind.
    EXPECT_FALSE(FileExists(path));
    EXPECT_THAT(MainMessages(), IsEmpty());
}

}  // namespace
}  // namespace korvel
