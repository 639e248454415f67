// The changes that make the sample job look like one saved by an older program.
#pragma once

namespace korvel {

/// Gaps in every ID, a plug combined onto A6's elbow, and an outlet whose line is gone.
inline constexpr char kAgedJob[] =
    "UPDATE System SET UpdateVersion = 16000;"
    "UPDATE PipeGroup SET ID = ID * 3 + 100; UPDATE Outlets SET LineID = LineID * 7 + 1000;"
    "UPDATE Line SET ID = ID * 7 + 1000, PipeID = PipeID * 3 + 100;"
    "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, Abbr, Size1, AddFitToID) "
    "SELECT 5000, PipeID, SortOrder, Qty, 'Plug', 'PLUGC', '.5', ID FROM Line WHERE Label = 'A6';"
    "UPDATE Line SET AddFitFromID = 5000 WHERE Label = 'A6';"
    "INSERT INTO Outlets (LineID, SortOrder, Outlet) VALUES (3, 1, 'Orphan');";

}  // namespace korvel
