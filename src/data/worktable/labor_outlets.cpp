// The rows of a weld outlet: the outlet itself, welding it, and making on or welding the item that it carries.
#include "core/context.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/worktable/labor_line.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "schema/itf.h"
#include "schema/job.h"

namespace korvel {
namespace {

void AddOutletFitting(const LaborLine& at, const Row& outlet) {
    const TModDB& db = at.db;
    const OutletLookups outlets = db.WeldOutlets();
    const QString code = outlet.Trimmed(Outlets::Outlet);
    const QString size = outlet.Trimmed(Outlets::Size);
    const QString abbr =
        outlets.GetOutletReportAbbr({code, outlet.Trimmed(Outlets::SizeP), size, outlet.Trimmed(Outlets::Finish)});
    const QString finish = db.Materials().ItemFinishInMatl(at.Item(abbr, at.sizeP, size, at.laborFinish));
    // A mechanical tee is listed by the hole it needs, so the hole replaces the outlet size in the
    // list number, Size2 and the description. The finish above was already settled with the outlet
    // size.
    const QString hole = outlets.IsMechTeeOutlet(code) ? outlets.MechTeeHole(at.sizeP, size) : size;
    const QString listNo = db.ListNos().MappedListNo(
        db.ListNos().GetItemListNoForBranch(at.Item(abbr, at.sizeP, hole, finish), at.table.branch), at.table.branch);

    Row& row = at.Add("Outlet");
    SetListNo(db, row, listNo);
    SetFields(row,
              {{Line::Abbr, abbr},
               {Line::Size1, at.sizeP},
               {Line::Size2, hole},
               {Line::Finish, finish},
               {Line::Desc, SizedDescription(db, listNo, LaborSizesText(at.sizeP, DecimalSizeToNominalBlank(hole)))}});
}

void AddOutletWeld(const LaborLine& at, const Row& outlet) {
    const TModDB& db = at.db;
    const int branch = at.table.branch;
    const OutletKey key{outlet.Trimmed(Outlets::Outlet), at.sizeP, outlet.Trimmed(Outlets::Size)};
    const OutletLabor asked =
        db.WeldOutlets().GetOutletLabor(key, {at.options.usePlasTac, at.options.useTypicalLabor}, branch);
    // Without a labour operation there is no weld row; the reason, if one was given, goes to the
    // table's notices.
    if (asked.labor.isEmpty()) {
        if (!asked.problem.isEmpty())
            at.table.notices << asked.problem;
        return;
    }

    // Tacking and typical labour go by the outlet's size alone, the usual weld by the pipe's too.
    OutletLabor charged = asked;
    ItemKey item{.abbr = asked.labor, .size1 = key.size, .finish = at.laborFinish};
    // Tacking holds only if the tack operation has a part number for this outlet size. Otherwise
    // the labour is asked for again with tacking off, and the choice of typical labour is kept.
    const bool tacked = at.options.usePlasTac && !db.ListNos().GetItemPartNo(item, branch).isEmpty();
    if (at.options.usePlasTac && !tacked)
        charged = db.WeldOutlets().GetOutletLabor(key, {false, at.options.useTypicalLabor}, branch);
    item.abbr = charged.labor;
    QString sizes =
        tacked ? DecimalSizeToNominal(key.size, db.context.report.fracOver1) : DecimalSizeToNominalBlank(key.size);
    // The usual weld is looked up by pipe size first and outlet size second: an outlet of 1 on
    // pipe of 4 reads "4 x 1". Tacked or typical labour keeps the outlet size as its only size.
    if (!tacked && !charged.typicalUsed) {
        item.size1 = at.sizeP;
        item.size2 = key.size;
        sizes = LaborSizesText(at.sizeP, sizes);
    }
    const QString listNo = db.ListNos().GetItemListNoForBranch(item, branch);
    // Typical labour drops the list number's range, so its description falls back to the outlet
    // size.
    const QString range = charged.typicalUsed ? QString() : db.ListNos().GetRangeSizes(listNo);

    Row& row = at.Add("Outlet Weld Labor");
    SetListNo(db, row, listNo);
    SetFields(row, {{Line::Abbr, asked.labor},
                    {Line::Size1, at.sizeP},
                    {Line::Size2, key.size},
                    {Line::Finish, at.laborFinish},
                    {Line::Desc, LaborDescription(db, item, sizes, range)},
                    {Line::SortOrder, kWeldSortOrder},
                    {itf::Line::IsLabor, true},
                    {itf::Line::IsOutletFab, true},
                    {itf::Line::TypicalLabor, asked.typicalUsed}});
}

// The operation is looked up and described with the labour finish, but the row ends up with the
// finish of the line's item. The row is returned so that the caller can adjust it before another
// is added.
Row& AddCarriedItemLabor(const LaborLine& at, const Row& outlet, const char* kind, const QString& operation) {
    const ItemKey item{.abbr = operation,
                       .size1 = outlet.Trimmed(Outlets::Size1),
                       .size2 = outlet.Trimmed(Outlets::Size2),
                       .finish = at.laborFinish};
    Row& row = at.AddLabor(kind, item);
    // The description reads the list number from the row, so the row must have been made by
    // AddLabor first.
    SetFields(row, {{Line::SortOrder, kWeldSortOrder},
                    {Line::Finish, at.ItemFinish()},
                    {Line::Desc, LaborDescription(at.db, item, LaborSizesText(item.size1, item.size2),
                                                  at.db.ListNos().GetRangeSizes(row[Line::ListNo]))}});
    return row;
}

}  // namespace

void AddOutletRows(const LaborLine& at, const Row& outlet) {
    const TModDB& db = at.db;
    const bool omitLabor = db.context.output.omitLaborLines;
    const bool onlyAHole = outlet.Trimmed(Outlets::Outlet) == "H";
    // An outlet that is only a hole has no material row when labour is left out; other outlets
    // keep theirs.
    if (at.options.withMaterial && !(omitLabor && onlyAHole))
        AddOutletFitting(at, outlet);
    // Everything from here on is labour, so the material row has to be written before this return.
    if (omitLabor)
        return;
    AddOutletWeld(at, outlet);
    const QString carried = outlet.Trimmed(Outlets::Abbr);
    // Size2 is cleared only after the description was built, so the text can still show both sizes
    // while the row itself carries one.
    if (db.Groups().IsMadeOnGroup(carried))
        AddCarriedItemLabor(at, outlet, "Outlet FitMadeon", at.MakeOnOperation()).Set(Line::Size2, "");
    // An item that is welded at both ends gets no row here. This test is separate from the made-on
    // one, and each adds its own row if it holds.
    if (db.Groups().IsWeldedGroup(carried) && !db.Groups().IsWeldBothEnds(carried)) {
        AddCarriedItemLabor(at, outlet, "Outlet FitWelded", db.WeldOutlets().GetOperationTW("WELDSLIP", at.pipeCode))
            .Set(itf::Line::IsOutletFab, true);
    }
}

}  // namespace korvel
