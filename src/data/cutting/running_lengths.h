// Where each outlet lies, measured from the start of its pipe, as labels and the fabrication report print it.
#pragma once

namespace korvel {

class DataSet;
class Row;
struct Context;

/// `outlets` holds the line's own, in order of position. When they cannot be stored, none is changed and the
/// user is told.
void CalcRunningLengths(const Context& context, const Row& line, DataSet& outlets);

}  // namespace korvel
