#include "core/outside_databases.h"

#include "core/context.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

bool IsAvailable(const Context& context, bool allowed, const OutsideDbLocation& location, const char* fileName) {
    if (context.flags.bundlingWindowOpen || !allowed)
        return false;
    return location.useSql ||
           (!location.folder.isEmpty() && FileExists(IncludeTrailingBackslash(location.folder) + fileName));
}

}  // namespace

void SetWarehouseFilters(OutsideDatabases& outside, const QString& warehouse) {
    const auto filter = [&](bool needed, const char* column) {
        return needed ? WarehouseFilter{column, warehouse} : WarehouseFilter{};
    };
    outside.zazAdiziWhse = filter(outside.schedulerLocation.useSql, "Warehouse");
    outside.velmostWhse = filter(outside.velmostLocation.useSql, "Warehouse");
    outside.rezUreWhse = filter(outside.rezUreLocation.useSql && outside.folderLocationsRezUre, "FabWarehouse");
}

bool ZazAdiziAvailable(const Context& context) {
    return IsAvailable(context, context.roles.HasRole(), context.outside.schedulerLocation, "Job.sch");
}

bool VelmostDatabaseAvailable(const Context& context) {
    return IsAvailable(context, context.roles.velmostAllowed, context.outside.velmostLocation, "Velmost.mdb");
}

bool RezUreDatabaseAvailable(const Context& context) {
    return IsAvailable(context, context.roles.rezUreAllowed, context.outside.rezUreLocation, "RezUre.mdb");
}

}  // namespace korvel
