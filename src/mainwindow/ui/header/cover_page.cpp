/*
 * Prints the two optional parts of a cover page: the bundle counts by category, and an empty form
 * to be filled in by hand. Both start at the report's current y and move it downward, so the order
 * of the calls is the order on the page. The form's lines are drawn first and its captions are
 * then placed over them by separate offsets, which have to be changed together.
 */
#include "mainwindow/ui/header/cover_page.h"

#include "core/ui/report_cells.h"
#include "mainwindow/ui/header/header_report.h"
#include "platform/report/report.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

using Category = std::pair<QString, int>;

// Each flag merges two counts into one entry, so the list has five entries with neither flag, four
// with one and three with both. With combineLinesNipples, 12 line pipes and 5 nipples become a
// single entry of 17.
std::vector<Category> CategoriesOf(const BundleTotals& totals) {
    std::vector<Category> categories;
    if (totals.combineLinesNipples)
        categories = {{"Line & Nipple pipe", totals.linePipe + totals.nipples}};
    else
        categories = {{"Line pipe", totals.linePipe}, {"Nipples", totals.nipples}};
    if (totals.combineWeldedMains)
        categories.emplace_back("Welded & Main pipe", totals.welded + totals.nonWelded);
    else
        categories.insert(categories.end(), {{"Welded pipe", totals.welded}, {"Non welded pipe", totals.nonWelded}});
    categories.emplace_back("Hangers", totals.hangers);
    return categories;
}

// Draws two blocks of three rows, each row 0.3 high, with a gap between 3.12 and 3.55. The short
// lines at 1.26 belong to the "Received By", "Date" and "Total" captions. The corner is read once,
// so the whole grid hangs on one point.
void DrawPaperworkGrid(Report& report) {
    const double left = report.margins.left;
    const double top = report.y;
    const auto across = [&](double down, double from, double to) {
        report.DrawLine(left + from, top + down, left + to, top + down);
    };
    for (const double down : {0.0, 0.3, 0.6, 0.9}) {
        across(down, 0.7, 3.12);
        across(down, 3.55, 6.96);
    }
    across(1.26, 1.55, 3.12);
    across(1.26, 3.95, 5.0);
    across(1.26, 5.6, 6.6);
    for (const double at : {0.7, 1.95, 3.12, 3.55, 4.39, 5.2, 6.0, 6.96})
        report.DrawLine(left + at, top, left + at, top + 0.9);
}

}  // namespace

void PrintBundleTotals(const Context& context, Report& report, const BundleTotals& totals) {
    ReportCells cells(context, report);
    // Prints caption, equals sign and count into three successive tab cells. The equals sign is
    // never underlined, even in the heading.
    const auto printCount = [&](const Category& category, bool underlined) {
        report.font.underline = underlined;
        report.PrintCell(category.first);
        report.font.underline = false;
        report.PrintCell("=");
        report.font.underline = underlined;
        // Shrunk rather than cut: a count that lost a digit would still look right.
        cells.ReportPrintCenter(QString::number(category.second));
    };
    report.NewLine(2);
    report.SetFont("Arial", 16);
    report.SetTabs({{1.7, Justify::Left, report.margins.left + 1.5},
                    {0.2, Justify::Right},
                    {0.4, Justify::Right},
                    {0.2, Justify::Right},
                    {4}});
    printCount({"Bundle Totals", totals.tagCount}, true);
    report.SetFont("Arial", 12);
    // A tag that holds pieces of two categories is counted in both, so the sum can differ from the
    // number of tags: 10 tags with 6 line pipes and 5 nipples add up to 11. The separate counts
    // are used here, so the combining flags do not matter.
    if (totals.tagCount != totals.linePipe + totals.nipples + totals.welded + totals.nonWelded + totals.hangers)
        report.PrintCells({"", "Some categories exist with the same bundle tags"});
    report.NewLine();
    report.y += 0.08;
    for (const Category& category : CategoriesOf(totals)) {
        // Empty categories take no line.
        if (category.second > 0) {
            printCount(category, false);
            report.NewLine();
        }
    }
    // A total of zero prints nothing. The added 0.001 absorbs small summing errors: 249.9999
    // becomes 250.0009 and prints as 250.0.
    if (totals.totalWeight > 0) {
        report.NewLine(2);
        // The bundles hold the fabricated pieces and the hangers; the loose material ships beside them unweighed here.
        report.Print("     Total weight of job = " + FixedText(totals.totalWeight + 0.001, 1) +
                     " lbs (bundled pieces only)");
    }
}

void PrintPaperworkBoxes(Report& report) {
    // Moves one text line plus `down`, then places each caption at its offset from the left
    // margin. Bold is dropped after the first caption, so of the first row only "Initials" is
    // bold.
    const auto printRow = [&](double down, std::initializer_list<std::pair<const char*, double>> captions) {
        report.NewLine();
        report.y += down;
        for (const auto& [caption, at] : captions) {
            report.PrintAt(report.margins.left + at, caption);
            report.font.bold = false;
        }
    };
    report.NewLine(3);
    report.y += 0.05;
    // Must come before the rows: the grid starts at the current y, which each printRow moves.
    DrawPaperworkGrid(report);
    report.SetFont("Arial", 11);
    report.font.bold = true;
    // The first argument makes up the difference between a line of the 11-point font and the
    // grid's 0.3 rows, so another font size needs other values.
    printRow(0.05, {{"Initials", 1.05}, {"Bundles", 3.7}, {"Crates", 5.35}});
    printRow(0.1, {{"Date Completed", 0.75}, {"Bags", 3.8}, {"Skids", 5.4}});
    printRow(0.115, {{"Shift", 1.1}, {"Spools", 3.75}, {"Piece", 5.39}});
    report.SetFont("Arial", 9);
    printRow(0.27, {{"Received By:", 0.75}, {"Date:", 3.6}, {"Total:", 5.25}});
    report.SetFont("Arial", 12);
}

}  // namespace korvel
