#include <map>

#include "core/current_job.h"
#include "data/cutting/work_rows.h"
#include "labels/tally/tally_data.h"
#include "labels/zpl/label_test.h"

namespace korvel {
namespace {

class TallyRacksTest : public LabelTest {
protected:
    TallyRacksTest() {
        report.labelOptimize = report.labelRack = true;
        report.labelRackAmt = 3;
    }
    /// The branch-line pieces as the optimised tally gathers them.
    Rows Gather() {
        job.Execute("UPDATE Line SET OldID=ID");
        TallySettings settings = TallySettings::Of(db, false, true, options.branch);
        settings.colorGroupLines = colorGroups;
        return TallyData(db, job, settings).Gather(TallyKind::LinePipe);
    }
    /// "A:1 B:1 C:2": each label and its rack.
    QString Racks() {
        std::map<QString, int> racks;
        for (const Row& row : Gather())
            racks[row.Trimmed(Line::Label)] = row[Line::LabelRackID];
        QStringList texts;
        for (const auto& [label, rack] : racks)
            texts << label + ":" + QString::number(rack);
        return texts.join(' ');
    }

    bool colorGroups = false;
};

TEST_F(TallyRacksTest, AChangeOfPipeStartsARackThatCountsItsLabelsAfresh) {
    struct Case {
        const char* change;
        ColumnName column;
        QString before;
        QString after;
    };
    for (const Case& test :
         {Case{"finish", Line::PipeFinish, "Black", "Galvanized"},
          Case{"pipe code", Line::PipeCode, "PD4021", "PD4022"}, Case{"colour", Line::ColorCode, "Blue", "Red"}}) {
        job.Execute("DELETE FROM Line");
        colorGroups = test.column == Line::ColorCode;
        for (const char* label : {"A", "B"})
            AddBranchline(label, "10-0", {{test.column, test.before}});
        for (const char* label : {"C", "D", "E"})
            AddBranchline(label, "10-0", {{test.column, test.after}});
        // Three labels to a rack: C starts the second, which then has room for D and E.
        EXPECT_EQ(Racks(), "A:1 B:1 C:2 D:2 E:2") << test.change;
    }
}

TEST_F(TallyRacksTest, ARackTakesSoManyLabelsEachCountedOnceByItsWholeText) {
    AddBranchline("A", "10-0", {{"Qty", 2}});
    for (const char* label : {"B", "C", "D"})
        AddBranchline(label, "10-0");
    EXPECT_EQ(Racks(), "A:1 B:1 C:1 D:2");

    job.Execute("DELETE FROM Line");
    report.labelRackAmt = 1;
    report.labelGroupingBeforePeriod = true;
    AddBranchline("1A.1", "10-0");
    AddBranchline("1A.2", "10-0");
    EXPECT_EQ(Racks(), "1A.1:1 1A.2:2");
}

TEST_F(TallyRacksTest, ARacksShortPipeIsCutAfterItsLongByLabelAlsoWhenLabelsAreEnteredInCutOrder) {
    report.labelsOrdered = report.labelRack4omit = report.rackShortPipeGrouped = true;
    report.rackShortPipeLen = 48;
    report.labelRackAmt = 15;
    AddBranchline("2B", "5-0");
    AddBranchline("1A", "6-0");
    AddBranchline("4D", "2-0");
    AddBranchline("3C", "4-0");
    Rows rows = Gather();
    ArrangeRows(rows, {}, "SortOrder");
    QStringList order;
    for (const Row& row : rows)
        order << row.Trimmed(Line::Label);
    // The 4-foot piece is short: the limit itself is short pipe.
    EXPECT_EQ(order.join(' '), "1A 2B 3C 4D");
}

// Pieces that would share a stick in one rack are cut from sticks of their own in the next, and the cut order
// runs on from rack to rack.
TEST_F(TallyRacksTest, EachRackIsCutFromItsOwnSticks) {
    for (const char* label : {"A", "B", "C", "D", "E", "F", "G"})
        AddBranchline(label, "10-0");
    Rows rows = Gather();
    ArrangeRows(rows, {}, "OptSortOrder");
    QStringList cuts;
    for (const Row& row : rows) {
        cuts << QString("%1:%2/%3/%4")
                    .arg(row.Trimmed(Line::Label))
                    .arg(row[Line::LabelRackID])
                    .arg(row[Line::TallyPcs])
                    .arg(row[Line::OptSortOrder]);
    }
    // Three to a rack, two to a 21-foot stick.
    EXPECT_EQ(cuts.join(' '), "A:1/2/0 B:1/2/1 C:1/2/2 D:2/2/3 E:2/2/4 F:2/2/5 G:3/1/6");
}

// The saw takes its cut from every stick: a 15-foot and a 6-foot piece fill a 21-foot stick only where it takes
// nothing, else each rack cuts them from two.
TEST_F(TallyRacksTest, EachRacksSticksLeaveRoomForTheSawsCut) {
    report.labelRackAmt = 2;
    for (const auto& [label, length] : {std::pair{"A", "15-0"}, {"B", "6-0"}, {"C", "15-0"}, {"D", "6-0"}})
        AddBranchline(label, length);
    for (const auto& [kerf, sticks] : {std::pair{0.0f, "1 1 1 1"}, {0.125f, "2 2 2 2"}}) {
        report.fabCutWidth = kerf;
        QStringList counts;
        for (const Row& row : Gather())
            counts << QString::number(row[Line::TallyPcs]);
        EXPECT_EQ(counts.join(' '), sticks) << kerf;
    }
}

// Bins lead the order of the nipples, after the grooved ones, but the Vorlets keep the order of their items.
TEST_F(TallyRacksTest, BinOrderingFillsTheBinsWithoutUndoingTheSectionsOwnOrder) {
    report.includeBinLocations = true;
    context.job.currentBranchIndex = options.branch;
    const QString bin = "BinLoc" + db.Branches().BranchColumnOf(context.job.currentBranchIndex);
    const auto sorted = [&](TallyKind kind, ColumnName column) {
        job.Execute("UPDATE Line SET OldID=ID");
        QStringList order;
        for (const Row& row : TallyData(db, job, TallySettings::Of(db, true, true, options.branch)).Gather(kind))
            order << row.Trimmed(column) + "@" + row.Trimmed(Line::BinLoc);
        return order.join(' ');
    };
    EditCatalogue("INSERT INTO BinLoc (ListNo, " + bin + ") VALUES ('06-A', 'Z9'), ('06-B', 'A1')");
    AddPipe(SecType::VorletDrop, "V2", "1", "0-6", {{"VorletListno", "06-B"}});
    AddPipe(SecType::VorletDrop, "V1", "1", "0-6", {{"VorletListno", "06-A"}});
    EXPECT_EQ(sorted(TallyKind::Vorlet, Line::VorletListno), "06-A@Z9 06-B@A1");

    // The grooved nipple has no bin, which would otherwise put it before the threaded one in its bin.
    AddPipe(SecType::Nipple, "N1", "1", "0-6", {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}});
    AddPipe(SecType::Nipple, "N2", "1", "0-6",
            {{"Abbr", "PD4021"}, {"NippleFinish", "Black"}, {"IsGrvNip", true}, {"EndOp", "GG"}});
    EXPECT_EQ(sorted(TallyKind::Nipples, Line::Label), "N1@D01-2 N2@");
}

}  // namespace
}  // namespace korvel
