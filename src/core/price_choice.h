// The price book and the pricing options that the user chose last. Priced reports and exports follow them.
#pragma once

#include <QString>

namespace korvel {

struct PriceChoice {
    QString priceBookFolder;
    QString priceBookFileName;  ///< Empty when labour-only prices need no book.

    bool priceLaborOnly = false;
    bool priceIncludeCost = false;
    bool priceTypicalWelds = false;
    bool priceUseBurden = false;
    bool priceUseLaborTable = false;
    bool priceTotalOnly = false;

    double priceMaterialFactor = 1;
    float priceBurdenFactor = 1;
    float priceLaborTableFactor = 1;
};

}  // namespace korvel
