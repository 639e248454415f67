/*
 * Checks that the filters for rows in memory and the SQL conditions for the same sections pick the
 * same lines. A test fills a table with the full cross product of chosen column values, then has
 * the database run the condition and the filter judge the same rows, and compares the IDs.
 * MakeLines must come first and once per test, since it creates the table and the row list that
 * ExpectSame reads.
 */
#include "core/section_filters.h"

#include "kit/printers.h"
#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {
namespace {

/// Lines of every section type with every mix of the given flags. Each filter must pick what its condition picks.
class SectionFiltersTest : public testing::Test {
protected:
    void MakeLines(const QStringList& flags, const std::vector<std::pair<ColumnInfo, std::vector<Value>>>& others) {
        auto choices = others;
        // A flag becomes a Boolean column with both values, so it doubles the number of lines.
        for (const QString& flag : flags)
            choices.push_back({{flag, ValueType::Boolean}, {false, true}});
        std::vector<ColumnInfo> columns{{.name = "ID", .type = ValueType::Integer, .isKey = true}};
        for (const auto& [column, values] : choices)
            columns.push_back(column);
        job_.CreateTable("Line", columns);

        lines_ = {job_.NewRow("Line")};
        for (const auto& [column, values] : choices) {
            // The exchange empties lines_ and keeps the old rows alive for the loop. A row is
            // replaced by one copy per value: 4 rows and 3 values make 12.
            for (const Row& line : std::exchange(lines_, {})) {
                for (const Value& value : values)
                    lines_.emplace_back(line).Set(column.name, value);
            }
        }
        // The rows were built without an ID. ExpectSame looks them up by ID, so it relies on the
        // new keys being in lines_ after this call.
        job_.InsertAll("Line", lines_);
    }

    void ExpectSame(const QString& condition, const std::function<bool(const Row&)>& filter) {
        std::set<int> selected;
        for (const Row& line : job_.Query("SELECT ID FROM Line WHERE " + condition))
            selected.insert(line[Line::ID]);
        // A condition that picks nothing would agree with a filter that refuses all lines and
        // prove little.
        EXPECT_FALSE(selected.empty()) << condition;
        for (const Row& line : lines_)
            ASSERT_EQ(filter(line), selected.contains(line[Line::ID])) << condition << ", line " << line[Line::ID];
    }

private:
    Connection job_{kInMemory};
    Rows lines_;
};

TEST_F(SectionFiltersTest, LooseMaterialHangersAndAssemblies) {
    // Seven flags give 128 mixes, times 4 section types, 3 sizes and 2 fitting links: 3072 lines.
    // Null and empty sizes are both present because SQL treats them differently.
    MakeLines({"Rod", "IsOrderByFoot", "Assembly", "IsLoose", "IsAbbrLabor", "PhantomAbbr", "Hanger"},
              {{{"SecType", ValueType::Integer}, {2, 5, 6, 7}},
               {{"SizeP", ValueType::Text}, {{}, "", "2"}},
               {{"AddFitToID", ValueType::Integer}, {0, 9}}});
    for (const bool rodIsHanger : {false, true}) {
        for (const bool hangerAsLoose : {false, true}) {
            const SectionSettings settings{.rodAbbrIsHanger = rodIsHanger, .hangerAsLoose = hangerAsLoose};
            ExpectSame(SqlSecType5Filter(settings), [&](const Row& line) { return SecType5Filter(line, settings); });
            ExpectSame(SqlSecType6Or7Filter(settings),
                       [&](const Row& line) { return SecType6Or7Filter(line, settings); });
        }
    }
    ExpectSame(SqlHangerAssemblyFilter(), HangerAssemblyFilter);
    ExpectSame(SqlSecType2(), SecType2);
}

TEST_F(SectionFiltersTest, MainsTakeFabricatedNipplesFromTheWeldSizeUp) {
    MakeLines({"IsFabbedNipple"},
              {{{"SecType", ValueType::Integer}, {{}, 2, 3, 4}}, {{"SizeP", ValueType::Text}, {"", "2", "2.5", "10"}}});
    const QString mains = "(SecType=4 AND NOT IsFabbedNipple)";
    ExpectSame(mains, [](const Row& line) { return SecType4Filter(line, FabbedNipples::Exclude, {}); });
    // With nippleIfMainSize on, including the nipples changes nothing: the same lines as with
    // Exclude are expected.
    ExpectSame(mains, [](const Row& line) {
        return SecType4Filter(line, FabbedNipples::Include, {.nippleIfMainSize = true});
    });
    // Here nipples count from 2.5 up, whatever their section type. VAL compares numbers: as text,
    // "10" would sort before "2.5" and be lost.
    ExpectSame("SecType=3 OR " + mains + " OR (IsFabbedNipple AND VAL(SizeP)>=2.5)",
               [](const Row& line) { return SecType3Or4Filter(line, FabbedNipples::Include, {}); });
}

TEST_F(SectionFiltersTest, FittingsOnCutPiecesAndNipples) {
    MakeLines({"FitMadeOn", "FitWelded", "Hanger", "IsOrderByFoot", "Assembly", "IsAbbrLabor", "Welds", "PhantomAbbr"},
              {{{"InchesInternal", ValueType::Double}, {0, 24}},
               {{"Abbr", ValueType::Text}, {{}, "nf", "NIP\""}},
               {{"AddFitToID", ValueType::Integer}, {0, 9}}});
    // AND binds tighter than OR, so the last term holds for the second half alone, and a phantom
    // line can still pass through the first. A null Abbr makes the comparison null, which keeps
    // the line out of the first half.
    ExpectSame(
        "(inchesinternal>0 AND NOT FitMadeOn AND NOT FitWelded AND NOT Hanger AND NOT IsOrderByFoot AND NOT Assembly "
        "AND NOT isAbbrLabor AND Abbr<>\"NF\") or (inchesinternal<0.01 AND (Welds OR FitWelded) AND (AddFitToID=0)) "
        "AND NOT PhantomAbbr",
        [](const Row& line) { return CutInchesFilter(line, {.noFittingAbbr = "NF"}); });
    // The lines hold NIP" in capitals, so the match must ignore case. The quote mark must also
    // survive being put into the SQL text.
    const QStringList nipples{"NIPC", "nip\""};
    for (const bool include : {false, true})
        ExpectSame(SqlAbbrFilter(include, nipples),
                   [&](const Row& line) { return AbbrFilter(line, include, nipples); });
}

}  // namespace
}  // namespace korvel
