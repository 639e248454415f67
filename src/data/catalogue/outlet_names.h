// `db.OutletNames()`: the name and the printed abbreviation of a weld outlet at the current job's branch.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

class BranchOutletNames : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The outlet itself, unless the branch does not offer it and names another in its place.
    QString GetMappedWeldOutlet(const QString& outlet) const;
    QString GetWeldOutletReportAbbr(const QString& outlet, const QString& pipeSize, const QString& outletSize,
                                    const QString& finish) const;
    /// Whether some outlet is made of this family.
    bool WeldOutletExists(const QString& abbr) const;
};

}  // namespace korvel
