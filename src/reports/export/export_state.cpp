/*
 * Decides whether a job's quote may be exported and supplies choices for the export window.
 * CheckBranchAvailability looks up the job's lines, outlets and pipe groups for one warehouse and
 * leaves its findings in JobBadFlags; JudgeExport then turns those flags, the customer and the
 * caption from ImproperDateField into one blocked state with one status text. JudgeExport looks
 * nothing up itself, so the flags must be refreshed first when the warehouse or the chosen halves
 * change.
 */
#include "reports/export/export_state.h"

#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/system/section_store.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Only lines of a half that goes can fail the check: with fab set and loose clear, an unavailable
// loose line is passed over. A job without lines passes.
bool LinesAvailable(const TModDB& db, Connection& job, int branch, bool fab, bool loose) {
    for (const Row& line : job.Query("SELECT * FROM Line")) {
        const bool available =
            db.Available().ListNoAvailableAtBranch(line.Trimmed(Line::ListNo), branch) &&
            db.Available().ItemUsableAtBranch(line.Trimmed(Line::SizeP), line.Trimmed(Line::PipeCode),
                                              line.Trimmed(Line::PipeFinish), branch);
        const bool isLoose = line[Line::IsLoose];
        if (!available && ((fab && !isLoose) || (loose && isLoose)))
            return false;
    }
    return true;
}

/// The shop must weld the outlet and stock its fitting for the size of the pipe that it goes on.
bool OutletsAvailable(const TModDB& db, Connection& job, int branch) {
    const OutletLookups outlets = db.WeldOutlets();
    const bool unmapped = db.Branches().BranchIndexUnmapped(branch);
    // The left join keeps an outlet whose line is missing; its pipe size and finish are then null,
    // and the outlet is still tested instead of dropping out.
    for (const Row& outlet :
         job.Query("SELECT Outlets.Outlet, Outlets.Size, Line.SizeP, Line.PipeFinish FROM Outlets LEFT JOIN Line ON "
                   "Line.ID = Outlets.LineID")) {
        const OutletKey key{outlet.Trimmed(Outlets::Outlet), outlet.Trimmed(Line::SizeP), outlet.Trimmed(Outlets::Size),
                            outlet.Trimmed(Line::PipeFinish)};
        // For an unmapped branch only the weld test counts; the lookup by size and finish is
        // skipped and cannot fail the outlet.
        if (!outlets.WeldOutletAvailableAtBranch(key.outlet, branch) ||
            (!unmapped && !outlets.OutletUsableAtBranch(key, branch)))
            return false;
    }
    return true;
}

bool PipesStocked(const TModDB& db, Connection& job, const QString& warehouse, int branch) {
    for (const Row& group : job.Query("SELECT PipeCode, Finish FROM PipeGroup ORDER BY SortOrder")) {
        const QString pipe = group.Trimmed(PipeGroup::PipeCode);
        // Tested before the warehouse, so a job whose groups are all special pipe passes even at
        // an unmapped warehouse, where the first other pipe fails.
        if (db.Pipes().IsSpecialPipeAbbr(pipe))
            continue;
        if (db.Branches().BranchOfWarehouseUnmapped(warehouse))
            return false;
        if (!db.Available().IsSpecialPipe(pipe, group.Trimmed(PipeGroup::Finish), branch))
            return false;
    }
    return true;
}

}  // namespace

void CheckBranchAvailability(const TModDB& db, Connection& job, const QString& warehouse, bool fab, bool loose,
                             JobBadFlags& flags) {
    // The outlet flag is written again only for the fabricated half, so without this a result from
    // an earlier check would still block a loose-only export.
    flags.badBranchItemsFound = flags.badBranchOutletsFound = false;
    const int branch = db.Branches().BranchSortOrder(warehouse);
    flags.badBranchItemsFound = !LinesAvailable(db, job, branch, fab, loose);
    if (fab) {
        flags.badBranchOutletsFound = !OutletsAvailable(db, job, branch);
        flags.badBranchItemsFound |= !PipesStocked(db, job, warehouse, branch);
    }
}

QString ImproperDateField(QDate fab, QDate required, QDate today) {
    // An empty fab date fails like a past one. The fab date is judged first, so with both dates
    // past only "Projected Fab" is returned.
    if (!fab.isValid() || fab < today)
        return "Projected Fab";
    return required.isValid() && required < today ? "Required on site" : QString();
}

// The blocked flag gathers every obstacle, while the status names only the first in the chain:
// with badOutletsFound set and the customer missing, the text is "  Bad Outlets" and says nothing
// of the customer. Setting allowNonAvailable lifts the two branch flags and the endop flag, but
// not bad items, bad outlets, the customer or the dates.
ExportState JudgeExport(const JobBadFlags& flags, bool allowNonAvailable, bool customerMissing,
                        const QString& improperDate) {
    const bool datesImproper = !improperDate.isEmpty();
    ExportState state;
    const bool unavailable =
        !allowNonAvailable && (flags.badBranchItemsFound || flags.badBranchOutletsFound || flags.badAbbrEndopsFound);
    state.blocked = unavailable || flags.badOutletsFound || flags.badItemsFound || customerMissing || datesImproper;
    if (flags.badItemsFound) {
        state.status = "  Bad Items";
    } else if (flags.badBranchItemsFound && !allowNonAvailable) {
        state.status = "  Non Available Items";
        state.warning = ExportWarning::Items;
    } else if (flags.badOutletsFound) {
        state.status = "  Bad Outlets";
    } else if (flags.badBranchOutletsFound && !allowNonAvailable) {
        state.status = "  Non Available Outlets";
        state.warning = ExportWarning::Outlets;
    } else if (!flags.badAbbrEndopsFound || allowNonAvailable) {
        // The user is told which date holds the quote back, and what it needs.
        state.status = customerMissing ? "  Missing Customer ID"
                       : datesImproper ? "  Improper Date: " + improperDate + " must be today or later"
                                       : QString();
    } else {
        state.status = "  Improper Endop Items";
        state.warning = ExportWarning::Endops;
    }
    return state;
}

QStringList OrderLocations(const TModDB& db) {
    QStringList entries{"N/A  : Not Applicable"};
    for (const Row& branch : db.Branches().All()) {
        if (branch.Get("XMLavailable").ToBool())
            entries << branch.Trimmed("Warehouse") + " : " + branch.Trimmed("Name");
    }
    return entries;
}

LaborLocations LaborLocationsOf(const TModDB& db, const QString& fabWarehouse) {
    QString alternate = db.Branches().BranchAltLaborLocation(fabWarehouse).trimmed();
    // For "-12" the alternate is "12" and selected is 1, its index in the entries; for "12"
    // selected is 0. A lone "-" gives no entries.
    const bool preferred = alternate.startsWith(u'-');
    if (preferred)
        alternate.remove(0, 1);
    if (alternate.isEmpty())
        return {};
    const auto entry = [&](const QString& code) { return code + " : " + db.Available().BranchName(code); };
    return {{entry(fabWarehouse), entry(alternate)}, preferred ? 1 : 0};
}

// A setting that the window gains must be named here too, or an import leaves the target's old
// value standing.
void CopyFabExportSettings(const SectionStore& from, SectionStore& to) {
    // Every value goes as the window would read it, so a colleague's own choices never survive an import.
    // A width of 0 opens the window at its designed width.
    constexpr char kSettings[] = "Settings";
    to.WriteInteger(kSettings, "ExportWidth", from.ReadInteger(kSettings, "ExportWidth", 0));
    to.WriteString(kSettings, "ExportFabScrap", from.ReadString(kSettings, "ExportFabScrap", "0"));
    for (const char* name : {"ExportVelmost", "ExportRezUre", "LaborCodeCFL"})
        to.WriteBool(kSettings, name, from.ReadBool(kSettings, name, false));
}

int WholeNumberOf(const QString& text) {
    return TextToIntParsed(text.trimmed());
}

}  // namespace korvel
