/*
 * Tells whether the step from the size in previous_ to the next one passes or reaches a checked
 * row of sizeNewPages, so the calls must follow the order of printing.
 */
#include "data/sections/size_breaks.h"

#include <utility>

#include "core/context.h"
#include "core/report_options.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "schema/sorting.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {

bool SizeBreaks::SizeBreakPages(const QString& size) {
    using namespace sorting::SizeNewPages;
    const ReportOptions& options = db_.context.report;
    if (!options.useSizeNewPage || (options.entryOrderOverride && !options.useSizeNewPageOverride))
        return false;

    QString smaller = Trim(std::exchange(previous_, size));
    QString larger = Trim(size);
    if (TextToFloatParsed(smaller) > TextToFloatParsed(larger))
        smaller.swap(larger);

    const Rows& breaks = db_.Files().sizeNewPages.All();
    const Row* row = db_.Files().sizeNewPages.Find(smaller);
    if (!row || smaller == larger)
        return false;
    // The smaller size's own row is stepped over and the larger one's is included: from 2 to 4, or
    // from 4 to 2, a check on 3 or 4 counts and one on 2 does not.
    while (row++ != &breaks.back() && VarToFloatParsed(row->Get(SizeBreak)) <= TextToFloatParsed(larger))
        if ((*row)[Checked])
            return true;
    return false;
}

}  // namespace korvel
