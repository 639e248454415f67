/*
 * Keeps track of what is left of the current stock length and counts cuts and lengths; lengthFeet
 * must be set before Refill.
 */
#include "labels/zpl/stock_account.h"

#include "core/report_options.h"

namespace korvel {

void StockAccount::Refill() {
    remaining_ = FullLength();
}

void StockAccount::StartLength() {
    Refill();
    pipeCutCount = 0;
    ++pipeLengthCount;
}

bool StockAccount::FitsWithRest(double inches) const {
    return inches < remaining_ - (report_.fabTolerance + 0.02);
}

void StockAccount::Take(double inches) {
    remaining_ = static_cast<float>(remaining_ - inches);
    remaining_ -= report_.fabCutWidth;
}

Cut StockAccount::CountCut(double inches) {
    // With 21 feet of stock, a piece of 251.99 inches or more is a whole length and raises no
    // count. CountCut belongs after Take, since it tests what is left.
    if (inches >= lengthFeet * 12 - 0.01)
        return Cut::FullLength;
    ++pipeCutCount;
    if (remaining_ < 0.1)
        return Cut::Rest;
    ++totalCuts;
    return Cut::Sawn;
}

// The thousandth lets a piece of exactly the stock length fit.
float StockAccount::FullLength() const {
    return static_cast<float>(lengthFeet * 12 + 0.001 + report_.fabTolerance);
}

}  // namespace korvel
