// What the tally sheets keep while they print: the sections, the group being counted and the page frame.
// Only the files that print the tally include it.
#pragma once

#include <QColor>

#include "labels/ui/tally_report.h"
#include "platform/db/row.h"
#include "schema/job.h"

namespace korvel {
namespace tally_pages {

inline constexpr double kFontSize = 12;
inline constexpr char kFontName[] = "Arial";
inline constexpr int kRowSet = 2;
/// The stick count of a hanger group that is no rod.
inline constexpr int kNotRod = -999;
/// A row this near the top of the page is the first on it.
inline constexpr double kPageTop = 1.2;
inline const QColor kBlue(Qt::blue);

inline bool IsPipeSection(TallyKind kind) {
    return kind == TallyKind::LinePipe || kind == TallyKind::WeldPipe || kind == TallyKind::WeldMainPipe ||
           kind == TallyKind::MainPipe;
}

inline bool IsWeldOrMain(TallyKind kind) {
    return kind == TallyKind::WeldPipe || kind == TallyKind::WeldMainPipe || kind == TallyKind::MainPipe;
}

inline bool IsNippleSection(TallyKind kind) {
    return kind == TallyKind::Nipples || kind == TallyKind::NipplesGxG;
}

inline bool IsBagging(TallyKind kind) {
    return kind == TallyKind::NippleBagging || kind == TallyKind::NippleGxGBagging;
}

inline bool IsHangerSection(TallyKind kind) {
    return kind == TallyKind::Hangers || kind == TallyKind::HangerRod || kind == TallyKind::HangerMatl ||
           kind == TallyKind::HangerMaster;
}

/// A fitting that is added onto a piece is counted with the piece, except where fittings are what is listed.
inline bool SkipsAddedFittings(TallyKind kind) {
    return IsPipeSection(kind) || IsNippleSection(kind) || IsBagging(kind) || kind == TallyKind::Vorlet ||
           kind == TallyKind::Assembly;
}

/// Upper case, as the colour codes are compared.
inline bool SameColor(const QString& a, const QString& b) {
    return a.toUpper() == b.toUpper();
}

}  // namespace tally_pages

class TallyReport::Pages {
public:
    Pages(const TModDB& db, Connection& job, TallySetup setup, std::vector<ScrapGroup>& scrap);
    void Print(Report& report);
    void PrintWeights(Report& report);
    void Header(Report& report);

    bool LabelOrder() const { return setup_.labelOrder.has_value(); }

    /// Each stage of the run, with the milliseconds since the one before.
    void Trace(const QString& text);
    void Footer(Report& report);
    PageMargins Margins(bool toPdf) const;

private:
    struct Pass {
        TallyKind kind;
        bool newPage = false;
        bool optimizedPass = false;  ///< The second of "both optimised and not".
    };

    std::vector<Pass> Passes() const;

    // ---- Sections --------------------------------------------------------------------------------------------

    /// `status` says what is gathered, in place of the section's own text.
    void Open(int index, const QString& status = {});
    void ResetRowState();
    void PrimeBuffers(const Row& first);
    bool Optimized() const;
    bool ColorGrouping() const;
    void PrintRows(Report& report);
    void RowPrologue(Report& report);
    static void RestoreRowSet(Report& report);
    void PrintRow(Report& report, const Row& row);
    void PrintLastGroup(Report& report);

    // ---- Pipe rows -------------------------------------------------------------------------------------------

    QString CodeText(const Row& row) const { return row.Trimmed(pipeCodeField_); }

    /// The scrap factor is the shop's own figure, so only its own users see it charged.
    QString ScrapFactorPercent() const;
    float PieceLength(const Row& row) const;
    float FeetAndInches(const Row& row) const;
    double StockInches() const;
    void CountPieces(const Row& row);
    void RefreshPipeKeys(const Row& row);
    void ColorLine(Report& report, const Row& row, bool leadingTab);
    void PipeGroupHeader(Report& report, const Row& row);
    /// The pipe headings end on their last line of column heads, for the first group to start one line lower;
    /// a group that goes on over the page starts lower too, rather than over the heads.
    void BelowPipeHeads(Report& report) const;
    bool ContinuesPipeGroup(const Row& row) const;
    void BranchlineRow(Report& report, const Row& row);
    void CountRackSticks(const Row& row);
    void WeldMainRow(Report& report, const Row& row);

    enum class PipeLine { Branchline, WeldMain, LastWeld, LastMain };

    void PipeGroupLine(Report& report, PipeLine which);
    int ApproximateLengths(double stockFeet, PipeLine which) const;

    // ---- Nipple rows -----------------------------------------------------------------------------------------

    void NippleRow(Report& report, const Row& row);
    bool StartNippleCount(Report& report);
    void NippleLine(Report& report);
    /// The length cell of a nipple: a close nipple has no length to cut, and says so.
    QString NippleLengthText(double inches) const;

    // ---- Item rows -------------------------------------------------------------------------------------------

    QString ListNoFinish(const Row& row) const;
    QString SizeText(const Row& row, bool withFourth = true) const;
    bool OtherUnlistedItem(const Row& row) const;
    void ItemColorLine(Report& report, const Row& row, bool allowed);
    /// A colour with no room left on the page begins the next one, whose headings name it.
    void NewPageForColor(Report& report, const QString& colour);
    void EndItemGroup(Report& report);

    // Branchline fittings, nipple fittings and Vorlets: a group for each list number.
    void ListNumberRow(Report& report, const Row& row);
    void FittingRow(Report& report, const Row& row);
    void OutletRow(Report& report, const Row& row);

    // ---- Nipples in bags -------------------------------------------------------------------------------------

    QString NippleKey(const Row& row) const;
    void BaggingRow(Report& report, const Row& row);

    // The fittings that go onto a nipple are listed under its bag, so that they are packed with it.
    void CombineWith(Report& report, const Row& nipple);
    void CombineLine(Report& report, const Row& fitting);
    void BaggingLine(Report& report);

    // ---- Hangers and assemblies ------------------------------------------------------------------------------

    void HangerRow(Report& report, const Row& row);
    void RodTexts(const Row& row);
    void HangerLine(Report& report);

    // ---- Plastic protectors and hanger assemblies -------------------------------------------------------------

    void PlasticRow(Report& report, const Row& row);
    void PlasticLine(Report& report);
    void MasterHeading(Report& report);

    // A picture of the hanger beside the parts that it is put together from.
    void MasterBlock(Report& report, const Row& row);
    void EndGroup(Report& report);

    /// A long text in a smaller font, and the rest of the row a point smaller than the row's.
    static void ShrunkCell(Report& report, const QString& text, double size);

    /// The part cell of an item row: a line to write on when there is no name, and a long name smaller.
    void PartNameCell(Report& report, const QString& blank = "________", int longest = 8, double perPoint = 2.7);
    bool StartItemLine(Report& report);
    void ItemLine(Report& report);
    QString NextFinish() const;
    void VorletLine(Report& report);
    void BinCells(Report& report);
    void DescriptionFont(Report& report, bool forDescription) const;

    // ---- The job schedule ------------------------------------------------------------------------------------

    struct ScheduleHeadingText {
        ScheduleSection section;
        const char* text;
        double x;
    };

    /// False when the page had no room left for the heading.
    bool ScheduleSectionHeading(Report& report, ScheduleSection section);
    void ScheduleRule(Report& report);
    void OperationTotal(Report& report, int& total, const QString& text);
    void ScheduleGroupLine(Report& report, const ScheduleGroup& group);
    static QString LimitDecimals4(double value);
    void PendingOperationTotal(Report& report);
    void ScheduleTotal(Report& report, const QString& area, int men, double hours);
    void ThickRule(Report& report, double above);
    void PrintSchedule(Report& report);
    void ScheduleHeading(Report& report);
    std::optional<ScheduleSection> scheduleSection_;  ///< The one being printed, for the page header.

    // ---- The labels as written -------------------------------------------------------------------------------

    void PrintLabelOrder(Report& report);
    void RefreshLabelKeys(const Row& row);
    void LabelOrderRow(Report& report, const Row& row);
    void LabelOrderLine(Report& report);
    void LabelOrderTotals(Report& report);
    void LabelOrderHeading(Report& report);

    // ---- Page frame ------------------------------------------------------------------------------------------

    QString Word(const QString& english) const;
    QString LengthText(float inches) const;

    /// Into the next cell, a point smaller at a time, at most seven, until it fits.
    static void Cell(Report& report, const QString& text);

    static void TitleTabs(Report& report, double third = 0.6) { report.SetTabs({{5.5}, {0.5}, {third}}); }

    void JobBlock(Report& report);
    void Subtitle(Report& report, const QString& text);
    QString BinOrColorSubtitle(bool byColor) const;

    /// The headings say a little more, or less, than the sections did while they were gathered.
    QString HeadingStatus() const;
    void Heading(Report& report);
    void Title(Report& report, const QString& title, double atX, bool tab);
    void PipeHeading(Report& report, const QString& title, double atX);
    static std::vector<TabStop> BranchlineStops(bool withScrap);

    /// The upper row of the heads of a pipe tally.
    QStringList FirstHeadRow(bool optimized, bool withScrap) const;
    bool RoomFails(Report& report, int lines);

    struct ItemHead {
        QString title;
        double titleX;
        bool titleTab;
        std::vector<TabStop> stops;
        QStringList heads;
        double gap1;
        double gap2;
        int room;
        bool byColor;
        int descIndex = -1;
        double lineEnd = 8.0;
        bool titleTabsNarrow = false;  ///< The third title stop is half an inch.
    };

    void BinStops(std::vector<TabStop>& stops, QStringList& heads) const;
    ItemHead ItemHeadOf() const;
    /// An item section's headings that have no room left start the next page, whose header prints them.
    bool ItemRoomFails(Report& report);
    void ItemHeading(Report& report);

    const TModDB& db_;
    const Context& context_;
    const ReportOptions& report_;
    Connection& job_;
    const TallySetup setup_;
    TallySettings settings_;
    TallyData data_;
    std::vector<ScrapGroup>& scrap_;
    const Row header_;
    const Row other_;
    QString projectName_;
    QString jobNumber_;
    bool timeFooter_ = false;
    double titleShift_ = 0;
    ColumnName pipeCodeField_ = Line::PipeCode;

    std::vector<Pass> sections_;
    QDateTime lastTrace_;
    int section_ = -1;
    TallyKind kind_ = TallyKind::LinePipe;
    Rows rows_;
    /// The section's rows by the job's line, for the fittings that a nipple's bag lists.
    std::optional<RowIndex> rowsByOldId_;
    /// The row being read: the first of the group after the one that a row event prints. None once the
    /// section's rows are done, when the last group is printed.
    const Row* reading_ = nullptr;

public:
    QStringList missing_;
    WeightPages weights_;
    bool weightPages_ = false;  ///< The weight report prints its own page headers and footers.
    int weightsFirstPage_ = 0;  ///< The page the weights begin on; the tally page before it keeps its footer.

private:
    bool pageInspected_ = false;
    double descColumnWidth_ = 3;
    int pipeHeadsPage_ = 0;
    double pipeHeadsY_ = 0;

    // The group being counted.
    int groupPieces_ = 0;
    int groupLengths_ = 1;
    int groupFullLengths_ = 0;
    float groupInches_ = 0;
    float stickInches_ = 0;
    QString groupKey_ = "FIRST";
    QString groupFinishAbbr_;
    QString groupPipeCode_;
    QString groupSize_;
    QString groupPipeFinish_;
    QString groupPipeCodeText_;
    QString groupColor_ = "xx";
    QString groupEndOp_;
    bool groupGrooved_ = false;
    int tallyPieces_ = 0;
    int currentLabelOptId_ = 0;
    /// With racks a group's pieces come from each rack's own sticks: those counted so far, and the last rack's group.
    int rackSticks_ = 0;
    std::pair<int, int> rackStickGroup_{-1, -1};
    int tallyRackId_ = 1;
    int itemLineCount_ = 0;
    int itemCount_ = 0;
    QString nippleAbbr_;
    QString nippleListNo_;
    QString prevListNoFinish_ = "xx";
    QString prevListNo_ = "xx";
    QString prevAbbr_;
    QString prevPartName_;
    QString prevSizeText_;
    QString prevOutletSize_;
    QString prevPipeCode_;
    QString prevRodText_;
    QString prevHangerItem_;  ///< List number and description, which tell material without a part name apart.
    QString prevNippleKey_ = "xx";
    QString prevNippleFinish_;
    QString prevNippleSize_;
    float prevNippleLength_ = 0;
    QString groupSize4_;
    bool pendingNewPage_ = false;
    std::vector<LabelOrderSection> labelSections_;
    QString word_;
    bool nearEndPass_ = false;
    bool printGroupHeader_ = false;
    bool colorChanged_ = false;
    int labelTotalPieces_ = 0;
    int labelTotalLengths_ = 0;

public:
    std::optional<ScheduleFigures> schedule_;

private:
    int makeOnTotal_ = 0;
    int grooveTotal_ = 0;
    int weldFabTotal_ = 0;
    QString prevDescription_;
    QString lastPipeSize_;
};

}  // namespace korvel
