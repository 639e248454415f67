// The pricing options that go with the choice of a price book: who may see which, and how they bear on each other.
#pragma once

#include "core/requests/select_file.h"

namespace korvel {

struct Context;

class PriceOptions {
public:
    /// What the user has ticked and typed.
    struct Entries {
        bool laborBurden = false;
        bool laborTable = false;
        bool laborOnly = false;
        bool priceGroup = false;
        bool costPrice = false;
        bool typicalWelds = false;
        QString materialFactor;
        QString burdenFactor;
        QString laborTableFactor;
    };

    PriceOptions(const Context& context, const PriceBookOffer& offer);

    bool OffersLabor() const { return allowed_ && !offer_.priceNoLabor; }
    bool OffersBurden() const { return OffersLabor() && burdenAllowed_; }
    bool OffersMaterialFactor() const { return allowed_ && !LaborOnly(); }
    bool OffersCostPrice() const { return costsAllowed_ && LaborOnly() && entries.laborTable && !UsesBurden(); }
    bool OffersTypicalWelds() const { return typicalAllowed_; }

    bool UsesBurden() const { return entries.laborBurden && OffersBurden(); }
    bool UsesTable() const { return entries.laborTable && OffersLabor(); }
    bool LaborOnly() const { return entries.laborOnly && OffersLabor(); }
    /// The two ways of pricing labour can only be set side by side without material.
    bool ForcesLaborOnly() const { return UsesBurden() && UsesTable(); }
    bool NeedsPriceBook() const { return !(LaborOnly() && (entries.laborBurden || entries.laborTable)); }

    /// To be called after the user changed `entries`.
    void UpdateLaborOptions();
    /// Makes the entries the program's `PriceChoice`. "No Prices" leaves the material factor as it was.
    void Store(const QString& folder, const QString& fileName, Answer answer) const;

    Entries entries;

private:
    void SetupPriceBookOptions();
    void SaveLaborBasis() const;

    const Context& context_;
    PriceBookOffer offer_;
    bool allowed_ = false;
    bool burdenAllowed_ = false;
    bool costsAllowed_ = false;
    bool typicalAllowed_;
};

}  // namespace korvel
