// Which unit the user last typed in. An editor raises a flag; the next check that uses it, at whichever
// level, derives the other unit and lowers it.
#pragma once

namespace korvel {

struct OneShotFlags {
    bool lengthEdited = false;
    bool metricLengthEdited = false;
    bool sizePEdited = false;  ///< Any size of a line or outlet.
    bool metSizePEdited = false;
    bool outletSizeEdited = false;  ///< A pipe group's default sizes.
    bool metOutletSizeEdited = false;
};

}  // namespace korvel
