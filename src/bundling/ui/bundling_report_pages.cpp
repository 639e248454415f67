/*
 * Lays out the bundling report through three callbacks that share one ReportPages object. Print
 * walks the rows in the order given, after an optional cover sheet and abbreviation legend, and
 * Header and Footer draw round the pages that this produces. Header can't be passed anything by
 * Print, so the two talk through members: current_ names the row whose kind heads the page, and
 * headings_ and coverPending_ say how much of the header to draw. These must therefore be set
 * before a page begins, not after. Header in turn saves the font and the column tabs in slot 1,
 * which PrintRow restores for its cells.
 */
#include "bundling/ui/bundling_report_pages.h"

#include <QDate>
#include <memory>
#include <set>

#include "core/context.h"
#include "core/program_info.h"
#include "core/requests/header_pages.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

constexpr char kFont[] = "Arial";
constexpr double kFontSize = 11;
/// Kept clear at both sides of every column, so that a text that fills its column never runs into the next one.
constexpr double kCellRoom = 0.02;

QString Title(const BundlingReportInput& input) {
    return input.allByLabel ? "Bundling Report by Label" : "Bundling Report";
}

/// A long label or abbreviation prints smaller, by its width in screen pixels at the report font.
int ShrinkOf(const Report& report, const QString& text) {
    // TextWidth times 96 gives pixels, and the result is the number of points to take off the
    // font. A width of 1.2 makes 115.2 pixels, which is over 105 but under 126, so 2 points go and
    // 11 becomes 9. The upper three limits include their own value, the lower two don't: exactly
    // 126 gives 3, exactly 105 gives 1.
    const double pixels = report.TextWidth(text) * 96;
    return pixels >= 166 ? 5 : pixels >= 146 ? 4 : pixels >= 126 ? 3 : pixels > 105 ? 2 : pixels > 85 ? 1 : 0;
}

class ReportPages {
public:
    ReportPages(const BundlingReportInput& input, bool toPdf) : input_(input), toPdf_(toPdf) {}

    void Print(Report& report) {
        if (input_.coverSheet)
            PrintCover(report);
        else if (input_.showAbbr) {
            headings_ = false;
            PrintAbbrLegend(report);
            headings_ = true;
            // When no row has an abbreviation to explain, the legend prints nothing and the rows
            // start right below the header of page 1, which already has its column headings. A new
            // page here would then leave the first one empty.
            if (report.PageNumber() > 1 || legendPrinted_)
                report.NewPage();
        }
        for (std::size_t index = 0; index < input_.rows.size(); ++index) {
            const Row& row = *input_.rows[index];
            current_ = &row;
            PrintRow(report, row);
            // The last row has no next one; KindEndsAfter takes the null as the end of the last
            // kind, so that it gets its totals line too.
            const Row* next = index + 1 < input_.rows.size() ? input_.rows[index + 1] : nullptr;
            // A page that the row's line break begins is headed for the row that comes next; a kind's totals line
            // still to come keeps its kind's heading.
            if (next && !KindEndsAfter(row, next))
                current_ = next;
            report.NewLine();
            AfterRow(report, row, next);
        }
    }

    void Header(Report& report) {
        input_.context.progress.SetStatus(QString(toPdf_ ? "Generating page %p" : "Printing page %p")
                                              .replace("%p", QString::number(report.PageNumber())),
                                          2);
        // While the cover sheet is being printed its pages get no header from here. Nothing is
        // saved in slot 1 either, so no row may be printed before a later page has run the rest of
        // this method.
        if (coverPending_)
            return;
        report.SetFont(kFont, kFontSize);
        report.font.bold = true;
        report.SetTabs({{3.2, Justify::Left, report.margins.left}, {2.7, Justify::Center}, {2.0, Justify::Right}});
        // The kind stands at the left of the title only where rows are grouped by kind and the
        // column headings show, so neither the legend page nor a report by label has it.
        const bool kindTitle = headings_ && input_.byKind && !input_.allByLabel && current_;
        report.PrintCell(kindTitle ? KindOf(Code(*current_)).title : QString());
        report.font.size = kFontSize + 4;
        report.PrintCell(Title(input_));
        report.font.size = kFontSize - 2;
        report.PrintCell(QDate::currentDate().toString("M/d/yyyy"));
        report.font.size = kFontSize;
        report.NewLine();
        // compare gives 0 for a match, so an empty filter and "ALL" in any case both mean every
        // bundle, and only another filter is named in the header.
        const bool oneBundle = !input_.tagFilter.isEmpty() && input_.tagFilter.compare("ALL", Qt::CaseInsensitive);
        // The project name may run on under the title, whose cell is empty on this line.
        report.SetTabs({{3.2 + 2.7, Justify::Left, report.margins.left}, {2.0, Justify::Right}});
        report.PrintCells(
            {"Project Name: " + input_.projectName, oneBundle ? "Bundle = " + input_.tagFilter : QString()});
        report.NewLine();
        report.SetTabs({{3.9, Justify::Left, report.margins.left}, {4.0, Justify::Right}});
        report.PrintCells({"Company Name: " + input_.companyName, "File: " + input_.jobFileName});
        report.NewLine();
        SetColumnTabs(report);
        if (headings_)
            PrintHeadings(report);
        report.font.bold = false;
        // Saved after bold is switched off, because PrintRow starts every cell from this font.
        report.SaveFont(1);
        // Must stay last: AtBodyTop compares the position with this one, and anything printed
        // after it would make a fresh page look used.
        bodyTop_ = {report.PageNumber(), report.y};
    }

    void Footer(Report& report) const {
        report.SetFont(kFont, 6);
        report.PrintFooter("Page " + QString::number(report.PageNumber()));
        report.PrintFooter(input_.context.program.appTitle + " " + input_.context.program.FullVersion(),
                           Justify::Right);
    }

private:
    QString Code(const Row& row) const { return row.Trimmed(BundlingLine::BundlingInfo); }
    BundleKind KindOf(const QString& code) const {
        return korvel::KindOf(code, input_.counts, input_.combineLinesNipples, input_.combineWeldMains);
    }

    void PrintCover(Report& report) {
        headings_ = false;
        if (input_.context.windows.Offers<PrintHeaderPages>()) {
            const BundleCounts& counts = input_.counts;
            input_.context.windows.Open(
                PrintHeaderPages{.report = report,
                                 .job = input_.job,
                                 .jobName = input_.jobFileName.section(u'.', 0, 0),
                                 .title = Title(input_),
                                 .bundleTotals = BundleTotals{.tagCount = counts.total,
                                                              .linePipe = counts.lines,
                                                              .nipples = counts.nipples,
                                                              .welded = counts.welded,
                                                              .nonWelded = counts.mains,
                                                              .hangers = counts.hangers,
                                                              .combineLinesNipples = input_.combineLinesNipples,
                                                              .combineWeldedMains = input_.combineWeldMains,
                                                              .totalWeight = input_.totalWeight}});
        }
        // Cleared before the legend, so that the legend page gets the title and project lines;
        // headings_ is still false, which keeps the column headings off it.
        coverPending_ = false;
        PrintAbbrLegend(report);
        headings_ = true;
        // Header runs inside NewPage and reads both members, so they are set first.
        current_ = input_.rows.empty() ? nullptr : input_.rows.front();
        report.NewPage();
    }

    /// The abbreviations that the listed pieces use, with what each stands for.
    void PrintAbbrLegend(Report& report) {
        if (!input_.showAbbr)
            return;
        // The set drops duplicates and sorts: rows with TEE, ELB and TEE give a legend of ELB,
        // then TEE.
        std::set<QString> abbrs;
        for (const Row* row : input_.rows)
            if (const QString abbr = row->Trimmed(BundlingLine::Abbr); !abbr.isEmpty() && abbr != input_.noFittingAbbr)
                abbrs.insert(abbr);
        if (abbrs.empty())
            return;
        // Without a cover sheet the legend uses the page that is already open; after one it needs
        // its own.
        if (report.PageNumber() > 1 || input_.coverSheet)
            report.NewPage();
        legendPrinted_ = true;
        report.font.bold = true;
        report.NewLine();
        report.Print("Abbr description legend");
        report.SetFont(kFont, 12);
        report.NewLine(2);
        report.SetTabs({{1.0, Justify::Left, report.margins.left}, {1.5}, {3.5}});
        report.font.bold = true;
        report.PrintCells({"", input_.translate("Abbr"), input_.translate("Description")});
        report.font.bold = false;
        const double rule = report.y + 0.05;
        report.DrawLine(report.margins.left + 1, rule, 5.0, rule);
        report.NewLine();
        report.y += 0.05;
        for (const QString& abbr : abbrs) {
            // translate and abbrDescription are called only in the legend, but there without a
            // check. An empty std::function throws when called, so both must be set whenever
            // showAbbr is on.
            report.PrintCells({"", abbr, input_.abbrDescription(abbr)});
            report.NewLine();
        }
    }

    void SetColumnTabs(Report& report) const {
        std::vector<TabStop> tabs{{0.1, Justify::Left, report.margins.left}};
        if (input_.allByLabel)
            tabs.push_back({1.0});
        tabs.insert(tabs.end(), {{0.7, Justify::Center}, {1.1}, {0.9}});
        if (!input_.allByLabel)
            tabs.push_back({1.0});
        tabs.push_back({0.4, Justify::Center});
        if (input_.showAbbr)
            tabs.insert(tabs.end(), {{0.3, Justify::Right},
                                     {0.8, Justify::Center},
                                     {0.7, Justify::Center},
                                     {0.7},
                                     {0.5, Justify::Center},
                                     {0.6, Justify::Center}});
        else
            tabs.insert(tabs.end(), {{0.4, Justify::Right},
                                     {1.1, Justify::Center},
                                     {0.6},
                                     {0.8},
                                     {0.6, Justify::Center},
                                     {0.6, Justify::Center}});
        // Turns the widths into positions and takes the room off both sides. With a left margin of
        // 0.25 the first column, 0.1 wide, starts at 0.27 and keeps 0.06; the second starts at
        // 0.35 + 0.02 = 0.37 and keeps 0.66 of its 0.7.
        double left = report.margins.left;
        for (TabStop& tab : tabs) {
            tab.position = left + kCellRoom;
            left += tab.width;
            tab.width -= 2 * kCellRoom;
        }
        report.SetTabs(tabs);
        report.SaveTabs(1);
    }

    /// `others` are Bundle, Code, Finish, Size, Feet, Inches, Abbr, Color, Op, Initials.
    QStringList InColumnOrder(const QString& label, QStringList others) const {
        // Removed before the label goes in, since the insert shifts the places after it and 6
        // would no longer be Abbr.
        if (!input_.showAbbr)
            others.removeAt(6);
        others.insert(input_.allByLabel ? 0 : 3, label);
        others.prepend("");
        return others;
    }

    /// A heading wider than its narrow column prints smaller, as the cells under it do.
    void PrintHeadingLine(Report& report, const QStringList& texts) const {
        ReportCells cells(input_.context, report);
        for (const QString& text : texts)
            cells.ReportPrintCenter(text);
    }

    void PrintHeadings(Report& report) const {
        // Code 7 has its own headings: "Hanger" in place of "Pipe" over the code, and no "End Op".
        // The choice follows current_, so it is made anew for each page.
        const bool hanger = current_ && Code(*current_) == "7";
        PrintHeadingLine(report, InColumnOrder("", {"", hanger ? "Hanger" : "Pipe", "", "Pipe", "", "", "", "",
                                                    hanger ? "" : "End", ""}));
        report.NewLine();
        report.RestoreTabs(1);
        PrintHeadingLine(report, InColumnOrder("Label", {"Bundle", "Code", "Finish", "Size", "Feet", "Inches", "Abbr",
                                                         "Color", hanger ? "" : "Op", "Initials"}));
        const double rule = report.y + 0.05;
        report.pen.width = 2;
        report.DrawLine(report.margins.left, rule, 8.0, rule);
        report.NewLine();
        report.y += 0.05;
    }

    /// Without a cover sheet the legend is the first page, and has no column headings.
    bool LegendFirst() const {
        return input_.showAbbr &&
               std::ranges::any_of(input_.rows, [this](const Row* row) { return !AbbrOf(*row).isEmpty(); });
    }

    QString AbbrOf(const Row& row) const {
        const QString abbr = row.Trimmed(BundlingLine::Abbr);
        return abbr == input_.noFittingAbbr ? QString() : abbr;
    }

    void PrintRow(Report& report, const Row& row) const {
        using namespace BundlingLine;
        report.RestoreFont(1);
        report.RestoreTabs(1);
        ReportCells cells(input_.context, report);
        const QStringList texts = InColumnOrder(
            row.Trimmed(Label), {row.Trimmed(BundlingTag), row.Trimmed(PipeCode), row.Trimmed(PipeFinish),
                                 row.Trimmed(SizeP), QString::number(row[Feet]), row.Trimmed(sInch), AbbrOf(row),
                                 row.Trimmed(ColorCode), row.Trimmed(EndOp), row.Trimmed(BinLoc)});
        input_.context.progress.SetStatus("Add to report  " + row.Trimmed(BundlingTag));
        // Places in the list that InColumnOrder returns, counted with its empty first cell. The
        // label is at 0 + 1 or 3 + 1. Abbr is 6 in the list passed in, and both the label and the
        // empty cell come before it, which makes 8 in either layout. A change to that order must
        // be repeated here.
        const qsizetype label = input_.allByLabel ? 1 : 4;
        const qsizetype abbr = input_.showAbbr ? 8 : -1;
        for (qsizetype index = 0; index < texts.size(); ++index) {
            // Restored for each cell, otherwise the points taken off for a long label would stay
            // off for the cells after it and add up with those of the abbreviation.
            report.RestoreFont(1);
            if (index == label || index == abbr)
                report.font.size -= ShrinkOf(report, texts[index]);
            cells.ReportPrintLeft(texts[index]);
        }
        report.RestoreFont(1);
    }

    bool KindEndsAfter(const Row& row, const Row* next) const {
        return input_.byKind && !input_.allByLabel &&
               (!next || KindEnds(Code(row), Code(*next), input_.combineLinesNipples, input_.combineWeldMains));
    }

    void AfterRow(Report& report, const Row& row, const Row* next) {
        if (input_.allByLabel)
            return;
        const QString code = Code(row);
        if (KindEndsAfter(row, next)) {
            // The kind's totals line comes before any page break, so it is never lost to one.
            const BundleKind kind = KindOf(code);
            // A kind that isn't printed gets neither a totals line nor a page break; the next kind
            // goes on below it.
            if (!kind.printed)
                return;
            // Leaves a gap of 0.35 above the totals line, but less near the foot of the page. On a
            // page 11 high with a bottom margin of 0.5 the limit is 10.38, so from 10.2 the line
            // goes to 10.38 and not to 10.55.
            report.y = std::min(report.y + 0.35, report.PageHeight() - report.margins.bottom - 0.12);
            report.RestoreFont(1);
            report.Print(kind.totalsText + QString::number(kind.count));
            // Only a following kind starts a page, so the report doesn't end with an empty one.
            if (next) {
                current_ = next;
                report.NewPage();
            }
            return;
        }
        if (next && next->Trimmed(BundlingLine::BundlingTag) != row.Trimmed(BundlingLine::BundlingTag)) {
            // A new page never begins with a gap between bundles, also when the bundle's last row filled the page.
            if (AtBodyTop(report))
                return;
            // With room for less than two lines, the gap would leave no space for the next
            // bundle's first row, so the bundle starts on a new page.
            if (report.RoomLeft() < 2 * report.LineHeight()) {
                current_ = next;
                report.NewPage();
            } else {
                report.NewLine();
            }
        }
    }

    /// Nothing is printed yet on this page below its header.
    bool AtBodyTop(const Report& report) const {
        // An exact comparison of doubles works here because report.y is the same value that Header
        // stored, as long as nothing has moved it.
        return bodyTop_.first == report.PageNumber() && bodyTop_.second == report.y;
    }

    // Declared first because the initialisers of current_, coverPending_ and headings_ read it,
    // and members are initialised in the order of declaration.
    const BundlingReportInput& input_;
    const bool toPdf_;
    std::pair<int, double> bodyTop_;  ///< The page and the position where the header left it.
    /// The row whose kind heads the page: the first row from the first page on.
    const Row* current_ = input_.rows.empty() ? nullptr : input_.rows.front();
    bool coverPending_ = input_.coverSheet;
    // Right for the first page, whose header may be drawn before Print gets to set it: off when a
    // cover sheet or a legend comes first.
    bool headings_ = !input_.coverSheet && !LegendFirst();
    bool legendPrinted_ = false;
};

}  // namespace

ReportDefinition BundlingReport(const BundlingReportInput& input, bool toPdf) {
    // The callbacks share ownership, so the object lives as long as any of them. Its state isn't
    // set back after printing, so one definition serves one run.
    auto pages = std::make_shared<ReportPages>(input, toPdf);
    PageMargins margins = UserMargins(input.context);
    // Of the user's margins the bottom one is kept in both cases and the left one only on paper.
    margins.top = 0.25;
    margins.right = toPdf ? 0.25 : 0.5;
    if (toPdf)
        margins.left = 0.25;
    return {.title = "Bundling Report",
            .margins = margins,
            .print = [pages](Report& report) { pages->Print(report); },
            .header = [pages](Report& report) { pages->Header(report); },
            .footer = [pages](Report& report) { pages->Footer(report); }};
}

}  // namespace korvel
