// Cutting long pipe into lengths that can be shipped.
#pragma once

#include <QStringList>
#include <optional>

#include "listing/structure/bulk_frame.h"
#include "listing/structure/cut_plan.h"

namespace korvel {

struct CutOptions {
    double longest = 0;    ///< Inches.
    QString fitting = {};  ///< For each new piece.
    CutLabels labels = CutLabels::Same;
    bool minDistFixed = true;  ///< Otherwise an outlet's clearance goes by its size.
};

/// One command. Each line becomes its own first piece, and every outlet keeps its place on the uncut pipe.
void CutPipe(JobSession& job, const Scope& scope, const CutOptions& options);

/// The inches meant by "21", "10.5" or "10-6". Nothing, after telling the user, when the current line's pipe
/// cannot be cut to that.
std::optional<double> AcceptCutLength(const JobSession& job, const QString& typed);

/// The fittings for an end like the first of `endOp`, as "CPL      : Coupling". No fitting comes first.
QStringList CutFittingChoices(const JobSession& job, const QString& endOp);

}  // namespace korvel
