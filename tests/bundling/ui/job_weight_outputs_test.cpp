// Every output that weighs the sample job, each as its user makes it, against what it weighs: the weight report of
// the hub and of the tally the catalogue weight of all that leaves the shop, cut material in whole feet; the
// scheduler that in whole pounds; the bundling cover sheet and the ID sheets the bundled pieces at their lengths.
#include <QApplication>
#include <QCheckBox>
#include <cmath>

#include "bundling/stand_in_scheduler.h"
#include "bundling/ui/bundling_window.h"
#include "bundling/ui/bundling_window_job.h"
#include "core/requests/header_pages.h"
#include "core/requests/open_bundling.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/worktable/internal_values.h"
#include "labels/ui/label_window_fixture.h"
#include "labels/ui/label_windows.h"
#include "mainwindow/ui/header/header_report.h"
#include "platform/db/data_set.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "reports/hub/weight_report.h"
#include "reports/ui/item_reports.h"
#include "reports/ui/report_window.h"

namespace korvel {
namespace {

class JobWeightOutputsTest : public LabelWindowTest {
protected:
    JobWeightOutputsTest() {
        prompts.Allow("Possible Windows Default setting problem");
        ProvideBundling(db);
        ProvideLabelWindows(db);
        ProvideWeightPages(db);
        context.windows.Provide<PrintHeaderPages>(std::bind_front(PrintHeaderPagesOf, std::cref(db)));
        context.flags.developerMode = true;
        settings.WriteBool("Settings", "TallyReport", true);
        settings.WriteInteger("Settings", "TallyOutput", 2);
    }
    ~JobWeightOutputsTest() override { CloseBundlingWindows(); }

    QString PdfText(const QString& name) const {
        return RunProcess({"pdftotext", {"-layout", folder.Local(name), "-"}}).output;
    }

    /// The tallies with the job schedule and the weights, which also store the weight for the scheduler.
    QString Tallies() {
        UseScheduler();
        Open();
        if (!Checked("chkWeight"))
            Press({"chkWeight"});
        ExpectScheduleSent();
        Press({"chkLabels", "btnPrint"});
        window.reset();
        return PdfText("Mill_Tally.pdf");
    }

    QString HubWeightReport() {
        ShowHub([&](QWidget& reports) {
            prompts.Expect("Generate the Weight report?", Answer::Yes);
            Click(reports, "btnWeight");
        });
        return PdfText("Mill_Weights.pdf");
    }

    QWidget& Bundling() { return OpenBundlingWindow(context, folder.Path()); }

    /// The cover sheet of the whole job's bundles, with their weights.
    QString Cover(QWidget& bundling) {
        if (!Find<QCheckBox>(bundling, "chkCoverSheet").isChecked())
            Click(bundling, "chkCoverSheet");
        Click(bundling, "btnPDF");
        Settle();
        if (!Find<QCheckBox>(bundling, "chkReportWeights").isChecked())
            Click(bundling, "chkReportWeights");
        Click(bundling, "btnProceed");
        Settle();
        return PdfText("Mill_Bundling.pdf").split(u'\f').front();
    }

    void WeighEveryOutput(const QString& rodRow, double travelling = 0);
    /// A grooved elbow combined onto each of M3's pieces goes on in the shop, or ships in the box beside them when
    /// the user's options say grooved fittings ship loose: either way each output weighs it once.
    void WeighCombinedGroovedElbow(bool shipsLoose);

    QString IdSheets(QWidget& bundling) {
        const WhenModal sheets("frmBundlingIDPrint", [](QWidget& dialog) {
            Click(dialog, "btnSelectAll");
            Click(dialog, "btnPrint");
        });
        Click(bundling, "btnIDPage");
        return PdfText("BundlingTag_24117.pdf");
    }
};

double Figure(const QString& text, const QString& pattern) {
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    EXPECT_TRUE(match.hasMatch()) << pattern << "\n" << text;
    return match.captured(1).remove(',').toDouble();
}

/// What the report's whole feet can add: short of a foot for each row counted in feet, at its weight for a foot.
double FeetRoundedUp(const QString& report) {
    double most = 0;
    const QRegularExpression row(R"(^\s*\d+-0\s.*\s([\d.]+)\s+[\d.]+(\s+\S+)?\s*$)");
    for (const QString& line : report.split('\n'))
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            most += match.captured(1).toDouble();
    EXPECT_GT(most, 0) << report;
    return most;
}

/// Prints every output that weighs the job and compares their totals; `rodRow` is the 3/8" rod of the hangers as
/// the weight report lists it, `travelling` what the loose material has of fittings that go with a piece.
void JobWeightOutputsTest::WeighEveryOutput(const QString& rodRow, double travelling) {
    // All the job's pieces in one bag, so that its ID sheet weighs what the cover sheet does.
    job.Execute("UPDATE Line SET BundlingInfo=Qty || ':BAG1`JS|'");
    const QString tally = Tallies();
    const QString tallyWeights = tally.mid(tally.indexOf("Weight Report"));
    const QString hub = HubWeightReport();
    const QString grandTotal = R"(\n\s+Total\s+([\d.]+)\n)";

    // One report, wherever it is printed: fabricated and loose material, the rod of each hanger once by its feet.
    const double reported = Figure(hub, grandTotal);
    EXPECT_EQ(Figure(tallyWeights, grandTotal), reported);
    EXPECT_NEAR(Figure(hub, R"(Fabbed Total\s+([\d.]+))") + Figure(hub, R"(Loose Total\s+([\d.]+))"), reported, 0.005);
    for (const QString& text : {hub, tallyWeights})
        EXPECT_TRUE(QRegularExpression(rodRow).match(text).hasMatch()) << rodRow << "\n" << text;
    // A plug picked loose with the job is weighed for the scheduler too.
    EXPECT_TRUE(QRegularExpression(R"(\n\s+6\s+PLUGC-0010B\s.*\s0\.26\s+1\.56\s)").match(hub).hasMatch()) << hub;

    // The scheduler takes the same weight in whole pounds, up.
    const double stored = job.Scalar("SELECT Weight FROM JobHeader").ToDouble();
    EXPECT_EQ(stored, std::ceil(reported));
    EXPECT_EQ(ConnectPeer(context, kScheduler)->Query("SELECT Weight FROM JobHeader").at(0).At(0).ToDouble(), stored);

    // The bundles hold the fabricated pieces and the hangers, each weighed at its own length, with the fittings that
    // travel beside them: the rest of the loose material is not bundled, and the report's whole feet of each size
    // weigh a little more.
    QWidget& bundling = Bundling();
    const double bundled = Figure(Cover(bundling), R"(Total weight of job = ([\d.]+) lbs)");
    const double fabbed = Figure(hub, R"(Fabbed Total\s+([\d.]+))");
    EXPECT_LE(bundled, fabbed + travelling);
    EXPECT_GT(bundled, travelling + fabbed - FeetRoundedUp(hub.left(hub.indexOf("Fabbed Total"))));
    const QString sheet = IdSheets(bundling);
    EXPECT_TRUE(sheet.contains(QString::number(bundled, 'f', 1) + " lbs")) << bundled << "\n" << sheet;
}

void JobWeightOutputsTest::WeighCombinedGroovedElbow(bool shipsLoose) {
    const QString elbow = db.ListNos().GetItemListNo(ItemKey{.abbr = "GE", .size1 = "3", .finish = "Black"});
    // As the listing stores an elbow combined onto the line before it.
    job.Execute(
        "INSERT INTO Line (PipeID, SortOrder, PipeSortOrder, LineID, Qty, Abbr, Abbr0, Size1, Finish, PipeCode, "
        "PipeFinish, ColorCode, ListNo, Merrow, AddFitToID) SELECT PipeID, SortOrder, PipeSortOrder, "
        "'0F0F0F0F-1111-2222-3333-444455556666', Qty, 'GE', 'GE', '3', 'Black', PipeCode, PipeFinish, ColorCode, ?, ?, "
        "ID FROM Line WHERE Label='M3'",
        {elbow, db.Parts().GetListNoPartNo(elbow)});
    job.Execute("UPDATE Line SET AddFitFromID = (SELECT MAX(ID) FROM Line) WHERE Label='M3'");
    context.report.groovedFitAsLoose = shipsLoose;
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    WeighEveryOutput(R"(143-0\s+ATRF-04X0B\s.*\s0\.29\s+41\.47\s)", 9);
}

TEST_F(JobWeightOutputsTest, EveryOutputThatWeighsTheJobGivesWhatItWeighs) {
    WeighEveryOutput(R"(143-0\s+ATRF-04X0B\s.*\s0\.29\s+41\.47\s)");
}

TEST_F(JobWeightOutputsTest, AJobThatDeductsTheHangerTakeoutsWeighsItsShorterRodInEveryOutput) {
    job.Execute("UPDATE JobHeader SET HangerTakeout=True");
    WeighEveryOutput(R"(127-0\s+ATRF-04X0B\s.*\s0\.29\s+36\.83\s)");
}

TEST_F(JobWeightOutputsTest, AGroovedElbowThatTravelsWithItsMainIsWeighedInEveryOutput) {
    // M3's two pieces of 3" pipe are grooved; an elbow on a grooved main goes in the box beside it.
    const QString elbow = db.ListNos().GetItemListNo(ItemKey{.abbr = "GE", .size1 = "3", .finish = "Black"});
    // As the listing's check stores it, with the elbow's part number.
    job.Execute("UPDATE Line SET Abbr='GE', Abbr0='GE', ListNo=?, Merrow=? WHERE Label='M3'",
                {elbow, db.Parts().GetListNoPartNo(elbow)});
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    WeighEveryOutput(R"(143-0\s+ATRF-04X0B\s.*\s0\.29\s+41\.47\s)", 9);
    EXPECT_TRUE(QRegularExpression(R"(Loose material[\s\S]*\n\s+2\s+GE-0030B\s.*\s4\.50\s+9\.00\s)")
                    .match(PdfText("Mill_Weights.pdf"))
                    .hasMatch());
}

/// A grooved elbow combined onto each of M3's pieces goes on in the shop, or ships in the box when the user's options
/// say grooved fittings ship loose: either way each output weighs it once.
TEST_F(JobWeightOutputsTest, AGroovedElbowCombinedOntoAMainIsWeighedOnceInEveryOutput) {
    WeighCombinedGroovedElbow(false);
}

TEST_F(JobWeightOutputsTest, AGroovedElbowCombinedOntoAMainThatShipsLooseIsWeighedOnceInEveryOutput) {
    WeighCombinedGroovedElbow(true);
}

// The cover sheet and the ID sheets weigh the bundled pieces as the job and the catalogue stand when they print: the
// rod as the header's switch cuts it, and a weight changed in the catalogue since the window opened. What they leave
// out is the loose material, which no bundle holds, and the cover says that it weighs the bundles.
// Exit asks about the new bundles; sending them weighs the job for their sheets, which leaving must not stop.
TEST_F(JobWeightOutputsTest, NewBundlesSentAsTheWindowIsLeftAreWeighedForTheirSheets) {
    context.flags.developerMode = false;
    StandInScheduler scheduler(folder);
    prompts.Allow("Check that you have at least one printer installed");
    const WhenModal sheets("frmBundlingIDPrint", [](QWidget& dialog) { Click(dialog, "btnExit"); });
    const WhenModal bundling("frmBundling", [&](QWidget& window) {
        Settle();
        TypeInto(window, "edtTag", "BAG1");
        Click(window, "btnAssign");
        Settle();
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::Yes);
        Click(window, "btnExit");
    });
    context.windows.Open(OpenBundling{.jobFolder = folder.Path(),
                                      .jobFileName = "Mill.job",
                                      .sectionKeyword = "ALLANDHANGER",
                                      .modal = true,
                                      .schedulerPeer = scheduler.Socket(),
                                      .sectionId = 3});
    EXPECT_TRUE(scheduler.WaitForEnd());
    EXPECT_EQ(scheduler.ReceivedBesideChecks().back(), "0x721 3 0");
}

TEST_F(JobWeightOutputsTest, TheBundleSheetsWeighTheBundledPiecesAsTheJobAndCatalogueStandWhenTheyPrint) {
    job.Execute("UPDATE Line SET BundlingInfo=Qty || ':BAG1`JS|'");
    Tallies();
    QWidget& bundling = Bundling();
    const QString grandTotal = R"(\n\s+Total\s+([\d.]+)\n)";
    struct Weighed {
        double report = 0;
        double loose = 0;
        double roundedUp = 0;
        double cover = 0;
    };
    const auto weigh = [&](const char* state) {
        SCOPED_TRACE(state);
        const QString hub = HubWeightReport();
        const QString cover = Cover(bundling);
        EXPECT_TRUE(cover.contains(QRegularExpression(R"(Total weight of job = [\d.]+ lbs \(bundled pieces only\))")))
            << cover;
        const Weighed weighed{.report = Figure(hub, grandTotal),
                              .loose = Figure(hub, R"(Loose Total\s+([\d.]+))"),
                              .roundedUp = FeetRoundedUp(hub.left(hub.indexOf("Fabbed Total"))),
                              .cover = Figure(cover, R"(Total weight of job = ([\d.]+) lbs)")};
        const QString sheet = IdSheets(bundling);
        EXPECT_TRUE(sheet.contains(QString::number(weighed.cover, 'f', 1) + " lbs")) << weighed.cover << "\n" << sheet;
        // The bundles and the loose material are the job, but for the report's whole feet of cut material.
        EXPECT_GT(weighed.loose, 100);
        EXPECT_LE(weighed.cover + weighed.loose, weighed.report + 0.05);
        EXPECT_GT(weighed.cover + weighed.loose, weighed.report - weighed.roundedUp);
        return weighed;
    };
    const Weighed kept = weigh("rods as listed");
    job.Execute("UPDATE JobHeader SET HangerTakeout=True");
    const Weighed deducted = weigh("rods cut short by the takeouts");
    const double cutOff = kept.cover - deducted.cover;
    EXPECT_GT(cutOff, 1);
    EXPECT_NEAR(cutOff, kept.report - deducted.report, kept.roundedUp);
    // A pound more for every beam clamp, each of which is bundled with its hanger.
    EditCatalogue("UPDATE Matl SET Weight=Weight+1 WHERE Abbr='HBC'");
    const Weighed heavier = weigh("heavier clamps");
    EXPECT_GT(heavier.cover - deducted.cover, 50);
    EXPECT_NEAR(heavier.cover - deducted.cover, heavier.report - deducted.report, 0.1);
}

// Each output weighs the job as it stands when it prints, whichever printed before it: the tally's weight report is
// the hub's, the scheduler has it in whole pounds, and a tally that weighs the whole job while the bundling window is
// open leaves the bundle sheets weighing each piece once. So with the rod cut short by the takeouts, with a weight
// edited in the catalogue, and with the takeouts off again.
TEST_F(JobWeightOutputsTest, TheTallyTheHubAndTheBundleSheetsWeighTheJobAsItStandsInEachState) {
    // Printing the tallies again may write the labels too, and say so.
    prompts.Allow("FILE CREATED");
    job.Execute("UPDATE Line SET BundlingInfo=Qty || ':BAG1`JS|'");
    Tallies();
    QWidget& bundling = Bundling();
    const QString grandTotal = R"(\n\s+Total\s+([\d.]+)\n)";
    const auto weigh = [&](const char* state) {
        SCOPED_TRACE(state);
        const double before = Figure(Cover(bundling), R"(Total weight of job = ([\d.]+) lbs)");
        const QString tally = Tallies();
        const double reported = Figure(HubWeightReport(), grandTotal);
        EXPECT_EQ(Figure(tally.mid(tally.indexOf("Weight Report")), grandTotal), reported);
        EXPECT_EQ(job.Scalar("SELECT Weight FROM JobHeader").ToDouble(), std::ceil(reported));
        const double cover = Figure(Cover(bundling), R"(Total weight of job = ([\d.]+) lbs)");
        EXPECT_EQ(cover, before);
        const QString sheet = IdSheets(bundling);
        EXPECT_TRUE(sheet.contains(QString::number(cover, 'f', 1) + " lbs")) << cover << "\n" << sheet;
        return std::pair{reported, cover};
    };
    const auto listed = weigh("rods as listed");
    job.Execute("UPDATE JobHeader SET HangerTakeout=True");
    const auto deducted = weigh("rods cut short by the takeouts");
    EXPECT_LT(deducted.first, listed.first);
    EXPECT_LT(deducted.second, listed.second);
    EditCatalogue("UPDATE Matl SET Weight=Weight+1 WHERE Abbr='HBC'");
    const auto heavier = weigh("heavier clamps");
    EXPECT_NEAR(heavier.second - deducted.second, heavier.first - deducted.first, 0.1);
    job.Execute("UPDATE JobHeader SET HangerTakeout=False");
    const auto whole = weigh("rods as listed again");
    EXPECT_NEAR(whole.first - heavier.first, listed.first - deducted.first, 0.01);
    EXPECT_NEAR(whole.second - heavier.second, listed.second - deducted.second, 0.1);
}

// The cover sheet of one bundle weighs that bundle's pieces alone, as its ID sheet does: the bundles' covers add up
// to the cover of them all.
TEST_F(JobWeightOutputsTest, TheCoverOfOneBundleWeighsItsOwnPieces) {
    job.Execute("UPDATE Line SET BundlingInfo=Qty || CASE WHEN Hanger THEN ':BAG2`JS|' ELSE ':BAG1`JS|' END");
    Tallies();
    QWidget& bundling = Bundling();
    const auto cover = [&](const QString& tag) {
        TypeInto(bundling, "edtOutputTag", tag + "{Tab}");
        Cover(bundling);
        const QString name = tag == "ALL" ? "Mill_Bundling.pdf" : "Mill_Bundling_" + tag + ".pdf";
        return Figure(PdfText(name).split(u'\f').front(), R"(Total weight of job = ([\d.]+) lbs)");
    };
    const double hangers = cover("BAG2");
    const double pipe = cover("BAG1");
    EXPECT_GT(hangers, 50);
    EXPECT_GT(pipe, hangers);
    EXPECT_NEAR(hangers + pipe, cover("ALL"), 0.1);
    const QString sheets = IdSheets(bundling);
    for (const double weight : {hangers, pipe})
        EXPECT_TRUE(sheets.contains(QString::number(weight, 'f', 1) + " lbs")) << weight << "\n" << sheets;
}

// The bundling window sets the job's internal values by the nipple options that the scheduler stored with the job
// when it was sent; a job never sent holds none of its own, and is bundled by the user's. The program's own options
// stay as the user set them, so the weight report after the window is the weight report before it.
TEST_F(JobWeightOutputsTest, TheBundlingWindowWorksByTheNippleOptionsSentWithTheJobAndLeavesTheUsersInForce) {
    ASSERT_TRUE(context.report.nippleAbbrLoose);
    const bool asFab = context.report.nipplesAsFab;
    for (const bool sent : {false, true}) {
        SCOPED_TRACE(sent ? "sent to the scheduler" : "never sent");
        job.Execute("UPDATE System SET NipplesAsFab=?, NippleAbbrLoose=False, InternalSetNeeded=True, SentToZazAdizi=?",
                    {!asFab, sent});
        const QString before = HubWeightReport();
        const auto nippleLoose = [&] { return job.Scalar("SELECT NippleAsLoose FROM Line WHERE Abbr='NIP'").ToBool(); };
        EXPECT_TRUE(nippleLoose()) << "a nipple given by its abbreviation is loose to the user";

        Bundling().close();
        Settle();
        EXPECT_EQ(nippleLoose(), !sent);
        EXPECT_EQ(context.report.nipplesAsFab, asFab);
        EXPECT_TRUE(context.report.nippleAbbrLoose);
        EXPECT_EQ(HubWeightReport(), before);
    }
}

// Whether a customer's nipples are galvanized is the job's own choice: the bundling window stores each nipple's finish
// as the hub does, whichever job the program worked on before.
TEST_F(JobWeightOutputsTest, TheBundlingWindowGalvanizesTheNipplesOfTheJobThatAsksForIt) {
    // N3 becomes a 4 1/2" nipple of a pipe whose customers may want them galvanized.
    job.Execute("UPDATE PipeGroup SET PipeCode='PDXL21' WHERE ID=3");
    job.Execute("UPDATE Line SET PipeCode='PDXL21' WHERE PipeID=3");
    job.Execute("UPDATE Line SET sInch='4.5', Inches=4.5 WHERE Label='N3'");
    const auto finish = [&] { return job.Scalar("SELECT NippleFinish FROM Line WHERE Label='N3'").ToText(); };
    for (const bool galvanized : {true, false}) {
        SCOPED_TRACE(galvanized ? "galvanized nipples" : "black nipples");
        job.Execute("UPDATE JobHeader SET GlvNip=?", {galvanized});
        job.Execute("UPDATE System SET InternalSetNeeded=True");
        Bundling().close();
        Settle();
        const QString bundled = finish();
        HubWeightReport();
        EXPECT_EQ(bundled, finish());
        EXPECT_EQ(bundled, QString(galvanized ? "Galvanized" : "Black"));
    }
}

}  // namespace
}  // namespace korvel
