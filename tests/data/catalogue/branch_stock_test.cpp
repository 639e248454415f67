// Outlets, stock, rod, takeouts and part names. Branch 1 stocks nearly everything, 3 has the long rod, 4 is a
// satellite.
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/takeouts.h"
#include "kit/failing_writes.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

constexpr int kMainShop = 1, kNorthShop = 2, kSouthShop = 3, kSatellite = 4;

class BranchStockTest : public ShopTest {
protected:
    BranchStockTest() { context.job.currentBranchIndex = kMainShop; }

    QString ListNo(const QString& abbr, const QString& size1, const QString& size2 = {}) const {
        const QString listNo = db.ListNos().GetItemListNo({abbr, size1, size2, {}, {}, "Black"});
        EXPECT_NE(listNo, "") << "The catalogue lacks a size of " << abbr.toStdString();
        return listNo;
    }

    const OutletLookups outlets = db.WeldOutlets();
    const Availability available = db.Available();
    const AssemblyLookups assemblies = db.Assemblies();
    const TakeoutLookups takeouts = db.Takeouts();
    const PartNames parts = db.Parts();
};

TEST_F(BranchStockTest, ReportsAnOutletAsTheFittingThatTheBranchWelds) {
    EXPECT_EQ(outlets.GetOutletReportAbbr({"G40", "4", "2", "Black"}), "GOL40");
    EXPECT_EQ(outlets.GetOutletReportAbbr({"MT", "4", "1", "Black"}), "HD");
    EXPECT_EQ(outlets.GetOutletReportAbbr({"", "4", "1", "Black"}), "");
    EXPECT_EQ(outlets.OutletDescPart({"MT", "2", "1.2"}), "1.7");
    EXPECT_EQ(outlets.OutletDescPart({"MT", "2", "9"}), "9");
    EXPECT_EQ(outlets.OutletTypeOfAbbr("GOL40"), "G40");
    EXPECT_EQ(outlets.OutletTypeOfAbbr("MTT"), "MT");
    EXPECT_EQ(outlets.OutletTypeOfAbbr("EC"), "EC");

    EditCatalogue(QString("INSERT INTO MappedListno (ListNo, ListNo1) VALUES ('%1', '%2');"
                          "UPDATE Outlets SET Branch1 = False WHERE WeldOutlet = 'H'")
                      .arg(ListNo("GOL", "4", "2"), ListNo("GOL40", "4", "2")));
    EXPECT_EQ(outlets.GetOutletReportAbbr({"G", "4", "2", "Black"}), "GOL40");
    EXPECT_EQ(outlets.GetOutletReportAbbr({"MT", "4", "1", "Black"}), "MT");

    context.job.currentBranchIndex = kSouthShop;
    EXPECT_EQ(outlets.GetOutletReportAbbr({"G40", "4", "2", "Black"}), "GOL");
}

TEST_F(BranchStockTest, PrefersTheCompanysOutletUnlessOnlyTheShopsOwnIsStocked) {
    Databases& open = db.Files();
    open.abbrAlt = std::make_unique<Connection>(kInMemory);
    open.abbrAlt->ExecuteScript(
        "CREATE TABLE Alt (ID COUNTER, Abbr TEXT(8), AbbrAlt TEXT(8));"
        "INSERT INTO Alt (Abbr, AbbrAlt) VALUES ('GOL', 'GOL40')");
    open.abbrAltRows = KeptTable(*open.abbrAlt, "SELECT * FROM Alt", "Abbr");
    const OutletKey grooved{"G", "4", "2", "Black"};

    EXPECT_EQ(outlets.GetOutletReportAbbr(grooved), "GOL40");
    EditCatalogue("UPDATE Matl SET Branch1 = False WHERE Abbr = 'GOL40'");
    EXPECT_EQ(outlets.GetOutletReportAbbr(grooved), "GOL");
    EditCatalogue("UPDATE Matl SET Branch1 = False WHERE Abbr = 'GOL'");
    EXPECT_EQ(outlets.GetOutletReportAbbr(grooved), "GOL40");
}

TEST_F(BranchStockTest, ChoosesTheLabourOfAnOutletAndOfPipeEnds) {
    const OutletLabor typical = outlets.GetOutletLabor({"P", "2", "1"}, {.typical = true}, kMainShop);
    EXPECT_EQ(typical.labor, "WTYP");
    EXPECT_TRUE(typical.typicalUsed);
    EXPECT_EQ(outlets.GetOutletLabor({"P", "4", "1"}, {.typical = true}, kMainShop).labor, "WPOL");
    EXPECT_EQ(outlets.GetOutletLabor({"P", "2", "1"}, {true, true}, kMainShop).labor, "WPT");
    EXPECT_EQ(outlets.GetOutletLabor({"P", "2", "1"}, {}, kSatellite).labor, "");
    EXPECT_EQ(outlets.GetOutletLabor({"U", "4", "1"}, {}, kNorthShop).problem,
              "Outlet Labor not included for: U 4 x 1");

    EditCatalogue("UPDATE Branches SET TW = (SortOrder = 1)");
    EXPECT_EQ(outlets.GetEndOpTW("TT", "PDXL21"), "TBETW");
    EXPECT_EQ(outlets.GetEndOpTW("PP", "PDXL21"), "DBE");
    EXPECT_EQ(outlets.GetEndOpTW("TT", "PD4021"), "TBE");
    EXPECT_EQ(outlets.GetOperationTW("MAKEON", "PDXL21"), "FMO");
    context.job.currentBranchIndex = kNorthShop;
    EXPECT_EQ(outlets.GetEndOpTW("TT", "PDXL21"), "TBE");
    EXPECT_EQ(outlets.GetEndOpReport("TG"), "TxG");
}

TEST_F(BranchStockTest, FindsAnOutletThatTheBranchOffers) {
    EditCatalogue(
        "DELETE FROM MappedOutlets; DELETE FROM Matl WHERE Abbr = 'POL' AND Finish = 'Galvanized';"
        "UPDATE Matl SET Branch3 = False WHERE Abbr = 'POL'");
    EXPECT_TRUE(outlets.WeldOutletAvailableAtBranch("ZZ", kSatellite));
    EXPECT_FALSE(outlets.WeldOutletAvailable("ZZ", kSatellite));
    EXPECT_FALSE(outlets.OutletAvailableAtBranch("UOL", kNorthShop));
    EXPECT_TRUE(outlets.WeldOutletSOFallowed("B", kNorthShop));
    EXPECT_FALSE(outlets.WeldOutletSOFallowed("U", kNorthShop));

    EXPECT_TRUE(outlets.OutletUsableAtBranch({"P", "4", "1", "Galvanized"}, kMainShop));
    EXPECT_FALSE(outlets.OutletUsableAtBranch({"P", "4", "1", "Galvanized"}, kNorthShop));
    EXPECT_TRUE(outlets.OutletUsableAtBranch({"P", "", "1", "Black"}, kNorthShop));
    EXPECT_TRUE(outlets.OutletItemExists({"MT", "4", "1", "Black"}));
    EXPECT_FALSE(outlets.OutletItemExists({"P", "1", "8", "Black"}));

    EXPECT_EQ(outlets.OutletNameAtBranch("GOL40", kMainShop), "G40");
    EXPECT_EQ(outlets.OutletNameAtBranch("MO", kMainShop), "M");
    EXPECT_EQ(outlets.OutletNameAtBranch("UOL", kNorthShop), "UOL");
    EXPECT_EQ(outlets.WeldOutletGroupList("G40", kSouthShop), "G");
    EXPECT_EQ(outlets.WeldOutletGroupList("P9", kSouthShop), "P");
    EXPECT_EQ(outlets.WeldOutletGroupList("U", kSouthShop), "U");

    // An outlet is offered when any of its rows is.
    EXPECT_FALSE(outlets.WeldOutletAvailableAtBranch("U", kSouthShop));
    EditCatalogue(
        "INSERT INTO Outlets (WeldOutlet, Abbr, [Group], SortOrder, Branch2) VALUES ('U', 'UOL', 'U', 99, True)");
    EXPECT_TRUE(outlets.WeldOutletAvailableAtBranch("U", kSouthShop));
}

TEST_F(BranchStockTest, JudgesTheItemThatTheBranchShips) {
    const QString elbow = ListNo("EC", "2"), ductile = ListNo("ED", "2");
    EditCatalogue(QString("UPDATE Matl SET Branch2 = False, Branch3 = False WHERE Abbr = 'EC';"
                          "UPDATE Matl SET Branch1 = False WHERE Abbr = 'EC' AND Finish = 'Galvanized';"
                          "INSERT INTO MappedListno (ListNo, ListNo3) VALUES ('%1', '%2')")
                      .arg(elbow, ductile));
    EXPECT_TRUE(available.ListNoAvailableAtBranch(elbow, kNorthShop));
    EXPECT_FALSE(available.ListNoAvailableAtBranch(elbow, kSouthShop));
    EXPECT_FALSE(available.ListNoAvailableAtBranch("99", kMainShop));
    EXPECT_TRUE(available.ListNoAvailableAtBranch("99", kSatellite));
    EXPECT_TRUE(available.ListNoAvailableAtBranch(" ", kMainShop));

    EXPECT_TRUE(available.AbbrAvailableAtBranch("EC", kMainShop));
    EXPECT_FALSE(available.AbbrFinishAtBranch("EC", "Galvanized", kMainShop));
    EXPECT_FALSE(available.ItemUsableAtBranch("2", "EC", "Black", kSouthShop));
    EXPECT_TRUE(available.ItemUsableAtBranch("2", "EC", "", kSouthShop));
    EXPECT_TRUE(available.IsSpecialPipe("LOOSE PICKS", "Black", kSouthShop));
    EXPECT_FALSE(available.IsSpecialPipe("PS4020", "Stainless", kSouthShop));
    EXPECT_FALSE(available.IsSpecialPipe("NOSUCH", "Black", kSouthShop));
    EXPECT_EQ(available.GetSecondaryPipe("PDXL21", "2"), "PD4021");
    EXPECT_EQ(available.BranchNameOfCode("10"), "North Shop");

    for (const auto& [size, covering] : {std::pair{"0", ""}, {"", ""}, {"1.05", "1"}, {"1.15", "1.2"}, {"99", "99"}})
        EXPECT_EQ(available.CoveringStdSize(size), covering);
    EXPECT_FALSE(available.IsStandardSize(".38"));
}

TEST_F(BranchStockTest, OffersEachPipeWhereItsItemsAreStocked) {
    EditCatalogue(
        "INSERT INTO Finishes (Finish, LabelFinish) VALUES ('Painted', 'Pnt');"
        "UPDATE Matl SET Finish = 'Painted' WHERE Abbr = 'PD4021' AND Finish = 'Black';"
        "UPDATE Matl SET Branch1 = False, Branch2 = False WHERE Abbr = 'PD4021' AND Finish = 'Galvanized';"
        "UPDATE Pipe SET Branch2 = False WHERE Special OR Abbr = 'PD1021'");
    const auto marks = [this](const QString& pipe) {
        QStringList set;
        for (const char* column : {"Blk", "Glv", "SS", "Branch1", "Branch2", "Branch3"})
            if (db.Pipes().PipeRow(pipe)->Get(column).ToBool())
                set << column;
        return set.join(' ');
    };
    SetPipeBranchAvailability(db);
    EXPECT_EQ(marks("PD4021"), "Glv Branch3");
    EXPECT_EQ(marks("PD1021"), "Blk Glv Branch1 Branch2 Branch3");
    EXPECT_TRUE(marks("LOOSE PICKS").endsWith("Branch1 Branch2 Branch3"));

    db.Files().matl->ExecuteNative("UPDATE Matl SET Branch3 = 0");
    prompts.Allow("Problem Setting Pipe");
    FailEachWrite({.run = [&] { SetPipeBranchAvailability(db); },
                   .check =
                       [&] {
                           db.Tables().Reload(*db.Files().matl, cat::Pipe::kTable);
                           EXPECT_EQ(marks("PD4021"), "Glv Branch3");
                       }});
    EXPECT_EQ(prompts.shown.back().caption, "Problem Setting Pipe");
}

TEST_F(BranchStockTest, CutsRodFromTheStockLengthThatTheUserPrefers) {
    struct Case {
        float needed;
        bool fixedLength;
        const char* cutLength;
        bool under72;
        float stock;
    };
    for (const Case& c : {Case{30, false, "72", false, 72},
                          {72.05F, false, "72", false, 72},
                          {73, false, "72", false, 120},
                          {150, false, "72", false, 144},
                          {30, true, "120", false, 120},
                          {30, true, "96", false, 144},
                          {30, true, "", true, 72},
                          {73, true, "", true, 144}}) {
        context.report.hangerRodCutOverride = c.fixedLength;
        context.report.hangerRodCutLength = c.cutLength;
        context.report.hangerRodCutUnder72 = c.under72;
        EXPECT_EQ(assemblies.RodLengthsOfAbbr("ATR", ".38", c.needed, kSouthShop), c.stock) << c.needed << c.cutLength;
    }
    EXPECT_EQ(assemblies.RodLengthsOfAbbr("ATR", ".38", 30, kSouthShop, RodCutSettings::Ignore), 144);
    EXPECT_EQ(assemblies.RodLengthsOfAbbr("ATR", "9", 30, kSouthShop), 120);
}

TEST_F(BranchStockTest, KnowsThePartsOfHangers) {
    EditCatalogue("UPDATE Abbr SET Hanger = True, AddAbbr = 'HRC', FullLength = 10 WHERE Abbr = 'ATRF'");
    EXPECT_EQ(assemblies.AssemblyRodAbbr("HCR"), "ATRF");
    EXPECT_EQ(assemblies.AssemblySize3AsSize2Abbr("HCR"), "HCS");
    EXPECT_EQ(assemblies.AssemblySize3("HCR", " "), "4");
    EXPECT_EQ(assemblies.AssemblySize3("HCR", "6"), "6");
    EXPECT_FALSE(assemblies.AssemblyUsesSize3AsSize2("HRR"));
    EXPECT_EQ(parts.GetListNoAbbr(assemblies.GetAddAbbrListNo("ATRF", kMainShop)), "HRC");
    EXPECT_EQ(assemblies.IsFullLength("ATRF"), 10);
    EXPECT_EQ(assemblies.IsOmitAddAbbrOnFullLength("ATRF"), 0);
    EXPECT_FALSE(assemblies.IsHangerAbbr("ATRF"));
    context.report.rodAbbrIsHanger = true;
    EXPECT_TRUE(assemblies.IsHangerAbbr("ATRF"));
}

TEST_F(BranchStockTest, ReadsTakeoutsByRunAndOtherSize) {
    EXPECT_EQ(takeouts.GetTakeout("90/Tee", "2", ".75"), 0.875);
    EXPECT_EQ(takeouts.GetTakeout("90/Tee", "2", "1.25"), 1.125);
    EXPECT_EQ(takeouts.GetTakeout("90/Tee", "2", "0"), 0);
    EXPECT_EQ(takeouts.GetTakeout("Weld 90", "4", "2"), 6);
    EXPECT_EQ(takeouts.GetTakeout("Weld 90", "2", "4"), 6);
    EXPECT_EQ(takeouts.GetTakeout("Weld 90", "1.25", "1"), 0);
    EXPECT_EQ(takeouts.GetTakeout("Slip On Flange", "8", "2"), 0.25);
    EXPECT_TRUE(takeouts.TakeoutExists("None", "", ""));
    EXPECT_TRUE(takeouts.TakeoutExists("90/Tee", "1", "2"));
    EXPECT_FALSE(takeouts.TakeoutExists("90/Tee", "", "2"));
    EXPECT_FALSE(takeouts.TakeoutExists("Union", "8", "6"));

    EXPECT_TRUE(takeouts.TakeoutExists("90/Tee", "2", "2"));
    EditCatalogue("UPDATE Takeouts SET OtherSize2 = 0.01 WHERE TakeoutType = '90/Tee' AND SizeP = '2'");
    EXPECT_FALSE(takeouts.TakeoutExists("90/Tee", "2", "2")) << "a hundredth is no takeout";

    EditCatalogue(
        "INSERT INTO Takeouts (TakeoutType, SortOrder) VALUES ('Wye', 98);"
        "INSERT INTO Takeouts (TakeoutType, SortOrder) VALUES ('Wye', 99)");
    const Rows before = db.Tables().Table(cat::TakeoutTypes::kTable);
    FillTakeoutTypes(db);
    FillTakeoutTypes(db);
    const Rows& types = db.Tables().Table(cat::TakeoutTypes::kTable);
    ASSERT_EQ(types.size(), before.size() + 1);
    EXPECT_EQ(types.back()[cat::TakeoutTypes::TakeoutType], "Wye");
}

TEST_F(BranchStockTest, CutsAPieceShorterThanItsCentres) {
    const auto text = [](const FeetInches& length) { return QString("%1-%2").arg(length.feet).arg(length.inches); };
    const PieceTakeouts ends{"90/Tee", "2", "", "90/Tee", "1"};  // 1.5 and 1 inch.
    context.fractionMode = FractionMode::Quarter;
    EXPECT_EQ(text(takeouts.TakeoutOfItem(ends, {.centreToCentre = {10}}, true).cut), "9-9.5");
    EXPECT_EQ(text(takeouts.TakeoutOfItem(ends, {{0, "2"}, {5}}, true).cut), "0-");
    EXPECT_EQ(text(takeouts.TakeoutOfItem(ends, {{3}, {9, "10"}}, false).centreToCentre), "10-0.5");
    EXPECT_EQ(text(takeouts.TakeoutOfItem(ends, {.cut = {1}}, true).centreToCentre), "1-2.5");
    EXPECT_EQ(text(takeouts.TakeoutOfItem({}, {{10}, {4}}, true).cut), "4-");
    // Only a far-end takeout: 1.125 less a tenth, to the quarter.
    EXPECT_EQ(text(takeouts.TakeoutOfItem({"", "2", "", "90/Tee", "1.25"}, {.centreToCentre = {10}}, true).cut),
              "9-11");

    EXPECT_EQ(takeouts.HangerTakeout("HRR", "2", " 24.5", RodTakeouts::Kept), "24.5");
    EXPECT_EQ(takeouts.HangerTakeout("HRR", "2", "24.5", RodTakeouts::Deducted), "22.25");
    context.report.rodRoundupToWhole = true;
    EXPECT_EQ(takeouts.HangerTakeout("HRR", "2", "24.5", RodTakeouts::Deducted), "23");
}

TEST_F(BranchStockTest, HangerTakeoutsAreDeductedOnlyWhenTheJobAsksAndItsBranchDeductsThem) {
    Connection job(CopySampleJob(folder));
    // The main shop deducts them, the north shop does not.
    for (const auto& [asked, warehouse, deducted] :
         {std::tuple{false, "2567", false}, {true, "2567", true}, {true, "2610", false}, {false, "2610", false}}) {
        job.Execute("UPDATE JobHeader SET HangerTakeout=?, Warehouse=?", {asked, QString(warehouse)});
        EXPECT_EQ(RodTakeoutsOfJob(db, job) == RodTakeouts::Deducted, deducted) << asked << warehouse;
    }
}

TEST_F(BranchStockTest, DescribesAListNumber) {
    const QString elbow = ListNo("ERD", "2", "1");
    EditCatalogue("UPDATE Branches SET DescSuffix = (SortOrder = 2)");
    EXPECT_EQ(parts.GetAbbrOfListNo(elbow.left(11) + "-9-9999"), "ERD");
    EXPECT_EQ(parts.GetListNoDescSuffix(elbow), "DI Reducing 90 Elbow");
    context.job.currentBranchIndex = kNorthShop;
    EXPECT_EQ(parts.GetListNoDescSuffix(elbow), "DI Reducing 90 Elbow DOM");
    EXPECT_EQ(parts.GetListNoFinish("99"), "Black");
    EXPECT_TRUE(parts.IsPipeListNo(ListNo("PD4021", "2")));

    context.output.outputSpanish = true;
    EXPECT_EQ(parts.GetListNoDescSuffix(""), "No se ha encontrado");
    Row hanger = db.Files().matl->NewRow("Abbr");
    hanger.Set("Abbr", "NOSUCH");
    DTJHangerBeforePost(db, hanger);
    EXPECT_EQ(hanger.Get("Abbr"), Value(""));
}

TEST_F(BranchStockTest, OrdersByTheCustomersThenTheWarehousesThenTheCataloguesName) {
    const QString elbow = ListNo("EC", "2"), ductile = ListNo("ED", "2");
    EditCatalogue(QString("UPDATE Matl SET BrennicPartName = 'CAST' WHERE ListNo = '%1';"
                          "UPDATE Matl SET BrennicPartName = 'DUCT' WHERE ListNo = '%2';"
                          "INSERT INTO MappedListno (ListNo, ListNo2, ListNo3) VALUES ('%1', '%2', '%2');"
                          "INSERT INTO AltBrennic (ListNo, Warehouse, Brennic) VALUES ('%1', '2610', 'NORTH');"
                          "INSERT INTO AltBrennic (ListNo, Warehouse, Brennic, CustomerSpecialOnly) "
                          "VALUES ('%1', '2610', 'OWN', True)")
                      .arg(elbow, ductile));
    EXPECT_EQ(parts.GetBrennicPartName(elbow, kMainShop), "CAST");
    EXPECT_EQ(parts.GetBrennicPartName(elbow, kSouthShop), "DUCT");
    EXPECT_EQ(parts.GetBrennicPartName(elbow, kNorthShop), "NORTH");
    EXPECT_EQ(parts.GetBrennicPartNameAlt("CAST", kMainShop), "CAST");
    EXPECT_NE(parts.GetBrennicPartNameAlt("CAST", kNorthShop), "CAST");
    EXPECT_FALSE(parts.BrennicAltExists("OWN", "2610"));
    context.customer.specialAlternateNumbers = true;
    EXPECT_EQ(parts.GetBrennicPartName(elbow, kNorthShop), "OWN");
    EXPECT_TRUE(parts.BrennicAltExists("OWN", "2610"));
}

TEST_F(BranchStockTest, ResolvesACustomersPipeCode) {
    EditCatalogue("UPDATE Matl SET Branch1 = False WHERE Abbr = 'PD4021' AND Size1 = '2'");
    const CustomerLookups customers = db.Customers();
    EXPECT_EQ(customers.CustPipeCodeAbbr(customers.GetCustPipeCode("PI4021")), "PD4021");
    EXPECT_EQ(customers.AbbrOfCustPipeCode("40", "1", "Black", kMainShop), "PD4021");
    EXPECT_EQ(customers.AbbrOfCustPipeCode("40", "2", "Black", kMainShop), "PI4021");
    EXPECT_EQ(customers.CustPipeMinSize("40"), ".5");
    EXPECT_EQ(customers.CustPipeMaxSize("NOSUCH"), "8");
    EditCatalogue("UPDATE Pipe SET Desc_Cust = '' WHERE PipeCode_Cust = 'CPVC'");
    EXPECT_EQ(customers.CustPipeMinSize("CPVC"), "1");
}

}  // namespace
}  // namespace korvel
