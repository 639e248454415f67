// What the labels window's run leaves besides the labels: the report of the labels and the simple file.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "core/current_job.h"
#include "kit/printers.h"
#include "labels/ui/label_window_fixture.h"
#include "platform/system/processes.h"

namespace korvel {
namespace {

class LabelOutputsTest : public LabelWindowTest {
protected:
    void Tick(std::initializer_list<const char*> boxes) {
        for (const char* box : boxes)
            if (!Checked(box))
                Press({box});
    }
};

TEST_F(LabelOutputsTest, TheLabelsReportGivesEachPipeGroupOneCountOfLengthsAndNipplesNone) {
    Open();
    Tick({"chkLblPDF", "chkNipple"});
    Proceed();
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_LabelReport.pdf"), "-"}}).output;
    const auto lines = [&](const QString& pattern) {
        QStringList found;
        const QRegularExpression line(pattern, QRegularExpression::MultilineOption);
        for (const auto& match : line.globalMatch(text))
            found << match.captured(0).simplified();
        return found;
    };
    // Size, pieces, total length and stock lengths; the section's total adds up the lengths.
    EXPECT_THAT(lines(R"(^.*Sch 40 Pipe\s+1\s+54 .*$)"), testing::ElementsAre("Black Sch 40 Pipe 1 54 388-1 23"));
    EXPECT_THAT(lines(R"(^\s+1 1/4\s+16 .*$)"), testing::ElementsAre("1 1/4 16 165-8 10"));
    EXPECT_THAT(lines(R"(^.*Lines Totals.*$)"), testing::ElementsAre("Lines Totals 122 50"));
    // Nipples are counted only: the mark of their section stands at the end of the line.
    EXPECT_THAT(lines(R"(^.*\d\s+Nipples\s*$)"),
                testing::ElementsAre("Black Sch 40 Pipe 1 8 Nipples", "1 1/2 4 Nipples"));
    const QString bbox = RunProcess({"pdftotext", {"-bbox", folder.Local("Mill_LabelReport.pdf"), "-"}}).output;
    const auto leftOf = [&](const QString& word) {
        const QRegularExpression at(R"re(xMin="([\d.]+)"[^>]*>)re" + word + "<");
        QList<double> xs;
        for (const auto& match : at.globalMatch(bbox))
            xs << match.captured(1).toDouble();
        return xs;
    };
    ASSERT_FALSE(leftOf("Lengths").isEmpty());
    for (const double x : leftOf("Nipples"))
        EXPECT_TRUE(x < 200 || x > leftOf("Lengths").front()) << x << ": not under a length's heading";
}

TEST_F(LabelOutputsTest, TheSimpleFileTellsEachFittingOnceUnderItsPiece) {
    // A weld pipe with an elbow welded on, beside the job's branch lines.
    job.Execute("UPDATE Line SET Abbr='EC', Size1='6', FitWelded=True WHERE Label='F2'");
    Open();
    Tick({"chkLblSimple"});
    Proceed();
    const QString simple = ReadTextFile(folder.Path("SIM_Mill.TXT"));
    // A label of a branch line: colour, name and pipe, size and length, the fitting's sizes and description.
    const QString tee = "BLUE\r\n(B3)  S40  Blk\r\n1 X 11'-10\"  TxT\r\n1 x 1 x 1\r\nCI Tee\r\n\r\n";
    const int labels = static_cast<int>(ReadTextFile(folder.Path("Mill.LBL")).count("^FD(B3)^FS"));
    ASSERT_GT(labels, 0);
    EXPECT_EQ(simple.count(tee), labels);
    EXPECT_EQ(simple.count("1 x 1 x 1\r\n"), labels) << simple.toStdString();
    const QString weld = "ORANGE\r\n(F2)  S10  \r\n6 X 14'-7 1/2\"  GxG\r\n6\r\nCI 90 Elbow\r\n\r\n";
    EXPECT_EQ(simple.count(weld), 1) << simple.toStdString();
    EXPECT_EQ(simple.count("6\r\nCI 90 Elbow"), 1);
}

// The bins stand at the ends of the item lines, where a long description that filled its column ran into them.
TEST_F(LabelOutputsTest, TallyDescriptionsKeepClearOfTheBins) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    context.report.includeBinLocations = context.report.binAltShow = true;
    context.job.currentBranchIndex =
        db.Branches().BranchSortOrder(job.Scalar("SELECT Warehouse FROM JobHeader").ToText());
    const QString column = db.Branches().BranchColumnOf(context.job.currentBranchIndex);
    EditCatalogue(QString("UPDATE BinLoc SET BinLoc%1='F16-1', BinAltLoc%1='F16-2'").arg(column));
    Open();
    Tick({"chkTallyHanger"});
    Press({"chkLabels"});
    Press({"btnPrint"});
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    ASSERT_THAT(text, HasText("All Thread Rod by the Foot"));
    static const QRegularExpression joined(R"(\S(F16-1|F16-2))");
    EXPECT_FALSE(joined.match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression(R"(by the Foot\s+F16-1\s+F16-2)")), 9);
}

// The bins are those of the job's own branch, whichever job the listing had open before.
TEST_F(LabelOutputsTest, TheTallysBinsAreThoseOfTheJobsBranch) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    context.report.includeBinLocations = true;
    const int own = db.Branches().BranchSortOrder(job.Scalar("SELECT Warehouse FROM JobHeader").ToText());
    const int other = own == 1 ? 2 : 1;
    ASSERT_NE(db.Branches().BranchColumnOf(own), db.Branches().BranchColumnOf(other));
    EditCatalogue(QString("UPDATE BinLoc SET BinLoc%1='F16-1', BinLoc%2='X9-9'")
                      .arg(db.Branches().BranchColumnOf(own), db.Branches().BranchColumnOf(other)));
    for (const int before : {0, other}) {
        context.job.currentBranchIndex = before;
        Open();
        Tick({"chkTallyHanger"});
        if (Checked("chkLabels"))
            Press({"chkLabels"});
        Press({"btnPrint"});
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
        ASSERT_THAT(text, HasText("All Thread Rod by the Foot"));
        EXPECT_EQ(text.count(QRegularExpression(R"(by the Foot\s+F16-1)")), 9) << "after branch " << before;
        EXPECT_FALSE(text.contains("X9-9")) << "after branch " << before;
    }
}

// The saw reads its cut list straight from the job's folder; the shop finds it by the path the run names.
TEST_F(LabelOutputsTest, TheSawsCutListComesFromProceedAndNamesTheFileWhereTheShopFindsIt) {
    Open();
    Tick({"chkNAPsawCSV"});
    prompts.Expect("CSV NAP saw file created");
    Proceed();
    const QString csv = folder.Local("Mill.CSV");
    const QString script = "import csv,sys\nfor row in csv.reader(open(sys.argv[1], newline='')): print('|'.join(row))";
    const QStringList rows =
        QString(RunProcess({"python3", {"-c", script, csv}}).output).split('\n', Qt::SkipEmptyParts);
    // Feet, whole inches, the quarter, the thread size, the count and the label's digits; equal cuts of one
    // label share a row, and the same cut under another label has its own.
    EXPECT_THAT(rows, testing::Contains("9|10|2|4|12|#4########"));
    EXPECT_THAT(rows, testing::Contains("11|9|2|4|4|#2########"));
    EXPECT_THAT(rows, testing::IsSupersetOf({"9|10|0|5|12|#2########", "9|10|0|5|12|#3########"}));
    EXPECT_EQ(rows.size(), 13) << rows.join('\n').toStdString();
    auto said = [&](const QString& caption) {
        const auto box = std::ranges::find(prompts.shown, caption, &MessageBox::caption);
        return box == prompts.shown.end() ? QString() : box->text;
    };
    EXPECT_EQ(said("CSV NAP saw file created"), csv);

    // A folder in the file's place: the run says so, with the same path, and the labels still come.
    ASSERT_TRUE(QFile::remove(csv) && QDir().mkdir(csv));
    Open();
    prompts.Expect("CSV FILE NOT CREATED");
    EXPECT_GT(Proceed().count("(A1)"), 0);
    EXPECT_TRUE(said("CSV FILE NOT CREATED").endsWith("\r\n" + csv)) << said("CSV FILE NOT CREATED").toStdString();
}

}  // namespace
}  // namespace korvel
