/*
 * Tests the aids of the listing: notes, marks, labour and price book lines, mail, hanger and
 * assembly picks, the weld sketch, legend colours and non-stock text. The first tests call the
 * commands directly on a small job or check the text and sketch functions on their own. The rest
 * open a window on a copy of a sample job and drive it with keys and clicks. An answer to a modal
 * dialog has to be set up before the command that opens it, because that call does not return
 * until the dialog closes. Many results are read back from the job's file, not from the window.
 */
#include <QColorDialog>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "core/colors.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/price_book.h"
#include "core/requests/entry_aids.h"
#include "core/requests/material_table.h"
#include "core/requests/report_options.h"
#include "core/requests/send_mail.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "core/ui/non_stock_report.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "kit/cups_server.h"
#include "kit/failing_writes.h"
#include "kit/job.h"
#include "kit/ui/grid_driver.h"
#include "listing/aids/hand_offs.h"
#include "listing/aids/line_notes.h"
#include "listing/aids/non_stock.h"
#include "listing/aids/picked_items.h"
#include "listing/aids/price_book_lines.h"
#include "listing/aids/weld_sketch.h"
#include "listing/job/job_marks.h"
#include "listing/job/place.h"
#include "listing/ui/aids/aid_commands.h"
#include "listing/ui/aids/assembly_windows.h"
#include "listing/ui/aids/small_picks.h"
#include "listing/ui/listing_test.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/ui/theme.h"
#include "schema/job.h"

namespace korvel {

namespace {

using testing::ElementsAre;

class AidsTest : public JobTest {};

TEST_F(AidsTest, NotesAndMarksAreCountedOnTheirGroup) {
    const int group = AddGroup();
    AddItem("EC 2");
    SetLineNote(job, "Paint red");
    // Marks the same line that got the note, so each of the group's two counts must be 1.
    ToggleLineMark(job);
    EXPECT_EQ(StoredGroup(group)[PipeGroup::LineNotes], 1);
    EXPECT_EQ(StoredGroup(group)[PipeGroup::LineMarked], 1);
    prompts.Expect("Delete Note from every pipe?", Answer::Yes);
    RemoveAllNotes(job);
    EXPECT_EQ(StoredGroup(group)[PipeGroup::LineNotes], 0);
}

TEST_F(AidsTest, LabourIsAddedOnce) {
    AddItem("EC 2");
    // Leaves TBE as the only abbreviation selected, so the labour lines come from it alone.
    db.Files().matl->Execute("UPDATE Abbr SET Selected = (Abbr = 'TBE')");
    EXPECT_EQ(AddLaborLines(job, {.galvanized = false}), 13);
    // The lines are already there, so nothing is added, and the group keeps its first item plus 13
    // labour lines, 14 in all.
    EXPECT_EQ(AddLaborLines(job, {.galvanized = false}), 0);
    EXPECT_EQ(job.groups[PipeGroup::ChildCount], 14);
}

TEST_F(AidsTest, PriceBookPartsBecomeLoosePicksAndExtraItems) {
    SetCurrentPriceBook(context, folder.Path("Acme.prb"));
    // Works on a copy inside the test's folder, so the quantities set next do not reach the
    // example that is shipped.
    CopyDatabase(ShippedFolder() + "examples\\Defprices.prb", CurrentPriceBook(context));
    Connection(CurrentPriceBook(context))
        .Execute("UPDATE Parts SET Qty = 3 WHERE BrennicPartName IN ('EC-0010B', 'UNION-20')");
    AddItem("EC 2");
    ASSERT_TRUE(AddPriceBookQuantities(job));
    // Run twice on purpose: the parts are added again, but into the groups made the first time.
    // That leaves three groups, the original one and the two new ones.
    ASSERT_TRUE(AddPriceBookQuantities(job));
    QStringList lines;
    for (const Row& line : job.file.Query("SELECT * FROM Line WHERE Qty = 3"))
        lines << StoredGroup(line[Line::PipeID])[PipeGroup::PipeCode] + "|" + line[Line::Abbr] + "|" +
                     line[Line::Size1] + "|" + line[Line::Finish];
    // The first part is known by its abbreviation and becomes a loose pick. The union is entered
    // as *PRB* among the extra items, with its name in the description.
    EXPECT_EQ(lines.mid(0, 2).join("; "), "LOOSE PICKS|EC|1|Black; EXTRA ITEMS|*PRB*|2|Galvanized");
    // Each new group's first line comes first in it.
    EXPECT_EQ(job.file.Scalar("SELECT COUNT(*) FROM Line WHERE Qty = 3 AND SortOrder = 1").ToInt(), 2);
    EXPECT_EQ(lines.mid(2), lines.mid(0, 2));
    EXPECT_EQ(job.lines[Line::Desc], "UNION");
    EXPECT_EQ(job.groups.RecordCount(), 3);
}

TEST_F(AidsTest, OnlyABlankLineOfTheTargetGroupMakesWay) {
    const int labourGroup = AddGroup();
    const int blank = AddItem("NF");
    AddGroup("EXTRA ITEMS", "");
    const int placeholder = AddItem("NF");
    // Starts out just like the placeholder before it. The description it gets next is what keeps
    // it from counting as blank.
    const int described = AddItem("NF");
    job.lines.Update(job.lines.CurrentId(), [](Row& line) { line.Set(Line::Desc, "Special bracket"); });

    db.Files().matl->Execute("UPDATE Abbr SET Selected = (Abbr = 'TBE')");
    // Labour goes to the current group, so that group is made current again after the extra items
    // were added.
    GoToId(job.groups, labourGroup);
    const int added = AddLaborLines(job, {});
    // Only the blank line of the labour group is gone. The equally blank one among the extra items
    // has to stay until something is added there.
    EXPECT_TRUE(!job.FindLine(blank) && job.FindLine(placeholder) && job.FindLine(described));
    EXPECT_EQ(StoredGroup(labourGroup)[PipeGroup::ChildCount], added);

    SetCurrentPriceBook(context, folder.Path("Acme.prb"));
    CopyDatabase(ShippedFolder() + "examples\\Defprices.prb", CurrentPriceBook(context));
    // A negative quantity counts as a quantity too, so the part is added with -2.
    Connection(CurrentPriceBook(context)).Execute("UPDATE Parts SET Qty = -2 WHERE BrennicPartName = 'CAB-12'");
    ASSERT_TRUE(AddPriceBookQuantities(job));
    EXPECT_TRUE(!job.FindLine(placeholder) && job.FindLine(described));
    EXPECT_EQ(job.lines[Line::Qty], -2);
    // The described line and the new part make 2, as the placeholder was replaced and not kept
    // beside them.
    EXPECT_EQ(job.groups[PipeGroup::ChildCount], 2);
}

TEST_F(AidsTest, AFailedWriteLeavesTheJobAsItWasAndIsTold) {
    AddGroup();
    // A blank line lets the commands that add lines also remove one, so a failure between the two
    // steps is covered as well.
    AddItem("NF");
    SetCurrentPriceBook(context, folder.Path("Acme.prb"));
    CopyDatabase(ShippedFolder() + "examples\\Defprices.prb", CurrentPriceBook(context));
    Connection(CurrentPriceBook(context))
        .Execute("UPDATE Parts SET Qty = 2 WHERE BrennicPartName IN ('EC-0010B', 'CAB-12')");
    db.Files().matl->Execute("UPDATE Abbr SET Selected = (Abbr = 'TBE')");
    // The commands run one after the other on the same job. Each takes the state left by the one
    // before as its own starting point.
    const std::function<void()> commands[] = {
        [&] { AddPriceBookQuantities(job); },
        [&] { AddLaborLines(job, {}); },
        [&] { SetLineNote(job, "Paint red"); },
        [&] { ToggleLineMark(job); },
    };
    for (const auto& command : commands) {
        // Shows the index of the command in a failure message, as the functions have no name to
        // print.
        SCOPED_TRACE(&command - commands);
        // Zero would mean that no write was made to fail, and the command would then have passed
        // without being tried.
        EXPECT_GT(FailEachWriteOf(command), 0);
    }
}

TEST_F(AidsTest, ChargesAreExcludedForOneGroupAndItsLines) {
    const int charged = AddPipe("2", "10-0");
    const int group = AddGroup();
    const int free = AddPipe("2", "10-0");
    // Applies to the current group, which is the second, so the pipe of the first group has to
    // remain charged.
    SetExcludeCharges(job, true);
    EXPECT_TRUE(StoredGroup(group)[PipeGroup::ExcludeCharges] && StoredLine(free)[Line::ExcludeCharges]);
    EXPECT_FALSE(StoredLine(charged)[Line::ExcludeCharges]);
}

TEST_F(AidsTest, AManagerMailsTheJobOnlyWithinTheDomain) {
    context.roles.managerMode = true;
    context.site.mailDomain = "@shop.example";
    context.preferences.email.name = context.preferences.email.address = "pat@shop.example";
    QString typed;
    int sent = 0;
    // Stands in for the mail window and answers with whatever `typed` holds at that moment, also
    // storing it as the job's recipient.
    context.windows.Provide<WriteMail>([&](const WriteMail&) { return context.job.mailSendTo = typed; });
    context.windows.Provide<SendEmail>(
        [&](const SendEmail& mail) { sent += Connection(mail.attachment).HasTable("Line"); });
    // The first has the domain inside a longer one, and the second is a list in which just one
    // recipient is outside. Looking for the domain anywhere in the text would accept both.
    for (const char* refused : {"a@shop.example.org", "a@other.example; b@shop.example"}) {
        typed = refused;
        prompts.Expect("You can only Send To an \"@shop.example\" email address.");
        SendJobMail(job, "Mill.job");
    }
    // Capitals in the domain make no difference, and a comma separates recipients just as the
    // semicolon does.
    typed = "a@Shop.example, b@shop.example";
    SendJobMail(job, "Mill.job");
    EXPECT_EQ(sent, 1);
}

TEST(PartText, SizesAndFinishAreNotCutOutOfAWord) {
    // The X between two numbers separates sizes, giving 2 and 1-1/2, and the finish code BLK is
    // taken out of the description.
    const PartText tee = ReadPartText("", "2X1-1/2 BLK TEE", "BLK");
    EXPECT_THAT(tee.sizes, ElementsAre("2", "1-1/2"));
    EXPECT_EQ(tee.desc + "|" + tee.finish, "TEE|Black");
    // Here the X begins a word, so it must not be taken for the sign between two sizes.
    EXPECT_EQ(ReadPartText("", "2 XTRA HVY", "").desc, "XTRA HVY");
    // The finish code G is also the first letter of GALVANIZED. It sets the finish, but the word
    // stays whole in the description.
    const PartText galvanized = ReadPartText("2 x 1", "GALVANIZED TEE", "G");
    EXPECT_THAT(galvanized.sizes, ElementsAre("2", "1"));
    EXPECT_EQ(galvanized.desc + "|" + galvanized.finish, "GALVANIZED TEE|Galvanized");
}

TEST(WeldSketch, CrowdedOutletsAreSpreadAndEqualOnesStayStacked) {
    // The pipe is 240 inches long, and the expected places fit 400 units for that length, starting
    // at 6. 5-0 is 60 inches, so 100 + 6 = 106, and 15-0 gives 300 + 6 = 306. 5-2 would come to
    // about 109, too close to the first, and is moved to 126. Its equal shares that place and is
    // not pushed further.
    SketchedPipe pipe{240, {}, {}, {}};
    for (const char* running : {"5-0", "5-2", "5-2", "15-0"})
        pipe.outlets.push_back({running, "1", "T", "1"});
    EXPECT_THAT(OutletPositions(pipe, 420), ElementsAre(106, 126, 126, 306));
}

TEST(NonStockText, IsSearchedFromTheCursorAndWrappedAtBlanks) {
    // The text has 16 characters, so position 16 is the cursor behind the last one. The line it
    // stands on is used, without its quantity.
    EXPECT_EQ(SearchTextAt("3 CAP\n12 TEE GAL", 16), "TEE GAL");
    EXPECT_EQ(QuantityAt("3 CAP\n12 TEE GAL", 16), 12);
    // 27 words of five letters with 26 blanks are 161 characters. Twelve words with their blanks
    // fill 72, twice, and the last three words take 17, so the blank at a break stays on the line
    // it ends.
    const QStringList lines = WrapNonStock(QString("pipes ").repeated(27).trimmed());
    EXPECT_THAT(lines, ElementsAre(testing::SizeIs(72), testing::SizeIs(72), testing::SizeIs(17)));
}

// Opens the listing window on a private copy of the sample job for each test, so tests may change
// the file freely. The small pick windows have to be provided before a command asks for one.
class AidWindowsTest : public ListingTest {
protected:
    AidWindowsTest() {
        ProvideSmallPicks(db);
        CopyDatabase(ShippedFolder() + "examples\\Sample.job", jobPath);
        Open();
    }

    void FocusLine(const QString& where) {
        // The condition has to match a line; if several match, the first one returned is used. The
        // line is found first because the group is read from its PipeID, and the grid can only
        // take the focus once both datasets stand on the right rows.
        GoToId(Job().lines, Job().file.Scalar("SELECT ID FROM Line WHERE " + where).ToInt());
        GoToId(Job().groups, Job().lines[Line::PipeID]);
        JobGrid().FocusCurrent(GridLevel::Line);
        Rest();
    }

    static std::function<void(QWidget&)> Then(const QString& keys, const QString& button) {
        // Captures by value because the handler runs after this function has returned. The keys go
        // to whichever control has the focus when the dialog opens, and the picture is named after
        // the dialog.
        return [=](QWidget& dialog) {
            Type(keys);
            EXPECT_TRUE(IsWholeAndReadable(dialog));
            Screenshot(dialog, dialog.objectName());
            Click(dialog, button);
        };
    }
};

// From the listing the options name only the job's file: the folder the file list shows is the reports' to give.
TEST_F(AidWindowsTest, TheReportOptionsSetTheMainSizeInTheListingsOwnFileAndNameNoListedFolder) {
    // Stays empty until the request arrives, so a menu command that asks for nothing fails at the
    // ASSERT and is not read any further.
    std::optional<EditReportOptions> asked;
    context.windows.Provide<EditReportOptions>([&](const EditReportOptions& request) { asked = request; });
    Choose(*window, "mnuOptionsReportOptions");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->jobPath, jobPath);
    // Compares addresses: the options must work on the connection the listing has open, not on a
    // second one to the same file.
    EXPECT_EQ(asked->job, &Job().file);
    EXPECT_EQ(asked->listedFolder, "");
}

TEST_F(AidWindowsTest, PickersChangeTheFocusedLine) {
    FocusLine("Inches = 0");
    const WhenModal hangers("frmHangerPick", Then("", "btnOK"));
    SelectHangerAssembly(*window->Opened());
    // Nothing is typed, so OK takes the choice the window opens with, the first assembly at the
    // branch.
    EXPECT_EQ(Job().lines[Line::Abbr], HangerAssembliesAtBranch(Job()).value(0));
    const WhenModal assemblies("frmAssemblies", [](QWidget& dialog) {
        Find<Grid>(dialog, "grdAssemblies").Focus().MoveToFirstDetail();
        // A quantity with a fraction is accepted but cut, not rounded: 2.7 becomes 2.
        TypeInto(dialog, "edtQty", "2.7");
        Then("", "btnOK")(dialog);
    });
    SelectNonHangerAssembly(*window->Opened());
    EXPECT_EQ(Job().lines[Line::Abbr], "DRUM");
    EXPECT_EQ(Job().lines[Line::Qty], 2);
    const WhenModal note("frmNote", Then("Paint red", "btnOK"));
    window->Messages().Send(ListingMessage::EditNote);
    EXPECT_EQ(Job().lines[Line::Note], "Paint red");
    const WhenModal labour("frmMultAbbrSelect", Then("{Enter}", "btnOK"));
    const int before = Job().lines.RecordCount();
    Choose(*window, "mnuOptionsAddLaborAbbr");
    EXPECT_GT(Job().lines.RecordCount(), before);
    const WhenModal pad("frmQtyPick", [](QWidget& dialog) {
        // The result fits a pad that takes five digits and ignores more: 1234567 stays at 12345,
        // and B takes one back, leaving 1234.
        for (const QChar key : QString("1234567B"))
            Click(dialog, QString("lbl") + key);
        Then("", "btnOK")(dialog);
    });
    EXPECT_EQ(context.windows.Open(PickQuantity{}), 1234);
}

TEST_F(AidWindowsTest, ANoteKeepsItsLineBreaksAndANoteOrMarkTakenBackIsUncounted) {
    Connection(jobPath).Execute("UPDATE Line SET Note = ? WHERE Label = 'B3'", {QString("Bevel\r\nboth ends")});
    // Opened again so that the window reads the note just written to the file behind its back.
    Open();
    FocusLine("Label = 'B3'");
    const QString line = QString::number(Job().lines[Line::ID]);
    const QString group = QString::number(Job().lines[Line::PipeID]);
    // Makes a new connection for each read, so the value is the one that reached the file and not
    // one held by the open job.
    const auto stored = [&](const QString& column, const QString& table, const QString& id) {
        return Connection(jobPath).Scalar("SELECT " + column + " FROM " + table + " WHERE ID = " + id).ToText();
    };
    const auto note = [&](const QString& keys, const QString& button) {
        const WhenModal window("frmNote", [=](QWidget& dialog) {
            Type(keys);
            Click(dialog, button);
            // Clear only empties the text and leaves the window open, so OK has to follow to store
            // the empty note.
            if (button == "btnClear")
                Click(dialog, "btnOK");
        });
        Type("{Ctrl+N}");
        Rest();
    };
    // OK without a change must leave the text alone. An editor that keeps line breaks as a single
    // character has to turn them back into the stored pair.
    note("", "btnOK");
    EXPECT_EQ(stored("Note", "Line", line), "Bevel\r\nboth ends");
    note("{Ctrl+End}{Enter}then paint", "btnOK");
    EXPECT_EQ(stored("Note", "Line", line), "Bevel\r\nboth ends\r\nthen paint");
    // Counted beforehand because the sample's group may hold other notes too; only the difference
    // of one matters.
    const int notesBefore = stored("LineNotes", "PipeGroup", group).toInt();
    EXPECT_GT(notesBefore, 0);
    note("", "btnClear");
    EXPECT_EQ(stored("Note", "Line", line), "");
    EXPECT_EQ(stored("LineNotes", "PipeGroup", group).toInt(), notesBefore - 1);

    const QString markedBefore = stored("LineMarked", "PipeGroup", group);
    Type("{Ctrl+M}");
    Rest();
    EXPECT_EQ(stored("LineMarked", "PipeGroup", group).toInt(), markedBefore.toInt() + 1);
    // The same key takes the mark back, and the count has to return to its earlier value.
    Type("{Ctrl+M}");
    Rest();
    EXPECT_EQ(stored("LineMarked", "PipeGroup", group), markedBefore);
}

TEST_F(AidWindowsTest, TheSpecificationPageIsThatOfTheItemTheBranchShipsInstead) {
    FocusLine("Abbr = 'EC'");
    const QString tee = db.Tables().Find("Matl", "Abbr", "TFS")->Trimmed("ListNo");
    // Maps the list number of the focused item to that of TFS, in the column of the job's own
    // branch.
    EditCatalogue("INSERT INTO MappedListno (ListNo, ListNo" + db.Branches().BranchColumnOf(Job().Marks().branchIndex) +
                  ") VALUES ('" + Job().lines.Current().Trimmed(Line::ListNo) + "', '" + tee + "')");
    // Both items get a page, so opening the one of the line's own abbreviation would show up as a
    // wrong address. The scheme is left out here and has to be added on opening.
    EditCatalogue("UPDATE Abbr SET TechSpecURL = 'spec.example/' + Abbr WHERE Abbr IN ('EC', 'TFS')");
    Job().lines.Update(Job().lines.CurrentId(), [](Row& line) { line.Set(Line::TechSpecURLavail, true); });
    ClickCell(JobGrid(), Job().lines[Line::ID], "colLAbbr", {}, Qt::RightButton);
    Find<QMenu>(*window, "PopupMenuGrid").close();
    Choose(*window, "mnuPopupTechSpec");
    EXPECT_THAT(launcher.opened, ElementsAre("http://spec.example/TFS"));
}

TEST_F(AidWindowsTest, LabourAskedForOnLoosePicksGoesIntoANewGroupOfTheDefaultPipe) {
    // Written to the file before it is opened again, because the sizes in millimetres checked at
    // the end depend on the job being metric.
    Connection(jobPath).Execute("UPDATE JobHeader SET Metric = True");
    Open();
    db.Files().matl->Execute("UPDATE Abbr SET Selected = (Abbr = 'TBE')");
    FocusLine("PipeCode = 'LOOSE PICKS'");
    // Read before the command, as the loose picks themselves must not take the labour: one group
    // more is expected.
    const int groups = Job().groups.RecordCount();
    const WhenModal labour("frmMultAbbrSelect", Then("", "btnOK"));
    Choose(*window, "mnuOptionsAddLaborAbbr");
    Rest();
    Connection stored(jobPath);
    // The new group is the last in order, and value() throws if the query returned no row.
    const Row group = stored.QueryFirst("SELECT * FROM PipeGroup ORDER BY SortOrder DESC").value();
    EXPECT_EQ(Job().groups.RecordCount(), groups + 1);
    EXPECT_EQ(group.Trimmed(PipeGroup::PipeCode), db.Defaults().listDefPipeCode);
    const Rows lines = stored.Query("SELECT * FROM Line WHERE PipeID = ? ORDER BY SortOrder", {group[PipeGroup::ID]});
    // The stored count has to equal the lines really there, which also shows that no blank first
    // line was left in the new group.
    EXPECT_EQ(group[PipeGroup::ChildCount], std::ssize(lines));
    ASSERT_FALSE(lines.empty());
    for (const Row& line : lines) {
        EXPECT_TRUE(line[Line::IsAbbrLabor] && line[Line::Qty] == 1 && line.Trimmed(Line::Abbr) == "TBE");
        EXPECT_NE(line.Trimmed(Line::Finish), "Stainless");
    }
    // A half inch thread is the shop's 12 mm.
    const auto half = std::ranges::find_if(lines, [](const Row& line) { return line.Trimmed(Line::Size1) == ".5"; });
    ASSERT_NE(half, lines.end());
    EXPECT_EQ(half->Trimmed(Line::MetSize1), "12");
}

TEST_F(AidWindowsTest, AHangersPictureIsSavedAndNamedAsTheDesktopKnowsIt) {
    FocusLine("Inches = 0");
    const QString picture = context.folders.userDataFolder + HangerAssembliesAtBranch(Job()).value(0);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Saved with the extension in capitals, while the message and the saved file are expected to
    // have it in small letters.
    ASSERT_TRUE(red.save(LocalPath(picture + ".BMP"), "BMP"));
    prompts.Expect("Image file saved:\r\n" + LocalPath(picture + ".bmp"));
    const WhenModal hangers("frmHangerPick", [](QWidget& dialog) {
        Choose(dialog, "mnuSaveImage");
        Click(dialog, "btnOK");
    });
    SelectHangerAssembly(*window->Opened());
    // Checks here that the message has been shown, before looking for the file it names.
    prompts.Verify();
    EXPECT_TRUE(FileExists(picture + ".bmp"));
}

TEST_F(AidWindowsTest, AnAssemblyChosenOverAPipeTakesItsPlaceAndOutletsLeftWithoutItAreFlagged) {
    // Reads the row from the file by its ID, so the checks see what was stored and not the current
    // row of the dataset. An ID that is gone makes value() throw.
    const auto stored = [&](const QString& table, int id) {
        return Job().file.QueryFirst("SELECT * FROM " + table + " WHERE ID = ?", {id}).value();
    };
    // A welded main of 21 ft, with three outlets.
    FocusLine("Label = 'M1'");
    {
        // Lives in its own block so that this answer is finished with before the next window is
        // expected.
        const WhenModal hangers("frmHangerPick", Then("", "btnOK"));
        SelectHangerAssembly(*window->Opened());
        Rest();
    }
    const Row hanger = stored("Line", Job().lines[Line::ID]);
    EXPECT_EQ(hanger[Line::Inches], 0);
    // The hanger has no length, so the three outlets have nothing to sit on. They are flagged on
    // the line and on its group as well.
    EXPECT_TRUE(hanger[Line::BadOutlets]);
    EXPECT_TRUE(stored("PipeGroup", hanger[Line::PipeID])[PipeGroup::BadOutlet]);

    // A piece of 1 inch pipe, 11-10 long.
    FocusLine("Label = 'B3'");
    {
        const WhenModal assemblies("frmAssemblies", [](QWidget& dialog) {
            Find<Grid>(dialog, "grdAssemblies").Focus().MoveToFirstDetail();
            Then("", "btnOK")(dialog);
        });
        SelectNonHangerAssembly(*window->Opened());
        Rest();
    }
    const Row assembly = stored("Line", Job().lines[Line::ID]);
    // Pipe size and end preparation belonged to the pipe and must be emptied. If they stayed, the
    // assembly would still be described partly as the piece it replaced.
    EXPECT_EQ(assembly.Trimmed(Line::Abbr) + "|" + assembly.Trimmed(Line::SizeP) + "|" + assembly.Trimmed(Line::EndOp),
              "DRUM||");
    EXPECT_EQ(assembly[Line::Inches], 0);
    EXPECT_THAT(ShopWithJob::Problems(assembly), testing::IsEmpty());
}

TEST_F(AidWindowsTest, TheFinishesChosenForLabourAreOfferedAgain) {
    const SelectAbbrs labour{.withFinishes = true};
    {
        // One click each changes galvanized and stainless, and Esc then leaves the window without
        // a result. The choices are to be remembered all the same.
        const WhenModal untick("frmMultAbbrSelect", [](QWidget& dialog) {
            Click(dialog, "chkGalvanized");
            Click(dialog, "chkStainless");
            Type("{Esc}");
        });
        EXPECT_FALSE(context.windows.Open(labour));
    }
    const WhenModal again("frmMultAbbrSelect", [](QWidget& dialog) { Click(dialog, "btnOK"); });
    const auto finishes = context.windows.Open(labour);
    ASSERT_TRUE(finishes);
    // Nothing is clicked but OK, so these values can only come from the window that was cancelled
    // before.
    EXPECT_TRUE(finishes->black && !finishes->galvanized && finishes->stainless);
}

TEST_F(AidWindowsTest, APipeIsPickedFromATranslationDatabaseOpenedForReading) {
    const QString path = context.folders.dataFolder + "Korvel.DTJ";
    // The connection cannot write, so the window has to find the pipes on offer without marking
    // them in the table.
    Connection translation(path, OpenMode::ReadOnly);
    const WhenModal pipes("frmPipePick", Then("", "btnOK"));
    EXPECT_EQ(context.windows.Open(ChooseDatPipe{translation, "MISSING", "B", "T"}), "P40");
    // Confirms that no pipe was left marked as available in the file.
    EXPECT_EQ(Connection(path, OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM PipeAbbr WHERE Avail").ToInt(), 0);
}

TEST_F(AidWindowsTest, AnImportIsOfferedOnlyKnownPipesAndALocationMayBeLeftOut) {
    // A table in memory holds just the two rows needed, so the outcome does not depend on the
    // shipped translation.
    Connection translation(kInMemory);
    translation.ExecuteScript(
        "CREATE TABLE PipeAbbr (ID COUNTER, SortOrder INTEGER, PCPabbr TEXT(9), Abbr TEXT(9), Desc TEXT(80), "
        "Blk YESNO, Glv YESNO, SS YESNO, Endops TEXT(80), Avail YESNO)");
    // NONE is inserted first, so a window that offered each row as it comes would have it at the
    // top and OK would return it.
    for (const char* pipe : {"NONE", "PD4021"})
        translation.Execute("INSERT INTO PipeAbbr (PCPabbr, Abbr) VALUES (?, ?)", {pipe, pipe});
    const WhenModal pipes("frmPipePick", Then("", "btnOK"));
    EXPECT_EQ(context.windows.Open(ChooseDatPipe{translation, "X", "B", "T"}), "PD4021");

    const WhenModal locations("frmLocationSelect", Then("", "btnOK"));
    // The branch passed last is the one to leave out. OK takes the first location offered, which
    // must be some other four-character code.
    const QString chosen = context.windows.Open(ChooseLocation{"Same as", "Copy from this branch.", "2567"});
    EXPECT_EQ(chosen.size(), 4);
    EXPECT_NE(chosen, "2567");
}

TEST_F(AidWindowsTest, TheSketchFollowsTheFocus) {
    FocusLine("Welds");
    QWidget& sketch = Find(*window, "frmWeldSketch");
    EXPECT_TRUE(sketch.isVisible());
    Screenshot(sketch, "frmWeldSketch");
    // A line without welds has nothing to draw, so the sketch has to hide and not keep showing the
    // last pipe.
    FocusLine("NOT Welds");
    EXPECT_FALSE(sketch.isVisible());
}

TEST_F(AidWindowsTest, ALegendColourIsChangedOnlyOnceAllowedAndColoursTheRowsOfItsKind) {
    FocusLine("ID = 34");
    QWidget& swatch = Find(*window, "imgLoose");
    const QColor before = ColorFromStored(context.colors.legend.looseRow.background);
    // Not yet allowed: the right button changes nothing, and asks nothing.
    ClickAt(swatch, {5, 5}, {}, Qt::RightButton);
    Rest();
    EXPECT_EQ(ColorFromStored(context.colors.legend.looseRow.background), before);

    Choose(*window, "mnuOptionsAllowcustomLegendcolors");
    Rest();
    EXPECT_EQ(swatch.toolTip(), "Right Click to adjust color (Shift Right Click to adjust Text color)");
    // Opens the colour dialog by a right click on the swatch, sets a colour and accepts or
    // cancels. Shift switches from the background to the text colour, yet the dialog is expected
    // to start from the background either way.
    const auto pick = [&](const QColor& color, Qt::KeyboardModifiers modifiers, bool chosen = true) {
        const WhenModal dialog("", [&](QWidget& shown) {
            auto& colors = dynamic_cast<QColorDialog&>(shown);
            EXPECT_EQ(colors.currentColor(), ColorFromStored(context.colors.legend.looseRow.background));
            colors.setCurrentColor(color);
            chosen ? colors.accept() : colors.reject();
        });
        ClickAt(swatch, {5, 5}, modifiers, Qt::RightButton);
        Rest();
    };
    pick(QColor(10, 200, 30), {});
    pick(QColor(200, 10, 30), Qt::ShiftModifier);
    // Cancelled, so both colours must still be those of the two picks before.
    pick(QColor(1, 2, 3), Qt::ShiftModifier | Qt::ControlModifier, false);
    const CellColors& loose = context.colors.legend.looseRow;
    EXPECT_EQ(ColorFromStored(loose.background), QColor(10, 200, 30));
    EXPECT_EQ(ColorFromStored(loose.text), QColor(200, 10, 30));
    // The choice is also written to the settings, background and text in separate sections. A
    // missing entry would read as 0 and not match.
    EXPECT_EQ(ColorFromStored(settings.ReadInteger("Colors_Default", "LooseRow", 0)), QColor(10, 200, 30));
    EXPECT_EQ(ColorFromStored(settings.ReadInteger("ColorsText_Default", "LooseRow", 0)), QColor(200, 10, 30));
    // Looks at row 35 while the focus was put on 34, so that colouring of the focused row cannot
    // influence the result.
    const CellStyle row = StyleOf(JobGrid(), 35, "colLLabel");
    EXPECT_EQ(row.background, QColor(10, 200, 30));
    EXPECT_EQ(row.text, QColor(200, 10, 30));
}

TEST_F(AidWindowsTest, ANoteShowsWhileTheMouseRestsOnItsLabelOnlyWithTheOption) {
    FocusLine("ID = 18");
    const WhenModal note("frmNote", [](QWidget& dialog) {
        Type("Bevel both ends");
        Click(dialog, "btnOK");
    });
    // Clicking the picture opens the note window for the focused line. The ASSERT below stops the
    // test if no note was stored, since then there would be nothing to show.
    ClickAt(Find(*window, "imgNote"), {5, 5});
    Rest();
    ASSERT_EQ(Connection(jobPath).Scalar("SELECT Note FROM Line WHERE ID = 18"), Value("Bevel both ends"));
    QWidget& box = Find(JobGrid(), "grbNotes");
    // Moved as a user moves it, by events to the window: a move of the desktop's pointer comes back later, and
    // moves that come back together are merged into one, which is dropped where the mouse already was.
    const auto restOn = [&](int line) {
        // Events go to the native window, so the cell's position is mapped from the grid to the
        // screen and back into window coordinates. The first move ends two pixels away, so that
        // the second is a real movement even if the mouse was already there.
        QWindow& shown = *window->windowHandle();
        const QPoint point =
            shown.mapFromGlobal(JobGrid().viewport()->mapToGlobal(PointOfCell(JobGrid(), line, "colLLabel")));
        QTest::mouseMove(&shown, point - QPoint(2, 2));
        QTest::mouseMove(&shown, point);
    };
    // A note that must not show has been given longer than the rest that shows one; on a busy machine the one that
    // shows may come later.
    const auto staysHidden = [&] {
        QTest::qWait(1300);
        return !box.isVisible();
    };
    // The option is still off: even a line that has a note must show nothing.
    restOn(18);
    EXPECT_TRUE(staysHidden());
    Choose(*window, "mnuOptionsHoverShowNote");
    Rest();
    restOn(18);
    // Waits for the box and goes on as soon as it appears, so a slow machine only makes the test
    // longer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }));
    Screenshot(*window, "listing_hover_note");
    EXPECT_EQ(dynamic_cast<QGroupBox&>(box).title(), "Label: M1, PipeSize: 4, Abbr: NF");
    EXPECT_EQ(TextOf(box, "MemoNotes"), "Bevel both ends");
    restOn(19);
    EXPECT_TRUE(staysHidden());
}

/// Pixels of ink in the rows from `top`, as many as the font rises, and the columns left of `right`.
int InkIn(const QImage& image, int top, int rows, int right) {
    // A pixel is ink when its grey value is below 128, so faint edges of smoothed letters do not
    // count. The rows and columns must lie inside the image, as pixel() has no valid result
    // outside it.
    int ink = 0;
    for (int y = top; y < top + rows; ++y) {
        for (int x = 0; x < right; ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    }
    return ink;
}

TEST_F(AidWindowsTest, AnOutletAtTheStartOfThePipeHasItsSizeShownWhole) {
    // Takes the first welded pipe longer than 5 feet, and its first outlet is put at the very
    // start. Text centred on that point would reach over the left edge and be cut off.
    const int line = Job().file.Scalar("SELECT ID FROM Line WHERE Welds AND Feet > 5").ToInt();
    const int first = Job().file.Scalar("SELECT MIN(ID) FROM Outlets WHERE LineID = ?", {line}).ToInt();
    Job().file.Execute("UPDATE Outlets SET Running = '0', Orien = '1', Size = '1.25' WHERE ID = ?", {first});
    // The outlet was changed directly in the file, so the listing has to query its data again
    // before the sketch can show it.
    Choose(*window, "mnuOptionsRequerydata");
    FocusLine("ID = " + QString::number(line));
    QWidget& sketch = Find(*window, "frmWeldSketch");
    const QWidget& drawing = Find(sketch, "imgSketch");
    const QImage shown = sketch.grab(drawing.geometry()).toImage();
    Screenshot(sketch, "frmWeldSketch_outlet_at_start");

    // The comparison needs the same letters as the sketch: bold, 11 pixels high and drawn with
    // antialiasing. If the sketch changes its font, this has to change with it, or the ink will
    // differ.
    QFont font = sketch.font();
    font.setBold(true);
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    // Asks for the size as the sketch words it, since that may not be the stored 1.25.
    const QString size = SketchOfCurrentLine(Job()).outlets.at(0).size;
    QImage alone(200, metrics.height(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter painter(&alone);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    // The baseline lies at the ascent, so the letters fill the rows counted from 0, and starting
    // at 20 leaves room on the left.
    painter.drawText(20, metrics.ascent(), size);
    painter.end();

    // Wide enough for the whole size but no further, so that ink belonging to later parts of the
    // drawing stays out of the count.
    const int right = metrics.horizontalAdvance(size) + 20;
    // Without this, a size that drew nothing would let the comparison below pass with 0 on both
    // sides.
    ASSERT_GT(InkIn(alone, 0, metrics.ascent(), alone.width()), 0);
    // The row, 42 above the middle of the drawing, is where the size is expected, so it is tied to
    // the sketch's layout. Less ink than in the text drawn alone means that part of the size was
    // cut off.
    EXPECT_EQ(InkIn(shown, drawing.height() / 2 - 42, metrics.ascent(), right),
              InkIn(alone, 0, metrics.ascent(), alone.width()))
        << size.toStdString();
}

TEST_F(AidWindowsTest, NonStockWordsAreLookedUpAndAnEarlierEntryIsNeverChanged) {
    OpenMaterialTable asked;
    context.windows.Provide<OpenMaterialTable>([&](const OpenMaterialTable& request) { asked = request; });
    // Puts two lines into the earlier entry, so the search has to choose between them.
    SaveNonStock(Job(), "3 CAP\r\n12 TEE GAL", true);
    Click(*window, "btnNonStock");
    Rest();
    Click(*window, "btnViewPrev");
    Rest();
    QWidget& previous = Find(*window, "frmNonStockPrev");
    Click(previous, "btnAbbrFind");
    // The search takes the last line, splits off its quantity of 12 and asks for available items
    // only.
    EXPECT_EQ(std::tuple(asked.search, asked.qty, asked.onlyAvailable), std::tuple("TEE GAL", 12, true));
    // Typing into the earlier entry must have no effect on the file, which is read only after the
    // listing has closed.
    TypeInto(previous, "MemoNonStockPrev", "scribble");
    handle->Close();
    EXPECT_EQ(Connection(jobPath).Scalar("SELECT NonStockPrev FROM JobHeader").ToText(), "3 CAP\r\n12 TEE GAL");
}

TEST_F(AidWindowsTest, NonStockTextIsKeptWhenTheListingClosesUnderIt) {
    Click(*window, "btnNonStock");
    Rest();
    QWidget& nonStock = Find(*window, "frmNonStock");
    TypeInto(nonStock, "MemoNonStock", "12 TEE GAL");
    Screenshot(nonStock, "frmNonStock");
    Click(nonStock, "btnPreview");
    EXPECT_TRUE(FileExists(folder.Path("Mill & Co_NonStock.pdf")));
    // The non-stock window is still open and its text has not been saved by any button. Closing
    // the listing has to store it first.
    handle->Close();
    const Row header = Connection(jobPath).ReadTable("JobHeader").at(0);
    // The text has to arrive in all three columns, including the one for the earlier entry.
    for (const auto& column : {JobHeader::NonStock, JobHeader::NonStockPrev, JobHeader::NonStockLarge})
        EXPECT_EQ(header[column], "12 TEE GAL");
}

TEST_F(AidWindowsTest, NonStockPrintGoesToTheDefaultPrinterWithoutAskingFromTheWindowAndItsViews) {
    // A real print server is needed to see what gets printed. Where it cannot be started the test
    // is skipped and does not fail.
    CupsServer cups;
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    SaveNonStock(Job(), "12 TEE GAL", true);
    int asked = 0;
    QTimer dialogs;
    // A print dialog would hold up the click that opened it for good. The timer keeps firing while
    // such a dialog is open, counts it and dismisses it, so the mistake shows as a wrong count and
    // not as a test that hangs.
    dialogs.callOnTimeout([&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++asked;
            dialog->reject();
        }
    });
    dialogs.start(20);
    Click(*window, "btnNonStock");
    Rest();
    QWidget& nonStock = Find(*window, "frmNonStock");
    Click(nonStock, "btnViewPrev");
    Rest();
    // The view of earlier entries is looked up inside the non-stock window, so it must be open
    // before the loop begins.
    for (QWidget* from : {&nonStock, &Find(nonStock, "frmNonStockPrev")}) {
        SCOPED_TRACE(from->objectName().toStdString());
        // Removes the output of the pass before, so that a second print that never came cannot be
        // mistaken for the first.
        QFile::remove(cups.OutputPath());
        Click(*from, "btnPrint");
        Rest();
        EXPECT_EQ(asked, 0);
        WriteFileBytes(folder.Path("Printed.pdf"), cups.Printed());
        // The trailing "-" sends the text to standard output, from where it is compared.
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Printed.pdf"), "-"}}).output;
        EXPECT_THAT(text, HasText("Non Stock Report"));
        EXPECT_THAT(text, HasText("12 TEE GAL"));
    }
    // Printing goes straight to the printer: the PDF that the preview writes beside the job must
    // not appear.
    EXPECT_FALSE(FileExists(folder.Path("Mill & Co_NonStock.pdf")));
}

}  // namespace

}  // namespace korvel
