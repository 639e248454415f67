// The titles that the page header of the fabrication report prints for each section, and the weld legend.
#include "core/current_job.h"
#include "core/outside_databases.h"
#include "core/ui/non_stock_report.h"
#include "data/catalogue/branches.h"
#include "platform/system/progress.h"
#include "reports/ui/fab_printer.h"

namespace korvel::fab_print {
namespace {

constexpr char kShortNipples[] = "Nipples 6\" or less";
constexpr char kLongNipples[] = "Nipples longer than 6\"";
constexpr char kExcludingShort[] = "Excluding Nipples 6\" or less";
/// Where the weld legend's pipe begins, right of the title.
constexpr double kLegendLeft = 5.8;

}  // namespace

/// What follows the underlined title of a plain section.
enum class Tail { Lines, Plain, Loose, Group };

// One row of the title table. `blanks` spaces push the title to the right, `status` goes to the
// progress display untranslated, and `title` goes through T(). `bold` can only switch bold on, and
// `domestic` is not read for a Group tail.
struct PlainTitle {
    FabSection section;
    int blanks;
    const char* title;
    bool diagrams;  ///< "  (Diagrams)" while the assembly pictures print.
    const char* status;
    Tail tail;
    bool domestic = true;
    bool bold = false;
};

namespace {

// SectionTitle searches this table for sections that have no case of their own, so a section found
// in neither place prints no title. Keep one row per section: the search does not stop at the
// first match, and a second row would print a second title.
constexpr PlainTitle kPlainTitles[] = {
    {FabSection::Lines, 30, "Branchline Fab Report", true, "Creating Branchline Report", Tail::Lines},
    {FabSection::Vorlet, 30, "Vorlet Fab Report", false, "Creating Vorlet Report", Tail::Plain, false},
    {FabSection::Nipple, 30, "Nipple Fab Report", true, "Creating Nipple Report", Tail::Plain},
    {FabSection::Nip25, 25, "Large NonStock Nipple Fab Report", false, "Creating Large Nipple Report", Tail::Plain},
    {FabSection::NippleGxG, 25, "Stocked Grooved Nipple Fab Report", false, "Creating Grooved Nipple Report",
     Tail::Plain},
    {FabSection::Loose, 30, "Loose Fab Report", true, "Creating Loose Report", Tail::Loose},
    {FabSection::LooseExtra, 30, "Loose Fab Report", true, "Creating Loose Report", Tail::Loose},
    {FabSection::Hanger, 30, "Hanger Report", true, "Creating Hanger Report", Tail::Group, true, true},
    {FabSection::Assembly, 30, "Assembly Report", true, "Creating Assembly Report", Tail::Group, true, true},
    {FabSection::HangerByFoot, 22, "Non Assembly Material By the Foot Report", true,
     "Creating Material By the Foot Report", Tail::Group, true, true},
};

}  // namespace

bool FabPrinter::ShowBins() const {
    return report_.includeBinLocations && context_.roles.HasRole() &&
           !db_.Branches().BranchIndexUnmapped(context_.job.currentBranchIndex);
}

QString FabPrinter::DiagramsSuffix() const {
    return printingDiagrams_ ? "  (" + T("Diagrams") + ")" : QString();
}

void FabPrinter::SectionTitle(Report& report, const SectionPass& pass) {
    switch (pass.section) {
        case FabSection::MainNonWelded: MainsTitle(report); break;
        case FabSection::LineCutList:
        case FabSection::MainCutList: CutListTitle(report, pass); break;
        case FabSection::Welded:
        case FabSection::WeldAndMain: WeldedTitle(report, pass); break;
        case FabSection::OutletDetail:
        case FabSection::Outlet: OutletTitle(report, pass); break;
        case FabSection::EntryOrder:
        case FabSection::EntryOrderNipples:
        case FabSection::EntryOrderNipplesFittings: EntryOrderTitle(report, pass.section); break;
        default:
            for (const PlainTitle& title : kPlainTitles)
                if (title.section == pass.section)
                    PrintPlainTitle(report, title, pass);
    }
    // Whichever title ran, underline ends up off, afterHeader_ is set and headingsSet_ starts
    // again from zero, so a title function need not see to these itself.
    report.font.underline = false;
    afterHeader_ = true;
    headingsSet_ = 0;
}

void FabPrinter::PrintPlainTitle(Report& report, const PlainTitle& title, const SectionPass& pass) {
    context_.progress.SetStatus(title.status);
    report.font.bold = report.font.bold || title.bold;
    report.Print(QString(title.blanks, u' '));
    report.font.underline = true;
    report.Print(T(title.title) + (title.diagrams ? DiagramsSuffix() : QString()));
    report.font.underline = false;
    // Group sections leave the rest to TailFrom63 and return, so the optimized, entry order and
    // domestic texts below are not printed from here.
    if (title.tail == Tail::Group) {
        report.SetFont("Arial", kFontSize - 2);
        report.NewLine();
        TailFrom63(report);
        return;
    }
    report.SetFont("Arial", kFontSize - 2);
    report.NewLine();
    if (title.tail == Tail::Lines && LinesOptimized() && !report_.entryOrderOverride)
        report.Print(T("Optimized"));
    if (title.tail == Tail::Loose && request_.looseEntryOrder)
        report.Print("Entry Order");
    report.x = 6.3;
    if (title.domestic)
        report.Print(texts_.domesticText);
    report.SetFont("Arial", kFontSize);
    report.NewLine();
    // The note is lifted 0.15 above the current line, then y is put back so that the rows start
    // where they would without it. Print moves x along, hence the return to the left margin.
    if (title.tail == Tail::Loose && request_.nipple6Separate && !pass.shortNipples) {
        report.y -= 0.15;
        report.Print(QString(18, u' ') + T(kExcludingShort));
        report.y += 0.15;
        report.x = report.margins.left;
    }
}

// Longer titles start further left: threaded takes 17 blanks away, Spanish 5 and the combined
// section 20. A threaded Spanish welded title gets 30 - 17 - 5 = 8, while a threaded combined one
// comes to -7, which PrintTitleBlanks raises to zero.
int FabPrinter::TitleBlanks(FabSection section) const {
    return 30 - (threaded_ ? 17 : 0) - (context_.output.outputSpanish ? 5 : 0) -
           (section == FabSection::WeldAndMain ? 20 : 0);
}

/// The title's blanks, or the scheduler's number of the job where the schedule is kept on a server.
void FabPrinter::PrintTitleBlanks(Report& report, FabSection section) {
    const int blanks = std::max(0, TitleBlanks(section));
    if (!context_.outside.schedulerLocation.useSql) {
        report.Print(QString(blanks, u' '));
        return;
    }
    const QString plc = "PLC # " + texts_.plcNumber;
    // The number takes the place of blanks instead of adding to them, so the title keeps its
    // character offset: with 30 blanks and a ten-character text, 20 blanks follow. A text longer
    // than the blanks is printed whole with none after it.
    report.Print(plc + QString(std::max<qsizetype>(0, blanks - plc.size()), u' '));
}

void FabPrinter::WeldedTitle(Report& report, const SectionPass& pass) {
    const bool both = pass.section == FabSection::WeldAndMain;
    // The page is titled after the piece that opens it: the threaded ones come first, and the page after the last
    // of them is no longer theirs.
    const Row* opening = headingRow_ ? headingRow_ : pass.rows.empty() ? nullptr : &pass.rows.front();
    // Decided before the blanks and the title are printed, because both read threaded_. With no
    // opening row, or with entry order on, the flag keeps its earlier value.
    if (!report_.entryOrderOverride && opening)
        threaded_ = report_.groupThreadedWeld && HasEnd(*opening, "T");
    context_.progress.SetStatus(QString("Creating ") + (both ? "Combined" : "Welded") + " Report");
    PrintTitleBlanks(report, pass.section);
    report.font.underline = true;
    report.Print((threaded_ ? T("Threaded") + " " : QString()) + (both ? T("Non-Welded") + " & " : QString()) +
                 T("Welded Main Fab Report") + DiagramsSuffix());
    report.font.underline = false;
    if (!printingDiagrams_)
        PrintWeldLegend(report);
    // Comes after the legend because that, when printed, leaves the font bold and y moved down;
    // the note starts a new line from there and switches bold off.
    PrintShortWeldNote(report, pass);
    report.y += 0.13;
    lastLabel_ = kNoGroup;
}

void FabPrinter::OutletTitle(Report& report, const SectionPass& pass) {
    const bool detail = pass.section == FabSection::OutletDetail;
    context_.progress.SetStatus(detail ? "Creating Outlet Details" : "Creating Outlet Report");
    PrintTitleBlanks(report, pass.section);
    report.font.underline = true;
    report.Print(T(detail ? "Outlet Detail Report" : "Outlet Fab Report"));
    report.font.underline = false;
    report.SetFont("Arial", kFontSize);
    PrintShortWeldNote(report, pass);
    report.NewLine(2);
    report.RestoreFont(kRowFont);
    PrintColumnHeadings(report, detail ? kOutletDetailTabs : kOutletSummaryTabs);
    itemsOnLine_ = 0;
    summary_.column = 0;
    // The first outlet under the headings opens a group of its own.
    if (!detail)
        summary_.item = kNoGroup;
}

void FabPrinter::EntryOrderTitle(Report& report, FabSection section) {
    const bool nipples = section == FabSection::EntryOrderNipples;
    report.Print(QString(30, u' '));
    report.font.underline = true;
    // The diagrams suffix belongs to the entry order title alone: + binds tighter than ?:, so the
    // nipple summary never gets it.
    report.Print(nipples ? T("Nipple Summary Report") : T("Entry Order Fab Report") + DiagramsSuffix());
    // The note on short nipples goes after the title, clear of its underline.
    const double titleEnd = report.x;
    report.Print("\t");
    report.font.underline = false;
    context_.progress.SetStatus("Creating Non Entry Order Report");
    report.SetFont("Arial", kFontSize);
    const bool legend = request_.sections.welded && !printingDiagrams_;
    if (request_.nipple6Separate) {
        const QString note = nipples ? QString(5, u' ') + T(kShortNipples) : QString(18, u' ') + T(kExcludingShort);
        report.x = titleEnd;
        // Its words keep clear of the legend's pipe where the title leaves room for them.
        if (legend) {
            // The note begins with blanks, so its words start that much to the right of x. It is
            // pulled left until it ends 0.05 short of the legend, but not so far that the words
            // come within 0.1 of the title. With the title ending at 4.0, a note 2.0 wide and 0.5
            // of blanks, x is max(3.6, min(4.0, 3.75)) = 3.75: the words run from 4.25 to 5.75 and
            // the pipe starts at 5.8.
            const double blanks = report.TextWidth(note) - report.TextWidth(note.trimmed());
            report.x =
                std::max(titleEnd + 0.1 - blanks, std::min(titleEnd, kLegendLeft - 0.05 - report.TextWidth(note)));
        }
        // A small drop for the note only; it is undone because the legend takes its own height
        // from y.
        report.y += 0.1;
        report.Print(note);
        report.y -= 0.1;
        report.x = report.margins.left;
    }
    if (legend)
        PrintWeldLegend(report);
    else
        report.NewLine();
    report.y += 0.13;
    lastLabel_ = kNoGroup;
}

void FabPrinter::PrintShortWeldNote(Report& report, const SectionPass& pass) {
    if (!pass.nearEndWelds)
        return;
    report.font.bold = false;
    report.SetFont("Arial", kFontSize);
    report.NewLine();
    report.Print(kShortWeldNote);
}

/// The nipples' layout says which of the two nipple lists it is.
QString FabPrinter::NippleListCaption(const SectionPass& pass) const {
    return T(pass.shortNipples ? kShortNipples : kLongNipples);
}

// Every call counts as a page: nonStockPages_ is raised before it is passed, so a counter at zero
// gives the first heading number 1. The translate callback holds `this`, so it must not outlive
// the printer.
void FabPrinter::PrintNonStockHeading(Report& report) {
    PrintNonStockHeader(report,
                        {.jobPath = request_.jobFileName,
                         .jobNumber = request_.jobNumber,
                         .projectName = texts_.projectName,
                         .companyName = texts_.companyName,
                         .domesticText = texts_.domesticText,
                         .translate = [this](const QString& text) { return T(text); }},
                        ++nonStockPages_);
}

/// A short pipe with the five marks of the sketches and what each means, right of the title.
void FabPrinter::PrintWeldLegend(Report& report) {
    // u is 1/72 of a page unit; r is a mark's full width, halved wherever a distance from the
    // centre is needed. The pipe's walls lie 7 units apart and `centre` runs midway between them.
    constexpr double u = 1.0 / 72;
    constexpr double r = 0.15;
    report.y += 0.1;
    const double top = report.y - 0.14;
    const double centre = top + 3.5 * u;
    report.pen = {.width = 5};
    report.DrawLine(kLegendLeft, top, 8.0, top);
    report.DrawLine(kLegendLeft, top + 7 * u, 8.0, top + 7 * u);
    report.pen = {};
    // The side at `from`, half a unit outside the pipe's wall, stays open, and `to` lies r / 2
    // beyond the wall. The first box therefore stands on top of the pipe and the second hangs
    // below it.
    const auto box = [&](double left, double right, double from, double to) {
        report.DrawPolyline(QPolygonF({{left, from}, {left, to}, {right, to}, {right, from}}));
    };
    const auto ring = [&](double x) { report.DrawRing({x, centre}, r / 2, Qt::white); };
    box(5.9, 6.05, centre - 4 * u, centre - 3.5 * u - r / 2);
    ring(6.375);
    box(6.725, 6.875, centre + 4 * u, centre + 3.5 * u + r / 2);
    ring(7.2);
    report.DrawEllipse(QRectF(7.2 - r / 4, centre - r / 4, r / 2, r / 2), Qt::black);
    ring(7.73);
    const double half = r / 2 + 0.017;
    report.DrawLine(7.73 - half, centre - half, 7.73 + half, centre + half);
    report.DrawLine(7.73 - half, centre + half, 7.73 + half, centre - half);
    PrintLegendLabels(report);
}

void FabPrinter::PrintLegendLabels(Report& report) {
    // The middles of the five marks drawn by PrintWeldLegend: the first box runs from 5.9 to 6.05,
    // so its label centres on 5.975. Moving a mark there means moving its number here.
    constexpr double kCentres[] = {5.975, 6.375, 6.8, 7.2, 7.73};
    const auto labels = [&](bool spanish) {
        const auto word = [&](const QString& code) {
            return spanish ? words_.OrientationPrintoutSpanish(code, true) : words_.OrientationPrintout(code, true);
        };
        return QStringList{word("1"), word("2"), word("3"), word("4"), word("2") + " & " + word("4")};
    };
    report.SetFont("Arial", kFontSize - 6);
    report.y += 0.12;
    report.PrintAt(4.2, T("All welds are POL's unless noted"));
    report.NewLine();
    const bool spanish = SpanishOrien();
    // The first line is Spanish only when Spanish is wanted alone. When both languages are wanted
    // it stays English and the Spanish line follows 0.1 below.
    const QStringList first = labels(spanish && !SpanishAndEnglish());
    // Centring goes by a rough 1/25 per character, not a measured width: a ten-letter label counts
    // as 0.4 and starts 0.2 left of its centre.
    for (int i = 0; i < 5; ++i)
        report.PrintAt(kCentres[i] - (first[i].size() / 25.0) / 2, first[i]);
    if (spanish && SpanishAndEnglish()) {
        const QStringList second = labels(true);
        report.y += 0.1;
        for (int i = 0; i < 5; ++i)
            report.PrintAt(kCentres[i] - (second[i].size() / 25.0) / 2, second[i]);
        report.y -= 0.1;
    }
    report.SetFont("Arial", kFontSize - 2);
    report.x = report.margins.left;
    if (MainsOptimized() && !report_.entryOrderOverride)
        report.Print(T("Optimized"));
    report.y += 0.17;
    if (request_.groupByColor && !report_.entryOrderOverride)
        report.Print("   " + T("Grouped by Color"));
    report.x = 2.3;
    report.SetFont("Arial", kFontSize - 4);
    report.Print("(" + T("BOF") + "): " + T("Beginning of Flow"));
    report.SetFont("Arial", kFontSize - 2);
    report.y -= 0.05;
    report.PrintAt(4.3,
                   T(request_.leftToRight || request_.reverseWelds ? "Shown Left to Right" : "Shown Right to Left"));
    report.y += 0.05;
    report.PrintAt(6.3, texts_.domesticText);
    // DrawMadeOnLegend places its small mark and words from this point, after report.x and
    // report.y have moved on. The point must be taken here, straight after the domestic text.
    legendX_ = report.x;
    legendY_ = report.y;
    report.SetFont("Arial", kFontSize);
    report.font.bold = true;
}

}  // namespace korvel::fab_print
