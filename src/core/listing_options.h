// The listing window's on/off options. "core/options/listing_settings.h" loads and saves them.
#pragma once

namespace korvel {

struct ListingOptions {
    int listingHeight = 0;  ///< 0 until a listing has stored its own.
    bool optionsSizeDrop = true;
    bool optionsJumptoDescription = true;
    bool optionsJumptoLabel = true;
    bool limitmaterial = true;  ///< Only material that the branch stocks is offered.
    bool copyIncludesWeldOutletsOnPipe = true;
    bool useCurrentOutlet = true;
    bool optionsCreatePipeGroup = true;
    int maxLinesInPipeGroup = 20;
    bool optionsWarnTToutlets = false;
    bool optionsStandardizedHotkeys = false;
    bool showsizesfor10key = true;
    bool optionsShowOrienColumn = false;
    bool optionsShowMerrowNumberColumn = false;
    bool optionsShowBrennicNumberColumn = false;
    bool showTechSpecLinkColor = true;
    bool hoverShowNote = false;
    bool optionsFittingFinishtoPipeFinish = false;
    bool fastWeldEntryChkd = false;
    bool allowOutletsZeroLength = false;
    bool carryPhantomAbbr = true;
    bool optionsLengthCC = false;  ///< Lengths are entered centre to centre.
    bool autoLine = false;         ///< Labels count up by themselves.
    bool copymaterialonadd = false;
    int qtyDefault = 1;

    bool operator==(const ListingOptions&) const = default;
};

}  // namespace korvel
