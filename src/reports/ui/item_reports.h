// The item reports of the hub, printed from the rows that their rules gathered.
#pragma once

#include "platform/report/report.h"
#include "reports/hub/packing_slip.h"

namespace korvel {

class ReportedJob;
class TModDB;
struct PricedItems;
struct WeightReportData;

/// The arguments must outlive the definition.
ReportDefinition WeightReport(const TModDB& db, const WeightReportData& data);
/// `jobPath` is named on a separate page of non-stock material.
ReportDefinition ShippingListReport(const TModDB& db, const PackingSlipData& data, const QString& jobPath,
                                    ShippingList list);
ReportDefinition PricedItemization(const TModDB& db, const PricedItems& items, const QString& jobPath, bool noPrices);

/// Each gathers the job's rows and publishes the PDF beside the job, opening it only when it is whole.
/// Failures are told to the user.
void RunWeightReport(const ReportedJob& job);
void RunPackingSlip(const ReportedJob& job);
void RunBranchCodesReport(const ReportedJob& job);
/// After the choice of a price book and the pricing options.
void RunPricedItemization(const ReportedJob& job);

/// Offers the weight report to the tallies of the labels window, which print it within their own pages.
void ProvideWeightPages(const TModDB& db);

}  // namespace korvel
