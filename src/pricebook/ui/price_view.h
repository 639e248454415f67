// The price-book view: it shows a book, searches it, takes quantities for a job and saves it under a new name.
#pragma once

namespace korvel {

class TModDB;

void ProvidePriceView(const TModDB& db);

}  // namespace korvel
