// Which price book the price-book view shows, and the listing takes its quantities from.
#pragma once

#include <QString>

namespace korvel {

struct Context;

inline constexpr char kDefaultPriceBook[] = "Defprices.prb";

QString CurrentPriceBook(const Context& context);
void SetCurrentPriceBook(const Context& context, const QString& path);

}  // namespace korvel
