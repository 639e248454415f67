/*
 * Rebuilds a database file in place while a progress notice shows, and turns any error on the way
 * into false.
 */
#include "data/open/repair.h"

#include "core/context.h"
#include "core/run_flags.h"
#include "data/open/own_file.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"

namespace korvel {

bool RepairDatabase(const Context& context, const QString& path) {
    const Scoped batch(context.flags.inBatchOperation, true);
    const ProgressScope notice(context.progress, "Repairing file");
    context.progress.SetStatus("File compacting . .");
    try {
        ConvertIfAccess(context.prompts, path);
        // Rebuilding has to write, so the read-only mark must be gone by then.
        ClearReadOnly(path);
        RebuildDatabase(path);
    } catch (const Error&) {
        return false;
    }
    // An interrupted repair of an older version left its copy here.
    if (const QString leftOver = path.chopped(3) + "FIX"; !IsSameFile(leftOver, path))
        DeleteFile(leftOver);
    // Reached only when the rebuild has succeeded.
    return true;
}

}  // namespace korvel
