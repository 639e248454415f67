/*
 * Raises a run of neighbouring size codes by one so that the first of them becomes free. The codes
 * are read and checked before the first write, so a refusal leaves the table untouched. The run is
 * then written inside one catalogue command, which also passes each changed row to SizeChanged.
 */
#include "catalogue/material/size_shift.h"

#include <algorithm>

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/code_changes.h"
#include "catalogue/material/size_codes.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

bool IsNumericCode(const QString& code) {
    return !code.isEmpty() && std::ranges::all_of(code, [](QChar c) { return c.isDigit(); });
}

}  // namespace

ShiftOutcome ShiftSizeCodes(const TModDB& db, const std::vector<int>& shown, int start, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    const auto codeOf = [&](int id) {
        return file.Scalar("SELECT PN FROM Sizes WHERE ID = ?", {id}).ToText().trimmed();
    };
    // A start row that is not in the list changes nothing, yet the outcome is Shifted.
    const auto first = std::ranges::find(shown, start);
    if (first == shown.end())
        return ShiftOutcome::Shifted;
    std::vector<std::pair<int, int>> moved;  // row and its code, from the start row to the row before the gap
    QString code = codeOf(start);
    if (!IsNumericCode(code))
        return ShiftOutcome::NotNumeric;
    moved.emplace_back(start, code.toInt());
    for (auto next = first + 1; next != shown.end(); ++next) {
        const QString nextCode = codeOf(*next);
        if (!IsNumericCode(nextCode))
            return ShiftOutcome::NotNumeric;
        // Relies on `shown` being in code order. The run ends at a jump of more than one: of 10,
        // 11, 12, 20 it holds the first three, which become 11, 12, 13. Equal codes stay in the
        // run and rise together. A code with letters is refused before this test, even right after
        // a gap.
        if (nextCode.toInt() > moved.back().second + 1)
            break;
        moved.emplace_back(*next, nextCode.toInt());
    }
    RunCatalogueCommand(db, marks, [&] {
        // Last first, so that no two rows share a code meanwhile.
        for (auto row = moved.rbegin(); row != moved.rend(); ++row) {
            // "0012" was read as 12, is raised to 13 and padded back to "0013".
            const QString raised = QString::number(row->second + 1).rightJustified(3, '0');
            file.Execute("UPDATE Sizes SET PN = ? WHERE ID = ?", {StoredSizeCode(raised), row->first});
            SizeChanged(db, row->first, marks);
        }
        db.Tables().NoteChanged(ColumnName("Sizes"));
    });
    return ShiftOutcome::Shifted;
}

}  // namespace korvel
