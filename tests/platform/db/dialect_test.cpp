/*
 * Checks that values and SQL statements behave as they do in Jet, the engine behind Access files.
 * Most tests run a table of cases and compare the results as text; for SQL, Listed joins the
 * values of the result with spaces. The Values tests need no file, and the test of Texts uses a
 * database in memory. The last two tests make sure that wrong statements end in typed errors and
 * leave the file as it was.
 */
#include <random>

#include "shop_file.h"

namespace korvel {
namespace {

using Dialect = ShopFile;

TEST(Values, ReadAsTheShopWritesThem) {
    // Currency counts ten-thousandths, so -5000 is -0.5. A date counts days, with the time as a
    // fraction: 39969 is 6/5/2009, and 13/24 more makes it 1 PM. Day 0 shows only its time, and a
    // number outside the calendar shows as zeros. The Single 0.1f shows the digits that it has as
    // a Double.
    const std::pair<Value, const char*> cases[] = {
        {0.1f, "0.100000001490116"},
        {2.0, "2"},
        {0.00005, "0.00005"},
        {1e-5, "1E-5"},
        {1e15, "1E15"},
        {Currency{-5000}, "-0.5"},
        {Currency{1000000}, "100"},
        {true, "True"},
        {DateTime{0}, "12:00:00 AM"},
        {DateTime{0.5}, "12:00:00 PM"},
        {DateTime{39969}, "6/5/2009"},
        {DateTime{39969 + 13.0 / 24}, "6/5/2009 1:00:00 PM"},
        {DateTime{-700000}, "0/0/0000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.ToText(), text);
}

TEST(Values, ConvertToTheColumnsType) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. True is -1, an empty text
    // becomes Null for a number, and Null becomes False for a Boolean. 1.23456 is 12345.6
    // ten-thousandths, which is rounded to 12346.
    const std::tuple<Value, ValueType, Value> cases[] = {
        {2.5, ValueType::Integer, 2},
        {" 3.5 ", ValueType::Integer, 4},
        {true, ValueType::Integer, -1},
        {"", ValueType::Integer, {}},
        {0.1, ValueType::Single, 0.1f},
        {1.23456, ValueType::Currency, Currency{12346}},
        {{}, ValueType::Boolean, false},
        {"TRUE", ValueType::Boolean, true},
        {12, ValueType::Text, "12"},
        {"6/5/2009 6:00 PM", ValueType::Date, DateTime{39969.75}},
        {"2009-06-05", ValueType::Date, DateTime{39969}},
    };
    for (const auto& [value, type, expected] : cases) {
        EXPECT_TRUE(value.ConvertedTo(type) == expected) << value.ToText();
        // The type is compared separately, so a result that is equal but of another type fails
        // too.
        EXPECT_EQ(value.ConvertedTo(type).Type(), expected.Type()) << value.ToText();
    }
    // A text must be a number as a whole, and the number must fit the column.
    for (const Value& bad : {Value("6 1/2"), Value("nan"), Value(1e300)})
        EXPECT_THROW(bad.ConvertedTo(ValueType::Integer), ConversionError);
    EXPECT_THROW(Value("2/30/2009").ConvertedTo(ValueType::Date), ConversionError);
    // Unlike ConvertedTo, ToInt gives 0 for a text that is no number.
    EXPECT_EQ(Value("abc").ToInt(), 0);
}

TEST_F(Dialect, ReckonsAsJetDoes) {
    Connection job(path);
    // True counts as -1, so two true comparisons add up to -2. A + with Null gives Null, while &
    // takes Null as an empty text. VAL reads the number at the start of a text, or 0 if there is
    // none: 1.5 + 0.25 + 0 is 1.75. STR keeps a place for the sign and writes no zero before the
    // point, hence " .5".
    const std::pair<const char*, const char*> cases[] = {
        {R"("6"" nipple")", "6\" nipple"},
        {"2 > 1", "-1"},
        {"NOT 2 > 1 OR True", "-1"},
        {"(1 < 2) + (2 < 3)", "-2"},
        {"7 / 2", "3.5"},
        {"1 - -1", "2"},
        {R"("1" + "2")", "12"},
        {R"("1" + Null)", "Null"},
        {R"("1" & Null & 2)", "12"},
        {R"(TRIM(" Müller") = "MÜLLER  ")", "-1"},
        {R"(LEN("ab "))", "3"},
        {R"(VAL(" 1.5 x") + VAL(".25") + VAL("CLO"))", "1.75"},
        {R"(VAL("10") > "9")", "-1"},
        {"STR(500.0 - 499.5) + STR(-12)", " .5-12"},
        {R"(UCASE(MID("pd40", 1, 2)))", "PD"},
        {R"(INSTR("TT,GG", "gg"))", "4"},
        {"ISNULL(Null)", "-1"},
        {R"(IIF(1 = 2, "a", "b"))", "b"},
        {R"("Grooved Tee" LIKE "%OVE_ t%")", "-1"},
        {R"("50%" LIKE "5_[%]" AND "500" NOT LIKE "50!%" ESCAPE "!")", "-1"},
        {"2 BETWEEN 1 AND 3 AND 2 NOT IN (1, 3)", "-1"},
        {"#6/5/2009#", "39969"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Listed(job, QString("SELECT ") + expression), expected) << expression;
}

TEST_F(Dialect, SelectsAndOrdersAsJetDoes) {
    Connection job(path);
    // As True is -1, marked rows sort before the others. Group, Top, Desc and 3Abbr are column
    // names that work without brackets. In the sums CAP has 4 + 5 = 9 and TEE 3 + 2 = 5, while ELL
    // has only one row and is left out by HAVING. The LEFT JOIN keeps CAP, which has no kind, with
    // a Null.
    const std::pair<const char*, const char*> cases[] = {
        {R"(ID FROM line WHERE abbr = "tee")", "1 3"},  // Key order, though the index has them the other way round.
        {"ID FROM Line ORDER BY Abbr DESC", "1 3 2 4 5"},
        {"ID FROM Line ORDER BY Marked", "2 4 1 3 5"},
        {"ID FROM Line ORDER BY NOT Marked", "1 3 5 2 4"},
        {"ID FROM Line WHERE Inches > 0 ORDER BY (Inches>36.0), Qty DESC", "4 1 3 2"},
        {"ID FROM Line WHERE Marked = True", "2 4"},
        {"ID FROM Line WHERE LEN(TRIM(Size)) > 0 ORDER BY VAL(Size)", "3 2 1"},
        {"ID FROM Line WHERE ISNULL(Size) OR LEN(Size) = 0", "4 5"},
        {"ID FROM Line WHERE ISNULL(3Abbr) AND Marked ORDER BY Group, Top, Desc DESC", "2 4"},
        {"TOP 2 Qty FROM Line ORDER BY Qty", "1 2"},
        {"DISTINCT TRIM(UCASE(Abbr)) FROM Line", "CAP ELL TEE"},
        {"SUM(Qty) FROM Line GROUP BY Abbr HAVING COUNT(*) > 1", "9 5"},
        {"Kind FROM Line, Kinds K WHERE Line.Abbr = K.Abbr", "Cast Ductile Cast"},
        {"Kind FROM (Line LEFT JOIN Kinds ON Line.Abbr = Kinds.Abbr) WHERE Qty < 5", "Cast Ductile Cast Null"},
        {"ID FROM Line WHERE Abbr IN (SELECT Abbr FROM Kinds);", "1 2 3"},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(Listed(job, QString("SELECT ") + query), expected) << query;
    EXPECT_EQ(Listed(job, "SELECT ID FROM Line WHERE Inches = ? AND Marked = ?", {0.1f, false}), "3");
    // The quotes in the parameter are compared as letters and never become part of the statement,
    // so no row matches.
    EXPECT_EQ(Listed(job, "SELECT ID FROM Line WHERE Abbr = ?", {"\" OR \"\"=\""}), "");
}

// Texts equal to one read before share its memory, so a text that is nearly equal must still read as it was stored.
TEST(Texts, ReadLetterForLetterWhateverWasReadBefore) {
    // Neighbours differ only in case, accent, a trailing space or length, which are the
    // differences that a careless comparison would overlook.
    const std::pair<Value, Value> stored[] = {
        {"TEE", "TEE"}, {"TEE", "Tee"}, {"Tée", "Tee"}, {"Tee", "Té"}, {"TEE ", "TEE"}, {"", "TEE"},
        {{}, "TEE"},    {"TE", "TEE"},  {"Tée", "Tée"}, {"Té", "Tée"}, {"TEE", "T"},    {"Tee", "Tée"},
    };
    Connection file(kInMemory);
    file.ExecuteScript("CREATE TABLE Pair (ID COUNTER, A TEXT(8), B TEXT(8))");
    for (const auto& [a, b] : stored)
        file.Execute("INSERT INTO Pair (A, B) VALUES (?, ?)", {a, b});
    // Joined is computed by the query, so texts that do not come straight from a stored field are
    // tested as well.
    const QString sql = "SELECT A, B, B & '' AS Joined FROM Pair ORDER BY ID";
    Rows taken;
    file.QueryEach(sql, {}, [&](Row row) { taken.push_back(std::move(row)); });
    // The same rows are read in three ways, and the second member says in a failure which one it
    // was.
    const std::pair<Rows, const char*> reads[] = {
        {file.Query(sql), "read"}, {file.QueryKept(sql), "kept"}, {taken, "taken"}};
    for (const auto& [rows, how] : reads) {
        ASSERT_EQ(rows.size(), std::size(stored)) << how;
        for (std::size_t at = 0; at < rows.size(); ++at) {
            EXPECT_EQ(rows[at].At(0), stored[at].first) << at << ' ' << how;
            EXPECT_EQ(rows[at].At(1), stored[at].second) << at << ' ' << how;
            EXPECT_EQ(rows[at].At(2), stored[at].second) << at << ' ' << how;
        }
    }
}

TEST_F(Dialect, StatementsConvertWhatTheyAssign) {
    Connection job(path);
    // 1 is stored as True, 3 / 2 = 1.5 is rounded to 2, and COUPLING9 is cut to the eight letters
    // of the column.
    EXPECT_EQ(job.Execute("UPDATE Line SET Marked = 1, Qty = Qty / 2, Abbr = ? WHERE ID = 1", {"COUPLING9"}), 1);
    // A Null turns into False, so ID 2 no longer counts as marked below.
    job.Execute("UPDATE Line SET Marked = Null WHERE ID = 2");
    EXPECT_EQ(Listed(job, "SELECT Abbr & Qty FROM Line WHERE Marked = True"), "COUPLING2 CAP4");
    EXPECT_THROW(job.Execute("UPDATE Line SET Qty = Abbr"), ConversionError);

    EXPECT_EQ(job.Execute("DELETE * FROM Line WHERE ID >= 4"), 2);
    job.Execute("INSERT INTO Line (Abbr) VALUES ('PLUG')");
    EXPECT_EQ(Listed(job, "SELECT ID FROM Line"), "1 2 3 6") << "keys are never reused";
}

TEST_F(Dialect, MistakesAreTypedErrorsThatNameTheFile) {
    Connection job(path);
    EXPECT_THROW(job.Query("SELECT * FROM JobOther"), MissingTableError);
    EXPECT_THROW(job.Execute("UPDATE JobOther SET A = 1"), MissingTableError);
    EXPECT_THROW(job.Query("SELECT * FROM Line WHERE [Branch3]"), MissingColumnError);
    EXPECT_THROW(job.Execute("UPDATE Line SET Branch3 = True"), MissingColumnError);
    EXPECT_THROW(job.ReadTable("Line").front().Get("Branch3"), MissingColumnError);
    // The whole text is taken as one table name, so the brackets in it cannot add a condition to
    // the query.
    EXPECT_THROW(job.ReadTable("Line] WHERE [Qty"), MissingTableError);
    EXPECT_THROW(job.Query("SELECT * FROM Line WHERE ID = ?"), SqlError);
    // Execute takes a single statement; a second one after the semicolon is refused.
    EXPECT_THROW(job.Execute("DELETE FROM Kinds; DELETE FROM Line"), SqlError);
    // So many open brackets must be refused before the nesting uses up the stack.
    EXPECT_THROW(job.Query("SELECT " + QString(100000, '(')), SqlError);
    EXPECT_THAT([&] { job.Query("SELECT * FROM Line WHERE Abbr = \"TEE"); },
                testing::ThrowsMessage<SqlError>(testing::HasSubstr("Mill.job")));
}

TEST_F(Dialect, MangledStatementsNeverCrash) {
    // A mangled statement may still be valid and delete rows, so the file is opened only for
    // reading.
    Connection job(path, OpenMode::ReadOnly);
    const QStringList statements = {
        R"(SELECT DISTINCT TOP 3 L.*, VAL(Size)/2 AS V FROM Line L LEFT JOIN Kinds ON L.Abbr LIKE "%[a-c]_" ORDER BY 1)",
        R"(UPDATE [Line] SET Qty = CASE WHEN NOT Marked THEN -1.5e3 END WHERE ID IN (SELECT 1) AND #1/2/03# > 0)",
        R"(CREATE TABLE T (ID COUNTER, A TEXT(8) DEFAULT 'x', UNIQUE (A)); -- note)",
        R"(INSERT INTO Line (Abbr, Qty) VALUES (MID("a" & STR(2), 1, 2), INSTR(1, 'a', 'b')))",
    };
    // The null character is added as a QChar because it would end the literal. 0xD800 is half of a
    // surrogate pair and no character by itself.
    const QString marks = QString("\"'[]`#(),.;?*-+<>= 0e\\\n") + QChar(0) + QChar(0xD800);
    std::mt19937 random(1);
    for (int round = 0; round < 8000; ++round) {
        QString sql = statements[round % statements.size()];
        // Makes one to four edits. One puts a single mark, or up to nine characters from one of
        // the statements, in place of at most five characters. Four edits take away 20 at most,
        // far less than a statement has, so sql.size() is never zero here.
        for (int edits = 1 + random() % 4; edits > 0; --edits) {
            const QString piece = random() % 2 ? marks.mid(random() % marks.size(), 1)
                                               : statements[random() % statements.size()].mid(random() % 60, 9);
            sql.replace(random() % sql.size(), random() % 6, piece);
        }
        // A statement may succeed or end in a DatabaseError; an exception of another type fails
        // the test.
        try {
            job.Execute(sql);
        } catch (const DatabaseError&) {
        }
    }
    EXPECT_EQ(Listed(job, "SELECT Qty FROM Line"), "3 1 2 4 5");
}

}  // namespace
}  // namespace korvel
