// The rows of each tally section, gathered from the job in the order in which the tally counts them.
// Nothing here writes to the job but the finish that a nipple's tally settles on (NippleFinishTally), and the label
// marks (Labeled, CutLabeled, TempID) that the optimised branch lines clear before they are gathered.
#pragma once

#include <memory>

#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;
class WorkTable;
struct ReportOptions;

/// In the order of the report: a tally prints its sections in this order, whatever the user chose first.
enum class TallyKind {
    LinePipe,
    LineFittings,
    Vorlet,
    Nipples,
    NippleFittings,
    NippleBagging,
    NipplesGxG,
    NippleGxGBagging,
    WeldMainPipe,
    WeldPipe,
    WeldOutlets,
    WeldFittings,
    MainPipe,
    MainFittings,
    Hangers,
    HangerRod,
    HangerMatl,
    HangerMaster,
    Assembly,
    Plastic,
    Schedule,  ///< The job schedule, which gathers its own sections.
};

struct TallyChoice {
    TallyKind kind;
    bool newPage = true;
};

/// The word by which the pages and rows know the section, and what the notice says while it is gathered.
QString SectionWord(TallyKind kind);
QString ProcessingText(TallyKind kind);

/// How the pieces are grouped and ordered, from the report options and the window's choices.
/// Whether the job schedule totals the branch lines with the nipples, and the welded mains with the others, as the
/// scheduler's own settings for the branch say.
struct ScheduleCombining {
    bool linesNipples = false;
    bool weldMains = false;
};

struct TallySettings {
    bool labelOptimize = false;
    bool fabOptimizeWelds = false;
    bool rackDividers = false;
    bool colorGroupLines = false;
    bool colorGroupNipples = false;
    bool colorGroupWelds = false;
    bool binLocOrdering = false;  ///< Fittings, nipples and outlets by their bin in the shop.
    bool combineWeldMain = false;
    bool withScrap = false;  ///< Optimised pipe charges its scrap, which the Scrap table records.
    /// The job schedule counts fabricated nipples as branch lines, and leaves them and added rows out of nipples.
    bool scheduleMode = false;
    ScheduleCombining combining;
    int branch = 0;

    static TallySettings Of(const TModDB& db, bool binLocOrdering, bool combineWeldMain, int branch);
    QString BinLocOrder() const { return binLocOrdering ? "BinLoc," : ""; }
};

class TallyData {
public:
    /// The job's lines must hold their own ID in OldID, as the label run leaves them.
    TallyData(const TModDB& db, Connection& job, const TallySettings& settings);
    ~TallyData();

    /// For the next section, as "both optimised and not" turns the optimisation on.
    void Use(const TallySettings& settings) { settings_ = settings; }

    /// The section's rows in counting order; the pipe sections have one row for each piece when optimised.
    Rows Gather(TallyKind kind);
    /// After the last section: the hangers' list of material is given up, so that the weights may be made.
    void Done();

private:
    Rows LinePipe();
    Rows OptimizedLinePipe();
    Rows LineFittings();
    Rows Vorlets();
    Rows Nipples(const QString& condition);
    Rows NippleFittings();
    Rows PipeCopy(TallyKind kind);
    Rows WeldOutlets();
    Rows WeldFittings();
    Rows MainFittings();
    Rows Bagging(const QString& condition);
    Rows HangerCutRods();
    Rows HangerRods();
    Rows HangerMaterial();
    Rows Assemblies();
    Rows HangerMasters();
    Rows Plastics();
    QString RodOrder() const;

    void SettleNippleFinishes(const QString& condition);
    void FillBinLocations(Rows& rows, const std::function<QString(const Row&)>& listNo, const QString& order) const;
    void FillFullLengthPipe(Rows& rows) const;
    QString SizeSort(int type) const;
    QString Colour(bool grouped) const { return grouped ? "ColorCode, " : ""; }

    const TModDB& db_;
    Connection& job_;
    const ReportOptions& report_;
    TallySettings settings_;
    /// The hanger sections share one list of material, made for the first of them.
    std::unique_ptr<WorkTable> hangers_;
};

/// The layout of the weld outlet rows, one for each outlet.
const LayoutPtr& OutletRepLayout();
/// The job's weld outlets as the outlet tally lists them; `holesOnly` keeps the drilled holes alone.
Rows GatherWeldOutletRows(const TModDB& db, Connection& job, const TallySettings& settings, bool holesOnly = false);

}  // namespace korvel
