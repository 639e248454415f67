/*
 * Checks that dropping a grid row on another moves it and renumbers the sort order without gaps,
 * for moves up, moves down and drops that change nothing.
 */
#include "core/sort_order.h"

#include <gtest/gtest.h>

#include "kit/printers.h"

namespace korvel {
namespace {

TEST(SortOrderTest, ADraggedRowLandsJustBelowTheOneItIsDroppedOn) {
    const struct {
        int dragged, target;
        const char* order;
    } cases[] = {{5, 2, "A1 B2 E3 C4 D5"},
                 {2, 5, "A1 C2 D3 E4 B5"},
                 {1, 3, "B1 C2 A3 D4 E5"},
                 {3, 2, "A1 B2 C3 D4 E5"},
                 {4, 4, "A1 B2 C3 D4 E5"}};
    for (const auto& [dragged, target, order] : cases) {
        Connection catalogue(kInMemory);
        catalogue.ExecuteScript("CREATE TABLE Colors (ID COUNTER, Color TEXT(8), SortOrder INTEGER)");
        for (int n = 0; n < 5; ++n)
            catalogue.Execute("INSERT INTO Colors (Color, SortOrder) VALUES (?, ?)", {QString(QChar('A' + n)), n + 1});
        DataSet colors(catalogue, "SELECT * FROM Colors ORDER BY SortOrder");

        // The cases count rows from 1, but IdAt counts from 0. Dropping row 5 on row 2 makes it
        // third, and C and D move down to 4 and 5.
        GridDropRows(colors, colors.IdAt(dragged - 1), colors.IdAt(target - 1));

        // The dragged row must be the current one afterwards. This is checked before the loop
        // below moves the position.
        EXPECT_EQ(colors.Get("ID").ToInt(), dragged);
        QStringList rows;
        for (colors.First(); !colors.Eof(); colors.Next())
            rows << colors.Get("Color").ToText() + colors.Get("SortOrder").ToText();
        EXPECT_EQ(rows.join(' '), order);
    }
}

}  // namespace
}  // namespace korvel
