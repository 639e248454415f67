/*
 * Drives cell editing in a live grid with simulated keys and clicks, then checks the result at
 * three depths: the text in the editor, the value in the dataset's current row and the value in
 * the file. A cell's text goes to the dataset when the cell is left, and the row goes to the file
 * when it is left or posted, so the choice between `lines.Get` and `Saved` decides which step a
 * test proves. The fixture makes its own database and window for each test, so edits and changed
 * column settings do not carry over.
 */
#include <QLineEdit>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWindow>

#include "listing_grid.h"
#include "platform/system/error.h"
#include "platform/system/messages.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/message_pump.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using GridEntry = ListingGrid;

TEST_F(GridEntry, TypesALineAcrossItsCellsAndSavesItWhenLeft) {
    GoToLine(12);
    // Each column treats its text differently: "g" is completed to GG from the list, "main-one" is
    // put in capitals and cut to the six characters of the Label field, and the mask drops the x
    // from "4x.5". Enter and Tab both move one column on.
    Type("7{Enter}g{Enter}main-one{Enter}18{Tab}4x.5{Enter}");
    EXPECT_EQ(FocusedCell(grid), "12 colLAbbr");
    // Five cells are filled in, but the row has not been left, so the file still holds the old
    // quantity.
    EXPECT_EQ(Saved(12, "Qty"), "4");

    // Right goes on to the Marked box, the space ticks it, and Down leaves the row, which is what
    // writes all the cells together.
    Type("{Right} {Down}");
    EXPECT_EQ(FocusedCell(grid), "13 colLMarked");
    const QStringList saved{Saved(12, "Qty"), Saved(12, "EndOp"), Saved(12, "Label"), Saved(12, "Feet"),
                            Saved(12, "sInch")};
    EXPECT_THAT(saved, ElementsAre("7", "GG", "MAIN-O", "18", "4.5"));
    EXPECT_EQ(job.Scalar("SELECT ID FROM Line WHERE Marked").ToInt(), 12);
}

TEST_F(GridEntry, EscapeTakesBackTheCellAndThenTheRow) {
    GoToLine(12);
    // The 7 has reached the dataset because Enter left that cell; "zz" is still only in the
    // editor, so the first Escape has just that to take back.
    Type("7{Enter}{Enter}zz{Esc}");
    EXPECT_EQ(lines.Get("Label").ToText(), "L2");
    EXPECT_EQ(lines.Get("Qty").ToInt(), 7);
    Type("{Esc}");
    EXPECT_EQ(lines.Get("Qty").ToInt(), 4);
    EXPECT_FALSE(lines.IsEditing());
}

TEST_F(GridEntry, PickingFromAListTellsTheColumnInOrderAndMovesOnOnlyOnce) {
    QStringList heard;
    GridColumn& endOp = lineView.Column("colLEndOp");
    endOp.initPopup = [&] { heard << "popup"; };
    // Streaming into the list gives back the list, which is not empty by then, so this records the
    // text and accepts it in one expression.
    endOp.validate = [&](QString& text) { return !(heard << "validate " + text).isEmpty(); };
    // By the time the list closes, the dataset must already hold the picked value. The handler
    // moves the focus itself, and the final check on colLLabel shows that the Enter that picked
    // the entry does not move it a second column.
    endOp.closeUp = [&](bool taken) {
        heard << (taken ? "taken " : "left ") + lines.Get("EndOp").ToText();
        grid.Focus().MoveByColumns(taken ? 1 : 0);
    };
    // Swallows Escape at the view, yet the open list must still close on it, as "left TT" shows.
    lineView.events.keyDown = [](const GridKey& key) { return key.key == Qt::Key_Escape; };
    GoToLine(12, "colLEndOp");

    // The first opening is abandoned, so no validation is heard and TT stays. The second steps
    // from TT to TG and takes it.
    Type("{F4}{Down}{Esc}{Alt+Down}{Down}{Enter}");
    EXPECT_THAT(heard, ElementsAre("popup", "left TT", "popup", "validate TG", "taken TG"));
    EXPECT_EQ(FocusedCell(grid), "12 colLLabel");
}

TEST_F(GridEntry, ValidationRewritesOrRefusesAndARefusedCellKeepsTheFocus) {
    // The text is passed by reference, so a validator can rewrite it as well as refuse it: "8."
    // becomes "8" and is accepted, while "14" fails the limit of 12.
    lineView.Column("colLsInch").validate = [](QString& text) {
        if (text.endsWith('.'))
            text.chop(1);
        return text.toDouble() < 12;
    };
    GoToLine(12, "colLsInch");
    // Enter, Tab, Down and a click on another row are four ways out of the cell, and a refusal has
    // to block them all.
    Type("14{Enter}{Tab}{Down}");
    ClickCell(grid, 13, "colLQty");
    EXPECT_EQ(FocusedCell(grid), "12 colLsInch");
    EXPECT_FALSE(grid.Post());
    // The refused text never got as far as the dataset, so the row is not even being edited.
    EXPECT_FALSE(lines.IsEditing());

    Type("8.{Down}");
    EXPECT_EQ(Saved(12, "sInch"), "8");
}

TEST_F(GridEntry, NothingTypedIsLostWhenItCannotBeStored) {
    int errors = 0;
    // Counts the errors that reach the application's handler, since an exception thrown while a
    // key is handled does not come back to the test.
    const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    GoToLine(12);
    // Qty is a whole number, so "x" cannot be converted. The editor has to keep it for the user to
    // correct.
    Type("x{Enter}");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(grid.Editor().Widget()->text(), "x");

    // Now the cell's value is fine but storing the row fails, so Down must not leave the row.
    lines.beforePost = [](Row&) -> bool { throw Error("The share is gone"); };
    Type("{Backspace}9{Down}");
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(FocusedCell(grid), "12 colLQty");

    lines.beforePost = {};
    // Nothing is typed again here: the 9 from the failed attempt is still in the row and is stored
    // once posting works.
    Type("{Down}");
    EXPECT_EQ(Saved(12, "Qty"), "9");
}

TEST_F(GridEntry, AStoredValueBeyondTheMaskStandsButTypingKeepsToIt) {
    int errors = 0;
    const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    // At most two digits may be typed, while the stored 100 has three. Opening and leaving the
    // cell must not check or cut the old value.
    lineView.Column("colLFeet").rules.mask = "[0-9]{0,2}";
    job.Execute("UPDATE Line SET Feet = 100 WHERE ID = 12");
    lines.Requery();
    GoToLine(12, "colLFeet");
    // The mask refuses the slash, so Enter leaves the cell with nothing changed.
    Type("/{Enter}");
    EXPECT_EQ(Saved(12, "Feet"), "100");
    GoToLine(12, "colLFeet");
    Type("7{Down}");
    EXPECT_EQ(Saved(12, "Feet"), "7");
    EXPECT_EQ(errors, 0);
}

TEST_F(GridEntry, HandlersSeeEachKeyOnceAndMaySwallowItInsideAnEditor) {
    QStringList heard;
    // Returning true swallows the key. The plus is stopped here and the asterisk in keyPress, so
    // only "ab" reaches the Label editor, where it is put in capitals.
    lineView.events.keyDown = [&](const GridKey& key) {
        heard << "down " + QKeySequence(key.key).toString();
        return key.character == '+';
    };
    lineView.events.keyPress = [&](const GridKey& key) { return key.character == '*'; };
    lineView.events.keyUp = [&](const GridKey& key) {
        // Enter moves the focus on the press, so its release is already heard in the next column,
        // colLFeet.
        if (key.key == Qt::Key_Return)
            heard << "up in " + grid.Focus().Column()->name;
        return false;
    };
    GoToLine(12, "colLLabel");
    Type("a+*{F7}b{Enter}");
    EXPECT_EQ(lines.Get("Label").ToText(), "AB");
    EXPECT_THAT(heard, ElementsAre("down A", "down +", "down *", "down F7", "down B", "down Return", "up in colLFeet"));
}

TEST_F(GridEntry, KeysTypedAheadFollowTheFocusThatAPostedCommandMoves) {
    MessageQueue queue;
    const MessagePump pump(queue);
    const auto alive = std::make_shared<int>();
    // The lines of the fixture use 1 to 3, so 11 and up put the new rows at the end of the group.
    int sortOrder = 10;
    lineView.events.keyDown = [&](const GridKey& key) {
        if (key.character != '+')
            return false;
        // The command runs later from the queue, not inside the key handler. `Settle` comes before
        // the move so that the grid has taken in the new row and the first column is that row's.
        queue.Post(alive, [&] {
            lines.Append().Set("PipeID", 1);
            lines.Set("SortOrder", ++sortOrder);
            lines.Post();
            grid.Settle();
            grid.Focus().MoveToFirstColumn();
        });
        return true;
    };
    GoToLine(13);

    for (const char letter : std::string("+5\rtg\ra1+6\rg\ra2+")) {
        const auto key = letter == '\r' ? Qt::Key_Return : static_cast<Qt::Key>(std::toupper(letter));
        QTest::sendKeyEvent(QTest::Press, window.windowHandle(), key, QString(letter), {});
    }
    // No key follows the last plus, so its command is still waiting and has to be run here. It
    // adds the empty sixth row.
    queue.Drain();
    EXPECT_THAT(ColumnTexts(grid, "colLQty"), ElementsAre("1", "4", "2", "5", "6", ""));
    EXPECT_THAT(ColumnTexts(grid, "colLEndOp"), ElementsAre("GG", "TT", "TT", "TG", "GG", ""));
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE Label IN ('A1', 'A2')").ToInt(), 2);
}

TEST_F(GridEntry, TypedTextOutlivesACommandThatRewritesOrRequeriesItsRow) {
    GoToLine(12, "colLLabel");
    Type("n");
    // The command changes the very field that is being typed in and then reads all rows afresh.
    // The open editor must keep its "N" and go on to "NEW".
    lines.Set("Label", "AUTO");
    lines.Requery();
    lines.Locate("ID", 12);
    Type("ew{Down}");
    EXPECT_EQ(Saved(12, "Label"), "NEW");

    Type("gone");
    lines.Delete();
    EXPECT_EQ(FocusedCell(grid), "12 colLLabel");
    EXPECT_FALSE(grid.Editor().IsOpen());
    EXPECT_EQ(Saved(21, "Label"), "B1");
}

TEST_F(GridEntry, LeavingForAnotherControlStoresTheCell) {
    auto* other = new QLineEdit(&window);
    other->show();
    // Leaving the grid does not by itself have to post the row; this handler does it, and the 9 is
    // in the file as soon as the other control has the focus.
    grid.exited = [&] { grid.Post(); };
    GoToLine(12);
    Type("9");
    other->setFocus();
    EXPECT_EQ(Saved(12, "Qty"), "9");
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(GridEntry, ColumnsAreHiddenAndReboundWhileShown) {
    lineView.Column("colLEndOp").visible = false;
    lineView.Column("colLLabel").focusable = false;
    // The column keeps its name but now shows and writes another field, so 15 must land in FeetCC
    // and leave Feet at 10.
    lineView.Column("colLFeet").field = "FeetCC";
    lineView.Band(2).visible = false;
    GoToLine(12);
    EXPECT_THAT(ColumnTexts(grid, "colLFeet"), ElementsAre("22", "11", "4"));

    // From Qty the first Enter skips the hidden EndOp and the unfocusable Label and lands on Feet.
    // With band 2 hidden, sInch is the last column: Enter stays there, while Tab goes on to the
    // next row.
    Type("{Enter}15{Enter}{Enter}");
    EXPECT_EQ(FocusedCell(grid), "12 colLsInch");
    Type("{Tab}");
    EXPECT_EQ(FocusedCell(grid), "13 colLQty");
    EXPECT_EQ(Saved(12, "FeetCC"), "15");
    EXPECT_EQ(Saved(12, "Feet"), "10");
}

TEST_F(GridEntry, TypingInAReadOnlyColumnSearches) {
    Type("{Right}g");
    EXPECT_EQ(FocusedCell(grid), "2 colPPipeDesc");
    // No description starts with "black q", so the q is dropped from the search and the t makes it
    // "black t", which fits "Black thin wall" and not "Black schedule 40".
    Type("{Backspace}black qt");
    EXPECT_EQ(FocusedCell(grid), "3 colPPipeDesc");
    EXPECT_FALSE(groups.IsEditing());
}

TEST_F(GridEntry, APickListLeavesEnterTabAndEscapeToItsDialog) {
    ToolWindow dialog("frmPick", "Pick a pipe");
    auto& list = *new Grid("grdPipes");
    // The list shares the fixture's `groups` dataset, so the row picked in the dialog can be read
    // from its cursor afterwards.
    list.AddLevel({.columns = {{.field = "PipeCode"}, {.field = "PipeDesc"}}, .options = kPickList}).Bind(&groups);
    // Answers Yes, unlike the OK button, so that a double click can be told from the default
    // button.
    list.Level().events.doubleClick = [&](const GridClick&) { dialog.Finish(Answer::Yes); };
    QPushButton* ok = dialog.NewAnswerButton("btnOK", "OK", Answer::Ok);
    dialog.SetBody(Stack({&list, ok}));
    dialog.SetDefaultButton(ok);
    // The dialog blocks in `ShowModal`, so the keys have to be typed from the callback that runs
    // once it is up. The same dialog is shown four times.
    const auto answerTo = [&](const std::function<void()>& work) {
        const WhenModal shown("frmPick", [&](QWidget&) {
            list.setFocus();
            work();
        });
        return dialog.ShowModal();
    };

    EXPECT_EQ(answerTo([&] {
                  Type("pg");
                  Screenshot(dialog, "grid-pick-list");
                  Type("{Enter}");
              }),
              Answer::Ok);
    EXPECT_EQ(groups.Get("ID").ToInt(), 2);
    EXPECT_EQ(answerTo([] { Type("{Tab}{Space}"); }), Answer::Ok);
    EXPECT_EQ(answerTo([] { Type("{Esc}"); }), Answer::Cancel);
    EXPECT_EQ(answerTo([&] { DoubleClickAt(*list.viewport(), PointOfCell(list, 3, "PipeDesc")); }), Answer::Yes);
    EXPECT_EQ(groups.Get("ID").ToInt(), 3);
}

TEST_F(GridEntry, ACellsHintIsItsOwnOrTheTextThatIsCutOff) {
    const auto hintAt = [&](const QString& column) {
        const QPoint point = PointOfCell(grid, 2, column);
        // Sends the tooltip event straight to the viewport, which avoids waiting for the mouse to
        // rest. The tip is turned back from HTML to plain text before it is compared.
        QHelpEvent resting(QEvent::ToolTip, point, grid.viewport()->mapToGlobal(point));
        QApplication::sendEvent(grid.viewport(), &resting);
        return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    };
    groupView.Column("colPPipeDesc").width = 60;
    // The "<b>" must come out as typed, which shows that a hint's text is not taken for markup.
    groupView.Column("colPPipeCode").hint = [](const Row& group) { return "<b> " + group.Trimmed("PipeCode"); };
    EXPECT_EQ(hintAt("colPPipeDesc"), "Galvanized schedule 10");
    EXPECT_EQ(hintAt("colPPipeCode"), "<b> PG1021");
    QToolTip::hideText();
}

}  // namespace
}  // namespace korvel
