// A job's problem flags and header options, on their way to and from `context.job`.
#pragma once

namespace korvel {

class Connection;
struct Context;

/// With `reset` the problem flags start clear, since the lines are about to be checked again.
/// A header without a weld size is given the usual one.
void ReadHeaderFlags(const Context& context, Connection& job, bool reset);
/// Stores the problem flags as they now stand. Errors are ignored.
void ClearHeaderBadFlags(const Context& context, Connection& job);

}  // namespace korvel
