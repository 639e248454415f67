// The labour rows of a line: cutting, preparing the ends, and making on or welding its fitting.
#include <algorithm>

#include "core/context.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/sizes.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/material_settings.h"
#include "data/worktable/labor_line.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Turns one line into its labour rows. It keeps references to the LaborLine and what hangs from
// it, so it must not outlive that object. The methods are const because the rows go to the table
// behind the line, not into this class.
class ShopLabor {
public:
    ShopLabor(const LaborLine& at, bool stockNipple)
        : at_(at), db_(at.db), line_(at.line), report_(at.db.context.report), stockNipple_(stockNipple) {}

    /// Some branches charge the cut, the thread and the make-on of a small piece as one operation.
    bool AddCutThreadMake() const {
        if (!at_.endOp.startsWith('T') || line_[Line::Welds] || at_.enteredAbbr == db_.Material().noFittingAbbr ||
            !ChargesAllowed() || !IsCut())
            return false;
        const QString& warehouse = at_.options.warehouse;
        // Pipe below 2.1 and longer than 0.1 inch qualifies here, so size 2 does and size 2.5 does
        // not. The second rule has no size limit but needs a fitting made on a line that is not
        // added to another.
        const bool smallPipe = db_.BranchFlags().BranchOCTM2(warehouse, at_.options.customerId) &&
                               TextToFloatParsed(at_.sizeP) < 2.1 && line_[Line::Inches] > 0.1;
        const bool anyMadeOn =
            db_.BranchFlags().BranchOCTMcombined(warehouse) && line_[Line::FitMadeon] && line_[Line::AddFitToID] == 0;
        if (!smallPipe && !anyMadeOn)
            return false;
        const QString operation = Operation("CTM");
        // A combined operation that the warehouse does not stock falls back to the separate rows.
        if (!at_.StockedAtWarehouse(db_.ListNos().GetItemListNo(at_.Item(operation, at_.sizeP, {}, at_.laborFinish))))
            return false;
        AddOperation("CTM Labor", operation, kDefaultFinish);
        return true;
    }

    void AddSeparateOperations() const {
        if (db_.Pipes().IsPipeNoScrap(at_.pipeCode) || at_.sizeP.isEmpty() || !ChargesAllowed())
            return;
        // A line added to another gets no cut or end preparation of its own. The make-on below
        // stands outside this test, so it can still be charged for such a line.
        if (line_[Line::AddFitToID] == 0) {
            if (IsCut())
                AddOperation("Cut Labor", Operation("CUT"), at_.laborFinish);
            if (NeedsEndPrep()) {
                Row& row = AddOperation("EndPrep Labor", db_.WeldOutlets().GetEndOpTW(at_.endOp, at_.pipeCode),
                                        at_.laborFinish);
                // The end preparation row also carries the end operation and the length, which the
                // other rows do not get here.
                CopyFields(row, line_, {Line::EndOp, Line::Inches});
            }
        }
        if (line_[Line::FitMadeon] && !line_[Line::HandTight] && !FittingShipsLoose() && !NippleSparesMakeOn())
            AddOperation("Madeon Labor", at_.MakeOnOperation(), at_.laborFinish);
    }

    /// A welded fitting on another line has no pipe size of its own, so it is described by its own size.
    void AddFittingWeld() const {
        const ItemKey weld = WeldItem();
        AddWeld("Weld Labor", weld, at_.MakeOnSize()).Set(Line::Finish, db_.Materials().ItemFinishInMatl(weld));
    }

    /// For a fitting that is added to another line and is not of a welded group.
    void AddCombinedItem() const {
        const QString size1 = line_.Trimmed(Line::Size1);
        const QString size = size1.isEmpty() ? at_.sizeP : size1;
        if (db_.Groups().IsSlipOnFlangeAbbr(at_.abbr))
            AddWeld("Madeon Labor for Combined item", WeldItem(), size);
        if (!FittingShipsLoose()) {
            const ItemKey makeOn = at_.Item(at_.MakeOnOperation(), size, {}, at_.laborFinish);
            at_.AddLabor("FitWelded", makeOn).Set(Line::Desc, LaborDescription(db_, makeOn, LaborSizesText(size, {})));
        }
    }

private:
    QString Operation(const char* name) const { return db_.WeldOutlets().GetOperationTW(name, at_.pipeCode); }
    double StockInches() const { return db_.Pipes().GetPipeMaxLenOrDefault(at_.pipeCode) * 12; }
    // The stock length is turned from feet into inches. For 21 foot pipe that is 252, so a piece
    // of 252 inches is not cut and one of 251 is.
    bool IsCut() const { return !stockNipple_ && line_[Line::Inches] < StockInches(); }
    // Excluding charges takes effect only once the listing has been created; until then the
    // charges are still added.
    bool ChargesAllowed() const { return !line_[Line::ExcludeCharges] || !db_.context.flags.listingCreated; }

    // Plain ends and stock nipples need no preparation. Pre-grooved pipe is exempt only at exactly
    // the stock length with both ends grooved, because a shorter piece has lost a factory groove.
    bool NeedsEndPrep() const {
        const bool comesGrooved =
            at_.endOp == "GG" && db_.Pipes().IsPipePreGrooved(at_.pipeCode) && line_[Line::Inches] == StockInches();
        return at_.endOp != "PP" && !stockNipple_ && !comesGrooved;
    }

    bool FittingShipsLoose() const {
        return line_[Line::NippleAsLoose] || !MadeOnFittingAllowed(db_.Groups().IsMadeOnGroup(at_.enteredAbbr),
                                                                   line_[Line::Welds], report_.weldThrdFitLoose);
    }

    // Decides whether a stock nipple goes without a make-on charge; other pieces are not spared
    // here.
    bool NippleSparesMakeOn() const {
        if (!stockNipple_)
            return false;
        const double inches = line_[Line::NippleInches];
        const bool isShort = inches <= NippleLimitInches(report_.shortNippleLen);
        const bool chargedAsLong = report_.exportNippleLongMakeOn && inches > NippleLimitInches(report_.nippleLen);
        // A nipple charged as long skips this exit but can still be spared below. With
        // nippleShortLoose on, one of 6 inches is spared by the 6.1 limit, while one of 8 is
        // spared there only if the short limit reaches 8.
        if ((!report_.nippleMadeonIsFab || (at_.options.omitNippleMakeOn && isShort)) && !chargedAsLong)
            return true;
        return report_.nippleShortLoose && (isShort || inches <= 6.1);
    }

    // The finish of the row comes from the material lookup, but the description is built with the
    // labour finish. The new row is returned so that the caller can add fields to it.
    Row& AddOperation(const char* kind, const QString& operation, const QString& finish) const {
        const ItemKey item = at_.Item(operation, at_.MakeOnSize(), {}, finish);
        Row& row = at_.AddLabor(kind, item);
        SetFields(row, {{Line::Finish, db_.Materials().ItemFinishInMatl(item)},
                        {Line::Desc,
                         LaborDescription(db_, item.WithFinish(at_.laborFinish), LaborSizesText(item.size1, {}))}});
        return row;
    }

    ItemKey WeldItem() const {
        return at_.Item(Operation("WELDSLIP"), line_.Trimmed(Line::Size1), line_.Trimmed(Line::Size2), at_.laborFinish);
    }

    // The described size affects the text alone; the item is still found by the sizes in its key.
    // The range sizes are looked up by the list number that the new row already holds.
    Row& AddWeld(const char* kind, const ItemKey& weld, const QString& describedSize) const {
        Row& row = at_.AddLabor(kind, weld);
        SetFields(row, {{Line::SortOrder, kWeldSortOrder},
                        {itf::Line::IsOutletFab, true},
                        {Line::Desc, LaborDescription(db_, weld, LaborSizesText(describedSize, weld.size2),
                                                      db_.ListNos().GetRangeSizes(row[Line::ListNo]))}});
        return row;
    }

    const LaborLine& at_;
    const TModDB& db_;
    const Row& line_;
    const ReportOptions& report_;
    bool stockNipple_;
};

/// Tells the user when the links from a combined fitting break off before they reach a pipe.
void CheckLinkToPipe(const LaborLine& at, const RowIndex& lineById) {
    std::vector<const Row*> visited;
    // The walk ends quietly at a line with a pipe size, at one without a Size1, or at one already
    // visited. The last test stops a ring such as A to B to A from looping forever.
    for (const Row* line = &at.line; line->Trimmed(Line::SizeP).isEmpty() && !line->Trimmed(Line::Size1).isEmpty() &&
                                     !std::ranges::count(visited, line);) {
        visited.push_back(line);
        const Row* carrier = lineById.First({(*line)[Line::AddFitToID]});
        // The message names the line whose link leads nowhere, which may be further along the
        // chain than the line being charged.
        if (!carrier) {
            const QString label = line->Trimmed(Line::Label);
            ShowInfo(at.db.context.prompts,
                     "Combined item problem- Abbr:" + line->Trimmed(Line::Abbr) +
                         (label.isEmpty() ? QString() : ", Label: " + label),
                     "PROBLEM IN INPUT");
            return;
        }
        line = carrier;
    }
}

}  // namespace

// The weld row comes in addition to the cut and make-on rows. The link check runs for welded
// fittings too, but the combined item row is left to those that are not welded, as the weld is
// already charged.
void AddShopLaborRows(const LaborLine& at, bool stockNipple, const RowIndex& lineById) {
    const ShopLabor labor(at, stockNipple);
    if (!labor.AddCutThreadMake())
        labor.AddSeparateOperations();
    const bool welded = at.line[Line::FitWelded];
    if (welded)
        labor.AddFittingWeld();
    if (at.line[Line::AddFitToID] == 0 || at.line[Line::PhantomAbbr])
        return;
    CheckLinkToPipe(at, lineById);
    if (!welded)
        labor.AddCombinedItem();
}

void AddCombinedWeldRow(const LaborLine& at) {
    // AddFittingWeld does not look at the stock nipple flag, so the false passed here has no
    // effect on the row.
    if (at.line[Line::AddFitToID] > 0 && at.line[Line::FitWelded] && !at.db.Groups().IsWeldBothEnds(at.enteredAbbr))
        ShopLabor(at, false).AddFittingWeld();
}

}  // namespace korvel
