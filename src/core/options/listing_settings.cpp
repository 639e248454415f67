/*
 * Maps the listing options to their stored names and moves them between a ListingOptions and a
 * section store. Rows describes each option once for both directions, so an option needs a row
 * there to be read and written. Reading starts from the defaults and then adjusts two values;
 * writing also stores the custom legend.
 */
#include "core/options/listing_settings.h"

#include "core/colors.h"
#include "core/context.h"
#include "core/program_info.h"

namespace korvel {
namespace {

/// The job's column is named like the setting.
Option InJob(const char* name, decltype(Option::member) member, unsigned rules = 0) {
    return {name, member, {kJobListingOptions, name, rules}};
}

// Each row points into `o`, so the table may be used only while that object lives. ListingHeight
// and HoverShowNote go without InJob and so name no column in a job.
std::vector<Option> Rows(ListingOptions& o) {
    return {
        {"ListingHeight", &o.listingHeight},
        InJob("OptionsSizeDrop", &o.optionsSizeDrop),
        InJob("OptionsJumptoDescription", &o.optionsJumptoDescription),
        InJob("OptionsJumptoLabel", &o.optionsJumptoLabel),
        InJob("Limitmaterial", &o.limitmaterial),
        InJob("CopyIncludesWeldOutletsOnPipe", &o.copyIncludesWeldOutletsOnPipe),
        InJob("UseCurrentOutlet", &o.useCurrentOutlet),
        InJob("OptionsCreatePipeGroup", &o.optionsCreatePipeGroup),
        InJob("MaxLinesInPipeGroup", &o.maxLinesInPipeGroup),
        InJob("OptionsWarnTToutlets", &o.optionsWarnTToutlets),
        InJob("OptionsStandardizedHotkeys", &o.optionsStandardizedHotkeys),
        InJob("Showsizesfor10key", &o.showsizesfor10key, kFromMemory),
        InJob("OptionsShowOrienColumn", &o.optionsShowOrienColumn),
        InJob("OptionsShowMerrowNumberColumn", &o.optionsShowMerrowNumberColumn),
        InJob("OptionsShowBrennicNumberColumn", &o.optionsShowBrennicNumberColumn),
        InJob("ShowTechSpecLinkColor", &o.showTechSpecLinkColor),
        {"HoverShowNote", &o.hoverShowNote},
        InJob("OptionsFittingFinishtoPipeFinish", &o.optionsFittingFinishtoPipeFinish),
        InJob("FastWeldEntryChkd", &o.fastWeldEntryChkd),
        InJob("AllowOutletsZeroLength", &o.allowOutletsZeroLength),
        InJob("CarryPhantomAbbr", &o.carryPhantomAbbr),
        InJob("OptionsLengthCC", &o.optionsLengthCC, kOnUnlessStored),
        InJob("AutoLine", &o.autoLine),
        InJob("Copymaterialonadd", &o.copymaterialonadd),
        InJob("QtyDefault", &o.qtyDefault),
    };
}

}  // namespace

OptionTable ListingOptionTable(ListingOptions& options) {
    return {"Listing", Rows(options)};
}

ListingOptions ReadListingOptions(const Context& context, const SectionStore& store) {
    ListingOptions options;
    // Set before Read, which uses a member's present value as the default; a stored value still
    // wins.
    options.optionsShowOrienColumn = context.program.PellmarTitle();
    ListingOptionTable(options).Read(store);
    options.showsizesfor10key = context.listing.showsizesfor10key;
    // A stored 0 or -5 becomes 15, while a missing value keeps the default of 20 from
    // ListingOptions.
    if (options.maxLinesInPipeGroup <= 0)
        options.maxLinesInPipeGroup = kLinesWhenUnset;
    return options;
}

// Takes its own copy of the options because the table needs pointers to members that can be
// changed.
void WriteListingOptions(const Context& context, ListingOptions options, SectionStore& store) {
    ListingOptionTable(options).Write(store);
    WriteCustomLegend(store, context.colors);
}

}  // namespace korvel
