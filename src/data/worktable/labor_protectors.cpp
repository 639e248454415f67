// The plastic caps that protect open ends and outlets in shipping and in coating.
#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/material_settings.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/labor_line.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

// Pairs the settings that name the caps for one kind of opening, one for shipping and one for
// coating. The members are pointers to members, so a constant fixes which setting to read, while
// the text is read from the material settings when a cap is added.
struct Protectors {
    QString MaterialSettings::*ship;
    QString MaterialSettings::*coat;
};

constexpr Protectors kThreadEnd{&MaterialSettings::plasticThreadEndShip, &MaterialSettings::plasticThreadEndCoat};
constexpr Protectors kPlainEnd{&MaterialSettings::plasticPlainEndShip, &MaterialSettings::plasticPlainEndCoat};
constexpr Protectors kGroovedEnd{&MaterialSettings::plasticGroovedEndShip, &MaterialSettings::plasticGroovedEndCoat};
constexpr Protectors kThreadOutlet{&MaterialSettings::plasticThreadOutletShip,
                                   &MaterialSettings::plasticThreadOutletCoat};
constexpr Protectors kGrooveOutlet{&MaterialSettings::plasticGrooveOutletShip,
                                   &MaterialSettings::plasticGrooveOutletCoat};

bool WantsPlastic(const LaborLine& at) {
    return at.options.plasticForShipping || at.options.plasticForCoating;
}

// A job length of 0.1 or less switches this test off, and the nipple lookup is then not made.
bool TooShortForPlastic(const LaborLine& at) {
    const Context& context = at.db.context;
    const FractionMode mode = context.fractionMode;
    return context.job.currentPlasticFittingLength > 0.1 &&
           at.db.Nipples().NippleSizeMatches(
               at.enteredAbbr, at.sizeP,
               CloseNippleLength(at.line.Get(Line::Feet), VarToQuarterText(at.line.Get(Line::sInch), mode), mode));
}

// A blank abbreviation adds nothing, so leaving a setting empty turns that cap off.
void AddPlasticItem(const LaborLine& at, const QString& abbr, const QString& size) {
    const TModDB& db = at.db;
    WorkTable& table = at.table;
    if (abbr.isEmpty() || (db.context.output.omitLaborLines && db.Groups().IsPNGroupA(abbr)))
        return;
    // An assembly is expanded into its items and the method returns, so it gets no plain row from
    // the code below.
    if (db.Groups().IsAssemblyAbbrQ(abbr)) {
        const AssemblyRequest request{.abbr = abbr,
                                      .secType = at.line[Line::SecType],
                                      .size1Override = size,
                                      .includeMaterial = at.options.withMaterial};
        AddAssemblyItems(db, request, table.hangerTakeouts, at.line, table.Columns(), table.items);
        return;
    }
    const QString listNo = db.ListNos().MappedListNo(
        db.ListNos().GetItemListNoForBranch({.abbr = abbr, .size1 = size, .finish = kDefaultFinish}, table.branch),
        table.branch);
    Row& row = table.Add(at.line);
    CopyFields(row, at.line, {Line::PipeCode, Line::PipeSizeSort, Line::BinLoc});
    SetListNo(db, row, listNo);
    SetFields(row, {{Line::Abbr, abbr},
                    {Line::Size1, size},
                    {Line::Finish, kDefaultFinish},
                    {Line::Desc, SizedDescription(db, listNo, DecimalSizeToNominalBlank(size))}});
}

// The branch override replaces the kind for outlets as well as pipe ends. Shipping and coating are
// tested separately, so with both options on one opening can get two caps.
void AddPlastic(const LaborLine& at, Protectors kind, const QString& size) {
    if (at.db.Branches().BranchPlasticPlainEndAlways(at.options.warehouse))
        kind = kPlainEnd;
    if (at.options.plasticForShipping)
        AddPlasticItem(at, at.db.Material().*kind.ship, size);
    if (at.options.plasticForCoating)
        AddPlasticItem(at, at.db.Material().*kind.coat, size);
}

/// Every opening but the one by which the fitting is made on.
void AddFittingOutletPlastics(const LaborLine& at) {
    bool runSkipped = false;
    for (int number = 1; number <= std::min(at.db.Abbrs().GetAbbrTotalSizes(at.abbr), 4); ++number) {
        QString size = at.line.Trimmed("Size" + QString::number(number));
        if (size.isEmpty())
            size = at.sizeP;
        // The exchange runs only when the size equals the pipe size, and yields false just the
        // first time. With pipe size 2 and sizes 2, 2 and 1, the first 2 is skipped, while the
        // second 2 and the 1 get caps.
        if (size != at.sizeP || std::exchange(runSkipped, true))
            AddPlastic(at, kThreadOutlet, size);
    }
}

}  // namespace

void AddItemPlastics(const LaborLine& at) {
    if (!WantsPlastic(at) || TooShortForPlastic(at) || at.line[Line::PhantomAbbr])
        return;
    if (at.db.Groups().IsMadeOnGroup(at.abbr))
        AddFittingOutletPlastics(at);
    if (at.db.Parts().IsPipeAbbr(at.abbr)) {
        // Both ends of a pipe are open and have the same size, so the same cap is added twice.
        for (int end = 0; end < 2; ++end)
            AddPlastic(at, at.db.Pipes().IsPipePreGrooved(at.abbr) ? kGroovedEnd : kPlainEnd,
                       at.line.Trimmed(Line::Size1));
    }
}

void AddPieceEndPlastics(const LaborLine& at) {
    if (!WantsPlastic(at) || TooShortForPlastic(at))
        return;
    // A missing or phantom fitting leaves the first end open, so its thread needs a cap too.
    const bool firstEndOpen = at.enteredAbbr == at.db.Material().noFittingAbbr || at.line[Line::PhantomAbbr];
    const auto protect = [&](Protectors kind, const QString& letters, int firstEnd) {
        // Looks at no more than the first two letters of the end operation; a firstEnd of 1 leaves
        // out the first of them.
        for (const QChar end : at.endOp.left(2).mid(firstEnd)) {
            if (letters.contains(end))
                AddPlastic(at, kind, at.sizeP);
        }
    };
    // With a fitting, "TT" gives one thread cap, for the second end; without one it gives two.
    // Plain and grooved ends are capped at both positions either way.
    protect(kThreadEnd, "TB", firstEndOpen ? 0 : 1);
    protect(kPlainEnd, "P", 0);
    protect(kGroovedEnd, "GX", 0);
}

// Codes that start with neither P nor G get no cap. The size is the outlet's own, not that of the
// pipe, and the short piece test is not applied here.
void AddOutletPlastics(const LaborLine& at, const Row& outlet) {
    const QString code = outlet.Trimmed(Outlets::Outlet);
    if (WantsPlastic(at) && (code.startsWith('P') || code.startsWith('G')))
        AddPlastic(at, code.startsWith('P') ? kThreadOutlet : kGrooveOutlet, outlet.Trimmed(Outlets::Size));
}

}  // namespace korvel
