/*
 * Checks RebuildHtjTable, which fills a table of fittings, hangers, pipes or parts from a source
 * database, and the key by which fittings are sorted. The fixture prepares three files: a custom
 * file, a master with known assignments and a source. A test opens a DataSet on the table to be
 * changed, builds a request with Rebuild, runs it and reads the table back through the same
 * connection. Fittings and hangers are replaced when the request names a master; with its path
 * cleared they are merged into the open table. Pipes and parts are merged even with a master
 * named, and the summary is worded to suit the kind of run.
 */
#include "cadimport/translations/htj_rebuild.h"

#include "cadimport/translations/htj_rules.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

using testing::ElementsAre;

TEST(HtjFittingKeyTest, TheClassIsCutOrFilledToSixCharacters) {
    // The class is trimmed before it is measured: " ELL\r\n" becomes ELL plus three blanks, while
    // FLANGED loses its seventh letter. COUPLE fills the six places exactly, so no gap follows it.
    // A class of white space alone gets no padding, and the key is the nomenclature by itself.
    const struct {
        const char* cls;
        const char* nomenclature;
        const char* key;
    } cases[] = {
        {"ELL", "90 SHORT", "ELL   90 SHORT"}, {"COUPLE", "REDUCING", "COUPLEREDUCING"},
        {"FLANGED", " 45 ", "FLANGE45"},       {"  \r\n", "TEE", "TEE"},
        {" ELL\r\n", "45", "ELL   45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtjFittingKey(c.cls, c.nomenclature), c.key) << c.cls;
}

class HtjRebuildTest : public ShopTest {
protected:
    HtjRebuildTest() {
        custom = folder.Path("Custom.htj");
        // The tests change this copy, so the Korvel.htj in the data folder stays as it was.
        CopyFileSafely(context.folders.dataFolder + "Korvel.htj", custom);
        master = context.folders.dataFolder + "HTJMaster.mdb";
        // The four fittings differ in what they lack: P-90 has everything, TEE has neither
        // abbreviation nor finish, P-CAP has no abbreviation, and the 45 elbow has no part number.
        // The connection is a temporary that closes before a test opens the file.
        Connection(master).ExecuteScript(
            "DELETE FROM Abbr;"
            "INSERT INTO Abbr (Class, Nomenclature, PartMask, abbr, Finish) VALUES ('ELL', '90', 'P-90', 'EC', 'Galv');"
            "INSERT INTO Abbr (Class, Nomenclature, PartMask, abbr, Finish) VALUES ('TEE', 'STRAIGHT', 'X', '', '');"
            "INSERT INTO Abbr (Class, Nomenclature, PartMask, abbr, Finish) VALUES ('CAP', 'END', 'P-CAP', '', "
            "'Black');"
            "INSERT INTO Abbr (Class, Nomenclature, PartMask, abbr, Finish) VALUES ('ELL', '45', '', 'E45C', 'Black');"
            "DELETE FROM Hanger;"
            "INSERT INTO Hanger (Assmnumber, Name, Abbr, Desc) VALUES ('9', 'Ring hanger', 'HRR', 'Ring');");
        source = folder.Path("fiTest.mdb");
        CreateDatabase(source);
        // FitTable lists the part number before the nomenclature, unlike the master. There is no
        // Main and no NameTable here: tests of parts and hangers create their own, and the test of
        // a source without its table relies on their absence.
        Connection(source).ExecuteScript(
            "CREATE TABLE FitTable (Class TEXT, PN TEXT, Nomenclature TEXT);"
            "INSERT INTO FitTable VALUES ('ELL', 'P-90', 'ELBOW 90');"  // the master knows its part number
            "INSERT INTO FitTable VALUES ('TEE', 'T-1', 'STRAIGHT');"   // and this one by class and description
            "INSERT INTO FitTable VALUES ('CAP', 'P-CAP', 'END');"      // a part number without abbreviation
            "INSERT INTO FitTable VALUES ('CROSS', 'C-1', '');"         // nothing to add
            "INSERT INTO FitTable VALUES ('GELL', '', 'GROOVED');"      // no part number, so no match by one
            "CREATE TABLE PipeType (PipeType TEXT, Nomenclature TEXT, PN TEXT);"
            "INSERT INTO PipeType VALUES ('SCH40', 'Schedule 40', '1');"
            "INSERT INTO PipeType VALUES ('NEW', 'New pipe', '2');");
    }

    // Describes a replacement that draws on the master. A test that merges into the master clears
    // masterPath in the result before using it.
    HtjRebuild Rebuild(HtjSource kind) const {
        return {.source = kind, .sourcePath = source, .masterPath = master, .defaultFinish = "Black"};
    }

    // Gives one text per row with bars between the columns. It reads through the connection that
    // the rebuild wrote with, so it shows the state that connection left behind.
    static QStringList Texts(Connection& file, const QString& sql) {
        QStringList texts;
        for (const Row& row : file.Query(sql)) {
            QStringList values;
            for (int i = 0; i < row.Columns()->Count(); ++i)
                values << row.At(i).ToText();
            texts << values.join("|");
        }
        return texts;
    }

    QString custom, master, source;
};

TEST_F(HtjRebuildTest, ACustomFileIsRebuiltWithTheMastersAssignments) {
    Connection file(custom);
    DataSet fittings(file, "SELECT * FROM Abbr ORDER BY HLFabbr");
    const HtjRebuild rebuild = Rebuild(HtjSource::Fittings);
    const HtjRebuildCounts counts = RebuildHtjTable(db, fittings, rebuild, {});
    EXPECT_EQ(HtjRebuildSummary(rebuild, counts), "4 items added to new table");
    // ELBOW 90 finds the master's row by its part number P-90, although the descriptions differ,
    // and takes EC and Galv. STRAIGHT is found by class and description, keeps its own number T-1
    // and takes over the master's empty finish. GELL finds nothing and gets the default Black.
    // CROSS has no description and is left out, hence 4 items from 5 rows.
    EXPECT_THAT(Texts(file, "SELECT HLFabbr, PartMask, abbr, Finish FROM Abbr ORDER BY HLFabbr"),
                ElementsAre("CAP   END|P-CAP||Black", "ELL   ELBOW 90|P-90|EC|Galv", "GELL  GROOVED|||Black",
                            "TEE   STRAIGHT|T-1||"));
}

TEST_F(HtjRebuildTest, TheMasterKeepsItsRowsThroughMergesAndASecondMergeAddsNothing) {
    Connection file(master);
    // Sorted by ID so that the rows a merge adds come after the old ones, which lets the last
    // check compare the front of the list with what was there before.
    const QStringList before = Texts(file, "SELECT Class, Nomenclature, PartMask, abbr FROM Abbr ORDER BY ID");
    DataSet fittings(file, "SELECT * FROM Abbr ORDER BY HLFabbr");
    HtjRebuild merge = Rebuild(HtjSource::Fittings);
    merge.masterPath.clear();
    // Only CAP agrees with a master row in class, description and part number, so it is the one
    // duplicate. The ELL and TEE rows each differ in one of the three, GELL is new, and 4 + 3
    // makes 7. After that the second merge finds all four.
    EXPECT_EQ(HtjRebuildSummary(merge, RebuildHtjTable(db, fittings, merge, {})),
              "3 Added, 1 Duplicates out of 7 Total");
    EXPECT_EQ(HtjRebuildSummary(merge, RebuildHtjTable(db, fittings, merge, {})),
              "0 Added, 4 Duplicates out of 7 Total");
    const QStringList after = Texts(file, "SELECT Class, Nomenclature, PartMask, abbr FROM Abbr ORDER BY ID");
    EXPECT_EQ(after.mid(0, before.size()), before);
}

// The shipped master leaves the part numbers of its fittings empty, as HydraList leaves those of many.
TEST_F(HtjRebuildTest, AFittingWithoutAPartNumberIsTheShippedMastersRowWithoutOne) {
    const QString shipped = folder.Path("Shipped.mdb");
    CopyFileSafely(ShippedFolder() + "HTJMaster.mdb", shipped);
    Connection(source).ExecuteScript(
        "DELETE FROM FitTable;"
        "INSERT INTO FitTable VALUES ('ELL', '', '45');"
        "INSERT INTO FitTable VALUES ('ELL', 'E-1', 'SWEEP');"
        "INSERT INTO FitTable VALUES ('TEE', 'T-9', 'BULL');"
        "INSERT INTO FitTable VALUES ('COUP', '', 'LONG');");
    Connection file(shipped);
    // The total is worked out from the shipped file's own count, so the test does not break when
    // that file gains or loses fittings.
    const int before = file.Scalar("SELECT COUNT(*) FROM Abbr").ToInt();
    DataSet fittings(file, "SELECT * FROM Abbr ORDER BY HLFabbr");
    HtjRebuild merge = Rebuild(HtjSource::Fittings);
    merge.masterPath.clear();
    EXPECT_EQ(HtjRebuildSummary(merge, RebuildHtjTable(db, fittings, merge, {})),
              QString("3 Added, 1 Duplicates out of %1 Total").arg(before + 3));
    // A single row under this key shows two things: the elbow without a part number was not added
    // a second time, and the abbreviation it had survived.
    EXPECT_THAT(Texts(file, "SELECT abbr FROM Abbr WHERE HLFabbr = 'ELL   45'"), ElementsAre("E45C"));
    EXPECT_EQ(HtjRebuildSummary(merge, RebuildHtjTable(db, fittings, merge, {})),
              QString("0 Added, 4 Duplicates out of %1 Total").arg(before + 3));
}

// A row typed into the master's editor without a class holds no class at all, as the shipped files' rows without one
// do; HydraList writes such a fitting with an empty class, or with none.
TEST_F(HtjRebuildTest, AFittingWithoutAClassIsTheMastersRowWithoutOne) {
    Connection file(master);
    // Class and PartMask are not named in this insert, so they take the table's defaults and not a
    // typed text.
    file.ExecuteScript(
        "INSERT INTO Abbr (Nomenclature, HLFabbr, abbr, Finish) VALUES ('NO FITTING', 'NO FITTING', 'NF', 'Black');");
    Connection(source).ExecuteScript(
        "DELETE FROM FitTable;"
        "INSERT INTO FitTable VALUES ('', '', 'NO FITTING');"
        "INSERT INTO FitTable VALUES (NULL, NULL, 'NO FITTING');");
    const QString rows = "SELECT Class, Nomenclature, PartMask, HLFabbr, abbr, Finish FROM Abbr ORDER BY ID";
    const QStringList before = Texts(file, rows);
    DataSet fittings(file, "SELECT * FROM Abbr ORDER BY HLFabbr");
    HtjRebuild merge = Rebuild(HtjSource::Fittings);
    merge.masterPath.clear();
    // The two source rows have neither class nor part number. They are not added, but unlike the
    // nameless hangers further down they are not counted as duplicates either, so both counts stay
    // at zero.
    EXPECT_EQ(HtjRebuildSummary(merge, RebuildHtjTable(db, fittings, merge, {})),
              QString("0 Added, 0 Duplicates out of %1 Total").arg(before.size()));
    EXPECT_EQ(Texts(file, rows), before);
    EXPECT_THAT(Texts(file, "SELECT abbr, Finish FROM Abbr WHERE Nomenclature = 'NO FITTING'"),
                ElementsAre("NF|Black"));
}

TEST_F(HtjRebuildTest, ACustomFilesHangersTakeTheMastersAbbreviationByName) {
    // Rows with an empty number and rows not marked Y are passed over, which leaves A-1 and A-2 of
    // the four.
    Connection(source).ExecuteScript(
        "CREATE TABLE NameTable (assmnumber TEXT, name TEXT, hanger TEXT);"
        "INSERT INTO NameTable VALUES ('A-1', 'Ring hanger', 'Y');"
        "INSERT INTO NameTable VALUES ('A-2', 'Odd hanger', 'Y');"
        "INSERT INTO NameTable VALUES ('', 'Nameless', 'Y');"
        "INSERT INTO NameTable VALUES ('A-3', 'Rod', 'N');");
    Connection file(custom);
    DataSet hangers(file, "SELECT * FROM Hanger ORDER BY Assmnumber");
    const HtjRebuild rebuild = Rebuild(HtjSource::Hangers);
    EXPECT_EQ(HtjRebuildSummary(rebuild, RebuildHtjTable(db, hangers, rebuild, {})), "2 items added to new table");
    // The expected description is asked of the catalogue, because the master's own text for this
    // hanger is just "Ring". The match itself goes by name: the master has it under number 9, the
    // source under A-1.
    const QString ring = db.Abbrs().GetAbbrDescTrimmed("HRR");
    EXPECT_THAT(Texts(file, "SELECT Assmnumber, Name, Abbr, Desc FROM Hanger ORDER BY Assmnumber"),
                ElementsAre("A-1|Ring hanger|HRR|" + ring, "A-2|Odd hanger||"));

    // A shop that prints in Spanish has its hangers described in Spanish, not with the master's text.
    context.output.outputSpanish = true;
    // The language is looked at when the rebuild runs, so the same request and data set now give
    // the Spanish text.
    RebuildHtjTable(db, hangers, rebuild, {});
    EXPECT_EQ(file.Scalar("SELECT Desc FROM Hanger WHERE Assmnumber = 'A-1'").ToText(), "Varilla y Pera");
}

// A hanger typed into the master's editor by its code alone holds no name at all.
TEST_F(HtjRebuildTest, AHangerWithoutANameIsTheMastersRowWithoutOne) {
    Connection(source).ExecuteScript(
        "CREATE TABLE NameTable (assmnumber TEXT, name TEXT, hanger TEXT);"
        "INSERT INTO NameTable VALUES ('5', '', 'Y');"
        "INSERT INTO NameTable VALUES ('6', NULL, 'Y');");
    Connection file(master);
    // The two pairs are crossed on purpose: number 5 has no name here and an empty one in the
    // source, number 6 the other way round. In SQL a comparison with NULL is not true, so a plain
    // equality would miss both and add them again.
    file.ExecuteScript(
        "INSERT INTO Hanger (Assmnumber, Abbr) VALUES ('5', 'HRR');"
        "INSERT INTO Hanger (Assmnumber, Name, Abbr) VALUES ('6', '', 'HBR');");
    const QString rows = "SELECT Assmnumber, Name, Abbr FROM Hanger ORDER BY ID";
    const QStringList before = Texts(file, rows);
    DataSet hangers(file, "SELECT * FROM Hanger ORDER BY Assmnumber");
    HtjRebuild merge = Rebuild(HtjSource::Hangers);
    merge.masterPath.clear();
    EXPECT_EQ(HtjRebuildSummary(merge, RebuildHtjTable(db, hangers, merge, {})),
              QString("0 Added, 2 Duplicates out of %1 Total").arg(before.size()));
    EXPECT_EQ(Texts(file, rows), before);
}

TEST_F(HtjRebuildTest, AMergeKeepsTheUsersPipeAbbreviationsAndCountsOnce) {
    Connection file(custom);
    // The abbreviation and the description are both changed to tell them apart: the merge must
    // leave MINE alone but bring "old" up to date as "Schedule 40".
    file.Execute("UPDATE PipeAbbr SET abbr = 'MINE', Nomenclature = 'old' WHERE HLFabbr = 'SCH40'");
    DataSet pipes(file, "SELECT * FROM PipeAbbr ORDER BY HLFabbr");
    const int before = pipes.RecordCount();
    const HtjRebuild rebuild = Rebuild(HtjSource::Pipes);
    const HtjRebuildCounts counts = RebuildHtjTable(db, pipes, rebuild, {});
    // SCH40 is the one changed row and NEW the one added, so the total grows by one. NEW arrives
    // without an abbreviation and with the default finish.
    EXPECT_EQ(HtjRebuildSummary(rebuild, counts), QString("1 Added, 1 Changed out of %1 Total").arg(before + 1));
    EXPECT_THAT(Texts(file,
                      "SELECT abbr, Nomenclature, Finish FROM PipeAbbr WHERE HLFabbr IN ('SCH40', 'NEW') "
                      "ORDER BY HLFabbr"),
                ElementsAre("|New pipe|Black", "MINE|Schedule 40|Black"));
    EXPECT_EQ(RebuildHtjTable(db, pipes, rebuild, {}).added, 0);
}

TEST_F(HtjRebuildTest, ASourceWithoutItsTableChangesNothing) {
    Connection file(custom);
    const QStringList before = Texts(file, "SELECT * FROM MiscMatl");
    DataSet parts(file, "SELECT * FROM MiscMatl ORDER BY PartNo");
    // The source file exists but has no Main table.
    EXPECT_THROW(RebuildHtjTable(db, parts, Rebuild(HtjSource::Parts), {}), HtjSourceError);
    DataSet hangers(file, "SELECT * FROM Hanger ORDER BY Assmnumber");
    HtjRebuild missing = Rebuild(HtjSource::Hangers);
    // Here the file itself is missing. The caller gets the same kind of error in both cases, so
    // one handler covers them.
    missing.sourcePath = folder.Path("nowhere.mdb");
    EXPECT_THROW(RebuildHtjTable(db, hangers, missing, {}), HtjSourceError);
    EXPECT_EQ(Texts(file, "SELECT * FROM MiscMatl"), before);
}

TEST_F(HtjRebuildTest, AFailureHalfWayLeavesTheOldTable) {
    Connection file(custom);
    const QStringList before = Texts(file, "SELECT * FROM Abbr ORDER BY ID");
    DataSet fittings(file, "SELECT * FROM Abbr ORDER BY HLFabbr");
    // The old rows have to be back in the table, and the open data set has to show them too;
    // otherwise an editor bound to it would display a table that no longer matches the file.
    FailEachWrite({.run = [&] { RebuildHtjTable(db, fittings, Rebuild(HtjSource::Fittings), {}); },
                   .check =
                       [&] {
                           EXPECT_EQ(Texts(file, "SELECT * FROM Abbr ORDER BY ID"), before);
                           EXPECT_EQ(fittings.RecordCount(), before.size());
                       }});
}

TEST_F(HtjRebuildTest, PartsTakeTheCataloguesItemByAlternateNumberAndLoseTheirQuotes) {
    const Rows& items = db.Tables().Table("Matl");
    // Looks for an item that can prove the match: a part number of six characters that begins with
    // a digit, and a size that is not empty, so that the copied size can be told from a missing
    // one.
    const auto found = std::ranges::find_if(items, [](const Row& item) {
        const QString part = item.Trimmed("PartNo");
        return part.size() == 6 && part.front().isDigit() && !item.Trimmed("Size1").isEmpty();
    });
    // Stops the test before the iterator is dereferenced if the catalogue has no such item.
    ASSERT_NE(found, items.end());
    const Row& item = *found;
    // The description holds a straight and a curly quote, and both have to go: ROD 3/8" x 10” is
    // stored as ROD 3/8 x 10. The second part has no alternate number and so gets neither
    // abbreviation nor size.
    Connection(source).ExecuteScript(
        "CREATE TABLE Main (PN TEXT, Nomenclature TEXT, AltPN TEXT);"
        "INSERT INTO Main VALUES ('HL-1', 'ROD 3/8\" x 10\u201D', '" +
        item.Trimmed("PartNo") +
        "');"
        "INSERT INTO Main VALUES ('HL-2', 'Clamp', '');");
    Connection file(custom);
    file.Execute("DELETE FROM MiscMatl");
    DataSet parts(file, "SELECT * FROM MiscMatl ORDER BY PartNo");
    RebuildHtjTable(db, parts, Rebuild(HtjSource::Parts), {});
    EXPECT_THAT(Texts(file, "SELECT PartNo, StkDesc, Abbr, Size1 FROM MiscMatl ORDER BY PartNo"),
                ElementsAre("HL-1|ROD 3/8 x 10|" + item.Trimmed("Abbr") + "|" + item.Trimmed("Size1"), "HL-2|Clamp||"));
}

// The alternate part number is a catalogue number only when it looks like one; any other is a part name, and only its
// first 18 characters count.
TEST_F(HtjRebuildTest, PartsFindTheirItemByNumberOrNameAndKeepAnAbbreviationOfTheirOwn) {
    // P3 fixes the order of the steps. Two blanks, EC-0012B and eight more blanks are exactly 18
    // characters, so XYZ falls away if the text is cut first and trimmed afterwards. Trimmed
    // first, the 18 characters would still include XY and no item would be found.
    Connection(source).ExecuteScript(
        "CREATE TABLE Main (PN TEXT, Nomenclature TEXT, AltPN TEXT);"
        "INSERT INTO Main VALUES ('P1', 'Elbow 2', '100007');"
        "INSERT INTO Main VALUES ('P2', 'Elbow 1', 'EC-0010B');"
        "INSERT INTO Main VALUES ('P3', 'Elbow 1-1/4', '  EC-0012B        XYZ');"
        "INSERT INTO Main VALUES ('P4', 'Unknown', '999999');"
        "INSERT INTO Main VALUES ('P5', 'Kept', '100007');"
        "INSERT INTO Main VALUES ('P6', NULL, '100007');");
    Connection file(custom);
    // P5 has values of its own that differ from what number 100007 would give. OLD does not occur
    // in the source at all.
    file.ExecuteScript(
        "DELETE FROM MiscMatl;"
        "INSERT INTO MiscMatl (PartNo, StkDesc, Abbr, Size1, Finish) VALUES ('P5', 'Old', 'MINE', '9', 'Galv');"
        "INSERT INTO MiscMatl (PartNo, StkDesc, Abbr, Size1, Finish) VALUES ('OLD', 'Say \"hi\"', '', '', '');");
    DataSet parts(file, "SELECT * FROM MiscMatl ORDER BY PartNo");
    const HtjRebuild rebuild = Rebuild(HtjSource::Parts);
    // P1 to P4 are added, P5 is changed, and P6 has no description and is left out. With the two
    // old rows that makes 6. OLD loses its quotes without being counted as changed.
    EXPECT_EQ(HtjRebuildSummary(rebuild, RebuildHtjTable(db, parts, rebuild, {})), "4 Added, 1 Changed out of 6 Total");
    // P4 looks like a catalogue number but matches no item, so it is kept with the default finish
    // alone. P5 takes the new description but keeps MINE, 9 and Galv.
    EXPECT_THAT(Texts(file, "SELECT PartNo, StkDesc, Abbr, Size1, Finish FROM MiscMatl ORDER BY PartNo"),
                ElementsAre("OLD|Say hi|||", "P1|Elbow 2|EC|2|Black", "P2|Elbow 1|EC|1|Black",
                            "P3|Elbow 1-1/4|EC|1.2|Black", "P4|Unknown|||Black", "P5|Kept|MINE|9|Galv"));
}

}  // namespace
}  // namespace korvel
