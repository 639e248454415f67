/*
 * Sorts pipe sizes into the groups between the marked breaks, and builds the group limits and
 * their captions from the table of sizes.
 */
#include "data/cutting/size_groups.h"

#include "core/context.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "tessellib/values.h"

namespace korvel {

int SizeGroups::IsSizeBreak(const Value& size) const {
    // With starts of 0, 2 and 4, size 3 falls below 4 but not below 2, so it is in group 1. A size
    // equal to a start belongs to that group.
    const auto inches = static_cast<float>(VarToFloatParsed(size));
    int group = Count();
    while (group > 0 && inches < starts[group])
        --group;
    return group;
}

SizeGroups SizeBreakCaption(const TModDB& db) {
    SizeGroups groups;
    QString from;
    QString previous;
    for (const Row& row : db.Files().sizeNewPages.All()) {
        const Value& size = row.Get("SizeBreak");
        const QString nominal = DecimalSizeToNominal(size, db.context.report.fracOver1);
        if (from.isEmpty())
            from = nominal;
        // A break closes the group before it, so its caption ends with the previous size.
        if (row.Get("Checked").ToBool()) {
            groups.starts.push_back(static_cast<float>(VarToFloatParsed(size)));
            groups.captions << from + " to " + previous;
            from = nominal;
        }
        previous = nominal;
    }
    if (groups.Count() > 0)
        groups.captions << from + " and larger";
    return groups;
}

}  // namespace korvel
