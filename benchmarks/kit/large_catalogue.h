// The catalogue of a company with thirty branches, grown from the shipped one so that its items still work.
#pragma once

#include <QString>

namespace korvel {

struct Shop;

inline constexpr int kLargeCatalogueItems = 30'000;
inline constexpr int kLargeCatalogueBranches = 30;

/// Changes the catalogue file. Extra items are copies of the shipped families under new abbreviations.
/// For fewer items than are shipped, the rarer kinds of threaded fitting go first; cast iron and ductile go last.
void GrowCatalogue(const QString& path, int items);

/// The same for a shop, which then reads it: `UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));`
void UseLargeCatalogue(Shop& shop, int items = kLargeCatalogueItems);

/// The same, with the shop's user an administrator, as the catalogue's editors need.
void UseLargeCatalogueAsAdmin(Shop& shop, int items = kLargeCatalogueItems);

}  // namespace korvel
