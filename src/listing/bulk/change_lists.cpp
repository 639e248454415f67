/*
 * Builds the choices of the change dialogs by filtering the catalogue's tables, either by what the
 * job contains or by what its branch stocks. Nothing is stored between calls and nothing in the
 * job is changed. The two lists of outlet types share one template and differ only in the test
 * they hand it, and `OutletCodeOf` turns a chosen text back into its code.
 */
#include "listing/bulk/change_lists.h"

#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/open/material_settings.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Types without a ten key are left out. When several types share a code, the one with the lowest
// ten key supplies the text.
template <class Test>
QStringList OutletTypesWhere(const TModDB& db, Test test) {
    PickRows types;
    for (const Row& type : db.Tables().Table(cat::Outlets::kTable)) {
        if (!type.Trimmed(cat::Outlets::TenKey).isEmpty() && test(type))
            types.push_back(&type);
    }
    // Compared as numbers, so that 10 comes after 9.
    std::ranges::stable_sort(types, {},
                             [](const Row* type) { return VarToFloatParsed(type->Get(cat::Outlets::TenKey)); });
    QStringList codes, items;
    for (const Row* type : types) {
        const QString code = type->Trimmed(cat::Outlets::WeldOutlet);
        // The code is padded to three characters, which `OutletCodeOf` relies on: "P" becomes "P
        // : ...", and its first three characters trim back to "P". This round trip holds for codes
        // of up to three characters.
        if (!codes.contains(code))
            items << code.leftJustified(3) + " : " + type->Trimmed(cat::Outlets::Desc);
        codes << code;
    }
    return items;
}

// A job whose branch is unmapped has no stock column to ask, so everything counts as stocked.
bool IsStocked(const JobSession& job, const Row& row) {
    return job.Marks().branchUnmapped || row[job.db.Available().StockColumn(job.Marks().branchIndex)];
}

// `Pipe` asks for the Abbr flag alone and `Hole` for the Hole flag alone. The two combined uses
// accept either of their flags.
bool Suits(const Row& size, StdSizeUse use) {
    using enum StdSizeUse;
    return (use != Hole && size[cat::StdSizes::Abbr]) || (use == PipeOrMisc && size[cat::StdSizes::Misc]) ||
           ((use == Hole || use == PipeOrHole) && size[cat::StdSizes::Hole]);
}

}  // namespace

QStringList OutletTypesInJob(const JobSession& job) {
    return OutletTypesWhere(job.db, [&](const Row& type) {
        return job.outlets.Find({Outlets::Outlet}, {type.Trimmed(cat::Outlets::WeldOutlet)}) != nullptr;
    });
}

QStringList OutletTypesAtBranch(const JobSession& job) {
    return OutletTypesWhere(job.db, [&](const Row& type) { return IsStocked(job, type); });
}

QString OutletCodeOf(const QString& item) {
    return item.left(3).trimmed();
}

QStringList StdSizesFor(const TModDB& db, StdSizeUse use) {
    QStringList sizes;
    for (const Row& size : db.Tables().Table(cat::StdSizes::kTable)) {
        // Sizes that do not read as a number above 0 are dropped, except for `PipeOrMisc`, where
        // such entries may be offered as well.
        if (Suits(size, use) && (use == StdSizeUse::PipeOrMisc || VarToFloatParsed(size.Get(cat::StdSizes::Size1)) > 0))
            sizes << size.Trimmed(cat::StdSizes::Size1);
    }
    return sizes;
}

QStringList HangerAbbrsInJob(const JobSession& job) {
    QStringList abbrs;
    for (const Row& family : job.db.Tables().Table(cat::Abbr::kTable)) {
        // Put in capitals before the duplicates go, so that spellings which differ only in case
        // are offered once.
        if (family[cat::Abbr::Hanger] && job.lines.Find({Line::Abbr}, {family.Trimmed(cat::Abbr::Abbr)}))
            abbrs << family.Trimmed(cat::Abbr::Abbr).toUpper();
    }
    abbrs.sort();
    abbrs.removeDuplicates();
    return abbrs;
}

// The result points at the catalogue's own rows, so it must not outlive that table. Items with
// equal names keep the table's order.
PickRows BrennicParts(const TModDB& db) {
    PickRows items;
    for (const Row& item : db.Tables().Table(cat::Matl::kTable)) {
        if (item[cat::Matl::ListNo].left(2) != db.Material().endOpGroup)
            items.push_back(&item);
    }
    std::ranges::stable_sort(items, [](const Row* one, const Row* other) {
        return CompareValues(one->Get(cat::Matl::BrennicPartName), other->Get(cat::Matl::BrennicPartName)) < 0;
    });
    return items;
}

// `index` must be 0 to 3, and `chosen` may hold four sizes at most, since both reach into
// `columns`. With index 1 and "2" chosen, it lists the second sizes of the stocked items whose
// first size is exactly "2". Blank sizes are left out.
QStringList SizesOfAbbr(const JobSession& job, const QString& abbr, int index, const QStringList& chosen) {
    const ColumnName columns[] = {cat::Matl::Size1, cat::Matl::Size2, cat::Matl::Size3, cat::Matl::Size4};
    QStringList sizes;
    for (const Row* item : job.db.Tables().FindAll(cat::Matl::kTable, {cat::Matl::Abbr}, {abbr})) {
        bool fits = IsStocked(job, *item);
        for (int earlier = 0; earlier < chosen.size(); ++earlier)
            fits = fits && item->Trimmed(columns[earlier]) == chosen[earlier];
        if (fits && !item->Trimmed(columns[index]).isEmpty())
            sizes << item->Trimmed(columns[index]);
    }
    sizes.removeDuplicates();
    std::ranges::stable_sort(sizes, {}, [](const QString& size) { return TextToFloatParsed(size); });
    return sizes;
}

}  // namespace korvel
