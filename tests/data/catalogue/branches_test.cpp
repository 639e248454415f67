#include "data/catalogue/branches.h"

#include "core/current_job.h"
#include "core/roles.h"
#include "kit/shop.h"
#include "kit/text_cases.h"
#include "tessellib/range_error.h"

namespace korvel {
namespace {

class BranchTest : public ShopTest {
protected:
    const BranchLookups branches = db.Branches();
};

TEST(WarehouseCodes, ShortOnesGetOneLeadingZero) {
    ExpectGives(WarehouseDigits, {{"501", "0501"}, {" 51", "051"}, {"12345", "1234"}, {"NNA", "NNA"}, {"", ""}});
    ExpectGives(WarehouseKey, {{"5", "05"}, {"15", "15"}, {"", ""}});
}

TEST_F(BranchTest, AHiddenBranchInTheMiddleLeavesTheOthersTheirColumns) {
    EditCatalogue("UPDATE Branches SET Test = True WHERE Warehouse = '2610'");
    EXPECT_EQ(branches.BranchCount(), 3);
    EXPECT_EQ(branches.BranchSortOrder("2610"), 0);
    EXPECT_EQ(branches.FabBranchIDs(), (QStringList{"", "1", "2"}));
    EXPECT_EQ(branches.BranchColumnOf(3), "2");
    for (const int noneHiddenOrSatellite : {0, 2, 4}) {
        EXPECT_TRUE(branches.BranchIndexUnmapped(noneHiddenOrSatellite));
        EXPECT_EQ(branches.BranchColumnOf(noneHiddenOrSatellite), "1");
    }
    EXPECT_THROW(branches.BranchColumnOf(5), RangeError);
    EXPECT_FALSE(branches.IsFabIDFree(3, 1));

    context.roles.managerMode = true;
    EditCatalogue("");
    EXPECT_EQ(branches.BranchColumnOfIndex(branches.BranchSortOrder("2610")), 3);
}

TEST_F(BranchTest, SatellitesHoldNoFabricationNumber) {
    EXPECT_TRUE(branches.IsFabIDFree(4, 1));
    EXPECT_TRUE(branches.IsFabIDFree(3, branches.BranchID("2610")));
    EXPECT_FALSE(branches.IsFabIDFree(0, 1));
    EXPECT_EQ(branches.LowestFreeFabID(), 4);
    EditCatalogue("UPDATE Branches SET FabID = 5 WHERE FabID = 2");
    EXPECT_EQ(branches.LowestFreeFabID(), 2);
}

TEST_F(BranchTest, SettingsHaveTheirOwnAnswersForUnknownBranchesAndPlainUsers) {
    EditCatalogue(R"(UPDATE Branches SET Warehouse = "0501", PlasTac = True, TypicalLabor = True, Phone1 = " 555 ",
                                         PlasticFittingLength = 0.1 WHERE Warehouse = "2567")");
    EXPECT_EQ(branches.BranchPhone1("501"), "555");
    EXPECT_TRUE(branches.BranchPlasTac("0501"));
    EXPECT_FALSE(branches.BranchPlasTac("501"));
    EXPECT_EQ(branches.GetBrennicAccountName("9999"), "DAZADID");
    EXPECT_TRUE(branches.BranchWeldLeftRight("9999"));
    EXPECT_EQ(branches.BranchXMLCustomerID("2588", "7"), "7");

    EXPECT_TRUE(branches.BranchPlasticFittingLength("501"));
    EXPECT_FALSE(branches.BranchPlasticFittingLength("9999"));
    EXPECT_EQ(context.job.currentPlasticFittingLength, 0.1f);

    EXPECT_FALSE(branches.BranchTypicalLabor(1));
    context.roles.branchUserMode = true;
    EXPECT_TRUE(branches.BranchTypicalLabor(1));
}

TEST_F(BranchTest, ASatelliteOrAnUnknownWarehouseAsksTheFirstColumn) {
    EditCatalogue(
        "UPDATE Branches SET FabID = 7, BrennicAccountName = '', PlasticFittingLength = 0.09, "
        "ForceTypicalLabor = True WHERE Warehouse = '2588';"
        "UPDATE Branches SET PlasticFittingLength = Null WHERE Warehouse = '2610'");
    ExpectGives<bool>([&](const QString& code) { return branches.BranchOfWarehouseUnmapped(code); },
                      {{"2640", true}, {"9999", true}, {"", true}, {"2567", false}});
    EXPECT_EQ(branches.BranchColumnOf(branches.BranchSortOrder("2588")), "7");
    EXPECT_EQ(branches.BranchColumnOf(branches.BranchSortOrder("2640")), "1");
    EXPECT_EQ(branches.GetBrennicAccountName("2588"), "");
    EXPECT_FALSE(branches.BranchPlasticFittingLength("2588"));
    EXPECT_FALSE(branches.BranchPlasticFittingLength("2610"));

    const int south = branches.BranchSortOrder("2588");
    EXPECT_FALSE(branches.BranchForceTypicalLabor(south));
    context.roles.adminMode = true;
    EXPECT_TRUE(branches.BranchForceTypicalLabor(south));
}

}  // namespace
}  // namespace korvel
