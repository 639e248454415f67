// The window "Burden": each branch's burden rates and labour multiplier, its category and whether the pricing
// program leaves its burden out, with a report of the list as a PDF or a workbook.
#pragma once

namespace korvel {

class TModDB;

/// For `EditBurdenRates`.
void ProvideBurdenWindow(const TModDB& db);

}  // namespace korvel
