/*
 * Turns the job's pipe lines into one row for each piece, gives the pieces their racks and cut
 * orders, and hands back the rows with their counts. The lines are unlabeled and copied first, and
 * the later steps work on `data_.rows` through lists of pointers into it. With racks on, the racks
 * are filled and then packed one by one; otherwise all pieces are packed together. Short pipe may
 * follow in a step of its own. The packing passes share one set of counters.
 */
#include "data/cutting/label_data.h"

#include "core/bundling_tags.h"
#include "core/context.h"
#include "core/report_options.h"
#include "core/sec_type.h"
#include "core/time_logs.h"
#include "data/cutting/optimize.h"
#include "data/cutting/stick_packer.h"
#include "data/cutting/work_file.h"
#include "data/open/material_settings.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// Ends in SortOrder, which OrderShortPipeOfRacks relies on: it copies the packed cut order there
// first, so that pieces alike in the other columns keep that order.
constexpr char kShortPipeOrder[] = "AddFitToID, SortedLabel, SizePInternal, Inches DESC, PipeSortOrder, SortOrder";

// Raises a grooved nipple below the minimum to that minimum, in all five length columns alike.
// With a minimum of 3, a nipple of 2.5 becomes 3, while one of exactly 3 is left as it is.
void LengthenGroovedNipple(Row& line, const QString& shortest) {
    if (!line[Line::IsGrvNip] || line[Line::InchesInternal] >= Value(shortest).ToDouble())
        return;
    for (const ColumnName column : std::initializer_list<ColumnName>{Line::InchesInternal, Line::NippleInches,
                                                                     Line::Inches, Line::sInch, Line::sInchCC})
        line.Set(column, shortest);
}

// Good for one run: Run moves `data_` out at its end, and the cut order in `counters_` is not set
// back.
class LabelRun {
public:
    LabelRun(const TModDB& db, const LabelRequest& request)
        : db_(db),
          context_(db.context),
          options_(context_.report),
          request_(request),
          order_(db.Ordering().OrderByClause(request.type, true)),
          rules_{Packing::Labels, GroupsByColor(db, request.type)} {}

    LabelData Run(Connection& job) {
        context_.progress.SetStatus("Gathering data", 2);
        // Ends the order before SortOrder, so that length can rank ahead of it when the pieces are
        // packed below.
        const QString shortOrder = StrBefore(order_, ", SortOrder");
        // Has to come before the copying, because the copies take over the job's marks and
        // PackRemaining chooses its rows by them.
        SetAllUnlabeled(job);
        CopyRecords(job, shortOrder);
        if (options_.labelRack) {
            PackRacks();
        } else {
            context_.progress.SetStatus("Branchline Optimizing", 2);
            PackRemaining("AddFitToID, " + shortOrder + ", " + kLongestFirst + ", PipeSortOrder, SortOrder", {});
        }
        if (ShortPipeFollowsRack(options_))
            OrderShortPipeOfRacks();
        // FillRacks leaves this short pipe out, so it is packed here, after the racks and with the
        // same counters. Rows of zero length stay out of this pass.
        if (ShortPipeIsUnracked(options_)) {
            context_.progress.SetStatus(
                "Branchline Optimizing <= " + InchesToFeetInchesText(options_.rackShortPipeLen, context_.fractionMode),
                2);
            PackRemaining(kShortPipeOrder, [&](const Row& row) { return row[Line::Inches] > 0 && IsShort(row); });
        }
        ClearDetailStatus(context_);
        return std::move(data_);
    }

private:
    bool IsShort(const Row& row) const { return row[Line::Inches] <= options_.rackShortPipeLen; }

    // Logs the time since the previous step, or since construction for the first. The start moves
    // on even with the logs off, so an entry covers its own step alone.
    void LogStep(const QString& step) {
        const qint64 now = context_.clock.Ticks();
        if (context_.timeLogs.AnyOn())
            WriteTimeLog(context_, LogTime(context_) + "  ModDB.LineOptSortOrder " + step + ' ' +
                                       QString::number(now - stepStart_) + " msec");
        stepStart_ = now;
    }

    /// A line of the job, made ready to be copied for each of its pieces.
    struct LineToCopy {
        Row row;
        int count = 0;
        bool cut = false;
    };

    // Each line is made compact as it is read, so that the lines of a large job are never all held twice.
    void CopyRecords(Connection& job, const QString& order) {
        std::vector<LineToCopy> lines;
        std::size_t total = 0;
        job.QueryEach("SELECT * FROM Line WHERE SecType=? ORDER BY " + order, {SecType::LinePipe}, [&](Row read) {
            lines.push_back(Prepared(CompactCopy(std::exchange(read, {}))));
            total += static_cast<std::size_t>(lines.back().count);
        });
        // Room for every piece at once, so that the rows are not moved each time the list grows.
        data_.rows.reserve(total);
        for (const LineToCopy& line : lines) {
            // Only cut pieces are counted, though other lines are copied too: a line of 3 that is
            // not cut adds three rows and nothing to `pieces`.
            if (line.cut)
                data_.pieces += line.count;
            context_.progress.SetStatus("Expanding Quantities: " + QString::number(data_.pieces), 3);
            // Made once for the line and not for each piece, since the copies draw their tags from
            // it in turn.
            BundlingTags tags(line.row[Line::BundlingInfo]);
            for (int piece = 0; piece < line.count; ++piece) {
                Row& copy = AppendCopy(data_.rows, line.row);
                if (request_.bundlingTags) {
                    copy.Set(Line::BundlingTag, tags.NextBundlingTag());
                    copy.Set(Line::BinLoc, tags.BundlingInfoExtra());
                }
            }
        }
        LogStep("CopyRecords");
    }

    // Reads the quantity before setting it to 1, and judges the cut before the nipple is
    // lengthened. A Qty of 4 gives four rows of 1, and a Qty of 0 or less gives none, except that
    // onePiecePerLine makes one row of any line.
    LineToCopy Prepared(Row line) const {
        const int count = request_.onePiecePerLine ? 1 : std::max(line[Line::Qty], 0);
        const bool cut = IsCutPiece(line);
        LengthenGroovedNipple(line, db_.Material().grvNippleMinLength);
        line.Set(Line::Qty, 1);
        line.Set(Line::LabelSelectQty, 1);
        return {std::move(line), count, cut};
    }

    void DoOptimizedLineLabels(StickPacker& packer, const RowView& pass) {
        packer.Pack(pass);
        LogStep("DoOptimizedLineLabels");
    }

    void PackRemaining(const QString& order, const RowFilter& filter) {
        RowView rows = SelectRows(data_.rows, IsUnlabeled, order);
        // The packer is built from all unlabeled rows, and only then is the list cut down to those
        // that the filter lets through.
        StickPacker packer(db_, rows, rules_, counters_);
        std::erase_if(rows, [&](const Row* row) { return filter && !filter(*row); });
        DoOptimizedLineLabels(packer, rows);
    }

    void FillRacks() {
        const Orderings ordering = db_.Ordering();
        const QString order =
            ordering.PipeSizeSortClause(request_.type) + "PipeFinish, " + ordering.OrderColorClause(request_.type) +
            (options_.labelsOrdered
                 ? "SortOrder, ID"
                 : "PipeCode, SortedLabel, " + ordering.OrderSizeClause(OrderingType::ReportLine) + kLongestFirst);
        // Short pipe stays off the racks only when the options leave it unracked; otherwise all
        // rows go on.
        const auto isRacked = [&](const Row& row) { return !ShortPipeIsUnracked(options_) || !IsShort(row); };
        data_.rackCount = TallyGroupByRack(context_, SelectRows(data_.rows, isRacked, order),
                                           {Line::PipeFinish, Line::PipeCode, rules_.byColor, request_.showStatus});
        LogStep("TallyGroupByRack");
    }

    void PackRacks() {
        FillRacks();
        const RowView rows = SelectRows(data_.rows, {}, "AddFitToID, " + order_ + ", " + kLongestFirst);
        StickPacker packer(db_, rows, rules_, counters_);
        const auto racks = SplitByRack(rows, data_.rackCount);
        // Starts at 1 because SplitByRack puts the rows without a valid rack into racks[0]. One
        // packer serves all the racks.
        for (int rack = 1; rack <= data_.rackCount; ++rack) {
            context_.progress.SetStatus("Branchline Rack grouping: " + QString::number(rack), 2);
            if (request_.showStatus)
                request_.showStatus(QString("  Processing   Rack %1 of %2").arg(rack).arg(data_.rackCount));
            DoOptimizedLineLabels(packer, racks[rack]);
        }
    }

    // Moves the short pieces of a rack behind its longer ones. If the longer pieces of a rack end
    // at cut order 9, its short ones get 10, 11 and so on. A rack with nothing but short pipe has
    // no entry in the map and keeps the order it was packed in.
    void OrderShortPipeOfRacks() {
        context_.progress.SetStatus("Short pipe Rack ordering", 2);
        std::map<int, int> lastOfRack;
        for (Row& row : data_.rows) {
            row.Set(Line::SortOrder, row[Line::OptSortOrder]);
            if (!IsShort(row)) {
                int& last = lastOfRack[row[Line::LabelRackID]];
                last = std::max(last, row[Line::OptSortOrder]);
            }
        }
        for (Row* row : SelectRows(
                 data_.rows, [&](const Row& piece) { return IsShort(piece); }, kShortPipeOrder)) {
            if (const auto last = lastOfRack.find((*row)[Line::LabelRackID]); last != lastOfRack.end())
                row->Set(Line::OptSortOrder, ++last->second);
        }
    }

    // The order of these members matters: `options_` is taken from `context_`, which comes from
    // `db_`, and `stepStart_` reads the clock through `context_`.
    const TModDB& db_;
    const Context& context_;
    const ReportOptions& options_;
    const LabelRequest& request_;
    const QString order_;
    const PackingRules rules_;
    PackCounters counters_{.cutOrder = 1};
    qint64 stepStart_ = context_.clock.Ticks();
    LabelData data_;
};

}  // namespace

LabelData LineOptSortOrder(const TModDB& db, Connection& job, const LabelRequest& request) {
    return LabelRun(db, request).Run(job);
}

LabelData PrepareLabelsData(const TModDB& db, Connection& job, LabelRequest request) {
    request.bundlingTags = false;
    return LineOptSortOrder(db, job, request);
}

}  // namespace korvel
