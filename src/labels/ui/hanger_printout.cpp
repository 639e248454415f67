/*
 * Prints the catalogue's hanger assemblies as blocks of name, description, parts and picture, and
 * provides the window that starts the printout. HangerAssemblies selects and sorts the rows, and
 * HangerPrintout hands the report three callbacks that share one HangerPages object. The window
 * first checks that there is something to print, then sends the report to a PDF or to the default
 * printer. The rows are held as pointers into the database's tables, so the database must outlive
 * the report definition and those rows must stay in place.
 */
#include "labels/ui/hanger_printout.h"

#include <QButtonGroup>
#include <QDate>
#include <QLocale>
#include <QRadioButton>

#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kFontName[] = "Arial";
constexpr double kFontSize = 11;
/// A block of a hanger, however few its parts.
constexpr int kBlockLines = 18;

// Draws the pages for the report's callbacks. The hangers are chosen and sorted once, on
// construction, and ended_ carries the news from Print to Footer that the last block is done.
class HangerPages {
public:
    HangerPages(const TModDB& db, bool byAbbr)
        : db_(db), context_(db.context), hangers_(HangerAssemblies(db, byAbbr)) {}

    void Header(Report& report) {
        report.SetFont(kFontName, kFontSize + 4);
        report.font.bold = true;
        report.ClearTabs();
        context_.progress.SetStatus("Creating Header Report");
        report.Print("\t" + QString(16, ' ') + context_.program.appTitle + " Hangers");
        report.SetFont(kFontName, kFontSize - 4);
        report.font.bold = true;
        report.PrintAt(7.5, QLocale::c().toString(context_.clock.Now().date(), "M/d/yyyy"));
        report.NewLine(2);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
    }

    void Footer(Report& report) {
        report.SetTabs({{5.5}});
        report.SetFont(kFontName, 6);
        report.PrintFooter(Word("Page") + " " + QString::number(report.PageNumber()));
        const QString version = context_.program.appTitle + " " + context_.program.FullVersion();
        // The closing words appear only in a footer drawn after Print has finished the last block.
        // A page break before that block still gets the version alone.
        report.PrintFooter(ended_ ? Word("End of printout") + QString(27, ' ') + version : version, Justify::Right);
        report.SetFont(kFontName, 12);
    }

    void Print(Report& report) {
        for (std::size_t i = 0; i < hangers_.size(); ++i) {
            Block(report, *hangers_[i]);
            // Set after the block is drawn: with three hangers it turns true when i is 2, as 2 + 1
            // equals 3. With no hangers the loop does not run and it stays false.
            ended_ = i + 1 == hangers_.size();
        }
        context_.progress.SetStatus("Completed");
    }

private:
    QString Word(const QString& english) const { return db_.Words().Translate(english); }

    void Block(Report& report, const Row& hanger) {
        const QString abbr = hanger.Trimmed("Abbr");
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        context_.progress.SetStatus("Hanger: " + abbr);
        // The room is tested before anything of the block is drawn, so that picture and text start
        // on the same page. At 6 lines to the inch a block needs 18 / 6 + 0.05 = 3.05 inches; on
        // an 11 inch page with a bottom margin of 0.5, a block that would start below 7.45 goes to
        // a new page.
        if (report.y + kBlockLines / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            report.NewPage();
        bool pictured = false;
        if (const auto picture = LoadUserBitmap(context_.folders, abbr)) {
            // The same size on paper and in a PDF: the pages are drawn alike for both.
            constexpr double kDotsPerPixel = 12;
            // The first size the icon offers is taken, or 64 by 64 when it lists none.
            const QImage image = picture->pixmap(picture->availableSizes().value(0, QSize(64, 64))).toImage();
            report.DrawBitmap({4.2, report.y}, kDotsPerPixel, kDotsPerPixel, image);
            pictured = true;
        }
        const std::vector<const Row*> parts = db_.Assemblies().StandingParts(abbr);
        int lines = 0;
        // An assembly is named whenever it lists parts, also when none of them stands on its list.
        if (pictured || db_.Assemblies().HasParts(abbr)) {
            report.NewLine(2);
            report.PrintAt(report.margins.left, abbr);
            report.NewLine();
            report.PrintAt(report.margins.left, db_.Abbrs().GetAbbrDescTrimmed(abbr));
            report.NewLine();
            // Counts the line feeds made so far: two before the name, one after it and one after
            // the description.
            lines = 4;
            for (const Row* part : parts) {
                const QString partAbbr = part->Trimmed("Abbr");
                const QString finish = part->Trimmed("Finish");
                // The catalogue's parts are black unless they say otherwise, whatever finish the listings start with.
                const bool usual = finish == QLatin1String(kDefaultFinish);
                report.PrintAt(report.margins.left, "    " + db_.Abbrs().GetAbbrDescTrimmed(partAbbr) +
                                                        (usual ? QString() : " " + Word(finish)));
                report.NewLine();
                ++lines;
            }
        }
        // Short blocks are padded to a common height, which also leaves room beside the text for
        // the picture. Five parts make 4 + 5 = 9 lines and get 9 more; fourteen or more parts get
        // none. A hanger with neither picture nor parts leaves 18 empty lines.
        for (; lines < kBlockLines; ++lines)
            report.NewLine();
    }

    const TModDB& db_;
    const Context& context_;
    const std::vector<const Row*> hangers_;
    bool ended_ = false;
};

}  // namespace

// A row must carry both flags to be listed. The pointers refer to rows of the database's own
// table, so the result is no longer usable once that table is altered or gone.
std::vector<const Row*> HangerAssemblies(const TModDB& db, bool byAbbr) {
    std::vector<const Row*> hangers;
    for (const Row& abbr : db.Tables().Table("Abbr")) {
        if (abbr.Get("Hanger").ToBool() && abbr.Get("Assembly").ToBool())
            hangers.push_back(&abbr);
    }
    const char* first = byAbbr ? "Abbr" : "DisplayOrder";
    // Equal first keys are settled by ListNo: of two rows with DisplayOrder 10 and ListNo 7 and 3,
    // the one with 3 comes first. Rows equal in both keep the table's order, because the sort is
    // stable.
    std::ranges::stable_sort(hangers, [first](const Row* a, const Row* b) {
        const Value& x = a->Get(first);
        const Value& y = b->Get(first);
        if (CompareValues(x, y) != 0)
            return CompareValues(x, y) < 0;
        return CompareValues(a->Get("ListNo"), b->Get("ListNo")) < 0;
    });
    return hangers;
}

ReportDefinition HangerPrintout(const TModDB& db, bool byAbbr, bool toPdf) {
    // The three callbacks each hold a share of the pages, which keeps them alive as long as the
    // definition and lets Footer see the ended_ that Print sets.
    const auto pages = std::make_shared<HangerPages>(db, byAbbr);
    const Context& context = db.context;
    const double bottom = context.output.reportBottomMargin / 10;
    // The bottom margin follows the output settings for both kinds of output, but the left one
    // only on a printer; a PDF has fixed sides.
    return {.title = "Korvel Hanger Report",
            .margins =
                toPdf
                    ? PageMargins{.left = 0.25, .top = 0.375, .right = 0.25, .bottom = bottom}
                    : PageMargins{.left = context.output.reportLeftMargin, .top = 0.5, .right = 0.5, .bottom = bottom},
            .print = [pages](Report& report) { pages->Print(report); },
            .header = [pages](Report& report) { pages->Header(report); },
            .footer = [pages](Report& report) { pages->Footer(report); }};
}

TfrmHangerPrint::TfrmHangerPrint(const TModDB& db)
    : ToolWindow("frmHangerPrint", "Hanger Printout"),
      db_(db),
      rdoOrderAbbr_(NewRadio("rdoOrderAbbr", "Abbr")),
      rodPDF_(NewRadio("rodPDF", "PDF output")) {
    QRadioButton* displayOrder = NewRadio("rdoOrderDisplayOrder", "Display Order");
    QRadioButton* printer = NewRadio("rdoPrinter", "Printer");
    displayOrder->setChecked(true);
    rodPDF_->setChecked(true);
    // The output is one choice of its own, whatever the order.
    auto* output = new QButtonGroup(this);
    output->addButton(rodPDF_);
    output->addButton(printer);
    SetBody(Stack({Across({Group("Order By:", Stack({displayOrder, rdoOrderAbbr_})), Stack({rodPDF_, printer})}),
                   ButtonRow({}, {NewButton("btnPrint", "Proceed", [this] { Proceed(); }),
                                  NewAnswerButton("btnAbort", "Exit", Answer::Cancel)})}));
}

void TfrmHangerPrint::Proceed() {
    const Context& context = db_.context;
    const bool toPdf = rodPDF_->isChecked();
    {
        // The notice lives in a block of its own so that it is destroyed before the window
        // finishes, and also on the early return.
        const ProgressScope notice(context.progress, "Creating Report");
        // Only emptiness matters here, so the order passed makes no difference.
        if (HangerAssemblies(db_, false).empty()) {
            ShowInfo(context.prompts, "No Hanger Assemblies in table.", "No Output");
        } else {
            const ReportDefinition printout = HangerPrintout(db_, rdoOrderAbbr_->isChecked(), toPdf);
            const bool done = toPdf ? OutputToPdf(context, printout, context.folders.userDataFolder + "_Hangers.pdf")
                                    : OutputToDefaultPrinter(context, printout);
            // A PDF that is open elsewhere leaves the window open for another try.
            if (!done && toPdf)
                return;
        }
    }
    // Reached after a successful output, after the message about an empty table, and also when the
    // printer output reports failure.
    Finish(Answer::Ok);
}

}  // namespace korvel
