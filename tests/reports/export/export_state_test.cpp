/*
 * Checks what may hold an export back and where its labour may be priced. The availability check
 * is run on a copy of the sample job against a catalogue that the test edits, and its result comes
 * back as flags. JudgeExport is then tested apart from any database, with flags written by hand,
 * for the status, warning and block it derives from them. The labour locations are read from the
 * branch table after each edit.
 */
#include "reports/export/export_state.h"

#include "data/catalogue/branches.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

class ExportStateTest : public ShopTest {
protected:
    // Each call starts from fresh flags, so a problem found by an earlier check can't show up in a
    // later one.
    JobBadFlags Checked(bool fab, bool loose) {
        JobBadFlags flags;
        CheckBranchAvailability(db, job, "2567", fab, loose, flags);
        return flags;
    }

    Connection job{CopySampleJob(folder)};
};

TEST_F(ExportStateTest, AnOutletWhoseFittingTheLocationDoesNotStockHoldsTheExportBack) {
    // Nothing is wrong before the edit, which proves that the flag raised below comes from the
    // stock taken away.
    ASSERT_FALSE(Checked(true, false).badBranchOutletsFound);

    // The shop still welds the outlet, but no longer stocks the fitting of the 4 x 2 outlets on the mains.
    const Row outlet = job.QueryFirst(
                              "SELECT Line.SizeP, Outlets.Size FROM Outlets INNER JOIN Line ON "
                              "Line.ID = Outlets.LineID WHERE Line.SizeP='4' AND Outlets.Size='2'")
                           .value();
    // The stock columns of Matl are named by column number, so the branch code is turned into its
    // sort order and that into its column.
    const QString stock =
        "Branch" + QString::number(db.Branches().BranchColumnOfIndex(db.Branches().BranchSortOrder("2567")));
    // The update goes by the two sizes alone and clears every material of that size pair, so the
    // test needn't know which list number the outlet's fitting has.
    EditCatalogue("UPDATE Matl SET " + stock + "=0 WHERE Size1='" + outlet.Trimmed("SizeP") + "' AND Size2='" +
                  outlet.Trimmed("Size") + "'");
    EXPECT_TRUE(Checked(true, false).badBranchOutletsFound);
    EXPECT_FALSE(Checked(false, true).badBranchOutletsFound) << "the outlets go with the fab half";
}

// The status names the first thing that holds the quote back; "Allow Non-Available items" lets the availability
// problems go, never a bad item or outlet.
TEST_F(ExportStateTest, TheStatusNamesTheFirstProblemAndOnlyAvailabilityMayBeAllowed) {
    struct Case {
        JobBadFlags flags;
        bool allow;
        const char* status;
        ExportWarning warning;
        bool blocked;
    };
    // With unavailable items and bad outlets together, the items come first and carry a warning.
    // Once availability is allowed they are passed over and the bad outlets are named, still
    // blocking but without a warning.
    const Case cases[] = {
        {{.badItemsFound = true, .badBranchItemsFound = true}, false, "  Bad Items", ExportWarning::None, true},
        {{.badBranchItemsFound = true, .badOutletsFound = true},
         false,
         "  Non Available Items",
         ExportWarning::Items,
         true},
        {{.badBranchItemsFound = true, .badOutletsFound = true}, true, "  Bad Outlets", ExportWarning::None, true},
        {{.badBranchOutletsFound = true}, false, "  Non Available Outlets", ExportWarning::Outlets, true},
        {{.badBranchOutletsFound = true}, true, "", ExportWarning::None, false},
        {{.badAbbrEndopsFound = true}, false, "  Improper Endop Items", ExportWarning::Endops, true},
        {{.badAbbrEndopsFound = true}, true, "", ExportWarning::None, false},
    };
    for (const Case& each : cases) {
        // No customer ID is missing and the last text is empty here, so the flags and the
        // allowance alone decide.
        const ExportState state = JudgeExport(each.flags, each.allow, false, {});
        EXPECT_EQ(state.status, each.status) << each.status << (each.allow ? " allowed" : "");
        EXPECT_EQ(state.warning, each.warning) << each.status;
        EXPECT_EQ(state.blocked, each.blocked) << each.status << (each.allow ? " allowed" : "");
    }
    // Both a missing customer ID and the "Projected Fab" text are given, and the customer ID is
    // the one named; the next line shows that the text blocks by itself.
    EXPECT_EQ(JudgeExport({}, false, true, "Projected Fab").status, "  Missing Customer ID");
    EXPECT_TRUE(JudgeExport({}, false, false, "Projected Fab").blocked);
}

TEST_F(ExportStateTest, TheLabourMayGoToTheFabLocationsAlternateWhichAMinusPrefers) {
    // Without an alternate there is nothing to choose, so the list is empty and doesn't even hold
    // the location itself.
    EXPECT_TRUE(LaborLocationsOf(db, "2567").entries.isEmpty());
    // The minus changes only the selection: "2610" leaves entry 0, the location itself, selected,
    // and "-2610" selects entry 1, while the entries and their order stay the same.
    for (const auto& [stored, selected] : {std::pair{"2610", 0}, std::pair{"-2610", 1}}) {
        EditCatalogue(QString("UPDATE Branches SET AltLaborLocation='") + stored + "' WHERE Warehouse='2567'");
        const LaborLocations labour = LaborLocationsOf(db, "2567");
        EXPECT_EQ(labour.entries, QStringList({"2567 : Main Shop", "2610 : North Shop"})) << stored;
        EXPECT_EQ(labour.selected, selected) << stored;
    }
}

}  // namespace
}  // namespace korvel
