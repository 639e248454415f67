/*
 * Checks the material table in its two shapes, the lines of a paged text printout and the rows of
 * a workbook sheet, against direct queries on the same Matl table. Each test adjusts the fixture's
 * print choices, builds the output and compares row counts, order or chosen cells. The text tests
 * mostly pass their lines through one filter that drops page headers and separations, so a count
 * there means materials, not lines. The choices must be set before the output is built, since each
 * build takes them as they stand.
 */
#include "reports/sheets/material_printout.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

#include "data/open/databases.h"
#include "kit/shop.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

using testing::Each;
using testing::StartsWith;

class MaterialPrintoutTest : public ShopTest {
protected:
    // Paging is on unless a test sets "0", which gives one header and no form feeds, so that fixed
    // line positions can be checked.
    MaterialPrintoutTest() { choices.linesPerPage = "60"; }

    Connection& Matl() { return *db.Files().matl; }
    /// The rows of the material table, without headers and separations.
    QStringList MaterialRows(const QStringList& lines) {
        // The flag is never cleared, so a table printed after the materials would be counted too;
        // call this only on lines built without the category table.
        QStringList rows;
        bool inTable = false;
        for (const QString& line : lines) {
            if (line == "Material Table:")
                inTable = true;
            else if (line.startsWith("Abbr ") || line.isEmpty() || line == QChar(12) || line.startsWith("Korvel  "))
                continue;
            else if (inTable)
                rows << line;
        }
        return rows;
    }

    // GoogleTest builds a new fixture for each test, so changes made here do not carry over.
    MaterialPrintChoices choices;
};

TEST_F(MaterialPrintoutTest, PagesHoldTheirHeaderAndFiftyFiveRowsAndGroupsStandApart) {
    const QStringList lines = MaterialPrintoutLines(db, choices, {});
    const int rows = Matl().Scalar("SELECT COUNT(*) FROM Matl").ToInt();
    EXPECT_EQ(MaterialRows(lines).size(), rows);
    EXPECT_THAT(lines.front().toStdString(), StartsWith("Korvel  Material tables     "));
    EXPECT_EQ(lines.mid(1, 3), QStringList({"", "Material Table:", ""}));
    EXPECT_THAT(lines[4].toStdString(), StartsWith("Abbr     Description"));

    // Every page after the first starts with a form feed; its data lines are 55 once the separations are left out.
    int page = 0;
    int data = 0;
    // The first page's five header lines are skipped here. On later pages the count starts at -5,
    // so the five header lines, empty ones included, bring it to 0; from there empty lines are
    // separations and do not count.
    for (const QString& line : lines.mid(5)) {
        if (line == QChar(12)) {
            EXPECT_EQ(data, 55) << "page " << page;
            ++page;
            data = -5;
        } else if (!line.isEmpty() || data < 0) {
            ++data;
        }
    }
    // Subtracting one keeps a full last page from asking for another: 110 rows need one form feed
    // (109 / 55 = 1), 111 rows need two.
    EXPECT_EQ(page, (rows - 1) / 55);

    choices.linesPerPage = "0";
    choices.categoryTable = true;
    const QStringList unpaged = MaterialPrintoutLines(db, choices, {});
    EXPECT_FALSE(unpaged.contains(QString(QChar(12))));
    const int category = unpaged.indexOf("Category Table:");
    EXPECT_EQ(unpaged[category - 3], "");  // One empty line between the tables.
    // The title, an empty line and the headings come before the first entry. Its name is padded to
    // 100 characters, "All" and 97 blanks, and the trailing blanks stay.
    EXPECT_EQ(unpaged[category + 3], "00 All" + QString(97, ' '));
}

TEST_F(MaterialPrintoutTest, LimitsToTheCategoriesTypedAndAQuoteChangesNoQuery) {
    choices.linesPerPage = "0";
    choices.categoryColumn = true;
    // The second input's entry after the comma must match no category, quotes and all, so both
    // inputs give the count for 07 alone. Were it read as part of the query, the other categories'
    // rows would come too.
    for (const QString typed : {"07", "07,55\") OR (\"1\"=\"1"}) {
        choices.categories = typed;
        const QStringList rows = MaterialRows(MaterialPrintoutLines(db, choices, {}));
        EXPECT_EQ(rows.size(), Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE CatNo='07'").ToInt())
            << typed.toStdString();
        for (const QString& row : rows)
            EXPECT_TRUE(row.contains(QRegularExpression(" 07 (Black|Galv)"))) << row.toStdString();
    }
    EXPECT_EQ(CategoryEntries("07,55"), QStringList({"07", "55"}));
    // Only the number before the colon is added. A trailing comma is not doubled, a number already
    // listed is not repeated, and 00 empties the list.
    EXPECT_EQ(AddCategory("07", "55: Other"), "07,55");
    EXPECT_EQ(AddCategory("07,", "55: Other"), "07,55");
    EXPECT_EQ(AddCategory("07,55", "55: Other"), "07,55");
    EXPECT_EQ(AddCategory("07,55", "00: All"), "");
}

TEST_F(MaterialPrintoutTest, PricesComeFromTheBookAndUnpricedItemsCanBeLeftOut) {
    choices.linesPerPage = "0";
    choices.price = true;
    // The book prices this part alone, so the single row expected below relies on no other
    // material sharing its number.
    const QString part = Matl().Scalar("SELECT PartNo FROM Matl WHERE PartNo > '' ORDER BY ListNo").ToText().trimmed();
    PricedBook book{"C:\\Books\\", "Acme.prb", {{part, 12.5}}, false};
    const QStringList lines = MaterialPrintoutLines(db, choices, book);
    EXPECT_THAT(lines.front().toStdString(), testing::EndsWith("Prices based on: C:\\Books\\Acme.prb"));
    EXPECT_TRUE(lines[4].endsWith("                     Cost"));
    const QStringList rows = MaterialRows(lines);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.front().endsWith("    $12.50"));
    // The header, the row and its separation: none follows the rows that were left out.
    EXPECT_EQ(lines.size(), 7);
}

TEST_F(MaterialPrintoutTest, TheWorkbookRowsAreTheTextFilesRows) {
    choices.listNoColumn = true;
    const auto sheet = MaterialSheetRows(db, choices, {});
    EXPECT_EQ(sheet.front(), QStringList({"Abbr", "Description", "Sizes", "Finish", "Merrow#", "List#"}));
    // Separations are empty rows and the headings fill one. Subtracting just one also shows that
    // the headings are not repeated, although 60 lines per page is still set.
    int filled = 0;
    for (const QStringList& row : sheet)
        filled += row.isEmpty() ? 0 : 1;
    EXPECT_EQ(filled - 1, Matl().Scalar("SELECT COUNT(*) FROM Matl").ToInt());
}

// Each order leads with its own column and breaks ties by list number; only the list number and abbreviation orders
// set the groups of one abbreviation and finish apart.
TEST_F(MaterialPrintoutTest, EachOrderSortsByItsColumnAndOnlySomeSeparateTheGroups) {
    choices.linesPerPage = "0";
    choices.categories = "07";
    choices.description = false;
    choices.finishColumn = false;
    choices.merrowColumn = false;
    struct Case {
        bool MaterialPrintChoices::*order;
        const char* field;
        bool separated;
    };
    for (const Case& each : {Case{&MaterialPrintChoices::orderByListNo, "ListNo", true},
                             Case{&MaterialPrintChoices::orderByAbbr, "Abbr", true},
                             Case{&MaterialPrintChoices::orderByMerrow, "PartNo", false},
                             Case{&MaterialPrintChoices::orderByBrennic, "BrennicPartName", false}}) {
        MaterialPrintChoices chosen = choices;
        // Cleared first so that the list number order does not stay on beside the one under test;
        // the first case sets it again.
        chosen.orderByListNo = false;
        chosen.*each.order = true;
        const QStringList lines = MaterialPrintoutLines(db, chosen, {});
        const QStringList rows = MaterialRows(lines);
        // The second sort key settles ties, which would otherwise leave the expected sequence
        // open.
        const Rows expected =
            Matl().Query(QString("SELECT Abbr, ListNo FROM Matl WHERE CatNo='07' ORDER BY ") + each.field + ", ListNo");
        ASSERT_EQ(rows.size(), expected.size()) << each.field;
        // The rows carry no list number of their own, so the order is told by the abbreviation and the sizes.
        QStringList abbreviations;
        // The abbreviation fills the first eight characters, padded with blanks.
        for (const QString& row : rows)
            abbreviations << row.left(8).trimmed();
        QStringList expectedAbbreviations;
        for (const Row& row : expected)
            expectedAbbreviations << row.Get("Abbr").ToText().trimmed();
        EXPECT_EQ(abbreviations, expectedAbbreviations) << each.field;
        // The header's five lines and the rows; the rest are the separations.
        const qsizetype separations = lines.size() - 5 - rows.size();
        // An order without groups must give exactly zero here, while the others need at least one
        // separation.
        EXPECT_EQ(separations > 0, each.separated) << each.field;
    }
}

TEST_F(MaterialPrintoutTest, TheWorkbookShowsTheCategoryAndLeavesOutUnpricedItemsWhenAsked) {
    choices.categories = "07";
    choices.categoryColumn = true;
    choices.price = true;
    const QString part =
        Matl().Scalar("SELECT PartNo FROM Matl WHERE CatNo='07' AND PartNo > '' ORDER BY ListNo").ToText().trimmed();
    PricedBook book{"C:\\Books\\", "Acme.prb", {{part, 3.5}}, false};
    const auto sheet = MaterialSheetRows(db, choices, book);
    EXPECT_EQ(sheet.front(), QStringList({"Abbr", "Description", "Sizes", "Cat", "Finish", "Merrow#", "Cost"}));
    ASSERT_EQ(sheet.size(), 3u);  // The headings, the priced row and the separation after it.
    // Cat sits between Sizes and Finish, which moves the part number to index 5 and the cost to 6.
    // An index past the end would give an empty string and fail the comparison, not stop the
    // program.
    EXPECT_EQ(sheet[1].value(3), "07");
    EXPECT_EQ(sheet[1].value(5), part);
    EXPECT_EQ(sheet[1].value(6), "$3.50");
    EXPECT_TRUE(sheet[2].isEmpty());
}

}  // namespace
}  // namespace korvel
