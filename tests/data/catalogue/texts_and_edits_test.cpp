// Printed texts, the catalogue editors' helpers, and the small records around a job.
#include "core/current_customer.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/requests/customer_instructions.h"
#include "core/window_directory.h"
#include "data/catalogue/classification.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/search_words.h"
#include "data/catalogue/tech_specs.h"
#include "data/catalogue/texts.h"
#include "data/customer_defaults.h"
#include "data/record_edits.h"
#include "data/table_edits.h"
#include "data/zip_codes.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "kit/text_cases.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"

namespace korvel {
namespace {

using TextsTest = ShopTest;
using CatalogueEditsTest = ShopTest;
using RecordEditsTest = ShopTest;

/// Every value of the result, row by row.
QString Shown(Connection& file, const QString& sql) {
    // Each cell takes its place between single blanks even when its text is empty, so the cells
    // '', a, c, d come out as " a c d". The tests below rely on that to see which column was
    // emptied. A query without rows gives an empty text.
    QStringList values;
    for (const Row& row : file.Query(sql))
        for (int column = 0; column < row.Columns()->Count(); ++column)
            values << row.At(column).ToText();
    return values.join(' ');
}

// With Spanish off, the text is only trimmed. With it on, a row in the same case wins over one
// that matches without case, so LABEL and Label get different words while label falls to Etiqueta.
TEST_F(TextsTest, TranslatesByTheRowMeantForThisOutput) {
    EditCatalogue(
        "DELETE FROM DictTrans;"
        "INSERT INTO DictTrans (English, Spanish) VALUES ('Label', 'Etiqueta');"
        "INSERT INTO DictTrans (English, Spanish) VALUES ('LABEL', 'ETIQUETA');"
        "INSERT INTO DictTrans (English, Spanish, Reference) VALUES ('Label', 'Etiq.', 'Fab Report');"
        "INSERT INTO DictTrans (English) VALUES ('Qty')");
    const auto translate = [this](const QString& text) { return db.Words().Translate(text); };
    EXPECT_EQ(translate(" Label "), "Label");
    context.output.outputSpanish = true;
    // Qty has a row but no Spanish word, so the text comes back as it was given, blank included.
    // Rod has no row and is trimmed.
    ExpectGives(
        translate,
        {{"Label", "Etiqueta"}, {"LABEL", "ETIQUETA"}, {"label", "Etiqueta"}, {"Qty ", "Qty "}, {"Rod ", "Rod"}});
    // The reference picks among rows with the same English text. Until it was set, the Fab Report
    // row had to be passed over.
    context.output.translationReference = "Fab Report";
    EXPECT_EQ(translate("Label"), "Etiq.");
}

TEST_F(TextsTest, DescribesOrientationsAndItems) {
    // The second edit puts the finish into the description itself, which the last Galvanized item
    // below depends on.
    EditCatalogue(
        "UPDATE CombineOrien SET Printout1Desc = '' WHERE Orien = '3';"
        "UPDATE Abbr SET [Desc] = 'Galvanized Elbow' WHERE Abbr = 'EC'");
    const Texts words = db.Words();
    EXPECT_EQ(words.OrientationPrintout("2", true), "Toward");
    EXPECT_EQ(words.OrientationPrintoutSpanish("2", false), "Atras");
    EXPECT_EQ(words.CombinedOrientationPrintout("2", false, "2", "", false), "Away");
    EXPECT_EQ(words.CombinedOrientationPrintout("2", true, "2", "1", true), "Salida Frente");
    EXPECT_EQ(words.CombinedOrientationPrintout("3", true, "2", "2", false), "Outlet Down");

    const auto describe = [&](const ItemKey& item) {
        return words.GetRangeSizesDesc(db.ListNos().GetItemListNo(item));
    };
    // ERD takes both sizes, and Galvanized adds Glv before the description. EC already says
    // Galvanized in its own description, so no Glv is added, and its single size gets an inch
    // mark.
    EXPECT_EQ(describe({"ERD", "2", "1", {}, {}, "Black"}), "2 x 1 DI Reducing 90 Elbow");
    EXPECT_EQ(describe({"ERD", "2", "1", {}, {}, "Galvanized"}), "2 x 1 Glv DI Reducing 90 Elbow");
    EXPECT_EQ(describe({"EC", "2", {}, {}, {}, "Galvanized"}), "2\" Galvanized Elbow");
    EXPECT_EQ(words.LeadingColorLength("Blue12"), 4);
}

// The last number in the abbreviation goes up by one and is written with at least two digits: H09
// gives H10, H99AB gives H100AB, and H7X1 gives H7X02 with the 7 left alone. HR has no number to
// raise, and PD4021 is not among the rows marked here, so both stay.
TEST_F(TextsTest, RaisesWeldMarksAndMarksOlderFittings) {
    QString sql;
    for (const char* abbr : {"H21", "H09", "H99AB", "H1", "H7X1", "HR"})
        sql += QString("INSERT INTO Abbr (Abbr, WM1) VALUES ('%1', True);").arg(abbr);
    EditCatalogue(sql);
    ExpectGives([this](const QString& abbr) { return db.Words().WeldMarkOfAbbr(abbr); }, {{"H21", "H22"},
                                                                                          {"H09", "H10"},
                                                                                          {"H99AB", "H100AB"},
                                                                                          {"H1", "H02"},
                                                                                          {"H7X1", "H7X02"},
                                                                                          {"HR", "HR"},
                                                                                          {"PD4021", "PD4021"}});
    // Only the two mechanical tee abbreviations gain the I; a plain T and an empty text pass
    // through unchanged.
    ExpectGives(MechTeeAbbrWithI, {{"TM", "TMI"}, {"RM", "RMI"}, {"T", "T"}, {"", ""}});
}

TEST_F(TextsTest, ChecksAnAddress) {
    // City and state match in any case, and the four digits after the hyphen do not count. A wrong
    // or empty state fails the check, but an address with nothing in it passes.
    EXPECT_TRUE(ZipAgreesWithCityState(db, "chicago", "il", "60601-1234"));
    EXPECT_FALSE(ZipAgreesWithCityState(db, "Chicago", "IN", "60601"));
    EXPECT_FALSE(ZipAgreesWithCityState(db, "Chicago", "", "60601"));
    EXPECT_TRUE(ZipAgreesWithCityState(db, " ", "", ""));
    // The code looked up for a city must itself agree with that city. If none were found, the
    // empty text would be checked in its place.
    EXPECT_TRUE(ZipAgreesWithCityState(db, "Chicago", "IL", ZipOfCityState(db, "Chicago", "IL").value_or("")));
    // The beginning of a name is enough to find a state, as tex does. Ontario comes back as its
    // first two letters in the case they were typed.
    ExpectGives([this](const QString& name) { return StateAbbrOfName(db, name); },
                {{"tex", "TX"}, {"Ontario", "On"}, {"", ""}});
}

TEST_F(TextsTest, SearchesForEveryWordOrASynonym) {
    const auto finds = [this](const QString& words) {
        const SqlCondition where = SqlWordsClause(db, "[Desc]", words);
        // The clause is joined straight after AND, so it must bring its own separator, and the
        // searched words travel apart from it as parameters.
        return db.Files()
            .matl->QueryFirst("SELECT ID FROM Abbr WHERE Abbr = 'MTT' AND" + where.sql, where.params)
            .has_value();
    };
    EditCatalogue("UPDATE Abbr SET [Desc] = 'Mech Coupling' WHERE Abbr = 'MTT'");
    // Order, case and extra blanks do not matter, and cplg finds Coupling as its synonym. Each
    // word must be found, so flange makes the next search fail.
    EXPECT_TRUE(finds(" cplg   mech"));
    EXPECT_FALSE(finds("cplg flange"));
    // The quotes and the OR are looked for as text. Were they read as part of the condition, the
    // row would be found.
    EXPECT_FALSE(finds("\"OR\"1'='1"));
    // Blank words give no condition at all, so a caller must not put AND in front of this result.
    EXPECT_EQ(SqlWordsClause(db, "[Desc]", "  ").sql, "");
}

TEST_F(TextsTest, OpensADataSheetOnlyAsAWebAddress) {
    EditCatalogue(
        "UPDATE Abbr SET TechSpecURL = '--run /bin/sh' WHERE Abbr IN ('EC', 'NF');"
        "UPDATE Abbr SET TechSpecURL = 'HTTPS://127.0.0.1/ed' WHERE Abbr = 'ED'");
    for (const char* abbr : {"EC", "ED", "NF", "TC", ""})
        OpenTechSpecURL(db, abbr);
    EXPECT_EQ(launcher.opened, QStringList({"http://--run /bin/sh", "HTTPS://127.0.0.1/ed"}));
    EXPECT_FALSE(GetTechSpecURL(db, "NF"));
    TechSpecURLavail(db, "EC", true);
    // DISTINCT folds the flagged rows into one name each, so this fails if material of another
    // abbreviation was flagged too.
    EXPECT_EQ(Shown(*db.Files().matl, "SELECT DISTINCT Abbr FROM Matl WHERE TechSpecURLavail"), "EC");
}

TEST_F(CatalogueEditsTest, HandsOutCodesThatAreFreeAndMarksThoseThatAreNot) {
    const Classification classes = db.Classes();
    EXPECT_EQ(classes.NextGroupPN(), "21");
    EXPECT_EQ(classes.NextFinishPN(), "4");
    // 000 stands for no code yet and becomes the first one, while a real code such as 005 is kept
    // when the group does not use it.
    EXPECT_EQ(classes.NextKindPN("New Group", "000"), "001");
    EXPECT_EQ(classes.NextKindPN("New Group", "005"), "005");
    EXPECT_FALSE(classes.GroupCodeTaken("01"));
    // Names match without case, and an empty group means that the kind may belong to any group.
    EXPECT_TRUE(classes.KindOfGroupExists("cast iron", {}));
    EXPECT_FALSE(classes.KindOfGroupExists("Cast Iron", "Pipe"));

    EditCatalogue(
        "INSERT INTO GroupTypes (PN) VALUES ('99'); INSERT INTO GroupTypes (PN) VALUES ('01');"
        "INSERT INTO Types (Kind, PN) VALUES ('K', '1'); INSERT INTO Types (Kind, PN) VALUES ('K', '9');"
        "INSERT INTO Types (Kind, PN) VALUES ('K', '9'); UPDATE Pipe SET PipeCode = '9';"
        "INSERT INTO Matl (Abbr, ListNo) VALUES ('A', '7'); INSERT INTO Abbr (Abbr, ListNo) VALUES ('A', '7')");
    // With 99 in use there is no higher two-digit code, so the search goes back to the lowest free
    // one. Kind K does the same with one digit: 1 and 9 are in use, which gives 2.
    EXPECT_EQ(classes.NextGroupPN(), "02");
    EXPECT_EQ(classes.NextTypePN("K", ""), "2");
    // Pipe codes go on by character rather than by number, and the character after 9 is the colon.
    EXPECT_EQ(classes.NextPipeCode(), ":");
    EXPECT_TRUE(classes.GroupCodeTaken("01"));
    // A type code counts as taken when more than one row has it: 9 stands twice in kind K, 1 only
    // once.
    EXPECT_TRUE(classes.TypeCodeTaken("K", "9"));
    EXPECT_FALSE(classes.TypeCodeTaken("K", "1"));
    // A list number clashes only with another abbreviation's row, so A may keep its own 7 while B
    // may not take it.
    EXPECT_FALSE(classes.MatlListNoConflict("A", "7"));
    EXPECT_TRUE(classes.MatlListNoConflict("B", "7"));
    EXPECT_TRUE(classes.AbbrListNoConflict("B", "7"));
}

TEST_F(CatalogueEditsTest, StartsEachCodeFromTheOnesInUse) {
    const Classification classes = db.Classes();
    EditCatalogue(
        "DELETE FROM GroupTypes; DELETE FROM Pipe; DELETE FROM Types WHERE Kind = 'Cast Iron';"
        "INSERT INTO Kinds (GroupName, Kind, PN) VALUES ('G', 'A', '001');"
        "INSERT INTO Kinds (GroupName, Kind, PN) VALUES ('G', 'B', '002');"
        "INSERT INTO Kinds (GroupName, Kind, PN) VALUES ('G', 'C', '004');"
        "INSERT INTO Types (Kind, Type, PN) VALUES ('Ductile', 'Top', '9')");
    // Empty tables show where each series begins: groups at 00, pipes at 0, and the types of a
    // kind at 1.
    EXPECT_EQ(classes.NextGroupPN(), "00");
    EXPECT_EQ(classes.NextPipeCode(), "0");
    // Kinds go one past the highest code, so the gap at 003 is not filled. An empty code and 000
    // ask for the same thing.
    EXPECT_EQ(classes.NextKindPN("G", ""), "005");
    EXPECT_EQ(classes.NextKindPN("G", "000"), "005");
    EXPECT_EQ(classes.NextTypePN("Cast Iron", ""), "1");
    EXPECT_EQ(classes.NextTypePN("Ductile", ""), "0");
    // Blank codes and blank list numbers never clash, however many rows lack one.
    EXPECT_FALSE(classes.GroupCodeTaken(""));
    EXPECT_FALSE(classes.AbbrListNoConflict("EC", " "));
    EXPECT_TRUE(classes.TypeOfKindExists("Top", {}));
    EXPECT_FALSE(classes.TypeOfKindExists({}, "Ductile"));

    QString codes;
    for (int code = 0; code <= 9; ++code) {
        codes += QString("INSERT INTO Finishes (PN) VALUES ('%1');").arg(code);
        if (code <= 7)
            codes += QString("INSERT INTO GroupTypes (PN) VALUES ('0%1');").arg(code);
    }
    // Takes off the semicolon after the last statement.
    codes.chop(1);
    EditCatalogue(codes);
    // Groups 00 to 07 are in use, so 08 follows, still with two digits. All ten finish digits are
    // used up, and the answer starts again at 0 although that is taken.
    EXPECT_EQ(classes.NextGroupPN(), "08");
    EXPECT_EQ(classes.NextFinishPN(), "0");
}

TEST_F(CatalogueEditsTest, KeepsTheOrderWithoutGaps) {
    Connection& file = *db.Files().matl;
    file.Execute("DELETE FROM Colors WHERE SortOrder > 4");
    DataSet colors(file, "SELECT * FROM Colors ORDER BY SortOrder");
    const auto order = [&] { return Shown(file, "SELECT Color, SortOrder FROM Colors"); };
    // Positions count from 0, so this is the row whose SortOrder is 2. Deleting it returns the
    // place it had and moves the later rows down by one.
    colors.MoveTo(1);
    EXPECT_EQ(MoveSortOrder(colors, "Colors", SortMove::Delete), 2);
    EXPECT_EQ(order(), "NONE 1 BLUE 2 GREEN 3");
    colors.Requery();
    // After the requery the first row is current. The new place is therefore 2, and Blue and Green
    // move up to 3 and 4 to leave it open.
    EXPECT_EQ(MoveSortOrder(colors, "Colors", SortMove::InsertAfter), 2);
    EXPECT_EQ(MaxSortOrder(db, "Colors"), 4);
    DataSet none(file, "SELECT * FROM Colors WHERE SortOrder > 99");
    // With no row to insert after, the new one gets the first place.
    EXPECT_EQ(MoveSortOrder(none, "Colors", SortMove::InsertAfter), 1);

    // The open place at 2 is the one made above. Whichever write fails, neither the current row
    // nor the numbers of the others may change.
    FailEachWrite({.run = [&] { MoveSortOrder(colors, "Colors", SortMove::Delete); },
                   .check = [&] { EXPECT_EQ(order(), "NONE 1 BLUE 3 GREEN 4"); }});
}

TEST_F(CatalogueEditsTest, ShiftsTheFabricationBranchesOwnColumnsWholeOrNotAtAll) {
    Connection& file = *db.Files().matl;
    file.Execute("UPDATE Abbr SET Abbr1 = 'a', Abbr2 = 'b', Abbr3 = 'c', Abbr4 = 'd', Abbr5 = 'e'");
    DataSet families(file, "SELECT * FROM Abbr");
    // In branch order 2567, 2610, 2588: the columns Abbr1, Abbr3, Abbr2; Abbr4 is no fabrication branch's.
    const auto columns = [&] { return Shown(file, "SELECT TOP 1 Abbr1, Abbr3, Abbr2, Abbr4 FROM Abbr"); };
    EXPECT_TRUE(ShiftBranchColumns(db, families, {"Abbr", "Abbr"}, Shift::Right, 3));
    EXPECT_EQ(columns(), "a c b d") << "nothing lies right of the last branch";
    // Starting from a c b, each place takes the value on its left: a moves to the second, c to the
    // third, and b drops out. Abbr4 keeps its d through all of these shifts.
    EXPECT_TRUE(ShiftBranchColumns(db, families, {"Abbr", "Abbr"}, Shift::Right, 1));
    EXPECT_EQ(columns(), " a c d") << "the first place has no source and is emptied";
    EXPECT_TRUE(ShiftBranchColumns(db, families, {"Abbr", "Abbr"}, Shift::Left, 3));
    EXPECT_EQ(columns(), " c  d") << "the last branch's value moves over its neighbour's";
    file.Execute("UPDATE Abbr SET Abbr1 = 'a', Abbr3 = 'b', Abbr2 = 'c'");
    // From a b c, the values right of place 1 move left over it, so a is lost and the last place
    // is left empty.
    EXPECT_TRUE(ShiftBranchColumns(db, families, {"Abbr", "Abbr"}, Shift::Left, 1));
    EXPECT_EQ(columns(), "b c  d");
    EXPECT_TRUE(ShiftBranchColumns(db, families, {"Abbr", "Abbr"}, Shift::Right, 2));
    EXPECT_EQ(columns(), "b b c d") << "the branch at the place takes its left neighbour's, which keeps it";
    file.Execute("UPDATE Abbr SET Abbr1 = 'b', Abbr3 = 'c', Abbr2 = ''");
    // The 2 is not a place in the branch order used above: Abbr3, the second branch's column,
    // still has its c in the check that follows.
    EXPECT_TRUE(ClearFieldAll(db, families, {"Abbr", "Abbr"}, 2));
    EXPECT_EQ(Shown(file, "SELECT TOP 1 Abbr2 FROM Abbr"), "");

    file.Execute("UPDATE Abbr SET Abbr2 = 'c'");
    // Starts as true, so the check can pass only once the call has returned false.
    bool shifted = true;
    FailEachWrite({.run =
                       [&] {
                           shifted = ShiftBranchColumns(db, families, {"Abbr", "Abbr"}, Shift::Right, 1);
                       },
                   .check =
                       [&] {
                           EXPECT_FALSE(shifted);
                           EXPECT_EQ(columns(), "b c c d") << "a failure changes nothing";
                       }});

    // The blanks around the name are dropped and the apostrophe is kept. Only the row with the
    // given ID changes, hence the count of one.
    UpdateMatlField(db, "Abbr", "Kind", " O'Ring ", "ID", families.Get("ID").ToInt());
    EXPECT_EQ(file.Query("SELECT ID FROM Abbr WHERE Kind = ?", {"O'Ring"}).size(), 1);
}

TEST_F(RecordEditsTest, BringsTheCustomerIntoANewJob) {
    Connection job(folder.Path("JobInit.mdb"));
    DataSet header(job, "SELECT * FROM JobHeader");
    CustomerToHeader(db, header);
    // With no current customer the header still gets a source code.
    EXPECT_EQ(header.Get("JobSourceCode"), Value("Cust"));

    db.Files().files->Execute(
        "INSERT INTO Cust (CustID, Name, Warehouse, BrennicCustomerID, GlvNip) "
        "VALUES (77, 'Acme Fire ', '2610', '00123', True)");
    context.customer.currentCustID = 77;
    CustomerToHeader(db, header);
    header.Post();
    // The name loses its trailing blank, and the customer number loses its leading zeros on the
    // way into the header: 00123 becomes 123. The flag is checked by the condition, since no row
    // would be shown without it.
    EXPECT_EQ(Shown(job, "SELECT CompanyName, Warehouse, BrennicCustomerID FROM JobHeader WHERE GlvNip"),
              "Acme Fire 2610 123");

    DataSet other(job, "SELECT * FROM JobOther");
    // The option saves the row itself, as the query right after it sees the result without a Post.
    // False gives the company's label, while true keeps the job's own.
    LabelCompanyOption(other, 12813, false);
    EXPECT_EQ(Shown(job, "SELECT LabelCompany FROM JobOther WHERE LabelNippleUnCk"), "KZQ");
    other.Set("LabelCompany", "Own");
    LabelCompanyOption(other, 12813, true);
    EXPECT_EQ(Shown(job, "SELECT LabelCompany FROM JobOther WHERE OmitNippleMakeOn"), "Own");
    // A job older than its own label company takes the company's, and the running count starts again.
    other.Set("CalcRunningCnt", 5);
    other.Post();
    LabelCompanyOption(other, 12812, false);
    EXPECT_EQ(Shown(job, "SELECT LabelCompany, CalcRunningCnt FROM JobOther WHERE NOT OmitNippleMakeOn"), "KZQ 0");

    QString shownFor;
    // Stands in for the window that would show the instructions and keeps only the name it was
    // asked for, which must come trimmed.
    context.windows.Provide<CustomerInstructionsRequest>([&](const auto& request) { shownFor = request.customerName; });
    ShowCustomerInstructionsPlain(db);
    EXPECT_EQ(shownFor, "Acme Fire");
}

TEST_F(RecordEditsTest, KeepsTheFileListAndTheLegend) {
    Connection& list = *db.Files().files;
    list.Execute("INSERT INTO File (FileID, JobID) VALUES (40, 'J1')");
    SetFileDesc(db, "J1", "Mill");
    // A description already there is kept. Only when the preference makes it the project name does
    // a later one replace it.
    SetFileDesc(db, "J1", "School");
    EXPECT_EQ(Shown(list, "SELECT [Desc] FROM File"), "Mill");
    context.preferences.fileDescIsProjectName = true;
    SetFileDesc(db, "J1", "School");
    EXPECT_EQ(Shown(list, "SELECT [Desc] FROM File"), "School");

    // The prompt has to be announced before the call that raises it.
    prompts.Expect("Rebuild ready");
    RequestFilesRebuild(db);
    EXPECT_EQ(Shown(list, "SELECT Version FROM System"), "0");

    // HRR is offered twice but listed once, and HCR is turned down by the callback. EC adds
    // nothing either, although the callback would accept it.
    for (const char* abbr : {"HRR", "HCR", "HRR", "EC"})
        AppendSketchImage(db, abbr, [](const QString& image) { return image != "HCR"; });
    EXPECT_EQ(Shown(*db.Files().sketches, "SELECT Abbr, Descr FROM Images"), "HRR Rod and Ring");
}

}  // namespace
}  // namespace korvel
