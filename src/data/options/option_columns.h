// Copies the rows of an option table between the user's settings and the one row of a job's table.
#pragma once

#include "core/options/option_table.h"
#include "platform/db/row.h"

namespace korvel {

struct Context;

/// Sets the columns of `row`, which is of the job's table `jobTable`; those that it lacks are passed over.
/// An option that is not stored takes the value that `options` points at.
void FillOptionColumns(const Context& context, const OptionTable& options, const QString& jobTable, Row& row);

/// Writes the columns into the settings. False when one had to be passed over, being missing or making no sense.
bool RestoreOptionColumns(const Context& context, const OptionTable& options, const QString& jobTable, const Row& row);

}  // namespace korvel
