/*
 * Follows the check boxes of the fabrication report from choice to request. ApplyFabRules turns
 * the choices and the facts about a job into the state of the boxes, and RequestOf then joins
 * choices, states and facts into what is to be printed. Further tests carry the choices through
 * settings files and the job's FabReport table, and fit the preview window to the screen.
 */
#include "reports/fab/fab_choices.h"

#include "core/report_options.h"
#include "core/run_flags.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/ini_file.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

using enum FabBox;

// EntryOrder stays off because it disables several lists and clashes with the outlet detail, which
// would hide the rule a test is after.
FabChoices AllChecked() {
    FabChoices choices;
    choices.checked.fill(true);
    choices[EntryOrder] = false;
    return choices;
}

TEST(FabChoicesTest, AJobWithoutWeldsOffersNothingOfThem) {
    FabJobFacts facts{.contents = {.lines = true, .mains = true, .weldsOrMains = true}, .hasRole = true};
    const FabBoxStates states = ApplyFabRules(AllChecked(), facts);
    for (const FabBox box : {Welded, OutletDetail, Reverse, MTSize})
        EXPECT_FALSE(states.Enabled(box)) << InfoOf(box).name;
    EXPECT_FALSE(states.directionEnabled);
    EXPECT_TRUE(states.Enabled(MainNonWelded));
    // Only the mains are chosen, so there is nothing to combine them with.
    EXPECT_FALSE(states.Enabled(CombineWeldMain));
    // Welded and OutletDetail are still checked in the choices, but their boxes are disabled, so
    // the request leaves them out. A check mark alone is not enough.
    const FabReportRequest request = RequestOf(AllChecked(), states, facts, {});
    EXPECT_FALSE(request.sections.welded || request.sections.weldAndMain || request.sections.outletDetail);
    EXPECT_TRUE(request.sections.mainsNonWelded);
}

TEST(FabChoicesTest, TheEntryOrderDisablesTheListsThatHaveNoEntryOrder) {
    const FabJobFacts facts{.contents = {.lines = true,
                                         .nipples = true,
                                         .welded = true,
                                         .outlets = true,
                                         .mains = true,
                                         .weldsOrMains = true,
                                         .nip25 = true,
                                         .loose = true},
                            .hasRole = true};
    FabChoices choices = AllChecked();
    // The outlet detail must be off at first, since together with the entry order it is what makes
    // the choices incompatible, as the end of this test shows.
    choices[OutletDetail] = false;
    choices[EntryOrder] = true;
    const FabBoxStates states = ApplyFabRules(choices, facts);
    for (const FabBox box : {LineCutList, Nip25, Outlet, LooseEntryOrder})
        EXPECT_FALSE(states.Enabled(box)) << InfoOf(box).name;
    EXPECT_FALSE(states.incompatible);
    choices[OutletDetail] = true;
    EXPECT_TRUE(ApplyFabRules(choices, facts).incompatible);
}

TEST(FabChoicesTest, OutletDetailAloneMayBeCombinedButDoesNotCombineTheSections) {
    const FabJobFacts facts{.contents = {.welded = true, .outlets = true, .weldsOrMains = true}};
    FabChoices choices;
    // Neither Welded nor a box for the mains is checked. The request therefore keeps the wish to
    // combine, but has no combined section of welds and mains.
    choices[OutletDetail] = choices[CombineWeldMain] = true;
    const FabBoxStates states = ApplyFabRules(choices, facts);
    EXPECT_TRUE(states.Enabled(CombineWeldMain));
    const FabReportRequest request = RequestOf(choices, states, facts, {});
    EXPECT_TRUE(request.sections.combineFabWeldMain);
    EXPECT_FALSE(request.sections.weldAndMain);
}

TEST(FabChoicesTest, ReversedWeldsAreNeverLeftToRightAndThePdfTakesTheJobsName) {
    const FabJobFacts facts{.contents = {.welded = true}};
    FabChoices choices;
    choices[Welded] = choices[Reverse] = choices[Pdf] = true;
    // The PDF path is the folder joined with the job's file name, whose extension is replaced:
    // "12345.job" becomes "12345.pdf".
    const FabReportRequest request =
        RequestOf(choices, ApplyFabRules(choices, facts), facts, {.pdfPath = FabPdfPath("J:\\Jobs", "12345.job")});
    EXPECT_FALSE(request.leftToRight);
    EXPECT_EQ(request.pdfPath, "J:\\Jobs\\12345.pdf");
}

TEST(FabChoicesTest, ABoxThatTheShopOrTheUserDoesNotHaveAddsNothingThoughItIsChecked) {
    const FabJobContents contents{.nipples = true, .nip25 = true};
    // The first case has everything, and the others each take something away. In the last one
    // Paperwork is gone because paperworkWarehouse is not set there, not because the short nipples
    // are loose.
    const struct {
        const char* name;
        FabJobFacts facts;
        bool nip25;
        bool shortNipplesApart;
        bool paperwork;
    } cases[] = {
        {"everything", {.contents = contents, .hasRole = true, .paperworkWarehouse = true}, true, true, true},
        {"no role for the large nipples", {.contents = contents, .paperworkWarehouse = true}, false, true, true},
        {"short nipples picked loose",
         {.contents = contents, .hasRole = true, .nippleShortLoose = true},
         true,
         false,
         false},
    };
    for (const auto& [name, facts, nip25, shortNipplesApart, paperwork] : cases) {
        const FabBoxStates states = ApplyFabRules(AllChecked(), facts);
        EXPECT_EQ(states.Visible(Nip25), nip25) << name;
        EXPECT_EQ(states.Visible(Nipple6Separate), shortNipplesApart) << name;
        EXPECT_EQ(states.Visible(Paperwork), paperwork) << name;
        // The choices still have every box but EntryOrder checked, so a value of false here comes
        // from the facts and not from the user.
        const FabReportRequest request = RequestOf(AllChecked(), states, facts, {});
        EXPECT_EQ(request.sections.nip25, nip25) << name;
        EXPECT_EQ(request.nipple6Separate, shortNipplesApart) << name;
        EXPECT_EQ(request.paperworkBoxes, paperwork) << name;
    }
}

TEST(FabChoicesTest, ThePreviewKeepsItsSizeWithinItsFirstSizeAndTheScreen) {
    struct Case {
        QSize stored;
        QSize expected;
    };
    const QSize screen(800, 1000);
    // A size below 729 by 550 is raised to that, also when nothing is stored (0 by 0). A width of
    // 900 does not fit the 800 of the screen and drops to 750, but 780 fits and stays as it is.
    // The height of 1200 likewise drops to 930 on a screen of 1000.
    for (const auto& [stored, expected] : {Case{{600, 400}, {729, 550}}, Case{{900, 700}, {750, 700}},
                                           Case{{780, 1200}, {780, 930}}, Case{{0, 0}, {729, 550}}})
        EXPECT_EQ(PreviewSizeOf(stored, screen), expected) << stored.width() << "x" << stored.height();
}

class FabReportTableTest : public ShopTest {
protected:
    // Works on a copy in the test's own folder, as the tests delete and insert rows.
    Connection job{CopySampleJob(folder)};
};

TEST_F(FabReportTableTest, APreferencesFileCarriesTheBoxesButTheCombineBoxStartsFromTheProgram) {
    IniFile exported(folder.Path("Preferences_Export.ini"));
    context.settings.WriteBool("FabReport", "Hanger", false);
    context.settings.WriteBool("Settings", "TrackPages", true);
    context.settings.WriteBool("FabReport", "CombineWeldAndMain", false);
    CopyFabReportSettings(context.settings, exported);
    // The default passed here is the opposite of the value written, so false can only have come
    // from the file.
    EXPECT_FALSE(exported.ReadBool("FabReport", "Hanger", true));
    EXPECT_TRUE(exported.ReadBool("Settings", "TrackPages"));
    EXPECT_FALSE(exported.ReadBool("FabReport", "CombineWeldAndMain", true));
    // The file says false for this box and the program says true, and the program must win.
    context.report.combineFabWeldsMains = true;
    const FabChoices imported = ReadFabChoices(context, exported, {});
    EXPECT_FALSE(imported[Hanger]);
    EXPECT_TRUE(imported[TrackPages]);
    EXPECT_TRUE(imported[CombineWeldMain]);
    // An empty file: every section but the large nipples, and of the settings only the loose entry order.
    const FabChoices fresh = ReadFabChoices(context, IniFile(folder.Path("Empty.ini")), {});
    EXPECT_TRUE(fresh[Header] && fresh[Lines] && fresh[NonStock] && fresh[LooseEntryOrder] && fresh[Assembly]);
    EXPECT_FALSE(fresh[Nip25] || fresh[EntryOrder] || fresh[Pdf] || fresh[TrackPages] || fresh[Paperwork]);
    // A developer's report always goes to a PDF, whatever the file says.
    context.flags.developerMode = true;
    EXPECT_TRUE(ReadFabChoices(context, IniFile(folder.Path("Empty.ini")), {})[Pdf]);
}

TEST_F(FabReportTableTest, KeepsOneRowWithTheLastChoices) {
    // Starts from an empty table, so the first save has to add the row itself.
    job.Execute("DELETE FROM FabReport");
    FabChoices choices;
    choices[TrackPages] = true;
    SaveFabReportChoices(job, choices);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM FabReport").ToInt(), 1);
    // Now there are two rows. The second save must bring them back to one, or a reader could meet
    // the old choices.
    job.Execute("INSERT INTO FabReport (TrackPages) VALUES (False)");
    choices[TrackPages] = false;
    choices[Header] = true;
    SaveFabReportChoices(job, choices);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM FabReport").ToInt(), 1);
    // The Header box is stored in the column RepFabHeader, while TrackPages keeps its name. Both
    // values differ from those of the first save, so a row left from it would fail here.
    EXPECT_TRUE(job.Scalar("SELECT RepFabHeader FROM FabReport").ToBool());
    EXPECT_FALSE(job.Scalar("SELECT TrackPages FROM FabReport").ToBool());
}

}  // namespace
}  // namespace korvel
