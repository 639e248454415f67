/*
 * Runs label creation against small jobs built in a temporary folder and checks the resulting ZPL,
 * its order, the prompts and the files left behind. A test adds lines to the job, sets the shared
 * options and report fields, then calls Run, after which zpl holds the output that Outline and
 * Found pick apart. Tests on the sample job or with their own callbacks call CreateLabels
 * directly. Options keep their values between runs within one test, so a second run starts from
 * what the first one set.
 */
#include "core/current_job.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "kit/failing_writes.h"
#include "label_test.h"
#include "labels/zpl/barcode_test_labels.h"
#include "labels/zpl/font_fit.h"
#include "labels/zpl/reverse_labels.h"
#include "labels/zpl/zpl_writer.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The text must come in with bare line feeds: one that already has "\r\n" would end up with
// "\r\r\n". The argument is a copy, so the caller's string keeps its line ends.
QString Crlf(QString text) {
    return text.replace("\n", "\r\n");
}

class LabelRunTest : public LabelTest {
protected:
    // Taken from the running program, so the expected texts stay right when the version number
    // changes.
    QString Version() const { return "Korvel Version: " + context.program.FullVersion(); }
    // Turns the whole run into a reprint and marks one line for it. Further calls add more lines,
    // each with its own quantity; lines that are not marked get no label. The quantity is bound
    // before the ID, in the order of the placeholders.
    void SelectForReprint(int line, int quantity) {
        options.allPiecesMode = false;
        job.Execute("UPDATE Line SET LabelSelect=True, LabelSelectQty=? WHERE ID=?", {quantity, line});
    }
    /// The shipped sample job, ready for its labels.
    std::unique_ptr<Connection> Sample() {
        // The shipped job is opened read-only and copied into the test's folder. All later
        // statements go to the copy, so they cannot change what other tests read.
        Connection shipped(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
        CopyDatabase(shipped, folder.Path("Sample.job"));
        auto sample = std::make_unique<Connection>(folder.Path("Sample.job"));
        context.job.currentWarehouse = "2567";
        context.job.currentBranchIndex = options.branch;
        ReadHeaderFlags(context, *sample, true);
        // A fatal ASSERT is possible only in a function that returns void, so a failure here is
        // recorded and the sample is returned all the same.
        EXPECT_TRUE(SetInternalValues(db, *sample).completed);
        sample->Execute("UPDATE Line SET OldID=ID");
        return sample;
    }
    // Gives the job a folder of its own below the test's folder. A test can then tell a file
    // delivered to the job's folder from one that stayed where it was written.
    void WorkLocally() {
        options.jobFolder = folder.Path("Server\\");
        MakeFolder(options.jobFolder);
    }
};

TEST_F(LabelRunTest, AReprintIsExactToTheByte) {
    SelectForReprint(AddBranchline("1A", "10-6.5", Elbow({{"Orien", "1"}, {"FabPage", 7}})), 1);
    options.showQuarter = options.trackPages = report.barcodeInclude = report.labelInverse = true;
    // The adjustment moves everything by 10 to the right and 30 up. The piece number, normally at
    // 25,92, lands at 35,62. The job number at 25,26 would get a y of -4 and stops at 0, while the
    // black ground keeps its negative y of -30.
    report.labelHorAdjust = 10;
    report.labelVerAdjust = -30;

    EXPECT_EQ(Run(), folder.Path("Mill_1&Half_Inch_Label_Stock.LBL"));
    const QString start = "^XA^PRA^FS\n^XA^CFD^FS^FWN^LRY\n^FO10,-30,^GB850,309,309^FS\n";
    // One selected piece gives two labels here, one with the texts and one with the barcode, and
    // both begin with the same inverse start. The length 10-6.5 reads 10'-6 1/2" as text and
    // 10.06.50D in the barcode.
    EXPECT_EQ(zpl,
              Crlf("${\nIndividual Label output  " + Version() + "\n  Job: Mill.job  3/5/2024 2:07:09 PM\n" + start +
                   "^A0N,42,59^FO35,0^FD1234^FS\n"
                   "^A0N,30,32^FO256,33^FDAcme Fire^FS\n"
                   "^A0N,42,59^FO595,0^FDRED^FS\n"
                   "^A0N,42,59^FO35,62^FD(1A)^FS\n"
                   "^A0N,42,59^FO330,62^FDS40 Blk^FS\n"
                   "^A0N,42,59^FO85,105^FD1 1/4 X 10'-6 1/2\"^FS\n"
                   "^A0N,42,59^FO672,105^FDTxT^FS\n"
                   "^A0N,42,49^FO215,155^FD1 1/4   Up^FS\n"
                   "^A0N,42,49^FO215,192^FDCI 90 Elbow^FS\n"
                   "^A0N,30,35^FO35,242^FDKV^FS\n"
                   "^A0N,30,35^FO99,242^FDMill^FS\n"
                   "^A0N,23,26^FO730,249^FD 7^FS\n"
                   "^XB^XZ\n \n" +
                   start +
                   "^FO10,95,^GB320,102,102,W^FS\n"
                   "^FO35,95^BY2,2.0^BCN,102,N,N,N^FD10.06.50D^FS\n"
                   "^XB^XZ\n \n}$\n"));
}

TEST_F(LabelRunTest, AWholeRollIsAnnouncedAndEndsWithABlankLabel) {
    AddPipe(SecType::VorletDrop, "V", "1", "0-6", {{"VorletListno", "1"}});
    options.kinds = {.vorlet = true, .nipple = true};
    report.labelNonPipeBlack = true;
    Run();
    // The divider, the piece and the closing label share this start, and the divider and the piece
    // share the header too. Only the last label has no footer: it holds two spaces and nothing
    // else that prints.
    const QString start = "^XA^PRD^FS\n^XA^CFD^FS^FWN^LRY\n";
    const QString header = "^A0N,42,59^FO25,26^FD1234^FS\n^A0N,30,32^FO246,63^FDAcme Fire^FS\n";
    const QString footer = "^A0N,30,35^FO25,272^FDKV^FS\n^A0N,30,35^FO89,272^FDMill^FS\n^XB^XZ\n \n";
    // The black bands belong to the titles only. Each starts 10 dots above its title, at 125 for a
    // title at 135, and the piece label between them has none.
    EXPECT_EQ(zpl, Crlf("${\nLabel output  " + Version() + "\n  Job: Mill.job  3/5/2024 2:07:09 PM\n" + start + header +
                        "^FO20,125,^GB770,52,52^FS\n^A0N,42,59^FO65,135^FDVORLETS^FS\n" + footer + start + header +
                        "^A0N,42,59^FO585,26^FDRED^FS\n"
                        "^A0N,42,59^FO25,92^FD(V)^FS\n"
                        "^A0N,42,59^FO320,92^FDNot Found Blk^FS\n"
                        "^A0N,42,59^FO75,135^FD1 X 0'-6\"^FS\n"
                        "^A0N,42,59^FO662,135^FDTxT^FS\n" +
                        footer + start + "^FO20,125,^GB770,94,94^FS\n^A0N,84,119^FO50,135^FDEnd of labels^FS\n" +
                        footer + start + "^A0N,84,119^FO50,135^FD  ^FS\n^XB^XZ\n \n}$\n"));
}

TEST_F(LabelRunTest, TheSimpleFileTellsTheSameInPlainText) {
    // The metric values follow the inch values in their own brackets: MetSizeN 32 becomes [32] and
    // MetLen 3215 becomes {3215}.
    AddBranchline("1A", "10-6.5", Elbow({{"MetSizeN", "32"}, {"MetLen", "3215"}}));
    options.simpleFile = options.metricSizes = options.metricLengths = true;
    Run();
    EXPECT_EQ(ReadTextFile(folder.Path("SIM_Mill.TXT")),
              Crlf("Simple Label output  " + Version() +
                   "  3/5/2024 2:07:09 PM\nJob: Mill.job\n\nBEGIN LINE LABELS\n\nCOLOR:  Red\n\n"
                   "1 1/4\" Sch 40 Pipe\nBlk  21 FT. LONG\n\nRED\n(1A)  S40  Blk\n"
                   "1 1/4 X 10'-6.5\"  [32] X {3215}  TxT\n1 1/4\nCI 90 Elbow\n\nEnd of labels\n"));
    EXPECT_THAT(launcher.opened, ElementsAre(folder.Path("Mill.LBL"), folder.Path("SIM_Mill.TXT")));

    // Where no program can show them, both files are named.
    launcher.status = LaunchStatus::NoAssociation;
    // The prompts are expected in the order the files are opened above, the label file before the
    // simple one.
    prompts.Expect("File: \r\n" + folder.Local("Mill.LBL") + "\r\nhas been created")
        .Expect("File: \r\n" + folder.Local("SIM_Mill.TXT") + "\r\nhas been created");
    Run();
}

TEST_F(LabelRunTest, SectionsComeInTheOrderOfTheShop) {
    options.branch = db.Branches().BranchSortOrder("2610");  // No outlets within six inches of an end.
    AddLine(SecType::Assembly, "A", {{"Assembly", true}});
    AddLine(SecType::Hanger, "H", {});
    AddPipe(SecType::MainPipe, "M", "4", "9-0");
    // Its outlet sits three inches from the end, inside the six inches this branch does not allow.
    // The weld therefore leaves the normal weld section and gets the last one, and it is absent
    // from the cut labels as well.
    AddWeld("Near", "8-0", {"0-3"}, {{"BadNCOutlets", true}});
    // A quantity of two gives two labels in the cut section and two more in the weld section.
    AddWeld("W", "8-0", {"2-0"}, {{"Qty", 2}});
    AddPipe(SecType::LooseGroovedNipple, "G", "2", "0-4", {{"IsGrvNipLoose", true}});
    AddPipe(SecType::Nipple, "N", "1", "0-4");
    AddPipe(SecType::VorletDrop, "V", "1", "0-6", {{"VorletListno", "1"}});
    AddBranchline("L", "5-0", {{"Qty", 2}});
    options.couponCount = 1;
    // Adds the cut section, which repeats the welds and mains that also have labels in their own
    // sections.
    report.chopSawInclude = true;

    Run();
    EXPECT_EQ(Outline(),
              "BEGIN LINE LABELS, COLOR:  Red, 1 1/4\" Sch 40 Pipe, (L), (L), VORLETS, (V), NIPPLES, (N), GxG NIPPLES, "
              "(G), BEGIN CUT LABELS, (W), (W), (M), END CUT LABELS, BEGIN WELD LABELS, COLOR:  Red, 4\" Sch 40 Pipe, "
              "(W), (W), WELD COUPONS, BEGIN MAIN LABELS, COLOR:  Red, 4\" Sch 40 Pipe, (M), BEGIN HANGER LABELS, "
              "Color, BEGIN ASSEMBLY LABELS, Color, BEGIN WELDS w/Outlets, COLOR:  Red, 4\" Sch 40 Pipe, (Near), "
              "End of labels, ");
    // Outline shows just the first line of a two-line title, such as BEGIN WELD/MAIN without its
    // LABELS. This pattern captures the place and text of both lines, so a title that moved or
    // lost its second line is noticed.
    const QString titles =
        R"(\^A0N,42,59\^FO(\d+,\d+\^FD(?:BEGIN [^^]*|VORLETS|NIPPLES|GxG NIPPLES|LABELS|< 6" from end)))";
    EXPECT_THAT(Found(titles), ElementsAre("75,191^FDBEGIN LINE LABELS", "65,135^FDVORLETS", "65,135^FDNIPPLES",
                                           "65,135^FDGxG NIPPLES", "75,135^FDBEGIN CUT LABELS",
                                           "75,191^FDBEGIN WELD LABELS", "75,191^FDBEGIN MAIN LABELS",
                                           "75,191^FDBEGIN HANGER LABELS", "75,191^FDBEGIN ASSEMBLY LABELS",
                                           "75,135^FDBEGIN WELDS w/Outlets", "75,191^FD< 6\" from end"));

    options.kinds = {.weld = true, .nonWeldMain = true};
    options.combineWeldMain = true;
    // Without the cut section, M and W appear once per piece, with the main ahead of the welds in
    // the combined section.
    report.chopSawInclude = false;
    report.labelNonPipeBlack = true;
    Run();
    EXPECT_THAT(Found(titles), ElementsAre("75,135^FDBEGIN WELD/MAIN", "75,191^FDLABELS",
                                           "75,135^FDBEGIN WELDS w/Outlets", "75,191^FD< 6\" from end"));
    // A two-line title has two bands that touch: the first starts at 125 and is 52 high, so the
    // second starts at 177.
    EXPECT_TRUE(
        zpl.contains(Crlf("^FO20,125,^GB770,52,52^FS\n^A0N,42,59^FO75,135^FDBEGIN WELD/MAIN^FS\n"
                          "^FO20,177,^GB770,52,52^FS\n^A0N,42,59^FO75,191^FDLABELS^FS\n")));
    EXPECT_EQ(Outline(),
              "BEGIN WELD/MAIN, COLOR:  Red, 4\" Sch 40 Pipe, (M), (W), (W), WELD COUPONS, BEGIN WELDS w/Outlets, "
              "COLOR:  Red, 4\" Sch 40 Pipe, (Near), End of labels, ");
    EXPECT_EQ(zpl.count("^FD*^FS"), 1) << "only the main is marked as having no welds";
}

TEST_F(LabelRunTest, AReprintHasAsManyLabelsAsWereAskedForWhateverTheJobsQuantity) {
    AddBranchline("Other", "4-0");
    AddWeld("Other", "4-0", {});
    // Five are in the job but two are asked for, so two labels must come out. The lines named
    // Other are not selected and must not appear at all.
    SelectForReprint(AddBranchline("L", "5-0", {{"Qty", 5}}), 2);
    SelectForReprint(AddWeld("Many", "9-0", {}, {{"Qty", 5}}), 2);
    SelectForReprint(AddWeld("One", "8-0", {}), 3);
    for (const bool optimized : {false, true}) {
        report.labelOptimize = report.fabOptimizeWelds = optimized;
        Run();
        // Sorted, because the test is about how many labels there are and not about their order,
        // which may differ between the two settings.
        QStringList names = Outline().split(", ");
        names.sort();
        EXPECT_EQ(names.join(' '), "(L) (L) (Many) (Many) (One) (One) (One)") << optimized;
    }
}

TEST_F(LabelRunTest, NothingThatAJobHoldsBecomesAPrinterCommand) {
    SelectForReprint(AddBranchline("A_1", "5-0"), 1);
    // The name carries a caret, a tilde, a line break and an underscore. In the output they become
    // _5E, _7E, _0D_0A and _5F, and ^FH in front of the field tells the printer to read such codes
    // as characters.
    job.Execute("UPDATE JobHeader SET [Project Name]=?", {"A^XZ~JR\r\nB_C"});
    options.jobFileName = "MILL~1.job";
    report.barcodeInclude = true;
    // Only the leading number may reach the ^BY command, so "2^XZ" comes out as 2, while the
    // well-formed ratio 2.50 passes unchanged.
    report.barcodebarwidth = "2^XZ";
    report.barcoderatio = "2.50";
    Run();
    EXPECT_THAT(Found(R"(\^FH.*\^FS)"), ElementsAre("^FH^FDA_5EXZ_7EJR_0D_0AB_5FC^FS"));
    EXPECT_THAT(Found(R"(\^BY[^^]*)"), ElementsAre("^BY2,2.50"));
    // Without ^FH an underscore is an ordinary character, so a text that holds no command
    // character is printed as it stands.
    EXPECT_TRUE(zpl.contains("^FD(A_1)^FS"));
    // Covers the whole output, and so also the tilde in the job's file name, wherever that name is
    // printed.
    EXPECT_FALSE(zpl.contains('~'));
}

TEST_F(LabelRunTest, AFileThatCouldNotBeFinishedIsNeitherAnnouncedNorPrinted) {
    AddBranchline("L", "5-0");
    options.kinds = {.branchline = true};
    options.printerOutput = true;
    job.Execute("UPDATE Line SET OldID=ID");
    // Which message comes depends on the write that failed, so these are allowed, not required.
    // The check below still insists that at least one prompt was shown.
    prompts.Allow("problem").Allow("Reversal incomplete").Allow("File in use");
    DepthReminders reminders(report);
    // The run is repeated with the failure in a different write, and the check looks at whole
    // lists. What an earlier pass recorded must go first, or its prompts would satisfy the check
    // for the next one.
    const auto forget = [&] {
        printed.clear();
        prompts.shown.clear();
        launcher.opened.clear();
    };
    const auto run = [&] { CreateLabels(db, job, options, reminders, [&](const QString& file) { printed << file; }); };
    // Nothing may be printed after a failed write, whichever setting is used. That no file was
    // opened is demanded only without auto-roll.
    const auto check = [&] {
        EXPECT_THAT(printed, IsEmpty());
        EXPECT_FALSE(prompts.shown.empty());
        EXPECT_TRUE(report.autoRoll || launcher.opened.isEmpty());
    };
    for (const bool autoRoll : {false, true}) {
        report.autoRoll = autoRoll;
        EXPECT_GT(FailEachWrite({forget, run, check}), 0);
    }
}

TEST_F(LabelRunTest, EveryPieceOfTheSampleJobHasOneLabel) {
    const std::unique_ptr<Connection> sample = Sample();
    // Counts pieces and not rows: a row with a quantity of 3 adds 3. Rows without a length or
    // size, and those with an AddFitToID, are left out because they get no label of their own.
    const int pieces =
        sample->Scalar("SELECT SUM(Qty) FROM Line WHERE Inches>0 AND LEN(SizeP)>0 AND AddFitToID=0").ToInt();
    options.outletDetail = true;
    DepthReminders reminders(report);
    for (const bool optimized : {false, true}) {
        report.labelOptimize = report.fabOptimizeWelds = optimized;
        zpl = ReadTextFile(CreateLabels(db, *sample, options, reminders, {}).value_or(""));
        // With no adjustment set, a piece's number in its parenthesis starts at 25,92. Counting
        // that field counts the piece labels and leaves out the dividers.
        EXPECT_EQ(zpl.count("^FO25,92^FD("), pieces) << optimized;
        EXPECT_TRUE(zpl.contains("^FDOutlets^FS"));
    }
}

TEST_F(LabelRunTest, EveryTextOfTheSampleRollEndsOnItsLabel) {
    const std::unique_ptr<Connection> sample = Sample();
    // Gives all lines a page, so that the page number low on the label is among the texts
    // measured.
    sample->Execute("UPDATE Line SET FabPage = 12");
    options.outletDetail = options.trackPages = true;
    DepthReminders reminders(report);
    struct Stock {
        bool small;
        int height;  ///< Dots of 1.5 and 2 inch labels, printed at 203 to the inch.
    };
    for (const Stock stock : {Stock{true, 305}, Stock{false, 412}}) {
        report.barcode15 = stock.small;
        zpl = ReadTextFile(CreateLabels(db, *sample, options, reminders, {}).value_or(""));
        // Captures the font height, the y position and the text. The first two added up give the
        // lower edge: a footer of height 30 at 272 ends at 302, within the 305 dots of small
        // stock.
        static const QRegularExpression text(R"(\^A0N,(\d+),\d+\^FO\d+,(\d+)\^FD(.*)\^FS)");
        int texts = 0;
        for (const auto& match : text.globalMatch(zpl)) {
            ++texts;
            EXPECT_LE(match.captured(2).toInt() + match.captured(1).toInt(), stock.height)
                << match.captured(3).toStdString() << " on " << stock.height;
        }
        // If the pattern stopped matching, the loop would check nothing and pass, so a large
        // number of texts is required.
        EXPECT_GT(texts, 1000);
        EXPECT_TRUE(zpl.contains("^FD 12^FS"));
    }
}

TEST_F(LabelRunTest, ALocalJobsLabelsGoToItsOwnFolderOrAreKept) {
    AddBranchline("L", "5-0");
    WorkLocally();
    options.showFile = false;
    options.printerOutput = true;
    prompts.Expect("has been created");
    EXPECT_EQ(Run(), folder.Path("Server\\Mill.LBL"));
    EXPECT_FALSE(folder.Has("Mill.LBL"));
    EXPECT_THAT(printed, ElementsAre(zpl));

    // This folder is never created, so the finished file cannot be delivered. It stays in the
    // test's folder, the prompt names that place, and the labels are printed all the same.
    options.jobFolder = folder.Path("Unreachable\\");
    prompts.Expect("kept in:\r\n" + folder.Local("Mill.LBL"));
    EXPECT_EQ(Run(), folder.Path("Mill.LBL"));
    EXPECT_EQ(printed.size(), 2);
}

TEST_F(LabelRunTest, ARunClearsWhatAKilledRunLeftInItsFolder) {
    AddBranchline("L", "5-0");
    WorkLocally();
    options.showFile = false;
    options.printerOutput = true;
    folder.Write("Server\\~k2l9b0x7q1.tmp", QByteArray(1 << 20, '^'));
    // The hold stands for another run that is still writing. It has to live until the folder is
    // listed, since an unheld temporary file, like the one above, is removed by the run.
    const FileHold writing(folder.Write("Server\\~7z.tmp", "another run's"));
    prompts.Expect("has been created");
    Run();
    EXPECT_THAT(folder.Files("Server"), ElementsAre("Mill.LBL", "~7z.tmp"));
}

// A label file left where the new one goes, and that cannot be deleted, is named as the desktop knows it.
TEST_F(LabelRunTest, ALabelFileThatCannotBeClearedIsNamedAsTheDesktopKnowsIt) {
    AddBranchline("L", "5-0");
    // Writing a file below Mill.LBL makes a folder of that name, which cannot be deleted like a
    // file while it has something in it.
    folder.Write("Mill.LBL\\kept.txt");
    prompts.Expect("Please close application using: " + folder.Local("Mill.LBL"))
        .Expect("Unable to delete " + folder.Local("Mill.LBL") + " or " + folder.Local("Mill.LBL"));
    EXPECT_EQ(Run(), "");
    EXPECT_TRUE(folder.Has("Mill.LBL\\kept.txt"));
}

TEST_F(LabelRunTest, AutoRollTurnsEachPartOfTheRollRound) {
    AddBranchline("L1", "5-0");
    AddBranchline("L2", "4-0");
    AddWeld("W", "8-0", {});
    report.autoRoll = report.chopSawInclude = true;
    EXPECT_EQ(Run(), folder.Path("Mill_Reverse.LBL"));
    // The labels run backwards inside a part, but the line part still comes before the one with
    // the cuts and welds. Turning the roll round as a whole would have put (W) ahead of (L2). The
    // empty first entry is the blank label that ended the roll.
    EXPECT_EQ(Outline(),
              ", End of labels, (L2), (L1), 1 1/4\" Sch 40 Pipe, COLOR:  Red, BEGIN LINE LABELS, (W), 4\" Sch 40 Pipe, "
              "COLOR:  Red, BEGIN WELD LABELS, END CUT LABELS, (W), BEGIN CUT LABELS");
    EXPECT_TRUE(
        zpl.startsWith("Reverse Label output  " + Version() + "  Job: Mill.job  3/5/2024 2:07:09 PM\r\n^XA^PRD"));
    // The inverted orientation stays set in the printer until it is changed, so the file ends by
    // switching back to normal with ^PON.
    EXPECT_TRUE(zpl.endsWith(Crlf("^POI\n^XB^XZ\n\n^XA^PON^XZ\n")));
    // Equal counts mean that no label was left without its ^POI, which would print it the wrong
    // way up among the others.
    EXPECT_EQ(zpl.count("^POI\r\n^XB^XZ"), zpl.count("^XB^XZ"));
}

TEST_F(LabelRunTest, AutoRollInSpanishFindsThePartsOfTheRollByTheTitlesItPrinted) {
    // The titles on the roll are now Spanish, so a search for the English ones would not find
    // where a part begins. The parts must come out in the same order as in the English roll.
    context.output.outputSpanish = true;
    AddBranchline("L1", "5-0");
    AddBranchline("L2", "4-0");
    AddWeld("W", "8-0", {});
    report.autoRoll = report.chopSawInclude = true;
    Run();
    // The pieces' labels are titled by their colour, ROJO.
    EXPECT_EQ(Outline(),
              ", Fin de etiquetas, ROJO, ROJO, 1 1/4\" Tubo Cédula 40, COLOR:  ROJO, INICIO RAMALES, ROJO, "
              "4\" Tubo Cédula 40, COLOR:  ROJO, INICIO SOLDADURA, FIN DE CORTES, (W), INICIO ETIQUETAS DE CORTE");
}

TEST_F(LabelRunTest, AJobsOwnTextThatReadsLikeATitleStaysInItsPartOfTheRoll) {
    // Piece numbers and a description repeat real titles word for word. Taken for titles, they
    // would split the roll in the wrong places; the expected order is that of a roll with plain
    // names.
    AddBranchline("End of labels", "5-0");
    AddBranchline("BEGIN CUT LABELS", "4-0");
    AddWeld("W", "8-0", {}, {{"Desc", "BEGIN WELD LABELS"}});
    report.autoRoll = report.chopSawInclude = true;
    Run();
    EXPECT_EQ(
        Outline(),
        ", End of labels, (BEGIN CUT LABELS), (End of labels), 1 1/4\" Sch 40 Pipe, COLOR:  Red, BEGIN LINE LABELS, "
        "(W), 4\" Sch 40 Pipe, COLOR:  Red, BEGIN WELD LABELS, END CUT LABELS, (W), BEGIN CUT LABELS");
}

TEST_F(LabelRunTest, ThePartsOfAVeryLongRollStayApart) {
    const QByteArray lines = QByteArray("^FDline\n \n").repeated(2);
    // At 10 bytes a label this makes a weld part of 120,000 bytes, against two short line labels
    // before it.
    const QByteArray welds = QByteArray("^FDweld\n \n").repeated(12000);
    const QByteArray title = "^A0N,42,59^FO75,191^FDBEGIN WELD LABELS^FS\n \n";
    ASSERT_TRUE(ReverseLabelFile(db, folder.Write("A.LBL", "${\n" + lines + title + welds), "A"));
    const QByteArray reversed = folder.Read("A_Reverse.LBL");
    // The search is case-sensitive, so "weld" matches the pieces and not the title in capitals.
    // The last line label must come before the first weld label.
    EXPECT_LT(reversed.lastIndexOf("line"), reversed.indexOf("weld"));

    // A start command without a finished label leaves nothing to turn round, which is reported and
    // answered with false.
    prompts.Expect("no data in this file");
    EXPECT_FALSE(ReverseLabelFile(db, folder.Write("B.LBL", " \r\n^XA"), "B"));
}

TEST_F(LabelRunTest, TheSawGetsOneRowForEqualPiecesAndAtMost99InARow) {
    // Both rows agree in name, length and size, so 150 and 100 are added up to 250 and then split
    // into 99, 99 and 52. The name keeps its digits only and is filled to nine places: 12A-3
    // becomes 123######.
    AddBranchline("12A-3", "10-6.75", {{"Qty", 150}});
    AddBranchline("12A-3", "10-6.75", {{"Qty", 100}});
    // Ten digits are one too many for the nine places, and the first is dropped: 234567890.
    AddPipe(SecType::LinePipe, "1234567890", "2", "3-0.125");
    options.napSawCsv = true;
    prompts.Expect("CSV NAP saw file created");
    Run();
    EXPECT_EQ(prompts.shown.back().text, folder.Local("Mill.CSV"));
    EXPECT_EQ(ReadTextFile(folder.Path("Mill.CSV")),
              Crlf("10,6,3,4,99,#123######\n10,6,3,4,99,#123######\n10,6,3,4,52,#123######\n3,0,0,6,1,#234567890\n"));
}

TEST_F(LabelRunTest, TheBarcodeTestPrintsBothKindsOfBarcode) {
    prompts.Expect("Open in NotePad?", Answer::Yes);
    PrintBarcodeTest(context, "12", "34", [&](const QString& file) { zpl = ReadTextFile(file); });
    EXPECT_EQ(zpl.count("Label Barcode Test output  "), 1);
    // Each value gets a Code 128 barcode (^BC) and an Interleaved 2 of 5 barcode (^B2) below it.
    EXPECT_THAT(Found(R"(\^FO.*\^BY.*\^FS)"),
                ElementsAre("^FO25,73^BY2,2.0^BCN,102,N,N,N^FD12^FS", "^FO25,208^BY2,2.0^B2N,102,N,N,N^FD12^FS",
                            "^FO25,73^BY2,2.0^BCN,102,N,N,N^FD34^FS", "^FO25,201^BY2,2.0^B2N,102,N,N,N^FD34^FS"));
    EXPECT_THAT(launcher.opened, ElementsAre(context.folders.userDataFolder + "BarcodeOutput_Testing.LBL"));
}

TEST_F(LabelRunTest, BoxesBandsAndFieldsSitWhereThePrinterExpectsThem) {
    using Write = std::function<void(ZplWriter&)>;
    const Write whiteBox = [](ZplWriter& zpl) {
        // Zero, a negative width and one beyond 770 all give the full 770; only 320 is taken as it
        // is.
        for (const int width : {0, -5, 900, 320})
            zpl.ZplWhiteBox(95, 102, width);
    };
    const Write band = [](ZplWriter& zpl) { zpl.ZplHorizontalRule(181, 52); };
    const Write pieceStart = [](ZplWriter& zpl) { zpl.StartPieceLabel(); };
    const Write dividerStart = [](ZplWriter& zpl) { zpl.ZplStartLabel(); };
    const QStringList normalStart = {"^XA^PRD^FS", "^XA^CFD^FS^FWN^LRY"};
    const QStringList inverseStart = {"^XA^PRA^FS", "^XA^CFD^FS^FWN^LRY"};
    struct Case {
        const char* what;
        ReportOptions report;
        Write write;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"a normal run clears no ground", {}, whiteBox, {}},
        {"a white box is never wider than the band",
         {.labelInverse = true},
         whiteBox,
         {"^FO0,95,^GB770,102,102,W^FS", "^FO0,95,^GB770,102,102,W^FS", "^FO0,95,^GB770,102,102,W^FS",
          "^FO0,95,^GB320,102,102,W^FS"}},
        {"no bands unless wanted", {}, band, {}},
        {"a band starts short of the barcode", {.labelNonPipeBlack = true}, band, {"^FO20,181,^GB770,52,52^FS"}},
        {"a band takes the adjustment twice",
         {.labelHorAdjust = 10, .labelNonPipeBlack = true, .barcodeLeft = 120},
         band,
         {"^FO40,181,^GB770,52,52^FS"}},
        {"a field stops at the edge but a box does not",
         {.labelHorAdjust = -25, .labelVerAdjust = -35},
         [](ZplWriter& zpl) {
             zpl.Text({25, 26}, "1234");
             // The text at 25,26 moves by -25,-35 to 0,-9 and is held at 0,0, while the box goes
             // to -25,-35 as calculated.
             zpl.ZplBox(0, 0, 850, 309);
         },
         {"^A0N,42,59^FO0,0^FD1234^FS", "^FO-25,-35,^GB850,309,309^FS"}},
        {"a normal piece", {}, pieceStart, normalStart},
        {"an inverse piece on small stock",
         {.labelInverse = true},
         pieceStart,
         inverseStart + QStringList{"^FO0,0,^GB850,309,309^FS"}},
        {"an inverse piece on large stock",
         {.labelInverse = true, .barcode15 = false},
         pieceStart,
         inverseStart + QStringList{"^FO0,0,^GB850,412,412^FS"}},
        {"a divider of an inverse run is slow but not black", {.labelInverse = true}, dividerStart, inverseStart},
    };
    // A new writer and a rewritten file for each case keep one case's lines out of the next. The
    // file is closed before it is read, so that all lines are in it.
    for (const Case& c : cases) {
        ZplWriter zpl(c.report);
        zpl.Open(folder.Path("Box.LBL"));
        c.write(zpl);
        zpl.Close();
        EXPECT_EQ(folder.Read("Box.LBL"), c.lines.isEmpty() ? "" : (c.lines.join("\r\n") + "\r\n").toLatin1())
            << c.what;
    }
    EXPECT_EQ(ZplWriter(report).NapBarcodeWidth(), 629);
}

TEST_F(LabelRunTest, TheHeaderNarrowsLongNamesAndTheFooterMakesRoomForACode) {
    AddBranchline("1A", "5-0", {{"FabPage", 7}});
    options.kinds = {.branchline = true};
    options.trackPages = true;
    // Gives the places of a text as "x,y", or an empty list where it is not printed. The text is
    // escaped, so its characters are matched literally.
    const auto place = [&](const QString& text) {
        return Found(R"(\^FO(\d+,\d+)\^FD)" + QRegularExpression::escape(text) + R"(\^FS)");
    };
    struct Heading {
        QString company;
        QString color;
        QString companyAt;
        QString titleWidth;
    };
    // The name is centred: one letter more than Acme Fire moves its start from 246 to 240. Sixty
    // letters would start left of the label and are held at 0. The longer colour keeps its place
    // and gets narrower letters instead.
    for (const Heading& h :
         {Heading{"Acme Fires", "Orange", "240", "59"}, Heading{QString(60, u'A'), "Orange-Brown", "0", "30"}}) {
        job.Execute("UPDATE JobHeader SET CompanyName=?", {h.company});
        job.Execute("UPDATE Line SET ColorCode=?", {h.color});
        Run();
        EXPECT_THAT(Found(R"(\^A0N,30,32\^FO(\d+),63)"), testing::Each(h.companyAt)) << h.company;
        EXPECT_THAT(Found(R"(\^A0N,42,(\d+)\^FO585,26\^FD)" + h.color.toUpper()), ElementsAre(h.titleWidth));
    }

    struct Footer {
        bool qr;
        bool smallStock;
        QStringList identifier, project, page;
    };
    const QStringList none;
    // With a code on the label, the footer moves right on large stock and is dropped entirely on
    // small stock, where all three lists are empty.
    for (const Footer& f :
         {Footer{false, true, {"25,272"}, {"89,272"}, {"720,279"}},
          Footer{false, false, {"25,288"}, {"89,288"}, {"720,388"}},
          Footer{true, false, {"205,305"}, {"249,305"}, {"720,286"}}, Footer{true, true, none, none, none}}) {
        report.labelLBLLineQR = f.qr;
        report.barcode15 = f.smallStock;
        Run();
        const QString what = QString("QR %1, small stock %2").arg(f.qr).arg(f.smallStock);
        // Dividers have a footer as well, so only the piece's own label is searched. If there is
        // none, value(0) gives an empty string and the places come back empty.
        zpl = zpl.split(kEndOfFormat).filter("^FD(1A)^FS").value(0);
        EXPECT_EQ(place("KV"), f.identifier) << what;
        EXPECT_EQ(place("Mill"), f.project) << what;
        EXPECT_EQ(place(" 7"), f.page) << what;
    }

    job.Execute("UPDATE JobOther SET Hybrid=True, HybridType=1");
    // Still true from the last footer case, and switched off so that the maker's place is checked
    // on labels without a code.
    report.labelLBLLineQR = false;
    Run();
    // On a piece's label the maker stands in the header, clear of the fittings.
    EXPECT_THAT(Found(R"(\^A0N,30,30\^FO(\d+,\d+)\^FDHYBRID - Spears)"), testing::Contains("330,26"));
    EXPECT_THAT(Found(R"(\^A0N,30,35\^FO(\d+,\d+)\^FDHYBRID - Spears)"), testing::Contains("400,100"));
}

TEST(FontFit, NarrowsOnlyALongName) {
    // Three characters keep the full 59. With the factor 0.67 that is 39.53, and the fraction is
    // dropped. Ten digits, with a space on either side, come down to 46.
    EXPECT_EQ(FitFontSize("12A", 47), 59);
    EXPECT_EQ(FitFontSize("12A", 36, 0.67), 39);
    EXPECT_EQ(FitFontSize(" 1234567890 ", 47), 46);
}

}  // namespace
}  // namespace korvel
