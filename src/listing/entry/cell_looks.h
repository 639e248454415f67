// What the colour of a cell says about its row. Nothing is checked here: only stored flags are read.
#pragma once

#include <optional>

#include "listing/entry/cell_edits.h"

namespace korvel {

class Row;

enum class Look {
    // Kinds of row.
    PipeGroup,
    LooseRow,
    MadeonRow,
    WeldRow,
    LaborRow,
    AddFitToID,
    // The user's place.
    FocusedRow,
    Selected,
    SelectedBad,
    // Problems.
    BadCell,
    OtherBadCell,
    BadBranch,
    BadOutlets,
    BadOutletsClose,
    WarnCell,
    ShortCell,
    // Remarks.
    Note,
    Marked,
    TechSpecCell,
    PhantomCell,
    ExcludeChargesCell,
    HandTightCell,
};

enum class CellFocus { None, InRow, OnCell, Editing };

/// Nothing leaves the cell the colour of its band.
std::optional<Look> LookOfCell(const JobSession& job, const Row& group, GroupColumn column, CellFocus focus);
std::optional<Look> LookOfCell(const JobSession& job, const Row& line, LineColumn column, CellFocus focus);
std::optional<Look> LookOfCell(const JobSession& job, const Row& outlet, OutletColumn column, CellFocus focus);

}  // namespace korvel
