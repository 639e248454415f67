/*
 * Turns the look that the entry rules give a cell into a style, and sets the fixed colours of
 * headers, selection and list editor. ColorEntryGrid hangs a rule on each column; the rule asks
 * LookOfCell about the row at hand and maps the answer through StyleOfLook. These rules read the
 * legend through the job whenever they run, while the other colours are set once, so a changed
 * scheme needs another call of ColorEntryGrid.
 */
#include "listing/ui/grid/entry_colors.h"

#include "core/colors.h"
#include "core/context.h"
#include "core/ui/cell_styles.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_columns.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

CellColors ColorsOf(Look look, const LegendColors& legend) {
    switch (look) {
        case Look::PipeGroup: return legend.pipeGroup;
        case Look::LooseRow: return legend.looseRow;
        case Look::MadeonRow: return legend.madeonRow;
        case Look::WeldRow: return legend.weldRow;
        case Look::LaborRow: return legend.laborRow;
        case Look::AddFitToID: return legend.addFitToID;
        case Look::FocusedRow: return legend.focusedRow;
        case Look::Selected: return legend.selected;
        case Look::SelectedBad: return {ColorOf(128, 0, 0), kWhite};
        case Look::BadCell: return legend.badCell;
        case Look::OtherBadCell: return legend.otherBadCell;
        case Look::BadBranch: return legend.badBranch;
        case Look::BadOutlets: return legend.badOutlets;
        case Look::BadOutletsClose: return legend.badOutletsClose;
        case Look::WarnCell: return {ColorOf(255, 130, 130)};
        case Look::ShortCell: return {ColorOf(247, 159, 186)};
        case Look::Note: return legend.note;
        case Look::Marked: return kMarkedColors;
        case Look::TechSpecCell: return {ColorOf(166, 202, 240)};
        case Look::PhantomCell:
        case Look::ExcludeChargesCell: return {ColorOf(255, 255, 0)};
        case Look::HandTightCell: return {ColorOf(222, 106, 29)};
    }
    return {};
}

// The narrowest state is tested first: a cell that is being edited counts as Editing even when it
// is also marked as focused.
CellFocus FocusOf(const GridCell& cell) {
    if (cell.editing)
        return CellFocus::Editing;
    return cell.focused ? CellFocus::OnCell : cell.focusedRow ? CellFocus::InRow : CellFocus::None;
}

// The rule holds the job by reference, so the job must outlive the columns. The type held in
// `kind` picks the LookOfCell overload; no look means no style from here.
StyleRule RuleFor(const JobSession& job, CellKind kind) {
    return [&job, kind](const GridCell& cell) -> std::optional<CellStyle> {
        const auto look =
            std::visit([&](auto column) { return LookOfCell(job, cell.row, column, FocusOf(cell)); }, kind);
        return look ? std::optional(StyleOfLook(*look, job.context.colors.legend)) : std::nullopt;
    };
}

}  // namespace

CellStyle StyleOfLook(Look look, const LegendColors& legend) {
    return StyleOf(ColorsOf(look, legend));
}

void ColorEntryGrid(Grid& grid, const JobSession& job) {
    const Colors& colors = job.context.colors;
    grid.colors.selected = StyleOf(colors.legend.selected);
    grid.colors.listEditor = StyleOf(colors.legend.focusedRow);
    grid.Level(0).headerStyle = StyleOf({colors.pipeGroupHeader});
    grid.Level(2).headerStyle = StyleOf({colors.outletHeader});

    const ColorRef bands[] = {colors.lineQtyHeader,     colors.linePipeHeader,    colors.lineMatlHeader,
                              colors.lineTakeoutHeader, colors.lineTakeoutHeader, colors.lineMatlHeader};
    // The colours stand in the order of LineBand. Only the background is replaced, because
    // ShowEntryColumns may already have made the pipe band's header bold, and a whole new style
    // would undo that.
    for (int band = 0; band < std::ssize(bands); ++band)
        grid.Level(1).Band(band).headerStyle.background = StyleOf({bands[band]}).background;

    for (int level = 0; level < grid.LevelCount(); ++level)
        for (const EntryColumn& entry : EntryColumns(level))
            grid.Level(level).Column(entry.name).style = RuleFor(job, entry.kind);
}

}  // namespace korvel
