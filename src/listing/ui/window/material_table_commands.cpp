#include "listing/ui/window/material_table_commands.h"

#include "core/context.h"
#include "core/requests/material_table.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/open/material_settings.h"
#include "listing/ui/window/entry_controls.h"
#include "schema/job.h"

namespace korvel {
namespace {

ItemKey FocusedItem(const Listing& listing) {
    const JobSession& job = listing.job;
    const ItemKey item = ItemKey::Of(job.lines.Current()).Trimmed();
    const std::vector<RowId> outlets = job.OutletsOf(job.lines[Line::ID]);
    if (item.abbr != job.db.Material().noFittingAbbr || outlets.empty())
        return item;
    const bool onOutlet = listing.grid.FocusedLevel() == GridLevel::Outlets;
    const Row& outlet = onOutlet ? job.outlets.Current() : *job.outlets.RowById(outlets.front());
    return item.WithAbbr(job.db.WeldOutlets().GetOutletReportAbbr(
        {outlet[Outlets::Outlet], job.lines[Line::SizeP], outlet[Outlets::Size], outlet[Outlets::Finish]}));
}

}  // namespace

bool OffersMaterialTable(const Listing& listing) {
    return listing.context.windows.Offers<OpenMaterialTable>();
}

void ShowMaterialTable(Listing& listing) {
    if (!OffersMaterialTable(listing))
        return;
    const ItemKey item = FocusedItem(listing);
    listing.context.flags.activeListingIndex = listing.opening.index;
    listing.context.windows.Open(OpenMaterialTable{.listingIndex = listing.opening.index,
                                                   .warehouse = listing.job.header[JobHeader::Warehouse],
                                                   .abbr = item.abbr,
                                                   .size1 = item.size1,
                                                   .size2 = item.size2,
                                                   .size3 = item.size3,
                                                   .size4 = item.size4,
                                                   .finish = item.finish});
}

void AddLineFromMaterialTable(Listing& listing, const MessageArgs& args) {
    const Row* item = listing.job.db.ListNos().ItemRow(args.text);
    if (!item)
        return;
    LineEntry entry = listing.controls.NextLine();
    entry.qty = static_cast<int>(args.first);
    entry.fromBranchTable = BranchTableItem{ItemKey::Of(*item), entry.qty, args.second == 1};
    AddLine(listing.job, entry);
}

}  // namespace korvel
