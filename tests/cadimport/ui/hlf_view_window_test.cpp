/*
 * Drives the HLF viewer through its controls and compares what its grids show with what reaches
 * the user's file and a converted job. The viewer edits a copy; the user's file takes the changes
 * when the viewer closes, and a conversion can be pointed at the copy through the request's
 * workingCopy. Each test begins with a fresh sample file in its own folder, and the tests share
 * only what the fixture gives them. Expected prompts must be set before the step that raises them,
 * and a file must be altered before the viewer that is to show the alteration is opened.
 */
#include "cadimport/ui/hlf_view_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include "cadimport/hlf/hlf_import.h"
#include "cadimport/hlf/hlf_view.h"
#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "cadimport/ui/htj_edit_window.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/select_file.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class HlfViewWindowTest : public testing::Test, protected Shop {
protected:
    // The sample is written into the test's own folder, so a test may alter, spoil or replace it
    // without touching the shipped example.
    HlfViewWindowTest() {
        context.roles.adminMode = true;
        folder.Write("Src\\Sample.HLF", ReadFileBytes(ShippedFolder() + "examples\\Sample.HLF"));
    }

    Grid& Summary(QWidget& viewer) { return Find<Grid>(viewer, "grdSummary"); }

    // Joins four columns of each summary row with single blanks and keeps empty parts. A pipe
    // without a translation therefore ends in a blank, "Line DYNA 1 ", and a hanger, which has no
    // size, has two blanks in the middle, "Hanger 1  HRR".
    QStringList Rows(QWidget& viewer) {
        const QStringList types = ColumnTexts(Summary(viewer), "Type"),
                          pipes = ColumnTexts(Summary(viewer), "PipeType"),
                          sizes = ColumnTexts(Summary(viewer), "Diameter"),
                          abbrs = ColumnTexts(Summary(viewer), "Abbr");
        QStringList rows;
        for (qsizetype i = 0; i < types.size(); ++i)
            rows << types[i] + " " + pipes[i] + " " + sizes[i] + " " + abbrs[i];
        return rows;
    }

    // This initialiser runs before the constructor's body, so it only forms the path; the file
    // itself is written in the body.
    const QString source = folder.Path("Src\\Sample.HLF");

    /// The viewer of the source file, on the screen; none when it could not open.
    std::unique_ptr<QWidget> OpenViewer() {
        // The caller owns the viewer, and much depends on when it lets go of it, because the end
        // of the viewer is also the moment at which its changes go to the user's file.
        std::unique_ptr<QWidget> viewer = ShowHlfView(db, source, nullptr);
        if (viewer)
            ShowActive(*viewer);
        return viewer;
    }
};

TEST_F(HlfViewWindowTest, ThePipeTypeThatTheTranslationLacksIsTranslatedOnceTheEditorAddsIt) {
    // The editor adds the missing pipe type, as a user would on its Pipe page.
    std::unique_ptr<ToolWindow> editor;
    // The window is kept in a variable outside the handler because it has to outlive the call, as
    // a real editor stays open after the request has returned. The variable is declared before the
    // viewer, so it is also destroyed after it.
    context.windows.Provide<EditHtjPipes>([&](const EditHtjPipes&) {
        editor = std::make_unique<ToolWindow>("frmHTJedit", "HTJ editor");
        ShowActive(*editor);
        // The connection ends with the handler, so the new pipe type is in the translation file
        // and the file is released before the viewer reads it again.
        Connection htj(context.folders.htjFolder + context.folders.htjFileName);
        htj.Execute(
            "INSERT INTO PipeAbbr (HLFabbr, Nomenclature, abbr, Finish) VALUES ('DYNA', 'Dyna', 'PDXL21', "
            "'Black')");
        // This flag is how the editor tells the viewer that its translations are out of date.
        // Nothing in this test lowers it, so finding it down further on shows that the viewer has
        // taken the change.
        context.flags.htjPipeChanged = true;
        return true;
    });
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(TextOf(*viewer, "lblGridTitle"), "Summary");
    EXPECT_EQ(TextOf(*viewer, "lblFile"), LocalPath(source)) << "the heading names the file as the desktop does";
    EXPECT_THAT(Rows(*viewer), ElementsAre("Line DYNA 1 ", "Line SCH40 1 PD4021", "Line SCH40 1-1/4 PD4021",
                                           "Main SCH10 4 PD1021", "Hanger 1  HRR", "Hanger 2  HBR"));
    EXPECT_TRUE(IsWholeAndReadable(*viewer));
    EXPECT_TRUE(CanSee(*viewer, "imgMinimize")) << "the viewer can be put aside while the dialog converts";
    Screenshot(*viewer, "hlf_view");

    Click(*viewer, "btnHtjView");
    // The editor was made the active window, so the viewer is brought back to the front before its
    // rows are read, as when the user returns to it.
    ShowActive(*viewer);
    Settle();
    EXPECT_EQ(Rows(*viewer).at(0), "Line DYNA 1 PDXL21");
    EXPECT_FALSE(context.flags.htjPipeChanged);

    Click(*viewer, "chkAllFields");
    EXPECT_EQ(TextOf(*viewer, "lblGridTitle"), "Hlf view");
    EXPECT_TRUE(CanSee(*viewer, "grdLineData"));
    Click(*viewer, "rdoMain");
    EXPECT_TRUE(CanSee(*viewer, "grdMainData"));
    EXPECT_FALSE(CanSee(*viewer, "grdSummary"));
}

TEST_F(HlfViewWindowTest, APipeTypeChangeGoesToTheCopyThatTheImportReads) {
    std::unique_ptr<HlfWorkingCopy> copy = HlfWorkingCopy::Open(context, source);
    ASSERT_TRUE(copy);
    // The last argument limits the change to pipes of size 4. The five mains of the sample are all
    // of that size, so all five rows become SCH40G.
    ASSERT_TRUE(ChangeHlfPipeType(context, copy->File(), "MainData", "SCH10", "SCH40G", QString("4")));
    // No line holds the type NONE, and without a size the call looks at every size. Finding
    // nothing to change still counts as success.
    EXPECT_TRUE(ChangeHlfPipeType(context, copy->File(), "LineData", "NONE", "SCH40"));
    EXPECT_EQ(copy->File().Query("SELECT * FROM MainData WHERE PipeType = 'SCH40G'").size(), 5u);
    EXPECT_EQ(copy->File().Query("SELECT * FROM LineData WHERE PipeType = 'SCH10'").size(), 0u);
    // The user's file is left as it was while the viewer is open.
    EXPECT_EQ(Connection(source, OpenMode::ReadOnly).Query("SELECT * FROM MainData WHERE PipeType = 'SCH10'").size(),
              5u);

    prompts.Allow("");
    PromptingHost host{context, {}};
    // The request still names the user's file, while workingCopy leads the import to the copy.
    // SCH40G was written to the copy alone, so the finish Galvanized of main M2 at the end can
    // only have come from there.
    const ConvertRequest request{.type = SourceType::Hlf,
                                 .jobFolder = folder.Path(),
                                 .jobName = "CLINIC",
                                 .sourceFolder = folder.Path("Src\\"),
                                 .sourceName = "Sample.HLF",
                                 .workingCopy = [&](const QString&) { return copy->Path(); }};
    ASSERT_TRUE(ConvertToJob(db, request, host, {.reader = HlfImport}).done);
    Connection job(folder.Path("CLINIC.job"), OpenMode::ReadOnly);
    const auto main = job.QueryFirst("SELECT * FROM Line WHERE Label = 'M2'");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->Trimmed(Line::PipeFinish), "Galvanized");
}

TEST_F(HlfViewWindowTest, ChoosingAnotherPipeTypeInTheSummaryMovesThoseRows) {
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    // Row 1 is the lines' DYNA pipe of size 1.
    prompts.Expect("Change HLF Pipe Type of DYNA to SCH40 for only size 1 in Line section?", Answer::No);
    ClickCell(Summary(*viewer), 1, "PipeType");
    // The answer No does not drop the change; it lifts the limit to size 1. DYNA occurs in that
    // size alone, so its line joins the row "Line SCH40 1" and the summary shrinks from six rows
    // to five.
    Type("SCH40{Enter}");
    Drain();
    Settle();
    EXPECT_THAT(Rows(*viewer), ElementsAre("Line SCH40 1 PD4021", "Line SCH40 1-1/4 PD4021", "Main SCH10 4 PD1021",
                                           "Hanger 1  HRR", "Hanger 2  HBR"));
}

// A pipe type chosen again asks nothing, a cancelled change puts the old one back, and Abort drops a change unmade.
TEST_F(HlfViewWindowTest, NothingChangesForTheSamePipeTypeACancelOrAnAbort) {
    // Reads the user's file and not the viewer's copy. The order by section and reference number
    // has to match the order of the line grid, because the same list is later compared with that
    // grid's column.
    const auto lineTypes = [&] {
        QStringList types;
        for (const Row& row :
             Connection(source, OpenMode::ReadOnly).Query("SELECT PipeType FROM LineData ORDER BY SectionID, RefNum"))
            types << row.Trimmed("PipeType");
        return types;
    };
    const QStringList before = lineTypes();
    const QStringList summary = {"Line DYNA 1 ",        "Line SCH40 1 PD4021", "Line SCH40 1-1/4 PD4021",
                                 "Main SCH10 4 PD1021", "Hanger 1  HRR",       "Hanger 2  HBR"};
    {
        // The block ends the viewer's life before the file is read for the last time. A change
        // kept by mistake would reach the file only when the viewer closes, so a look while it is
        // open would prove nothing.
        std::unique_ptr<QWidget> viewer = OpenViewer();
        ASSERT_TRUE(viewer);
        ASSERT_THAT(Rows(*viewer), testing::ElementsAreArray(summary));
        ClickCell(Summary(*viewer), 1, "PipeType");
        // No prompt is expected yet, so entering the type that the row already has must pass
        // without a question. The question is expected only from the next entry on.
        Type("DYNA{Enter}");
        Drain();
        Settle();
        prompts.Expect("Change HLF Pipe Type of DYNA to SCH40 for only size 1 in Line section?", Answer::Cancel);
        ClickCell(Summary(*viewer), 1, "PipeType");
        Type("SCH40{Enter}");
        Drain();
        Settle();
        prompts.Verify();
        EXPECT_THAT(Rows(*viewer), testing::ElementsAreArray(summary));

        Click(*viewer, "chkAllFields");
        Click(*viewer, "rdoLine");
        Choose(*viewer, "mnuPipeTypeLineData");
        // Which entry is taken does not matter, as the change is dropped. A choice has to be made,
        // though, or Abort would have nothing to throw away.
        Find<QComboBox>(*viewer, "cbxNewPipeType").setCurrentIndex(1);
        Click(*viewer, "btnAbortChange");
        EXPECT_FALSE(CanSee(*viewer, "pnlChangePipeType"));
        EXPECT_TRUE(CanUse(*viewer, "grdLineData"));
        EXPECT_THAT(ColumnTexts(Find<Grid>(*viewer, "grdLineData"), "PipeType"), testing::ElementsAreArray(before));
    }
    EXPECT_EQ(lineTypes(), before) << "the file as it was";
}

TEST_F(HlfViewWindowTest, APipeTypeChosenInTheSummaryReachesEveryRowItShowsThoughSomeHoldBlanks) {
    {
        // The connection is closed at the end of the block, so the altered rows are in the file
        // before the viewer takes its copy.
        Connection file(source);
        const std::pair<int, const char*> padded[] = {{2, " SCH40"}, {3, "\tSCH40"}};
        for (const auto& [refNum, pipeType] : padded)
            file.Execute("UPDATE LineData SET PipeType = ? WHERE SectionID = '1' AND RefNum = ?",
                         {Value(pipeType), Value(refNum)});
        file.Execute("UPDATE LineData SET Diameter = ' 1' WHERE SectionID = '1' AND RefNum = 4");
    }
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    // The rows are grouped by the stored text but shown trimmed. Type and size are stored here as
    // "SCH40" and "1", " SCH40" and "1", a tab before SCH40 and "1", and "SCH40" and " 1", which
    // gives four groups that read the same.
    ASSERT_EQ(Rows(*viewer).count("Line SCH40 1 PD4021"), 4);
    prompts.Expect("Change HLF Pipe Type of SCH40 to SCH40G for only size 1 in Line section?", Answer::Yes);
    ClickCell(Summary(*viewer), 2, "PipeType");
    // Yes keeps the change to size 1, so the line of 1-1/4 stays SCH40. The change goes by trimmed
    // texts and reaches all four spellings, not just that of the clicked row.
    Type("SCH40G{Enter}");
    Drain();
    Settle();
    // The size " 1" is still a spelling of its own.
    EXPECT_THAT(Rows(*viewer),
                ElementsAre("Line DYNA 1 ", "Line SCH40 1-1/4 PD4021", "Line SCH40G 1 PD4021", "Line SCH40G 1 PD4021",
                            "Main SCH10 4 PD1021", "Hanger 1  HRR", "Hanger 2  HBR"));
    Click(*viewer, "chkAllFields");
    EXPECT_THAT(ColumnTexts(Find<Grid>(*viewer, "grdLineData"), "PipeType"),
                ElementsAre("SCH40G", "SCH40G", "SCH40G", "SCH40G", "SCH40", "DYNA"));
}

TEST_F(HlfViewWindowTest, ThePipeTypesOfTheMainsChangeApartFromTheLines) {
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    Click(*viewer, "chkAllFields");
    Click(*viewer, "rdoMisc");
    // The command for the mains' pipe type is off while the miscellaneous rows are shown and can
    // be used once rdoMain is chosen, so the order of these clicks matters.
    EXPECT_FALSE(CanUse(*viewer, "mnuPipeTypeMainData"));
    Click(*viewer, "rdoMain");
    Choose(*viewer, "mnuPipeTypeMainData");
    EXPECT_EQ(TextOf(*viewer, "lblApplicable"), "Applicable to : Main Data");
    // The grid is locked while the panel is open, so no row can be edited under a change that is
    // still being chosen. Both Proceed and Abort have to free it again.
    EXPECT_FALSE(CanUse(*viewer, "grdMainData"));
    auto& current = Find<QComboBox>(*viewer, "cbxCurrentPipeType");
    auto& next = Find<QComboBox>(*viewer, "cbxNewPipeType");
    EXPECT_EQ(current.currentText(), "SCH10");
    EXPECT_TRUE(IsWholeAndReadable(*viewer));
    Screenshot(*viewer, "hlf_view_change");
    // The entry is found by the data kept with it and not by the text shown. If the list lacked
    // the type, findData would give -1 and the box would be left without a choice.
    next.setCurrentIndex(next.findData("SCH40"));
    Click(*viewer, "btnProceed");
    EXPECT_FALSE(CanSee(*viewer, "pnlChangePipeType"));
    EXPECT_TRUE(CanUse(*viewer, "grdMainData"));
    EXPECT_THAT(ColumnTexts(Find<Grid>(*viewer, "grdMainData"), "PipeType"),
                ElementsAre("SCH40", "SCH40", "SCH40", "SCH40", "SCH40"));
    // The line grid is read although the mains are on show. Its five SCH40 rows and one DYNA row
    // must be as they were, since the command covers one table at a time.
    EXPECT_THAT(ColumnTexts(Find<Grid>(*viewer, "grdLineData"), "PipeType"),
                ElementsAre("SCH40", "SCH40", "SCH40", "SCH40", "SCH40", "DYNA"));
}

TEST_F(HlfViewWindowTest, TheEditorOpensBesideTheViewerAndClosesWithIt) {
    // The editor has to be registered before the button is clicked, because the viewer opens it by
    // a request through the window directory and does not create it itself.
    ProvideHtjEditor(db);
    prompts.Allow("");
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    // High enough that the tall editor fits below on a screen of 720 lines.
    viewer->move(60, 40);
    Click(*viewer, "btnHtjView");
    // The editor is looked up afresh at each call and no pointer to it is kept, since it may have
    // been closed or destroyed in between. A hidden window counts as none.
    const auto editor = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmHTJedit" && window->isVisible())
                return window;
        // The cast gives both returns the type QWidget*; with a bare nullptr the lambda's return
        // type could not be deduced.
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_TRUE(editor());
    // 30 pixels above and left, as far as the screen lets the wide editor go.
    EXPECT_EQ(editor()->y(), 10);
    EXPECT_LE(editor()->x(), 30);
    // It belongs to the viewer, or the import dialog under the viewer would block it.
    EXPECT_EQ(editor()->parentWidget(), viewer.get());
    EXPECT_TRUE(context.flags.translationEditorOpen);

    // Closing the viewer closes the editor, which saves its edits and frees the import menus.
    Click(*viewer, "btnHtjView");
    ShowActive(*viewer);
    // ShowHlfView returns a plain QWidget. The cast to a reference throws if the window is no
    // ToolWindow, so a wrong type cannot pass unnoticed as a null pointer would.
    ASSERT_TRUE(dynamic_cast<ToolWindow&>(*viewer).Finish(Answer::Cancel));
    Settle();
    EXPECT_FALSE(editor());
    EXPECT_FALSE(context.flags.translationEditorOpen);

    // A viewer freed with its editor still open takes the editor along; the next one opens anew.
    viewer = ShowHlfView(db, source, nullptr);
    ShowActive(*viewer);
    Click(*viewer, "btnHtjView");
    ASSERT_TRUE(editor());
    // Here the viewer is destroyed without Finish. The editor is its child, so Qt deletes it along
    // with the viewer.
    viewer.reset();
    EXPECT_FALSE(editor());
    // The request to close arrives when the editor has already been destroyed. It must not reach
    // for the old window, and the next click has to build a new one.
    context.windows.Open(CloseHtjEditor{});
    viewer = ShowHlfView(db, source, nullptr);
    ShowActive(*viewer);
    Click(*viewer, "btnHtjView");
    EXPECT_TRUE(editor());
}

TEST_F(HlfViewWindowTest, TheLinesShowTheirFittingSizesTrimmedAndTakeEditsInCapitals) {
    Connection(source).Execute("UPDATE LineData SET FitSizes = '  1x1   ' WHERE ID = 1");
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    Click(*viewer, "chkAllFields");
    Grid& lines = Find<Grid>(*viewer, "grdLineData");
    EXPECT_EQ(ColumnTexts(lines, "FitSizes").at(0), "1x1");
    ClickCell(lines, 1, "PipeType");
    Type("dyna{Enter}");
    // The edit is posted so that it is in the copy before a second connection reads it; until then
    // it may exist only in the grid.
    lines.Post();
    // The change is looked for in the viewer's copy, because the user's file does not have it
    // until the viewer closes.
    const QString copy = HlfViewCopyOf(viewer.get(), source);
    EXPECT_EQ(Connection(copy, OpenMode::ReadOnly).Scalar("SELECT PipeType FROM LineData WHERE ID = 1").ToText(),
              "DYNA");
}

TEST_F(HlfViewWindowTest, AFileThatCannotBeReadIsNotShown) {
    // The file exists but holds plain text, so the opening fails on the content and not on the
    // path. The user is told and the caller gets a null pointer.
    folder.Write("Src\\Sample.HLF", "no database");
    prompts.Expect("Unable to open file:");
    EXPECT_FALSE(ShowHlfView(db, source, nullptr));
}

TEST_F(HlfViewWindowTest, TheUsersFileTakesTheViewersChangesWhenItClosesUnlessAnotherProgramChangedItMeanwhile) {
    const auto changeTheMains = [&](QWidget& viewer, const QString& to) {
        ShowActive(viewer);
        Click(viewer, "chkAllFields");
        Click(viewer, "rdoMain");
        Choose(viewer, "mnuPipeTypeMainData");
        auto& next = Find<QComboBox>(viewer, "cbxNewPipeType");
        next.setCurrentIndex(next.findData(to));
        Click(viewer, "btnProceed");
    };
    // DISTINCT makes the list show whether the mains agree: one entry means that all have the same
    // type, while a change written in part would give two.
    const auto mainPipeTypes = [&] {
        QStringList types;
        for (const Row& row : Connection(source, OpenMode::ReadOnly).Query("SELECT DISTINCT PipeType FROM MainData"))
            types << row.Trimmed("PipeType");
        return types;
    };

    // Looked at and closed, the file is not written.
    const QByteArray before = ReadFileBytes(source);
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(dynamic_cast<ToolWindow&>(*viewer).Finish(Answer::Cancel));
    // The bytes are compared and not the rows, since even a rewrite with the same content would
    // count as writing the file.
    EXPECT_EQ(ReadFileBytes(source), before);

    // The new viewer is built before the assignment destroys the old one. The old one has already
    // been finished, so it has nothing left to write.
    viewer = ShowHlfView(db, source, nullptr);
    ASSERT_TRUE(viewer);
    changeTheMains(*viewer, "SCH40");
    EXPECT_THAT(mainPipeTypes(), ElementsAre("SCH10"));
    ASSERT_TRUE(dynamic_cast<ToolWindow&>(*viewer).Finish(Answer::Cancel));
    EXPECT_THAT(mainPipeTypes(), ElementsAre("SCH40"));
    // The DYNA line must still be there, as a change in the mains may not cost the other tables
    // their rows when the file is written back.
    EXPECT_TRUE(Connection(source, OpenMode::ReadOnly).Query("SELECT * FROM LineData WHERE PipeType = 'DYNA'").size());

    // A later conversion of the file, with the viewer gone, takes the pipe chosen there.
    prompts.Allow("");
    PromptingHost host{context, {}};
    const ConvertRequest request{.type = SourceType::Hlf,
                                 .jobFolder = folder.Path(),
                                 .jobName = "CLINIC",
                                 .sourceFolder = folder.Path("Src\\"),
                                 .sourceName = "Sample.HLF"};
    // This request has no workingCopy, so the import reads the user's file. M2 is now SCH40, which
    // translates to PD4021; the SCH10 it had before would give PD1021.
    ASSERT_TRUE(ConvertToJob(db, request, host, {.reader = HlfImport}).done);
    EXPECT_EQ(Connection(folder.Path("CLINIC.job"), OpenMode::ReadOnly)
                  .Scalar("SELECT PipeCode FROM Line WHERE Label = 'M2'")
                  .ToText(),
              "PD4021");

    // What the design program saved meanwhile is kept.
    viewer = ShowHlfView(db, source, nullptr);
    ASSERT_TRUE(viewer);
    changeTheMains(*viewer, "SCH40G");
    // The file changes after the viewer has made its own edit, so both sides now differ from what
    // was opened. The outside change wins: the result is SCH80 and not SCH40G.
    Connection(source).Execute("UPDATE MainData SET PipeType = 'SCH80'");
    prompts.Expect("which another program changed while it was viewed.\r\nThe file was left as it was");
    // Destroying the viewer without Finish also goes through the write back, so the prompt has to
    // be expected before this line.
    viewer.reset();
    EXPECT_THAT(mainPipeTypes(), ElementsAre("SCH80"));
}

TEST_F(HlfViewWindowTest, TheUsersFileIsLeftWholeWhenTheViewersChangesCannotBeWritten) {
    const QByteArray before = ReadFileBytes(source);
    const auto mainPipeTypes = [&] {
        QStringList types;
        for (const Row& row : Connection(source, OpenMode::ReadOnly).Query("SELECT DISTINCT PipeType FROM MainData"))
            types << row.Trimmed("PipeType");
        return types;
    };
    bool escaped = false;  // The desktop tells the user of an error that leaves the window.
    // The file, the prompts and the flag are put back before each round, so that a round is judged
    // by its own failure and not by what an earlier one left.
    FailEachWrite({.prepare =
                       [&] {
                           folder.Write("Src\\Sample.HLF", before);
                           prompts.shown.clear();
                           escaped = false;
                       },
                   .run =
                       [&] {
                           prompts.Allow("");
                           // The flag is raised before the call and lowered after it, so it stays
                           // up only when an exception leaves ShowHlfView. Setting it in a handler
                           // would mean catching the exception here.
                           escaped = true;
                           std::unique_ptr<QWidget> viewer = ShowHlfView(db, source, nullptr);
                           escaped = false;
                           if (!viewer)
                               return;
                           ShowActive(*viewer);
                           Click(*viewer, "chkAllFields");
                           Click(*viewer, "rdoMain");
                           Choose(*viewer, "mnuPipeTypeMainData");
                           auto& next = Find<QComboBox>(*viewer, "cbxNewPipeType");
                           next.setCurrentIndex(next.findData("SCH40"));
                           Click(*viewer, "btnProceed");
                           dynamic_cast<ToolWindow&>(*viewer).Finish(Answer::Cancel);
                       },
                   .check =
                       [&] {
                           // The file as it was or with the change, never part of it; a change that it did not take
                           // is told of.
                           EXPECT_EQ(Connection(source, OpenMode::ReadOnly).Query("SELECT * FROM LineData").size(), 6u);
                           const QStringList types = mainPipeTypes();
                           EXPECT_TRUE(types == QStringList{"SCH10"} || types == QStringList{"SCH40"})
                               << types.join(", ").toStdString();
                           // An unchanged file is accepted only when the user learned of the
                           // failure, either by a prompt or by the exception that left the
                           // opening.
                           if (types == QStringList{"SCH10"}) {
                               EXPECT_TRUE(escaped || !prompts.shown.empty());
                           }
                       }});
    // The last round is expected to go through. Without this look, a viewer that never wrote
    // anything but always complained would pass the rounds above.
    EXPECT_THAT(mainPipeTypes(), ElementsAre("SCH40"));
}

TEST_F(HlfViewWindowTest, AConversionWhileTheViewerIsOpenReadsTheFileAsItStandsUnlessTheViewerChangedIt) {
    prompts.Allow("", Answer::Yes);
    PromptingHost host{context, {}};
    // Declared before the lambda, which refers to it and asks at each conversion for the copy of
    // whichever viewer is open then.
    std::unique_ptr<QWidget> viewer;
    const auto mainPipe = [&] {
        const ConvertRequest request{
            .type = SourceType::Hlf,
            .jobFolder = folder.Path(),
            .jobName = "CLINIC",
            .sourceFolder = folder.Path("Src\\"),
            .sourceName = "Sample.HLF",
            .workingCopy = [&](const QString& path) { return HlfViewCopyOf(viewer.get(), path); }};
        EXPECT_TRUE(ConvertToJob(db, request, host, {.reader = HlfImport}).done);
        return Connection(folder.Path("CLINIC.job"), OpenMode::ReadOnly)
            .Scalar("SELECT PipeCode FROM Line WHERE Label = 'M2'")
            .ToText();
    };
    viewer = ShowHlfView(db, source, nullptr);
    ASSERT_TRUE(viewer);
    ShowActive(*viewer);
    // Only looked at, the viewer leaves the conversion to what the design program saved meanwhile.
    Connection(source).Execute("UPDATE MainData SET PipeType = 'SCH40'");
    // SCH40 translates to PD4021. It was written to the user's file after the viewer had opened,
    // so the viewer's copy still held SCH10 and would have given PD1021.
    EXPECT_EQ(mainPipe(), "PD4021");
    viewer.reset();

    // What the user changed in the viewer is what is converted.
    viewer = ShowHlfView(db, source, nullptr);
    ASSERT_TRUE(viewer);
    ShowActive(*viewer);
    Click(*viewer, "chkAllFields");
    Click(*viewer, "rdoMain");
    Choose(*viewer, "mnuPipeTypeMainData");
    auto& next = Find<QComboBox>(*viewer, "cbxNewPipeType");
    // The user's file holds SCH40 by now, so SCH10 is a real change. The viewer is still open and
    // has written nothing back, so PD1021 can only come from its copy.
    next.setCurrentIndex(next.findData("SCH10"));
    Click(*viewer, "btnProceed");
    EXPECT_EQ(mainPipe(), "PD1021");
}

// A file of an older HydraList lacks some of the columns: the grid shows those it has.
TEST_F(HlfViewWindowTest, AColumnThatTheFileLacksIsLeftOutOfItsGrid) {
    Connection(source).ExecuteNative("ALTER TABLE MainData DROP COLUMN RunDim");
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    Click(*viewer, "chkAllFields");
    Click(*viewer, "rdoMain");
    Grid& mains = Find<Grid>(*viewer, "grdMainData");
    QStringList fields;
    // The names are taken from the fields of the visible columns, so the test does not depend on
    // captions. The missing column must be gone from the layout while the five rows are still
    // shown.
    for (const GridColumn* column : mains.Level().VisibleColumns())
        fields << column->field.Name();
    EXPECT_FALSE(fields.contains("RunDim"));
    EXPECT_EQ(fields.back(), "Extra1");
    EXPECT_THAT(ColumnTexts(mains, "PipeType"), ElementsAre("SCH10", "SCH10", "SCH10", "SCH10", "SCH10"));
}

// The viewer's size is kept as it closes, but not the size of a minimised viewer, which would open tiny next time.
TEST_F(HlfViewWindowTest, AMinimisedViewerKeepsTheSizeItLastHad) {
    // A known size is stored before the viewer opens, so a size written while it is minimised
    // would show as a difference from 800 by 500.
    context.settings.WriteInteger("HlfViewSettings", "Width", 800);
    context.settings.WriteInteger("HlfViewSettings", "Height", 500);
    {
        std::unique_ptr<QWidget> viewer = OpenViewer();
        ASSERT_TRUE(viewer);
        viewer->showMinimized();
        Settle();
        ASSERT_TRUE(viewer->isMinimized());
        viewer->close();
        Settle();
    }
    EXPECT_EQ(context.settings.ReadInteger("HlfViewSettings", "Width", 0), 800);
    EXPECT_EQ(context.settings.ReadInteger("HlfViewSettings", "Height", 0), 500);
    {
        std::unique_ptr<QWidget> viewer = OpenViewer();
        ASSERT_TRUE(viewer);
        // The counterpart to the block above: a viewer closed at its normal size must store it, or
        // the test would also pass if no size were ever kept.
        viewer->resize(900, 600);
        Settle();
        Click(*viewer, "imgClose");
        Settle();
    }
    EXPECT_EQ(context.settings.ReadInteger("HlfViewSettings", "Width", 0), 900);
    EXPECT_EQ(context.settings.ReadInteger("HlfViewSettings", "Height", 0), 600);
}

TEST_F(HlfViewWindowTest, BackOnTheSummaryTheRowsShowTheirEditsAndAnotherTranslationFileTranslatesThem) {
    // A second translation file, in which the lines' pipe becomes another catalogue pipe.
    const QString other = folder.Path("Other.htj");
    // The copy is made while the folders still name the first translation file, because the
    // handler below changes them when a file is selected.
    CopyFileSafely(context.folders.htjFolder + context.folders.htjFileName, other);
    Connection(other).Execute("UPDATE PipeAbbr SET abbr = 'PDXL21' WHERE HLFabbr = 'SCH40'");
    // Answers the request in place of the file dialog. It sets folder and name as a real choice
    // would, and the viewer then has to read both again.
    context.windows.Provide<SelectFile>([&](const SelectFile& request) {
        EXPECT_EQ(request.caption, "HTJ Selection");
        context.folders.htjFolder = folder.Path();
        context.folders.htjFileName = "Other.htj";
        return SelectFile::Result{.answer = Answer::Ok};
    });
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);

    // Branch line 2A, the last row of the lines, is put on the pipe of the others.
    Click(*viewer, "chkAllFields");
    Grid& lines = Find<Grid>(*viewer, "grdLineData");
    // The sixth line is the one of type DYNA. Typed in small letters, it is stored as SCH40 and
    // joins the row "Line SCH40 1", which leaves five summary rows.
    ClickCell(lines, 6, "PipeType");
    Type("sch40{Enter}");
    Click(*viewer, "chkAllFields");
    EXPECT_EQ(TextOf(*viewer, "lblGridTitle"), "Summary");
    EXPECT_THAT(Rows(*viewer), ElementsAre("Line SCH40 1 PD4021", "Line SCH40 1-1/4 PD4021", "Main SCH10 4 PD1021",
                                           "Hanger 1  HRR", "Hanger 2  HBR"));

    Click(*viewer, "btnHtjSelect");
    EXPECT_EQ(TextOf(*viewer, "lblCurrentHtj"), LocalPath(other));
    EXPECT_EQ(context.settings.ReadString("HTJSettings", "HTJFile"), "Other.htj");
    // Only SCH40 was altered in the second file, so its two rows turn to PDXL21 while the main
    // keeps PD1021. The edit made before the switch is kept as well.
    EXPECT_THAT(Rows(*viewer), ElementsAre("Line SCH40 1 PDXL21", "Line SCH40 1-1/4 PDXL21", "Main SCH10 4 PD1021",
                                           "Hanger 1  HRR", "Hanger 2  HBR"));
}

TEST_F(HlfViewWindowTest, WithoutItsTranslationFileTheViewerShowsOnlyTheRowsAndWithoutATableNothing) {
    context.folders.htjFileName = "Missing.htj";
    prompts.Expect("Unable to open HTJ file:");
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(TextOf(*viewer, "lblCurrentHtj").endsWith("Missing.htj   is unavailable"));
    // The summary depends on the translation file. Without one the viewer is fixed on the view of
    // all fields, so the box is checked and cannot be cleared.
    EXPECT_TRUE(Find<QCheckBox>(*viewer, "chkAllFields").isChecked());
    EXPECT_FALSE(CanUse(*viewer, "chkAllFields"));
    EXPECT_TRUE(CanSee(*viewer, "grdLineData"));
    viewer.reset();

    // The first viewer is gone before the table is dropped, so the next opening starts from the
    // altered file. A missing table is refused outright, unlike a missing translation.
    Connection(source).Execute("DROP TABLE HangerData");
    prompts.Expect("This HLF file has problems and can not be viewed.");
    EXPECT_FALSE(ShowHlfView(db, source, nullptr));
}

// A kind of pipe or hanger found both centre to centre and cut to length says so in both columns; a main is always cut.
TEST_F(HlfViewWindowTest, TheSummaryTellsWhichDimensionsEachPipeAndHangerIsGivenIn) {
    {
        Connection hlf(source);
        // All SCH40 lines of size 1 become CC, so that row says True/False. The added hanger
        // shares code 1 with one that is cut to length, so its row says True in both columns.
        hlf.Execute("UPDATE LineData SET DimType = 'CC' WHERE PipeType = 'SCH40' AND Diameter = '1'");
        hlf.Execute("INSERT INTO HangerData (SectionID, RefNum, Quan, Code, DimType) VALUES ('H1', 3, '1', '1', 'CC')");
    }
    std::unique_ptr<QWidget> viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    const QStringList rows = Rows(*viewer), cc = ColumnTexts(Summary(*viewer), "CC"),
                      cl = ColumnTexts(Summary(*viewer), "CL");
    QStringList flags;
    // The first three words name the row and the flags follow. A hanger has an empty third word,
    // so "Hanger 1  HRR" becomes "Hanger 1 " and then "Hanger 1  True/True", with two blanks.
    for (qsizetype i = 0; i < rows.size(); ++i)
        flags << rows[i].section(' ', 0, 2) + " " + cc.value(i) + "/" + cl.value(i);
    EXPECT_THAT(flags, ElementsAre("Line DYNA 1 False/True", "Line SCH40 1 True/False", "Line SCH40 1-1/4 False/True",
                                   "Main SCH10 4 False/True", "Hanger 1  True/True", "Hanger 2  False/True"));
}

}  // namespace
}  // namespace korvel
