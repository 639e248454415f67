/*
 * Checks how a family, its sizes and a finish are matched to one catalogue item, and which nipple
 * or drop is chosen for a piece of pipe. Helpers turn short texts such as "TRC 2x2x1" into keys,
 * run the lookups and turn the resulting list number back into such a text, so cases and results
 * can be read side by side. Most tests first change the Matl rows or the current job and then
 * compare these texts. The last one passes a whole part row through the step that completes and
 * flags it.
 */
#include "data/catalogue/material_match.h"

#include "core/current_job.h"
#include "core/report_options.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/translation_item.h"
#include "kit/printers.h"
#include "kit/shop.h"
#include "schema/catalogue.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;

constexpr int kMainShop = 1;
constexpr int kNorthShop = 2;
constexpr int kSouthShop = 3;

/// "TRC 2x2x1 Galvanized". The finish is black unless named; "-" is none.
ItemKey Item(const QString& text) {
    // Missing words and sizes become empty text because value() gives a default beyond the end of
    // a list. "EC 2xx1" therefore has an empty second size and 1 as its third.
    const QStringList words = text.split(' ');
    const QStringList sizes = words.value(1).split('x');
    return {words[0],       sizes.value(0), sizes.value(1),
            sizes.value(2), sizes.value(3), words.value(2, "Black").remove('-')};
}

class MaterialMatchTest : public ShopTest {
protected:
    // A number that has no item is returned as it is, so "N/A" and empty results show up in the
    // expectations. Empty sizes are dropped, and a black finish is left out to match the short
    // form that Item reads.
    QString Named(const QString& listNo) const {
        const Row* row = db.ListNos().ItemRow(listNo);
        if (!row)
            return listNo;
        const ItemKey item = ItemKey::Of(*row);
        QStringList sizes = {item.size1, item.size2, item.size3, item.size4};
        sizes.removeAll("");
        return item.abbr + ' ' + sizes.join('x') + (item.finish == "Black" ? "" : ' ' + item.finish);
    }

    /// The cells that the grid would mark: the four sizes, the finish and the combination.
    QString Marks(const ItemKey& item, bool hanger = false) const {
        // Each failed check adds its mark in this fixed order. Mind the names: mark 4, for the
        // fourth size, comes from FindMatlItem, and C, for the combination, from
        // FindMatlAbbrSize4.
        const MaterialMatch match = db.Materials();
        return QString(match.FindMatlAbbrSize1(item) ? "" : "1") + (match.FindMatlAbbrSize2(item, hanger) ? "" : "2") +
               (match.FindMatlAbbrSize3(item) ? "" : "3") + (match.FindMatlItem(item) ? "" : "4") +
               (match.FinishesInMatl(item) ? "" : "F") + (match.FindMatlAbbrSize4(item) ? "" : "C");
    }

    QString HangerMarks(const QString& text) const {
        ItemKey hanger = Item(text);
        // Hanger rules need both the flag in the key and the argument passed to Marks.
        hanger.ftInchEqualSize2 = true;
        return Marks(hanger, true);
    }

    QString Found(const QString& text) const { return Named(db.ListNos().GetItemListNo(Item(text))); }
    QString ListNo(const QString& text) const { return db.ListNos().GetItemListNo(Item(text)); }

    // Fills in size 1 and TT ends where a case names none, and sets the finish to black in any
    // case. A test of another finish has to call FindMatlForLine itself.
    QString Nipple(NippleRequest request) const {
        if (request.size.isEmpty())
            request.size = "1";
        request.finish = "Black";
        if (request.endOp.isEmpty())
            request.endOp = "TT";
        return Named(db.Nipples().FindMatlForLine(request).listNo);
    }
};

TEST_F(MaterialMatchTest, EveryItemOfTheCatalogueFindsItself) {
    for (const Row& row : db.Tables().Table(cat::Matl::kTable)) {
        const ItemKey item = ItemKey::Of(row);
        // NF stands for no fitting and is found without yielding a list number, so the comparison
        // below cannot hold for it.
        if (item.abbr == "NF")
            continue;
        ASSERT_EQ(db.ListNos().GetItemListNo(item.WithoutLengths()), row[cat::Matl::ListNo]) << item.abbr.toStdString();
        ASSERT_EQ(Marks(item.WithoutLengths()), "") << row[cat::Matl::ListNo].toStdString();
    }
}

TEST_F(MaterialMatchTest, MarksTheCellThatIsWrongHoweverMissingSizesAreStored) {
    // C by itself means that each cell is possible but not together with the others: the third
    // size 4 of TRC 2x2x4 passes, yet there is no such tee. An empty first size is not marked for
    // EC alone, but is for RCC. A missing finish, written "-", adds no mark.
    const std::pair<const char*, const char*> cases[] = {
        {"EC 2", ""},
        {"ec 2", ""},
        {"NF", ""},
        {"EC 7", "1C"},
        {"EC", "C"},
        {"EC 2x1", "2"},
        {"EC 2xx1", "3"},
        {"EC 2 -", ""},
        {"RCC 2x1 -", "2"},
        {"RCC 7x1", "2C"},
        {"RCC", "12C"},
        {"TRC 2x2", "3C"},
        {"TRC 2x2x4", "C"},
        {"TRC 2x2x7", "3C"},
        {"TRC 2x2x1xBULL", ""},
        {"RCC 2x1xxBULL", ""},
        {"EC 2xxxBULL", "4"},
        {"CCROC 2x2x1", "4C"},
        {"CCROC 2x2x1x4", "C"},
        {"EIC 2 Galvanized", "1FC"},
        {"?EC 2", "1FC"},
    };
    // The update catches both empty text and NULL, so the second round also converts what the
    // first one wrote. The same marks must come out of either form.
    for (const char* stored : {"''", "NULL"}) {
        for (const char* size : {"Size1", "Size2", "Size3", "Size4"})
            EditCatalogue(QString("UPDATE Matl SET %1=%2 WHERE %1='' OR %1 IS NULL").arg(size, stored));
        for (const auto& [item, marks] : cases)
            EXPECT_EQ(Marks(Item(item)), marks) << item << " with " << stored;
    }
}

TEST_F(MaterialMatchTest, FindsTeesAndCrossesTurnedRoundButNotReducers) {
    // Gives one cross four different sizes, so that swapping the first pair, the second pair or
    // both leads to a different text, which must still find this item.
    EditCatalogue("UPDATE Matl SET Size4='.5' WHERE Abbr='CCROC' AND Size1='2' AND Size2='1.5' AND Size3='1'");
    for (const char* cross : {"CCROC 1.5x2x1x.5", "CCROC 2x1.5x.5x1", "CCROC 1.5x2x.5x1"})
        EXPECT_EQ(Found(cross), "CCROC 2x1.5x1x.5") << cross;
    EXPECT_EQ(Found("TRC 1.5x2x1"), "TRC 2x1.5x1");
    // The two ends of a reducing coupling are not exchanged, so the reversed sizes find nothing.
    EXPECT_EQ(Found("RCC 1x2"), "");
    // This lookup takes the sizes as they are written; the turning is done by GetItemListNo.
    EXPECT_EQ(db.Materials().GetMatlListNoOf(Item("TRC 1.5x2x1")), "");
    EXPECT_EQ(Found("TRC 2x2x1 -"), "TRC 2x2x1");
}

TEST_F(MaterialMatchTest, NoFittingPassesButNeverBorrowsAnotherItemsNumber) {
    // A real item is looked up first, so that a number left over from it would show in the result
    // for NF below.
    ASSERT_EQ(Found("EC 2"), "EC 2");
    EXPECT_TRUE(db.Materials().FindMatlAbbrSize4(Item("NF")));
    EXPECT_EQ(Found("NF"), "");
    EXPECT_EQ(db.Materials().LocateMatlBySizes(Item("NF")), nullptr);
}

TEST_F(MaterialMatchTest, AFinishIsWrongWhenTheItemComesOnlyInTheOtherOne) {
    // Leaves EC 2 in galvanized alone. Asking for black then marks the first size and the
    // combination as well as the finish.
    EditCatalogue("DELETE FROM Matl WHERE Abbr='EC' AND Size1='2' AND Finish='Black'");
    EXPECT_EQ(Marks(Item("EC 2")), "1FC");
    // The finish is changed when the item exists in another one. EC 1 is available as asked, and
    // EC 7 does not exist at all, so both keep theirs.
    EXPECT_EQ(db.Materials().ItemFinishInMatl(Item("EIC 2 Galvanized")), "Black");
    EXPECT_EQ(db.Materials().ItemFinishInMatl(Item("EC 1 Galvanized")), "Galvanized");
    EXPECT_EQ(db.Materials().ItemFinishInMatl(Item("EC 7 Galvanized")), "Galvanized");
    EXPECT_EQ(db.Materials().LargestSizeOfAbbrFinish("EIC", "Black"), "2.5");
    EXPECT_EQ(db.Materials().LargestSizeOfAbbrFinish("EIC", "Galvanized"), "");
}

TEST_F(MaterialMatchTest, AHangersRodGoesByHalfInchesAndItsScrewMustExist) {
    for (const char* hanger : {"HRR 2x12", "HRR 2x10.5", "HRR 2x10.0", "HCR 2x12x6"})
        EXPECT_EQ(HangerMarks(hanger), "") << hanger;
    // Quarter inches and other fractions fail. So does "10." with nothing after the point,
    // although 10.0 passes.
    for (const char* hanger : {"HRR 2x10.25", "HRR 2x10.3", "HRR 2x10."})
        EXPECT_EQ(HangerMarks(hanger), "2") << hanger;
    // The third size is the length of the screw, which must exist as an HCS item: there is one of
    // 6 but none of 7.
    EXPECT_EQ(HangerMarks("HCR 2x12x7"), "3");

    // Removes the screw from the main shop's stock. The hanger then fails there but still passes
    // at the north shop, so an assembly depends on its parts at the branch.
    EditCatalogue("UPDATE Matl SET Branch1=False WHERE Abbr='HCS' AND Size2='6'");
    EXPECT_FALSE(db.Materials().FindMatlAssembly(Item("HCR 2x12x6"), kMainShop));
    EXPECT_TRUE(db.Materials().FindMatlAssembly(Item("HCR 2x12x6"), kNorthShop));
}

TEST_F(MaterialMatchTest, RodByTheFootIsTheStockLengthThatItIsCutFrom) {
    context.job.currentBranchIndex = kMainShop;
    ItemKey rod = Item("ATRF .38x100.5");
    rod.ftInchEqualSize2 = true;
    // A cut of 100.5 inches comes from the 120 inch rod, while 72.5 below still gives the 72 inch
    // one.
    EXPECT_EQ(Named(db.ListNos().GetItemListNo(rod)), "ATRF .38x120");
    EXPECT_EQ(Found("ATRF .38x72.5"), "ATRF .38x72");
    // At the main shop ATRF of 144 inches becomes 120, whereas ATR keeps its 144.
    EXPECT_EQ(Named(db.ListNos().GetItemListNoForBranch(Item("ATRF .38x144"), kMainShop)), "ATRF .38x120");
    EXPECT_EQ(Named(db.ListNos().GetItemListNoForBranch(Item("ATR .38x144"), kMainShop)), "ATR .38x144");

    // With no ATRF stocked at the branch, even a length of 72 is answered with the 120 inch rod.
    EditCatalogue("UPDATE Matl SET Branch1=False WHERE Abbr='ATRF'");
    EXPECT_EQ(Named(db.ListNos().GetItemListNoForBranch(Item("ATRF .38x72"), kMainShop)), "ATRF .38x120");
}

TEST_F(MaterialMatchTest, ListsEachCombinationOfSizesOnceInNumericOrder) {
    const auto sizes = [&](const SizeListFilter& filter) {
        return db.Materials().FillMatlSizes(filter).join('|').remove(' ');
    };
    // Sorted as text, 10 and 12 would stand before 4.
    EXPECT_EQ(sizes({.abbr = "HCS", .size1 = ".38"}), "4|6|8|10|12");
    EXPECT_EQ(sizes({.abbr = "EIC", .branch = kMainShop}), ".5|.7|1|1.2|1.5|2|2.5");
    EXPECT_EQ(sizes({.abbr = "EIC", .metric = true}), "12|20|25|32|40|50|65");
    EXPECT_THAT(db.Materials().FillMatlSizes({.abbr = "EIC", .finish = "Galvanized"}),
                ElementsAre("None at this Warehouse"));
    // The notice is the first entry and sizes follow it, so a caller cannot take the list as empty
    // or its first entry as a size. Its blanks are missing because the helper removes them.
    EXPECT_EQ(sizes({.abbr = "NIPG", .branch = kSouthShop, .size1 = "2"}), "NoneatthisWarehouse|3|4|6");
}

TEST_F(MaterialMatchTest, ChoosesTheNippleByTheJobThePipeAndTheBranchsStock) {
    // Lengths of 0 and 1 give a close nipple, but not with TG ends. No 7 inch nipple exists, hence
    // N/A. PD8021 outranks the wish for an import nipple, and that wish is met at the main shop
    // but not at the south shop. In the last case the number already on the line wins over the 4
    // inches asked for.
    const std::pair<NippleRequest, const char*> cases[] = {
        {{.inches = 4.5}, "NIP 1x4.5"},
        {{.inches = 7}, "N/A"},
        {{.inches = 0}, "NIPC 1"},
        {{.inches = 1}, "NIPC 1"},
        {{.inches = 1, .endOp = "TG"}, "N/A"},
        {{.inches = 0, .pipeCode = "PD8021"}, "NIPC80 1"},
        {{.inches = 4, .pipeCode = "PD8021", .importNip = true}, "NIP80 1x4"},
        {{.inches = 4, .nippleAbbr = "NIP80"}, "NIP80 1x4"},
        {{.inches = 4, .nippleAbbr = "NIPI"}, "NIP 1x4"},
        {{.inches = 8, .useSch80Nip = true}, "NIP 1x8"},
        {{.inches = 4, .importNip = true, .branch = kMainShop}, "NIPI 1x4"},
        {{.inches = 1, .importNip = true, .branch = kMainShop}, "NIPCI 1"},
        {{.inches = 4, .importNip = true, .branch = kSouthShop}, "NIP 1x4"},
        {{.inches = 1, .importNip = true, .branch = kSouthShop}, "NIPC 1"},
        {{.inches = 4, .endOp = "XX"}, "NIPX 1x4"},
        {{.inches = 1, .endOp = "XX"}, "NIPX 1x1.5"},
        {{.abbr = "NIP", .listNo = ListNo("NIP 2x6"), .inches = 4}, "NIP 2x6"},
    };
    // The reference is needed: the case number is the distance of test from the start of the
    // array, which a copy would not give.
    for (const auto& test : cases)
        EXPECT_EQ(Nipple(test.first), test.second) << "case " << &test - cases;
}

// The branch's substitute is what it stocks; a threaded nipple is then looked up once more, a grooved one not.
TEST_F(MaterialMatchTest, AGroovedNippleIsNotMappedASecondTime) {
    QString sql;
    // Each pair of rows forms a chain, so the result shows how often it was followed: 1.5 leads to
    // 2 and then 3, and 4.5 leads to 4 and then 5.
    for (const auto& [from, to] : {std::pair{"NIPX 1x1.5", "NIPX 1x2"},
                                   {"NIPX 1x2", "NIPX 1x3"},
                                   {"NIP 1x4.5", "NIP 1x4"},
                                   {"NIP 1x4", "NIP 1x5"}}) {
        // Makes sure that the target exists, since an empty number would spoil the mapping without
        // an error.
        ASSERT_NE(ListNo(to), "") << to;
        sql += QString("INSERT INTO MappedListno (ListNo, ListNo1) VALUES ('%1', '%2');").arg(ListNo(from), ListNo(to));
    }
    // Drops the last semicolon, leaving statements that are separated but not ended by one.
    sql.chop(1);
    EditCatalogue(sql);
    EXPECT_EQ(Nipple({.inches = 1, .branch = kMainShop, .endOp = "XX"}), "NIPX 1x2");
    EXPECT_EQ(Nipple({.inches = 4.5, .branch = kMainShop}), "NIP 1x5");
}

TEST_F(MaterialMatchTest, OnlyGroovedPiecesOfSixInchesAndLessTakeTheAssignedNipple) {
    // Provides an 8 inch NIPG. The standard nipple in the last expectation is then due to the
    // length limit and not to a missing item.
    EditCatalogue("UPDATE Matl SET Size2='8' WHERE Abbr='NIPG' AND Size2='4'");
    EXPECT_EQ(Nipple({.size = "2", .inches = 6, .endOp = "GG"}), "NIP 2x6");
    context.job.warehouseUseNIPG = true;
    EXPECT_EQ(Nipple({.size = "2", .inches = 6, .endOp = "GG"}), "NIPG 2x6");
    EXPECT_EQ(Nipple({.size = "2", .inches = 8, .endOp = "GG"}), "NIP 2x8");
}

TEST_F(MaterialMatchTest, ChangesToGalvanizedNipplesOnPipeThatAsksForThem) {
    context.job.jobGlvNip = true;
    // The job's wish alone changes nothing; PD4021 keeps black, and PDXL21 below brings the
    // galvanized nipple.
    EXPECT_EQ(Nipple({.inches = 4, .pipeCode = "PD4021"}), "NIP 1x4");
    const NippleItem nipple =
        db.Nipples().FindMatlForLine({.finish = "Black", .size = "1", .inches = 4, .pipeCode = "PDXL21"});
    EXPECT_EQ(Named(nipple.listNo), "NIP 1x4 Galvanized");
    EXPECT_EQ(nipple.nippleFinishUsed, "Galvanized");
}

TEST_F(MaterialMatchTest, KnowsANipplesLengthAndName) {
    const NippleLookups nipples = db.Nipples();
    EXPECT_EQ(nipples.NippleLengthOfItem(Item("NIP 1x4.5")), 4.5);
    // A close nipple without a length counts as 1.5 inches. Items that do not exist and items that
    // are not nipples give 0.
    EXPECT_EQ(nipples.NippleLengthOfItem(Item("NIPC 1")), 1.5);
    EXPECT_EQ(nipples.NippleLengthOfItem(Item("NIP 1x7")), 0);
    EXPECT_EQ(nipples.NippleLengthOfItem(Item("RCC 2x1")), 0);
    EXPECT_EQ(nipples.NippleDescription(ListNo("NIPCI 1")), "CLOSE IMPORT NIPPLE");
    EXPECT_EQ(nipples.NippleShortDescription(ListNo("NIPX 1x2")), "GRV IGS NIP");
    EXPECT_EQ(nipples.NippleDescription("N/A"), "NIPPLE");
    EXPECT_TRUE(nipples.IsNippleListNo(ListNo("NIPG 2x4")));
    EXPECT_FALSE(nipples.IsCloseNippleListNo(ListNo("NIP 1x4")));

    // Without a standard nipple of its size, a close one is as long as it says.
    EditCatalogue("DELETE FROM Matl WHERE Abbr = 'NIP' AND Size1 = '1'");
    EXPECT_EQ(nipples.NippleLengthOfItem(Item("NIPC 1x1.25")), 1.25);
}

TEST_F(MaterialMatchTest, AStockedDropReplacesAPieceWithItsReducingCoupling) {
    const auto drop = [&](const char* fitting, const char* endOp, float inches) {
        return Named(db.Nipples().VorletListNo(Item(fitting), endOp, inches));
    };
    context.job.currentBranchIndex = kMainShop;
    EXPECT_EQ(drop("RCD 1x.7", "TT", 12), "");
    // Until this option is set, even a matching piece gets no drop.
    context.report.nippleVorlet = true;
    EXPECT_EQ(drop("RCD 1x.7", "TT", 12), "VRLT3 1x12");
    EXPECT_EQ(drop("RCC 1x.5", "TT", 3), "VRLT 1x3");
    // Each of the four differs from the first match in one point: the ends, the length, the family
    // or the spelling of the second size. The joined text is empty only if none of them finds a
    // drop.
    EXPECT_EQ(drop("RCD 1x.7", "TG", 12) + drop("RCD 1x.7", "TT", 13) + drop("ERD 1x.7", "TT", 12) +
                  drop("RCD 1x.75", "TT", 12),
              "");
    context.job.currentBranchIndex = kSouthShop;
    EXPECT_EQ(drop("RCD 1x.7", "TT", 12), "");
}

TEST_F(MaterialMatchTest, CompletesAndFlagsATranslatedPart) {
    Connection file(kInMemory);
    file.ExecuteScript(
        "CREATE TABLE Item (ID COUNTER, Abbr TEXT(8), Size1 TEXT(8), Size2 TEXT(8), Size3 TEXT(8), Size4 TEXT(8), "
        "Finish TEXT(20), NoSizes INTEGER, Assembly YESNO, Hanger YESNO, FtInchEqualSize1 YESNO, "
        "FtInchEqualSize2 YESNO, UseSize3AsSize1 YESNO, [Desc] TEXT(50), ListNo TEXT(50), BadSize1 YESNO, "
        "BadSize2 YESNO, BadSize3 YESNO, BadSize4 YESNO, BadFinish YESNO, BadBranch YESNO)");
    Row part = file.NewRow("Item");
    // The same row is used again for each family, so the flags and texts of the previous call must
    // be overwritten. After EIC, for example, BadBranch has to be gone for HRR.
    const auto check = [&](const char* abbr) {
        part.Set(Line::Abbr, abbr);
        DTJItemBeforePost(db, part);
        QStringList facts = {Named(part[Line::ListNo]), part[Line::Desc], part[Line::Finish]};
        for (const char* flag : {"Hanger", "BadSize1", "BadSize2", "BadSize3", "BadSize4", "BadFinish", "BadBranch"}) {
            if (part.Get(flag).ToBool())
                facts << flag;
        }
        return facts.join(',');
    };
    context.job.currentBranchIndex = kSouthShop;
    part.Set(Line::Size1, "2");
    // The item is found and named, yet flagged, because the south shop does not carry it.
    EXPECT_EQ(check("EIC"), "EIC 2,Import CI 90 Elbow,Black,BadBranch");
    EXPECT_EQ(check("HRR"), "HRR 2,Rod and Ring,Black,Hanger");
    // The part has just its first size, so the second and third are flagged and no number is
    // given.
    EXPECT_EQ(check("TRC"), ",CI Reducing Tee,Black,BadSize2,BadSize3");
    EXPECT_EQ(check("NOSUCH"), ",Not Found,Black,BadSize1,BadFinish");
    // An empty family clears the description and the finish and sets none of the flags.
    EXPECT_EQ(check(""), ",,");
}

}  // namespace
}  // namespace korvel
