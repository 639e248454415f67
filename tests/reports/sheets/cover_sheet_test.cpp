/*
 * Checks the cover sheet's text rules and the material section, whose rows each carry a caption
 * and a black and a galvanized box. BuildMaterialSection makes the rows from the catalogue,
 * PopulateMaterial ticks them from a job, and SaveMaterialChecks and LoadMaterialChecks carry the
 * ticks over to a rebuilt section. Tests that need a job work on a copy of the sample and call
 * SetInternalValues on it before populating.
 */
#include "reports/sheets/cover_sheet.h"

#include "data/worktable/internal_values.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/text_cases.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

class CoverSheetTest : public ShopTest {};

TEST_F(CoverSheetTest, PutsTheHybridPrefixInPlaceOfAnEarlierOne) {
    // Longer prefixes have to be recognised before the bare H: "HL1234" taken as H plus "L1234"
    // would give "HSL1234". A number that already has the right prefix stays as it is, even in
    // small letters.
    ExpectGives([](const QString& number) { return WithHybridPrefix(number, false); },
                {{"H1234", "HS1234"}, {"HL1234", "HS1234"}, {"hs1234", "hs1234"}, {"1234", "HS1234"}});
    ExpectGives([](const QString& number) { return WithHybridPrefix(number, true); },
                {{"1234", "HL1234"}, {"HS1234", "HL1234"}, {"H1234", "HL1234"}, {"hl1234", "hl1234"}});
}

TEST_F(CoverSheetTest, NamesThePdfAfterTheProjectAndNeverOutsideItsFolder) {
    EXPECT_EQ(CoverSheetFileName(" Mill ", " B ", "Lakeshore", "Dana"), "Mill_B");
    EXPECT_EQ(CoverSheetFileName("Mill", "", "Lakeshore", "Dana"), "Mill");
    // A blank first and third name fall through to the last one, and the "B" is then not joined
    // on, since it goes with the project name alone.
    EXPECT_EQ(CoverSheetFileName("", "B", " ", "Dana"), "Dana");
    // Separators must go before runs of dots are reduced to one: "../../etc/x" becomes "....etcx"
    // and then ".etcx". The other way round two dots would be left at the front. Single dots
    // inside a name stay.
    ExpectGives(CleanPdfName,
                {{"Plan.PDF.old", "Plan.PDF.old"}, {"../../etc/x", ".etcx"}, {"a\\..\\b", "a.b"}, {"x y?", "x y"}});
}

TEST_F(CoverSheetTest, ListsEachPipeOnceByItsWholeAbbreviationAndGivesAWeldOutletOneBox) {
    // Makes sure there are branch pipes to list, and gives one of them the abbreviation PD40. That
    // is also the front of a longer code such as PD4021, so comparing by part of the text could
    // take one for the other.
    EditCatalogue(
        "UPDATE Pipe SET DropDown=True, Main=False, Special=False, Branch1=True WHERE Abbr IN "
        "(SELECT Abbr FROM Pipe LIMIT 2);"
        "UPDATE Pipe SET Abbr='PD40' WHERE ID=(SELECT MIN(ID) FROM Pipe WHERE DropDown AND NOT Main)");
    const MaterialSection section = BuildMaterialSection(db, "2567", true);
    QStringList abbrs;
    for (const MaterialRow& row : section.Of(MaterialGroup::Lines))
        abbrs << row.abbr;
    // removeDuplicates returns how many entries it took out, so 0 means that no abbreviation was
    // listed twice.
    EXPECT_EQ(abbrs.removeDuplicates(), 0);
    for (const MaterialRow& row : section.Of(MaterialGroup::Outlets)) {
        EXPECT_TRUE(row.blkShown) << row.label.toStdString();
        EXPECT_FALSE(row.glvShown);
    }
    EXPECT_FALSE(section.Of(MaterialGroup::Fittings).empty());
}

TEST_F(CoverSheetTest, KeepsTheTicksOfRowsByTheirCaptionAcrossARebuild) {
    MaterialSection section;
    section.Of(MaterialGroup::Lines) = {{.label = "Sch 10 & 40", .blkShown = true, .blk = true}};
    section.Of(MaterialGroup::Outlets) = {{.label = "Weld-o-let", .blkShown = true, .blk = true},
                                          {.label = "", .blkShown = true, .blk = true}};
    section.hangers = HangerChoice::Yes;
    const QString path = folder.Path("CoverShtMatl.ini");
    SaveMaterialChecks(path, section);
    // The ampersand is doubled in the key. The rebuilt row below has a single one in its caption,
    // so loading has to apply the same doubling to find its tick.
    EXPECT_TRUE(folder.Read("CoverShtMatl.ini").contains("Sch 10 && 40=1"));
    EXPECT_FALSE(folder.Read("CoverShtMatl.ini").contains("\n=")) << "a row without a caption has no key";

    // Without the file a rebuild's rows stay as they were built.
    MaterialSection unsaved;
    unsaved.Of(MaterialGroup::Lines) = {{.label = "Sch 10 & 40", .blk = true}};
    LoadMaterialChecks(folder.Path("Missing.ini"), unsaved);
    EXPECT_TRUE(unsaved.Of(MaterialGroup::Lines)[0].blk);

    MaterialSection rebuilt;
    rebuilt.Of(MaterialGroup::Lines) = {{.label = "Sch 10 & 40"}, {.label = "Sch 80"}};
    rebuilt.Of(MaterialGroup::Outlets) = {{.label = "Weld-o-let"}};
    LoadMaterialChecks(path, rebuilt);
    EXPECT_TRUE(rebuilt.Of(MaterialGroup::Lines)[0].blk);
    // A row that was not there when the ticks were saved stays unticked.
    EXPECT_FALSE(rebuilt.Of(MaterialGroup::Lines)[1].blk);
    EXPECT_TRUE(rebuilt.Of(MaterialGroup::Outlets)[0].blk);
}

TEST_F(CoverSheetTest, PopulatesFromTheJobsPipeOutletsAndHangers) {
    Connection job(CopySampleJob(folder));
    (void)SetInternalValues(db, job, {});
    MaterialSection section = BuildMaterialSection(db, "2567", true);
    // Adds a row labelled with an outlet the job really uses, so that populating has a matching
    // row whatever the catalogue lists.
    section.Of(MaterialGroup::Outlets)
        .push_back({.label = job.Scalar("SELECT Outlet FROM Outlets").ToText(), .blkShown = true});
    PopulateMaterial(db, job, section);
    int ticked = 0;
    for (const MaterialGroup group : {MaterialGroup::Lines, MaterialGroup::Mains})
        for (const MaterialRow& row : section.Of(group))
            ticked += row.blk || row.glv;
    EXPECT_GT(ticked, 0);
    EXPECT_EQ(section.hangers, HangerChoice::Yes);
}

// Each screwed kind ticks its own fittings row, in the box of the line's finish; a made-on fitting of any other kind
// ticks nothing and says nothing about the hangers, which only the other lines tell.
TEST_F(CoverSheetTest, TicksTheFittingsRowOfEachScrewedKindInItsFinish) {
    Connection job(CopySampleJob(folder));
    (void)SetInternalValues(db, job, {});
    // First turns all lines into a plug without a hanger, a kind that has no row to tick. The
    // ticks found later can then come only from the seven lines changed below.
    job.Execute("UPDATE Line SET ListNo='01-009-1-01-1-0010', Finish='Black', Desc='Plug', Hanger=False");
    // The two malleable cases share one list number, so the description, with its leading "IMP",
    // has to tell them apart.
    const struct {
        const char* listNo;
        const char* finish;
        const char* desc;
        const char* row;
    } kCases[] = {
        {"01-001-1-01-1-0010", "Black", "CI 90 Elbow", "Cast Iron"},
        {"01-002-1-01-1-0010", "Galvanized", "DI 90 Elbow", "Ductile Iron"},
        {"01-003-1-01-1-0010", "Black", "Cast 90 Elbow", "Import Cast"},
        {"01-004-1-01-1-0010", "Galvanized", "MI 90 Elbow", "Malleable"},
        {"01-004-1-01-1-0010", "Black", "IMP MI 90 Elbow", "Imp Malleable"},
        {"01-008-1-01-1-0010", "Galvanized", "300# Tee", "300# Malleable"},
        {"01-006-1-01-1-0010", "Black", "SS Tee", "Stainless"},
    };
    // The limit equals the number of cases, and ids are paired with cases by position. A further
    // case needs a higher limit, or its index runs past the list.
    const QStringList ids = [&] {
        QStringList found;
        for (const Row& line : job.Query("SELECT ID FROM Line ORDER BY ID LIMIT 7"))
            found << line.Get("ID").ToText();
        return found;
    }();
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        job.Execute("UPDATE Line SET ListNo=?, Finish=?, Desc=? WHERE ID=?",
                    {kCases[i].listNo, kCases[i].finish, kCases[i].desc, ids[static_cast<int>(i)]});

    MaterialSection section = BuildMaterialSection(db, "2567", true);
    // Set beforehand so that the check at the end shows populating left it alone.
    section.hangers = HangerChoice::No;
    PopulateMaterial(db, job, section);
    for (const auto& expected : kCases) {
        const auto row =
            std::find_if(section.Of(MaterialGroup::Fittings).begin(), section.Of(MaterialGroup::Fittings).end(),
                         [&](const MaterialRow& r) { return r.label == expected.row; });
        ASSERT_NE(row, section.Of(MaterialGroup::Fittings).end()) << expected.row;
        EXPECT_EQ(row->blk, QString(expected.finish) == "Black") << expected.row;
        EXPECT_EQ(row->glv, QString(expected.finish) == "Galvanized") << expected.row;
    }
    for (const MaterialRow& row : section.Of(MaterialGroup::Fittings)) {
        if (std::none_of(std::begin(kCases), std::end(kCases), [&](const auto& c) { return row.label == c.row; })) {
            EXPECT_FALSE(row.blk || row.glv) << row.label.toStdString();
        }
    }
    EXPECT_EQ(section.hangers, HangerChoice::No);
}

// A pipe group in any finish but black ticks the galvanized box of its rows, in the lines and the mains alike.
TEST_F(CoverSheetTest, TicksTheGalvanizedBoxOfAPipeInAnyOtherFinish) {
    Connection job(CopySampleJob(folder));
    (void)SetInternalValues(db, job, {});
    job.Execute("UPDATE PipeGroup SET Finish='Galvanized' WHERE PipeCode='PD1021'");
    job.Execute("UPDATE PipeGroup SET Finish='Painted Red' WHERE PipeCode='PD4021'");
    MaterialSection section = BuildMaterialSection(db, "2567", true);
    PopulateMaterial(db, job, section);
    const auto ticks = [&](MaterialGroup group, const QString& label) {
        for (const MaterialRow& row : section.Of(group)) {
            if (row.label == label)
                return std::pair{row.blk, row.glv};
        }
        // Throws instead of returning two false values, because a missing row would otherwise pass
        // as the unticked "Sch 80 Pipe".
        throw Error("No row " + label);
    };
    EXPECT_EQ(ticks(MaterialGroup::Lines, "Sch 10 Pipe"), std::pair(false, true));
    EXPECT_EQ(ticks(MaterialGroup::Mains, "Sch 10 Pipe"), std::pair(false, true));
    EXPECT_EQ(ticks(MaterialGroup::Lines, "Sch 40 Pipe"), std::pair(false, true));
    EXPECT_EQ(ticks(MaterialGroup::Lines, "Sch 80 Pipe"), std::pair(false, false));
}

// Without Generic the fittings are the kinds of the made-on groups that come black or galvanized, each with the boxes
// of the finishes it comes in: stainless fittings come in neither, and grooved fittings are not made on.
TEST_F(CoverSheetTest, ListsTheMadeOnKindsByTheirFinishesWithoutGeneric) {
    const MaterialSection section = BuildMaterialSection(db, "2567", false);
    QStringList rows;
    for (const MaterialRow& row : section.Of(MaterialGroup::Fittings))
        rows << row.label + (row.blkShown ? " B" : "") + (row.glvShown ? " G" : "");
    // The whole list is compared, so order and completeness count too. Labels differ from those of
    // the generic section, which has "Ductile Iron" where this one has "Ductile".
    EXPECT_EQ(rows, QStringList({"AAR B", "Cast Iron B G", "Ductile B G", "Forge Steel B", "Import Cast B", "M. I. B G",
                                 "Plain End B", "Threaded Flange B G"}));
}

}  // namespace
}  // namespace korvel
