/*
 * Walks the rows by position and moves the cursor only once the outcome is known.
 */
#include "tessellib/locate.h"

#include "tessellib/values.h"

namespace korvel {

bool LocateInDataSet(DataSet& dataSet, ColumnName column, const Value& value, Qt::CaseSensitivity sensitivity) {
    dataSet.Post();
    const QString wanted = VarToStrTrim(value);
    for (int position = 0; position < dataSet.RecordCount(); ++position) {
        if (VarToStrTrim(dataSet.RowAt(position).Get(column)).compare(wanted, sensitivity) == 0) {
            dataSet.MoveTo(position);
            return true;
        }
    }
    // Last alone would stay on the final row, which could pass for a match; Next steps beyond it.
    dataSet.Last();
    dataSet.Next();
    return false;
}

}  // namespace korvel
