/*
 * Checks the label file that a run writes for small jobs: which labels come out, in what order,
 * and with which texts, positions and barcodes. A test adds lines, sets the options and runs; it
 * compares the outline where the order of labels matters, and picks fields or raw commands out of
 * the file where the layout does. Many tests run several times on one fixture, so settings carry
 * over to the next run and rows stay until they are deleted. The last test makes no labels and
 * asks LabelSelections which lines it yields, and in what order.
 */
#include "core/outside_databases.h"
#include "label_test.h"
#include "labels/zpl/selections.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// Takes the digits of an Interleaved 2 of 5 barcode. An outlet has eight of them, beginning with
// two for feet and two for inches: 02000313 is an outlet at 2-0.
constexpr char kNapCodes[] = R"(\^B2N.*\^FD(\d+))";
constexpr char kQrCodes[] = R"(\^BQN,2,5\^FDM,(\d+))";

class PieceLabelsTest : public LabelTest {
protected:
    // The text must not hold "\r\n" already, because its line feed would get a second carriage
    // return.
    static QString Crlf(QString text) { return text.replace("\n", "\r\n"); }
    // Makes the labels itself, so a changed setting needs no Run before this call. The commas go
    // with the removed texts; the one after "End of labels" is there because a last label without
    // any text of its own follows.
    QString OutlineWithoutColors() {
        Run();
        return Outline().remove("COLOR:  Red, ").remove(", End of labels, ").replace(" Sch 40 Pipe", "");
    }
    // Forty digits are room for five outlets of eight digits, the most that one barcode takes. The
    // QR codes are padded to more. A longer code comes back unchanged.
    static QString Padded(const QString& code, int digits = 40) { return code.leftJustified(digits, '0'); }
    static QString Names(const Rows& rows) {
        QStringList names;
        for (const Row& row : rows)
            names << row[Line::Label];
        return names.join(' ');
    }
};

// The two 12-0 pieces need 24 feet, more than a stock length, so the pipe's header is written
// again before the second. The 22-0 piece is longer than the stock and gets the warning in place
// of that header. Both lines named 2 stay in one rack, although each has its own announcement
// there.
TEST_F(PieceLabelsTest, EachRackAndEachStockLengthOfBranchLinesIsAnnounced) {
    AddBranchline("1", "12-0", {{"Qty", 2}});
    AddBranchline("2", "22-0");
    AddBranchline("2", "2-0");
    report.labelOptimize = report.labelRack = report.extraLabelAfterCut = report.labelRack4omit = true;
    report.labelRackAmt = 1;
    EXPECT_EQ(OutlineWithoutColors(),
              "BEGIN RACK  1, BEGIN LINE LABELS, 1 1/4\", (1), 1 1/4\", (1), BEGIN RACK  2, "
              "WARNING: Reqd Pipe too long, (2), PIPE <= 4-0, 1 1/4\", (2)");
}

TEST_F(PieceLabelsTest, EachPieceOfARackedLineHasItsCombinedFittingBehindIt) {
    // The combined fitting has to follow each of the two B pieces, not come once after both. The
    // two 10-0 pieces fit one stock length and share a header, but a new rack starts with a header
    // again, as A, B and C show.
    AddBranchline("A", "10-0");
    const int pipe = AddBranchline("B", "10-0", Elbow({{"Qty", 2}}));
    const int fitting = AddLine(SecType::LinePipe, "B", Elbow({{"AddFitToID", pipe}, {"Qty", 2}}));
    // The link is kept on both sides: the fitting names its pipe in AddFitToID, and the pipe names
    // the fitting here. It needs an update, because the fitting's ID exists only once its row is
    // inserted.
    job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {fitting, pipe});
    job.Execute("UPDATE Line SET PipeCode='PD4021', PipeFinish='Black', SizeP='1.2', SizePInternal='1.2' WHERE ID=?",
                {fitting});
    AddBranchline("C", "10-0");
    options.kinds = {.branchline = true};
    report.labelOptimize = report.labelRack = true;
    report.labelRackAmt = 1;
    EXPECT_EQ(OutlineWithoutColors(),
              "BEGIN RACK  1, BEGIN LINE LABELS, 1 1/4\", (A), BEGIN RACK  2, 1 1/4\", (B), Combine with, (B), "
              "Combine with, BEGIN RACK  3, 1 1/4\", (C)");
}

TEST_F(PieceLabelsTest, ANewFinishStartsANewStockLengthAndANoughtQuantityOnlyItsHeader) {
    options.kinds = {.branchline = true};
    struct Job {
        std::vector<std::pair<QString, Fields>> lines;
        QString outline;
    };
    // Two 5-0 pieces would fit one length, so in the first case it is the finish alone that brings
    // the second header. With the same finish in the second case there is one header. A quantity
    // of 0 still announces its pipe but yields no piece.
    for (const Job& j : {
             Job{{{"A", {}}, {"B", {{"PipeFinish", "Galv"}}}}, "BEGIN LINE LABELS, 1 1/4\", (A), 1 1/4\", (B)"},
             Job{{{"A", {}}, {"B", {}}}, "BEGIN LINE LABELS, 1 1/4\", (A), (B)"},
             Job{{{"None", {{"Qty", 0}}}}, "BEGIN LINE LABELS, 1 1/4\""},
         }) {
        job.Execute("DELETE FROM Line");
        for (const auto& [label, fields] : j.lines)
            AddBranchline(label, "5-0", fields);
        EXPECT_EQ(OutlineWithoutColors(), j.outline);
    }
}

// Puts the labels that can stand between two branch lines into one job: racks, end operations, a
// depth reminder, a hand-tight fitting and a combined one. Only the thread count is set, so no
// groove reminder is expected.
TEST_F(PieceLabelsTest, TheLabelsBetweenBranchLinesKeepTheirPlaces) {
    const int pipe = AddBranchline("P", "2-0", Elbow({{"HandTight", true}}));
    const int fitting = AddLine(SecType::LinePipe, "P", Elbow({{"AddFitToID", pipe}, {"Orien", "1"}, {"Size1", "1"}}));
    job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {fitting, pipe});
    AddBranchline("G", "2-0", {{"EndOp", "TG"}, {"EndOp2", "G"}});
    options.kinds = {.branchline = true};
    report.labelShowLineEndop = true;
    report.showThreadDepthCnt = "3";
    report.labelOptimize = report.labelRack = true;
    report.labelRackAmt = 1;
    report.labelNonPipeBlack = true;
    Run();
    // The pattern keeps font size, position and text together, so a field that moves fails as well
    // as one that is missing. The lookaheads accept 1 and 1 1/4 only where the field ends, which
    // keeps out "1234" and the stock header's "1 1/4\" Sch 40 Pipe".
    EXPECT_THAT(
        Found(
            R"(\^A0N,(\d+,\d+\^FO\d+,\d+\^FD(?:TG|HAND TIGHT|Combine with|Previous pipe|BEGIN RACK|CHECK|Up|1(?=\^)|1 1/4(?=\^)|CI 90)[^^]*))"),
        ElementsAre("42,59^FO50,135^FDBEGIN RACK  2", "252,356^FO200,28^FDTG", "42,59^FO75,191^FDCHECK THREAD DEPTH",
                    "42,59^FO50,135^FDBEGIN RACK  3", "42,59^FO75,92^FDHAND TIGHT", "42,59^FO25,185^FD1 1/4",
                    "42,59^FO25,222^FDCI 90 Elbow", "42,59^FO50,92^FDCombine with", "42,59^FO50,135^FDPrevious pipe",
                    "42,59^FO525,135^FDUp", "42,59^FO25,185^FD1", "42,59^FO25,222^FDCI 90 Elbow"));
    // A box whose border is as thick as its height is a solid bar. It is written before its text
    // and starts ten dots above it: 125 for the text at 135, and 181 for the texts at 191.
    EXPECT_TRUE(zpl.contains(Crlf("^FO20,125,^GB770,52,52^FS\n^A0N,42,59^FO50,135^FDBEGIN RACK  2^FS\n")));
    EXPECT_TRUE(zpl.contains(Crlf("^FO20,181,^GB770,52,52^FS\n^A0N,42,59^FO75,191^FDCHECK THREAD DEPTH^FS\n")));
    EXPECT_TRUE(zpl.contains(Crlf("^FO20,181,^GB770,52,52^FS\n^A0N,42,59^FO75,191^FDCOLOR:  Red^FS\n")));
}

// With a count of 3 the reminder comes after piece 1 and again after piece 4. Threads and grooves
// are counted apart: G is the fifth threaded piece and brings no thread reminder, but it is the
// first grooved one and so brings the groove reminder. The label for its end operation stands
// between the piece and the reminder.
TEST_F(PieceLabelsTest, RemindersFollowTheFirstPieceAndThenEveryNth) {
    AddBranchline("T", "2-0", {{"Qty", 4}});
    AddBranchline("G", "2-0", {{"EndOp", "TG"}, {"EndOp2", "G"}});
    report.showThreadDepthCnt = report.showGrooveDepthCnt = "3";
    report.labelShowLineEndop = true;
    EXPECT_EQ(OutlineWithoutColors(),
              "BEGIN LINE LABELS, 1 1/4\", (T), CHECK THREAD DEPTH, (T), (T), (T), CHECK THREAD DEPTH, (G), TG, "
              "CHECK GROOVE DEPTH");
    // A count that is no number works like 0 and turns the reminders off.
    for (const QString never : {"0", "x"}) {
        report.showThreadDepthCnt = report.showGrooveDepthCnt = never;
        EXPECT_EQ(OutlineWithoutColors(), "BEGIN LINE LABELS, 1 1/4\", (T), (T), (T), (T), (G), TG") << never;
    }
}

// The links run from the pipe to the first fitting, to the second, and back to the first. Each
// fitting must still be labelled once and the run must end. This is checked for three kinds of
// pipe, with and without optimizing, since each combination has to follow the links in the same
// way.
TEST_F(PieceLabelsTest, CombinedFittingsAreFoundByTheirLinksEvenInALoop) {
    for (const SecType type : {SecType::LinePipe, SecType::Nipple, SecType::MainPipe}) {
        for (const bool optimized : {false, true}) {
            job.Execute("DELETE FROM Line");
            report.labelOptimize = report.fabOptimizeWelds = optimized;
            const int pipe = AddPipe(type, "P", "1.2", "0-6", Elbow({{"HandTight", true}, {"EndOp1", "T"}}));
            const int first = AddLine(type, "P", Elbow({{"AddFitToID", pipe}, {"Size1", "1"}}));
            // Points to a line that does not exist. Its size 3 must not turn up among the fittings
            // below.
            AddLine(type, "Stranger", Elbow({{"AddFitToID", 999}, {"Size1", "3"}}));
            const int second = AddLine(type, "P", Elbow({{"AddFitToID", first}, {"Size1", "2"}, {"CombineRatio", 2}}));
            // The third pair closes the loop: the second fitting names the first as the one that
            // comes after it.
            for (const auto& [from, to] : {std::pair{pipe, first}, {first, second}, {second, first}})
                job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {to, from});
            Run();
            EXPECT_THAT(Labels().filter("Elbow"),
                        ElementsAre("RED|HAND TIGHT|1 1/4|CI 90 Elbow", "RED|Combine with|Previous pipe|1|CI 90 Elbow",
                                    "RED|Combine with|Previous pipe  Qty=2|2|CI 90 Elbow"))
                << static_cast<int>(type) << optimized;
            // Each would also accept an empty list, but the check above has already found the
            // three fittings. The digit is left open because the row is not at the same height on
            // all labels.
            EXPECT_THAT(Found(R"(\^FO25,22\d\^FD([^^]*))"), testing::Each(QString("CI 90 Elbow")));
        }
    }
}

// Reprinting one piece leaves out the section headings, the stock header, the colour label and the
// closing label. The label for the hand-tight fitting, which a full run writes, is left out too.
TEST_F(PieceLabelsTest, AReprintKeepsOnlyThePieceAndWhatIsCombinedWithIt) {
    options.allPiecesMode = false;
    for (const SecType type : {SecType::LinePipe, SecType::Nipple, SecType::WeldedPiece}) {
        job.Execute("DELETE FROM Line");
        const int pipe = AddPipe(type, "P", "1.2", "0-6", Elbow({{"HandTight", true}, {"EndOp1", "T"}}));
        const int fitting = AddLine(type, "P", Elbow({{"AddFitToID", pipe}, {"Size1", "1"}}));
        job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {fitting, pipe});
        // The fitting is selected as well as the pipe, yet it must come out once, behind its pipe,
        // and not a second time as a piece of its own.
        job.Execute("UPDATE Line SET LabelSelect=True, LabelSelectQty=1");
        Run();
        EXPECT_EQ(Outline(), "(P), Combine with") << static_cast<int>(type);
    }
}

// Behind a nipple the label ends with the place, "Up" for Orien 1. Behind a branch line the same
// assembly is also given its size and its fitting name.
TEST_F(PieceLabelsTest, AnAssemblyCombinedWithANippleIsNamedOnlyByItsPlace) {
    for (const SecType type : {SecType::Nipple, SecType::LinePipe}) {
        job.Execute("DELETE FROM Line");
        const int pipe = AddPipe(type, "P", "1.2", "0-6");
        const int assembly =
            AddLine(type, "P", Elbow({{"AddFitToID", pipe}, {"FitMadeon", false}, {"Assembly", true}, {"Orien", "1"}}));
        job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {assembly, pipe});
        Run();
        const QString place = "RED|Combine with|Previous pipe|Up";
        EXPECT_THAT(Labels().filter("Combine with"),
                    ElementsAre(type == SecType::Nipple ? place : place + "|1 1/4|CI 90 Elbow"))
            << static_cast<int>(type);
    }
}

// A 21-0 piece uses a whole length and needs no cut. The first 12-6 leaves 252 - 150 - 0.125 =
// 101.875 inches, which is exactly the 8-5.875 piece, so that one needs no cut either. The last
// 12-6 opens a third length. That makes two cuts and three lengths, and the pipe of size 6 is not
// among them.
TEST_F(PieceLabelsTest, CutLabelsFollowThePiecesThroughTheStock) {
    for (const char* length : {"21-0", "12-6", "8-5.875", "12-6"})
        AddWeld(length, length, {});
    AddPipe(SecType::WeldedPiece, "Big", "6", "5-0");
    db.Files().ordering = {};
    report.chopSawInclude = true;
    report.fabCutWidth = 0.125F;
    Run();
    // Index 0 is the heading of the cut labels and is skipped. The pieces come in the order in
    // which they were added. The code 12060000 begins with 12 feet and 06 inches and is there only
    // for pieces that are really sawn.
    EXPECT_THAT(
        Labels().mid(1, 6),
        ElementsAre("(21-0)|S40|4 X 21-0|NO CUT", "(12-6)|S40|4 X 21-0|CUT=12-6|(Cut 1 from this pipe)|12060000",
                    testing::Truly([](const QString& label) {
                        return label.contains("|NO CUT for 8-") && label.endsWith("|(Piece 2 from this pipe)");
                    }),
                    "(12-6)|S40|4 X 21-0|CUT=12-6|(Cut 1 from this pipe)|12060000",
                    "END CUT LABELS|Total Cuts = 2|Total Pipe Lengths = 3", "BEGIN WELD LABELS"));
    EXPECT_EQ(Labels().at(7), "4\" Sch 40 Pipe|Blk|21 FT. LONG");
    EXPECT_TRUE(
        zpl.contains(Crlf("^A0N,42,59^FO75,135^FDEND CUT LABELS^FS\n^A0N,20,23^FO25,191^FDTotal Cuts = 2^FS\n"
                          "^A0N,20,23^FO25,235^FDTotal Pipe Lengths = 3^FS\n")));
    EXPECT_TRUE(zpl.contains(Crlf("^A0N,42,59^FO320,135^FD4 X 21-0^FS\n^A0N,42,30^FO15,180^FDNO CUT^FS\n")));
}

TEST_F(PieceLabelsTest, AStockLabelIsWrittenOnlyWhereTheSawMustTakeAFreshLength) {
    options.kinds = {.nonWeldMain = true};
    db.Files().ordering = {};
    report.fabOptimizeWelds = true;
    struct Stock {
        QString first, second;
        bool extraLabelAfterCut;
        QString outline;
    };
    // Two 8-0 pieces take 16 feet and share a length. Two 12-0 pieces take 24 feet, and the second
    // header then depends on extraLabelAfterCut. Two 25-0 pieces exceed the stock by themselves,
    // and the warning for them is written once, not per piece.
    for (const Stock& s : {
             Stock{"8-0", "8-0", true, "BEGIN MAIN LABELS, 4\", (1), (2)"},
             Stock{"12-0", "12-0", false, "BEGIN MAIN LABELS, 4\", (1), (2)"},
             Stock{"12-0", "12-0", true, "BEGIN MAIN LABELS, 4\", (1), 4\", (2)"},
             Stock{"25-0", "25-0", true, "BEGIN MAIN LABELS, WARNING: Reqd Pipe too long, (1), (2)"},
         }) {
        job.Execute("DELETE FROM Line");
        AddPipe(SecType::MainPipe, "1", "4", s.first);
        AddPipe(SecType::MainPipe, "2", "4", s.second);
        report.extraLabelAfterCut = s.extraLabelAfterCut;
        EXPECT_EQ(OutlineWithoutColors(), s.outline) << s.first << s.second << s.extraLabelAfterCut;
    }
    // Reads the file of the loop's last case, the one with 25-0 pieces, so that case has to stay
    // last.
    EXPECT_TRUE(
        zpl.contains(Crlf("^A0N,42,59^FO25,92^FDWARNING: Reqd Pipe too long^FS\n"
                          "^A0N,42,59^FO65,135^FD4\" Sch 40 Pipe^FS\n^A0N,42,59^FO585,191^FDBlk^FS\n"
                          "^A0N,42,59^FO75,191^FD21 FT. LONG^FS\n")));
    report.labelNonPipeBlack = true;
    Run();
    // One bar covers both text rows here: it runs from 125 to 233, and the lower row starts at 191
    // and is 42 high.
    EXPECT_TRUE(zpl.contains(Crlf("^FO20,125,^GB770,108,108^FS\n^A0N,42,59^FO65,135^FD4\" Sch 40 Pipe^FS\n")));
    EXPECT_EQ(zpl.count("^A0N,99,461^FO600,180^FD*^FS"), 2) << "every main is marked as having no welds";
    // Without the symbol the same two mains carry the words instead of the star.
    options.noWeldSymbol = false;
    Run();
    EXPECT_EQ(zpl.count("^A0N,42,30^FO615,180^FDNO WELD^FS"), 2);
}

TEST_F(PieceLabelsTest, CutLabelsAreForTheSawsPipeAndOnlyForAWholeRun) {
    AddWeld("W", "10-0", {});
    AddPipe(SecType::WeldedPiece, "Big", "6", "5-0");
    // Needed for the last case below: outside the mode for all pieces both pipes must be selected
    // to be labelled at all. The case then shows that such a run writes no cut labels, although
    // the saw is switched on.
    job.Execute("UPDATE Line SET LabelSelect=True, LabelSelectQty=1");
    options.kinds = {.weld = true};
    struct Saw {
        bool include, fourInchOrLess, allPieces;
        int cutLabels;
    };
    // The pipe of size 6 drops out of the cut labels once they are limited to four inches or less,
    // which leaves W alone.
    for (const Saw& saw : {Saw{true, false, true, 2}, Saw{true, true, true, 1}, Saw{false, false, true, 0},
                           Saw{true, false, false, 0}}) {
        report.chopSawInclude = saw.include;
        report.chopSawInclude4orLess = saw.fourInchOrLess;
        options.allPiecesMode = saw.allPieces;
        Run();
        EXPECT_EQ(zpl.count("(Cut 1 from this pipe)"), saw.cutLabels)
            << saw.include << saw.fourInchOrLess << saw.allPieces;
        EXPECT_EQ(zpl.count("BEGIN CUT LABELS"), saw.cutLabels > 0 ? 1 : 0);
        // The name appears once on the pipe's own label, and a second time only if there is a cut
        // label for it.
        EXPECT_EQ(zpl.count("^FD(Big)^FS"), saw.cutLabels == 2 ? 2 : 1) << "the big pipe still has its own label";
    }
}

// The weld leaves about 16 feet of the same pipe, too little for the 20-0 main, so the main opens
// a length of its own. It must be counted as a first cut and raise the total to 2.
TEST_F(PieceLabelsTest, TheMainsFirstLengthIsCountedAlsoWhenItIsTheWeldsPipe) {
    AddWeld("W", "5-0", {});
    AddPipe(SecType::MainPipe, "M", "4", "20-0");
    db.Files().ordering = {};
    report.chopSawInclude = true;
    Run();
    EXPECT_EQ(zpl.count("(Cut 1 from this pipe)"), 2);
    EXPECT_TRUE(zpl.contains("Total Pipe Lengths = 2"));
}

// N shows size, place and name of its fitting in the rows beneath its own name. G has no fitting
// and differs by "GxG" in its kind. The two are switched on by separate kinds, so both must be
// set.
TEST_F(PieceLabelsTest, ANippleNamesItsFittingAndAGroovedOneOnlyItsKind) {
    AddPipe(SecType::Nipple, "N", "1", "0-4", Elbow({{"Orien", "1"}, {"Size1", "1"}}));
    AddPipe(SecType::LooseGroovedNipple, "G", "2", "0-4", {{"IsGrvNipLoose", true}});
    options.kinds = {.nipple = true, .nippleGxG = true};
    options.simpleFile = true;
    Run();
    EXPECT_THAT(Found(R"(\^A0N,42,59\^FO(\d+,(?:92|180|225)\^FD[^^]*))"),
                ElementsAre("25,92^FD(N)", "320,92^FDNIPPLE Blk", "25,180^FD1", "525,180^FD Up", "25,225^FDCI 90 Elbow",
                            "25,92^FD(G)", "320,92^FDGxG NIPPLE Blk"));

    options.allPiecesMode = false;
    job.Execute("UPDATE Line SET LabelSelect=True, LabelSelectQty=1");
    Run();
    EXPECT_EQ(Outline(), "(N), (G)");
    // `simpleFile` is still on, but a reprint writes no simple file, and the one from the full run
    // above must not be left lying either.
    EXPECT_FALSE(folder.Has("SIM_Mill.TXT"));
}

TEST_F(PieceLabelsTest, ANippleEnteredByItsAbbreviationShowsItsWholeLength) {
    // These lines have no Feet or sInch, so the length must come from NippleInches: 3.5 is shown
    // as 0'-3.5, 12 as 1'-0 and 18 as 1'-6.
    for (const double inches : {3.5, 12.0, 18.0})
        AddLine(SecType::Nipple, "N",
                {{"Abbr", "NIP"}, {"IsAbbrNipple", true}, {"SizeN", "1"}, {"NippleInches", inches}});
    // The 3 replaces the 126 inches that AddPipe sets. The label must still show 10'-6, the length
    // from the line's feet and inches.
    AddBranchline("L", "10-6", {{"Abbr", "NIP"}, {"IsAbbrNipple", true}, {"NippleInches", 3}});
    for (const bool metric : {false, true}) {
        options.metricSizes = metric;
        Run();
        EXPECT_THAT(Found(R"( X (\d+'-[^"]*))"), ElementsAre("10'-6", "0'-3.5", "1'-0", "1'-6")) << metric;
    }
    EXPECT_THAT(Found(R"(\^FO320,92\^FD([^^]*))"), ElementsAre("S40 Blk", "NIPPLE ", "NIPPLE ", "NIPPLE "))
        << "also a nipple longer than the shop calls a nipple";
}

// The metric length is the stored MetLen and no conversion: 10-6.5 would be 3213 mm, while the
// label says 3215. The second X stands between metric size and length only when both are shown,
// and only then is the whole row set in the narrower font.
TEST_F(PieceLabelsTest, TheCutLengthLineGivesMetricSizesAndLengthsBesideTheImperial) {
    AddBranchline("1A", "10-6.5", {{"MetSizeN", "32"}, {"MetLen", "3215"}});
    options.kinds = {.branchline = true};
    options.simpleFile = options.showQuarter = true;
    struct Units {
        bool metricLengths, metricSizes;
        std::vector<QString> fields;
        QString text;
    };
    const QString mixed = "^FO25,135^FD1 1/4 X 10'-6 1/2\"";
    const QString endOp = "42,59^FO662,135^FDTxT";
    for (const Units& u : {
             Units{false, false, {"42,59^FO75,135^FD1 1/4 X 10'-6 1/2\"", endOp}, ""},
             Units{
                 true,
                 true,
                 {"42,41" + mixed, "42,41^FO350,135^FD[32]", "42,41^FO445,135^FDX", "42,41^FO475,135^FD{3215}", endOp},
                 "  [32] X {3215}"},
             Units{false, true, {"42,59" + mixed, "42,41^FO490,135^FD[32]", endOp}, "  [32]"},
             Units{true, false, {"42,59" + mixed, "42,41^FO475,135^FD{3215}", endOp}, "  {3215}"},
         }) {
        options.metricLengths = u.metricLengths;
        options.metricSizes = u.metricSizes;
        Run();
        // The lookahead leaves out the stock header, which stands in the same row at 65.
        EXPECT_THAT(Found(R"(\^A0N,(42,\d+\^FO(?!65,)\d+,135\^FD[^^]*))"), testing::ElementsAreArray(u.fields))
            << u.metricLengths << u.metricSizes;
        EXPECT_TRUE(ReadTextFile(folder.Path("SIM_Mill.TXT")).contains("1 1/4 X 10'-6 1/2\"" + u.text + "  TxT\r\n"))
            << u.metricLengths << u.metricSizes;
    }
}

// The outlet at 0-5 is close enough to the end to have the pipe turned, once labelLBLNap and
// reverse6inchOutlet are both set. A turned pipe has the opposite direction and a double shaft,
// "====" in the simple file. The main has no arrow in any of the cases.
TEST_F(PieceLabelsTest, OnlyAPipeWithWeldsHasAnArrowAndItPointsTheWayItIsMeasured) {
    AddWeld("W", "8-0", {"0-5"});
    AddPipe(SecType::MainPipe, "M", "4", "9-0");
    options.kinds = {.weld = true, .nonWeldMain = true};
    options.simpleFile = options.weldArrow = true;
    struct Arrow {
        bool combined, leftToRight, turned;
        QString weld;
    };
    for (const Arrow& a : {Arrow{false, true, false, "   ---->"}, Arrow{true, true, false, "   ---->"},
                           Arrow{false, false, false, "   <----"}, Arrow{false, true, true, "   <===="}}) {
        options.combineWeldMain = a.combined;
        options.leftToRight = a.leftToRight;
        report.labelLBLNap = report.reverse6inchOutlet = a.turned;
        Run();
        const QString what =
            QString("combined %1, left to right %2, turned %3").arg(a.combined).arg(a.leftToRight).arg(a.turned);
        const QString text = ReadTextFile(folder.Path("SIM_Mill.TXT"));
        EXPECT_TRUE(text.contains("4 X 8'-0\"" + a.weld + "  GxG\r\n")) << what;
        EXPECT_TRUE(text.contains("4 X 9'-0\"  GxG\r\n")) << what;
        EXPECT_EQ(zpl.count("^FO570,128^GB90,44,2^FS"), 1) << what;
        // The head is at the right end, 650, if the pipe is either read left to right or turned,
        // but not both. Left to right and turned gives the head at 574.
        EXPECT_EQ(zpl.count(a.leftToRight != a.turned ? "^FO650,148^GB2,2,4^FS" : "^FO574,148^GB2,2,4^FS"), 1) << what;
        EXPECT_EQ(zpl.count(a.turned ? "^FO586,143^GB60,0,4^FS" : "^FO578,146^GB72,0,6^FS"), 1) << what;
    }
}

// The outlets stand at 0-11.5, 3-0 and 10-0. Measured from the other end of 10-0 1/4, and listed
// from there, they are at 0-0 1/4, 7-0 1/4 and 9-0 3/4. The fifth digit of each outlet's code
// holds the quarters: 1, 1 and 3.
TEST_F(PieceLabelsTest, ReversedPositionsKeepTheirFractionsInTheCode) {
    AddWeld("W", "10-0.25", {"0-11.5", "2-0.5", "7-0"});
    options.reverseWeldDims = options.outletDetail = options.showQuarter = report.labelLBLNap = true;
    Run();
    EXPECT_THAT(Found(R"(\^FO20,\d+\^FD([^^]*))"), ElementsAre(" 0-0 1/4", " 7-0 1/4", " 9-0 3/4"));
    EXPECT_THAT(Found(kNapCodes), testing::Each(Padded("000013130700131309003313")));
}

TEST_F(PieceLabelsTest, AnOutletThatTheWelderCannotMakeOrThatNeedsAFittingIsPointedOut) {
    AddWeld("W", "8-0", {"2-0"});
    job.Execute("UPDATE Outlets SET Size='6', Abbr='EC'");
    report.labelLBLNap = true;
    const QString warning = "|Outlet size 6 not NAP standard";
    const QString fittings = "Fittings required on outlets for (W)|See Sketch";
    const auto afterPiece = [&] {
        Run();
        return Labels().mid(4, 2);
    };
    // The small stock tells the warnings even when the large is told to leave them out.
    report.barcodeOmitWarnings = true;
    Run();
    // The outlet is still coded, but with 0 as its sixth digit, where an outlet of size 1 has 3.
    // The warning has a label of its own, and the fittings label comes after both.
    EXPECT_THAT(Labels().mid(4, 3),
                ElementsAre("NAP Barcode|" + Padded("02000013"), "NAP Barcode Warnings" + warning, fittings));
    // On the large stock the setting is obeyed, and the fittings label follows the piece directly.
    // The slice has the same start as above, so what moves up into it shows which label was
    // dropped.
    report.barcode15 = false;
    EXPECT_THAT(afterPiece(), ElementsAre(fittings, "End of labels"));
    report.barcodeOmitWarnings = false;
    EXPECT_THAT(afterPiece(), ElementsAre("NAP Barcode Warnings" + warning, fittings));
}

// Two pieces of 12-6 need 25 feet, so each is the first cut of its own length and has its own saw
// code. The stock header still comes once, because extraLabelAfterCut is not set in this test.
TEST_F(PieceLabelsTest, APieceThatDoesNotFitTheRestIsCutFromAFreshLength) {
    AddWeld("W", "12-6", {}, {{"Qty", 2}});
    options.kinds = {.weld = true};
    report.chopSawReplacePipeLengthBC = true;
    EXPECT_EQ(OutlineWithoutColors(), "BEGIN WELD LABELS, 4\", (W), (W), CUT COUNT");
    EXPECT_EQ(zpl.count("(Cut 1 from this pipe)"), 2);
    EXPECT_EQ(zpl.count("^FD12060000^FS"), 2);
    EXPECT_TRUE(zpl.contains("Total Pipe Lengths = 2"));
}

// The width of each cut decides these cases. 8-4, 8-4 and 4-2 are 250 inches, and with three cuts
// of 0.125 they still fit into 252. After 10-6 and its cut 125.875 inches are left, exactly
// 10-5.875, so the second piece is the remainder and is not sawn.
TEST_F(PieceLabelsTest, TheSawIsToldWhichCutOfItsStockEachPieceIs) {
    options.kinds = {.weld = true};
    report.chopSawReplacePipeLengthBC = true;
    report.fabCutWidth = 0.125F;
    db.Files().ordering = {};
    struct Stock {
        QStringList lengths;
        std::vector<QString> fields;
        int sawCodes;
    };
    const QString sawn = "42,30^FO310,186^FD(Cut %1 from this pipe)";
    for (const Stock& stock : {
             Stock{{"8-4", "8-4", "4-2"}, {sawn.arg(1), sawn.arg(2), sawn.arg(3)}, 3},
             Stock{{"21-0"}, {"42,30^FO15,186^FDNO CUT"}, 0},
             Stock{{"10-6", "10-5.875"},
                   {sawn.arg(1), "42,59^FO15,186^FDNO CUT", "42,30^FO310,186^FD(Piece 2 from this pipe)"},
                   1},
         }) {
        job.Execute("DELETE FROM Line");
        for (const QString& length : stock.lengths)
            AddWeld("W", length, {});
        Run();
        EXPECT_THAT(Found(R"(\^A0N,(42,\d+\^FO\d+,186\^FD[^^]*))"), testing::ElementsAreArray(stock.fields))
            << stock.lengths.join(' ');
        // One Code 128 barcode for each piece that is sawn; whole lengths and exact remainders
        // have none.
        EXPECT_EQ(zpl.count("^FO25,176^BY2,2.0^BCN,65,N,N,N^FD"), stock.sawCodes) << stock.lengths.join(' ');
    }
}

// The size 1 1/4 is found once in that row, so the hand-tight fitting is not named a second time
// there. The job number of a hybrid is printed as HS1234, which Labels does not know as a header
// text and therefore keeps.
TEST_F(PieceLabelsTest, AHandTightFittingAndAHybridsPlasticAreNamedOnTheirOwnLines) {
    AddWeld("W", "8-0", {}, Elbow({{"HandTight", true}, {"EndOp1", "T"}}));
    job.Execute("UPDATE JobOther SET Hybrid=True, HybridType=1");
    options.kinds = {.weld = true};
    Run();
    EXPECT_THAT(Found(R"(\^FO25,180\^FD([^^]*))"), ElementsAre("1 1/4"));
    EXPECT_THAT(Labels().filter("HAND TIGHT"), ElementsAre("HS1234|RED|HAND TIGHT|1 1/4|CI 90 Elbow|HYBRID - Spears"));
    // value(0) gives an empty string if no such label exists, so the check below fails and the
    // test does not break off.
    const QString stock = zpl.split("^XB^XZ").filter("21 FT. LONG").value(0);
    EXPECT_TRUE(stock.contains("^A0N,30,35^FO400,100^FDHYBRID - Spears^FS")) << stock;
}

// The number of coupons is for the job: two welded pipes with outlets and a count of 3 give three
// labels, not six. Once the outlets are gone the same count gives none.
TEST_F(PieceLabelsTest, CouponsAreLabelledOnceForAJobWithOutlets) {
    AddWeld("W1", "8-0", {"2-0"});
    AddWeld("W2", "8-0", {"2-0"});
    options.couponCount = 3;
    options.kinds = {.weld = true};
    Run();
    const QString coupon =
        "^A0N,42,59^FO55,28^FD1234^FS\r\n^A0N,63,89^FO25,150^FDWELD COUPONS^FS\r\n"
        "^A0N,42,59^FO55,262^FDMill^FS\r\n";
    // The first count checks the whole layout, and the second that no coupon of another layout was
    // written besides.
    EXPECT_EQ(zpl.count(coupon), 3);
    EXPECT_EQ(zpl.count("WELD COUPONS"), 3);

    job.Execute("DELETE FROM Outlets");
    Run();
    EXPECT_FALSE(zpl.contains("WELD COUPONS"));
}

// Eleven outlets at 1-0 to 11-0 need three lists of five, five and one. The rows are 43 dots
// apart, from 95 to 267, and the sixth outlet starts again at 95.
TEST_F(PieceLabelsTest, OutletsAreListedAndCodedInFives) {
    AddWeld("W", "20-0", QString("1-0 ").repeated(11).split(' ', Qt::SkipEmptyParts));
    options.outletDetail = true;
    Run();
    EXPECT_THAT(Labels().filter("Outlets").last(), "Outlets|1234  (W)|11-0|1\"|POL|Toward");
    EXPECT_THAT(Found(R"(\^FO20,(\d+))").mid(0, 6), ElementsAre("95", "138", "181", "224", "267", "95"));

    options.outletDetail = report.barcode15 = false;
    report.labelLBLNap = report.labelLBLNaplimit10 = true;
    Run();
    // Two codes hold the ten outlets that the limit allows. The eleventh is not coded; its label
    // carries the message in place of a barcode.
    EXPECT_THAT(Found(kNapCodes),
                ElementsAre("0100031302000313030003130400031305000313", "0600031307000313080003130900031310000313"));
    EXPECT_EQ(Labels().filter("Addnl NAP Barcode").last(),
              "Outlets|1234  (W)|Addnl NAP Barcode|NAP Limit of 10 outlets exceeded");
    EXPECT_TRUE(zpl.contains("^A0N,38,47^FO25,135^FDAddnl NAP Barcode^FS"));
    for (const bool small : {false, true}) {
        report.barcode15 = small;
        options.simpleFile = true;
        Run();
        // The message is at 140 on the small stock, which has the barcode label to itself, and at
        // 335 on the large. The simple file says the same for both.
        EXPECT_EQ(zpl.count(QString("^A0N,21,30^FO10,%1^FDNAP Limit of 10 outlets exceeded^FS").arg(small ? 140 : 335)),
                  1);
        EXPECT_TRUE(ReadTextFile(folder.Path("SIM_Mill.TXT"))
                        .contains("NAP Barcode label 2 output components (5 max per barcode):\r\n"))
            << small;
        EXPECT_TRUE(ReadTextFile(folder.Path("SIM_Mill.TXT"))
                        .contains("NAP Barcode label 3 output:\r\nNAP Limit of 10 outlets exceeded\r\n\r\n"))
            << small;
    }
}

TEST_F(PieceLabelsTest, AnOutletLabelListsEachOutletInColumnsBeneathASmallArrow) {
    AddWeld("W", "10-0", {"2-0"});
    options.kinds = {.weld = true};
    options.outletDetail = options.weldArrow = options.simpleFile = true;
    Run();
    const QString outlets = zpl.split("^XB^XZ").filter("^FDOutlets^FS").value(0);
    EXPECT_TRUE(outlets.contains(Crlf("^A0N,21,30^FO25,36^FDOutlets^FS\n^A0N,42,59^FO150,26^FD1234  (W)^FS\n")));
    // Orien 2 is printed as "Toward" and outlet P as "POL". Position, size, kind and direction
    // each start at a fixed place, so that the rows of a list line up.
    EXPECT_THAT(Found(R"(\^A0N,38,47\^FO(\d+,95\^FD[^^]*))"),
                ElementsAre("20,95^FD 2-0", "230,95^FD1\" ", "390,95^FDPOL ", "550,95^FDToward"));
    for (const char* arrow : {"^FO695,50^GB70,0,6^FS", "^FO765,50^GB2,2,4^FS", "^FO684,32^GB90,44,2^FS"})
        EXPECT_TRUE(outlets.contains(arrow)) << arrow;
    EXPECT_TRUE(
        ReadTextFile(folder.Path("SIM_Mill.TXT")).contains("1234  (W)   ---->\r\n 2-0       1\" POL Toward\r\n"));
}

// Seven outlets fill two labels, five and two. The barcodes and the list each go through the
// outlets separately, so what hangs on a walk comes twice: the fittings label, and with metric
// lengths the two metric barcodes, which makes four.
TEST_F(PieceLabelsTest, EachWalkOverTheOutletsHasItsOwnLabelsAndBarcodes) {
    AddWeld("W", "20-0", QString("1-0 ").repeated(7).split(' ', Qt::SkipEmptyParts));
    job.Execute("UPDATE Outlets SET Abbr='EC'");
    options.kinds = {.weld = true};
    options.outletDetail = options.simpleFile = true;
    report.labelLBLNap = true;
    Run();
    EXPECT_EQ(zpl.count("^FDFittings required on outlets for (W)^FS"), 2) << "after the code and after the list";

    options.metricLengths = true;
    Run();
    const QString text = ReadTextFile(folder.Path("SIM_Mill.TXT"));
    EXPECT_EQ(zpl.count("^FDMetric barcode^FS"), 4) << "two metric barcodes in each walk";
    EXPECT_TRUE(text.contains("Metric NAP Barcode label 2 output components (5 max per barcode):"));
    // Each position is converted from the whole distance and not added up from rounded gaps: the
    // third is 914.4 mm and shown as 914, where three times 305 would give 915.
    EXPECT_THAT(Found(R"(\^FO20,\d+\^FD( *\{[^^]*))"),
                ElementsAre(" {305}", " {610}", " {914}", "{1219}", "{1524}", "{1829}", "{2134}"));

    options.outletDetail = options.metricLengths = false;
    report.barcode15 = false;
    report.labelInverse = true;
    for (const bool reverse : {false, true}) {
        options.reverseWeldDims = reverse;
        Run();
        const QString addnl = zpl.split("^XB^XZ").filter("Addnl NAP Barcode").value(0);
        // The box that fills the additional barcode's label is expected only while the dimensions
        // are not reversed.
        EXPECT_EQ(addnl.contains("^GB850,412,412^FS"), !reverse) << addnl.toStdString();
    }
}

// The outlets stand at 0-5 and 7-6. Turned, they are 2-6 and 9-7 from the other end, coded as 0206
// and 0907. The metric code starts from 3048 mm in the same way: 3048 - 2286 = 762 and 3048 - 127
// = 2921. The pipe without outlets gets no code.
TEST_F(PieceLabelsTest, APipeWithAnOutletInTheChuckIsTurnedInBothUnits) {
    AddWeld("Turned", "10-0", {"0-5", "7-1"}, {{"MetLen", "3048"}});
    AddWeld("Plain", "10-0", {});
    options.weldArrow = options.metricLengths = report.labelLBLNap = report.reverse6inchOutlet = true;
    report.barcode15 = false;
    for (const bool leftToRight : {true, false}) {
        options.leftToRight = leftToRight;
        Run();
        // The last digit of each outlet's code changes with the direction in which the pipe is
        // read.
        const QString side = leftToRight ? "4" : "3";
        EXPECT_THAT(Found(kNapCodes), ElementsAre(Padded("0206031" + side + "0907031" + side),
                                                  Padded("0762031" + side + "2921031" + side)));
        EXPECT_EQ(zpl.count("^XA^CFD"), zpl.count("^XB^XZ")) << "the metric barcode has a label of its own";
        EXPECT_EQ(zpl.count("^FO586,151^GB60,0,4"), 1) << "only the pipe with outlets has the double shaft";
        // One pipe is turned and the other is not, so whichever way they are read exactly one head
        // is at the right end.
        EXPECT_EQ(zpl.count("^FO650,148^GB2,2,4"), 1) << "and their arrows are opposed";
    }
}

TEST_F(PieceLabelsTest, QrCodesCarryTheOutletsTheDiameterAndTheLength) {
    AddBranchline("L", "10-6.5");
    AddWeld("W", "8-3", {"2-0"}, Elbow({{"Orien", "1"}}));
    report.labelLBLLineQR = report.labelLBLNap = report.labelLBLNapQR = report.labelLBLNapQRPlusLength = true;
    Run();
    // L has no outlets, so zeros fill their room, and 10062 is its length: 10 feet, 06 inches and
    // two quarters. W's outlet is followed by zeros up to 120 digits, room for fifteen outlets,
    // and 08030 is its length of 8-3 without quarters.
    EXPECT_THAT(Found(kQrCodes),
                ElementsAre(Padded("", 127) + "10062", Padded("02000313", 120) + "52" + "08030" + "0"));
    EXPECT_THAT(Found(R"(\^FO205,180\^FD([^^]*))"), ElementsAre("1 1/4   Up"));
}

TEST_F(PieceLabelsTest, ABarcodeHasALabelOfItsOwnOnSmallStockAndSharesThePiecesOnLarge) {
    AddBranchline("L", "10-6.5");
    AddWeld("W", "8-3", {"2-0"});
    report.barcodeInclude = report.labelLBLNap = report.bcShowCodeEnglish = report.labelInverse = true;
    // Finds black boxes, barcodes and captions in file order, so one comparison covers where each
    // stands and which label comes first.
    const QString barcodes =
        R"((\^FO0,\d+,\^GB\d+,\d+,\d+,W\^FS|\^FO\d+,\d+\^BY[^\r]*|\^A0N,(?:42,30|38,47)\^FO[^\r]*))";
    // The %1 is the height of the bars, and the black box beneath has the same height: 102 on the
    // small stock and 65 on the large. The length 10-6.5 is written as 10.06.50.
    const QString line = "^BY2,2.0^BCN,%1,N,N,N^FD10.06.50D^FS";
    const QString nap = "^BY2,2.0^B2N,65,N,N,N^FD" + Padded("02000313") + "^FS";
    const QString qr = "^BY2,2.0^BQN,2,5^FDM," + Padded("02000313", 120) + "^FS";
    const QStringList small = {"^FO0,125,^GB320,102,102,W^FS", "^FO25,125" + line.arg(102),
                               "^A0N,42,30^FO600,135^FD[Length code]^FS"};
    const QStringList large = {"^FO0,320,^GB320,65,65,W^FS", "^FO25,320" + line.arg(65),
                               "^A0N,42,30^FO600,340^FD[Length code]^FS"};
    const QStringList weld = {"^FO0,170,^GB320,44,44,W^FS", "^FO25,174^BY2,2.0^BCN,44,N,N,N^FD08.03.00D^FS",
                              "^A0N,42,30^FO600,176^FD[Length code]^FS"};
    // A small label gives the NAP code a label of its own; a large one puts it under the piece's.
    const auto napLabel = [](bool small, const QString& barcode) {
        return small ? QStringList{"^A0N,38,47^FO25,45^FDNAP Barcode^FS", "^FO0,125,^GB629,102,102,W^FS", barcode,
                                   "^A0N,42,30^FO600,145^FD[NAP code]^FS"}
                     : QStringList{"^FO0,320,^GB629,65,65,W^FS", barcode, "^A0N,42,30^FO600,340^FD[NAP code]^FS"};
    };
    struct Stock {
        bool small, qr;
        QString nap;
    };
    for (const Stock& stock : {Stock{true, false, "^FO25,125" + nap}, Stock{false, false, "^FO25,320" + nap},
                               Stock{true, true, "^FO25,105" + qr}, Stock{false, true, "^FO25,210" + qr}}) {
        report.barcode15 = stock.small;
        report.labelLBLNapQR = stock.qr;
        Run();
        // The lists are joined in the order of the file: the branch line, the weld's length code,
        // then its NAP code. The weld's length code is the same on both stocks.
        EXPECT_EQ(Found(barcodes), (stock.small ? small : large) + weld + napLabel(stock.small, stock.nap))
            << stock.small << stock.qr;
    }
}

TEST_F(PieceLabelsTest, TheLengthBarcodeCanNameThePieceAndItsDiameter) {
    AddPipe(SecType::MainPipe, "M-1", "4", "8-3");
    report.barcodeInclude = report.barcodeIncludePipeDiaLabel = true;
    report.barcodeIncludeCode128 = false;
    Run();
    // The Code 39 text is the name filled up with blanks to eight characters, then 04.00 for the
    // diameter and 08.03.00 for the length.
    EXPECT_THAT(Found(R"(\^FO25,174(.*)\^FS)"), ElementsAre("^BY2,2.0^B3N,N,44,N,N,N^FDM-1     04.0008.03.00"));

    report.bcShowCodeEnglish = true;
    Run();
    EXPECT_TRUE(zpl.contains("^A0N,42,30^FO580,176^FD[Label+Dia+Len]^FS"));
    // The mark moves below the caption, and on the small stock it shrinks to stay above the footer.
    EXPECT_TRUE(zpl.contains("^A0N,60,279^FO600,215^FD*^FS"));

    job.Execute("UPDATE Line SET Label='ABCDEFGHIJKL-1'");
    job.Execute("UPDATE JobOther SET Hybrid=True");
    report.barcodeMaxLabelChars = 20;
    Run();
    EXPECT_FALSE(zpl.contains("[Label+Dia+Len]")) << "a hybrid's label has no caption";
    // The narrowing has the same proportion on both stocks: 279 becomes 218 here, and 461 becomes
    // 360 on the large stock, each about 0.78.
    EXPECT_TRUE(zpl.contains("^A0N,60,218^FO630,215^FD*^FS")) << "a long name narrows the mark";
    report.barcode15 = false;
    Run();
    EXPECT_TRUE(zpl.contains("^A0N,99,360^FO630,230^FD*^FS"));
}

// The groups go by pipe size: A and B fall into the one up to 2", C into another. A second header
// inside the first group comes with B's size and brings no new announcement.
TEST_F(PieceLabelsTest, AnOutletGroupIsAnnouncedBeforeItsOwnFirstPipe) {
    AddWeld("A", "9-0", {"1-0"}, {{"SizeP", "1.5"}, {"Qty", 2}});
    AddWeld("B", "9-0", {"1-0"}, {{"SizeP", "2"}});
    AddWeld("C", "9-0", {"1-0", "1-0"});
    context.outside.schedOutletsGroupsShow = true;
    EXPECT_EQ(OutlineWithoutColors(),
              "BEGIN WELD LABELS, PLC # 1234 5678, 1 1/2\", (A), (A), 2\", (B), PLC # 1234 5678, 4\", (C)");
    // The number counts outlets and not pipes. A has one outlet on each of two pipes and B has
    // one, which makes 3; C is a single pipe with two outlets.
    EXPECT_THAT(Found(R"(\^FD(\d+) pieces)"), ElementsAre("3", "2"));
    EXPECT_TRUE(
        zpl.contains(Crlf("^A0N,42,59^FO25,40^FDPLC # 1234 5678^FS\n"
                          "^A0N,42,59^FO25,121^FDOutlets group: 1 1/4\" to 2\" pipe^FS\n"
                          "^A0N,42,59^FO250,191^FD3 pieces^FS\n")));
}

// The near outlet at 0-3 with BadNCOutlets moves its pipe to a section of its own, which comes
// after W's although the pipe was added first. Two forms stand before each of the two sections, so
// four are expected in the label file and four in the simple file.
TEST_F(PieceLabelsTest, TheWeldersRecordTheirWorkOnTwoFormsBeforeEachWeldSection) {
    options.branch = db.Branches().BranchSortOrder("2610");
    AddWeld("Near", "8-0", {"0-3"}, {{"BadNCOutlets", true}});
    AddWeld("W", "8-0", {"2-0"});
    options.kinds = {.weld = true};
    options.simpleFile = report.includeWelderInfo = true;
    report.barcode15 = false;
    const QString form = "Start Date ________ End Date_________";
    EXPECT_EQ(OutlineWithoutColors(), "BEGIN WELD LABELS, " + form + ", " + form +
                                          ", 4\", (W), BEGIN WELDS w/Outlets, " + form + ", " + form + ", 4\", (Near)");
    // Beneath the customer's name in the header.
    EXPECT_THAT(Found(R"(\^A0N,36,36\^FO50,(\d+))").mid(0, 4), ElementsAre("98", "138", "178", "218"));
    EXPECT_EQ(Found(R"(\^A0N,33,36\^FO50,357\^FD(Mill)\^FS)").size(), 4);
    EXPECT_EQ(ReadTextFile(folder.Path("SIM_Mill.TXT"))
                  .count("Start Date ________ End Date ________\r\n"
                         "Start Time ________ End Time ________\r\n"
                         "Welder ________________________________\r\n"
                         "Weld Quantity ________\r\n\r\n"),
              4);

    report.includeWelderInfo = false;
    Run();
    EXPECT_FALSE(zpl.contains("Start Date"));
}

TEST_F(PieceLabelsTest, ABagsItemsStandBeneathEachOtherAndAreNeverCutShort) {
    for (const int quantity : {1, 1200, 3})
        AddLine(SecType::Hanger, "H", {{"Qty", quantity}, {"Size1", "2"}, {"Feet", 3}});
    AddLine(SecType::ByTheFoot, "H", {{"Abbr", "ATRF"}, {"IsOrderByFoot", true}, {"Size1", ".38"}, {"Size2", "10.5"}});
    Run();
    // A label has room for two items, at 110 and 180, so the third starts a new one, as does the
    // item sold by the foot. Quantities are set to three places, and 1200 takes four without
    // losing a digit.
    EXPECT_THAT(Found(R"(35,27\^FO360,([^S]*)\^FS)"), ElementsAre("110^FD  1", "180^FD1200", "110^FD  3", "110^FD  1"));
    EXPECT_THAT(Found(R"(35,27\^FO680,\d+\^FD([^^]*))"), ElementsAre("3-0", "3-0", "3-0", "10.5"));

    job.Execute("DELETE FROM Line");
    // Items of different names do not share a bag. The column head "Color" is printed once for
    // each bag, so counting it counts the bags.
    AddLine(SecType::Hanger, "A", {});
    const int second = AddLine(SecType::Hanger, "B", {});
    Run();
    EXPECT_EQ(zpl.count("^FDColor^FS"), 2) << "each name has its bag";
    job.Execute("DELETE FROM Line WHERE ID=?", {second});
    Run();
    EXPECT_EQ(zpl.count("^FDColor^FS"), 1);
}

TEST_F(PieceLabelsTest, ARodCutToAnotherLengthShowsBothAndEachBagHasItsColumnHeads) {
    options.kinds = {.hanger = true};
    for (const QString size3 : {"", "12"}) {
        job.Execute("DELETE FROM Line");
        AddLine(SecType::ByTheFoot, "R",
                {{"Abbr", "ATRF"}, {"IsOrderByFoot", true}, {"Size1", ".38"}, {"Size2", "10.5"}, {"Size3", size3}});
        // The hanger is added after the rod, but its bag comes first, as the lengths below show.
        AddLine(SecType::Hanger, "H", {{"Size1", "2"}, {"Feet", 3}});
        Run();
        EXPECT_EQ(zpl.count(Crlf("^A0N,16,22^FO25,90^FDColor^FS\n^A0N,16,22^FO190,90^FDLine #^FS\n"
                                 "^A0N,16,22^FO360,90^FD Qty^FS\n^A0N,16,22^FO450,90^FDSize^FS\n"
                                 "^A0N,16,22^FO680,90^FDLength^FS\n")),
                  2);
        EXPECT_THAT(Found(R"(35,27\^FO575,110\^FD([^^]*))"), size3.isEmpty() ? QStringList() : QStringList{"10.5 x"});
        // If the rod has a third size, that one is the length to deliver, and 10.5 moves into the
        // size column with an x behind it. Otherwise 10.5 itself is the length.
        EXPECT_THAT(Found(R"(35,27\^FO680,110\^FD([^^]*))"),
                    ElementsAre("3-0", size3.isEmpty() ? "10.5" : " " + size3));
    }
}

TEST_F(PieceLabelsTest, TheSimpleFileListsABagsItemsInColumns) {
    AddLine(SecType::Hanger, "H", {{"Qty", 12}, {"Size1", "2"}, {"Feet", 3}, {"Desc", "Clevis"}});
    AddLine(SecType::ByTheFoot, "H",
            {{"Abbr", "ATRF"}, {"IsOrderByFoot", true}, {"Size1", ".38"}, {"Size2", "10.5"}, {"Size3", "12"}});
    options.kinds = {.hanger = true};
    options.simpleFile = true;
    Run();
    const QString heads = "Color............Line.#...............Qty..Size............Length\r\n";
    // Blanks are turned into dots so that the column widths can be read and counted. The dot in
    // 10.5 is a real one.
    EXPECT_TRUE(ReadTextFile(folder.Path("SIM_Mill.TXT"))
                    .replace(' ', '.')
                    .contains(heads + "RED..............H...........................12..2.....x.........3-0\r\n\r\n" +
                              heads + "RED..............H............................1..3/8...x.10.5.x..12\r\n\r\n"));
    EXPECT_TRUE(zpl.contains(Crlf("^A0N,35,27^FO450,110^FD3/8   x^FS\n^A0N,35,27^FO575,110^FD10.5 x^FS\n")));
}

TEST_F(PieceLabelsTest, ALongNameIsNarrowedToTheRoomOfEachLabel) {
    const QString name = "1234567890ABCD";
    AddWeld(name, "8-0", {"2-0"});
    AddLine(SecType::Hanger, name, {{"Size1", "2"}, {"Feet", 3}});
    options.kinds = {.weld = true, .hanger = true};
    options.outletDetail = true;
    report.chopSawInclude = true;
    Run();
    // Takes the width of the font, the second number of ^A0N, wherever the name is printed at the
    // given place.
    const auto widths = [&](const QString& at) { return Found(R"(\^A0N,\d+,(\d+)\^FO)" + at + R"(\^FD[^^]*)" + name); };
    EXPECT_THAT(widths("25,92"), ElementsAre("23", "30")) << "the cut label, then the pipe's own";
    // Other tests have 59 as the width for a name on an outlet label and 27 for a bag's items.
    // This name of 14 characters is brought down to 45 and 15 there, each label having its own
    // room for it.
    EXPECT_THAT(widths("150,26"), ElementsAre("45"));
    EXPECT_THAT(widths("190,110"), ElementsAre("15"));
}

TEST_F(PieceLabelsTest, SelectionsFollowTheOptions) {
    AddBranchline("Big", "5-0", {{"SizeP", "2"}});
    AddBranchline("Small", "5-0");
    AddPipe(SecType::Nipple, "Grooved", "1", "0-4", {{"IsGrvNip", true}});
    AddPipe(SecType::Nipple, "Fabbed", "1", "0-4", {{"IsFabbedNipple", true}});
    AddLine(SecType::Hanger, "A", {{"SizeN", ".5"}, {"Size2", "9"}});
    AddLine(SecType::Hanger, "B", {{"SizeN", ".5"}, {"Size2", "10"}});
    // Made before the settings below are changed and used again after each change: the selections
    // must follow `report` as it is when they are asked.
    const LabelSelections roll(db, job, {});

    EXPECT_EQ(Names(roll.OpenBranchlineLabelData()), "Big Small");
    EXPECT_EQ(Names(LabelSelections(db, job, {.reportOrder = true}).OpenBranchlineLabelData()), "Small Big");
    EXPECT_EQ(Names(roll.OpenNippleLabelData()), "Fabbed Grooved");
    // The fabbed nipple moves from one selection to the other, so it is labelled as a line and not
    // twice.
    report.fabbedNippleAsLine = report.hangerSortLongest = true;
    EXPECT_EQ(Names(roll.OpenBranchlineLabelData()), "Big Small Fabbed");
    EXPECT_EQ(Names(roll.OpenNippleLabelData()), "Grooved");
    // The longer hanger comes first by number: compared as text, "9" would stand before "10" in a
    // descending order and give A B.
    EXPECT_EQ(Names(roll.OpenHangerLabelData()), "B A");
    // hangerSortLongest is still on, so this shows that sorting by label goes before it.
    report.hangerSortLabel = true;
    EXPECT_EQ(Names(roll.OpenHangerLabelData()), "A B");
}

}  // namespace
}  // namespace korvel
