// Changes to the catalogue's table of branches.
#pragma once

namespace korvel {

class DataSet;
class TModDB;

/// Asks for the warehouse code. The branch starts as a satellite, which needs no stock of its own.
void AddBranch(const TModDB& db, DataSet& branches);
/// Asks first.
void DeleteBranch(const TModDB& db, DataSet& branches);
/// Gives each shop that has none yet its own, empty, columns for stock and part numbers.
void ProvideStockColumns(DataSet& branches);

/// Once the editing is over: the program, its open jobs and every user's locations follow the table.
void PublishBranchChanges(const TModDB& db);

enum class BranchKind { Any, Fabrication, Satellite };
void SelectBranches(DataSet& branches, BranchKind kind, bool selected);

}  // namespace korvel
