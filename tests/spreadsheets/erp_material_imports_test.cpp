/*
 * Runs the material imports on workbook files and checks what they leave in the Matl table, the
 * prompts and the text report. Most sheets start as CSV text and are converted by LibreOffice, so
 * the importer has to read files made by another program. A test queues the prompt it expects
 * before it calls the import, then reads the items again by ID and compares them with what the
 * fixture found at the start. The later tests hand over files that are damaged, locked, huge or
 * packed too tightly, and check the refusal and its reason.
 */
#include "spreadsheets/erp_material_imports.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "core/folders.h"
#include "core/xls_mod.h"
#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/text_file.h"
#include "platform/workbook/workbook_original.h"

namespace korvel {
namespace {

// A snapshot of one Matl row as trimmed text. It does not follow the table, so tests call Reread
// to see what an import has done.
struct Item {
    int id = 0;
    QString merrow;
    QString brennic;
    QString weight;
};

class ErpMaterialImportTest : public ShopTest {
protected:
    // The condition goes into the SQL as it stands. Sorting by ListNo with ID as tie-breaker makes
    // the choice repeatable when several rows match.
    Item Find(const QString& condition) {
        const auto row = db.Files().matl->QueryFirst("SELECT ID, PartNo, BrennicPartName, Weight FROM Matl WHERE " +
                                                     condition + " ORDER BY ListNo, ID");
        return {row->Get("ID").ToInt(), row->Trimmed("PartNo"), row->Trimmed("BrennicPartName"),
                row->Trimmed("Weight")};
    }
    Item Reread(const Item& item) { return Find("ID = " + QString::number(item.id)); }

    /// A sheet as LibreOffice writes it from the shop's CSV.
    QString MadeSheet(const QString& csv, const char* format = "xls") {
        const QString source = folder.Write("Office\\Sheet.csv", csv.toUtf8());
        return ConvertWithLibreOffice(source, format, folder.Local());
    }

    QStringList Report(const char* name) { return ReadLines(db.context.folders.userDataFolder + name); }

    /// Two items with different Merrow numbers and names.
    Item first = Find("LEN(PartNo) > 0 AND LEN(BrennicPartName) > 0 AND Abbr = 'TC'");
    // Members are initialised in the order they are declared, so first has to stay above second,
    // whose condition is built from first's values.
    Item second = Find("LEN(PartNo) > 0 AND LEN(BrennicPartName) > 0 AND Abbr <> 'TC' AND PartNo <> '" + first.merrow +
                       "' AND BrennicPartName <> '" + first.brennic + "'");
};

class BrennicImportTest : public ErpMaterialImportTest, public testing::WithParamInterface<const char*> {};

TEST_P(BrennicImportTest, AddsAndChangesNamesByMerrowNumberAndReportsWhatItSkipped) {
    // With an empty name the sheet's row for this item counts as added, while first still has a
    // name and counts as changed.
    db.Files().matl->Execute("UPDATE Matl SET BrennicPartName = '' WHERE PartNo = ?", {second.merrow});
    // Row 1 is the heading. Rows 2 and 3 set names, row 4 has an unknown number, row 5 is blank
    // and row 6 has a number without a name. Rows 4 and 6 make up the 2 skipped; the blank row is
    // not counted and does not end the list.
    const QString path = MadeSheet("Merrow,Desc,Brennic\n" + first.merrow + ",x,new-name\n" + second.merrow +
                                       ",y,added\n999999999,z,GONE\n\n" + first.merrow + ",,\n",
                                   GetParam());
    prompts.Expect("There were 1 Brennic names added and 1 Brennic names changed\r\nand 2 skipped.");
    const MaterialImportCounts counts = ImportBrennicNamesFromXls(db, {path, {}, 2, {}, {"A", "C", {}}});
    EXPECT_TRUE(counts.done);
    // The sheet says new-name: names are stored in capitals.
    EXPECT_EQ(Reread(first).brennic, "NEW-NAME");
    EXPECT_EQ(Reread(second).brennic, "ADDED");
    const QStringList report = Report("Import.txt");
    EXPECT_TRUE(report.filter("Changed Brennic").first().endsWith("From " + first.brennic + " to NEW-NAME"));
    EXPECT_EQ(report.filter("Added Brennic ADDED").size(), 1);
    EXPECT_EQ(report.filter("Could not find in table Merrow # 999999999 (Row:4)").size(), 1);
    EXPECT_EQ(report.filter("No Brennic name for Merrow # " + first.merrow + " (Row:6)").size(), 1);

    // The same sheet again finds everything set, and the report goes.
    prompts.Expect("There were no adjustments found in this file.");
    // The sheet still holds new-name in small letters, so it must be compared in capitals to count
    // as set. Rows 4 and 6 have no usable name or number this time either, but skips alone are no
    // adjustment.
    EXPECT_EQ(ImportBrennicNamesFromXls(db, {path, {}, 2, {}, {"A", "C", {}}}).changed, 0);
    EXPECT_FALSE(FileExists(db.context.folders.userDataFolder + "Import.txt"));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, BrennicImportTest, testing::Values("xls", "xlsx"));

TEST_F(ErpMaterialImportTest, RenamesEachItemOnceAlongAChainOfNameChanges) {
    // first -> second's name, second -> a new one: first's items must not go on to the new name.
    const QString path = MadeSheet("Old,New,Why\n" + first.brennic + "," + second.brennic + ",merged\n" +
                                   second.brennic + ",renamed-2,new catalogue\nNOBODY,X,\n" + first.brennic + ",,\n");
    // The 2 skipped are NOBODY, which matches no item, and the last row, which gives no new name.
    prompts.Expect("There were 2 Brennic names changed\r\nand 2 skipped.");
    const MaterialImportCounts counts = ImportBrennicNameChangesFromXls(db, {path, {}, 2, {}, {"A", "B", "C"}});
    EXPECT_EQ(counts.changed, 2);
    EXPECT_EQ(Reread(first).brennic, second.brennic);
    EXPECT_EQ(Reread(second).brennic, "RENAMED-2");
    // BrennicOrig keeps the name the item had before the import.
    EXPECT_EQ(
        db.Files().matl->QueryFirst("SELECT BrennicOrig FROM Matl WHERE ID = ?", {first.id})->Trimmed("BrennicOrig"),
        first.brennic);
    EXPECT_EQ(Report("Import.txt").filter("new catalogue").size(), 1);
}

TEST_F(ErpMaterialImportTest, SetsWeightsByBrennicNameAndAFailedWriteChangesNothing) {
    // One item starts without a weight and the other with 1.5, which covers both cases and fixes
    // the From value in the report.
    db.Files().matl->Execute("UPDATE Matl SET Weight = NULL WHERE BrennicPartName = ?", {second.brennic});
    db.Files().matl->Execute("UPDATE Matl SET Weight = '1.5' WHERE BrennicPartName = ?", {first.brennic});
    // Quotes keep a comma in a name from starting a new column. Row 4 has a weight that is no
    // number, and the empty row 5 ends the list of this import, so AFTER in row 6 must not be
    // reached.
    const QString path = MadeSheet("Whse,Desc,Brennic,x,Weight\nW1,,\"" + first.brennic + "\",,2.345\nW1,,\"" +
                                   second.brennic + "\",,3\nW2,,\"" + first.brennic + "\",,heavy\n,,,,\nAFTER,,X,,1\n");
    const auto weights = [&] { return QStringList{Reread(first).weight, Reread(second).weight}; };
    const QStringList before = weights();
    prompts.Allow("COMPLETED");
    // The check compares both weights at once, so an import that stopped after storing one of them
    // would be caught. The new weights asserted after this call show that a run has gone through
    // by then.
    FailEachWrite({.run =
                       [&] {
                           ImportWeightsFromXls(db, {path, {}, 2, {}, {"A", "C", "E"}});
                       },
                   .check = [&] { EXPECT_EQ(weights(), before); }});
    // Weights are rounded to two decimals without padding: 2.345 becomes 2.35 and 3 stays 3.
    EXPECT_EQ(weights(), (QStringList{"2.35", "3"}));
    const QStringList report = Report("WeightImport.txt");
    EXPECT_EQ(report.filter("From 1.5 to 2.35 for Whse W1").size(), 1);
    EXPECT_EQ(report.filter("Weight of heavy skipped for (Row:4): W2").size(), 1);
    EXPECT_TRUE(report.filter("AFTER").isEmpty());
}

TEST_F(ErpMaterialImportTest, WarnsOfASheetFilledToItsLastRow) {
    QString csv = "Merrow,,Brennic\n" + first.merrow + ",,FULL\n";
    // Two rows are there already. The 65533 line ends close rows 3 to 65535, which puts "last" in
    // row 65536, the bottom row of the xls format.
    csv += QString("\n").repeated(65533) + "last,,row\n";
    const QString path = MadeSheet(csv);
    prompts.Expect("There were 65536 records in this file.\r\nThis is the maximim limit of an Excel file.")
        .Expect("CHANGE REPORT");
    EXPECT_TRUE(ImportBrennicNamesFromXls(db, {path, {}, 2, {}, {"A", "C", {}}}).done);
    EXPECT_EQ(Reread(first).brennic, "FULL");

    // An .xlsx sheet goes on past that row.
    TXLSmod& xls = db.context.xls;
    const QString longer = folder.Path("Longer.xlsx");
    xls.NewWorkbook(longer);
    // Rows and columns count from 0 here, so 1, 0 is cell A2 and 1, 2 is C2.
    xls.SetCellValue(1, 0, kXLSText, first.merrow);
    xls.SetCellValue(1, 2, kXLSText, "LONGER");
    // Fills column B down to row 70000 while A stays empty. Only the change report is expected
    // afterwards, not the warning about a full sheet.
    for (int row = 2; row < 70000; ++row)
        xls.SetCellValue(row, 1, kXLSText, "more");
    ASSERT_TRUE(xls.SaveWorkbook());
    xls.CloseWorkbooks();
    prompts.Expect("CHANGE REPORT");
    EXPECT_TRUE(ImportBrennicNamesFromXls(db, {longer, {}, 2, {}, {"A", "C", {}}}).done);
    EXPECT_EQ(Reread(first).brennic, "LONGER");
}

/// A workbook whose globals say that it is encrypted, as one saved with a password to open it.
QByteArray WorkbookWithPassword() {
    auto book = ReadWorkbookBytes(WorkbookBytes(Workbook()));
    auto& globals = book->Kept().globals;
    // Record 0x002F is FILEPASS, which marks an xls workbook as encrypted. It goes in behind the
    // first record, so the list must not be empty.
    globals.insert(globals.begin() + 1, {0x002F, QByteArray::fromHex("0100010001000000")});
    return WorkbookBytes(*book);
}

TEST_F(ErpMaterialImportTest, TellsWhyAWorkbookCouldNotBeOpened) {
    // A zip archive keeps its directory at the end, so the first half of a good xlsx can no longer
    // be opened as one.
    const QByteArray sound = ReadFileBytes(MadeSheet("Merrow,,Brennic\n1,,X\n", "xlsx"));
    const struct {
        const char* file;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"Damaged.xlsx", sound.left(sound.size() / 2), "The file is damaged."},
        {"Export.xls", "Merrow,Brennic\r\n1,X\r\n", "The file is not a workbook."},
        {"Locked.xls", WorkbookWithPassword(), "The workbook is protected by a password."},
    };
    for (const auto& [file, bytes, reason] : cases) {
        prompts.Expect("Could not open XLS file.\r\n" + QString(reason));
        EXPECT_FALSE(ImportBrennicNamesFromXls(db, {folder.Write(file, bytes), {}, 2, {}, {"A", "C", {}}}).done);
    }
    prompts.Expect("Could not open XLS file.\r\nThe file could not be found.");
    ImportBrennicNamesFromXls(db, {folder.Path("Gone.xls"), {}, 2, {}, {"A", "C", {}}});

    // Larger than any workbook, and refused without being read: the file takes no room on the disk.
    QFile huge(LocalPath(folder.Write("Huge.xlsx", "PK\x03\x04")));
    // One byte more than 1 GiB, 1073741825 in all. The file begins with the zip signature, so its
    // first bytes look like those of an xlsx.
    ASSERT_TRUE(huge.resize((qint64(1) << 30) + 1));
    prompts.Expect("Could not open XLS file.\r\nThe file is too large to be read.");
    ImportBrennicNamesFromXls(db, {huge.fileName(), {}, 2, {}, {"A", "C", {}}});
}

/// Of this process, in kilobytes.
qint64 MemoryKb(const char* line) {
    // Linux lists entries such as "VmRSS: 1234 kB". What follows the label is trimmed and its
    // first word, 1234, is returned; without a matching entry the result is 0.
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& entry : status.readAll().split('\n')) {
        if (entry.startsWith(line))
            return entry.mid(qstrlen(line)).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

// Two sheets of 200 MB of blanks, each packed to a fraction of a megabyte.
const char* const kZipBombScript = R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as package:
    package.writestr("[Content_Types].xml", "<Types/>")
    for sheet in (1, 2):
        with package.open("xl/worksheets/sheet%d.xml" % sheet, "w") as part:
            blanks = b" " * (1 << 20)
            for _ in range(200):
                part.write(blanks)
)PY";

TEST_F(ErpMaterialImportTest, AZipBombIsRefusedBeforeItIsUnpacked) {
    const QString bomb = folder.Path("Bomb.xlsx");
    const ProcessResult made = RunProcess({"/usr/bin/python3", {"-c", kZipBombScript, LocalPath(bomb)}, 120000});
    ASSERT_TRUE(made.Succeeded()) << made.errors.toStdString();
    // Shows that the 400 MB were packed to less than 4 MiB, so the file's own size gives no ground
    // for refusing it.
    ASSERT_LT(QFileInfo(LocalPath(bomb)).size(), 4 << 20);

    // The peak of the memory used is counted from here.
    QFile peak("/proc/self/clear_refs");
    // Writing 5 resets VmHWM, the peak of resident memory, to the present size. Otherwise a higher
    // peak from earlier work could be measured instead.
    ASSERT_TRUE(peak.open(QIODevice::WriteOnly) && peak.write("5") == 1);
    peak.close();
    const qint64 before = MemoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    prompts.Expect("Could not open XLS file.\r\nThe file would unpack to far more than any workbook holds");
    EXPECT_FALSE(ImportBrennicNamesFromXls(db, {bomb, {}, 2, {}, {"A", "C", {}}}).done);
    EXPECT_LT(timer.elapsed(), 2000);
    // 64 << 10 kilobytes are 64 MiB, far less than the 200 MB of a single sheet, so holding even
    // one of them unpacked would fail here.
    EXPECT_LT(MemoryKb("VmHWM:") - before, 64 << 10);
}

TEST_F(ErpMaterialImportTest, RefusesColumnsThatAreNotLetters) {
    prompts.Expect("Invalid value for Column 1");
    // The digit in the middle is what gets refused; A and E beside it are letters.
    EXPECT_FALSE(ImportWeightsFromXls(db, {MadeSheet("a\n"), {}, 2, {}, {"A", "1", "E"}}).done);
}

}  // namespace
}  // namespace korvel
