// The optimised branch-line tally of a job of four pieces, through the labels window's Proceed: the sticks it prints
// are those the saw cuts, and the scrap it charges is what is left of them.
#include <QRegularExpression>

#include "labels/ui/label_window_fixture.h"
#include "platform/db/peer_database.h"
#include "platform/system/processes.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

class OptimisedTallyTest : public LabelWindowTest {
protected:
    OptimisedTallyTest() : LabelWindowTest(&FourPieces) {
        settings.WriteBool("Settings", "TallyReport", true);
        settings.WriteInteger("Settings", "TallyOutput", 2);
        context.report.labelOptimize = context.report.includeOptimizedScrap = true;
        context.report.fabCutWidth = 0.125f;
    }

    // The sample job's first branch line alone, its first four labels one piece each, of 1 1/4" Sch 40 pipe on
    // 21-foot sticks.
    static QString FourPieces(Shop& shop) {
        const QString path = CopySampleJob(shop.folder);
        Connection job(path);
        job.Execute("DELETE FROM Outlets");
        job.Execute("DELETE FROM Line WHERE Label NOT IN ('A1', 'A2', 'A3', 'A4')");
        job.Execute(
            "UPDATE Line SET Qty=1, Abbr='TRC', Size1='1.2', Size2='1', Size3='.5', SizeP='1.2', SizeN='1.2', "
            "SizePInternal='1.2'");
        return path;
    }

    /// Cuts the four labels to these lengths.
    void CutTo(std::initializer_list<const char*> lengths) {
        int label = 0;
        for (const QString length : lengths) {
            job.Execute("UPDATE Line SET Feet=?, sInch=?, Inches=? WHERE Label=?",
                        {length.section('-', 0, 0), length.section('-', 1), FeetInchesTextToInches(length),
                         QString("A%1").arg(++label)});
        }
        ASSERT_TRUE(SetInternalValues(db, job).completed);
    }

    /// The branch-line tally's row of the pipe, as pdftotext lays it out: pieces, length, sticks, scrap feet and
    /// per cent.
    QString TalliedRow() {
        Open();
        if (Checked("chkLabels"))
            Press({"chkLabels"});
        Press({"btnPrint"});
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
        static const QRegularExpression row(R"(Sch 40 Pipe\s+1 1/4\s+(\d.*)\n)");
        return row.match(text).captured(1).simplified();
    }

    QString StoredScrap() {
        const Row scrap = job.QueryFirst("SELECT * FROM Scrap WHERE Line").value_or(Row());
        return QString("%1 %2 %3")
            .arg(scrap.Get(Scrap::Lengths).ToInt())
            .arg(scrap.Get(Scrap::ScrapFt).ToInt())
            .arg(scrap.Get(Scrap::ScrapPercent).ToInt());
    }
};

// The saw takes 1/8" between pieces, so a 15-foot and a 6-foot piece never share a 21-foot stick; a 25-foot piece
// takes two. With two labels to a rack, each rack is cut from sticks of its own.
TEST_F(OptimisedTallyTest, TheTallyCountsTheSticksTheSawCutsAndChargesWhatIsLeftOfThem) {
    struct Case {
        int labelsPerRack;  ///< 0: no racks.
        std::initializer_list<const char*> lengths;
        const char* row;  ///< Pieces, total, sticks, scrap feet and per cent.
    };
    for (const Case& cut : {Case{0, {"15-0", "6-0", "15-0", "6-0"}, "4 42-0 3 21 34"},
                            Case{2, {"15-0", "6-0", "15-0", "6-0"}, "4 42-0 4 42 50"},
                            Case{0, {"25-0", "6-0", "6-0", "6-0"}, "4 43-0 3 20 32"},
                            Case{2, {"25-0", "6-0", "6-0", "6-0"}, "4 43-0 4 41 49"}}) {
        context.report.labelRack = cut.labelsPerRack > 0;
        context.report.labelRackAmt = std::max(cut.labelsPerRack, 1);
        CutTo(cut.lengths);
        const QString row = cut.row;
        EXPECT_EQ(TalliedRow(), row) << cut.labelsPerRack;
        EXPECT_EQ(StoredScrap(), row.section(' ', 2)) << cut.labelsPerRack;
    }
}

// Special pipe has no stock length: each piece stands on its own one-foot placeholder sticks, which can never leave
// scrap, so none is charged or recorded rather than a scrap less than nothing.
TEST_F(OptimisedTallyTest, SpecialPipeLeavesNoScrap) {
    EditCatalogue("UPDATE Pipe SET Special=True WHERE Abbr='PD4021'");
    CutTo({"15-0", "6-0", "15-0", "6-0"});
    EXPECT_EQ(TalliedRow(), "4 42-0 7 0 0");
    EXPECT_EQ(StoredScrap(), "7 0 0");
}

// The scrap that a schedule sent alone gives the scheduler is the scrap that the tally prints for the same job.
TEST_F(OptimisedTallyTest, TheScheduleSendsTheScrapThatTheTallyPrints) {
    context.report.labelRack = true;
    context.report.labelRackAmt = 2;
    CutTo({"25-0", "6-0", "15-0", "6-0"});
    const QString printed = TalliedRow();
    EXPECT_EQ(printed, "4 52-0 5 53 51");
    UseScheduler();
    for (const char* name : {"LineTallyReport", "LineTallyFittingReport"})
        settings.WriteBool("Settings", name, false);
    Open();
    ExpectScheduleSent();
    if (Checked("chkLabels"))
        Press({"chkLabels"});
    Press({"btnPrint"});
    EXPECT_EQ(StoredScrap(), printed.section(' ', 2));
    const Row sent = ConnectPeer(context, kScheduler)->Query("SELECT * FROM Scrap").at(0);
    EXPECT_EQ(QString("%1 %2").arg(sent.Get("ScrapFt").ToInt()).arg(sent.Get("ScrapPercent").ToInt()),
              printed.section(' ', 3));
}

}  // namespace
}  // namespace korvel
