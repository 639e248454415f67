/*
 * Adds one fitting to each line in scope that meets the conditions, and lists the sizes such a
 * fitting can be had in. Each addition is linked into the chain of combined items directly behind
 * its line, ahead of whatever that line already carried. Only when all lines have been visited are
 * the new ones put in their places and checked, so the checks see finished links and order. If no
 * line qualifies, the work ends before placing and checking.
 */
#include "listing/structure/combined_fittings.h"

#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/structure/restructure.h"
#include "platform/system/scoped.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// A straight fitting names only its first size.
QString SizeOrFirst(const Row& line, ColumnName size) {
    return line.Trimmed(size).isEmpty() ? line.Trimmed(Line::Size1) : line.Trimmed(size);
}

// All three conditions must hold. A run size of "2" also accepts a line whose Size2 is blank and
// whose Size1 is "2", because a blank size is read as the first.
bool Receives(const Row& line, const FittingAddition& addition) {
    const auto passes = [](const QString& wanted, const QString& text) { return wanted.isEmpty() || wanted == text; };
    return passes(addition.onAbbr, line.Trimmed(Line::Abbr)) &&
           passes(addition.onRunSize, SizeOrFirst(line, Line::Size2)) &&
           passes(addition.onOutletSize, SizeOrFirst(line, Line::Size3));
}

// An empty choice means the line's own Size1, and a text that is not one of the two named choices
// is taken as the size itself.
QString FirstSize(const Row& base, const QString& choice) {
    if (choice == kSizeOfSize2 || choice == kSizeOfSize3)
        return SizeOrFirst(base, choice == kSizeOfSize2 ? Line::Size2 : Line::Size3);
    return choice.isEmpty() ? base.Trimmed(Line::Size1) : choice;
}

// The relative choices step from the fitting's own first size, not from the line's. Anything else,
// an empty text included, is used as it is.
QString SecondSize(const TModDB& db, const QString& first, const QString& choice) {
    if (choice == kOneSizeSmaller)
        return db.Pipes().PrevStdSize(first);
    return choice == kOneSizeLarger ? db.Pipes().NextStdSize(first) : choice;
}

int AddFittingToLine(JobSession& job, const Row& base, const FittingAddition& addition) {
    using namespace Line;
    const int branch = job.Marks().branchIndex;
    // Counts as carrying nothing when the line named by AddFitFromID does not exist, so a stale
    // link is not passed on to the new fitting.
    const int carriedId = job.FindLine(base[AddFitFromID]) ? base[AddFitFromID] : 0;
    const int id = AppendUnchecked(job, job.lines, [&](Row& line) {
        for (const ColumnName column :
             std::initializer_list<ColumnName>{PipeID, PipeCode, PipeCode_Cust, ColorCode, Label, Qty, Finish})
            line.Set(column, base.Get(column));
        line.Set(PipeFinish, base[Finish]);
        line.Set(Abbr, addition.abbr);
        line.Set(Abbr0, addition.abbr);
        line.Set(Desc, job.db.Abbrs().GetAbbrDescSuffix(job.db.Abbrs().NormalizeAbbr(addition.abbr, branch), branch));
        line.Set(Size1, FirstSize(base, addition.size1));
        // Needs Size1 to be set already, since a size one step smaller or larger is worked out
        // from it.
        line.Set(Size2, SecondSize(job.db, line[Size1], addition.size2));
        line.Set(Size3, addition.size3);
        line.Set(AddFitToID, base[ID]);
        line.Set(AddFitFromID, carriedId);
    });
    UpdateRow(job.lines, base[ID], [&](Row& line) { line.Set(AddFitFromID, id); });
    UpdateRow(job.lines, carriedId, [&](Row& line) { line.Set(AddFitToID, id); });
    return id;
}

}  // namespace

int AddCombinedFittings(JobSession& job, const Scope& scope, const FittingAddition& addition) {
    std::vector<int> added;
    Restructure(job, "Combined Fitting additions", "btnProcessClick", [&] {
        Followers followers;
        ForEachLineInScope(job, scope, [&] {
            if (!Receives(job.lines.Current(), addition))
                return;
            // A copy, as appending the fitting and relinking change the table while the line's
            // values are still being read.
            const Row base = job.lines.Current();
            added.push_back(AddFittingToLine(job, base, addition));
            followers[base[Line::ID]] = {added.back()};
        });
        if (added.empty())
            return;
        // Until now the new rows were merely appended; this puts each one behind the line it was
        // added to.
        PlaceLines(job, followers);
        const Scoped ownPipe(job.Marks().batchRepost, true);
        // The sizes were chosen in inches, whatever the job is entered in.
        const Scoped inches(job.Marks().metric, false);
        CheckLinesAfresh(job, added);
    });
    return static_cast<int>(added.size());
}

QStringList FittingSizes(const JobSession& job, const QString& abbr, const char* sizeColumn) {
    const JobMarks& marks = job.Marks();
    const QString column = sizeColumn;
    QStringList sizes;
    for (const Row* item : job.db.Tables().FindAll(cat::Matl::kTable, {cat::Matl::Abbr}, {abbr})) {
        // When the branch is not mapped there is no stock column to go by, so every item of that
        // abbreviation counts.
        if (marks.branchUnmapped || (*item)[job.db.Available().StockColumn(marks.branchIndex)])
            sizes << item->Trimmed(column);
    }
    sizes.removeDuplicates();
    sizes.removeAll("");
    // Compared as numbers, so that "10" comes after "2" and not before it as text would.
    std::ranges::stable_sort(sizes, {}, [](const QString& size) { return VarToFloatParsed(size); });
    return sizes;
}

}  // namespace korvel
