// `db.WeldOutlets()`: the fitting, the labour and the availability of an outlet, and the labour of pipe ends.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

class Row;
struct NapOutlet;

/// "P" gives "POL", "H" gives "HD". Only the six one-letter names change.
QString OutletTypeSuffix(const QString& outlet);

/// An outlet as a job describes it.
struct OutletKey {
    QString outlet;  ///< As typed: "P", "MT".
    QString sizeP = {};
    QString size = {};
    QString finish = {};
};

struct OutletLaborOptions {
    bool plasTac = false;
    bool typical = false;
};

struct OutletLabor {
    QString labor = {};  ///< The labour family; empty when there is none.
    bool typicalUsed = false;
    QString problem = {};  ///< When the branch does not offer the outlet: the line for the quote export's error log.
};

class OutletLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The first Outlets row of exactly this name that the branch offers, or nullptr.
    const Row* OfferedOutlet(const QString& name, int branch) const;

    /// The family under which the current branch reports and prices the outlet.
    QString GetOutletReportAbbr(const OutletKey& key) const;
    /// The current branch's outlet that is made of this family; else the argument.
    QString OutletTypeOfAbbr(const QString& abbr) const;
    bool IsMechTeeOutlet(const QString& outlet) const;
    /// The outlet's own size when the catalogue names no hole.
    QString MechTeeHole(const QString& sizeP, const QString& size) const;
    /// A job's outlet as the welder's code takes it, with the tee's hole on this pipe.
    NapOutlet NapOutletOf(const Row& outlet, const QString& position, bool swapSides) const;
    /// The second size of the outlet's item: for a mechanical tee, the hole.
    QString OutletDescPart(const OutletKey& key) const;
    OutletLabor GetOutletLabor(const OutletKey& key, OutletLaborOptions options, int branch) const;

    /// A satellite is offered everything by the first, and what the first shop offers by the second.
    bool WeldOutletAvailableAtBranch(const QString& outlet, int branch) const;
    bool WeldOutletAvailable(const QString& outlet, int branch) const;
    bool WeldOutletSOFallowed(const QString& outlet, int branch) const;
    /// By the fitting's family.
    bool OutletAvailableAtBranch(const QString& abbr, int branch) const;
    /// These two pass while a size is still missing, and take a black item for a galvanized one.
    bool OutletUsableAtBranch(const OutletKey& key, int branch) const;
    bool OutletItemExists(const OutletKey& key) const;
    /// The outlet meant by a name, an abbreviation or the start of one; else the trimmed text.
    QString OutletNameAtBranch(const QString& typed, int branch) const;
    /// For an outlet that the branch does not offer, the first of its group that it does.
    QString WeldOutletGroupList(const QString& outlet, int branch) const;

    QString GetEndOpReport(const QString& endOp) const;
    /// The labour family, in its thin-wall form when both the current branch and the pipe call for it.
    QString GetEndOpTW(const QString& endOp, const QString& pipeCode) const;
    QString GetOperationTW(const QString& operation, const QString& pipeCode) const;

private:
    QString FittingOfOutlet(const QString& name, bool mechTee) const;
    QString GroupOfOutlet(const QString& name) const;
};

}  // namespace korvel
