// The hangers of a job in the work table, and their rod as single pieces counted into stock lengths.
#pragma once

namespace korvel {

class Connection;
class WorkTable;

/// Whether the assemblies that are neither hangers nor on a pipe are added too, or left to `AddAssemblyMaterial`.
enum class OtherAssemblies { Add, Leave };

/// Adds the hangers, then turns all the table's cut rod into `table.rods`. Each item of a rod's list number
/// gets the number of stock rods as its `TallyPcs`.
void PopulateHangerITF(WorkTable& table, Connection& job, OtherAssemblies others);
/// The same for an output that lists the job's loose material after it. Where the job's header ships the hanger
/// assemblies loose, they come with that material, so they are not gathered here as well.
void PopulateShopHangerITF(WorkTable& table, Connection& job);

/// For the rod tally: makes one row of the pieces of each length, and adds the ready-cut rods.
void ConsolidateRods(WorkTable& table);

}  // namespace korvel
