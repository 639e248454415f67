/*
 * Checks how the items and pipes in Korvel.stj are rebuilt from a parts database, and that a
 * failed write leaves them as they were. The fixture creates a small parts database, prepares the
 * abbreviation rows that translate its part codes, and reduces Item to one old row. The tests then
 * open the parts read-only, run PopulateStjItems or CheckStjPipes over a DataSet on the stj
 * connection, and read the tables back as text through Texts. The finish and size conversions are
 * also tested by themselves.
 */
#include "cadimport/translations/stj_rebuild.h"

#include "core/folders.h"
#include "data/catalogue/translation_item.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// A code without a translation, such as SS, comes back unchanged.
TEST(StjFinishTest, CodesBecomeCatalogueFinishes) {
    EXPECT_EQ(StjFinishOf("B"), "Black");
    EXPECT_EQ(StjFinishOf("G"), "Galvanized");
    EXPECT_EQ(StjFinishOf("SS"), "SS");
    EXPECT_EQ(StjFinishOf(""), "Black");
}

class StjRebuildTest : public ShopTest {
protected:
    StjRebuildTest() {
        CreateDatabase(partsPath);
        Connection(partsPath).ExecuteScript(
            "CREATE TABLE Parts (PartNo TEXT, Description TEXT, Finish TEXT, DornPartNo TEXT, Size1 TEXT, Size2 TEXT,"
            " Size3 TEXT, Size4 TEXT, StockGroupID TEXT, SC_DOMESTIC TEXT);"
            "INSERT INTO Parts VALUES ('P1', 'Elbow', 'B', 'D-EC', '2.0', '2.0', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('P2', 'Nipple', 'G', 'D-NIP', '1.0', '0.5', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('P3', 'Unknown', '', 'D-NONE', '0.500', '', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('P4', 'Pipe', 'B', 'D-PIPE', '4', '21', '', '', 'Pipe', 'Y');"
            "CREATE TABLE PipeDef (PipeCode TEXT, PartNo TEXT);"
            "INSERT INTO PipeDef VALUES ('S40', 'P4');"
            "INSERT INTO PipeDef VALUES ('S40', 'P9');"
            "INSERT INTO PipeDef VALUES ('NEW', 'P9');");
        dtjAbbrs = Connection(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly)
                       .Query("SELECT * FROM Abbr ORDER BY abbr");
        // Each added row is a copy of the first Abbr row, so it has all the columns of the query,
        // and only the two that matter here are changed. The query must therefore return at least
        // one row. D-NONE and D-PIPE are given no row on purpose.
        for (const auto& [maker, abbr] : {std::pair{"D-EC", "EC"}, {"D-NIP", "NIP"}}) {
            Row row = dtjAbbrs.front();
            row.Set("PCPabbr", maker);
            row.Set("abbr", abbr);
            dtjAbbrs.push_back(row);
        }
        stj.Execute("DELETE FROM Item");
        // This single row tells the outcomes apart: it must be gone after a successful populate
        // and still be there after a failed one.
        stj.Execute("INSERT INTO Item (PartNo) VALUES ('OLD')");
    }

    // Gives one text for each row with its values joined by bars, so empty columns stay visible:
    // "P4|B||||" is six columns, the last four empty.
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

    const QString folderPath = folder.Path("Master\\");
    // Writing keep.txt makes the Master folder exist. Member initialisers run before the
    // constructor's body, so the folder is there when CreateDatabase needs it.
    const QString partsPath = [this] {
        folder.Write("Master\\keep.txt");
        return folder.Path("Master\\MasterDBPro.mdb");
    }();
    Connection stj{context.folders.dataFolder + "Korvel.stj"};
    Rows dtjAbbrs;
};

TEST_F(StjRebuildTest, SizesFollowTheCataloguesNotation) {
    // The notation drops a leading zero in .5 but keeps it in 0.88. 1.25 becomes 1.2 and 0.75
    // becomes .7, not 1.3 and .8. With length set, 0.5 for NIP becomes 6, twelve times as much,
    // while the same text as a plain size stays .5.
    const struct {
        const char* size;
        const char* abbr;
        bool length;
        const char* text;
    } cases[] = {{"0.500", "EC", false, ".5"}, {"0.875", "EC", false, "0.88"}, {"2.0", "EC", false, "2"},
                 {"10", "EC", false, "10"},    {"1.25", "EC", false, "1.2"},   {"0.75", "TC", false, ".7"},
                 {"0.5", "NIP", true, "6"},    {"0.5", "NIP", false, ".5"}};
    for (const auto& c : cases)
        EXPECT_EQ(StjSizeText(c.size, c.abbr, c.length, db), c.text) << c.size;
}

TEST_F(StjRebuildTest, PopulateReplacesTheItemsWithThePartsDatabase) {
    DataSet items(stj, "SELECT * FROM Item ORDER BY PartNo");
    items.beforePost = [this](Row& item) {
        DTJItemBeforePost(db, item, 1);
        return true;
    };
    Connection parts(partsPath, OpenMode::ReadOnly);
    // All four parts count, including P3 and P4, which have no abbreviation.
    EXPECT_EQ(PopulateStjItems(db, items, parts, &dtjAbbrs, {}), 4);
    // P2 shows the whole path: D-NIP finds NIP, size 1.0 becomes 1, length 0.5 becomes 6 and G
    // becomes Galvanized. P1's second size is not carried over. P3 and P4 are kept, but without
    // abbreviation, sizes or catalogue finish.
    EXPECT_THAT(Texts(stj, "SELECT PartNo, TYLFinish, Abbr, Size1, Size2, Finish FROM Item ORDER BY PartNo"),
                ElementsAre("P1|B|EC|2||Black", "P2|G|NIP|1|6|Galvanized", "P3|||||", "P4|B||||"));
}

TEST_F(StjRebuildTest, AFailedPopulateLeavesTheOldItems) {
    DataSet items(stj, "SELECT * FROM Item ORDER BY PartNo");
    Connection parts(partsPath, OpenMode::ReadOnly);
    FailEachWrite({.run = [&] { PopulateStjItems(db, items, parts, &dtjAbbrs, {}); },
                   .check =
                       [&] {
                           EXPECT_THAT(Texts(stj, "SELECT PartNo FROM Item"), ElementsAre("OLD"));
                           // The open data set must agree with the table again, not keep rows
                           // whose writing failed.
                           EXPECT_EQ(items.RecordCount(), 1);
                       }});
}

TEST_F(StjRebuildTest, ThePipeCheckMarksWhatTheDatabaseLacksAndAddsWhatItHas) {
    stj.ExecuteScript(
        "DELETE FROM Pipe; INSERT INTO Pipe (PipeCode, abbr, NotIn) VALUES ('S40', 'PD4021', 0);"
        "INSERT INTO Pipe (PipeCode, NotIn) VALUES ('GONE', 0);");
    DataSet pipes(stj, "SELECT * FROM Pipe ORDER BY PipeCode");
    Connection parts(partsPath, OpenMode::ReadOnly);
    CheckStjPipes(pipes, parts);
    // GONE is not in PipeDef and is marked. S40 is there twice but stays one row, keeps its
    // abbreviation and takes description and SC_DOMESTIC from P4. NEW is added as Black, and since
    // P9 is not in Parts, the part number itself serves as the description.
    EXPECT_THAT(Texts(stj,
                      "SELECT PipeCode, abbr, Finish, ExampleDescription, SC_DOMESTIC, NotIn FROM Pipe "
                      "ORDER BY PipeCode"),
                ElementsAre("GONE|||||True", "NEW||Black|P9||False", "S40|PD4021||Pipe|Y|False"));
}

// A part number is found as the database finds texts, whatever its letters' case.
TEST_F(StjRebuildTest, ThePipeCheckFindsTheExamplePartWhateverTheCaseOfItsNumber) {
    // The temporary connection closes at the end of this statement, before the parts are opened
    // read-only below.
    Connection(partsPath).Execute("INSERT INTO PipeDef VALUES ('LOW', 'p4')");
    DataSet pipes(stj, "SELECT * FROM Pipe ORDER BY PipeCode");
    Connection parts(partsPath, OpenMode::ReadOnly);
    CheckStjPipes(pipes, parts);
    EXPECT_THAT(Texts(stj, "SELECT ExampleDescription, SC_DOMESTIC FROM Pipe WHERE PipeCode = 'LOW'"),
                ElementsAre("Pipe|Y"));
}

TEST_F(StjRebuildTest, AFailedPipeCheckLeavesThePipesAsTheyWere) {
    // All columns are compared, so a mark or an added pipe that outlives the failure is noticed
    // wherever it was written.
    const QStringList before = Texts(stj, "SELECT * FROM Pipe ORDER BY ID");
    DataSet pipes(stj, "SELECT * FROM Pipe ORDER BY PipeCode");
    Connection parts(partsPath, OpenMode::ReadOnly);
    FailEachWrite({.run = [&] { CheckStjPipes(pipes, parts); },
                   .check = [&] { EXPECT_EQ(Texts(stj, "SELECT * FROM Pipe ORDER BY ID"), before); }});
}

TEST_F(StjRebuildTest, AMissingOrUnreadablePartsDatabaseIsTold) {
    EXPECT_EQ(CheckStjParts(folder.Path("Nowhere\\"), "tu418")->caption, "FILE NOT FOUND");
    // An empty result means the parts database can be used; otherwise the result carries the
    // message to show.
    EXPECT_FALSE(CheckStjParts(folderPath, "tu418"));
    // The file exists under the right name but is no database, so it gets past the search and
    // fails on opening, with a different caption.
    folder.Write("Bad\\MasterDBPro.mdb", "not a database at all, not at all");
    EXPECT_EQ(CheckStjParts(folder.Path("Bad\\"), "tu418")->caption, "Can Not open master file");
}

}  // namespace
}  // namespace korvel
