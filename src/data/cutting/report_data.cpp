/*
 * Turns one section of a job's lines into the finished rows that a report prints. ReportRun reads
 * and filters the lines, then copies them in one of three ways: packed onto stock lengths, whole
 * for a tally, or in report order. Each copy lands in work_ and remembers its line in OldID, while
 * pieces_ counts by the rule of the way chosen. Finish then merges like items if asked, clears the
 * labelled marks and puts the rows in printing order. The job's own lines are only marked
 * unlabelled; the other changes are made to the copies.
 */
#include "data/cutting/report_data.h"

#include <cmath>

#include "core/bundling_tags.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/optimize.h"
#include "data/cutting/work_file.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kEntryOrder[] = "PipeSortOrder, SortOrder, ID";
// What bundling calls the two sections.
constexpr char kWeldedSection[] = "4";
constexpr char kMainSection[] = "5";

// Good for one run: Run moves work_ out, and the request, database and job are held by reference,
// so they must outlive it.
class ReportRun {
public:
    ReportRun(const TModDB& db, Connection& job, const ReportRequest& request)
        : db_(db), context_(db.context), job_(job), request_(request), ordering_(db.Ordering()) {
        order_ = ordering_.OrderByClause(request.type, request.optimize);
        // Each prefix goes in front of the one before it, so with both in force the test for
        // threaded ends sorts ahead of Welds.
        if (!request.weldAndMainTogether)
            order_.prepend("Welds, ");
        if (context_.report.groupThreadedWeld)
            order_.prepend(R"((EndOp1="T" OR Endop2="T"), )");
    }

    ReportData Run() {
        // Packing would give up the order of entry, so entryOrder turns it off. When packing and
        // tallying are both asked for, packing wins.
        const bool packed = request_.optimize && !request_.entryOrder;
        // SetAllUnlabeled stands first in the condition because it has to run for each report; the
        // tests after it only decide whether a failure is told.
        if (!SetAllUnlabeled(job_) && !packed && request_.tallying)
            ShowInfo(context_.prompts, "Could not set some fields correctly\r\nReport may not be accurate", "PROBLEM");
        if (packed)
            CopyAndPack();
        else if (request_.tallying)
            CopyForTally();
        else
            CopyInOrder();
        // Copying may have stopped halfway, so the partial rows are dropped instead of finished.
        if (context_.flags.exitRequested)
            return {.rows = {}, .stopped = true};
        Finish();
        return {std::move(work_), pieces_, request_.optimize};
    }

private:
    // The SQL condition only narrows the reading; sectionFilter still has the last word.
    // lineCount_ is taken after the filter, so progress runs up to the lines that are really
    // copied. An exit is noticed between lines.
    void ForEachLine(const QString& order, const std::function<void(const Row&)>& copy) {
        const QString where = request_.sectionCondition.isEmpty() ? "" : "WHERE (" + request_.sectionCondition + ") ";
        Rows lines = job_.Query("SELECT * FROM Line " + where + "ORDER BY " + order);
        std::erase_if(lines, [&](const Row& line) { return request_.sectionFilter && !request_.sectionFilter(line); });
        lineCount_ = static_cast<int>(lines.size());
        for (const Row& line : lines) {
            if (context_.flags.exitRequested)
                return;
            copy(line);
        }
    }

    bool IsFullLength(const Row& line) const { return IsFullLengthPipe(context_, line); }

    // The reference points into work_, so it holds only until the next copy is appended.
    Row& Copy(const Row& line) {
        Row& copy = AppendCopy(work_, line);
        copy.Set(Line::OldID, line[Line::ID]);
        if (IsFullLength(line))
            GiveFullLength(db_, copy, context_.job.currentBranchIndex);
        return copy;
    }

    static void NumberInCopyOrder(Row& copy) {
        copy.Set(Line::SortOrder, copy[Line::ID]);
        copy.Set(Line::OptSortOrder, copy[Line::ID]);
    }

    Row& CopyWhole(const Row& line) {
        context_.progress.SetStatus(QString("Transferring records: %1 of %2").arg(pieces_).arg(lineCount_), 3);
        Row& copy = Copy(line);
        NumberInCopyOrder(copy);
        return copy;
    }

    // A line of quantity 3 becomes three rows of quantity 1, and one of quantity 0 becomes none.
    // The tags are made once for the line, outside the loop, so that each piece draws the next
    // one. BundlingInfo can be overwritten with the section because the tags were read from the
    // line, not the copy. SortOrder is left to `finish`.
    void CopyPieces(const Row& line, const std::function<void(Row&)>& finish) {
        BundlingTags tags(line[Line::BundlingInfo]);
        for (int count = request_.onePiecePerLine ? 1 : line[Line::Qty]; count > 0; --count) {
            Row& copy = Copy(line);
            copy.Set(Line::Qty, 1);
            copy.Set(Line::BundlingTag, tags.NextBundlingTag());
            copy.Set(Line::BinLoc, tags.BundlingInfoExtra());
            copy.Set(Line::BundlingInfo, copy[Line::Welds] ? kWeldedSection : kMainSection);
            finish(copy);
        }
        context_.progress.SetStatus("Expanding Quantities: " + QString::number(pieces_), 3);
    }

    // Lines keep their quantity in one row here, so pieces_ counts lines.
    void CopyForTally() {
        context_.progress.SetStatus("Tallying", 2);
        const OrderingType type = request_.type;
        // The clauses taken from ordering_ bring their own trailing comma, while order_ has none
        // and needs one added.
        const QString order = ordering_.PipeSizeSortClause(type) + "PipeFinish, " + ordering_.OrderColorClause(type) +
                              "PipeMaxLength, PipeCode, " + ordering_.OrderSizeClause(type) + kEntryOrder;
        ForEachLine(order, [&](const Row& line) {
            ++pieces_;
            Row& copy = CopyWhole(line);
            if (IsFullLength(line))
                copy.Set(Line::AddFitFromID, 0);
            if (copy.Trimmed(Line::EndOp) == "PG")
                copy.Set(Line::EndOp, "GP");
        });
    }

    void CopyInOrder() {
        const bool weldsFirst =
            request_.weldSectionsFirst && !request_.weldAndMainTogether && context_.report.cutlistNewPageNoWeld;
        const QString order = weldsFirst ? "(Welds or FitWelded or Is25Nip), " + order_ : order_;
        ForEachLine(request_.entryOrder ? kEntryOrder : order, [&](const Row& line) {
            // Grouped lines are copied whole with their quantity, and only cut pieces are counted.
            if (request_.groupLikeItems) {
                pieces_ += IsCutPiece(line);
                CopyWhole(line);
                return;
            }
            CopyPieces(line, [&](Row& copy) {
                pieces_ += IsCutPiece(line) + IsFullLength(line);
                NumberInCopyOrder(copy);
                if (IsFullLength(line))
                    copy.Set(Line::PipeCode_Cust, db_.Customers().GetCustPipeCode(line.Trimmed(Line::Abbr)));
            });
        });
    }

    void CopyAndPack() {
        context_.progress.SetStatus("Optimizing", 2);
        const QString pipe = "PipeFinish, PipeMaxLength, PipeCode, ";
        ForEachLine(pipe + "SizePInternal, " + kLongestFirst + ", " + order_ + ", " + kEntryOrder,
                    [&](const Row& line) {
                        CopyPieces(line, [&](Row& copy) {
                            ++pieces_;
                            copy.Set(Line::LabelSelectQty, 1);
                        });
                    });
        // The pass sorts by the report's order first and by pipe after it, the reverse of the
        // reading order above.
        TallyPass pass{.filter = {},
                       .order = order_ + ", " + pipe + "SizeP, " + kLongestFirst + ", " + kEntryOrder,
                       .byColor = request_.colorGrouping &&
                                  ordering_.OrderingChecked(OrderingTypeName(request_.type) + "OrderColor")};
        // Welded rows are packed in a pass of their own. The number it returns is where the second
        // pass begins its cut order, so the two ranges do not overlap. The filter is then emptied,
        // or the second pass would see welded rows only.
        if (!request_.weldAndMainTogether) {
            pass.filter = [](const Row& row) { return row[Line::Welds]; };
            pass.firstCutOrder = OptimizeLabelsByPipe(db_, work_, pass);
            pass.filter = {};
        }
        OptimizeLabelsByPipe(db_, work_, pass);
    }

    void Finish() {
        if (request_.copyCustomerPipeCode) {
            for (Row& row : work_)
                row.Set(Line::PipeCode_Cust, row.Get(Line::PipeCode));
        }
        // Merging comes before the final arranging because it sorts by an order of its own and
        // removes rows.
        if (request_.groupLikeItems)
            GroupLikeItems(context_, work_, request_.optimize);
        SetAllUnlabeled(work_);
        // A tally is sorted by the report's order unless the options keep its order of entry;
        // other reports follow the numbers given while copying or packing.
        const bool inLabelOrder = request_.tallying && !context_.report.weldTallyEntryOrder;
        ArrangeRows(work_, request_.resultFilter, "AddFitToID, " + (inLabelOrder ? order_ : "SortOrder, ID"));
        ClearDetailStatus(context_);
    }

    const TModDB& db_;
    const Context& context_;
    Connection& job_;
    const ReportRequest& request_;
    const Orderings ordering_;
    QString order_;
    Rows work_;
    int lineCount_ = 0;
    int pieces_ = 0;
};

}  // namespace

bool IsFullLengthPipe(const Context& context, const Row& line) {
    return line[Line::IsAbbrPipe] && !context.report.looseOption;
}

void GiveFullLength(const TModDB& db, Row& row, int branch) {
    const QString abbr = row.Trimmed(Line::Abbr);
    const double inches = db.Pipes().GetPipeMaxLenOrDefault(db.Abbrs().NormalizeAbbr(abbr, branch)) * 12;
    // To the hundredth, so that a stock length that is no whole number of inches, such as 6 m, reads as measured.
    // The feet are the whole feet of the length, so 251.88" is 20'-11.88", not a foot more.
    int feet = static_cast<int>(std::floor(inches / 12));
    double rest = std::round((inches - feet * 12) * 100) / 100;
    // Rounding can fill up the last foot: 251.996" gives 20 feet and 11.996", which rounds to
    // 12.00" and is carried to 21'-0". Inches keeps the unrounded length.
    if (rest >= 12) {
        ++feet;
        rest = 0;
    }
    row.Set(Line::Inches, inches);
    row.Set(Line::Feet, feet);
    row.Set(Line::sInch, rest);
    row.Set(Line::SizeP, row.Trimmed(Line::Size1));
    row.Set(Line::PipeCode, abbr);
    row.Set(Line::PipeFinish, row.Trimmed(Line::Finish));
}

ReportData PrepareReportData(const TModDB& db, Connection& job, const ReportRequest& request) {
    return ReportRun(db, job, request).Run();
}

// The request is taken by value so that the flag can be cleared without touching the caller's. A
// run stopped by the program's ending gives empty rows here, with nothing to tell it from an empty
// section.
Rows PrepareTempStorage(const TModDB& db, Connection& job, ReportRequest request) {
    request.copyCustomerPipeCode = false;
    return PrepareReportData(db, job, request).rows;
}

// Only neighbours merge. In optimised order a line whose pieces are separated by another line's
// stays in several rows; otherwise sorting by OldID brings its pieces together within each
// AddFitToID.
void GroupLikeItems(const Context& context, Rows& work, bool optimized) {
    context.progress.SetStatus("Grouping like items", 2);
    const RowView rows =
        SelectRows(work, {}, optimized ? "AddFitToID, OptSortOrder, SortOrder" : "AddFitToID, OldID, SortOrder");
    std::vector<bool> merged(work.size());
    int sticks = 0;
    for (std::size_t place = 1; place < rows.size(); ++place) {
        context.progress.SetStatus(QString("Combining Quantities: %1 of %2").arg(place + 1).arg(rows.size()), 3);
        const Row& previous = *rows[place - 1];
        Row& row = *rows[place];
        if (row[Line::OldID] != previous[Line::OldID]) {
            sticks = 0;
            continue;
        }
        // Quantities roll forward: rows of 1, 1 and 1 become 2 on the second and 3 on the third,
        // which is the one that stays.
        sticks = std::max(sticks, row[Line::TallyPcs]);
        row.Set(Line::Qty, previous[Line::Qty] + row[Line::Qty]);
        row.Set(Line::TallyPcs, sticks);
        // Rows are only marked here, by their place in `work`, since removing one now would shift
        // those that the view still points to.
        merged[&previous - work.data()] = true;
    }
    std::erase_if(work, [&](const Row& row) { return merged[&row - work.data()]; });
    ClearDetailStatus(context);
}

void ResortBySize(const TModDB& db, Rows& work, OrderingType type) {
    db.context.progress.SetStatus("Resorting by Size", 2);
    const Orderings ordering = db.Ordering();
    const QString order = ordering.PipeSizeSortClause(type) + "PipeFinish, PipeCode, " +
                          ordering.OrderSizeClause(type) + ordering.OrderColorClause(type) + "SortOrder, ID";
    // The view is complete before the first number is written, so the old SortOrder still settles
    // ties between rows of equal pipe and size.
    int number = 0;
    for (Row* row : SelectRows(work, {}, order))
        row->Set(Line::SortOrder, ++number);
    ClearDetailStatus(db.context);
}

}  // namespace korvel
