// The copy of the options that each job carries, so that it prints and behaves the same on another computer.
// A job whose tables are older than the program never stops the user: saves skip, and loads answer false.
#pragma once

namespace korvel {

class Connection;
struct Context;

/// `sorting` is the user's sorting database, whose orderings and size breaks go into the job as well.
void SaveReportOptions(const Context& context, Connection& job, Connection& sorting);

/// Makes the job's report options the user's own, and puts them in force.
bool LoadReportOptions(const Context& context, Connection& job, Connection& sorting);

/// `abbrAltOpen` tells whether an external file of alternate abbreviations is open.
void SaveListingOptions(const Context& context, Connection& job, bool abbrAltOpen);

/// Puts the job's listing options into the settings, for the listing to read again.
bool LoadListingOptions(const Context& context, Connection& job);

/// Whether the job was last listed with alternate abbreviations; failing a record, whether they are in use now.
/// Despite its name it writes nothing.
bool SaveAbbrAltOption(const Context& context, Connection& job, bool abbrAltOpen);

}  // namespace korvel
