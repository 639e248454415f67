// What the material window has to do yet about the edits made in it: carry list numbers, re-sync size codes,
// and tell the rest of the program.
#pragma once

namespace korvel {

struct MaterialMarks {
    bool listNosChanged = false;  ///< A list number changed since the last carry into the side tables.
    bool sizesChanged = false;    ///< The sizes window held back size codes that the items must take.
    bool matlChanged = false;     ///< Publish on leaving the window: the data version and the listings.
    bool reopenMatlDB = false;    ///< The main window reads the catalogue again first.
    bool requeryMatlAll = false;
    /// An item's own value changed, such as its weight: the copies in memory read it again, though the catalogue's
    /// version stays.
    bool itemValueChanged = false;
    int mechTeeKindId = -1;  ///< The kind being renamed, when it is the mechanical tees' kind.
};

}  // namespace korvel
