// The groups of controls that the small change dialogs and "Global Changes" have in common.
#pragma once

#include "listing/bulk/kind_changes.h"
#include "listing/bulk/outlet_changes.h"
#include "platform/ui/layouts.h"

class QComboBox;

namespace korvel {

class RadioGroup;
class RememberedChoices;

/// "Change Kind" and "Change Kind To", each with the first `count` of the `FittingKinds`.
struct KindControls {
    KindControls(RememberedChoices& remembered, int count);
    KindChange Chosen(bool includeLoose, bool force = false) const;

    RadioGroup* const from;
    RadioGroup* const to;
};

struct OutletControls {
    OutletControls(const JobSession& job, RememberedChoices& remembered, const QString& sizesTitle, int sizeColumns);
    /// Selects the first of `codes` that the job has.
    void FillOutletTypeLists(const JobSession& job, const QStringList& codes) const;
    LayoutItem Types() const;
    OutletChange Chosen(bool inStockOnly = false) const;

    QComboBox* const from;
    QComboBox* const to;
    RadioGroup* const sizes;
};

struct OutletSizeControls {
    /// With `holesForAll`, the type "All" offers the sizes of holes too.
    OutletSizeControls(const JobSession& job, RememberedChoices& remembered, const char* typeName, bool holesForAll);
    LayoutItem Arranged() const;
    OutletSizeChange Chosen() const;

    QComboBox* const type;
    QComboBox* const pipeSize;
    QComboBox* const from;
    QComboBox* const to;
};

/// Gives a list other entries, and keeps its choice if that is still among them.
void Refill(QComboBox& combo, const QStringList& items);

}  // namespace korvel
