/*
 * Filters the catalogue tables into the choices that the job's drop-down lists offer. Some
 * functions return pointers to catalogue rows, others plain texts, and sizes go through `SizesOf`
 * to be sorted by value. Several lists depend on the job's marks: a limiting branch index of 0
 * means no limit, and an unmapped branch has no stock column to go by.
 */
#include "listing/job/pick_lists.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/roles.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/outlet_lookups.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/catalogue.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr auto kAny = [](const Row&) { return true; };

// The result points into the catalogue and copies nothing, so it must not be used after the
// table's rows are replaced. The rows keep the order of the table.
template <class Test>
PickRows RowsWhere(const TModDB& db, Catalogue::TableName table, Test test) {
    PickRows rows;
    for (const Row& row : db.Tables().Table(table)) {
        if (test(row))
            rows.push_back(&row);
    }
    return rows;
}

PickRows RowsWith(const TModDB& db, Catalogue::TableName table, const Column<bool>& flag) {
    return RowsWhere(db, table, [&](const Row& row) { return row[flag]; });
}

PickRows OfferedAtBranch(const JobSession& job, Catalogue::TableName table) {
    // Without a mapping there is no stock column to test, so the whole table is offered instead of
    // an empty list.
    if (job.Marks().branchUnmapped)
        return RowsWhere(job.db, table, kAny);
    return RowsWith(job.db, table, job.db.Available().StockColumn(job.Marks().branchIndex));
}

/// The items with a text in a column; with a `branch`, only those that it stocks.
PickRows ItemsWith(const TModDB& db, ColumnName column, const QString& text, int branch) {
    const auto found = db.Tables().FindAll(cat::Matl::kTable, {column}, {text});
    PickRows items(found.begin(), found.end());
    if (branch > 0)
        std::erase_if(items,
                      [stocked = db.Available().StockColumn(branch)](const Row* item) { return !(*item)[stocked]; });
    return items;
}

void KeepThoseWith(PickRows& rows, ColumnName column, const QString& text) {
    std::erase_if(rows, [&](const Row* row) { return CompareText(row->Trimmed(column), text) != 0; });
}

QStringList TextsOf(const PickRows& rows, ColumnName column) {
    QStringList texts;
    for (const Row* row : rows)
        texts << row->Trimmed(column);
    return texts;
}

/// Each once, smallest first.
QStringList SizesOf(const PickRows& rows, ColumnName column) {
    QStringList sizes = TextsOf(rows, column);
    sizes.removeDuplicates();
    // Sorted by parsed value, since as text "10" would come before "2". Duplicates were removed as
    // text, so two spellings of the same size both stay.
    std::ranges::stable_sort(sizes, {}, [](const QString& size) { return TextToFloatParsed(size); });
    return sizes;
}

bool IsBetween(const Row& row, double smallest, double largest) {
    const double size = VarToFloatParsed(row.Get(cat::Sizes::Size1));
    return size >= smallest && size <= largest;
}

bool IsSingleSize(const Row& row) {
    return row.Trimmed(cat::Sizes::Size2).isEmpty();
}

QString FinishOrBlack(const QString& finish) {
    return Trim(finish).isEmpty() ? kDefaultFinish : Trim(finish);
}

QStringList SimplifiedPipeSizes(const JobSession& job, const QString& pipeCode, bool metric) {
    const CustomerLookups customers = job.db.Customers();
    const QString code = customers.GetCustPipeCode(pipeCode);
    // A pipe without a customer code gets the range 1 to 8, both ends included, so 8 is offered
    // and 10 is not. The range is tested on Size1 even for a metric list, where just the shown
    // text is converted.
    const double smallest = code.isEmpty() ? 1 : TextToFloatParsed(customers.CustPipeMinSize(code));
    const double largest = code.isEmpty() ? 8 : TextToFloatParsed(customers.CustPipeMaxSize(code));
    QStringList sizes;
    for (const Row* size : RowsWith(job.db, cat::StdSizes::kTable, cat::StdSizes::Abbr)) {
        const QString inches = size->Trimmed(cat::StdSizes::Size1);
        if (IsBetween(*size, smallest, largest))
            sizes << (metric ? VarInchSizeToMetric(inches, job.context.fractionMode) : inches);
    }
    return sizes;
}

PickRows MechTeeSizes(const TModDB& db, const OutletSizeRequest& request, const QString& abbr, int branch) {
    const QString pipeSize = Trim(request.pipeSize);
    return RowsWhere(db, cat::MechT::kTable, [&](const Row& tee) {
        if (tee.Trimmed(cat::MechT::SizeP) != pipeSize)
            return false;
        // Without a branch the matching pipe size is enough. Otherwise the tee's outlet size is
        // first turned into its hole size, because the list number is looked up by pipe size and
        // hole, and that number decides whether the branch has it.
        if (branch == 0)
            return true;
        const QString hole = db.WeldOutlets().MechTeeHole(pipeSize, tee.Trimmed(cat::MechT::Size2));
        const QString listNo = db.ListNos().GetItemListNo(
            {.abbr = abbr, .size1 = pipeSize, .size2 = hole, .finish = FinishOrBlack(request.pipeFinish)});
        return db.Available().ListNoAvailableAtBranch(listNo, branch);
    });
}

QString AlternateOf(const TModDB& db, const QString& abbr) {
    if (!db.Abbrs().AlternatesInUse())
        return abbr;
    // Works in both directions. Getting the same abbreviation back means that it has no alternate,
    // but it may be one itself, so the reverse lookup follows. A caller sees that there is no
    // counterpart when the result equals what it passed in.
    const QString alternate = db.Abbrs().AbbrAltOfAbbr(abbr);
    return alternate != abbr ? alternate : db.Abbrs().AbbrOfAbbrAlt(abbr);
}

PickRows OutletItems(const TModDB& db, const OutletSizeRequest& request, const QString& abbr, int branch) {
    // An outlet that is empty or not in the catalogue falls back to the whole weld fitting group,
    // and the pipe size is then not applied.
    if (abbr.isEmpty() || !db.Tables().Find(cat::Matl::kTable, cat::Matl::Abbr, abbr))
        return ItemsWith(db, cat::Matl::GroupName, "Weld Fitting", branch);
    PickRows items = ItemsWith(db, cat::Matl::Abbr, abbr, branch);
    // The alternate's items are added before the pipe size is applied, so both sets are narrowed
    // alike. Metric lists do without the alternate.
    if (const QString alternate = AlternateOf(db, abbr); alternate != abbr && !request.metric)
        std::ranges::copy(ItemsWith(db, cat::Matl::Abbr, alternate, branch), std::back_inserter(items));
    if (const QString pipeSize = Trim(request.pipeSize); !pipeSize.isEmpty())
        KeepThoseWith(items, cat::Matl::Size1, pipeSize);
    return items;
}

}  // namespace

QStringList GroupChoices(const TModDB& db) {
    return QStringList{"All"} + TextsOf(RowsWhere(db, cat::GroupTypes::kTable, kAny), cat::GroupTypes::GroupName);
}

PickRows PipeFinishChoices(const TModDB& db) {
    return RowsWith(db, cat::Finishes::kTable, cat::Finishes::Pipe);
}

QStringList ColorChoices(const TModDB& db) {
    QStringList colors = TextsOf(RowsWhere(db, cat::Colors::kTable, kAny), cat::Colors::Color);
    colors.removeIf([](const QString& color) { return CompareText(color, u"VARIED") == 0; });
    return colors;
}

PickRows EndOpChoices(const TModDB& db) {
    return RowsWith(db, cat::EndOps::kTable, cat::EndOps::ShowListing);
}

QStringList GroupOutletSizeChoices(const TModDB& db, bool metric) {
    // Keeps sizes without a second dimension up to 9.99, so 8 passes and 10 does not. The test
    // uses Size1 even when the metric texts are returned.
    const auto isOutletSize = [](const Row& size) { return IsSingleSize(size) && IsBetween(size, 0, 9.99); };
    return SizesOf(RowsWhere(db, cat::Sizes::kTable, isOutletSize), metric ? cat::Sizes::MetSize1 : cat::Sizes::Size1);
}

PickRows TakeoutSizeChoices(const TModDB& db) {
    return RowsWith(db, cat::TakeoutSizes::kTable, cat::TakeoutSizes::ShowInDropDown);
}

PickRows LoadTakeoutTypes(const TModDB& db, const QString& endOp) {
    return RowsWhere(db, cat::TakeoutTypes::kTable, [&](const Row& type) {
        // The code may stand anywhere in the type's text. An empty `endOp` is contained in every
        // text and so brings back all the types.
        return type[cat::TakeoutTypes::EndOp].contains(endOp, Qt::CaseInsensitive);
    });
}

QString UsualThreadedTakeout(const TModDB& db) {
    // Takes the second match, so the answer depends on the order of the table. With fewer than two
    // matches it is an empty text.
    return TextsOf(LoadTakeoutTypes(db, "T"), cat::TakeoutTypes::TakeoutType).value(1);
}

PickRows SelectMaterialQuery(const JobSession& job) {
    PickRows items = job.Marks().limitBranchIndex > 0 ? OfferedAtBranch(job, cat::Matl::kTable)
                                                      : RowsWhere(job.db, cat::Matl::kTable, kAny);
    // An item without a list number is never offered, whether or not the branch limit applied.
    std::erase_if(items, [](const Row* item) { return item->Trimmed(cat::Matl::ListNo).isEmpty(); });
    return items;
}

PickRows TenKeyKindChoices(const JobSession& job) {
    return OfferedAtBranch(job, cat::TKkinds::kTable);
}

PickRows LoadWeldOutletList(const JobSession& job) {
    return OfferedAtBranch(job, cat::Outlets::kTable);
}

PickRows SetPipeDropDown(const JobSession& job, const QString& finish) {
    const QString wanted = FinishOrBlack(finish);
    const int branch = job.Marks().limitBranchIndex;
    return RowsWhere(job.db, cat::Pipe::kTable, [&](const Row& pipe) {
        // Settles three cases at once. A pipe not meant for the list is left out, a special one is
        // offered without a look at finish or stock, and when the branch is unmapped the special
        // ones are all that remains. Ordinary pipes go on to the finish test below.
        if (!pipe[cat::Pipe::DropDown] || pipe[cat::Pipe::Special] || job.Marks().branchUnmapped)
            return pipe[cat::Pipe::DropDown] && pipe[cat::Pipe::Special];
        const QString abbr = pipe.Trimmed(cat::Pipe::Abbr);
        return branch > 0 ? job.db.Available().AbbrFinishAtBranch(abbr, wanted, branch)
                          : job.db.Materials().AbbrHasFinish(abbr, wanted);
    });
}

PickRows SetPipeDropDownCust(const JobSession& job, const QString& finish) {
    using namespace cat::Pipe;
    const int branch = job.Marks().limitBranchIndex;
    const auto isOffered = [&](const Row* pipe) {
        return branch == 0 || job.db.Available().AbbrFinishAtBranch(pipe->Trimmed(Abbr), FinishOrBlack(finish), branch);
    };
    // Of the pipes that share a customer's code, the one with a description stands for them all.
    return RowsWhere(job.db, kTable, [&](const Row& pipe) {
        if (!pipe[DropDown] || pipe.Trimmed(Desc_Cust).isEmpty())
            return false;
        const QString code = pipe.Trimmed(PipeCode_Cust);
        // The row with the description need not be in stock itself. If three pipes share a code
        // and one of the others is available in the wanted finish, this row is still offered.
        // Without a branch limit, finding a pipe with the code is enough.
        return pipe[Special] ||
               (!code.isEmpty() &&
                std::ranges::any_of(job.db.Tables().FindAll(kTable, {PipeCode_Cust}, {code}), isOffered));
    });
}

QStringList LoadPipeSizesForAbbr(const JobSession& job, const QString& pipeCode, const QString& finish, bool metric) {
    const QString code = Trim(pipeCode);
    // In this mode users without a role get the standard sizes within the customer's range, and
    // neither the finish nor the branch is considered.
    if (job.context.customer.custSimplePipeMode && !job.context.roles.HasRole())
        return SimplifiedPipeSizes(job, code, metric);
    PickRows pipes;
    if (code.isEmpty()) {
        // With no pipe chosen, the sizes come from the pipe group's items whose abbreviation
        // begins with P, whatever the finish or branch. A chosen pipe is held to both.
        pipes = ItemsWith(job.db, cat::Matl::GroupName, "Pipe", 0);
        std::erase_if(pipes,
                      [](const Row* pipe) { return !(*pipe)[cat::Matl::Abbr].startsWith(u'P', Qt::CaseInsensitive); });
    } else {
        pipes = ItemsWith(job.db, cat::Matl::Abbr, code, job.Marks().limitBranchIndex);
        KeepThoseWith(pipes, cat::Matl::Finish, FinishOrBlack(finish));
    }
    return SizesOf(pipes, metric ? cat::Matl::MetSize1 : cat::Matl::Size1);
}

QStringList LoadBranchSizes(const JobSession& job, const OutletSizeRequest& request) {
    const QString outlet = Trim(request.outlet);
    const OutletLookups outlets = job.db.WeldOutlets();
    const QString abbr = outlet.isEmpty() ? QString() : outlets.GetOutletReportAbbr({outlet});
    // The branch limits the sizes for the popup alone. Other callers pass 0 and see them all.
    const int branch = request.forOutletPopup ? job.Marks().limitBranchIndex : 0;
    // Both searches share one signature so that they can be swapped here. The tee rows are then
    // read through the material table's column names, so the second-size columns must be called
    // the same in both tables.
    const auto find = outlets.IsMechTeeOutlet(outlet) ? MechTeeSizes : OutletItems;
    return SizesOf(find(job.db, request, abbr, branch), request.metric ? cat::Matl::MetSize2 : cat::Matl::Size2);
}

}  // namespace korvel
