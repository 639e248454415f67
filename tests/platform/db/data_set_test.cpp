/*
 * Tests DataSet, a cursor over query rows that can be edited, by comparing its rows in memory with
 * what the file holds. In key order the Line table starts with the quantities 3 1 2 4 5, and the
 * set sorts them by Qty into 1 2 3 4 5. Shown lists the set's own rows, while InFile reads through
 * a second connection and so sees only what was committed. Moving the cursor posts a pending edit,
 * and a Transaction that ends without Commit undoes both the file and the rows.
 */
#include <optional>

#include "kit/failing_writes.h"
#include "shop_file.h"

namespace korvel {
namespace {

// Writes down one word for a notice, so that a test can compare both the notices and their order.
struct Notices : DataSetObserver {
    void OnRowChanged(RowId) override { heard << "changed"; }
    void OnRowAppended(RowId) override { heard << "appended"; }
    void OnRowDeleted(RowId) override { heard << "deleted"; }
    void OnCursorMoved() override { heard << "moved"; }
    void OnReset() override { heard << "reset"; }
    // Empties the list as well, so the next call tells only what came since.
    QString Take() { return std::exchange(heard, {}).join(' '); }
    QStringList heard;
};

class DataSetTest : public ShopFile {
protected:
    static QString Shown(const DataSet& set) {
        QStringList quantities;
        for (int position = 0; position < set.RecordCount(); ++position)
            quantities << set.RowAt(position).Get(Qty).ToText();
        return quantities.join(' ');
    }
    QString InFile() {
        Connection other(path);
        return Listed(other, "SELECT Qty FROM Line");
    }

    // Must stand before lines, which is built on it.
    Connection job{path};
    DataSet lines{job, "SELECT * FROM Line ORDER BY Qty"};
};

TEST_F(DataSetTest, KeepsItsRowsAndOrderUntilRequeried) {
    const RowId first = lines.CurrentId();
    lines.Set(Qty, 9);
    // Next posts the 9 before it moves, so the Delete that follows removes only the row with 2.
    lines.Next();
    lines.Delete();
    EXPECT_EQ(lines[Qty], 3) << "deleting lands on the next row";
    lines.Append().Set(Qty, 0);
    const RowId added = lines.CurrentId();
    lines.Post();
    // Post reads back the key that the file gave to the new row.
    EXPECT_EQ(lines[ID], 6);
    EXPECT_EQ(Shown(lines), "9 3 4 5 0");

    // Only now does ORDER BY count again: 9 3 4 5 0 becomes 0 3 4 5 9. Row ids outlive the new
    // query, so the cursor stays on the added row, and the first row is found again at position 4.
    lines.Requery();
    EXPECT_EQ(Shown(lines), "0 3 4 5 9");
    EXPECT_EQ(lines.CurrentId(), added);
    EXPECT_EQ(lines.IdAt(4), first);
    EXPECT_EQ(lines.CommandText(), "SELECT * FROM Line ORDER BY Qty");
}

TEST_F(DataSetTest, ShiftsNumbersInTheFileTheRowsAndTheIndexAndTellsOfEachRow) {
    // This search makes the set index Qty, so the search after the shift shows whether the index
    // followed.
    ASSERT_TRUE(lines.Find({Qty}, {4}));
    Notices notices;
    lines.AddObserver(&notices);
    // Adds 1 to the quantities from 4 upwards: 4 and 5 become 5 and 6, which makes two notices.
    lines.Shift(Qty, 4, 1);
    lines.RemoveObserver(&notices);
    EXPECT_EQ(notices.Take(), "changed changed");
    EXPECT_FALSE(lines.Find({Qty}, {4}));
    const QString shifted = Shown(lines);
    lines.Requery();
    EXPECT_EQ(Shown(lines), shifted);
}

TEST_F(DataSetTest, TellsOfAShiftOnceWhereTheObserverTakesTheRowsTogetherAndNotAtAllWhenNoneMoved) {
    // Taking the rows together replaces the two separate notices that the plain Notices heard in
    // the test before.
    struct Renumbering : Notices {
        void OnRowsRenumbered(ColumnName column, std::span<const RowId> ids, int) override {
            heard << QString("%1 of %2").arg(column == Qty ? "Qty" : "another column").arg(ids.size());
        }
    } notices;
    lines.AddObserver(&notices);
    lines.Shift(Qty, 4, 1);
    // The largest quantity is now 6, so no row is moved and no notice comes.
    lines.Shift(Qty, 9, 1);
    lines.RemoveObserver(&notices);
    EXPECT_EQ(notices.Take(), "Qty of 2");
}

TEST_F(DataSetTest, UndoesAShiftOfRowsThatItForgotSince) {
    {
        Transaction transaction(job);
        lines.Shift(Qty, 4, 1);
        job.Execute("DELETE FROM Line WHERE Qty = 6");
        // The shifted last row, now 6, is gone from both the file and the set when the transaction
        // ends without Commit. Undoing the shift must still bring it back as 5.
        lines.Forget(lines.IdAt(lines.RecordCount() - 1));
    }
    EXPECT_EQ(Shown(lines), "1 2 3 4 5");
    EXPECT_EQ(InFile(), "3 1 2 4 5");
}

TEST_F(DataSetTest, AShiftThatTheFileRefusesLeavesTheRowsAndTheIndexAsTheyWere) {
    ASSERT_TRUE(lines.Find({Qty}, {4}));
    // 6 is looked for because the old 5 would have become 6; finding it would mean that the index
    // ran ahead of the file.
    const auto unchanged = [&] {
        EXPECT_EQ(Shown(lines), "1 2 3 4 5");
        EXPECT_EQ(InFile(), "3 1 2 4 5");
        EXPECT_TRUE(lines.Find({Qty}, {4}) && !lines.Find({Qty}, {6}));
    };
    // After the failures the last run succeeds, so the lines below see the shift done exactly
    // once.
    FailEachWrite({.run = [&] { lines.Shift(Qty, 4, 1); }, .check = unchanged});
    EXPECT_EQ(Shown(lines), "1 2 3 5 6");
    EXPECT_EQ(InFile(), "3 1 2 5 6");
}

TEST_F(DataSetTest, ReadsAgainWhatAStatementChangedInPlaceWithoutWritingAndForgetsADeletedRow) {
    ASSERT_TRUE(lines.Find({Qty}, {4}));
    const RowId second = lines.IdAt(1);
    // Position 2 holds the quantity 3, a row that neither of the statements touches.
    lines.MoveTo(2);
    lines.Set(Qty, 7);  // the user is typing in another row
    job.Execute("UPDATE Line SET Qty = 40 WHERE Qty = 4");
    job.Execute("INSERT INTO Line (Abbr, Qty) VALUES ('NEW', 8)");
    Notices notices;
    lines.AddObserver(&notices);
    // The row with 40 is one the set already has, so it is changed in its place; the row with 8 is
    // new and goes to the end.
    EXPECT_EQ(lines.Reread("SELECT * FROM Line WHERE Qty IN (40, 8)"), 2);
    EXPECT_EQ(notices.Take(), "changed appended");
    EXPECT_EQ(lines.IdAt(1), second) << "the row keeps its place and its id";
    EXPECT_TRUE(lines.Find({Qty}, {40}));
    EXPECT_FALSE(lines.Find({Qty}, {4}));
    EXPECT_EQ(lines[Qty], 7) << "what is being typed stays";
    lines.Cancel();

    job.Execute("DELETE FROM Line WHERE Qty = 8");
    // The row with 8 was the last one in the set. Forget drops it from the rows without touching
    // the file, where it is already deleted.
    lines.Forget(lines.IdAt(lines.RecordCount() - 1));
    lines.RemoveObserver(&notices);
    const QString shown = Shown(lines);
    lines.Requery();
    EXPECT_EQ(Shown(lines).split(' ').size(), shown.split(' ').size());
    EXPECT_THROW(lines.Reread("SELECT ID FROM Line"), DatabaseError) << "only rows of its own columns";
}

TEST_F(DataSetTest, StopsAtBothEndsAndEditsAnEmptyQuery) {
    int count = 0;
    for (lines.First(); !lines.Eof(); lines.Next())
        ++count;
    EXPECT_EQ(count, 5);
    // Going past the end leaves the cursor on the last row, so its values can still be read.
    EXPECT_EQ(lines[Qty], 5);
    // A position after the last row gives an empty row and not an error.
    EXPECT_TRUE(lines.RowAt(5).IsNull(Qty));
    for (lines.Last(); !lines.Bof(); lines.Prior())
        --count;
    EXPECT_EQ(count, 0);

    lines.Reopen("SELECT Abbr, Qty FROM Line WHERE Qty > ?", {100});
    EXPECT_TRUE(lines.Bof() && lines.Eof() && lines.Get(Qty).IsNull());
    // With no rows to edit, Edit starts a new one.
    lines.Edit().Set(Abbr, "PLUG");
    lines.Edit();
    lines.Post();
    // Post has read back the column's default of 1, so this writes 1 + 6 = 7. The row was added
    // once and then updated, which is why the file ends with a single 7.
    lines.Set(Qty, lines[Qty] + 6);
    lines.Post();
    EXPECT_EQ(InFile(), "3 1 2 4 5 7");
}

TEST_F(DataSetTest, TheHandlerRewritesCancelsOrRefusesARow) {
    // The handler may change the row before it is written; returning false drops the edit, and an
    // exception refuses it but keeps it open.
    lines.beforePost = [&](Row& line) {
        if (line[Qty] < 0)
            throw Error("Bad quantity");
        line.Set(Abbr, line[Abbr].toUpper());
        return line[Qty] != 0;
    };
    // Even an edit that changes nothing goes through the handler.
    lines.Edit();
    lines.Post();
    EXPECT_EQ(Listed(job, "SELECT Abbr FROM Line WHERE ID = 2"), "ELL");

    lines.Append().Set(Qty, 0);
    lines.Post();
    // The new row was dropped, and the cursor is back where it was before Append.
    EXPECT_EQ(lines.Position(), 0);
    lines.Set(Qty, -1);
    // Next has to post first. As that is refused, the cursor stays, the row still shows -1, and
    // Stored still gives the 1 from before the edit.
    EXPECT_THROW(lines.Next(), Error);
    EXPECT_EQ(lines[Qty], -1);
    EXPECT_EQ(lines.Stored()[Qty], 1);
    lines.Cancel();
    EXPECT_EQ(Shown(lines), "1 2 3 4 5");
    EXPECT_EQ(InFile(), "3 1 2 4 5");
}

TEST_F(DataSetTest, LocatesTheFirstMatchAndFollowsEveryChange) {
    // Letter case and trailing spaces do not count: "tee" finds "Tee ". ID 3 comes before ID 1
    // because the set is in the order of Qty.
    ASSERT_TRUE(lines.Locate(Abbr, "tee"));
    EXPECT_EQ(lines[ID], 3);
    // A search without a match leaves the cursor where it was.
    EXPECT_FALSE(lines.Locate(Qty, 2.5));
    EXPECT_EQ(lines[ID], 3);
    // An empty text and Null are different keys and lead to different rows.
    EXPECT_EQ((*lines.Find({Abbr, Size}, {"CAP", ""}))[ID], 4);
    EXPECT_EQ((*lines.Find({Abbr, Size}, {"CAP", Value()}))[ID], 5);
    EXPECT_EQ((*lines.Find({"Inches", Size}, {0.1, 1.5}))[ID], 3);

    // After these steps the set holds cap, CAP, TEE and CAP: the edited row is posted by Last, and
    // the row with 5 is deleted. The index must have followed all three kinds of change.
    lines.Set(Abbr, "CAP");
    lines.Update(lines.IdAt(0), [](Row& line) { line.Set(Abbr, "cap"); });
    lines.Last();
    lines.Delete();
    EXPECT_THAT(lines.FindAll({Abbr}, {"CAP"}), testing::ElementsAre(lines.IdAt(0), lines.IdAt(1), lines.IdAt(3)));
    EXPECT_THAT(lines.FindAll({Abbr}, {"TEE"}), testing::ElementsAre(lines.IdAt(2)));

    const Rows rows = job.ReadTable("Line");
    // The index hands out pointers into rows, so rows must live at least as long and must not be
    // rearranged.
    const RowIndex byAbbr(rows, {Abbr});
    EXPECT_THAT(byAbbr.All({"Cap "}), testing::ElementsAre(&rows[1], &rows[2], &rows[3]));
    EXPECT_EQ(byAbbr.First({"ELL"}), nullptr);
}

TEST_F(DataSetTest, TellsOfOneRowAtATimeUnlessQuiet) {
    Notices notices;
    lines.AddObserver(&notices);
    lines.Set(Qty, 7);
    lines.Next();
    // Set gives the first notice, the posting done by Next the second, and the move itself the
    // third.
    EXPECT_EQ(notices.Take(), "changed changed moved");
    lines.Append();
    lines.Cancel();
    EXPECT_EQ(notices.Take(), "appended moved deleted moved");
    {
        // While quiet lives the set is silent, and at the end of the block one reset stands for
        // both deletions.
        const DataSet::Quiet quiet(lines);
        lines.Delete();
        lines.Delete();
    }
    EXPECT_EQ(notices.Take(), "reset");
    lines.RemoveObserver(&notices);
}

TEST_F(DataSetTest, ReconnectedItReadsAndWritesThroughTheNewConnectionAndKeepsItsObservers) {
    Notices notices;
    lines.AddObserver(&notices);
    lines.Set(Qty, 8);
    std::optional<Connection> reopened(std::in_place, path);
    // The set reads its rows again through the new connection, so the unposted 8 is lost, but its
    // observers stay registered.
    lines.Reconnect(*reopened);
    EXPECT_EQ(&lines.Database(), &*reopened);
    EXPECT_FALSE(lines.IsEditing()) << "the pending edit is dropped";
    EXPECT_EQ(Shown(lines), "1 2 3 4 5");
    EXPECT_TRUE(notices.Take().endsWith("reset"));
    lines.Set(Qty, 9);
    lines.Post();
    Connection other(path);
    EXPECT_EQ(Listed(other, "SELECT Qty FROM Line ORDER BY Qty"), "2 3 4 5 9");
    lines.RemoveObserver(&notices);
}

TEST_F(DataSetTest, AJoinWritesOnlyToItsEditTable) {
    const QString join = "SELECT * FROM Line, Kinds WHERE Line.Abbr = Kinds.Abbr";
    // The last argument names the table that edits go to. Qty belongs to Line, so the 99 is not
    // written to the file.
    DataSet kinds(job, join, {}, "kinds");
    kinds.Set("Kind", "Malleable");
    // Both tables have an Abbr, so the column is named with its table.
    kinds.Set("Kinds.Abbr", "T");
    kinds.Set(Qty, 99);
    kinds.Post();
    EXPECT_EQ(Listed(job, "SELECT Abbr & Kind FROM Kinds"), "TMalleable ELL  Ductile");
    EXPECT_EQ(InFile(), "3 1 2 4 5");

    DataSet unnamed(job, join);
    // The row can be changed in memory; only posting is refused, as no edit table was named.
    unnamed.Set(Qty, 99);
    EXPECT_THROW(unnamed.Post(), ReadOnlyError);
}

TEST_F(DataSetTest, ARowDeletedByAnotherUserIsReported) {
    lines.Set(Qty, 8);
    Connection(path).Execute("DELETE FROM Line WHERE ID = 2");
    EXPECT_THROW(lines.Post(), RowGoneError);
    // The edit stays open after the error, so what the user typed is not lost.
    EXPECT_TRUE(lines.IsEditing());
}

TEST_F(DataSetTest, IsStaleOnlyOnceAnotherUserWroteUntilRequeried) {
    lines.Set(Qty, 8);
    lines.Post();
    // Goes past the set but through its own connection, and so does not make it stale.
    job.Execute("UPDATE Line SET Qty = 7 WHERE ID = 3");
    EXPECT_FALSE(lines.IsStale()) << "its own connection's writes";
    Connection(path).Execute("UPDATE Line SET Qty = 6 WHERE ID = 4");
    EXPECT_TRUE(lines.IsStale());
    lines.Requery();
    EXPECT_FALSE(lines.IsStale());
}

TEST_F(DataSetTest, AnInnerRollbackKeepsTheOuterWorkAndTheUsersEdit) {
    Transaction outer(job);
    lines.Set(Qty, 10);
    lines.Next();
    // This edit is still open when the inner transaction starts, and must outlive its rollback.
    lines.Set(Qty, 20);
    {
        Transaction inner(job);
        lines.Update(lines.CurrentId(), [](Row& line) { line.Set(Abbr, "PLUG"); });
        lines.Update(lines.IdAt(4), [](Row& line) { line.Set(Qty, 50); });
        // The update also shows in the row that is being edited, beside the unposted 20.
        EXPECT_EQ(lines[Abbr], "PLUG");
    }
    // The rollback takes back PLUG and the 50 but leaves the 20 in the open edit, which Post then
    // writes as part of the outer transaction.
    EXPECT_EQ(lines[Abbr], "Tee ");
    lines.Post();
    outer.Commit();
    EXPECT_EQ(Shown(lines), "10 20 3 4 5");
    EXPECT_EQ(InFile(), "3 10 20 4 5");
}

TEST_F(DataSetTest, AnUndoneCommandPutsBackARowThatItPostedAgainUnchanged) {
    {
        Transaction transaction(job);
        lines.Set(Qty, 10);
        lines.Post();
        // The second Post and the Update leave the row at 10. Undoing them must lead back to 1,
        // the value from before the transaction, and not to the 10 found by the later steps.
        lines.Edit();
        lines.Post();
        lines.Update(lines.CurrentId(), [](Row& line) { line.Set(Qty, 10); });
    }
    EXPECT_EQ(Shown(lines), "1 2 3 4 5");
    EXPECT_EQ(InFile(), "3 1 2 4 5");
    EXPECT_TRUE(lines.Find({Qty}, {1}) && !lines.Find({Qty}, {10}));
}

TEST_F(DataSetTest, ACommandHappensWholeOrNotAtAllWhicheverWriteFails) {
    const auto command = [&] {
        Transaction transaction(job);
        // The command runs again after a failure, so it looks for its row anew and does not rely
        // on where the cursor was left.
        lines.Locate(Qty, 1);
        lines.Set(Qty, 10);
        lines.Next();
        lines.Delete();
        lines.Append().Set(Qty, 6);
        lines.Requery();
        lines.Delete();
        transaction.Commit();
    };
    const auto nothingChanged = [&] {
        // An edit begun inside the transaction goes away with it, unlike one that was open before.
        EXPECT_FALSE(lines.IsEditing());
        EXPECT_EQ(Shown(lines), "1 2 3 4 5");
        EXPECT_EQ(InFile(), "3 1 2 4 5");
        EXPECT_TRUE(lines.Find({Qty}, {2}) && !lines.Find({Qty}, {10}));
    };
    EXPECT_EQ(FailEachWrite({.run = command, .check = nothingChanged}), 5);
    // Listed by key: ID 2 has become 10, the rows with 3 and 2 are deleted, and the added 6 comes
    // last.
    EXPECT_EQ(InFile(), "10 4 5 6");
}

TEST_F(DataSetTest, RowsCopyBetweenFilesByColumnName) {
    Connection work(kInMemory);
    // The columns have another order, letter case and type than in the job. Weight is not in the
    // job at all and takes its default of 2.5, and TEXT(2) cuts CAP to CA.
    work.Execute("CREATE TABLE Line (Weight DOUBLE DEFAULT 2.5, qty TEXT(4), ID COUNTER, ABBR TEXT(2))");
    Rows copies = job.Query("SELECT * FROM Line WHERE ID > 3");
    // A key set by hand is kept, while the other row gets a new one, 1 instead of 4. InsertAll
    // writes that number back into copies.
    copies[1].Set(ID, 40);
    work.InsertAll("Line", copies);
    Row row = work.NewRow("Line");
    // The list names the columns to leave out, so Qty stays empty. The key is not taken over
    // either: the new row gets 41, the number after 40.
    row.CopyFrom(lines.Current(), {Qty});
    work.Insert("Line", row);
    EXPECT_EQ(copies[0][ID], 1);
    EXPECT_EQ(Listed(work, "SELECT ID & Abbr & Qty & '/' & Weight FROM Line"), "1CA4/2.5 40CA5/2.5 41el/2.5");

    Row kind = job.ReadTable("Kinds").back();
    kind.Set("Kind", "Steel");
    job.Update("Kinds", kind);
    EXPECT_EQ(Listed(job, "SELECT Kind FROM Kinds"), "Cast Steel");
}

TEST_F(DataSetTest, SeesAColumnThatAnotherUserAdded) {
    // Asked before the column exists, so that an answer remembered from here would be caught at
    // the end.
    EXPECT_FALSE(job.HasColumn("Line", "Branch3"));
    const auto version = job.DataVersion();
    Connection(path).Execute("ALTER TABLE Line ADD COLUMN Branch3 YESNO DEFAULT True");
    EXPECT_NE(job.DataVersion(), version);
    lines.Requery();
    // The rows that were there before get the column's default, and the name is found although it
    // begins with a small letter here.
    EXPECT_TRUE(lines.Get(QString("branch%1").arg(3)) == true);
    EXPECT_TRUE(job.HasColumn("Line", "Branch3"));
}

}  // namespace
}  // namespace korvel
