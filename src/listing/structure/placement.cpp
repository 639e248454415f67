/*
 * Works out SortOrder values for new rows and shifts the rows behind them. The column is named
 * through Line for the groups as well, so the same helpers serve both datasets.
 */
#include "listing/structure/placement.h"

#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {

void ShiftSortOrders(DataSet& rows, int from, int step) {
    rows.Shift(Line::SortOrder, from, step);
}

int MakeRoomAfter(DataSet& rows, const Row& row) {
    // The place is read before the shift: after a row at 4 it is 5, and rows at 5 and 6 become 6
    // and 7.
    const int place = RoundToInt(row[Line::SortOrder] + 1.0);
    ShiftSortOrders(rows, place, 1);
    return place;
}

int NextSortOrder(const DataSet& rows) {
    // Starting from 0 gives the first row of an empty dataset place 1.
    int highest = 0;
    for (int position = 0; position < rows.RecordCount(); ++position)
        highest = std::max(highest, rows.RowAt(position)[Line::SortOrder]);
    return RoundToInt(highest + 1.0);
}

void ShiftOutletsAfter(JobSession& job, int lineId, int sortOrder, int step) {
    for (const RowId id : job.OutletsOf(lineId)) {
        if (const qint64 place = (*job.outlets.RowById(id))[Outlets::SortOrder]; place > sortOrder)
            job.outlets.Update(id, [&](Row& outlet) { outlet.Set(Outlets::SortOrder, place + step); });
    }
}

void ShowNewRow(JobSession& job, GridLevel level) {
    if (!job.Marks().batchUpdate)
        job.View().FocusNewRow(level);
}

}  // namespace korvel
