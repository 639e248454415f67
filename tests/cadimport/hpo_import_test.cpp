/*
 * Runs purchase order files through ConvertToJob with HpoImport as the reader and looks at what
 * comes out: the rows of MILL.job, the texts put to the user, or the absence of a job. Convert
 * writes its bytes to Order.HPO in the test's folder and converts that file, and Table then
 * queries the finished job through a connection of its own. Prompts are scripted before the
 * conversion that raises them, so the order of Expect and Convert matters. Orders come either from
 * the example Sample.HPO, often edited in memory, or from rows that Item lays out in the order's
 * fixed columns.
 */
#include "cadimport/hpo/hpo_import.h"

#include <QFile>

#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "core/context.h"
#include "core/roles.h"
#include "damaged_files.h"
#include "kit/shop.h"
#include "listing/job/job_session.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/resynch.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// Reads the file anew on each call, so a test may edit its copy freely. The open is checked with
// EXPECT because ASSERT needs a function that returns void; if it fails, the caller goes on with
// an empty order.
QByteArray Sample() {
    QFile file(QString(KORVEL_EXAMPLES) + "Sample.HPO");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class HpoImportTest : public ShopTest {
protected:
    HpoImportTest() { context.roles.adminMode = true; }

    // The source name and job name are the same on each call, so a second conversion in one test
    // meets the MILL.job of the first. The tests about replaced and preserved jobs depend on that.
    ConvertResult Convert(const QByteArray& source) {
        folder.Write("Order.HPO", source);
        const ConvertRequest request{.type = SourceType::Hpo,
                                     .jobFolder = folder.Path(),
                                     .jobName = "MILL",
                                     .sourceFolder = folder.Path(),
                                     .sourceName = "Order"};
        return ConvertToJob(db, request, host, {.reader = HpoImport});
    }

    // The connection is a temporary that closes before the rows are returned, so no open handle is
    // left on MILL.job when a test converts again or reads its bytes.
    Rows Table(const QString& sql) { return Connection(folder.Path("MILL.job"), OpenMode::ReadOnly).Query(sql); }

    PromptingHost host{context, {}};
};

TEST_F(HpoImportTest, StockItemsGoLooseAndTheOthersAreExtra) {
    // The Yes lets the import go on without the lines it names. With No, as a later test shows, no
    // job is made.
    prompts.Expect("These lines of the purchase order could not be read:", Answer::Yes);
    ASSERT_TRUE(Convert(Sample()).done);
    const QString unread = prompts.shown.back().text;
    EXPECT_TRUE(unread.contains("VALVE-Z") && unread.contains("BAD-QTY")) << unread.toStdString();

    const Row header = Table("SELECT * FROM JobHeader").at(0);
    EXPECT_EQ(header.Trimmed(JobHeader::PONumber), "PO-88123");
    EXPECT_EQ(header.Trimmed("Project Name"), "MILL CREEK SCHOOL");
    EXPECT_EQ(header.Trimmed(JobHeader::JobSourceCode), "HPO");
    // The order's two notes end up in one text: a blank line parts them and a line break closes
    // the last.
    EXPECT_EQ(header.Get(JobHeader::NonStock).ToText(), "Deliver before noon\r\n\r\nCall Anna on arrival\r\n");

    // Columns are joined with bars so that an empty one still shows as a place between two of
    // them.
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
        lines << line.Trimmed(Line::PipeCode) + "|" + line.Get(Line::Qty).ToText() + "|" + line.Trimmed(Line::Abbr) +
                     "|" + line.Trimmed(Line::ListNo) + "|" + line.Trimmed(Line::Size1) + "|" +
                     line.Trimmed(Line::Size2) + "|" + line.Trimmed(Line::Desc) + "|" + line.Trimmed(Line::Finish);
    // The first line holds just its list number and size, because the number alone identifies a
    // stock item. Its abbreviation is still empty here and reads EC once the job has been opened
    // and synchronised. The two lines without a list number carry the *HPO* mark and their own
    // description and finish.
    EXPECT_THAT(
        lines,
        ElementsAre("LOOSE ONLY|4||01-001-1-01-1-0020|2|||", "LOOSE ONLY|2|TC|01-001-3-01-1-20DD|2|2|CI TEE 2|Black",
                    "EXTRA ITEMS|2|*HPO*||2|1-1/2|TEE|Galvanized", "EXTRA ITEMS|3|*HPO*||||PAINT CAN|Black"));
    // One group for LOOSE ONLY and one for EXTRA ITEMS: lines share the group of their pipe code.
    EXPECT_EQ(Table("SELECT COUNT(*) AS N FROM PipeGroup").at(0).Get("N").ToInt(), 2);
    EXPECT_FALSE(FileExists(folder.Path("MILL_Errors.txt")));
    // Loose material goes out in the order of the purchase order.
    const Rows options = Table("SELECT ExportLooseSortorder FROM ReportOptions");
    ASSERT_EQ(options.size(), 1U);
    EXPECT_TRUE(options[0].Get("ExportLooseSortorder").ToBool());
}

TEST_F(HpoImportTest, IndentedLinesBeforeTheNotesAreNoNotes) {
    QByteArray order = Sample();
    // The heading text stands here indented under the total. Were it taken for the start of the
    // notes, "Freight extra" or the real heading would turn up in NonStock.
    order.replace("Total: 12 pieces\r\n", "Total: 12 pieces\r\n   Non-Stock\r\n   Freight extra\r\n");
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(order).done);
    EXPECT_EQ(Table("SELECT NonStock FROM JobHeader").at(0).Get(JobHeader::NonStock).ToText(),
              "Deliver before noon\r\n\r\nCall Anna on arrival\r\n");
}

TEST_F(HpoImportTest, AQuantityBeyondAnyCountIsNamedAndLeftOut) {
    QByteArray order = Sample();
    // Each quantity is exactly eight characters wide, as the column is, so the part number starts
    // where the reader looks for it. The texts nan and inf parse as floating point numbers, and
    // 1e300 is finite but far beyond an int, where a conversion would be undefined behaviour; a
    // check for "is a number" alone would let them through.
    for (const char* quantity : {"     nan", "     inf", "  1e300 ", "    -inf"})
        order.replace("\r\n==", "\r\n " + QByteArray(quantity) + "ODD-" + QByteArray(quantity).trimmed() +
                                    QByteArray(" ").repeated(60) + "ODD ITEM\r\n==");
    prompts.Expect("These lines of the purchase order could not be read:", Answer::Yes);
    ASSERT_TRUE(Convert(order).done);
    const QString unread = prompts.shown.back().text;
    // The part is named after its quantity, so -inf gives ODD--inf with two hyphens.
    for (const char* part : {"ODD-nan", "ODD-inf", "ODD-1e300", "ODD--inf"})
        EXPECT_TRUE(unread.contains(part)) << part;
    EXPECT_TRUE(Table("SELECT * FROM Line WHERE Desc LIKE 'ODD%'").empty());
}

TEST_F(HpoImportTest, AQuantityThatIsNoCountAndATotalThatDisagreesAreToldBeforeTheJobIsMade) {
    // A quantity of 2.9 is cut to 2, not rounded to 3. The pieces then come to 4 + 2 + 2 + 3 = 11,
    // which is why the same prompt also reports a total of 12 that was not reached.
    prompts.Expect("2.9 HANGER-X: 2", Answer::No);
    EXPECT_FALSE(Convert(Sample()).done);
    EXPECT_FALSE(FileExists(folder.Path("MILL.job")));
    const QString told = prompts.shown.back().text;
    EXPECT_TRUE(told.contains("The order's total is 12 pieces; 11 pieces were read.")) << told.toStdString();
    EXPECT_TRUE(told.contains("VALVE-Z")) << told.toStdString();

    // An order that adds up, in whole pieces, is made without a word.
    QByteArray whole = Sample();
    // Both texts are 16 characters long, so the columns after the quantity stay in place. With 3
    // instead of 2 for this part the pieces add up to the stated 12.
    whole.replace("     2.9HANGER-X", "       3HANGER-X");
    // Cuts from the line break before the part's line up to the one after it. If those breaks are
    // at 100 and 180, the 80 bytes from 100 go: one line with one break, leaving its neighbours
    // properly separated.
    for (const char* part : {"1VALVE-Z", "XBAD-QTY"})
        whole.remove(whole.lastIndexOf("\r\n", whole.indexOf(part)),
                     whole.indexOf("\r\n", whole.indexOf(part)) - whole.lastIndexOf("\r\n", whole.indexOf(part)));
    ASSERT_TRUE(Convert(whole).done);
    EXPECT_EQ(Table("SELECT Qty FROM Line WHERE BrennicPartName = 'HANGER-X'").at(0).Get(Line::Qty).ToInt(), 3);
}

TEST_F(HpoImportTest, AWholeOrderIsTakenHoweverItEnds) {
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(Sample()).done);
    const Rows lines = Table("SELECT * FROM Line");
    const QString notes = Table("SELECT NonStock FROM JobHeader").at(0).Get(JobHeader::NonStock).ToText();
    // One extra line break, two of them, and bare line feeds throughout have to give the same
    // lines and notes as the untouched sample converted above.
    for (const QByteArray& file : {Sample() + "\r\n", Sample() + "\r\n\r\n", Sample().replace("\r\n", "\n") + "\n"}) {
        ASSERT_TRUE(Convert(file).done);
        EXPECT_EQ(Table("SELECT * FROM Line").size(), lines.size());
        EXPECT_EQ(Table("SELECT NonStock FROM JobHeader").at(0).Get(JobHeader::NonStock).ToText(), notes);
    }
}

TEST_F(HpoImportTest, AnOrderCutShortIsRefusedAndTheOldJobStays) {
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(Sample()).done);
    // The job is kept as bytes, so even a rewrite with the same contents but a different file
    // image would be noticed.
    const QByteArray before = folder.Read("MILL.job");
    const QByteArray sample = Sample();
    prompts.Expect("Order.HPO ends at line 10 before its end");
    // The cut falls inside an item line, before its quantity, so neither the rule nor the total
    // has been reached.
    EXPECT_FALSE(Convert(sample.left(sample.indexOf("  3PAINT"))).done);
    EXPECT_TRUE(folder.Read("MILL.job") == before);

    // Cut inside the total under the rule, the order would lose its notes and its count.
    const qsizetype total = sample.indexOf("Total: 12 pieces");
    // These cuts leave "T", "Total", "Total:", "Total: 1" and "Total: 12 pi". The fourth is the
    // treacherous one, since it still reads as a total, but of 1. A total whose last word is
    // complete is accepted even without a line break, as the test of finishes shows.
    for (const qsizetype cut : {total + 1, total + 5, total + 6, total + 8, total + 12}) {
        prompts.Expect("Order.HPO ends at line ");
        EXPECT_FALSE(Convert(sample.left(cut)).done) << sample.mid(total, cut - total).toStdString();
        EXPECT_TRUE(folder.Read("MILL.job") == before);
    }

    // Cut after the total, among the notes, it reads as an order with fewer notes: the user sees that it has.
    for (const char* after : {"Total: 12 pieces\r\n", "Non-Stock\r\n", "Deliver before noon\r\n"}) {
        // Two prompts follow one another: the quantities are accepted, then the comparison with
        // the existing job is declined, and that second answer is what keeps MILL.job. Only the
        // cut after "Deliver before noon" begins with D and leaves one note; the other two stop
        // before any note.
        prompts.Expect("These quantities are no whole counts", Answer::Yes)
            .Expect("Order.HPO makes 2 pipe groups, 4 lines, 0 outlets and " +
                        QString(after[0] == 'D' ? "1 note." : "0 notes.") +
                        "\r\nMILL.job holds 2 pipe groups, 4 lines, 0 outlets and 2 notes.",
                    Answer::No);
        EXPECT_FALSE(Convert(sample.left(sample.indexOf(after) + qstrlen(after))).done) << after;
        EXPECT_TRUE(folder.Read("MILL.job") == before);
    }
}

TEST_F(HpoImportTest, RefusesWhatIsNoPurchaseOrder) {
    prompts.Expect("A purchase order begins with the line \"PO for Halvorsen\".");
    EXPECT_FALSE(Convert("Order for someone\r\n").done);
    // The user is told which kind to choose for a file of another kind.
    QFile stockList(QString(KORVEL_EXAMPLES) + "Sample.TYL");
    ASSERT_TRUE(stockList.open(QIODevice::ReadOnly));
    prompts.Expect("Not a valid PO file: " + folder.Local("Order.HPO") +
                   "\r\nIt is a stock list: choose TYL and convert it again.");
    EXPECT_FALSE(Convert(stockList.readAll()).done);
    // The opening line is right here, but the text stops in the header, which is reported as a cut
    // file and not as one of the wrong kind.
    prompts.Expect("Order.HPO ends at line 2 before its end");
    EXPECT_FALSE(Convert("PO for Halvorsen\r\nPO Number: 1\r\n").done);
    EXPECT_FALSE(FileExists(folder.Path("MILL.job")));
}

TEST_F(HpoImportTest, TheSampleOpensWithItsItemsAddingUp) {
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(Sample()).done);
    // A converted job also has to pass through the ordinary way of opening one. The sum is taken
    // after ReSynch, so it would show a line that was dropped or doubled on the way.
    OpenedJob opened = DefineJob(db, {.path = folder.Path("MILL.job")});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ReSynch(*opened.job));
    int quantity = 0;
    for (const Row& line : opened.job->file.Query("SELECT * FROM Line"))
        quantity += line.Get(Line::Qty).ToInt();
    EXPECT_EQ(quantity, 4 + 2 + 2 + 3);
    // This is the stock line that the import wrote with a list number and no abbreviation; opening
    // the job fills in EC from the catalogue.
    const Row stocked = opened.job->file.Query("SELECT * FROM Line ORDER BY SortOrder").at(0);
    EXPECT_EQ(stocked.Trimmed(Line::Abbr), "EC");
    EXPECT_FALSE(stocked[Line::BadAbbr]);
}

TEST_F(HpoImportTest, SurvivesDamagedFiles) {
    // The second input is the same order 300 times end to end, which gives the helper a long file
    // with headers and totals in the middle of it.
    const QByteArray sample = Sample();
    FeedDamagedFiles(*this, host, HpoImport, sample, sample.repeated(300), ".HPO", 4409);
}

/// An item line in the order's columns.
QByteArray Item(const char* qty, const char* part, const char* sizes, const char* finish, const char* desc,
                const char* listNo = "") {
    // Counted from 0, the quantity takes columns 1 to 8, the part 9 to 27, the sizes 54 to 76, the
    // finish 77 to 83, the description 84 to 134 and the list number starts at 135. Padding does
    // not shorten a text, so one that is too long would push the columns after it to the right.
    return " " + QByteArray(qty).rightJustified(8) + QByteArray(part).leftJustified(19) + QByteArray(26, ' ') +
           QByteArray(sizes).leftJustified(23) + QByteArray(finish).leftJustified(7) +
           QByteArray(desc).leftJustified(51) + QByteArray(listNo) + "\r\n";
}

TEST_F(HpoImportTest, EachColumnOfAnOrderGoesWhereItBelongs) {
    // The quantities 1 + 4 + 2 + 3 + 1 match the total of 11, so the conversion raises no
    // question. Each heading of the notes is followed by a line that is skipped, and the last note
    // ends without a line break.
    const QByteArray order =
        "PO for Halvorsen Fabrication\r\n\r\n"
        "PO Number: PO-1                     Job Name: OAK HALL            \r\n"
        " Qty    Merrow part number\r\n" +
        Item("1", "M-77", "2 x 1", "GALV", "REDUCER", "99-999-99-99-9-9999") +
        Item("4", "M-20", "", "BLK", "ELBOW", "01-001-1-01-1-0020") + Item("2", "X-1", "", "GALV", "2 X 1-1/2 TEE") +
        Item("3", "X-2", "", "B", "3 x 4 CAP") + Item("1", "X-3", "1/2", "CHR", "CHR ESCUTCHEON") +
        "=====\r\nTotal: 11 pieces\r\nNon-Stock\r\n(passed over)\r\nnote A\r\n\r\n"
        "Non-Stock\r\n(passed over)\r\nnote B";
    ASSERT_TRUE(Convert(order).done);
    const Row header = Table("SELECT * FROM JobHeader").at(0);
    EXPECT_EQ(header.Trimmed(JobHeader::PONumber) + "|" + header.Trimmed("Project Name"), "PO-1|OAK HALL");
    EXPECT_EQ(header.Get(JobHeader::NonStock).ToText(), "note A\r\n\r\nnote B\r\n");
    QStringList lines;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
        lines << QStringList{line.Trimmed(Line::PipeCode), line.Get(Line::Qty).ToText(),
                             line.Trimmed(Line::Merrow),   line.Trimmed(Line::BrennicPartName),
                             line.Trimmed(Line::Abbr),     line.Trimmed(Line::ListNo),
                             line.Trimmed(Line::Size1),    line.Trimmed(Line::Size2),
                             line.Trimmed(Line::Desc),     line.Trimmed(Line::Finish)}
                     .join('|');
    // A Merrow number is kept as it is; sizes are cut at a capital X only.
    // A list number that the catalogue lacks is not kept: the Merrow number leads to the item.
    EXPECT_THAT(
        lines,
        ElementsAre("LOOSE ONLY|1|M-77||?||2|1|REDUCER|Galvanized", "LOOSE ONLY|4||||01-001-1-01-1-0020|2|||",
                    "EXTRA ITEMS|2|X-1||*HPO*||2|1-1/2|TEE|Galvanized", "EXTRA ITEMS|3|X-2||*HPO*||3||x 4 CAP|Black",
                    "EXTRA ITEMS|1|X-3||*HPO*||1/2||ESCUTCHEON|CHR"));
}

TEST_F(HpoImportTest, AFinishIsNamedByItsFirstLetter) {
    // Brass too: the ordering system's finish column tells black from galvanized by the first letter alone.
    const std::pair<const char*, const char*> finishes[] = {
        {"BRS", "Black"},    {"BRASS", "Black"}, {"B", "Black"}, {"GALV", "Galvanized"},
        {"G", "Galvanized"}, {"CHR", "CHR"},     {"SS", "SS"}};
    // The least that still counts as an order: opening line, column heading, items, rule and
    // total. Seven items of one piece each match the total of 7.
    QByteArray order = "PO for Halvorsen Fabrication\r\n Qty    Part\r\n";
    for (const auto& [finish, name] : finishes)
        order += Item("1", "X-1", "", finish, "CAP");
    ASSERT_TRUE(Convert(order + "=====\r\nTotal: 7 pieces").done);
    QStringList read;
    for (const Row& line : Table("SELECT * FROM Line ORDER BY SortOrder"))
        read << line.Trimmed(Line::Finish);
    EXPECT_THAT(read, ElementsAre("Black", "Black", "Black", "Galvanized", "Galvanized", "CHR", "SS"));
}

}  // namespace
}  // namespace korvel
