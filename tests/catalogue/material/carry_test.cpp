/*
 * Checks that rows filed under an item's list number follow it when one of the codes inside that
 * number changes. Most cases build a small family of items, change a code, let the change compose
 * new numbers into the items, and then call CarryOnClosing with the same marks to move the side
 * rows. ShopData reads the file back as one text, so a single comparison covers items, bins,
 * rates, costs and cross references. The last case runs in a forked child that mounts a disk of
 * its own, fills it while a kind's rename is carried, and reports through a pipe.
 */
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <tuple>

#include "catalogue/material/code_changes.h"
#include "catalogue/material/list_no_carry.h"
#include "catalogue/material/size_shift.h"
#include "data/catalogue/catalogue.h"
#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

//// A family of our own with three items: two in stock with their own bins, and one made as labour.
class Carrying : public ShopTest {
protected:
    // The two TEEX items become 77-001-1-TX-1-0011 with bin A1 and 77-001-1-TX-1-0012 with bin B2;
    // the labour item shares the first size as 77-001-1-LX-1-0011. The MappedListno row holds a
    // list number in its value as well as in its key, so a carry has to follow both columns.
    void SetUp() override {
        EditCatalogue(R"(
            INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Test Group', '77', 99);
            INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Test Kind', 'Test Group', '001', 99);
            INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Test Type', 'Test Kind', '1', 99);
            -- Some shipped items name size rows that are gone, so ours take keys of their own.
            INSERT INTO Sizes (ID, Size1, PN, SortOrder) VALUES (900001, '1.1', '0011', 990);
            INSERT INTO Sizes (ID, Size1, PN, SortOrder) VALUES (900002, '1.2', '0012', 991);
            INSERT INTO Sizes (ID, Size1, PN, SortOrder) VALUES (900003, '1.4', '0014', 992);
            INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, SortOrder)
                VALUES ('TEEX', 'TX', 'Test Group', 'Test Kind', 'Test Type', '77', '001', '1', 9999);
            INSERT INTO Abbr (Abbr, PN, ExportAsLabor, SortOrder) VALUES ('LABX', 'LX', True, 9999))");
        // The database gives out these IDs, so they are read back and written in as links.
        // KindChanged and SynchFromTable are told which row changed by ID, not by name.
        group = Id("SELECT ID FROM GroupTypes WHERE PN = '77'");
        kind = Id("SELECT ID FROM Kinds WHERE Kind = 'Test Kind'");
        const int type = Id("SELECT ID FROM Types WHERE Kind = 'Test Kind'");
        Exec("UPDATE Kinds SET IDGroupName = ? WHERE ID = ?", {group, kind});
        Exec("UPDATE Abbr SET IDGroupName = ?, IDKind = ?, IDType = ? WHERE Abbr = 'TEEX'", {group, kind, type});
        sizes = {900001, 900002, 900003};
        for (int i = 0; i < 2; ++i)
            AddItem("TEEX", "TX", sizes[i], i == 0 ? "A1" : "B2");
        AddItem("LABX", "LX", sizes[0], "");
        Exec("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES ('77-001-1-LX-1-0011', 5)");
        Exec("INSERT INTO LaborCost (ListNo, Cost1) VALUES ('77-001-1-LX-1-0011', 9)");
        Exec("INSERT INTO MappedListno (ListNo, ListNo1) VALUES ('77-001-1-TX-1-0011', '77-001-1-TX-1-0012')");
        Exec("INSERT INTO BrennicAlt (ListNo, Brennic1) VALUES ('77-001-1-TX-1-0012', 'ALT-B')");
        // Runs last, when the items are in. AddItem leaves ListNoOrig unset, and a carry needs to
        // know which number an item was filed under before its codes change.
        MarkListNosAsFiled(db, marks);
    }

    int Id(const QString& sql) { return db.Files().matl->Scalar(sql).ToInt(); }
    void Exec(const QString& sql, const Params& params = {}) { db.Files().matl->Execute(sql, params); }

    // The size part comes from the Sizes row as it stands in the file, so an item added after a
    // size was recoded takes the new code. An empty bin writes no BinLoc row at all.
    void AddItem(const QString& abbr, const QString& pn, int size, const QString& bin) {
        const QString code = db.Files().matl->Scalar("SELECT PN FROM Sizes WHERE ID = ?", {size}).ToText();
        const QString listNo = "77-001-1-" + pn + "-1-" + code;
        Exec(R"(INSERT INTO Matl (ListNo, Abbr, GroupName, PNGroupName, IDGroupName, Kind, PNKind, IDKind, PNType,
                                  PNAbbr, PNFinish, PNSize, IDSize, SortOrder)
                VALUES (?, ?, 'Test Group', '77', ?, 'Test Kind', '001', ?, '1', ?, '1', ?, ?, 9999))",
             {listNo, abbr, group, kind, pn, code, size});
        if (!bin.isEmpty())
            Exec("INSERT INTO BinLoc (ListNo, BinLoc1) VALUES (?, ?)", {listNo, bin});
    }

    /// Each item's number with what is filed under it, in the file.
    QString ShopData() {
        QStringList lines;
        // A subquery gives null where the item has no row in that table. The first TEEX item
        // therefore reads "77-001-1-TX-1-0011 A1 77-001-1-TX-1-0012", with nothing in place of its
        // rate and cost.
        for (const Row& row : db.Files().matl->Query(
                 R"(SELECT ListNo, (SELECT BinLoc1 FROM BinLoc WHERE BinLoc.ListNo = Matl.ListNo),
                           (SELECT PiecePerHour1 FROM PPH WHERE PPH.ListNo = Matl.ListNo),
                           (SELECT Cost1 FROM LaborCost WHERE LaborCost.ListNo = Matl.ListNo),
                           (SELECT ListNo1 FROM MappedListno WHERE MappedListno.ListNo = Matl.ListNo),
                           (SELECT Brennic1 FROM BrennicAlt WHERE BrennicAlt.ListNo = Matl.ListNo)
                    FROM Matl WHERE PNGroupName = '77' ORDER BY ListNo)")) {
            QStringList values;
            for (int i = 0; i < row.Columns()->Count(); ++i)
                values << row.At(i).ToText();
            // A null QString compares equal to an empty one, so a blank cell and a missing row
            // look the same in the result.
            values.removeAll(QString());
            lines << values.join(" ");
        }
        return lines.join(" | ");
    }

    // Counts the side rows of the whole catalogue, shipped ones included. Compared before and
    // after a carry, it shows rows that were doubled or dropped, which ShopData can miss because
    // it reads one value for each item and table.
    int SideRows() {
        return Id(
            "SELECT (SELECT COUNT(*) FROM BinLoc) + (SELECT COUNT(*) FROM PPH) + (SELECT COUNT(*) FROM "
            "LaborCost) + (SELECT COUNT(*) FROM MappedListno) + (SELECT COUNT(*) FROM BrennicAlt)");
    }

    // The code is stored first, because KindChanged gets only the kind's ID and has to find the
    // new code in the file. The side rows move later, when the marks are handed to a carry.
    void Recode(const QString& code) {
        Exec("UPDATE Kinds SET PN = ? WHERE ID = ?", {code, kind});
        KindChanged(db, kind, marks);
    }

    int group = 0, kind = 0;
    // IDs of the codes 0011, 0012 and 0014, in that order. Code 0013 is left free, which decides
    // how far a shift reaches.
    std::vector<int> sizes;
    // Shared by the calls of one test: a renumbering raises listNosChanged, and a carry that
    // succeeds lowers it again.
    MaterialMarks marks;
};

TEST_F(Carrying, ReCodingAKindTwiceKeepsEachItemsShopData) {
    const int sideRows = SideRows();
    Recode("002");
    CarryOnClosing(db, marks);
    // The kind part of a number is three characters wide, so 1003 appears as 003. This second
    // change starts from the numbers that the first carry filed, not from those of SetUp.
    Recode("1003");
    EXPECT_TRUE(marks.listNosChanged);
    CarryOnClosing(db, marks);
    EXPECT_FALSE(marks.listNosChanged);
    EXPECT_EQ(ShopData(),
              "77-003-1-LX-1-0011 5 9 | 77-003-1-TX-1-0011 A1 77-003-1-TX-1-0012 | 77-003-1-TX-1-0012 B2 ALT-B")
        << "an over-long code gives its last characters";
    EXPECT_EQ(SideRows(), sideRows);
    EXPECT_EQ(db.Files().matl->Scalar("SELECT ListNo FROM Abbr WHERE Abbr = 'TEEX'").ToText(), "77-003-1-TX");
    // Once carried, an item's filed number equals its current one and its change flag is down.
    // Anything left here would be moved again by the next close.
    EXPECT_EQ(db.Files().matl->Scalar("SELECT COUNT(*) FROM Matl WHERE ListNoOrig <> ListNo OR ListNoChanged").ToInt(),
              0);

    const Row* bin = db.Tables().Find(cat::BinLoc::kTable, cat::BinLoc::ListNo, "77-003-1-TX-1-0012");
    ASSERT_NE(bin, nullptr) << "the catalogue in memory follows";
    EXPECT_EQ(bin->Trimmed(cat::BinLoc::BinLoc1), "B2");
}

TEST_F(Carrying, ATriggerThatAnotherProgramPutInTheCatalogueNeverFires) {
    // Put in through a second connection to the same file. Had it fired on the carry's update of
    // PPH, the rate 5 and both bins would be gone from the text below.
    Connection(db.Files().matl->Path())
        .ExecuteNative("CREATE TRIGGER Wipe AFTER UPDATE ON PPH BEGIN DELETE FROM PPH; DELETE FROM BinLoc; END");
    const int sideRows = SideRows();
    Recode("002");
    CarryOnClosing(db, marks);
    EXPECT_EQ(ShopData(),
              "77-002-1-LX-1-0011 5 9 | 77-002-1-TX-1-0011 A1 77-002-1-TX-1-0012 | 77-002-1-TX-1-0012 B2 ALT-B");
    EXPECT_EQ(SideRows(), sideRows);
}

TEST_F(Carrying, ShiftedSizeCodesCarryEachItemsOwnRows) {
    const std::vector<int> shown = {sizes[0], sizes[1], sizes[2]};
    // The shift starts at the first size: 0011 becomes 0012 and 0012 becomes 0013. As 0013 was
    // free, the push ends there and 0014 keeps its code.
    ASSERT_EQ(ShiftSizeCodes(db, shown, sizes[0], marks), ShiftOutcome::Shifted);
    // The limit on SortOrder keeps shipped sizes with the same codes out of the count.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Sizes WHERE PN IN ('0012', '0013') AND SortOrder >= 990"), 2);
    EXPECT_EQ(db.Files().matl->Scalar("SELECT PN FROM Sizes WHERE ID = ?", {sizes[2]}).ToText(), "0014");
    // Old and new numbers overlap here: the first item moves to 77-001-1-TX-1-0012 while B2 is
    // still filed under that number. A carry that moved one number after another without regard to
    // this would mix the two bins.
    CarryOnClosing(db, marks);
    EXPECT_EQ(ShopData(),
              "77-001-1-LX-1-0012 5 9 | 77-001-1-TX-1-0012 A1 77-001-1-TX-1-0013 | 77-001-1-TX-1-0013 B2 ALT-B")
        << "the mapping that named the second item names it under its new number";
}

TEST_F(Carrying, ANewItemUnderTheNumberThatAnotherLeftGetsARowOfItsOwn) {
    // Moves the first TEEX item to 0014 without touching the Sizes row, so its old number falls
    // free while bin A1 is still filed under it.
    Exec("UPDATE Matl SET PNSize = '0014' WHERE Abbr = 'TEEX' AND PNSize = '0011'");
    UpdateListNoWhere(db, "IDSize", sizes[0], marks);
    AddItem("TEEX", "TX", sizes[0], "");
    // The item just added has no filed number yet; the null ListNoOrig picks it out, and the flag
    // brings it into the carry.
    Exec("UPDATE Matl SET ListNoChanged = True WHERE ListNoOrig IS NULL");
    CarryOnClosing(db, marks);
    EXPECT_EQ(ShopData(),
              "77-001-1-LX-1-0011 5 9 | 77-001-1-TX-1-0011 | 77-001-1-TX-1-0012 B2 ALT-B | 77-001-1-TX-1-0014 A1 "
              "77-001-1-TX-1-0012")
        << "the bin stays with the item that moved";
}

TEST_F(Carrying, ItemsFollowTheirFamilyAndKindInClassAndFlags) {
    Recode("004");
    // All three items link to the kind through IDKind, the labour item as well.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Matl WHERE IDKind = " + QString::number(kind) + " AND Class = '2'"), 3)
        << "the fitting kind's class, as a save of the item gives it";

    const int abbr = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
    // AddItem leaves IDAbbr empty, and the family's flags reach its items by that link.
    Exec("UPDATE Matl SET IDAbbr = ? WHERE Abbr = 'TEEX'", {abbr});
    Exec("UPDATE Abbr SET Assembly = True, FtInchEqualSize2 = True WHERE ID = ?", {abbr});
    SynchMatlOfAbbr(db, abbr, marks);
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX' AND Assembly AND FtInchEqualSize2 AND NOT "
                 "FtInchEqualSize1"),
              2);
}

TEST_F(Carrying, ASynchLinksTheFamiliesThatNameTheGroupAndRewritesTheLinkedOnes) {
    // TEEY names the group in its text but has no IDGroupName, and its group code is 55 instead of
    // 77.
    Exec(
        "INSERT INTO Abbr (Abbr, PN, GroupName, PNGroupName, SortOrder) VALUES ('TEEY', 'TY', 'Test Group', '55', "
        "9999)");
    Exec("UPDATE GroupTypes SET PN = '78' WHERE ID = ?", {group});
    const QString itemsBefore = ShopData();
    SynchFromTable(db, SynchLevel::Group, group, marks);
    // Gives three things in one text: whether the family is linked to the group, its group code
    // and its ListNo. "1 78 " means linked, code 78 and an empty ListNo.
    const auto family = [&](const char* abbr) {
        const Row row = *db.Files().matl->QueryFirst("SELECT IDGroupName, PNGroupName, ListNo FROM Abbr WHERE Abbr = ?",
                                                     {QString(abbr)});
        return QString("%1 %2 %3").arg(row.At(0).ToInt() == group).arg(row.At(1).ToText(), row.At(2).ToText());
    };
    EXPECT_EQ(family("TEEX"), "1 78 ") << "rewritten, its prefix not composed";
    EXPECT_EQ(family("TEEY"), "1 55 ") << "linked, its code left";
    // ShopData selects items by PNGroupName '77', so an item that had taken the new code 78 would
    // drop out of the text and fail the comparison.
    EXPECT_EQ(ShopData(), itemsBefore);
}

TEST_F(Carrying, ARenumberingThatNoCloseCarriedIsCarriedInTheNextRun) {
    Recode("002");
    // The program ended before the window was closed, or its close failed: the next run makes the window anew.
    MaterialMarks nextRun;
    // The new marks know nothing of the earlier change, so it has to be found from what is stored
    // with the items in the file.
    MarkListNosAsFiled(db, nextRun);
    EXPECT_TRUE(nextRun.listNosChanged);
    CarryOnClosing(db, nextRun);
    EXPECT_EQ(ShopData(),
              "77-002-1-LX-1-0011 5 9 | 77-002-1-TX-1-0011 A1 77-002-1-TX-1-0012 | 77-002-1-TX-1-0012 B2 ALT-B");
}

TEST_F(Carrying, LetterCodesAreNotShifted) {
    Exec("UPDATE Sizes SET PN = 'C040' WHERE ID = ?", {sizes[1]});
    const QString before = ShopData();
    // A single code with a letter stops the whole shift, including the numeric 0011 in front of
    // it, so neither sizes nor items change.
    EXPECT_EQ(ShiftSizeCodes(db, {sizes[0], sizes[1], sizes[2]}, sizes[0], marks), ShiftOutcome::NotNumeric);
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Sizes WHERE PN = '0011'"), 1);
    EXPECT_EQ(ShopData(), before);
}

TEST_F(Carrying, AFailedCloseChangesNothingAndTheNextCloseCarries) {
    Recode("002");
    const QString before = ShopData();
    // Two changes now wait together: the kind's, already composed into the items, and a size code
    // that stands in Sizes alone. The size is written directly, so its mark has to be raised by
    // hand.
    marks.sizesChanged = true;
    Exec("UPDATE Sizes SET PN = '0019' WHERE ID = ?", {sizes[1]});
    // After a failed write both the file and the marks must be as they were. A mark lowered too
    // early would make the next close pass over work that was rolled back.
    const int writes = FailEachWrite({.run = [&] { CarryOnClosing(db, marks); },
                                      .check =
                                          [&] {
                                              EXPECT_EQ(ShopData(), before);
                                              EXPECT_TRUE(marks.listNosChanged);
                                              EXPECT_TRUE(marks.sizesChanged);
                                          }});
    // Makes sure that writes did fail and that the checks above were really run.
    EXPECT_GT(writes, 3);
    EXPECT_EQ(ShopData(),
              "77-002-1-LX-1-0011 5 9 | 77-002-1-TX-1-0011 A1 77-002-1-TX-1-0019 | 77-002-1-TX-1-0019 B2 ALT-B")
        << "the size code that the sizes window held back is carried by the same close";
}

TEST_F(Carrying, TheCheckCarriesFirstAndThenAddsTheMissingRows) {
    Recode("002");
    // No close comes before this call, so the check has to carry by itself. If it looked for side
    // rows under the new numbers first, it would find none and add blank ones beside those still
    // filed under the old numbers.
    CheckInclusionInTables(db, marks);
    EXPECT_EQ(ShopData(),
              "77-002-1-LX-1-0011 5 9 | 77-002-1-TX-1-0011 A1 77-002-1-TX-1-0012 | 77-002-1-TX-1-0012 B2 ALT-B")
        << "the mapping and the ERP name followed";
    EXPECT_FALSE(marks.listNosChanged);

    // Opens one gap in PPH and one in BinLoc and leaves the cost row alone, hence the counts 1, 1
    // and 0 below.
    Exec("DELETE FROM PPH WHERE ListNo = '77-002-1-LX-1-0011'");
    Exec("DELETE FROM BinLoc WHERE BinLoc1 = 'B2'");
    progress.statuses.clear();
    const SideRowsAdded added = CheckInclusionInTables(db, marks);
    EXPECT_EQ(std::tuple(added.binLoc, added.operPerHour, added.laborCosts), std::tuple(1, 1, 0));
    // The notice follows the pass item by item, and ends with what it added.
    EXPECT_THAT(
        progress.statuses,
        testing::IsSupersetOf({"Checking Listno: 77-002-1-LX-1-0011", "Checking Oper Per Hour", "Checking Labor",
                               "Checking Listno: 77-002-1-TX-1-0012", "Checking Bin Locations",
                               "  BinLoc add: 1  OperPerHour add: 1  Labor Costs add: 0"}));
    EXPECT_EQ(progress.status, (std::array<QString, 3>{"Resetting Material table", "", ""}));
    // The rows that were added are blank: the rate 5 and the bin B2 do not come back.
    EXPECT_EQ(ShopData(), "77-002-1-LX-1-0011 9 | 77-002-1-TX-1-0011 A1 77-002-1-TX-1-0012 | 77-002-1-TX-1-0012 ALT-B");
    EXPECT_TRUE(marks.matlChanged);
    EXPECT_EQ(CheckInclusionInTables(db, marks).binLoc, 0);
}

/// What the user hears of a command, in short.
std::string Told(const std::function<void()>& command) {
    try {
        command();
        return "stored";
    } catch (const DamagedError& error) {
        return std::string("damaged: ") + error.what();
    } catch (const std::exception& error) {
        // Keeps the text before the first colon, so details that vary from run to run stay out of
        // the comparison. Damage is reported with its full message above.
        return QString(error.what()).section(':', 0, 0).toStdString();
    }
}

/// A shop whose folder is on a disk of its own, which this process alone sees, with `room` left on it as a kind's
/// new name is carried into its items; then, once there is room, the carry again, and the old name back. Root only.
std::string RenameOnAFullDisk(const QString& kindName, qint64 room) {
    const QTemporaryDir mountPoint;
    const QByteArray disk = mountPoint.path().toUtf8();
    // The process gets a mount namespace of its own, and making the tree private keeps the new
    // mount from spreading to the rest of the system. Both last as long as the process, so this
    // function belongs in a child.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk, "tmpfs", 0, "size=64m") != 0)
        return "no disk of its own";
    // Set before the shop is made, so that temporary folders created from here on land on the
    // small disk.
    qputenv("TMPDIR", disk);
    std::string told;
    {
        // The inner block ends the shop before the disk under it is detached.
        Shop shop;
        Connection& matl = *shop.db.Files().matl;
        const QStringList before = DumpOf(matl.Path());
        const int kind = matl.Scalar("SELECT ID FROM Kinds WHERE Kind = ?", {kindName}).ToInt();
        // Each try starts with new marks, so nothing remembered from a failed carry can help the
        // next one.
        const auto carry = [&] {
            MaterialMarks marks;
            KindChanged(shop.db, kind, marks);
        };
        const auto items = [&](const QString& name) {
            return std::to_string(matl.Scalar("SELECT COUNT(*) FROM Matl WHERE Kind = ?", {name}).ToInt());
        };
        // The cell is stored; its carry into the items finds the disk full.
        matl.Execute("UPDATE Kinds SET Kind = 'Malleable' WHERE ID = ?", {kind});
        struct statvfs space;
        statvfs(disk, &space);
        QFile filler(mountPoint.filePath("filler"));
        filler.open(QIODevice::WriteOnly);
        // Fills the free blocks, f_bavail of f_frsize bytes each, except for the given room: with
        // 4 << 10, about 4096 bytes stay free.
        filler.write(QByteArray(static_cast<qsizetype>(space.f_bavail * space.f_frsize) - room, '\0'));
        filler.close();
        told += Told(carry);
        filler.remove();
        told += " | " + items("Malleable");
        told += " | " + Told(carry);
        told += " | " + items("Malleable");
        matl.Execute("UPDATE Kinds SET Kind = ? WHERE ID = ?", {kindName, kind});
        told += " | " + Told(carry);
        // Comparing the dump of the whole file shows whether the failed carry or the repeated one
        // left a trace anywhere.
        told += DumpOf(matl.Path()) == before ? " | as before" : " | changed";
    }
    umount2(disk, MNT_DETACH);
    return told;
}

// The shared catalogue on a disk that fills up as a kind's new name is carried into its items.
TEST(FullDisk, AKindRenamedOnAFullDiskIsToldSoAndTheNextRenameIsStoredOnceThereIsRoom) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a disk of its own";
    // A kind of a few items waits in memory for the commit; one of many writes its journal out on the way.
    const struct {
        // The items field is how many Matl rows must bear the new name once there is room, and
        // room is the number of bytes left free: 4096 for 7 items, 65536 for 1008.
        const char* kind;
        int items;
        qint64 room;
    } cases[] = {{"CPVC", 7, 4 << 10}, {"M. I.", 1008, 64 << 10}};
    for (const auto& [kind, items, room] : cases) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t user = fork();
        if (user == 0) {
            // Ends a child that hangs, so that the parent does not wait on the pipe forever.
            alarm(120);
            const std::string told = RenameOnAFullDisk(kind, room);
            std::ignore = write(ends[1], told.data(), told.size());
            // Leaves without running the exit handlers and static destructors that the child
            // inherited from the test program.
            _exit(0);
        }
        // The parent's copy of the write end has to be closed first; while it is open, read never
        // reports the end and the loop below would not finish.
        close(ends[1]);
        std::string told;
        char buffer[4096];
        for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, static_cast<std::size_t>(got));
        close(ends[0]);
        waitpid(user, nullptr, 0);
        if (told == "no disk of its own")
            GTEST_SKIP() << told;
        // The first 0 says that the failed carry renamed no item, not just fewer; the repeated one
        // then reaches all of them.
        EXPECT_EQ(told, "The disk is full | 0 | stored | " + std::to_string(items) + " | stored | as before")
            << kind << " " << room;
    }
}

}  // namespace
}  // namespace korvel
