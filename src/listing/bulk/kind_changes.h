// Moving fittings to another kind of iron, which is the suffix of their abbreviation. Each is one command.
#pragma once

#include <span>

#include "listing/structure/bulk_frame.h"

namespace korvel {

struct FittingKind {
    const char* caption;
    const char* code;              ///< The suffix.
    const char* stored;            ///< In the user's settings.
    const char* group;             ///< Of the list numbers.
    const char* names;             ///< As the catalogue spells the kind, between bars.
    const char* lookalike = "xx";  ///< Another kind's suffix that ends in this one.
};
std::span<const FittingKind> FittingKinds();

struct KindChange {
    FittingKind from;
    FittingKind to;
    bool includeLoose = true;
    bool force = false;  ///< Also to an item that the catalogue or the branch lacks.
};

/// By the suffix alone: an abbreviation without the old one simply gains the new one. It never forces.
void ChangeKindBySuffix(JobSession& job, const Scope& scope, const KindChange& change);

struct KindCounts {
    int changed = 0;
    int skipped = 0;

    QString Text() const;
};
/// Only the fittings that the catalogue says are of the old kind.
KindCounts ChangeKindByCatalogue(JobSession& job, const Scope& scope, const KindChange& change);

}  // namespace korvel
