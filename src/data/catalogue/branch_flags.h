// `db.BranchFlags()`: the ways in which one shop works differently from another.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

/// Each takes a warehouse code, not a branch index. An unknown code gives false.
class BranchFlagLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    bool BranchOCTMcombined(const QString& warehouse) const;
    bool BranchUseNIPG(const QString& warehouse) const;
    bool BranchMinWeld6(const QString& warehouse) const;
    bool BranchIgnoreSOFonBevolet(const QString& warehouse) const;
    /// Never for a national account.
    bool BranchOCTM2(const QString& warehouse, const QString& customerId) const;
};

}  // namespace korvel
