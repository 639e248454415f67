/*
 * Runs the commands that add, copy, insert, clear and delete catalogue rows through a DataSet, and
 * checks both the file and the grid's own rows afterwards. The questions and notices a command
 * will raise are announced with prompts.Expect before it is called. Rows written directly through
 * the connection reach an open DataSet only after a Requery, so the order of edit, requery and
 * command matters. Two of the deletes are repeated with failing writes, to see that a delete that
 * breaks off leaves everything as it was.
 */
#include "catalogue/material/row_commands.h"

#include "catalogue/material/assignments.h"
#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "platform/db/data_set.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;

/// Two items of one family, the first with its bin, labour and pieces-per-hour rows.
class RowCommands : public ShopTest {
protected:
    void SetUp() override {
        // The links have different values, 3 and 11 to 15, so a copy that mixed two of them up
        // would be noticed. ListNo and ListNoOrig agree, which means the item starts out with
        // nothing to carry.
        EditCatalogue(R"(
            INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, ListNo, SortOrder)
                VALUES ('TEEX', 'TX', 'G', 'K', 'T', '77', '001', '1', '77-001-1-TX', 9999);
            INSERT INTO Matl (Abbr, CatNo, IDCatNo, GroupName, IDGroupName, Kind, IDKind, Type, IDType, IDAbbr,
                              PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, IDSize, Size1, ListNo, ListNoOrig,
                              SortOrder)
                VALUES ('TEEX', '05', 3, 'G', 11, 'K', 12, 'T', 13, 14, '77', '001', '1', 'TX', '9', '0020', 15, '2',
                        '77-001-1-TX-9-0020', '77-001-1-TX-9-0020', 9999);
            INSERT INTO BinLoc (ListNo) VALUES ('77-001-1-TX-9-0020');
            INSERT INTO PPH (ListNo) VALUES ('77-001-1-TX-9-0020');
            INSERT INTO LaborCost (ListNo) VALUES ('77-001-1-TX-9-0020'))");
        // The set was opened when the fixture was constructed, before these rows existed.
        items.Requery();
    }

    int Count(const QString& sql) { return file.Scalar(sql).ToInt(); }

    // Has to stand before items, which is built from it: members are initialised in the order they
    // are declared.
    Connection& file = *db.Files().matl;
    DataSet items{file, "SELECT * FROM Matl WHERE Abbr = 'TEEX' ORDER BY ListNo, ID"};
    MaterialMarks marks;
};

TEST_F(RowCommands, ACopiedItemKeepsTheLinksSoThatRenamesReachIt) {
    const int id = AddRecord(db, prompts, items, "Matl", Matl::Abbr, {.copy = true}, marks);
    const Row& added = items.Current();
    EXPECT_EQ(items[Column<int>("ID")], id);
    for (const auto& [column, value] : {std::pair(Matl::IDGroupName, 11), std::pair(Matl::IDKind, 12),
                                        std::pair(Matl::IDType, 13), std::pair(Matl::IDCatNo, 3)})
        EXPECT_EQ(added.Get(column).ToInt(), value) << column.Name().toStdString();
    // The copy keeps the codes of group, kind, type and abbreviation. Finish 9 and size 0020 are
    // not taken over and show as padding zeros.
    EXPECT_EQ(added.Trimmed(Matl::ListNo), "77-001-1-TX-0-0000");
    EXPECT_EQ(items.Position(), 0) << "in its place by number, before the item of 77-001-1-TX-9-0020";
    EXPECT_EQ(added.Trimmed(Matl::SortOrder), "9999");
    EXPECT_TRUE(marks.listNosChanged);
}

TEST_F(RowCommands, DeletingAnItemTakesItsSideRowsUnlessAnotherIsFiledUnderItsNumber) {
    prompts.Expect("remove item TEEX: 2", Answer::Yes);
    // Puts a second item and a second bin row under the same number, so the delete must take one
    // bin row and leave the other for TEEY.
    file.Execute("INSERT INTO Matl (Abbr, ListNo, ListNoOrig) VALUES ('TEEY', '77-001-1-TX-9-0020', '')");
    file.Execute("INSERT INTO BinLoc (ListNo) VALUES ('77-001-1-TX-9-0020')");
    items.Requery();
    EXPECT_TRUE(DeleteRecord(db, prompts, items, "matl", ItemText(items.Current()), marks).row);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BinLoc WHERE ListNo = '77-001-1-TX-9-0020'"), 1) << "shared: one stays";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX'"), 0);

    file.Execute("DELETE FROM Matl");
    // This item shows number A but is still filed under B, as it would be between a renumbering
    // and its carry. Its side rows have to be looked up by ListNoOrig.
    file.Execute("INSERT INTO Matl (Abbr, ListNo, ListNoOrig, SortOrder) VALUES ('TEEX', 'A', 'B', 1)");
    file.Execute("INSERT INTO PPH (ListNo) VALUES ('B')");
    items.Requery();
    prompts.Expect("remove item TEEX", Answer::Yes);
    DeleteRecord(db, prompts, items, "Matl", "TEEX", marks);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PPH WHERE ListNo = 'B'"), 0) << "found under the filed number";
}

TEST_F(RowCommands, AFailedDeleteKeepsTheItemAndItsShopData) {
    // Packs three counts into one number: 111 is one item, one bin row and one labour row, and 0
    // means that all three are gone.
    const auto state = [&] {
        return Count("SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX'") * 100 +
               Count("SELECT COUNT(*) FROM BinLoc WHERE ListNo = '77-001-1-TX-9-0020'") * 10 +
               Count("SELECT COUNT(*) FROM LaborCost WHERE ListNo = '77-001-1-TX-9-0020'");
    };
    const int writes = FailEachWrite({.prepare =
                                          [&] {
                                              // Each try needs a fresh grid and an answer of its
                                              // own, because the try before has used up its
                                              // answer.
                                              items.Requery();
                                              prompts.Expect("remove item", Answer::Yes);
                                          },
                                      .run = [&] { DeleteRecord(db, prompts, items, "matl", "TEEX", marks); },
                                      .check =
                                          [&] {
                                              EXPECT_EQ(state(), 111);
                                              EXPECT_EQ(items.RecordCount(), 1) << "the grid shows it still";
                                          }});
    EXPECT_GE(writes, 4);
    EXPECT_EQ(state(), 0);
}

TEST_F(RowCommands, AFamilyDeletedWithItsItemsGoesWhollyOrNotAtAll) {
    // Twenty generated items and the one from SetUp make the 21 that the delete reports below.
    file.ExecuteNative(
        "INSERT INTO Matl (Abbr, Size1, ListNo, SortOrder) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 "
        "FROM n WHERE k < 20) SELECT 'TEEX', k, '77-001-1-TX-9-' || k, 9999 FROM n");
    // Makes the family an assembly of two parts, whose rows hang on it by MatlAbbr and must go
    // with it.
    EditCatalogue(R"(
        UPDATE Abbr SET Assembly = True WHERE Abbr = 'TEEX';
        INSERT INTO Assembly (MatlAbbr, SortOrder, Abbr) VALUES ('TEEX', 1, 'NIP');
        INSERT INTO Assembly (MatlAbbr, SortOrder, Abbr) VALUES ('TEEX', 2, 'CAP'))");
    DataSet families(file, "SELECT * FROM Abbr ORDER BY SortOrder, ID");
    const QStringList before = DumpOf(file.Path());
    Deleted deleted;
    const int writes =
        FailEachWrite({.prepare =
                           [&] {
                               families.Requery();
                               // The delete works on the current row, so each try puts the grid
                               // back on the family. Two questions follow, one for the family and
                               // one for its items.
                               ASSERT_TRUE(families.Locate(cat::Abbr::Abbr, "TEEX"));
                               prompts.Expect("remove item TEEX", Answer::Yes)
                                   .Expect("remove all Material items of TEEX", Answer::Yes);
                           },
                       .run = [&] { deleted = DeleteRecord(db, prompts, families, "Abbr", "TEEX", marks); },
                       .check = [&] { ASSERT_TRUE(DumpOf(file.Path()) == before); }});
    EXPECT_GE(writes, 3);
    EXPECT_TRUE(deleted.row);
    EXPECT_EQ(deleted.items, 21);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Abbr WHERE Abbr = 'TEEX'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Assembly WHERE MatlAbbr = 'TEEX'"), 0);
    // Deleting a single item takes its side rows along; deleting a family with its items does not.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BinLoc WHERE ListNo = '77-001-1-TX-9-0020'"), 1) << "their shop data stays";
}

TEST_F(RowCommands, ABlankFirstSizeForgetsTheSizeRowToo) {
    // The link must go together with the size: an item still tied to the size row would be
    // renumbered when that row's code changes.
    ClearItemSizes(items, marks);
    const std::optional<Row> item = file.QueryFirst("SELECT * FROM Matl WHERE Abbr = 'TEEX'");
    EXPECT_TRUE(item->IsNull(Matl::Size1));
    EXPECT_TRUE(item->IsNull(Matl::IDSize));
    EXPECT_EQ(item->Trimmed(Matl::ListNo), "77-001-1-TX-9-0000");
    // The size part went from 0020 to 0000, so the flag is needed for the next carry to bring the
    // side rows along.
    EXPECT_EQ(item->Get(Matl::ListNoChanged).ToBool(), true);
}

TEST_F(RowCommands, AClassificationRowDeletedClosesTheGapAndANewGroupGetsTheNextCode) {
    DataSet groups(file, "SELECT * FROM GroupTypes ORDER BY SortOrder");
    // The new row goes in after the current one, so standing on order 1 gives it order 2 and
    // pushes the later groups down.
    groups.Locate(cat::GroupTypes::SortOrder, 1);
    const int before = groups.RecordCount();
    InsertRecordAfter(db, prompts, groups, "GroupTypes", cat::GroupTypes::GroupName, {}, marks);
    EXPECT_EQ(groups.Current().Trimmed(cat::GroupTypes::GroupName), "NEW");
    EXPECT_EQ(groups[cat::GroupTypes::SortOrder], 2);
    AssignNextGroupPN(db, groups);
    EXPECT_FALSE(groups.Current().Trimmed(cat::GroupTypes::PN).isEmpty());
    prompts.Expect("remove item NEW", Answer::Yes);
    DeleteRecord(db, prompts, groups, "GroupTypes", "NEW", marks);
    EXPECT_EQ(groups.RecordCount(), before);
    // The highest order equals the number of rows only if the orders run on without a gap, so this
    // fails if the delete left a hole at 2.
    EXPECT_EQ(Count("SELECT MAX(SortOrder) FROM GroupTypes"), Count("SELECT COUNT(*) FROM GroupTypes"));
}

TEST_F(RowCommands, ANewFamilyTakesTheHotClassificationOnlyWhereItFits) {
    const Rows rows = file.Query("SELECT * FROM GroupTypes WHERE PN = '12'");
    ASSERT_FALSE(rows.empty());
    DataSet abbrs(file, "SELECT * FROM Abbr ORDER BY ListNo");
    // Changed in memory only. The kind now names a group other than the one passed with it, so the
    // new family may take the group but not the kind.
    Row kind = file.Query("SELECT * FROM Kinds").front();
    kind.Set(cat::Kinds::GroupName, "Elsewhere");
    prompts.Expect("The Group in the Abbreviation table is missing");
    prompts.Expect("New Pipe must also be added");
    AddRecord(db, prompts, abbrs, "Abbr", cat::Abbr::Abbr, {.group = &rows.front(), .kind = &kind}, marks);
    EXPECT_EQ(abbrs.Current().Trimmed(cat::Abbr::GroupName), rows.front().Trimmed(cat::GroupTypes::GroupName));
    EXPECT_TRUE(abbrs.Current().Trimmed(cat::Abbr::Kind).isEmpty()) << "no kind of another group";
    // A family's number ends at the abbreviation, without finish or size. With only the group
    // known, the other three parts are zeros.
    EXPECT_EQ(abbrs.Current().Trimmed(cat::Abbr::ListNo), "12-000-0-00");
}

}  // namespace
}  // namespace korvel
