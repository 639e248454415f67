#include "reports/ui/non_stock_list.h"

#include "kit/shop.h"
#include "kit/ui/printed.h"
#include "platform/report/report.h"

namespace korvel {
namespace {

class NonStockListTest : public ShopTest {};

TEST_F(NonStockListTest, PutsAPriceBlankBeforeEachItemAndGoesOnOverPages) {
    const QString seventy =
        QString("Grooved rigid coupling, 6 inch, painted red, with gasket grade E and bolts").left(70);
    QStringList items{seventy};
    for (int i = 0; i < 70; ++i)
        items << "Item " + QString::number(i);
    const QString text = items.join("\r\n");
    const QString project = "Millbrook";
    const ReportDocument document = ComposeReport(NonStockList(context, project, text));
    ASSERT_GE(document.pages.size(), 2u);
    const QStringList first = LinesOf(document.pages[0]);
    EXPECT_TRUE(first.contains("Job: Millbrook")) << first.join("\n").toStdString();
    EXPECT_TRUE(first.contains("Non Stock material"));
    // 84 characters with the blank: broken at the last blank within the first 76.
    const qsizetype at = first.indexOf("__________    " + seventy.left(seventy.lastIndexOf(' ', 61)).trimmed());
    EXPECT_GE(at, 0) << first.join("\n").toStdString();
    EXPECT_TRUE(first.contains("__________    Item 0"));
    EXPECT_TRUE(LinesOf(document.pages[1]).contains("Non Stock material (continued)"));
}

TEST_F(NonStockListTest, AnItemWithoutBlanksStaysOnTheLineOfItsPriceBlank) {
    const QString code = QString("X").repeated(90);
    const QStringList lines = LinesOf(ComposeReport(NonStockList(context, "Millbrook", code)).pages[0]);
    // Broken after 75 characters, not after the price blank's own blanks.
    EXPECT_TRUE(lines.contains("__________    " + code.left(61))) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(code.mid(61)));
    EXPECT_FALSE(lines.contains("__________"));
}

// The list is typed one item a line, often with a line break after the last: that break ends the last item and
// leaves no blank to price, while an empty line between items keeps its own.
TEST_F(NonStockListTest, TheLineBreakAfterTheLastItemLeavesNoBlankToPrice) {
    const QStringList lines =
        LinesOf(ComposeReport(NonStockList(context, "Millbrook", "Tamper switch\r\n\r\nFlow switch\r\n")).pages[0]);
    const qsizetype first = lines.indexOf("__________    Tamper switch");
    ASSERT_GE(first, 0) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.mid(first, 3),
              QStringList({"__________    Tamper switch", "__________", "__________    Flow switch"}));
    EXPECT_EQ(lines.count("__________"), 1) << lines.join("\n").toStdString();
}

// The shop reads a date month first, as on its other reports: a machine set up for another country prints it alike.
TEST_F(NonStockListTest, PrintsTodayMonthFirstWhateverTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QStringList lines = LinesOf(ComposeReport(NonStockList(context, "Millbrook", "Flow switch")).pages[0]);
    QLocale::setDefault(before);
    EXPECT_TRUE(lines.contains(context.clock.Now().date().toString("M/d/yyyy"))) << lines.join("\n").toStdString();
}

}  // namespace
}  // namespace korvel
