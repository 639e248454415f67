#include "data/worktable/work_table.h"

#include <unordered_set>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "data/mod_db.h"
#include "data/open/install_files.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "schema/job.h"

namespace korvel {
namespace {

// A large job has some hundred thousand rows, so they carry only what the passes and the stick packer use. Most passes
// read only the item, its sizes, length and count, and a few flags: those come first, so that a row read in passing
// costs a few cache lines rather than most of its values. The other texts follow, as a row that goes reads its texts.
constexpr char kWrittenColumns[] =
    "LineID, Abbr, ListNo, Size1, Size2, Size3, Size4, PipeCode, SizeN, EndOp, Inches, Qty, CutRod, IsLoose, Loose, "
    "TempID, NippleAsLoose, IsOrderByFoot, NippleInches, Hanger, Assembly, StockedRod, MatlAbbr, SizePInternal, "
    "PartNo, BrennicPartName, Desc, Finish, BinLoc, ColorCode, Label, SortedLabel, SecType, PipeSizeSort, NoLabor, "
    "NoScrap, FullLengthRod, ATRFtoATR, IsLabor, Labeled, IsCutAbbr, Size2IsPipeLength, OldID, SortOrder, TallyPcs, "
    "IsFabbedNipple, IsGrvNip, IsOutletFab, TypicalLabor, AddFitToID, AddFitFromID, LabelRackID";

bool& Unclaimed(const Context& context) {
    if (context.output.workTableInUse)
        throw Error("Another report is still collecting its data. Please wait until it has finished.");
    return context.output.workTableInUse;
}

std::unique_ptr<Connection> OpenItemFile(const Context& context) {
    const QString path = context.folders.userDataFolder + "ITF.mdb";
    if (!FileExists(path))
        CheckITFFile(context);
    return std::make_unique<Connection>(path, OpenMode::Scratch);
}

LayoutPtr WrittenColumns(Connection& file) {
    const LayoutPtr all = file.TableLayout("Line");
    std::vector<ColumnInfo> columns;
    for (const QString& name : QString(kWrittenColumns).split(", "))
        columns.push_back(all->Columns()[all->IndexOf(name)]);
    return std::make_shared<Layout>(std::move(columns));
}

Connection& ReplaceLines(Connection& file, Rows& rows) {
    Transaction transaction(file);
    file.Execute("DELETE FROM Line");
    file.InsertAll("Line", rows);
    transaction.Commit();
    return file;
}

}  // namespace

WorkTable::WorkTable(const TModDB& data, Connection& job)
    : db(data),
      branch(data.context.job.currentBranchIndex),
      hangerTakeouts(RodTakeoutsOfJob(data, job)),
      inUse_(Unclaimed(data.context), true),
      file_(OpenItemFile(data.context)),
      columns_(WrittenColumns(*file_)) {}

WorkTable::~WorkTable() = default;

Row& WorkTable::Add(const Row& line) {
    Row& row = items.emplace_back(columns_);
    row.Set(Line::LineID, line.Trimmed(Line::LineID));
    row.Set(Line::Qty, line[Line::Qty]);
    return row;
}

void WorkTable::DeleteLoose() {
    std::erase_if(items, [](const Row& row) { return row[Line::IsLoose]; });
}

Connection& WorkTable::Save() {
    return ReplaceLines(*file_, items);
}

Connection& WorkTable::SaveRods() {
    if (!rodFile_) {
        const QString path = db.context.folders.userDataFolder + "RodITF.mdb";
        if (!FileExists(path))
            CopyDatabase(*file_, path);
        rodFile_ = std::make_unique<Connection>(path, OpenMode::Scratch);
    }
    return ReplaceLines(*rodFile_, rods);
}

void RewriteLines(Connection& file, const QString& select, const std::function<void(Rows&)>& change) {
    Transaction transaction(file);
    Rows rows = file.Query(select);
    std::unordered_set<int> gone;
    for (const Row& row : rows)
        gone.insert(row[Line::ID]);
    change(rows);
    for (Row& row : rows) {
        gone.erase(row[Line::ID]);
        file.Update("Line", row);
    }
    for (const int id : gone)
        file.Execute("DELETE FROM Line WHERE ID = ?", {id});
    transaction.Commit();
}

}  // namespace korvel
