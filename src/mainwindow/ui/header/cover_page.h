// What follows the header report when it is the cover page of another.
#pragma once

namespace korvel {

class Report;
struct BundleTotals;
struct Context;

void PrintBundleTotals(const Context& context, Report& report, const BundleTotals& totals);
/// Boxes in which the shop signs the job off by hand.
void PrintPaperworkBoxes(Report& report);

}  // namespace korvel
