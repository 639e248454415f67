// One user command over the catalogue: one transaction, after which the copies in memory read what changed.
#pragma once

#include "catalogue/material/material_marks.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"

namespace korvel {

/// On failure nothing is written and the marks are as they were, so that the same command can run again. The
/// tables it counted as changed are read again by the next refresh after one that succeeds.
template <class Work>
auto RunCatalogueCommand(const TModDB& db, MaterialMarks& marks, Work&& work) {
    Connection& file = *db.Files().matl;
    const bool outermost = !file.InTransaction();
    const MaterialMarks before = marks;
    try {
        Transaction transaction(file);
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            transaction.Commit();
            if (outermost)
                RefreshCatalogue(db);
        } else {
            auto result = work();
            transaction.Commit();
            if (outermost)
                RefreshCatalogue(db);
            return result;
        }
    } catch (...) {
        marks = before;
        throw;
    }
}

}  // namespace korvel
