#include "spreadsheets/erp_material_imports.h"

#include "core/folders.h"
#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

struct Item {
    int id = 0;
    QString merrow;
    QString brennic;
    QString weight;
};

class ErpMaterialImportTest : public ShopTest {
protected:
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
    Item second = Find("LEN(PartNo) > 0 AND LEN(BrennicPartName) > 0 AND Abbr <> 'TC' AND PartNo <> '" + first.merrow +
                       "' AND BrennicPartName <> '" + first.brennic + "'");
};

class BrennicImportTest : public ErpMaterialImportTest, public testing::WithParamInterface<const char*> {};

TEST_P(BrennicImportTest, AddsAndChangesNamesByMerrowNumberAndReportsWhatItSkipped) {
    db.Files().matl->Execute("UPDATE Matl SET BrennicPartName = '' WHERE PartNo = ?", {second.merrow});
    const QString path = MadeSheet("Merrow,Desc,Brennic\n" + first.merrow + ",x,new-name\n" + second.merrow +
                                       ",y,added\n999999999,z,GONE\n\n" + first.merrow + ",,\n",
                                   GetParam());
    prompts.Expect("There were 1 Brennic names added and 1 Brennic names changed\r\nand 2 skipped.");
    const MaterialImportCounts counts = ImportBrennicNamesFromXls(db, {path, {}, 2, {}, {"A", "C", {}}});
    EXPECT_TRUE(counts.done);
    EXPECT_EQ(Reread(first).brennic, "NEW-NAME");
    EXPECT_EQ(Reread(second).brennic, "ADDED");
    const QStringList report = Report("Import.txt");
    EXPECT_TRUE(report.filter("Changed Brennic").first().endsWith("From " + first.brennic + " to NEW-NAME"));
    EXPECT_EQ(report.filter("Added Brennic ADDED").size(), 1);
    EXPECT_EQ(report.filter("Could not find in table Merrow # 999999999 (Row:4)").size(), 1);
    EXPECT_EQ(report.filter("No Brennic name for Merrow # " + first.merrow + " (Row:6)").size(), 1);

    // The same sheet again finds everything set, and the report goes.
    prompts.Expect("There were no adjustments found in this file.");
    EXPECT_EQ(ImportBrennicNamesFromXls(db, {path, {}, 2, {}, {"A", "C", {}}}).changed, 0);
    EXPECT_FALSE(FileExists(db.context.folders.userDataFolder + "Import.txt"));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, BrennicImportTest, testing::Values("xls", "xlsx"));

TEST_F(ErpMaterialImportTest, RenamesEachItemOnceAlongAChainOfNameChanges) {
    // first -> second's name, second -> a new one: first's items must not go on to the new name.
    const QString path = MadeSheet("Old,New,Why\n" + first.brennic + "," + second.brennic + ",merged\n" +
                                   second.brennic + ",renamed-2,new catalogue\nNOBODY,X,\n" + first.brennic + ",,\n");
    prompts.Expect("There were 2 Brennic names changed\r\nand 2 skipped.");
    const MaterialImportCounts counts = ImportBrennicNameChangesFromXls(db, {path, {}, 2, {}, {"A", "B", "C"}});
    EXPECT_EQ(counts.changed, 2);
    EXPECT_EQ(Reread(first).brennic, second.brennic);
    EXPECT_EQ(Reread(second).brennic, "RENAMED-2");
    EXPECT_EQ(
        db.Files().matl->QueryFirst("SELECT BrennicOrig FROM Matl WHERE ID = ?", {first.id})->Trimmed("BrennicOrig"),
        first.brennic);
    EXPECT_EQ(Report("Import.txt").filter("new catalogue").size(), 1);
}

TEST_F(ErpMaterialImportTest, SetsWeightsByBrennicNameAndAFailedWriteChangesNothing) {
    db.Files().matl->Execute("UPDATE Matl SET Weight = NULL WHERE BrennicPartName = ?", {second.brennic});
    db.Files().matl->Execute("UPDATE Matl SET Weight = '1.5' WHERE BrennicPartName = ?", {first.brennic});
    const QString path = MadeSheet("Whse,Desc,Brennic,x,Weight\nW1,,\"" + first.brennic + "\",,2.345\nW1,,\"" +
                                   second.brennic + "\",,3\nW2,,\"" + first.brennic + "\",,heavy\n,,,,\nAFTER,,X,,1\n");
    const auto weights = [&] { return QStringList{Reread(first).weight, Reread(second).weight}; };
    const QStringList before = weights();
    prompts.Allow("COMPLETED");
    FailEachWrite({.run =
                       [&] {
                           ImportWeightsFromXls(db, {path, {}, 2, {}, {"A", "C", "E"}});
                       },
                   .check = [&] { EXPECT_EQ(weights(), before); }});
    EXPECT_EQ(weights(), (QStringList{"2.35", "3"}));
    const QStringList report = Report("WeightImport.txt");
    EXPECT_EQ(report.filter("From 1.5 to 2.35 for Whse W1").size(), 1);
    EXPECT_EQ(report.filter("Weight of heavy skipped for (Row:4): W2").size(), 1);
    EXPECT_TRUE(report.filter("AFTER").isEmpty());
}

TEST_F(ErpMaterialImportTest, WarnsOfASheetFilledToItsLastRow) {
    QString csv = "Merrow,,Brennic\n" + first.merrow + ",,FULL\n";
    csv += QString("\n").repeated(65533) + "last,,row\n";
    const QString path = MadeSheet(csv);
    prompts.Expect("MAXIMUM ROW LIMIT FOUND").Expect("CHANGE REPORT");
    EXPECT_TRUE(ImportBrennicNamesFromXls(db, {path, {}, 2, {}, {"A", "C", {}}}).done);
    EXPECT_EQ(Reread(first).brennic, "FULL");
}

TEST_F(ErpMaterialImportTest, RefusesColumnsThatAreNotLetters) {
    prompts.Expect("Invalid value for Column 1");
    EXPECT_FALSE(ImportWeightsFromXls(db, {MadeSheet("a\n"), {}, 2, {}, {"A", "1", "E"}}).done);
}

}  // namespace
}  // namespace korvel
