// `db.Available()`: what each branch stocks.
#pragma once

#include <QString>

#include "data/mod_db.h"
#include "platform/db/column.h"

namespace korvel {

/// A satellite, which has no stock of its own, may use everything.
class Availability : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The column of Matl, Pipe and Outlets that says whether the branch offers a row; for a satellite, the first
    /// shop's.
    Column<bool> StockColumn(int branch) const;

    /// Judges the item that the branch ships for this one. These four pass when a key is empty.
    bool ListNoAvailableAtBranch(const QString& listNo, int branch) const;
    bool ItemUsableAtBranch(const QString& size1, const QString& abbr, const QString& finish, int branch) const;
    bool AbbrAvailableAtBranch(const QString& abbr, int branch) const;
    bool AbbrFinishAtBranch(const QString& abbr, const QString& finish, int branch) const;
    /// False for an empty abbreviation.
    bool FindMatlAbbrSizesBranch(const QString& abbr, const QString& size1, const QString& size2, int branch) const;

    /// Whether the pipe may be used: it is stocked in that finish, or it is a special one.
    bool IsSpecialPipe(const QString& pipeCode, const QString& finish, int branch) const;
    /// The pipe that the branch with this column uses for the sizes it lacks.
    QString GetSecondaryPipe(const QString& pipeCode, const QString& branchColumn) const;
    /// "Blk" also for an unknown finish.
    QString GetFinishLabel(const QString& finish) const;

    bool IsStandardSize(const QString& size) const;
    /// The first standard size that is no more than a tenth too small; else the size itself.
    QString CoveringStdSize(const QString& size) const;

    /// By the two-digit branch code, and by the warehouse code.
    QString BranchNameOfCode(const QString& branchCode) const;
    QString BranchName(const QString& warehouse) const;
};

/// Works out the finishes and branches of every pipe from its items in the file, and reloads the pipes.
/// A failure changes nothing, and is shown to the user.
void SetPipeBranchAvailability(const TModDB& db);

}  // namespace korvel
