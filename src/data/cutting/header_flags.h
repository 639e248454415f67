// A job's problem flags and header options, on their way to and from `context.job`.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class Row;
struct Context;

/// The job's main size as its header gives it: pipe of this size and larger is main pipe. The usual one when the
/// header has none.
QString WeldSizeOfHeader(const Row& header);

/// With `reset` the problem flags start clear, since the lines are about to be checked again.
/// A header without a weld size is given the usual one.
void ReadHeaderFlags(const Context& context, Connection& job, bool reset);
/// Stores the problem flags as they now stand. Errors are ignored.
void ClearHeaderBadFlags(const Context& context, Connection& job);

}  // namespace korvel
