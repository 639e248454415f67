/*
 * Checks the options file in both directions: the lines written from report options, and the
 * options, orderings and listing defaults taken back from such a file. Expected messages are
 * queued on prompts before the call that raises them. Some tests call ReadOptionsFile, which fills
 * an OptionsRetrieval, and others call RetrieveOptionsFile, after which the values are looked up
 * in context, settings and the open databases. The remaining tests cover refused, damaged and
 * partly unusable files, and writes that fail halfway.
 */
#include <gmock/gmock.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "core/listing_options.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "data/open/open_databases.h"
#include "data/open/working_copy.h"
#include "data/ordering/orderings.h"
#include "kit/cups_server.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "platform/net/raw_printer.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "platform/system/write_faults.h"
#include "reports/options/option_captions.h"
#include "reports/options/option_file_reader.h"
#include "reports/options/option_file_writer.h"
#include "reports/options/ordering_lists.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::Not;

// The name "LabelLine" is also the front part of the keys asked of OrderingTop and
// OrderingChecked, as in "LabelLineOrderLabel", so the two have to stay in step.
constexpr OrderingList kLabelLine{"LabelLine", "Label/Tally Ordering", true};

class OptionFileTest : public ShopTest {
protected:
    // Puts the heading line in front, since a file without it is refused, and queues the success
    // message before retrieving. The file is written to the test folder while the path passed
    // names X:\Elsewhere, so retrieval must not depend on that folder.
    void Retrieve(const QByteArray& lines) {
        folder.Write("Acme.OPT", "Korvel Option settings:\r\n" + lines);
        prompts.Expect("Retrieved options have been set");
        RetrieveOptionsFile(db, "X:\\Elsewhere\\Acme", "Acme", true);
    }
    QStringList Lines(const ReportOptions& options, const std::optional<OptionFileJob>& job = {}) {
        return OptionFileLines(db, options, job);
    }
    // Gives the first line that contains the caption, so a caption that is part of an earlier line
    // finds that one instead. Without a match the result is a null QString, which Qt compares as
    // equal to "", and the checks for absent lines rely on that.
    QString LineOf(const QStringList& lines, const QString& caption) {
        const auto found = std::ranges::find_if(lines, [&](const QString& line) { return line.contains(caption); });
        return found == lines.end() ? QString() : *found;
    }
    Connection& Sorting() { return *db.Files().sorting; }
};

TEST_F(OptionFileTest, WritesEachValueInItsColumnAsTheShopReadsIt) {
    ReportOptions options = ReadReportOptions(context, settings);
    options.fabCutWidthText = "0.125";
    db.Defaults().listDefPipeCode = "PD4021";
    const QStringList lines = Lines(options);
    EXPECT_EQ(lines.front(), "Korvel Option settings:");
    EXPECT_EQ(lines[1], "");
    // Values start at index 59: the indented caption takes 15 characters and the padding 44. "Cut
    // take out:" gives 17 + 42 in the same way, while the default pipe code starts at 22 + 8 = 30.
    EXPECT_EQ(LineOf(lines, "Show Notes:"), "    Show Notes:" + QString(44, ' ') + "True");
    EXPECT_EQ(LineOf(lines, "Cut take out:"), "    Cut take out:" + QString(42, ' ') + "0.125");
    EXPECT_EQ(LineOf(lines, "Default Pipe Code:"), "    Default Pipe Code:" + QString(8, ' ') + "PD4021");
    // The caption that fills its column has the value right after it.
    EXPECT_EQ(LineOf(lines, "Include Endop"), "    Include Endop on Branchline Labels when not a TT piece:False");
    // The two leading spaces matter. "Short Nipples include max length of:" has a single space
    // before "Nipples", so it cannot be found here by mistake.
    EXPECT_EQ(LineOf(lines, "  Nipples include max length of:").mid(59), "6");
    EXPECT_EQ(LineOf(lines, "Order Branchline Label by Color Code"),
              QString("    Order Branchline Label by Color Code:").leftJustified(59) + "True");
    // This value is read from index 63, four places beyond the usual column.
    EXPECT_EQ(LineOf(lines, "Auto Drop down sizes").mid(63), "True");

    // No job, no role: neither the job's main size, nor the hanger, printer, schedule and XML lines.
    for (const char* absent : {"Mains begin with", "For Job:", "Hanger Rod cutting:", "Label Printer:", "Job Schedule:",
                               "Brennic XML:", "Admin user", "Manger user", "Branch user"})
        EXPECT_EQ(LineOf(lines, absent), "") << absent;
    // The heading must match a whole line, with its two spaces. If it were missing, indexOf would
    // give -1 and the next check would look at the first line of the file and fail.
    const int welds = lines.indexOf("  Welds and Mains:");
    EXPECT_TRUE(lines[welds + 1].startsWith("    Show Evenly spaced outlets on Weld Sketch:"));
}

TEST_F(OptionFileTest, WritesTheJobAndTheRoleOnlyLinesWhenTheyApply) {
    context.roles.managerMode = true;
    ReportOptions options = ReadReportOptions(context, settings);
    // The "No Weld" page option is switched on here and still expected as False below, so the
    // writer must go by whether the box can be used and not just by the stored flag.
    options.cutlistNewPageNoWeld = options.cutListLabelOrdering = options.fabOptimizeWelds = true;
    const QStringList lines = Lines(options, OptionFileJob{"J:\\Jobs\\", "Mill.job", "3"});
    // The caption with its indent is 34 characters, and 25 spaces bring the size to index 59. The
    // job line has to follow directly, and the assertion on the index keeps that lookup from
    // starting at a line that was not found.
    const int main = lines.indexOf("    Mains begin with pipe size of:" + QString(25, ' ') + "3");
    ASSERT_GT(main, 0);
    EXPECT_EQ(lines[main + 1], "      (For Job: J:\\Jobs\\Mill.job)");
    // A greyed box is off in the file.
    EXPECT_TRUE(LineOf(lines, "Cutlist \"No Weld\" on new page:").endsWith("False"));
    EXPECT_TRUE(LineOf(lines, "Using 2 inch labels:").endsWith("False"));
    EXPECT_THAT(lines, Contains("  Hanger Rod cutting:"));
    EXPECT_THAT(lines, Contains("  Job Schedule:"));
    EXPECT_EQ(lines.back(), "Manger user");
    // Lines from "Listing Defaults:" on are left out of the column check. Should the heading be
    // missing, mid gets a length of -1 and returns the whole list, so the check then covers more
    // lines, not fewer.
    for (const QString& line : lines.mid(0, lines.indexOf("Listing Defaults:"))) {
        // The value never starts early.
        if (line.size() > 59 && line.startsWith("    ") && line.contains(':') && !line.contains("For Job")) {
            // Index 59 must hold the start of the value or, where a caption is longer than the
            // column, still a part of that caption. A blank there means the padding is wrong.
            EXPECT_NE(line[59], ' ') << qPrintable(line);
        }
    }
}

// The label printer is named only when the user chose one; the file ends with what the installation allows.
TEST_F(OptionFileTest, EndsWithTheChosenLabelPrinterTheBrennicReportAndTheStrongestRole) {
    CupsServer cups;
    // The printer is added only once the server has started, and if either step fails the test is
    // skipped instead of failing.
    if (!cups.Started() || !cups.AddLabelPrinter())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    // The file is empty, so the "Brennic report available" line expected below can depend on its
    // presence but not on its content.
    folder.Write("BrennicReport.txt", "");
    ReportOptions options = ReadReportOptions(context, settings);
    const int zebra = static_cast<int>(ListPrinters().names.indexOf(CupsServer::kLabelPrinter));
    ASSERT_GE(zebra, 0);
    // Branch mode is on in all three cases, so the first two show that the admin or manager role
    // wins over it and that one role line is written, not one for each flag.
    const struct {
        bool admin, manager, branch;
        const char* role;
    } kRoles[] = {
        {true, false, true, "Admin user"}, {false, true, true, "Manger user"}, {false, false, true, "Branch user"}};
    for (const auto& [admin, manager, branch, role] : kRoles) {
        context.roles = {.adminMode = admin, .managerMode = manager, .branchUserMode = branch};
        // Set again on each pass, because the end of the loop body puts the index back to -1.
        options.labelPrinterIndex = zebra;
        QStringList lines = Lines(options);
        EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"Brennic report available", role}));
        // In this pattern " +" means one or more spaces, not a plus sign, so the number of padding
        // spaces does not matter. The line serves as an anchor: the printer line comes right after
        // it, or "Auto-Roll output:" when no printer was chosen.
        const int vertical = lines.indexOf(QRegularExpression("    Dots to move Labels Vertically: +0"));
        ASSERT_GT(vertical, 0);
        EXPECT_EQ(lines[vertical + 1], "    Label Printer: Zebra    Index: " + QString::number(zebra));

        // The system's default printer is no choice of the user's.
        options.labelPrinterIndex = -1;
        lines = Lines(options);
        EXPECT_TRUE(lines[lines.indexOf(QRegularExpression("    Dots to move Labels Vertically: +0")) + 1].startsWith(
            "    Auto-Roll output:"));
    }
}

TEST_F(OptionFileTest, RoundTripsChangedOptionsAndOrderingsThroughTheFile) {
    // Starts from the stored settings and changes four options, so the comparison after reading
    // covers the changed values as well as those left alone.
    ReportOptions changed = ReadReportOptions(context, settings);
    changed.nippleLen = 10;  // "7"
    changed.includeNotes = false;
    changed.hangerRodCutLength = "120";
    changed.fabToleranceText = "1 1/2";
    std::vector<OrderingBox> boxes = LoadOrdering(Sorting(), kLabelLine);
    MoveFirst(boxes, "chkLabelOrderLabel");
    SaveOrdering(Sorting(), kLabelLine, boxes);
    context.roles.adminMode = true;
    prompts.Expect("File Created");
    WriteOptionsLog(db, folder.Path("Acme.OPT"), changed, {});

    // The writer leaves the file without write permission for its owner. The overwrite steps
    // further down therefore start from a read-only file.
    EXPECT_FALSE(QFileInfo(LocalPath(folder.Path("Acme.OPT"))).permissions() & QFile::WriteOwner);
    const QByteArray bytes = folder.Read("Acme.OPT");
    EXPECT_TRUE(bytes.endsWith("Admin user\r\n"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));

    // Back as they were, and then from the file.
    boxes = LoadOrdering(Sorting(), kLabelLine);
    std::ranges::reverse(boxes);
    // The reversal moves the label box from first to last, so it can be first again later only if
    // reading the file puts it there. The tops are renumbered to match: place is raised before
    // use, so the first box gets one step, the second two.
    for (int place = 0; OrderingBox & box : boxes)
        box.top = ++place * kOrderingStep;
    SaveOrdering(Sorting(), kLabelLine, boxes);
    // Seeded from the settings and not from changed, so the equality below holds only if the four
    // changed values really come out of the file.
    OptionsRetrieval retrieval{ReadReportOptions(context, settings)};
    EXPECT_EQ(ReadOptionsFile(db, "Acme", retrieval), RetrievalResult::Complete);
    EXPECT_EQ(retrieval.options, changed);
    EXPECT_EQ(LoadOrdering(Sorting(), kLabelLine).front().component, "chkLabelOrderLabel");
    // The ordering held by db has to show the new place too, not just the table read through
    // Sorting().
    EXPECT_EQ(db.Ordering().OrderingTop("LabelLineOrderLabel"), 1);

    // A read-only file of the same name is replaced when the user agrees, and kept when not.
    prompts.Expect("File: " + folder.Local("Acme.OPT") + " already exists.", Answer::No);
    WriteOptionsLog(db, folder.Path("Acme.OPT"), {}, {});
    EXPECT_EQ(folder.Read("Acme.OPT"), bytes);
    {
        // Writes fail from the first one on, until the block ends and the fault object goes. The
        // user has already agreed to overwrite, so the old file must keep its bytes and its
        // read-only state until a new one is completely written.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        prompts.Expect("Overwrite?", Answer::Yes).Expect("was not able to be successfully created");
        WriteOptionsLog(db, folder.Path("Acme.OPT"), {}, {});
    }
    EXPECT_EQ(folder.Read("Acme.OPT"), bytes);
    EXPECT_FALSE(QFileInfo(LocalPath(folder.Path("Acme.OPT"))).permissions() & QFile::WriteOwner);
    prompts.Expect("Overwrite?", Answer::Yes).Expect("File Created");
    WriteOptionsLog(db, folder.Path("Acme.OPT"), ReadReportOptions(context, settings), {});
    EXPECT_NE(folder.Read("Acme.OPT"), bytes);
}

TEST_F(OptionFileTest, ReadsAHandWrittenFileToTheSameOptions) {
    // Needed for the default finish to be taken over. Without this preference the listing defaults
    // in a file are passed over, as the next test shows with its own finish.
    context.preferences.retrieveListingOptions = true;
    folder.Write("Hand.OPT",
                 "Korvel Option settings:\r\n"
                 "\r\n"
                 "    Show Notes:                                            False\r\n"
                 "    Stock pipe tolerance:                                  1 1/2\r\n"
                 "    Nipples include max length of:                         7\r\n"
                 "    Short Nipples include max length of:                   3\r\n"
                 "      Short pipe grouped w/long:                           False\r\n"
                 "    Combine Welds and Mains - Fab Report:                  False\r\n"
                 "    Hanger cut over-ride length:                           144\r\n"
                 "    Default Finish:           Cast Iron\r\n"
                 "    Default EndOp:            \r\n");
    OptionsRetrieval retrieval{ReadReportOptions(context, settings)};
    ASSERT_EQ(ReadOptionsFile(db, "Hand", retrieval), RetrievalResult::Complete);
    // Starts from the same settings as the retrieval and changes what the file names, so comparing
    // the whole structure also catches an option altered without being mentioned.
    ReportOptions expected = ReadReportOptions(context, settings);
    expected.includeNotes = false;
    expected.fabToleranceText = "1 1/2";
    // The stored number is not the length itself: 7 in the file becomes 10 here, and the short
    // length 3 becomes 2.
    expected.nippleLen = 10;
    expected.shortNippleLen = 2;
    expected.rackShortPipeGrouped = false;
    expected.combineFabWeldsMains = false;
    expected.hangerRodCutLength = "144";
    EXPECT_EQ(retrieval.options, expected);
    EXPECT_EQ(db.Defaults().listDefFinish, "Cast Iron");
    EXPECT_EQ(db.Defaults().listDefEndop, "");
}

TEST_F(OptionFileTest, AnOptionsFileSetsWhatItMentionsAndKeepsTheRest) {
    // These settings are the starting point that the file is laid over. The cut width of 0.25 and
    // the label adjustment of 12 must come through unchanged.
    settings.WriteBool("Settings", "CombineFabWeldsMains", false);
    settings.WriteBool("Settings", "IncludeNotes", true);
    settings.WriteString("Settings", "FabCutWidth", "0.25");
    settings.WriteInteger("Settings", "LabelHorAdjust", 12);
    Retrieve(
        "  Show Notes:      TRUE\r\n"
        "  Nipples include max length of:   8\r\n"
        "  Short Nipples include max length of:   4.5\r\n"
        "  Racked Short pipe max length:   5\r\n"
        "  Non-Optimized Scrap %:  7\r\n"
        "  1.5 BarCode Top: 99\r\n"
        "  Dots to move Labels Horizontally: 40\r\n"
        "  Default Finish: Galvanized\r\n"
        "  Order Label by Entry Order: True\r\n"
        "  Order Label by Color Code: False\r\n"
        "  Something else: True\r\n");
    const ReportOptions& options = context.report;
    // The stored setting is true and the file says "TRUE", yet false is expected: the value counts
    // as on only in the exact spelling "True".
    EXPECT_FALSE(options.includeNotes);
    // The file does not mention this option and the setting is false, but true is expected. Unlike
    // the cut width below, it does not keep its setting when its caption is missing.
    EXPECT_TRUE(options.combineFabWeldsMains);
    EXPECT_EQ(options.fabCutWidth, 0.25F);
    EXPECT_EQ(options.maxNippleLengthText, "8");
    EXPECT_EQ(options.shortNippleLengthText, "4.5");
    // The 5 in the file is stored as twelve times that, 60.
    EXPECT_EQ(options.rackShortPipeLen, 60);
    EXPECT_EQ(options.exportFabScrap, "7");
    // The 99 in the file is passed over, because barcode options were not asked for.
    EXPECT_EQ(options.barcodetop, 125);
    EXPECT_EQ(options.labelHorAdjust, 12);  // The label dots come only when asked for.
    EXPECT_NE(db.Defaults().listDefFinish, "Galvanized");
    // The plain "Order Label by" captions apply to two lists at once. "Entry Order: True" moves
    // that box to place 1 in both, and "Color Code: False" clears its tick in both.
    for (const QString list : {"LabelLine", "LabelNipple"}) {
        EXPECT_EQ(db.Ordering().OrderingTop(list + "OrderSortOrder"), 1);
        EXPECT_FALSE(db.Ordering().OrderingChecked(list + "OrderColor"));
    }
}

TEST_F(OptionFileTest, BarcodeListingAndDotOptionsComeOnlyWhenAskedFor) {
    context.preferences.retrieveBarcodeOptions = context.preferences.retrieveListingOptions = true;
    const OptionTable table = ReportOptionTable(context.report);
    QByteArray everyCaption;
    // Gives each caption of the two tables the value 2, so that they all pass through the reader.
    // The lines appended afterwards come later in the file, so where a caption occurs twice the
    // later value has to win.
    for (const auto captions : {MainOptionCaptions(), BarcodeOptionCaptions()}) {
        for (const OptionCaption& entry : captions)
            everyCaption += entry.Text(table).toLatin1() + " 2\r\n";
    }
    Retrieve(everyCaption +
             "1.5 BarCode Top: 99\r\nDefault Finish: Galvanized\r\nDefault TenKey Kind: No Such\r\n"
             "Max Material lines per Pipe Groups: 33\r\nNew page starting with size 4: True\r\n");
    EXPECT_TRUE(prompts.shown.back().text.contains("Including Barcode options"));
    EXPECT_EQ(context.report.barcodetop, 99);
    EXPECT_EQ(context.report.barcodeMaxLabelChars, 8);
    EXPECT_EQ(settings.ReadInteger("Listing", "MaxLinesInPipeGroup"), 33);
    EXPECT_TRUE(db.Files().sizeNewPages.Find("4")->Get("Checked").ToBool());
    EXPECT_NE(db.Defaults().listDefKind, "No Such");
    // Clears the defaults in memory and loads them again, so the finish found afterwards must have
    // been stored in the database.
    db.Defaults() = {};
    ASSERT_TRUE(OpenListingDefaults(db));
    EXPECT_EQ(db.Defaults().listDefFinish, "Galvanized");

    folder.Write("Dots.OPT",
                 "Korvel Option settings:\r\n    Dots to move Labels Horizontally:  150\r\n"
                 "    Dots to move Labels Vertically:  -30\r\n");
    // The third member asks for the label dots, which are otherwise left alone. 150 is expected to
    // come out as 0, not cut down to a limit, while -30 is taken as it stands.
    OptionsRetrieval dots{ReadReportOptions(context, settings), {}, true};
    ReadOptionsFile(db, "Dots", dots);
    EXPECT_EQ(dots.options.labelHorAdjust, 0);
    EXPECT_EQ(dots.options.labelVerAdjust, -30);
}

TEST_F(OptionFileTest, RefusesAFileThatIsMissingEmptyOrOfAnotherKindAndChangesNothing) {
    // Blanks and line ends alone count as no data.
    folder.Write("Empty.OPT", " \r\n");
    folder.Write("None.OPT");
    folder.Write("Other.OPT", "Dear Pat\r\nLabels per rack: 9\r\n");
    prompts.Expect("File Not Found")
        .Expect("no data in this file")
        .Expect("no data in this file")
        .Expect("not be an Options file");
    // The names run in the same order as the queued messages. "Empty.opt" also shows that a name
    // may come with its extension, in a different case from the file's.
    for (const char* name : {"Missing", "Empty.opt", "None", "Other"})
        RetrieveOptionsFile(db, name, {}, true);
    // "Other" holds a line with a valid caption and the value 9. The 15 still standing shows that
    // the missing heading stops the reading before a value is applied.
    EXPECT_EQ(context.report.labelRackAmt, 15);
    EXPECT_EQ(settings.Find("Settings", "LabelRackAmt"), std::nullopt);
}

TEST_F(OptionFileTest, ReadsADamagedOrCutOffFileAsFarAsItIsSound) {
    // Cut off in the middle of a line, and with bytes of something else in it.
    folder.Write("Cut.OPT",
                 QByteArray("Korvel Option settings:\r\n    Labels per rack:      9\r\n\x01\xff\xfe garbage\r\n"
                            "    Show Notes:             Fal"));
    prompts.Expect("Retrieved options have been set");
    RetrieveOptionsFile(db, "Cut", {}, true);
    EXPECT_EQ(context.report.labelRackAmt, 9);
    // "Fal" is not "True", so the cut-off value counts as False.
    EXPECT_FALSE(context.report.includeNotes);
}

TEST_F(OptionFileTest, AFileIsStoredWholeOrNotAtAll) {
    context.preferences.retrieveListingOptions = context.preferences.retrieveBarcodeOptions = true;
    folder.Write("Acme.OPT",
                 "Korvel Option settings:\r\n"
                 "    Order Label by Entry Order:                            True\r\n"
                 "    New page starting with size 4:                         True\r\n"
                 "    Default Finish:           Galvanized\r\n"
                 "    Max Material lines per Pipe Groups:                    33\r\n"
                 "    Include chop saw cut barcode labels:                   True\r\n"
                 "    Show Notes:                                            False\r\n");
    // Takes one text snapshot of all the places a retrieval changes: the ordering and size tables,
    // the listing defaults, the settings and the values in memory. ListDef is read through a
    // connection of its own, so it shows what has reached the file, and the orderings are sorted
    // by ID to keep the text comparable.
    const auto stored = [&] {
        QStringList values;
        for (const Row& row : Sorting().Query("SELECT [Top], Checked FROM Ordering ORDER BY ID"))
            values << row.At(0).ToText() + row.At(1).ToText();
        values << Sorting().Scalar("SELECT Checked FROM SizeNewPages WHERE SizeBreak = '4'").ToText()
               << Connection(WorkingCopy(context, "ListDef").path).Scalar("SELECT Finish FROM System").ToText()
               << db.Defaults().listDefFinish << QString::number(context.listing.maxLinesInPipeGroup)
               << settings.ReadString("Listing", "MaxLinesInPipeGroup")
               << settings.ReadString("Settings", "ChopSawInclude") << QString::number(context.report.chopSawInclude)
               << QString::number(context.report.includeNotes);
        return values.join(' ');
    };
    const QString before = stored();
    // Allowed and not expected, because the number of failed runs depends on how many writes a
    // retrieval makes.
    prompts.Allow("Retrieval NOT complete").Allow("Retrieval complete");
    const int writes = FailEachWrite(
        {.run = [&] { RetrieveOptionsFile(db, "Acme", {}, true); }, .check = [&] { EXPECT_EQ(stored(), before); }});
    // Guards against a run that barely writes, which would let the comparison pass without testing
    // much.
    EXPECT_GT(writes, 3);
    EXPECT_EQ(prompts.shown.back().caption, "Retrieval complete");
    EXPECT_EQ(db.Ordering().OrderingTop("LabelLineOrderSortOrder"), 1);
    EXPECT_EQ(db.Defaults().listDefFinish, "Galvanized");
    EXPECT_EQ(context.listing.maxLinesInPipeGroup, 33);
    EXPECT_TRUE(context.report.chopSawInclude && !context.report.includeNotes);
}

TEST_F(OptionFileTest, ValuesThatCannotBeUsedAreNamedAndKeepTheirOptionsWhileTheRestIsStored) {
    context.preferences.retrieveListingOptions = true;
    folder.Write("Acme.OPT",
                 "Korvel Option settings:\r\n"
                 "    Order Label by Entry Order:                            True\r\n"
                 "    Racked Short pipe max length:                          99999999999\r\n"
                 "    Labels per rack:                                       lots\r\n"
                 "    Nipples include max length of:                         seven\r\n"
                 "    Outlet Minimum End Dist:  far\r\n"
                 "    Max Material lines per Pipe Groups:                    99999999999\r\n"
                 "    Default Finish:           Galvanized\r\n"
                 "    Show Notes:                                            False\r\n");
    // A copy, not a reference, since the retrieval changes context.report itself.
    const ReportOptions before = context.report;
    const float minOutletDist = db.Defaults().minOutletDist;
    // The same message appears when a write fails and nothing is stored, but here the usable
    // values are kept. The text shown with it names the captions that were refused.
    prompts.Expect("Retrieval NOT complete");
    RetrieveOptionsFile(db, "Acme", {}, true);
    const QString told = prompts.shown.back().text;
    EXPECT_TRUE(told.startsWith("Some options not set due to a problem when reading the file.")) << told;
    for (const char* refused : {"Racked Short pipe max length:", "Labels per rack:", "Nipples include max length of:",
                                "Outlet Minimum End Dist:", "Max Material lines per Pipe Groups:"})
        EXPECT_TRUE(told.contains(refused)) << refused;
    // 99999999999 is a number but does not fit a 32-bit integer, whose largest value is
    // 2147483647. It is refused like the words "lots" and "seven", not cut down.
    EXPECT_EQ(context.report.rackShortPipeLen, before.rackShortPipeLen);
    EXPECT_EQ(context.report.labelRackAmt, before.labelRackAmt);
    EXPECT_EQ(context.report.maxNippleLengthText, before.maxNippleLengthText);
    EXPECT_EQ(db.Defaults().minOutletDist, minOutletDist);
    EXPECT_EQ(context.listing.maxLinesInPipeGroup, 20);
    EXPECT_FALSE(context.report.includeNotes);
    EXPECT_EQ(db.Defaults().listDefFinish, "Galvanized");
    EXPECT_EQ(db.Ordering().OrderingTop("LabelLineOrderSortOrder"), 1);
}

}  // namespace
}  // namespace korvel
