/*
 * Prints the branches' burden rates as a paged list. BurdenReport wraps one BurdenPages object in
 * the callbacks of a report definition, and the report calls back for the header, the rows and the
 * footer. Print walks the rows and keeps its place in members, because a new line can start a page
 * in the middle of the loop and the header then needs to know which row comes next.
 */
#include "catalogue/ui/burden_report.h"

#include <QLocale>
#include <memory>

#include "catalogue/shop/burden_rates.h"
#include "core/context.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/ui/report_cells.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "schema/catalogue.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

namespace B = cat::Branches;

constexpr char kFont[] = "Arial";
constexpr int kRowFont = 1;
constexpr int kRowTabs = 1;

// A rate that PrintsRate turns down leaves its cell blank instead of showing a number.
QString RateCell(const Row& branch, ColumnName column) {
    const double rate = branch.Get(column).ToDouble();
    return PrintsRate(rate) ? RoundTo2Text(static_cast<float>(rate)) : QString();
}

class BurdenPages {
public:
    // Keeps references to the context and the rows, so both must live until the report has been
    // printed. An order of "Group, Name" groups by category; "Name, Group" does not, as the
    // categories would not stand together.
    BurdenPages(const Context& context, const Rows& branches, const QString& order)
        : context_(context), branches_(branches), byCategory_(order.startsWith("Group")) {}

    void Header(Report& report) {
        report.linesPerInch = 10;
        report.SetFont(kFont, 15);
        report.font.bold = true;
        const double left = report.margins.left;
        // One tab for each of the four cells that follow, the first of them empty.
        report.SetTabs({{2.5, Justify::Left, left}, {2.2}, {2.0}, {1.0}});
        report.PrintCell({});
        report.PrintCell("Burden Report");
        report.SetFont(kFont, 11);
        report.PrintCell("Matl Version: " + QString::number(context_.program.matlAdminVersion));
        report.PrintCell(QLocale::c().toString(context_.clock.Now().date(), "M/d/yyyy"));
        report.NewLine(2);
        // The eight tabs, the eight texts of each heading line and the eight cells of a row in
        // Print belong together; a new column needs all three changed.
        report.SetTabs({{0.5, Justify::Left, left},
                        {0.5, Justify::Center},
                        {1.0, Justify::Center},
                        {2.3},
                        {0.6, Justify::Center},
                        {0.8, Justify::Right},
                        {0.8, Justify::Right},
                        {0.8, Justify::Right}});
        report.SaveTabs(kRowTabs);
        report.font.bold = true;
        ReportCells cells(context_, report);
        for (const QStringList& heading :
             {QStringList{"", "", "", "", "", "Fab", "Weld", "Labor"},
              {"", "Category", "Warehouse", "Name", "Region", "Burden", "Burden", "Multiplier"}}) {
            for (const QString& text : heading)
                cells.ReportPrintCenter(text);
            report.NewLine();
        }
        // Saved after the headings, so that the rows get this font and not the one of the
        // headings.
        report.SetFont(kFont, 11);
        report.SaveFont(kRowFont);
        // Takes the category of the row about to be printed, so Print sees no change and leaves no
        // blank line at the top of the page. Past the last row there is none to read, hence the
        // test.
        category_ = next_ < branches_.size() ? branches_[next_].Trimmed(B::Group) : QString();
        count_ = 0;
    }

    void Print(Report& report) {
        ReportCells cells(context_, report);
        for (next_ = 0; next_ < branches_.size(); ++next_) {
            const Row& branch = branches_[next_];
            context_.progress.SetStatus("Add to report  " + branch.Trimmed(B::Warehouse));
            if (byCategory_ && branch.Trimmed(B::Group) != category_) {
                category_ = branch.Trimmed(B::Group);
                report.NewLine();
            }
            // Restored for every row, because a page break in between runs the footer and the
            // header, which set fonts of their own.
            report.RestoreFont(kRowFont);
            report.RestoreTabs(kRowTabs);
            for (const QString& text :
                 {QString(), branch.Trimmed(B::Group), branch.Trimmed(B::Warehouse), branch.Trimmed(B::Name),
                  branch.Trimmed(B::Region), RateCell(branch, B::FabAbsorption), RateCell(branch, B::WeldAbsorption),
                  RateCell(branch, B::LaborMarkup)})
                cells.ReportPrintCenter(text);
            // The row is counted before the line that may begin the next page: the header that begins it starts
            // the count again and takes the category of the row that comes next. A page never opens on a gap.
            const bool gap = !byCategory_ && ++count_ > 4;
            // Rows one to four bring the count to 4 and leave no gap; the fifth makes it 5, which
            // sets the gap and starts the count again. In category order the count stays at 0.
            if (gap)
                count_ = 0;
            // Moved on before the new line, since that line may call Header, which reads the row
            // at next_. It is moved back below because the loop advances it too.
            ++next_;
            report.NewLine();
            // When the first new line has just begun a page, the gap is dropped.
            if (gap && !report.OnlyHeaded())
                report.NewLine();
            --next_;
        }
    }

    void Footer(Report& report) {
        report.SetFont(kFont, 6);
        report.PrintFooter("Page " + QString::number(report.PageNumber()));
        report.PrintFooter(context_.program.appTitle + " " + context_.program.FullVersion(), Justify::Right);
    }

private:
    const Context& context_;
    const Rows& branches_;
    const bool byCategory_;
    std::size_t next_ = 0;
    QString category_;
    int count_ = 0;
};

}  // namespace

// The three callbacks share one object, so the position that Print reaches is the one that Header
// reads. The rows are not copied: the caller keeps them until the output is done.
ReportDefinition BurdenReport(const Context& context, const Rows& branches, const QString& order) {
    const auto pages = std::make_shared<BurdenPages>(context, branches, order);
    return {.title = context.program.appTitle + " Burden Report",
            .margins = {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = context.output.reportBottomMargin / 10},
            .print =
                [pages](Report& report) {
                    report.linesPerInch = 10;
                    pages->Print(report);
                },
            .header = [pages](Report& report) { pages->Header(report); },
            .footer = [pages](Report& report) { pages->Footer(report); }};
}

}  // namespace korvel
