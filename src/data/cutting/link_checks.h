// Before anything is printed: making a job's lines agree with their pipe groups and outlets.
#pragma once

namespace korvel {

class DataSet;
class TModDB;

/// Gives each line its group's pipe, colour and finish, and deletes the lines whose group is gone.
/// Neither of these two runs the dataset's post handlers; an error ends them silently.
void LabelAbbrMismatch(const TModDB& db, DataSet& lines, const DataSet& groups);
/// A line is welded when it has outlets, or shares its piece with a fitting that is welded at both ends.
void RelinkAddFit(const TModDB& db, DataSet& lines, const DataSet& outlets);

/// Requeries. True when a line still lacks its internal sizes; the cursor is left on it.
bool CheckLineSizes(DataSet& lines);

}  // namespace korvel
