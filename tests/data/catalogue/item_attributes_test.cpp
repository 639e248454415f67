/*
 * Runs the catalogue lookups against a sample shop's databases and checks their answers for
 * abbreviations, pipes, nipples, outlets, rates and job lines. Tests that need those databases
 * share a fixture built on ShopTest, while tests of plain functions stand alone. A test steers a
 * lookup in two ways: it changes table rows through EditCatalogue, or it sets fields of context,
 * which hold the current job, the report options, the preferences and the output language. Edits
 * and settings stay in force for the expectations below them, so the order of statements within a
 * test matters.
 */
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/classification.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/item_codes.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/loose_nipples.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/outlet_names.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/rates.h"
#include "data/catalogue/texts.h"
#include "data/line_queries.h"
#include "data/record_copy.h"
#include "data/sections/size_group_caption.h"
#include "kit/shop.h"
#include "kit/text_cases.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using Columns = std::vector<std::pair<ColumnName, Value>>;

// These numbers are places in the branch order, not the digits in column names. Expectations for
// kNorthShop (2) rest on edits to Cost3, BinLoc3 and FabID 3, and those for kSouthShop (3) on
// Abbr2 and ListNo2. An edit that takes its digit from the constant would land on another branch's
// column.
constexpr int kMainShop = 1;
constexpr int kNorthShop = 2;
constexpr int kSouthShop = 3;
constexpr int kSatellite = 4;

// GoogleTest builds a new fixture object for each test, so the members here are never carried over
// from one test to the next.
class ItemAttributesTest : public ShopTest {
protected:
    // Looks the expected number up by family and sizes, so that the tests need not spell out list
    // numbers. The third and fourth size and the finish keep the defaults of the key.
    QString ListNo(const QString& abbr, const QString& size1, const QString& size2 = {}) const {
        return db.ListNos().GetItemListNo({.abbr = abbr, .size1 = size1, .size2 = size2});
    }

    // The row takes its columns from the Line table but is not stored there. A test that queries
    // the table must insert it first.
    Row NewLine(const Columns& columns) {
        Row line = job.NewRow("Line");
        for (const auto& [column, value] : columns)
            line.Set(column, value);
        return line;
    }

    // Calls one ItemGroups test on a fixed set of families and joins those that pass, in the order
    // of the set. The blank at the end of the text makes split yield an empty abbreviation too,
    // and "?EC" and "NOSUCH" stand for unknown ones. If the test accepted the empty one, the
    // result would end in a blank and the comparison would fail.
    QString FamiliesThat(bool (ItemGroups::*test)(const QString&) const) const {
        QStringList families = QString("EC CAPC PLUGC BUSHC RCC GE WE SOF NF ATR HRR GEND WPOL ?EC NOSUCH ").split(' ');
        families.removeIf([&](const QString& abbr) { return !(db.Groups().*test)(abbr); });
        return families.join(' ');
    }

    // Opened from the folder of the base class, which is constructed before this member and is
    // therefore ready here.
    Connection job{folder.Path("JobInit.mdb")};
};

TEST_F(ItemAttributesTest, DescribesAFamilyInTheOutputLanguageAndTheBranchsWay) {
    // Each edit prepares one case: the third column gives ED a substitute, GE gets a name of eight
    // letters so that longer input can be tried against it, and the blank texts show which lookups
    // fall back to another text.
    EditCatalogue(
        "UPDATE Abbr SET Abbr3='EIC' WHERE Abbr='ED'; UPDATE Abbr SET Abbr='EIGHTLTR', Desc_Spanish='' WHERE "
        "Abbr='GE'; UPDATE Pipe SET Desc_CustShow='' WHERE Abbr='PD4021'");
    const AbbrLookups abbrs = db.Abbrs();
    // The search ignores case and outer blanks.
    EXPECT_TRUE(abbrs.LocateAbbr(" ec "));
    EXPECT_FALSE(abbrs.LocateAbbr("?EC"));
    // LocateAbbr wants the exact name, whereas GetAbbrKind and GetAbbrDescTrimmed still find
    // EIGHTLTR when one or two letters follow it.
    EXPECT_FALSE(abbrs.LocateAbbr("EIGHTLTRS"));
    EXPECT_EQ(abbrs.GetAbbrKind("EIGHTLTRS"), "Grooved Fitting");
    EXPECT_EQ(abbrs.GetAbbrTotalSizes("EC"), 2);
    EXPECT_EQ(abbrs.GetAbbrDescTrimmed("EIGHTLTRXY"), abbrs.GetAbbrDescTrimmed("EIGHTLTR"));
    // A blank customer text stays blank; no other description takes its place.
    EXPECT_EQ(db.Pipes().GetPipeDesc("PD4021", PipeText::Customer), "");
    EXPECT_EQ(abbrs.GetAbbrTotalSizes("TRC"), 3);
    EXPECT_EQ(abbrs.NormalizeAbbr("ED ", kMainShop), "ED");
    EXPECT_EQ(abbrs.GetAbbrDescSuffix("EC", kMainShop), "CI 90 Elbow");
    // For this branch ED is described as its substitute EIC, with IMP added at the end. The main
    // shop has no substitute for ED, so NormalizeAbbr merely trims the name there.
    EXPECT_EQ(abbrs.GetAbbrDescSuffix("ED", kNorthShop), "Import CI 90 Elbow IMP");
    EXPECT_EQ(abbrs.GetAbbrDescSuffix("NOSUCH", kNorthShop), "Not Found");

    // The lookup object was made before this switch and still answers in Spanish, so the language
    // is read at the time of the call. A family with a blank Spanish text falls back to English,
    // and the "not found" text is translated as well.
    context.output.outputSpanish = true;
    ExpectGives([&](const QString& abbr) { return abbrs.GetAbbrDescTrimmed(abbr); },
                {{"EC", "Codo 90 HF"}, {"EIGHTLTR", "Grooved 90 Elbow"}, {"", "No se ha encontrado"}});
}

TEST_F(ItemAttributesTest, UsesTheCompanysAbbreviationsOnlyWhileTheyAreAllowed) {
    // Without a row that gives EC another name, the abbreviation comes back as it is, merely
    // trimmed.
    EXPECT_EQ(db.Abbrs().AbbrAltOfAbbr(" EC"), "EC");
    Databases& files = db.Files();
    // The connection has to exist before the kept rows are set up, because KeptTable is given a
    // reference to it.
    files.abbrAlt = std::make_unique<Connection>(folder.Path("AbbrAltInit.mdb"));
    files.abbrAlt->Execute("INSERT INTO Abbr (Abbr, AbbrAlt) VALUES ('EC', 'ED')");
    files.abbrAltRows = KeptTable(*files.abbrAlt, "SELECT * FROM Abbr", "Abbr");
    EXPECT_EQ(db.Abbrs().AbbrAltOfAbbr("EC"), "ED");
    EXPECT_EQ(db.Abbrs().AbbrOfAbbrAlt("ED"), "EC");
    // An alternative name that the table lacks is returned unchanged, so callers get a usable
    // abbreviation in either direction.
    EXPECT_EQ(db.Abbrs().AbbrOfAbbrAlt("TD"), "TD");
    // The rows stay attached here. The preference alone is enough to switch the translation off.
    context.preferences.allowAbbrAlt = false;
    EXPECT_EQ(db.Abbrs().AbbrAltOfAbbr("EC"), "EC");
}

TEST_F(ItemAttributesTest, SortsFamiliesByHowTheyGoOntoPipe) {
    EXPECT_EQ(FamiliesThat(&ItemGroups::IsMadeOnGroup), "EC CAPC PLUGC BUSHC RCC");
    EXPECT_EQ(FamiliesThat(&ItemGroups::IsWeldedGroup), "WE SOF");
    // Compared with the made-on families above, this test drops CAPC and PLUGC but keeps the
    // bushing, which the next one counts together with plugs.
    EXPECT_EQ(FamiliesThat(&ItemGroups::IsScrewedNotPlugOrCap), "EC BUSHC RCC");
    EXPECT_EQ(FamiliesThat(&ItemGroups::IsScrewedPlugOrBushing), "PLUGC BUSHC");
    EXPECT_EQ(FamiliesThat(&ItemGroups::IsHangerGroup), "ATR HRR");
    EXPECT_EQ(FamiliesThat(&ItemGroups::IsPNGroupC), "WPOL");
    const ItemGroups groups = db.Groups();
    EXPECT_EQ(groups.AssemblyParts("GEND"), 2);
    // The order of the two letters matters: GE takes GT but refuses TG. A family that the
    // catalogue lacks refuses neither, so unknown items are not blocked by their ends.
    EXPECT_TRUE(groups.GroupAcceptsEndOp("GE", "GT"));
    EXPECT_FALSE(groups.GroupAcceptsEndOp("GE", "TG"));
    EXPECT_TRUE(groups.GroupAcceptsEndOp("NOSUCH", "TG"));
    EXPECT_TRUE(groups.IsThreadedOrGrooved("NOSUCH", "G"));
    EXPECT_FALSE(groups.IsThreadedOrGrooved("CAPC", "T"));
    // An empty end is neither threaded nor grooved, even for a family that is known.
    EXPECT_FALSE(groups.IsThreadedOrGrooved("EC", ""));
}

TEST_F(ItemAttributesTest, KnowsAPipesLengthAndTheEndsItTakes) {
    const PipeLookups pipes = db.Pipes();
    // The two length lookups agree on a known pipe but differ in their fallbacks. For LOOSE ONLY
    // this one gives 0 and the other 1; for an unknown code this one gives 21 and the other 25.
    // Swapping them changes results without any error.
    ExpectGives<double>([&](const QString& code) { return pipes.GetPipeMaxLen(code); },
                        {{"pcpvc15", 15}, {"LOOSE ONLY", 0}, {"NOSUCH", 21}});
    ExpectGives<double>([&](const QString& code) { return pipes.GetPipeMaxLenOrDefault(code); },
                        {{"PCPVC15", 15}, {"LOOSE ONLY", 1}, {"NOSUCH", 25}});
    // This pipe refuses a T at either end, while a single G or no ends at all pass. The loose code
    // below refuses even TT.
    ExpectGives<bool>([&](const QString& ends) { return pipes.PipeAcceptsEndOp("PD1025", ends, false); },
                      {{"GP", true}, {"G", true}, {"", true}, {"GT", false}, {"TG", false}});
    EXPECT_FALSE(pipes.PipeAcceptsEndOp("LOOSE ONLY", "TT", false));
    // TT and empty ends are turned into GG, but TP is handed back as it came.
    ExpectGives([&](const QString& ends) { return pipes.PipeEndOpsList("PD1025", ends); },
                {{"TT", "GG"}, {"TP", "TP"}, {"", "GG"}});
    EXPECT_EQ(pipes.GetPipeBranchEndOps("PD8021", kMainShop), "TGP");
    // The same pipe gives three letters at the main shop and 26 here, and an empty pipe code gives
    // 26 at the main shop too.
    EXPECT_EQ(pipes.GetPipeBranchEndOps("PD8021", kSouthShop).size(), 26);
    EXPECT_EQ(pipes.GetPipeBranchEndOps("", kMainShop).size(), 26);
    // Both neighbours are joined with a bar, so an empty side means that there is none: .5 has
    // nothing below it, 10 nothing above it, and 7, which is not a standard size, has neither.
    ExpectGives([&](const QString& size) { return pipes.PrevStdSize(size) + '|' + pipes.NextStdSize(size); },
                {{".5", "|.7"}, {"3", "2.5|4"}, {"10", "8|"}, {"7", "|"}});
}

TEST(ShopCodesTest, ReadsTheCodesThatTheShopTypesByHand) {
    // Outer blanks are ignored but the code must be complete, so LOOSE alone does not count.
    ExpectGives<bool>(IsLoosePipeCode,
                      {{" LOOSE ONLY ", true}, {"LOOSE PICKS", true}, {"EXTRA ITEMS", true}, {"LOOSE", false}});
    // Blanks are trimmed here too, but case counts: "nna" is not accepted.
    ExpectGives<bool>(IsNationalAccountCode, {{" NNA ", true}, {"nna", false}, {"", false}});
    // H and U have longer suffixes. Text without one, including a lower-case letter and the empty
    // string, passes through unchanged.
    ExpectGives(OutletTypeSuffix, {{"H", "HD"}, {"U", "UOL"}, {"POL", "POL"}, {"p", "p"}, {"", ""}});
}

TEST_F(ItemAttributesTest, AnswersPlainlyForWhatTheCatalogueLacks) {
    // WPOL is renamed in Abbr and Matl together, so that the family and its items stay joined
    // under the eight-letter name.
    EditCatalogue(
        "UPDATE Finishes SET LabelFinish = 'BK' WHERE Finish = 'Black';"
        "UPDATE Abbr SET Abbr = 'WPOLWELD' WHERE Abbr = 'WPOL'; UPDATE Matl SET Abbr = 'WPOLWELD' WHERE Abbr = 'WPOL'");
    // Black prints as Blk even while its LabelFinish is BK, and a finish that is not known gets
    // that same label.
    ExpectGives([&](const QString& finish) { return db.Available().GetFinishLabel(finish); },
                {{"Black", "Blk"}, {"Galvanized", "Glv"}, {"Stainless", "SS"}, {"Purple", "Blk"}});
    EXPECT_FALSE(db.Parts().IsPipeAbbr(""));
    EXPECT_TRUE(db.Parts().IsPipeAbbr("PD4021"));
    EXPECT_EQ(db.Parts().GetListNoDesc(""), "Not Found");
    EXPECT_EQ(db.Parts().GetListNoDesc("99-999"), "Not Found");
    // Two letters too many are ignored here, as in the description lookups.
    EXPECT_TRUE(db.Groups().IsPNGroupA("WPOLWELDXY"));
    // A leading question mark must make each of these families fail its own test. The streamed
    // name tells which one did not.
    for (const char* unknown : {"?SOF", "?ATR", "?HRR"}) {
        EXPECT_FALSE(db.Groups().IsSlipOnFlangeAbbr(unknown) || db.Groups().IsRodAbbr(unknown) ||
                     db.Groups().IsAssemblyAbbrQ(unknown))
            << unknown;
    }
    EXPECT_TRUE(db.Groups().IsSlipOnFlangeAbbr("SOF") && db.Groups().IsRodAbbr("ATR") &&
                db.Groups().IsAssemblyAbbrQ("HRR"));

    // A mechanical tee bores the hole of its table; a size that the table lacks is bored as given.
    const OutletLookups outlets = db.WeldOutlets();
    // The size is trimmed for the search alone: " 1 " finds 1.5, but a miss such as " 9" keeps its
    // blank.
    ExpectGives([&](const QString& size) { return outlets.MechTeeHole("2", size); },
                {{"1", "1.5"}, {" 1 ", "1.5"}, {"9", "9"}, {" 9", " 9"}});

    // This lookup has no branch argument and goes by the current branch of the job. The south shop
    // turns G40 into G, the main shop keeps it. Unlike the hole lookup, it returns an unknown
    // outlet trimmed.
    context.job.currentBranchIndex = kSouthShop;
    ExpectGives([&](const QString& outlet) { return db.OutletNames().GetMappedWeldOutlet(outlet); },
                {{"G40", "G"}, {"P ", "P"}, {" NOSUCH", "NOSUCH"}});
    context.job.currentBranchIndex = kMainShop;
    EXPECT_EQ(db.OutletNames().GetMappedWeldOutlet("G40"), "G40");
    context.output.outputSpanish = true;
    EXPECT_EQ(db.Parts().GetListNoDesc(""), "No se ha encontrado");
}

TEST_F(ItemAttributesTest, KnowsANippleByItsNameAndAShortPlasticPieceByItsSize) {
    const NippleLookups nipples = db.Nipples();
    // The name must match as a whole once trimmed, so NIPPLE does not pass for beginning with NIP.
    ExpectGives<bool>([&](const QString& abbr) { return nipples.IsNippleKindAbbr(abbr); },
                      {{"NIP", true}, {" NIPC80 ", true}, {"NIPPLE", false}, {"", false}});
    // The nipple names come from the System table. With one of them blank, an empty abbreviation
    // equals it and counts as a nipple, which it did not before the edit.
    EditCatalogue("UPDATE System SET NippleAbbrSch80 = ''");
    EXPECT_TRUE(nipples.IsNippleKindAbbr(""));

    // With a plastic length of 6, pieces of 3 and 6 inches match, while 0 and 6.5 do not. Size 2
    // still fits and 2 1/2 is too large, and a line without a real fitting (NF or blank) fails
    // whatever its size.
    context.job.currentPlasticFittingLength = 6;
    const auto plastic = [&](const QString& abbr, const QString& size, float inches) {
        return nipples.NippleSizeMatches(abbr, size, inches);
    };
    EXPECT_TRUE(plastic("EC", "1/2", 3));
    EXPECT_TRUE(plastic("EC", "2", 6));
    EXPECT_FALSE(plastic("EC", "2 1/2", 3));
    EXPECT_FALSE(plastic("EC", "1/2", 0));
    EXPECT_FALSE(plastic("EC", "1/2", 6.5));
    EXPECT_FALSE(plastic("NF", "1/2", 3));
    EXPECT_FALSE(plastic(" ", "1/2", 3));
}

TEST_F(ItemAttributesTest, AMainNeedsFabricationForItsEndsItsFlangesOrItsBranch) {
    // Sets the flag for the second branch alone. It turns the answer for GG on PD1021 from false
    // to true there, but leaves PD4021 as it was.
    EditCatalogue("UPDATE Branches SET MainPipeNoThread=True WHERE SortOrder=2");
    const PipeLookups pipes = db.Pipes();
    EXPECT_TRUE(pipes.MainPipeNeedsFab({"GP", "PD4021", "NF"}, kMainShop));
    // A flange counts at the end marked P. SOF is the first fitting here and P the first end; in
    // the next case both come second. With TP and SOF first, the flange sits at the T end and no
    // fabrication is needed.
    EXPECT_TRUE(pipes.MainPipeNeedsFab({"PT", "PD4021", "SOF"}, kMainShop));
    EXPECT_TRUE(pipes.MainPipeNeedsFab({"TP", "PD4021", "EC", "SOF"}, kMainShop));
    EXPECT_FALSE(pipes.MainPipeNeedsFab({"TP", "PD4021", "SOF"}, kMainShop));
    EXPECT_FALSE(pipes.MainPipeNeedsFab({"GG", "PD1021", "NF"}, kMainShop));
    EXPECT_TRUE(pipes.MainPipeNeedsFab({"GG", "PD1021", "NF"}, kNorthShop));
    EXPECT_FALSE(pipes.MainPipeNeedsFab({"GG", "PD4021", "NF"}, kNorthShop));
}

TEST_F(ItemAttributesTest, AFittingMustHaveThePipesSizeAndABullTeeAtItsOutlet) {
    Row tee = NewLine({{"NoSizes", 3}, {"Size1", "2"}, {"Size2", "1.5"}, {"Size3", "1"}});
    // The function reports a missing size, so false means that the pipe fits. On this 2 x 1.5 x 1
    // tee 1.5 fits and 3 does not.
    EXPECT_FALSE(PipeSizeNotInItem("1.5", tee));
    EXPECT_TRUE(PipeSizeNotInItem("3", tee));
    // Bull in the fourth size moves the pipe to the outlet: 1.5 is now refused although Size2
    // still holds it, and 1 is accepted.
    tee.Set(Line::Size4, kBull);
    EXPECT_TRUE(PipeSizeNotInItem("1.5", tee));
    EXPECT_FALSE(PipeSizeNotInItem("1", tee));
}

TEST_F(ItemAttributesTest, TellsLooseMaterialFromFabricated) {
    // The columns are taken by value, so a shared list such as weldedPiece is not changed when the
    // section and family are appended.
    const auto loose = [&](SecType section, const char* abbr, Columns columns = {}) {
        columns.insert(columns.end(), {{Line::SecType, section}, {Line::Abbr, abbr}});
        return db.Groups().IsLooseLine(NewLine(columns));
    };
    const Columns weldedPiece = {{"Inches", 30}, {"Welds", true}};
    EXPECT_TRUE(loose(SecType::Loose, "EC"));
    // A line that is attached to another one through AddFitToID is not loose, even in the loose
    // section.
    EXPECT_FALSE(loose(SecType::Loose, "EC", {{"AddFitToID", 7}}));
    // NIP is held back in the loose section while NIPG is not; the first report option below
    // reverses the answer for NIP.
    EXPECT_FALSE(loose(SecType::Loose, "NIP"));
    EXPECT_TRUE(loose(SecType::Loose, "NIPG"));
    EXPECT_FALSE(loose(SecType::Hanger, "HRR", {{"Hanger", true}}));
    EXPECT_TRUE(loose(SecType::ByTheFoot, "ATRF", {{"FtInchEqualSize2", true}, {"FullLengthRod", true}}));
    EXPECT_FALSE(loose(SecType::Nipple, "EC"));
    EXPECT_TRUE(loose(SecType::Nipple, "EC", {{"NippleAsLoose", true}}));
    // Section and length are the same in these two lines, so the family decides: GE is loose and
    // EC is not.
    EXPECT_TRUE(loose(SecType::LinePipe, "GE", {{"Inches", 30}}));
    EXPECT_FALSE(loose(SecType::LinePipe, "EC", {{"Inches", 30}}));
    EXPECT_FALSE(loose(SecType::WeldedPiece, "EC", weldedPiece));
    EXPECT_FALSE(loose(SecType::WeldedPiece, "WE", weldedPiece));
    EXPECT_FALSE(loose(SecType::Loose, "WPOL", {{"ListNo", "20-004"}}));
    EXPECT_TRUE(loose(SecType::Labor, "WPOL", {{"PipeCode", "LOOSE ONLY"}}));

    // The options are set after the default cases because they reverse two of them: NIP in the
    // loose section and the welded EC piece both become loose.
    context.report.nipplesAsFab = context.report.weldThrdFitLoose = context.report.rodAbbrIsHanger = true;
    EXPECT_TRUE(loose(SecType::Loose, "NIP"));
    EXPECT_TRUE(loose(SecType::WeldedPiece, "EC", weldedPiece));
    EXPECT_FALSE(loose(SecType::Loose, "ATR", {{"Rod", true}}));
}

TEST_F(ItemAttributesTest, ABranchShipsItsSubstituteButASatelliteNeverDoes) {
    const ListNumbers listNos = db.ListNos();
    const QString tyco = ListNo("EDT", "2");
    const QString plain = ListNo("ED", "2");
    // The north shop ships the plain ED number when EDT is asked for. The description and the part
    // number below follow the substitute, while the main shop keeps the original number and merely
    // trims it.
    EXPECT_EQ(listNos.GetItemListNoForBranch({"EDT", "2"}, kNorthShop), plain);
    EXPECT_EQ(listNos.MappedListNo(tyco + ' ', kMainShop), tyco);
    EXPECT_EQ(listNos.GetListNoAbbrDesc(tyco, kNorthShop), db.Abbrs().GetAbbrDescSuffix("ED", kNorthShop));
    EXPECT_EQ(listNos.AbbrOfPartNo(listNos.GetItemPartNo({"EDT", "2"}, kNorthShop)), "ED");

    // Fills the first column with the north shop's substitutes. The satellite then reports that a
    // mapped number exists, yet MappedListNo still returns the original one.
    EditCatalogue("UPDATE MappedListno SET ListNo1=ListNo3");
    EXPECT_TRUE(listNos.HasMappedListNo(tyco, kSatellite));
    EXPECT_EQ(listNos.MappedListNo(tyco, kSatellite), tyco);
}

TEST_F(ItemAttributesTest, ReadsAnItemBackFromItsListNumber) {
    const ListNumbers listNos = db.ListNos();
    const QString rod = ListNo("ATR", ".38", "120");
    // The rod's second size is in inches and comes back in whole feet: 120 / 12 = 10, and 30
    // further down gives 2 because the half is dropped. An unknown number and a 6 inch HCS give 1,
    // not 0.
    EXPECT_EQ(listNos.GetMatlSize2Int(rod), 10);
    EXPECT_EQ(listNos.GetMatlSize2Int("unknown"), 1);
    EXPECT_EQ(listNos.GetMatlSize2Int(ListNo("HCS", ".38", "6")), 1);
    EXPECT_EQ(listNos.GetListNoSizes("unknown"), "");
    // A second size stored as .5 gives 0 here, while 1 1/2 gives 1.5 after the last edit.
    EXPECT_EQ(listNos.GetListNoSize2Float(ListNo("RCC", "1", ".5")), 0);
    // An item without sizes gets no colon and no size text, just its family and description.
    EXPECT_EQ(listNos.GetListNoSizesText(ListNo("HASM", "")), "HASM " + db.Abbrs().GetAbbrDescTrimmed("HASM"));
    EXPECT_EQ(listNos.GetListNoSizesText(rod), "ATR : .38 x 120 All Thread Rod");
    EXPECT_EQ(listNos.GetListNoSizes(rod), "ATRBC120");
    EXPECT_TRUE(listNos.IsScrewedGroupListNo(ListNo("EC", "2")));
    EXPECT_TRUE(listNos.IsImportCastListNo(ListNo("EIC", "2")));
    EXPECT_FALSE(listNos.IsCastIronListNo("3"));

    EditCatalogue("UPDATE Matl SET Weight='0' WHERE Abbr='ATR' OR Abbr='ATRF'");
    // With a stored weight of 0, an ATR rod still gets a weight of its own, but ATRF stays at 0.
    EXPECT_GT(listNos.GetItemWeight(rod), 2);
    EXPECT_EQ(listNos.GetItemWeight(ListNo("ATRF", ".38", "120")), 0);

    // Both numbers are fetched before the edit, since afterwards the old sizes no longer match
    // these rows.
    const QString coupling = ListNo("RCC", "1", ".5");
    EditCatalogue(QString("UPDATE Matl SET Size2 = '30' WHERE ListNo = '%1';"
                          "UPDATE Matl SET Size2 = '1 1/2' WHERE ListNo = '%2'")
                      .arg(rod, coupling));
    EXPECT_EQ(listNos.GetMatlSize2Int(rod), 2);
    EXPECT_EQ(listNos.GetListNoSize2Float(coupling), 1.5);
}

TEST_F(ItemAttributesTest, RatesBinsAndFlagsComeFromTheBranchsOwnColumns) {
    EditCatalogue(
        "UPDATE LaborCost SET Cost3=1.005, Base3=0.5; UPDATE PPH SET PiecePerHour3=42; UPDATE Matl SET Class='2';"
        "UPDATE Branches SET ClassMU2=1.25 WHERE FabID=3; UPDATE BinLoc SET BinLoc3='A7', BinAltLoc3='0';"
        "INSERT INTO CustOptions (BrennicCustomerID, NationalAccount) VALUES ('77', True)");
    const Rates rates = db.Labor();
    const QString weld = ListNo("WPOL", "2", "1");
    // The stored 1.005 comes back rounded up to cents. The tolerance is far smaller than the half
    // cent, so an unrounded cost would fail.
    EXPECT_NEAR(rates.GetLaborCost(weld, kNorthShop), 1.01, 1e-4);
    EXPECT_NEAR(rates.GetLaborBase(weld, kNorthShop), 0.5, 1e-4);
    EXPECT_EQ(rates.GetPiecePerHour(weld, kNorthShop), 42);
    // The item's class picks the column: class 2 reads ClassMU2 from the row of the branch.
    EXPECT_EQ(rates.GetClassMarkup(weld, kNorthShop), 1.25);
    // The satellite gets 0 here and an empty bin below, not the values of another branch.
    EXPECT_EQ(rates.GetLaborCost(weld, kSatellite), 0);
    EXPECT_EQ(rates.MenOfArea("Welds"), 1);

    EXPECT_EQ(db.ListNos().GetBinLoc(ListNo("EC", "2"), kNorthShop), "A7");
    // A stored 0 means that there is no alternative bin and is returned as empty text.
    EXPECT_EQ(db.ListNos().GetBinAltLoc(ListNo("EC", "2"), kNorthShop), "");
    EXPECT_EQ(db.ListNos().GetBinLoc(" ", kNorthShop), "");
    EXPECT_EQ(db.ListNos().GetBinLoc(ListNo("EC", "2"), kSatellite), "");
    EXPECT_TRUE(db.BranchFlags().BranchOCTM2("2610", "78"));
    // The outcome differs from the line above through the customer alone: 77 was entered as a
    // national account by the edit.
    EXPECT_FALSE(db.BranchFlags().BranchOCTM2("2610", "77"));
    EXPECT_FALSE(db.BranchFlags().BranchMinWeld6("9999"));
}

TEST_F(ItemAttributesTest, PrintsTheOutletThatTheBranchReallyWelds) {
    const auto printed = [&](const QString& outlet) {
        return db.OutletNames().GetWeldOutletReportAbbr(outlet, "4", "2", "Black");
    };
    context.job.currentBranchIndex = kMainShop;
    ExpectGives(printed, {{"G40", "GOL40"}, {"MT", "MT"}, {"Q", "Q"}});
    // Two ways of substitution are prepared: a family name in Abbr2 for POL, and a list number
    // that leads from the 4 x 2 BOL to the 4 x 2 UOL.
    EditCatalogue(QString("UPDATE Abbr SET Abbr2='MOL' WHERE Abbr='POL';"
                          "INSERT INTO MappedListno (ListNo, ListNo2) VALUES ('%1', '%2')")
                      .arg(ListNo("BOL", "4", "2"), ListNo("UOL", "4", "2")));
    context.job.currentBranchIndex = kSouthShop;
    // G40 is first mapped to G and then printed as GOL. P becomes MOL through the family name, B
    // becomes UOL through the list number, and U has no substitute and stays.
    ExpectGives(printed, {{"G40", "GOL"}, {"P", "MOL"}, {"B", "UOL"}, {"U", "U"}});
}

TEST_F(ItemAttributesTest, ALooseNippleGetsARowApartFromItsFitting) {
    // Describes a fitting whose nipple is to be listed separately. The length is written to both
    // inch columns, so a case differs from another by family and length alone.
    const auto piece = [&](const char* abbr, int inches) {
        return NewLine({{"Abbr", abbr},
                        {"Size1", "1"},
                        {"SizeP", "1"},
                        {"SizeN", "1"},
                        {"Qty", 3},
                        {"EndOp", "TT"},
                        {"Inches", inches},
                        {"NippleInches", inches},
                        {"NippleFinish", "Black"},
                        {"NippleAsLoose", true}});
    };
    Rows work = {piece("EC", 4), piece("NF", 5), piece("EC", 8)};
    const auto nipple = AddNippleToITF(db, work[0], work[0].Columns());
    ASSERT_TRUE(nipple);
    EXPECT_EQ((*nipple)[Line::ListNo], ListNo("NIP", "1", "4"));
    // The new row gives the length as feet and inches and takes over the quantity of the fitting.
    // A piece of 0 inches, tried below, yields no nipple.
    EXPECT_EQ((*nipple)[Line::Size2], "0-4");
    EXPECT_EQ((*nipple)[Line::Qty], 3);
    EXPECT_FALSE(AddNippleToITF(db, piece("EC", 0), work[0].Columns()));

    // Changes the list in place. EC with 4 inches becomes a NIP row and an EC row with 0 inches;
    // NF with 5 inches leaves just its nipple, as there is no fitting to keep; EC with 8 inches
    // stays whole. Here Size2 reads 4, not 0-4.
    LooseNippleList(db, work);
    QStringList rows;
    for (const Row& row : work)
        rows << QString("%1 %2 %3").arg(row[Line::Qty]).arg(row[Line::Abbr] + row[Line::Size2]).arg(row[Line::Inches]);
    EXPECT_THAT(rows, ElementsAre("3 NIP4 0", "3 NIP5 0", "3 EC 8", "3 EC 0"));
    EXPECT_EQ(work[1][Line::ListNo], ListNo("NIP", "1", "5"));
}

TEST_F(ItemAttributesTest, OffersOnlyTheSectionsThatAJobHasLinesFor) {
    const auto sectionsOf = [&](const Columns& columns) {
        // Empties the table so that the answers describe the one line inserted next and nothing
        // from an earlier call.
        job.Execute("DELETE FROM Line");
        Row line = NewLine(columns);
        job.Insert("Line", line);
        const LineQueries has(db, job);
        // The order of these pairs sets the order of the names in the expected strings.
        const std::pair<const char*, bool> sections[] = {{"lines", has.HasLinesOfSecTypes()},
                                                         {"drops", has.HasVorletLines()},
                                                         {"nipples", has.HasLinesOfSecType2OrNipple()},
                                                         {"mains", has.HasFabLines(FabbedNipples::Include)},
                                                         {"loose", has.HasUnattachedSecType5Lines()},
                                                         {"hangers", has.HasUnattachedSecType6Or7Lines()},
                                                         {"assemblies", has.HasUnattachedHangerAssemblies()},
                                                         {"outlets", has.LineHasOutlets(line[Line::ID])}};
        QStringList names;
        for (const auto& [name, offered] : sections) {
            if (offered)
                names << name;
        }
        return names.join(' ');
    };
    const Columns fabbedNipple = {{"SecType", 2}, {"IsFabbedNipple", true}, {"SizeP", "3"}};
    EXPECT_EQ(sectionsOf({{"SecType", 13}, {"VorletListno", "06"}}), "lines drops");
    EXPECT_EQ(sectionsOf({{"SecType", 5}, {"Abbr", "NIP"}}), "loose");
    // An attached fitting opens no section, not even the general one for lines.
    EXPECT_EQ(sectionsOf({{"SecType", 5}, {"Abbr", "EC"}, {"AddFitToID", 9}}), "");
    EXPECT_EQ(sectionsOf({{"SecType", 12}, {"MainFab", true}}), "");
    EXPECT_EQ(sectionsOf(fabbedNipple), "nipples mains");
    // With this option the nipple no longer counts as a main, so it is listed once. The option is
    // reset below to let the weld size be tested alone.
    context.report.nippleIfMainSize = true;
    EXPECT_EQ(sectionsOf(fabbedNipple), "nipples");
    context.report.nippleIfMainSize = false;
    // The weld size must be taken as a plain value, which the size 3 nipple does not meet. If the
    // text were run as part of a condition, 1=1 would let every line through and mains would
    // appear.
    context.job.jobWeldSize = "4 OR 1=1";
    EXPECT_EQ(sectionsOf(fabbedNipple), "nipples");
    context.report.nippleAbbrLoose = false;
    EXPECT_EQ(sectionsOf({{"SecType", 5}, {"Abbr", "NIP"}}), "nipples loose");
}

TEST_F(ItemAttributesTest, HeadsASizeGroupOnlyWhereTheReportIsSortedByItFirst) {
    // Top stands in brackets because it is a reserved word in Access SQL.
    db.Files().sorting->Execute(
        "UPDATE Ordering SET Checked=True, [Top]=16 WHERE RegistryName='ReportLineOrderPipeSizeGroup'");
    const auto caption = [&](int group, SecType section) {
        return PipeSizeGroupCaption(db, {"1 to 2", "2.5 to 8"}, group, section);
    };
    context.report.useSizeNewPageHeader = true;
    // Groups are counted from 0, so 1 is the second caption and 2, in the next line, lies past the
    // end and gives empty text. Joining the three results there checks in one step that each is
    // empty.
    EXPECT_EQ(caption(1, SecType::Nipple), "2.5 to 8");
    EXPECT_EQ(caption(2, SecType::Nipple) + caption(1, SecType::MainPipe) + caption(1, SecType::NoFitting), "");
    // Entry order takes the caption away although the group is still sorted first; the override
    // set next brings it back.
    context.report.entryOrderOverride = true;
    EXPECT_EQ(caption(1, SecType::Nipple), "");
    context.report.useSizeNewPageOverride = true;
    EXPECT_EQ(caption(1, SecType::Nipple), "2.5 to 8");
}

TEST(ItemCodesTest, WritesOneLetterForTheFinishAndEachSize) {
    // B stands for the default finish, then K, K and G for the sizes 2, 2 and 1. Empty sizes add
    // nothing, and Galvanized in the next case puts G where B stands.
    EXPECT_EQ(CompactItemCode({"TEE", "2", "2", "1"}), "TEEBKKG");
    EXPECT_EQ(CompactItemCode({"RC", "10", "1/2", "", "", "Galvanized"}), "RCG105");
    // With the flag set, 007 loses its zeros and goes in front of the number, giving 712. A
    // measure without a letter gets M and no prefix, and without the flag the text is just
    // trimmed.
    EXPECT_EQ(ParseMeasure("A=12", "007", true), "A=712");
    EXPECT_EQ(ParseMeasure("12", "7", true), "M=12");
    EXPECT_EQ(ParseMeasure(" A=12 ", "7", false), "A=12");
}

TEST(RecordCopyTest, SkipsAnUnfitColumnButReportsALostRowAndGoesOn) {
    Connection file(kInMemory);
    // Each difference between the tables serves a case: 'many' does not fit the integer Qty, Gone
    // has no counterpart in Fresh, and the unique index refuses a second row with the same name.
    file.ExecuteScript(
        "CREATE TABLE Old (ID COUNTER, Name TEXT(9), Qty TEXT(9), Gone TEXT(9));"
        "CREATE TABLE Fresh (ID COUNTER, Name TEXT(9), Qty INTEGER, OldID INTEGER);"
        "CREATE UNIQUE INDEX ByName ON Fresh (Name);"
        "INSERT INTO Old (ID, Name, Qty) VALUES (7, 'Mill', 'many')");
    const Row old = file.ReadTable("Old").front();
    DataSet fresh(file, "SELECT * FROM Fresh");
    // The old key 7 goes to OldID and the new row gets its own key, 1. Qty stays empty and does
    // not stop the copy.
    EXPECT_EQ(CopyRecordAll(old, fresh, "ID", "OldID").OrThrow(), 1);
    EXPECT_EQ(file.Scalar("SELECT OldID FROM Fresh WHERE Name='Mill' AND Qty IS NULL").ToInt(), 7);

    // The second Mill breaks the unique index. The failure is kept in the result and thrown when
    // OrThrow is called, so a caller that does not ask can carry on, as the next copy does under
    // another name.
    const RowCopy twice = CopyRecord(old, fresh);
    EXPECT_FALSE(twice);
    EXPECT_THROW(twice.OrThrow(), DatabaseError);
    EXPECT_EQ(CopyRecordExceptID(old, fresh, "Name", "Dock").id, 2);

    // A false answer from beforePost stops the row from being stored; the count stays at the two
    // rows Mill and Dock.
    fresh.beforePost = [](Row&) { return false; };
    EXPECT_FALSE(CopyRecordExceptID(old, fresh, "Name", "Barn"));
    EXPECT_EQ(fresh.RecordCount(), 2);
}

}  // namespace
}  // namespace korvel
