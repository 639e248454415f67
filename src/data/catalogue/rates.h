// `db.Labor()`: each branch's speeds, labour prices and mark-ups, and the crews of the shop.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

/// An item without a rate, and a branch without columns of its own, give 0.
class Rates : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    double GetPiecePerHour(const QString& listNo, int branch) const;
    /// To the cent: what the customer pays, and what it costs the plant.
    double GetLaborCost(const QString& listNo, int branch) const;
    double GetLaborBase(const QString& listNo, int branch) const;
    double GetClassMarkup(const QString& listNo, int branch) const;
    /// 1 when the scheduler does not know the area or cannot be reached.
    int MenOfArea(const QString& area) const;
};

}  // namespace korvel
