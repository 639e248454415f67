// The shipped files agree with themselves, with each other, and with the codes that the rules name.
#include <gmock/gmock.h>

#include <QHash>
#include <cmath>

#include "kit/installation.h"
#include "kit/printers.h"
#include "platform/db/connection.h"
#include "tessellib/numbers.h"
#include "tessellib/version_info.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The name is appended as it stands, so `ShippedFolder()` has to end with its own separator.
QString Shipped(const QString& name) {
    return ShippedFolder() + name;
}

// Reads only the first column of each row, so a query that needs two values compared joins them in
// SQL. The rows keep the order of the query, and duplicates stay in.
QStringList Texts(Connection& file, const QString& sql, const Params& params = {}) {
    QStringList texts;
    for (const Row& row : file.Query(sql, params))
        texts << row.At(0).ToText();
    return texts;
}

/// Those of `wanted` that are not in `present`. Blanks stand for "none" and are never missing.
QStringList Missing(const QStringList& wanted, const QStringList& present) {
    const QSet<QString> known(present.begin(), present.end());
    QStringList missing;
    for (const QString& text : wanted)
        if (!text.isEmpty() && !known.contains(text))
            missing << text;
    return missing;
}

// Sizes are counted in tenths, rounded up: "2.5" gives 25, while "0.75" gives 7.5 and so 8. An
// empty text reads as 0.
int Tenths(const QString& size) {
    return static_cast<int>(std::ceil(size.toFloat() * 10));
}

// Two characters for a leading size. Below 10 they are its tenths, so "0.75" gives "08" and "2"
// gives "20".
QString PairCode(const QString& size) {
    static const QHash<int, QString> kRodLengths{{720, "X0"}, {1200, "Z0"}, {1440, "ZQ"}};
    const int tenths = Tenths(size);
    if (tenths < 100)
        return QString::number(tenths).rightJustified(2, '0');
    if (tenths < 310)
        return QString("ABCDEFGHJKLMNPQRSTUVW")[tenths / 10 - 10] + QString::number(tenths % 10);
    // Any other length gives an empty text. The composed code then comes out too short, and the
    // comparison with the list number fails.
    return kRodLengths.value(tenths);
}

// One character for a size that shares the four places with others. Below 1 it is the tenths, so
// "0.75" gives "8" and a blank gives "0".
QString LaterCode(const QString& size) {
    static const QStringList kSizes = QString("1 1.2 1.5 2 2.5 3 3.5 4 5 6 8 10 12").split(' ');
    if (Tenths(size) < 10)
        return QString::number(Tenths(size));
    return kSizes.contains(size) ? QString("ABCDEFGHJKLMN").mid(kSizes.indexOf(size), 1) : "?";
}

// The last four characters of a list number. The more sizes an item has, the fewer places each one
// gets: "2" alone gives "0020", "2" and "1" give "2010", and "2", "2" and "1" give "20DA". The
// fullest case is tested first, because an item with four sizes also has a second and a third.
QString SizeCode(const Row& item) {
    const QString first = item.Trimmed("Size1"), second = item.Trimmed("Size2");
    const QString third = item.Trimmed("Size3"), fourth = item.Trimmed("Size4");
    if (!fourth.isEmpty())
        return LaterCode(first) + LaterCode(second) + LaterCode(third) + LaterCode(fourth);
    if (!third.isEmpty())
        return PairCode(first) + LaterCode(second) + LaterCode(third);
    if (!second.isEmpty())
        return PairCode(first) + PairCode(second);
    return QString::number(Tenths(first)).rightJustified(4, '0');
}

// A new fixture is made for each test, so each opens the catalogue afresh, and read-only, which
// keeps the shipped file as it is.
class CatalogueTest : public testing::Test {
protected:
    QStringList All(const QString& sql) { return Texts(catalogue, sql); }
    QStringList Values(const QString& table, const QString& column) {
        return All("SELECT " + QuoteName(column) + " FROM " + QuoteName(table));
    }

    Connection catalogue{Shipped("Matl.mdb"), OpenMode::ReadOnly};
};

TEST_F(CatalogueTest, ListNumbersAreUniqueAndComposedOfTheCodesOfTheirClassification) {
    // The codes come from the classification tables by ID, not from the item's own texts. These
    // are inner joins: an item with an ID that leads nowhere drops out of the result without an
    // error.
    const Rows items = catalogue.Query(
        "SELECT m.ListNo, m.Size1, m.Size2, m.Size3, m.Size4, a.ListNo AS Prefix, f.PN AS FinishCode, "
        "g.PN + '-' + k.PN + '-' + t.PN + '-' + a.PN AS FamilyCode "
        "FROM Matl m, Abbr a, Types t, Kinds k, GroupTypes g, Finishes f WHERE a.ID = m.IDAbbr "
        "AND t.ID = m.IDType AND k.ID = m.IDKind AND g.ID = m.IDGroupName AND f.ID = m.IDFinish");
    // A nearly empty catalogue would otherwise pass, since the loop below would have little to
    // check.
    EXPECT_GE(items.size(), 3000u);
    // Finds the items that the joins dropped, and those they doubled where an ID occurs twice in a
    // classification table.
    EXPECT_EQ(std::ssize(items), Values("Matl", "ID").size());
    for (const Row& item : items) {
        const QString family = item.Trimmed("FamilyCode");
        ASSERT_EQ(item.Trimmed("ListNo"), family + "-" + item.Trimmed("FinishCode") + "-" + SizeCode(item));
        // Four characters are the size code and one is the dash before it, so family and finish
        // fill the first 13. The next test relies on that split.
        ASSERT_EQ(item.Trimmed("ListNo").size(), 18);
        ASSERT_EQ(item.Trimmed("Prefix"), family);
    }
    for (const QString key : {"ListNo", "PartNo", "BrennicPartName"})
        EXPECT_THAT(All("SELECT " + key + " FROM Matl GROUP BY " + key + " HAVING COUNT(*) > 1"), IsEmpty());
    for (const QString key : {"ListNo", "Abbr"})
        EXPECT_THAT(All("SELECT " + key + " FROM Abbr GROUP BY " + key + " HAVING COUNT(*) > 1"), IsEmpty());
}

// The last item of a pipe is taken as its largest size, and the first of a nipple as its shortest.
TEST_F(CatalogueTest, SizesAscendWithTheListNumber) {
    const Rows items = catalogue.Query("SELECT ListNo, Size1, Size2 FROM Matl ORDER BY ListNo");
    // Pairs compare by the first size and then by the second, both as numbers; as text, "10" would
    // come before "2".
    const auto sizes = [](const Row& item) {
        return std::pair(item.Get("Size1").ToDouble(), item.Get("Size2").ToDouble());
    };
    for (std::size_t i = 1; i < items.size(); ++i) {
        const QString listNo = items[i].Trimmed("ListNo");
        // Only neighbours with the same family and finish are compared, as the sizes start again
        // with each new group.
        if (listNo.left(13) != items[i - 1].Trimmed("ListNo").left(13))
            continue;
        // Equal pairs are allowed, because items may differ in their third or fourth size alone.
        ASSERT_LE(sizes(items[i - 1]), sizes(items[i])) << listNo;
    }
}

// Every text in the listed columns of `table` must occur in column `key` of `target`. Several
// columns are parted by spaces, so a column name with a space in it can't be listed here. The
// first entry runs from family to item: a family without a single item fails.
TEST_F(CatalogueTest, EveryReferenceResolves) {
    const struct {
        QString table, columns, target, key;
    } references[] = {
        {"Abbr", "Abbr", "Matl", "Abbr"},
        {"Abbr", "AddAbbr", "Abbr", "Abbr"},
        {"Abbr", "TakeoutType", "Takeouts", "TakeoutType"},
        {"Abbr", "WeldPic", "WeldPics", "Code"},
        {"Assembly", "MatlAbbr Abbr AltAbbr", "Abbr", "Abbr"},
        {"Branches", "Region", "Regions", "Region"},
        {"EndOps", "Abbr", "Abbr", "Abbr"},
        {"Kinds", "GroupName", "GroupTypes", "GroupName"},
        {"MappedListno", "ListNo ListNo1 ListNo2 ListNo3", "Matl", "ListNo"},
        {"MappedOutlets", "WeldOutlet MappedWeldOutlet", "Outlets", "WeldOutlet"},
        {"Matl", "CatNo", "Categories", "CatNo"},
        {"Matl", "IDSize", "Sizes", "ID"},
        {"Operations", "Abbr", "Abbr", "Abbr"},
        {"Outlets", "Abbr Labor PlasTacLabor TypicalLabor", "Abbr", "Abbr"},
        {"Pipe", "Secondary1 Secondary2 Secondary3", "Pipe", "Abbr"},
        {"System", "DefaultOutletGroup1 DefaultOutletGroup2", "GroupTypes", "GroupName"},
        {"System", "FinishNoShow", "Finishes", "Finish"},
        {"System", "MechTeeKind SlipOnFlngKind", "Kinds", "Kind"},
        {"System", "NippleEndop NippleEndopGrvd NippleEndopGrvdAssigned", "EndOps", "EndOp"},
        {"System", "ScrewedGroupPN EndOpGroup", "GroupTypes", "PN"},
        {"System", "SlipOnFlngOutlet", "Outlets", "WeldOutlet"},
        {"Takeouts", "TakeoutType", "TakeoutTypes", "TakeoutType"},
        {"Types", "Kind", "Kinds", "Kind"},
    };
    for (const auto& [table, columns, target, key] : references)
        for (const QString& column : columns.split(' '))
            EXPECT_THAT(Missing(Values(table, column), Values(target, key)), IsEmpty()) << table << "." << column;

    // These three hold for some of the rows only, or for two columns together, so they don't fit
    // the list above.
    EXPECT_THAT(Missing(All("SELECT Abbr FROM Pipe WHERE NOT Special"), Values("Abbr", "Abbr")), IsEmpty());
    EXPECT_THAT(Missing(All("SELECT Abbr FROM Abbr WHERE Assembly"), Values("Assembly", "MatlAbbr")), IsEmpty());
    // Joining the sizes with an "x" makes both come from the same item: "4x2" isn't met by one
    // item of size 4 and another with a 2.
    EXPECT_THAT(Missing(All("SELECT SizeP + 'x' + Hole FROM MechT"),
                        All("SELECT Size1 + 'x' + Size2 FROM Matl WHERE Abbr = 'HD'")),
                IsEmpty());
}

TEST_F(CatalogueTest, TheSettingsNameDistinctNipplesAndRealProtectors) {
    const Row settings = *catalogue.QueryFirst("SELECT * FROM System");
    const QStringList families = Values("Abbr", "Abbr");
    QSet<QString> nipples;
    // The columns are picked by name, so a setting added later is covered too if its name has
    // "Abbr" in it or starts with "Plastic".
    for (const ColumnInfo& column : settings.Columns()->Columns()) {
        if (!column.name.contains("Abbr") && !column.name.startsWith("Plastic"))
            continue;
        // Unlike in `Missing`, a blank gets no exemption here: it has to be found among the
        // families like any other text.
        EXPECT_TRUE(families.contains(settings.Trimmed(column.name))) << column.name;
        if (column.name.startsWith("Nipple"))
            nipples << settings.Trimmed(column.name);
    }
    // The set drops repeats, so of eight nipple settings two that name the same family would leave
    // 7.
    EXPECT_EQ(nipples.size(), 8);
    EXPECT_NE(settings.Trimmed("NippleEndopGrvd"), settings.Trimmed("NippleEndopGrvdAssigned"));
}

// The codes are parted by commas, because some hold spaces, such as "Cast Iron". Further values in
// a column do no harm; a listed one that is renamed or respelt fails.
TEST_F(CatalogueTest, HasEveryCodeThatTheRulesName) {
    const struct {
        QString table, column, codes;
    } named[] = {
        {"Abbr", "Abbr", "NIP,VRLT,VRLT3,RCC,RCD,RCDT,RCIC,RCMD,RCMI,CRD,HRC,ATR,ATRF,FLNG,FLNGR,FMO,FMOWP"},
        {"Abbr", "Abbr", "POL,GOL,HD,MOL,BOL,UOL,TRMI,TMI,EMI,ERMI,CAPMI,CMI,CCRSMI,UMI"},
        {"Colors", "Color", "NONE,VARIED"},
        {"EndOps", "EndOp", "TT,TG,GT,GG,GP,PP,XX"},
        {"Finishes", "Finish", "Black,Galvanized,Stainless"},
        {"GroupTypes", "GroupName", "Screwed Fittings,Victaulic,Weld Fitting,Pipe,Hanger,Assembly,Miscellaneous"},
        {"Kinds", "Kind", "Cast Iron,Ductile,Import Cast,M. I.,Import M. I.,Forge Steel,AAR,Stainless,Pipe Stand"},
        {"Operations", "Oper", "CTM,CUT,MAKEON,MAKEONWELD,WELDSLIP,GBE"},
        {"Orientation", "Orien", "1,1.5,2,2.5,3,3.5,4,4.5"},
        {"Outlets", "WeldOutlet", "P,G,G40,H,MT,M,B,U"},
        {"Pipe", "Abbr", "PD4021,LOOSE PICKS,LOOSE ONLY,EXTRA ITEMS"},
        {"TKkinds", "Kind", "Cast Iron,Ductile Iron,Tyco Ductile,Import Cast,Malleable,Imp Malleable,Grooved,Fit"},
        {"Types", "Type", "Plug,Cap,Bushing,Tee"},
    };
    for (const auto& [table, column, codes] : named)
        EXPECT_THAT(Missing(codes.split(','), Values(table, column)), IsEmpty()) << table;

    // Changing a job's fitting kind goes by these list numbers.
    EXPECT_THAT(All("SELECT MID(ListNo, 1, 6) FROM Abbr "
                    "WHERE Abbr IN ('EC', 'ED', 'EDT', 'EIC', 'EMD', 'EMI', 'ES', 'EMAAR') ORDER BY ID"),
                ElementsAre("01-001", "01-002", "01-002", "01-003", "01-004", "01-004", "01-006", "01-008"));
    // Only the first two in sort order are fixed; more types may follow them.
    EXPECT_THAT(All("SELECT TakeoutType FROM TakeoutTypes WHERE INSTR(EndOp, 'T') > 0 ORDER BY SortOrder").mid(0, 2),
                ElementsAre("None", "90/Tee"));
}

TEST_F(CatalogueTest, LabourHasRatesAtEveryShopAndStockHasABinRow) {
    const QString labour = "SELECT ListNo FROM Matl WHERE (PNGroupName = '20' OR Abbr = 'COAT')";
    // Each shop has columns of its own, with its FabID at the end of their names: a FabID of 3
    // reads PiecePerHour3, Cost3 and Base3. A labour item with no row and one whose rate is too
    // low are reported alike.
    for (const QString& shop : All("SELECT FabID FROM Branches WHERE NOT Satellite")) {
        EXPECT_THAT(Missing(All(labour), All("SELECT ListNo FROM PPH WHERE PiecePerHour" + shop + " > 0")), IsEmpty());
        EXPECT_THAT(Missing(All(labour), All("SELECT ListNo FROM LaborCost WHERE Cost" + shop + " > Base" + shop)),
                    IsEmpty());
    }
    // Labour items are added to the known ones since they need no bin row; every other item does.
    EXPECT_THAT(Missing(Values("Matl", "ListNo"), All(labour) + Values("BinLoc", "ListNo")), IsEmpty());
}

// A missing take-out reads as 0, and the pipe is cut too long without a warning.
TEST_F(CatalogueTest, EveryFittingWithATakeoutHasOneInEachOfItsSizes) {
    const Rows takeouts = catalogue.ReadTable("Takeouts");
    // Some types have one row per run size, others a single row for all runs. The first index
    // finds out which kind a type is, the second finds the row of a run.
    const RowIndex byType(takeouts, {"TakeoutType"}), byRun(takeouts, {"TakeoutType", "SizeP"});
    for (const Row& item : catalogue.Query("SELECT m.ListNo, Size1, Size2, Size3, TakeoutType FROM Matl m, Abbr a "
                                           "WHERE a.ID = m.IDAbbr AND LEN(TakeoutType) > 0")) {
        const Value type = item.Get("TakeoutType");
        const Row* row = byType.First({type});
        // A run size above 0 in the type's first row means that its rows go by run, so the one for
        // this item's Size1 is looked up instead.
        if (row->Get("SizeP").ToDouble() > 0)
            row = byRun.First({type, item.Get("Size1")});
        // Null here means that the type goes by run but has no row for this run size.
        ASSERT_NE(row, nullptr) << item.Trimmed("ListNo");
        for (const QString column : {"Size1", "Size2", "Size3"}) {
            QString size = item.Trimmed(column);
            if (size.isEmpty())
                continue;
            // Column names have an underscore for the decimal point: size "2.5" is read from
            // OtherSize2_5.
            ASSERT_GT(row->Get("OtherSize" + size.replace('.', '_')).ToDouble(), 0) << item.Trimmed("ListNo");
        }
    }
}

TEST_F(CatalogueTest, TheUsersStarterFilesNameWhatItHas) {
    Connection tenKey(Shipped("TenKeyInit.mdb"), OpenMode::ReadOnly);
    QStringList families = Texts(tenKey, "SELECT GAbbr FROM Grvd");
    // Gives the column names CAbbr, DAbbr and so on. One of them, 3Abbr, starts with a digit,
    // hence the quoting.
    for (const QString& kind : QString("C D T I M IM 3 S G F").split(' '))
        families += Texts(tenKey, "SELECT " + QuoteName(kind + "Abbr") + " FROM Matl");
    EXPECT_THAT(Missing(families, Values("Abbr", "Abbr")), IsEmpty());

    Connection locations(Shipped("LocationsInit.mdb"), OpenMode::ReadOnly);
    const QString branches = "SELECT Warehouse + Name FROM Branches ORDER BY SortOrder";
    // Compares the lists in full, so a branch that is added, renamed or moved in one file has to
    // be changed in the other too.
    EXPECT_EQ(Texts(locations, branches), All(branches));
    EXPECT_EQ(Texts(locations, "SELECT AdminVersion FROM System"), Values("System", "LocationsVersion"));
}

TEST(SortingTest, EveryKeySortsTheLinesOfAJob) {
    Connection sorting(Shipped("SortingInit.mdb"), OpenMode::ReadOnly), job(Shipped("JobInit.mdb"), OpenMode::ReadOnly);
    QStringList descriptions = Texts(sorting, "SELECT OptDescription FROM Ordering");
    EXPECT_EQ(descriptions.size(), 69);
    // `removeDuplicates` returns how many it took out. It shortens the list, so the count of 69
    // has to be checked before it.
    EXPECT_EQ(descriptions.removeDuplicates(), 0);
    // Each field goes into the ORDER BY clause as written, so one that names a column the job's
    // lines lack makes the query throw. The resulting order isn't looked at.
    for (const QString& key : Texts(sorting, "SELECT SQLfield FROM Ordering WHERE Type <> 'SectionDef'"))
        EXPECT_NO_THROW(job.Query("SELECT * FROM Line ORDER BY " + key)) << key;
}

// The report options print each description before a colon, and read no more than 54 characters of it back.
TEST(SortingTest, EachListOffersTheSameKeysAndTheRulesFindTheirOwn) {
    Connection sorting(Shipped("SortingInit.mdb"), OpenMode::ReadOnly);
    // Top is a keyword of Access SQL, so the column needs its brackets.
    const Rows rows = sorting.Query("SELECT * FROM Ordering WHERE Type <> 'SectionDef' ORDER BY Type, [Top]");
    QHash<QString, QString> description;
    for (const Row& row : rows) {
        const QString type = row.Trimmed("Type"), name = row.Trimmed("RegistryName");
        const QString text = row.Trimmed("OptDescription");
        EXPECT_TRUE(name.startsWith(type + "Order")) << name;
        EXPECT_TRUE(text.size() <= 54 && !text.contains(':')) << text;
        description[name] = text;
    }
    for (const QString type : {"Label", "Report"}) {
        const Rows lines = sorting.Query("SELECT * FROM Ordering WHERE Type = ? ORDER BY [Top]", {type + "Line"});
        ASSERT_EQ(lines.size(), 11u);
        for (const Row& line : lines) {
            // Cuts off the type and the four letters of "Line": "LabelLineOrderColor" leaves
            // "OrderColor", whose partners are "LabelNippleOrderColor" and "LabelWeldOrderColor".
            const QString word = line.Trimmed("RegistryName").mid(type.size() + 4);
            const QString nipple = type + "Nipple" + word;
            // A nipple key that doesn't exist gives an empty text here, and so fails the
            // comparison too.
            EXPECT_EQ(description.value(nipple), line.Trimmed("OptDescription").replace("Branchline", "Nipple"));
            EXPECT_TRUE(description.contains(type + "Weld" + word)) << word;
        }
    }
    // Collects the fields of one key over all lists. The pattern has no wildcard at its end, so
    // the name must end with the word. DISTINCT folds equal fields together: a single result means
    // that the lists agree.
    const auto fieldsOf = [&](const QString& word) {
        return Texts(sorting, "SELECT DISTINCT SQLfield FROM Ordering WHERE RegistryName LIKE ?", {"%Order" + word});
    };
    EXPECT_THAT(fieldsOf("Color"), ElementsAre("ColorCode"));
    // The size is sorted by its number, since as text "10" would come before "2".
    EXPECT_THAT(fieldsOf("PipeSizeSmall"), ElementsAre("VAL(SizePInternal)"));
    const QStringList entryOrder = fieldsOf("SortOrder");
    EXPECT_TRUE(entryOrder.size() == 1 && entryOrder[0].contains("SortOrder")) << entryOrder.join('|').toStdString();
    EXPECT_THAT(
        Texts(sorting, "SELECT RegistryName FROM Ordering WHERE Type = 'SectionDef' ORDER BY [Top]"),
        ElementsAre("SectionDefinitionMainSize", "SectionDefinitionNippleLength", "SectionDefinitionBranchlineEndop"));
}

// A template older than the program makes every job open as outdated, and one ahead of it resynchronises each open.
TEST(VersionTest, TheProgramIsAheadOfEveryTemplateItShips) {
    const QString program = ReadProgramVersion().programVersion;
    // Two dots make a version of three parts, like the texts it is compared with below.
    EXPECT_EQ(program.count('.'), 2) << program;
    EXPECT_GE(VersionTextToNumber(program), VersionTextToNumber("3.6.16"));

    Connection job(Shipped("JobInit.mdb"), OpenMode::ReadOnly);
    const Row stamps = *job.QueryFirst("SELECT * FROM System");
    // A template may be level with the program, but not ahead of it.
    EXPECT_LE(stamps.Get("VersionReSynch").ToInt(), VersionTextToNumber(program));
    EXPECT_GE(stamps.Get("UpdateVersion").ToInt(), 16701);
    // New jobs take the label defaults only from a three-part creating version above 1.55.99.
    const QString created = stamps.Trimmed("CreateVersion");
    EXPECT_EQ(created.count('.'), 2) << created;
    EXPECT_GT(VersionTextToNumber(created), VersionTextToNumber("1.55.99"));
    EXPECT_EQ(job.NewRow("JobOther").Trimmed("LabelCompany"), "KZQ");

    Connection catalogue(Shipped("Matl.mdb"), OpenMode::ReadOnly);
    const Row versions = *catalogue.QueryFirst("SELECT * FROM System");
    // These are lower limits, so a newer catalogue passes without a change here.
    EXPECT_GE(versions.Get("DBVersion").ToInt(), 15200);
    EXPECT_GE(versions.Get("AdminVersion").ToInt(), 3391);
}

// A customer shipped in the starter list would be added beside the user's own at every upgrade.
TEST(StarterFilesTest, HoldOneSettingsRowAndNoCustomers) {
    for (const QString name : {"Matl.mdb", "JobInit.mdb", "FilesInit.mdb", "ListDefInit.mdb", "TenKeyInit.mdb",
                               "SortingInit.mdb", "LocationsInit.mdb", "KorvelXLSInit.mdb", "MenPerArea.mdb"}) {
        Connection file(Shipped(name), OpenMode::ReadOnly);
        // Settings are read elsewhere with `QueryFirst` and no order, which is only definite while
        // System has exactly one row.
        EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM System").ToInt(), 1) << name;
    }
    Connection files(Shipped("FilesInit.mdb"), OpenMode::ReadOnly);
    EXPECT_EQ(files.Scalar("SELECT COUNT(*) FROM Cust").ToInt(), 0);
}

TEST(ZipCodeTest, KeepsLeadingZerosAndKnowsEveryState) {
    Connection zips(Shipped("ZipCode.mdb"), OpenMode::ReadOnly);
    // The ZIP code is compared as text. Stored as a number it would have become 501, and this
    // would find nothing.
    EXPECT_THAT(Texts(zips, "SELECT City FROM Zip_Codes WHERE Zip = '00501'"), ElementsAre("Holtsville"));
    EXPECT_THAT(Missing(Texts(zips, "SELECT DISTINCT State FROM Zip_Codes"), Texts(zips, "SELECT Abbr FROM State")),
                IsEmpty());
}

}  // namespace
}  // namespace korvel
