#include "platform/db/row.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/errors.h"

namespace korvel {
namespace {

constexpr Column<int> Qty{"Qty"};
constexpr Column<QString> Abbr{"Abbr"}, Desc{"Desc"};

LayoutPtr Pieces() {
    return std::make_shared<Layout>(
        std::vector<ColumnInfo>{{.name = "Qty", .type = ValueType::Integer, .defaultValue = 1},
                                {.name = "Abbr", .type = ValueType::Text, .size = 8},
                                {.name = "Desc", .type = ValueType::Text}});
}

// The passes over a job repeat a row for each piece of its line, and then change some pieces apart.
TEST(RowTest, ACopyKeepsItsValuesWhicheverRowIsChanged) {
    Row line(Pieces());
    line.Set(Abbr, "TEE");
    line.Set(Desc, "Tee 2");
    Rows pieces(4, line);

    pieces[1].Set(Qty, 7);
    pieces[2].Set(Abbr, pieces[2].Get(Desc));  // A value of its own, which the row still shares.
    pieces[3].Restore(2, QString("put back"));
    line.Set(Desc, "Line");
    EXPECT_EQ(line[Qty], 1);
    EXPECT_EQ(line[Desc], "Line");
    EXPECT_EQ(pieces[0][Qty], 1);
    EXPECT_EQ(pieces[0][Abbr], "TEE");
    EXPECT_EQ(pieces[0][Desc], "Tee 2");
    EXPECT_EQ(pieces[1][Qty], 7);
    EXPECT_EQ(pieces[1][Abbr], "TEE");
    EXPECT_EQ(pieces[2][Abbr], "Tee 2");
    EXPECT_EQ(pieces[2][Desc], "Tee 2");
    EXPECT_EQ(pieces[3][Desc], "put back");
    EXPECT_EQ(pieces[0][Desc], "Tee 2");

    // A failed conversion leaves the row and its copies as they were.
    Row copy = pieces[0];
    EXPECT_THROW(copy.Set(Qty, "many"), ConversionError);
    EXPECT_EQ(copy[Qty], 1);
    EXPECT_EQ(pieces[0][Qty], 1);

    Row other(Pieces());
    other.CopyFrom(pieces[1]);
    pieces[1] = Row();
    EXPECT_EQ(other[Qty], 7);
    EXPECT_EQ(other[Abbr], "TEE");
}

// A row frees its values without looking at those that hold no text, so each way a text gets in must be noted.
TEST(RowTest, EveryTextThatARowHeldIsLetGoWithIt) {
    const QString text = QString("a text of its own").repeated(2);
    {
        std::vector<ColumnInfo> columns{{.name = "Qty", .type = ValueType::Integer},
                                        {.name = "Note", .type = ValueType::Text, .defaultValue = text}};
        for (int column = 2; column < 70; ++column)
            columns.push_back({.name = QString("Any%1").arg(column)});  // An expression keeps whatever it is given.
        const auto layout = std::make_shared<Layout>(std::move(columns));
        Row fresh(layout);  // The default.
        Row set(layout);
        set.SetAt(69, text);
        set.SetAt(3, text);
        set.SetAt(3, 5);  // Replaced by a number.
        Row restored(layout);
        restored.Restore(0, text);  // Unconverted, into a column of numbers.
        const Row read(layout, {Value(1), Value(), Value(), Value(), Value(text)});
        Rows copies(3, set);
        copies[1].SetAt(0, 2);  // Made its own.
        copies[2] = Row();
        EXPECT_FALSE(text.isDetached());
        EXPECT_EQ(copies[1].At(69).ToText(), text);
    }
    EXPECT_TRUE(text.isDetached());
}

// A piece changes a few columns of its line's row, which was read from the job and holds every value.
TEST(RowTest, ThePiecesOfAReadRowKeepTheirOwnChangesAndTheLinesValues) {
    const QString text = QString("a line's own text").repeated(2);
    {
        std::vector<ColumnInfo> columns;
        for (int column = 0; column < 40; ++column)
            columns.push_back({.name = QString("Col%1").arg(column), .type = ValueType::Text});
        const auto layout = std::make_shared<Layout>(std::move(columns));
        std::vector<Value> values;
        for (int column = 0; column < 40; ++column)
            values.emplace_back(column == 5 ? text : QString::number(column));
        auto line = std::make_unique<Row>(layout, std::move(values));
        Rows pieces(3, *line);

        pieces[0].SetAt(1, "one");
        for (int column = 10; column < 40; ++column)  // More than a copy first has room for.
            pieces[1].SetAt(column, QString("p%1").arg(column));
        Row copy = pieces[0];
        copy.SetAt(2, "two");
        pieces[0].SetAt(1, "again");
        line.reset();  // The pieces outlive their line.

        EXPECT_EQ(pieces[0].At(1).ToText(), "again");
        EXPECT_EQ(pieces[0].At(2).ToText(), "2");
        EXPECT_EQ(copy.At(1).ToText(), "one");
        EXPECT_EQ(copy.At(2).ToText(), "two");
        EXPECT_EQ(copy.At(5).ToText(), text);
        EXPECT_EQ(pieces[1].At(1).ToText(), "1");
        EXPECT_EQ(pieces[1].At(9).ToText(), "9");
        EXPECT_EQ(pieces[1].At(39).ToText(), "p39");
        EXPECT_EQ(pieces[2].At(1).ToText(), "1");
        EXPECT_EQ(pieces[2].At(39).ToText(), "39");
        EXPECT_FALSE(text.isDetached());
    }
    EXPECT_TRUE(text.isDetached());
}

// A piece holds what it changes over its line's row until it has changed several columns, and then a row of its own;
// a line read from the job holds every value, or only those that are not empty.
TEST(RowTest, RepeatedPiecesKeepTheirOwnChangesOverTheLinesValues) {
    for (const bool emptyHalf : {false, true}) {
        SCOPED_TRACE(emptyHalf ? "some values" : "every value");
        const QString text = QString("a line's own text").repeated(2);
        {
            std::vector<ColumnInfo> columns;
            std::vector<Value> values;
            for (int column = 0; column < 40; ++column) {
                columns.push_back({.name = QString("Col%1").arg(column), .type = ValueType::Text});
                values.emplace_back(column == 5               ? Value(text)
                                    : emptyHalf && column % 2 ? Value()
                                                              : Value(QString::number(column)));
            }
            const auto layout = std::make_shared<Layout>(std::move(columns));
            auto line = std::make_unique<Row>(layout, values);
            Rows pieces;
            for (int piece = 0; piece < 3; ++piece)
                pieces.push_back(line->Repeated());

            pieces[0].SetAt(2, "one");
            pieces[0].SetAt(4, "");
            // A piece numbered and tallied changes about ten columns; one copied part way goes on apart.
            Row tallied = line->Repeated();
            for (int column = 20; column < 26; ++column)
                tallied.SetAt(column, QString("t%1").arg(column));
            Row numbered = tallied;
            for (int column = 26; column < 32; ++column) {
                tallied.SetAt(column, QString("t%1").arg(column));
                numbered.SetAt(column - 20, QString("n%1").arg(column));
            }
            tallied.SetAt(20, "again");
            for (int column = 10; column < 40; ++column)  // More than a piece holds apart.
                pieces[1].SetAt(column, QString("p%1").arg(column));
            Row copy = pieces[0];
            copy.SetAt(8, "eight");
            pieces[0].SetAt(2, "again");
            pieces[2].Restore(5, Value());
            line.reset();  // The pieces outlive their line.

            EXPECT_EQ(pieces[0].At(2).ToText(), "again");
            EXPECT_EQ(pieces[0].At(4).ToText(), "");
            EXPECT_FALSE(pieces[0].At(4).IsNull());
            EXPECT_EQ(pieces[0].At(8).ToText(), values[8].ToText());
            EXPECT_EQ(copy.At(2).ToText(), "one");
            EXPECT_EQ(copy.At(8).ToText(), "eight");
            EXPECT_EQ(copy.At(5).ToText(), text);
            EXPECT_TRUE(copy.IsAssigned(2));
            EXPECT_FALSE(copy.IsAssigned(3));
            for (int column = 0; column < 40; ++column) {
                EXPECT_EQ(pieces[1].At(column).ToText(),
                          column < 10 ? values[column].ToText() : QString("p%1").arg(column));
                EXPECT_EQ(pieces[1].At(column).IsNull(), column < 10 && values[column].IsNull());
            }
            for (int column = 0; column < 40; ++column) {
                const QString own = column >= 20 && column < 32 ? QString("t%1").arg(column) : values[column].ToText();
                EXPECT_EQ(tallied.At(column).ToText(), column == 20 ? "again" : own);
                EXPECT_EQ(numbered.At(column).ToText(), column >= 6 && column < 12    ? QString("n%1").arg(column + 20)
                                                        : column >= 20 && column < 26 ? QString("t%1").arg(column)
                                                                                      : values[column].ToText());
            }
            EXPECT_TRUE(pieces[2].At(5).IsNull());
            EXPECT_FALSE(pieces[2].IsAssigned(5));
            EXPECT_EQ(pieces[2].At(3).IsNull(), emptyHalf);
            EXPECT_FALSE(text.isDetached());
        }
        EXPECT_TRUE(text.isDetached());
    }
}

// A row read from a file keeps no place for what its column gives anyway, yet every value reads back as it was read,
// down to the sign of a zero and an empty text apart from a missing one, and changes as a value of its own.
TEST(RowTest, AReadRowGivesBackEveryValueAsItWasRead) {
    struct Field {
        ColumnInfo column;
        Value read;
    };
    const QString empty = QString(QLatin1String(""));
    const std::vector<Field> fields{
        {{.name = "Qty", .type = ValueType::Integer, .defaultValue = 1}, Value()},
        {{.name = "Pieces", .type = ValueType::Integer, .defaultValue = 1}, 1},
        {{.name = "Length", .type = ValueType::Double, .defaultValue = 0.0}, -0.0},
        {{.name = "Weight", .type = ValueType::Single, .defaultValue = 0.0f}, 0.0f},
        {{.name = "Weld", .type = ValueType::Boolean}, true},
        {{.name = "Cut", .type = ValueType::Boolean, .defaultValue = true}, false},
        {{.name = "Abbr", .type = ValueType::Text}, empty},
        {{.name = "Finish", .type = ValueType::Text, .defaultValue = empty}, QString()},
        {{.name = "Desc", .type = ValueType::Text, .defaultValue = "Pipe"}, "Pipe"},
        {{.name = "Note", .type = ValueType::Text, .defaultValue = "Pipe"}, "Tee"},
        {{.name = "Made", .type = ValueType::Date}, DateTime{46000.5}},
    };
    std::vector<ColumnInfo> columns;
    std::vector<Value> values;
    for (const auto& [column, read] : fields) {
        columns.push_back(column);
        values.push_back(read);
    }
    const auto layout = std::make_shared<Layout>(std::move(columns));
    const Row read(layout, values);
    Rows copies(2, read);
    for (int index = 0; index < layout->Count(); ++index) {
        SCOPED_TRACE(layout->Columns()[index].name.toStdString());
        const Value& value = read.At(index);
        EXPECT_EQ(value.Type(), values[index].Type());
        EXPECT_EQ(value.ToText(), values[index].ToText());
        EXPECT_EQ(std::signbit(value.ToDouble()), std::signbit(values[index].ToDouble()));
        if (value.IfText()) {
            EXPECT_EQ(value.IfText()->isNull(), values[index].IfText()->isNull());
        }
        EXPECT_FALSE(read.IsAssigned(index));
        copies[0].SetAt(index, layout->Columns()[index].defaultValue);
        copies[1].Restore(index, values[(index + 1) % values.size()]);
    }
    for (int index = 0; index < layout->Count(); ++index) {
        SCOPED_TRACE(layout->Columns()[index].name.toStdString());
        EXPECT_EQ(read.At(index).Type(), values[index].Type());
        EXPECT_EQ(read.At(index).ToText(), values[index].ToText());
        EXPECT_EQ(copies[0].At(index).ToText(), layout->Columns()[index].defaultValue.ToText());
        EXPECT_TRUE(copies[0].IsAssigned(index));
        EXPECT_EQ(copies[1].At(index).Type(), values[(index + 1) % values.size()].Type());
        EXPECT_FALSE(copies[1].IsAssigned(index));
    }
    EXPECT_TRUE(copies[0].IsNull("Abbr"));
    EXPECT_EQ(copies[1].Get("Qty").ToInt(), 1);
}

TEST(RowTest, AReadRowHasEveryColumnOfItsLayout) {
    const Row shorter(Pieces(), {Value(3)});
    EXPECT_EQ(shorter[Qty], 3);
    EXPECT_TRUE(shorter.IsNull(Abbr));
    const Row longer(Pieces(), {Value(3), Value("EL"), Value("Elbow"), Value("spare")});
    EXPECT_EQ(longer[Desc], "Elbow");
    EXPECT_THROW(longer.At(3), std::out_of_range);
    EXPECT_THROW(Row().At(0), std::out_of_range);
}

// A report that lists a job's lines in several sections keeps each line's values once, and never another's.
TEST(RowTest, ARecordReadAgainSharesOnlyTheValuesItHasAlike) {
    const LayoutPtr pieces = Pieces();
    const auto read = [&](std::int64_t record, std::vector<Value> values) {
        Row row(pieces, std::move(values));
        row.SetRecord(record);
        return row;
    };
    HeldRecords held;
    Rows first{read(1, {2, "TEE", "Tee 2"}), read(2, {2, "EL", "Elbow"})};
    held.Share(first);
    Row assigned = read(3, {1, "CPL", "Coupling"});
    assigned.Set(Qty, 4);
    held.Hold({assigned});

    struct Again {
        const char* what;
        Row row;
        bool shared;
    };
    Row changedAgain = read(2, {2, "EL", "Elbow"});
    changedAgain.Set(Desc, "Elbow");
    const Again again[] = {
        {"the same record, alike", read(1, {2, "TEE", "Tee 2"}), true},
        {"a trailing blank", read(1, {2, "TEE", "Tee 2 "}), false},
        {"another case", read(1, {2, "tee", "Tee 2"}), false},
        {"a number of another type", read(1, {2.0, "TEE", "Tee 2"}), false},
        {"another record", read(4, {2, "TEE", "Tee 2"}), false},
        {"no record", Row(pieces, {2, "TEE", "Tee 2"}), false},
        {"the same record of another table",
         [] {
             Row row(Pieces(), {2, "TEE", "Tee 2"});
             row.SetRecord(1);
             return row;
         }(),
         false},
        {"assigned itself", changedAgain, false},
        {"a held row that was assigned", read(3, {4, "CPL", "Coupling"}), false},
    };
    for (const auto& [what, row, shared] : again) {
        SCOPED_TRACE(what);
        const Row result = held.Shared(row);
        EXPECT_EQ(&result.At(2) == &first[0].At(2), shared);
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(result.At(index).Type(), row.At(index).Type());
            EXPECT_EQ(result.At(index).ToText(), row.At(index).ToText());
            EXPECT_EQ(result.IsAssigned(index), row.IsAssigned(index));
        }
        EXPECT_EQ(result.Record(), row.Record());
    }
}

}  // namespace
}  // namespace korvel
