/*
 * Answers whether a branch can supply an item, a pipe or a family by reading that branch's yes/no
 * stock column in the loaded catalogue tables. The stock questions first ask whether the branch
 * index is mapped, because StockColumn turns an unmapped index into Branch1, which would give
 * another shop's answer. Finish labels, standard sizes and branch names are looked up here too.
 * SetPipeBranchAvailability works the other way: it derives the pipes' finish and branch columns
 * from their items in the database file, writes them back and then reloads the loaded table.
 */
#include "data/catalogue/availability.h"

#include "core/context.h"
#include "core/field_texts.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/databases.h"
#include "platform/db/errors.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace matl = cat::Matl;

using StockColumns = std::vector<Column<bool>>;

/// One for each branch that has stock of its own.
StockColumns ShopColumns(const TModDB& db) {
    // Satellites and gaps in the branch order give 0 here and are skipped. StockColumn would give
    // them Branch1, so they would show up as a second copy of that shop's column.
    StockColumns columns;
    for (int branch = 1; branch <= db.Tables().HighestBranchIndex(); ++branch)
        if (db.Branches().BranchColumnOfIndex(branch) > 0)
            columns.push_back(db.Available().StockColumn(branch));
    return columns;
}

// The result is the union over the pipe's items: a Blk item stocked in Branch1 and a Glv item
// stocked in Branch2 leave the pipe with both finishes and both branches. Which finish is at which
// branch is known only from Matl, where AbbrFinishAtBranch looks. The caller must have cleared the
// shop columns, since they are only ever set here.
void TakeOverStock(const TModDB& db, Row& pipe, const StockColumns& shops) {
    const QString abbr = pipe.Trimmed(cat::Pipe::Abbr);
    const Rows items = db.Files().matl->Query("SELECT * FROM Matl WHERE Abbr = ?", {VarFirst8(abbr)});
    if (items.empty())
        return;
    // The pipe's finish columns are named after the finishes' labels.
    const QStringList finishColumns{"Blk", "Glv", "SS"};
    // Cleared only once items are known to exist, so a pipe without items keeps the finishes it
    // had.
    for (const QString& column : finishColumns)
        pipe.Set(column, false);
    for (const Row& item : items) {
        const QString label = db.Available().GetFinishLabel(item[matl::Finish]);
        if (CompareText(item.Trimmed(matl::Abbr), abbr) != 0 || !finishColumns.contains(label))
            continue;
        // The finish counts even when no shop stocks the item.
        pipe.Set(label, true);
        for (const auto& shop : shops)
            if (item[shop])
                pipe.Set(shop, true);
    }
}

}  // namespace

Availability TModDB::Available() const {
    return Availability(*this);
}

// The number in the name is the branch's FabID, not its index: index 5 with FabID 3 reads Branch3.
// An index beyond the last branch throws RangeError.
Column<bool> Availability::StockColumn(int branch) const {
    return Column<bool>(QString("Branch" + db_.Branches().BranchColumnOf(branch)));
}

bool Availability::ListNoAvailableAtBranch(const QString& listNo, int branch) const {
    if (db_.Branches().BranchIndexUnmapped(branch))
        return true;
    // A number that maps to nothing passes, while one without a row in the catalogue fails.
    const QString shipped = Trim(db_.ListNos().MappedListNo(listNo, branch));
    return shipped.isEmpty() || ColumnOf(db_.ListNos().ItemRow(shipped), StockColumn(branch));
}

bool Availability::ItemUsableAtBranch(const QString& size1, const QString& abbr, const QString& finish,
                                      int branch) const {
    if (db_.Branches().BranchIndexUnmapped(branch) || Trim(size1).isEmpty() || Trim(abbr).isEmpty() ||
        Trim(finish).isEmpty())
        return true;
    const auto stocked = StockColumn(branch);
    // Matches come in list number order. Rows that the branch does not stock are passed over, and
    // the first stocked one is judged by the item shipped for it.
    for (const Row* item : tables_.FindAll(matl::kTable, {matl::Abbr, matl::Size1, matl::Finish},
                                           {Trim(abbr), Trim(size1), Trim(finish)}))
        if ((*item)[stocked])
            return ListNoAvailableAtBranch((*item)[matl::ListNo], branch);
    return false;
}

bool Availability::AbbrAvailableAtBranch(const QString& abbr, int branch) const {
    const QString family = VarFirst8(abbr);
    return db_.Branches().BranchIndexUnmapped(branch) || family.isEmpty() ||
           tables_.Find(matl::kTable, {matl::Abbr, StockColumn(branch)}, {family, true});
}

bool Availability::AbbrFinishAtBranch(const QString& abbr, const QString& finish, int branch) const {
    const QString family = VarFirst8(abbr);
    // Only an empty family passes here; an empty finish is searched for like any other.
    return db_.Branches().BranchIndexUnmapped(branch) || family.isEmpty() ||
           tables_.Find(matl::kTable, {matl::Abbr, matl::Finish, StockColumn(branch)}, {family, Trim(finish), true});
}

bool Availability::FindMatlAbbrSizesBranch(const QString& abbr, const QString& size1, const QString& size2,
                                           int branch) const {
    // Tested before the branch, so an empty abbreviation fails at a satellite too. The whole
    // abbreviation is compared below, not just its first eight characters.
    if (Trim(abbr).isEmpty())
        return false;
    return db_.Branches().BranchIndexUnmapped(branch) ||
           tables_.Find(matl::kTable, {matl::Abbr, matl::Size1, matl::Size2, StockColumn(branch)},
                        {Trim(abbr), Trim(size1), Trim(size2), true});
}

bool Availability::IsSpecialPipe(const QString& pipeCode, const QString& finish, int branch) const {
    if (Trim(pipeCode).isEmpty())
        return true;
    try {
        // The pipe must exist before its stock counts: an unknown code is false even at a
        // satellite, where AbbrFinishAtBranch passes everything.
        const Row* pipe = db_.Pipes().PipeRow(pipeCode);
        return pipe && (AbbrFinishAtBranch(pipeCode, finish, branch) || (*pipe)[cat::Pipe::Special]);
    } catch (const Error&) {
        return false;  // A branch that the catalogue has no column for.
    }
}

QString Availability::GetSecondaryPipe(const QString& pipeCode, const QString& branchColumn) const {
    return TrimmedOf(db_.Pipes().PipeRow(pipeCode), QString("Secondary" + branchColumn));
}

QString Availability::GetFinishLabel(const QString& finish) const {
    const QString name = Trim(finish);
    // Galvanized and the default finish get fixed labels whatever their rows say. TakeOverStock
    // uses the label as the name of a pipe column, so a changed label here needs a matching column
    // there.
    if (name == QLatin1String(kGalvanizedFinish))
        return "Glv";
    const Row* row = tables_.Find(cat::Finishes::kTable, cat::Finishes::Finish, name);
    return row && name != QLatin1String(kDefaultFinish) ? row->Trimmed(cat::Finishes::LabelFinish) : "Blk";
}

bool Availability::IsStandardSize(const QString& size) const {
    return tables_.Find(cat::StdSizes::kTable, {cat::StdSizes::Size1, cat::StdSizes::Abbr}, {Trim(size), true});
}

QString Availability::CoveringStdSize(const QString& size) const {
    const QString text = Trim(size);
    if (text.isEmpty() || text == QLatin1String("0"))
        return {};
    const double needed = TextToFloatParsed(text);
    // The rows come in SortOrder, so the match is the smallest fitting size only while that order
    // rises with size. With sizes 2 and 2.5, a needed 2.05 gives 2, because 2.1 exceeds 2.05,
    // while 2.2 gives 2.5.
    for (const Row* standard : tables_.FindAll(cat::StdSizes::kTable, {cat::StdSizes::Abbr}, {true}))
        if (VarToFloatParsed(standard->Get(cat::StdSizes::Size1)) + 0.1 > needed)
            return standard->Trimmed(cat::StdSizes::Size1);
    return text;
}

QString Availability::BranchNameOfCode(const QString& branchCode) const {
    return TrimmedOf(db_.Branches().LocateBranchCode(branchCode), cat::Branches::Name);
}

QString Availability::BranchName(const QString& warehouse) const {
    return TrimmedOf(db_.Branches().LocateBranch(warehouse), cat::Branches::Name);
}

void SetPipeBranchAvailability(const TModDB& db) {
    Connection& file = *db.Files().matl;
    try {
        const StockColumns shops = ShopColumns(db);
        Transaction transaction(file);
        for (Row& pipe : file.ReadTable(cat::Pipe::kTable)) {
            const bool special = pipe[cat::Pipe::Special];
            // Every shop column is written anew, so stock that the items have lost disappears from
            // the pipe. A special pipe is offered at every shop and keeps its finish columns.
            for (const auto& shop : shops)
                pipe.Set(shop, special);
            if (!special)
                TakeOverStock(db, pipe, shops);
            file.Update(cat::Pipe::kTable, pipe);
        }
        transaction.Commit();
        // Until this reload the lookups still answer from the old rows.
        db.Tables().Reload(file, cat::Pipe::kTable);
    } catch (const DatabaseError&) {
        ShowInfo(db.context.prompts, "Please review the Pipe Branch Availablity and correct if needed.",
                 "Problem Setting Pipe");
    }
}

}  // namespace korvel
