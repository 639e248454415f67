// The printer of the fabrication report's pages: page furniture, the driver over the sections, the rows, the codes
// and the assembly pictures, each in a file of its own.
#pragma once

#include <QHash>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/context.h"
#include "core/options/report_settings.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/ui/report_cells.h"
#include "data/catalogue/takeouts.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/sections/size_breaks.h"
#include "platform/db/connection.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "reports/fab/depth_checks.h"
#include "reports/fab/fab_request.h"
#include "reports/fab/metric_line.h"
#include "reports/fab/piece_codes.h"
#include "reports/fab/sections.h"
#include "reports/fab/sketch_layout.h"
#include "schema/job.h"

/// The parts of the fabrication report's printer, kept out of the rest of the program's way.
namespace korvel::fab_print {

inline constexpr double kRuleRight = 8.0;
/// The work bitmap of a code has a point for its pixel across, and a little less than a screen's pixel down, before
/// the user's ratios scale it: a bar as narrow as a printer's dot would not scan, and one as tall as a point would
/// cover the next row.
inline constexpr double kCodePixel = 1.0 / 72;
inline constexpr double kCodeRowPixel = 1.0 / 192;
inline constexpr int kFontSize = 11;
inline constexpr int kRowFont = 2;
inline constexpr int kCutListTabs = 3;
inline constexpr int kCombinedTabs = 1;
inline constexpr int kNippleTabs = 2;
inline constexpr int kLooseTabs = 5;
inline constexpr int kHangerTabs = 6;
inline constexpr int kOutletSummaryTabs = 9;
inline constexpr int kOutletDetailTabs = 10;
/// The cells that the continuation lines of a wrapped text are printed after, in each layout: under its description.
inline constexpr int TabWrapColumn(int tabSet) {
    constexpr std::pair<int, int> kWrapColumns[] = {{kCombinedTabs, 10},   {kNippleTabs, 10}, {kCutListTabs, 0},
                                                    {kLooseTabs, 10},      {kHangerTabs, 9},  {kOutletSummaryTabs, 7},
                                                    {kOutletDetailTabs, 7}};
    for (const auto& [set, cells] : kWrapColumns)
        if (set == tabSet)
            return cells;
    return 0;
}
inline constexpr int kJobCodeHeight = 15;
inline constexpr int kLabelCodeHeight = 11;
inline constexpr double kLabelCodeX = 6.0;
inline constexpr char kShortWeldNote[] = "    Pipe with welds less than 6\" from the end";
inline constexpr char kNoGroup[] = "xx";
inline constexpr int kDiagramPixels = 216;
inline constexpr int kDiagramPixelsPerLine = 18;

inline QString WithoutDecimals(const QString& label) {
    return label.section(u'.', 0, 0).trimmed();
}

/// Either end of the piece has this work.
inline bool HasEnd(const Row& row, const QString& end) {
    return row.Trimmed(Line::EndOp1) == end || row.Trimmed(Line::EndOp2) == end;
}

struct JobTexts {
    QString projectName;
    QString companyName;
    QString domesticText;
    bool hybrid = false;
    QString plcNumber;  ///< In groups of four digits, as the scheduler shows it.
};

struct PlainTitle;

/// The job's outlets, read once for the whole report and found by the line they lie on. Those that the outlet
/// section lists share the values of its rows.
class OutletsByLine {
public:
    OutletsByLine(Connection& job, const std::vector<SectionPass>& passes)
        : rows_(Read(job, passes)), byLine_(rows_, {Outlets::LineID}) {}
    OutletsByLine(const OutletsByLine&) = delete;
    OutletsByLine& operator=(const OutletsByLine&) = delete;

    /// In their order along the line.
    Rows Of(const Row& line) const {
        Rows found;
        for (const Row* outlet : byLine_.All({line[Line::OldID]}))
            found.push_back(*outlet);
        return found;
    }

private:
    static Rows Read(Connection& job, const std::vector<SectionPass>& passes) {
        HeldRecords listed;
        for (const SectionPass& pass : passes) {
            if (pass.section == FabSection::Outlet)
                listed.Hold(pass.rows);
        }
        Rows rows;
        job.QueryEach("SELECT * FROM Outlets ORDER BY SortOrder, ID", {},
                      [&](Row row) { rows.push_back(listed.Shared(std::move(row))); });
        return rows;
    }

    const Rows rows_;
    const RowIndex byLine_;
};

class FabPrinter {
public:
    FabPrinter(const TModDB& db, Connection& job, const FabReportRequest& request, std::vector<SectionPass> passes,
               JobTexts texts)
        : db_(db),
          context_(db.context),
          report_(db.context.report),
          job_(job),
          takeouts_(RodTakeoutsOfJob(db, job)),
          request_(request),
          passes_(std::move(passes)),
          texts_(std::move(texts)),
          ordering_(CutListOrdering::Of(db)),
          words_(db.Words()),
          codeRules_(PieceCodeRules::Of(db.context.report, db.context.fractionMode)) {
        diagramRow_.Set(Line::Qty, 1);
        for (const Row& group : job.ReadTable("PipeGroup")) {
            groupEndOps_[group[PipeGroup::ID]] = group.Trimmed(PipeGroup::EndOp);
            groupColors_[group[PipeGroup::ID]] = group.Trimmed(PipeGroup::Color);
        }
    }

    ReportDefinition Definition();

    bool Empty() const { return passes_.empty(); }
    const std::map<int, int>& Pages() const { return pages_; }

private:
    QString T(const QString& english) const { return words_.Translate(english); }

    PageMargins Margins() const;

    // The ratios by which the work bitmap of a code is scaled, across and down.
    double CodeAcross() const;
    double CodeDown() const;
    /// The vertical step of the code rows, as at the printer's resolution.
    double RowStep() const { return request_.pdfPath.isEmpty() ? 15.0 / 600 * 0.3 : 0.14; }

    double F(double width) const { return report_.fracOver1 ? width : 0; }

    bool Combined() const { return report_.combineCutlistWeldsMains; }
    /// How far four tab stops of the row's layout reach.
    double FourCells() const { return Combined() ? 1 + 0.5 + 0.6 + 0.95 : 1 + 0.6 + 0.95 + 1.2; }
    int TabSet() const { return Combined() ? kCombinedTabs : kCutListTabs; }

    // The page set-up.
    void DefineTabSets(Report& report);

    void SetHeaderTabs(Report& report) const { report.SetTabs({{5.5}, {0.5}, {0.6}}); }

    void Header(Report& report);

    void CutListTitle(Report& report, const SectionPass& pass);

    // The section titles and the weld legend.
    bool ShowBins() const;
    std::vector<TabStop> LooseTabs() const;
    QString DiagramsSuffix() const;
    void SectionTitle(Report& report, const SectionPass& pass);
    void PrintPlainTitle(Report& report, const PlainTitle& title, const SectionPass& pass);
    int TitleBlanks(FabSection section) const;
    void PrintTitleBlanks(Report& report, FabSection section);
    void WeldedTitle(Report& report, const SectionPass& pass);
    void OutletTitle(Report& report, const SectionPass& pass);
    void EntryOrderTitle(Report& report, FabSection section);
    void PrintShortWeldNote(Report& report, const SectionPass& pass);
    QString NippleListCaption(const SectionPass& pass) const;
    void PrintNonStockHeading(Report& report);
    void PrintWeldLegend(Report& report);
    void PrintLegendLabels(Report& report);

    void MainsTitle(Report& report);

    bool MainsOptimized() const { return report_.fabReportOptimizeWelds && context_.roles.HasRole(); }
    /// The branch lines' own pages, which may be optimised otherwise than their cut list.
    bool LinesOptimized() const { return report_.reportOptimize && context_.roles.HasRole(); }

    void TailFrom63(Report& report);

    /// The welds and the mains are one list, or two on pages of their own.
    QString WeldMainWord() const;

    bool NoWeldOnNewPage() const;

    void Footer(Report& report);

    /// The headings of a layout; "/" starts their next line, and one in brackets takes no cell of its own.
    QStringList ColumnHeadings(Report& report, int set);
    void PrintColumnHeadings(Report& report, int set);

    // The rows.
    static QString StatusOf(FabSection section);

    const SectionPass* Current() const { return current_ < passes_.size() ? &passes_[current_] : nullptr; }

    void Print(Report& report);

    void PrintSection(Report& report, const SectionPass& pass);
    void PrintPass(Report& report, const SectionPass& pass);
    /// Whether the welded list about to print starts with its threaded pieces.
    void NoteThreadedGroup(const SectionPass& pass);
    /// Prints one row of a section; `first` is the section's first row.
    using RowPrinter = void (FabPrinter::*)(Report& report, const SectionPass& pass, const Row& row, bool first);
    /// The printer of each section's rows; a section that has none prints its title only.
    static RowPrinter RowPrinterOf(FabSection section);
    void PrintMainPassRow(Report& report, const SectionPass& pass, const Row& row, bool first);
    /// Where one list of welded pieces and mains goes from the sketches to the mains.
    void BetweenWeldsAndMains(Report& report, const Row& row);

    void SetMessageTabs(Report& report) const { report.SetTabs({{2}, {3}, {1}}); }

    void PrintNoDataMessage(Report& report, FabSection section);
    /// The sections of lines follow the labels' order.
    bool LabelOrder() const;

    bool IsWelded(const Row& row) const { return row[Line::Welds] || row[Line::FitWelded] || row[Line::Is25Nip]; }

    void PrintRow(Report& report, const SectionPass& pass, const Row& row, bool first);

    /// A row of the saw's lists, which carries the piece's codes.
    bool IsCutListRow(const SectionPass& pass) const;

    // A non-welded main: one line with its fitting, its assembly's parts, its combined fittings and its note.
    bool FullLengthPipe(const Row& row) const { return row[Line::IsAbbrPipe] && !report_.looseOption; }

    bool ColorHeadingDue(const Row& row) const;

    void PrintMainRow(Report& report, const Row& row, bool first);

    /// The lines of a main under its own: its turn, or its metric line beside that, and its combined fittings.
    int MainFollowingLines(const Row& row) const;

    QString MainLengthText(const Row& row) const;

    /// Grooved fittings are described only where the shop wants them on these pages.
    bool Described(const QString& abbr, const Row& row) const;

    void PrintMainFitting(Report& report, const Row& row);

    /// The page of a piece, for its label to show where its sketch is.
    void MarkFabPage(const Report& report, const Row& row);

    static int NoteLines(const Row& row);

    /// Under a rule, unless it opens the page or the list runs in the order of entry.
    /// The height of the colour heading that the row opens, if it opens one.
    double ColorHeadingRoom(const Report& report, const Row& row) const;
    void PrintColorHeading(Report& report, const Row& row, bool withRule = true);

    QString PipeCode(const Row& row) const { return row.Trimmed(Line::PipeCode); }

    void PrintLabel(Report& report, ReportCells& cells, const QString& label);

    void PrintQuantity(Report& report, ReportCells& cells, int qty);

    QString LengthText(const Row& row) const;

    QString EndOpText(const Row& row) const;

    void PrintColumns(Report& report, const Row& row);

    void CountGrooveDepthCheck(const Row& row) { grooveInspect_ = depthChecks_.CountGroove(row).inspect; }

    /// "  Orien=" and the orientation's words, in the report's languages.
    QString OrientationSuffix(const Row& row) const;

    bool SpanishOrien() const { return report_.spanishOrien || context_.output.outputSpanish; }
    /// English beside the Spanish is asked for with the Spanish orientations; a Spanish report alone has none.
    bool SpanishAndEnglish() const { return report_.spanishAndEnglish && report_.spanishOrien; }
    bool SpanishOnly() const { return SpanishOrien() && !SpanishAndEnglish(); }

    QString OrientationText(const QString& value) const;

    void PrintOrientationLine(Report& report, const Row& row, int tabSet);

    /// The "*" of a depth check that falls on this piece, at the end of its line.
    void PrintInspectMark(Report& report, bool& due);
    void PrintInspectMark(Report& report) { PrintInspectMark(report, grooveInspect_); }

    void EndPlainRow(Report& report, const SectionPass& pass, const Row& row);

    void EndCombinedRow(Report& report, const SectionPass& pass, const Row& row);

    /// Under the row's first line, in its columns; the rows after it never start above where the row ended.
    void PrintMetricLine(Report& report, const Row& row, int tabSet, const MetricLineRow& kind = {});

    /// The first `columns` of the four sizes, each followed by " x" when another size comes after it.
    void PrintSizes(const Row& row, int columns = 4);

    /// As the catalogue names the piece's fitting, "Not Found" included.
    QString CatalogueDescription(const Row& row) const;
    /// The same, or the row's own words where the catalogue has none.
    QString Description(const Row& row) const;

    QString FinishLetter(const Row& row) const;

    void PrintFitting(Report& report, const Row& row);

    /// "No" above "Weld", in small type.
    void PrintNoWeldMark(Report& report);

    /// The fittings combined into the piece print under it. A chain that loops or breaks ends there.
    void PrintCombinedFittings(Report& report, const Row& master, bool cutList = false);

    void PrintCombinedOrientation(Report& report, const Row& row, double atX, int wrapAfter = 1);

    /// The caption of the row's size group, once a page, when each size group starts a page.
    void PrintSizeGroupHeading(Report& report, const Row& row);

    // A branch line or nipple, with the fittings combined into it.
    bool IsLineRow(const SectionPass& pass, const Row& row) const;

    void PrintLineRow(Report& report, const SectionPass& pass, const Row& row, bool first);

    /// The nipple's finish, or the pipe's, or the fitting's.
    QString LineFinishText(const Row& row) const;

    void PrintRackHeading(Report& report, const Row& row);

    void PrintLineColorHeading(Report& report, const Row& row, const QString& finish, bool nipples);

    /// The piece, then each fitting combined into it; a chain that loops or breaks ends there.
    void PrintLinePieces(Report& report, const SectionPass& pass, const Row& master, int tabs);

    void PrintLineColumns(Report& report, const SectionPass& pass, const Row& row);

    QString LineLengthText(const Row& row, bool nipple) const;

    QString MatchedNippleListNo(const Row& row) const;
    void PrintNippleKind(Report& report, const Row& row);

    QString LineEndOpText(const Row& row) const;
    void PrintFabbedNippleMark(Report& report, ReportCells& cells, bool fabbed, const QString& endOp);

    void PrintLineItem(Report& report, const Row& row, double orientationX);

    // Loose material, hangers, material by the foot and assemblies.
    struct RodLength {
        float inches = 0;
        QString text, feet, size3Feet;
    };

    static bool IsLooseSection(FabSection section);
    static bool IsItemSection(FabSection section);
    static bool IsHangerOrAssembly(int secType);

    void PrintItemRow(Report& report, const SectionPass& pass, const Row& row, bool first);

    void PrintEntryOrderRow(Report& report, const SectionPass& pass, const Row& row, bool first);

    void PrintLooseRow(Report& report, const SectionPass& pass, const Row& row, bool first);

    void PrintLooseItemRow(Report& report, const Row& row);

    /// Feet for material by the foot and for pipe in stock lengths, else a count.
    QString LooseQuantityText(const Row& row) const;

    /// A long part name or bin is printed smaller, to stay in its column.
    void PrintPartName(Report& report, ReportCells& cells, const QString& name);
    void PrintBin(Report& report, ReportCells& cells, const QString& bin, int shrinkPer);

    QString SizeCell(const Row& row, const Column<QString>& size, const Column<QString>& next) const;

    /// The rod of a hanger after its take-outs.
    RodLength RodOf(const Row& row) const;

    void PrintItemSizes(Report& report, const Row& row, const QString& item, const QString& listNo);

    void PrintHangerRow(Report& report, const SectionPass& pass, const Row& row, bool first);

    /// The lines a hanger row takes with its rod's breakdown, its metric line and its note.
    int HangerRowLines(const Row& row) const;
    /// Inches of the stock rod that a hanger's rod of this length is cut from.
    float StockRodOf(const Row& row, float length) const;

    /// A rod longer than a stock rod: how many stock rods and what is left. Answers the stock it was cut from.
    RodStock PrintRodBreakdown(Report& report, const Row& row, const RodLength& rod);

    void EndItemRow(Report& report);

    // The entry-order list's short nipples and the fittings on them, like ones added up.
    struct NippleGroup {
        QString key;
        int qty = 0;
        QString finish, size, size2, sizeText, item, endOp, kindTag, listNo;
        bool fabbed = false;
    };

    /// "IMP", "S80" or "IGS", by the nipple that the catalogue gives for the line.
    QString NippleKindTag(const Row& row) const;

    void PrintNippleSummaries(Report& report, const SectionPass& pass);

    NippleGroup NippleGroupOf(const Row& row) const;
    NippleGroup FittingGroupOf(const Row& row) const;

    void PrintNippleGroup(Report& report, const NippleGroup& group, bool fittings);
    void PrintNippleLine(Report& report, const NippleGroup& group);
    void PrintNippleFittingLine(Report& report, const NippleGroup& group);

    // A welded piece: its lines of text, then its sketch.
    struct WeldEnds {
        SketchEnd left, right;
        bool weldBothEnds = false;
    };

    bool IsWeldedRow(const SectionPass& pass, const Row& row) const;

    void PrintWeldedRow(Report& report, const Row& row, bool first);

    void PrintWeldedPiece(Report& report, const Row& row, bool first);

    /// In an entry-order list, the loose material of a welded piece and of the fittings combined into it.
    void PrintLooseTail(Report& report, const Row& row);

    void BreakBeforeWeldedPiece(Report& report, const Row& row);

    /// The dimensions run from the piece's start on the left, or the welds are reversed.
    bool WeldedLayoutLeftToRight(const SketchPlan& plan) const;

    SketchRules SketchRulesOf(const Report& report) const;

    /// " (Up)", in the report's languages.
    QString OutletOrienText(const QString& orien, bool leftToRight) const;

    SketchRow SketchRowOf(const Row& line, const Rows& outlets, bool leftToRight) const;

    /// The piece's own end and the one that takes the fitting combined into it, placed as the sketch shows them.
    WeldEnds WeldEndsOf(const Row& line, bool leftToRight) const;

    void MarkMadeOnEnds(const Row& line, bool leftToRight, WeldEnds& ends) const;

    bool ShownFitting(const QString& item, const Row& row, const Row& line) const;

    QString FittingText(const Row& row, const QString& item, const QString& orien) const;

    void PrintWeldedHeader(Report& report, const Row& row, int outletCount, bool first);

    void PrintWeldedPipeLine(Report& report, const Row& row, const WeldEnds& ends);

    void PrintDirectionArrow(Report& report, bool flipped, bool pointsRight);

    void PrintWeldedMetricLine(Report& report, const Row& row);

    /// True when a fitting carries the "(BOF)" mark.
    bool PrintWeldedFittings(Report& report, const Row& line, const WeldEnds& ends, bool leftToRight);

    /// The fittings combined into a piece, in order; a chain that loops or breaks ends there.
    std::vector<const Row*> ChainOf(const Row& line) const;

    /// Answers the lowest point the sketch reached.
    double DrawWeldedSketch(Report& report, SketchRow& sketch, const SketchRules& rules);

    /// The made-on thread mark beside the page's weld legend, once a page.
    void DrawMadeOnLegend(Report& report);

    void FinishWeldedRow(Report& report, const Row& row, double lowest);

    // The outlets: added up by kind and size, or listed along each pipe.
    struct OutletGroup {
        QString finish, item, size;
        QString printedSize;  ///< A mechanical tee's hole, so that such rows print a line each.
        QString description, bin;
        int qty = 0;
        int sizeGroup = 0;
        int column = 0;  ///< Lines since the last blank one.
    };

    void PrintOutletSummaryRow(Report& report, const Row& outlet, bool first);

    /// The group in hand, if it has a quantity and an outlet of its own.
    void PrintOutletSummaryLine(Report& report);

    void PrintOutletDetailRow(Report& report, const Row& line, bool first);

    /// The layout of a pipe's line above its outlets.
    void SetOutletDetailTabs(Report& report) const;

    QString NominalOf(const QString& size) const;

    WeldEnds OutletDetailEnds(const Row& line) const;

    void PrintOutletDetailFittings(Report& report, const Row& line, const WeldEnds& ends);

    void PrintOutletDirection(Report& report);

    /// Each outlet's distance and running length as the sketch runs, and what is left to the end.
    void PrintOutletList(Report& report, const Row& line, const Rows& outlets);

    // The pictures of the assemblies that a section named, each once, on pages after it.
    Connection* Diagrams() const { return db_.Files().sketches.get(); }

    void ClearDiagrams() const;

    void RecordDiagram(const QString& abbr) const;

    std::optional<QImage> DiagramOf(const QString& image) const;

    void PrintAssemblyDiagrams(Report& report);

    const Row* Linked(const Row& row) const;

    void PrintRowNote(Report& report, const Row& row);

    bool BarcodeIncludesPipeAndLabel() const;

    /// The saw's code of a piece, four columns on, with the welder's outlet codes when the shop wants them.
    void PrintJobAndLabelCode(Report& report, const Row& row);

    void PrintBarcodeAndQRCodes(Report& report, const QString& text, int height, bool withOutlets, double atX,
                                const Row& row);

    void PrintOutletCodes(Report& report, const Row& row, int height);

    /// Read when a section first needs them, after the run has measured the welded pieces.
    Rows OutletsOf(const Row& line);

    /// As the work bitmap was printed: its top 0.16 above the baseline.
    /// Returns how far down the page the code reaches.
    double PrintCode(Report& report, BarcodeKind kind, const QString& text, int height, double atX);

    const TModDB& db_;
    const Context& context_;
    const ReportOptions& report_;
    Connection& job_;
    /// Whether the hangers' rod is cut shorter by their takeouts, as the labels and tallies cut it.
    const RodTakeouts takeouts_;
    const FabReportRequest& request_;
    std::vector<SectionPass> passes_;
    const JobTexts texts_;
    const CutListOrdering ordering_;
    const Texts words_;
    const PieceCodeRules codeRules_;
    QHash<int, QString> groupEndOps_;
    Row diagramRow_{job_.NewRow("Line")};
    QHash<int, const Row*> rowsById_;
    std::optional<OutletsByLine> outlets_;
    std::optional<SizeBreaks> sizeBreaks_;
    std::optional<ReportCells> cells_;
    std::size_t current_ = 0;
    bool tabsDefined_ = false;
    bool printingDiagrams_ = false;
    std::map<int, int> pages_;  ///< Of each job line printed, by its ID.
    bool allDone_ = false;
    bool nonWeldPass_ = false;
    bool smallSizeSeen_ = false;
    bool largeSizeSeen_ = false;
    bool suppressGroupRule_ = true;
    bool inspectedMark_ = false;
    DepthChecks depthChecks_{DepthCheckEvery(report_.showThreadDepthCnt), DepthCheckEvery(report_.showGrooveDepthCnt),
                             context_.roles.HasRole()};
    bool grooveInspect_ = false;
    /// The threaded welded pieces come first; until a welded list says otherwise, as the job's values found them.
    bool threaded_ = report_.groupThreadedWeld && context_.flags.threadedWeldSeen && !report_.entryOrderOverride;
    bool sizeGroupShown_ = false;
    /// The direction the last sketch was dimensioned in; until a piece is sketched, the report's own.
    bool sketchLeftToRight_ = request_.leftToRight && !request_.reverseWelds;
    int pageSecType_ = 0;  ///< The kind of the row printed last, for an entry-order list's headings.
    bool lastSch80Nipple_ = false;
    bool rowsUnderHeadings_ = false;  ///< A row has been printed since the column headings.
    bool shortNippleHeadingDue_ = true;
    bool byFootHeadingDone_ = false;
    QHash<int, QString> groupColors_;
    bool threadInspect_ = false;
    bool firstIsGrvNip_ = false;
    int lastMasterId_ = 0;             ///< The piece whose combined fittings may print next.
    const Row* headingRow_ = nullptr;  ///< The row about to print; several pieces in it need more room under headings.
    int lastRackId_ = 0;
    double rackRemaining_ = 999.0;
    OutletGroup summary_;
    int headingsPage_ = 0;  ///< The threaded welded pieces come first, on pages of their own.
    bool madeOnLegendDone_ = false;
    double legendX_ = 6.3;  ///< Where the page's weld legend ended.
    double legendY_ = 1;
    double descriptionY_ = 0;  ///< Where the row in hand started.
    int descriptionPage_ = 0;
    int weldedPiecePage_ = 0;  ///< The page of the last welded piece's heading.
    int rowPage_ = 0;          ///< The page the last row of the section ended on.
    int itemsOnLine_ = 0;
    int rowNumber_ = 0;
    QString lastLabel_ = kNoGroup;
    QString lastColor_ = kNoGroup;
    QString lastFinishPipeCode_ = kNoGroup;
    bool afterHeader_ = false;  ///< A page has begun; the next item row prints the column headings under its header.
    int headingsSet_ = 0;       ///< The tab set of the column headings last printed on the page; 0 when none yet.
    int nonStockPages_ = 0;
};

}  // namespace korvel::fab_print
