/*
 * Builds the grid's context menu as a list of items whose visibility, tick and changing captions
 * are functions, so they are worked out when called and not when the list is made. GridMenu makes
 * one set of conditions about the clicked row, and the three lists of row, job and line commands
 * copy what they need from it. Commands are wrapped by Runs, which hands them the listing when
 * they run. The caller's level and flag are held by reference, so they must outlive the menu, and
 * a later change to them changes what it shows.
 */
#include "core/context.h"
#include "core/requests/price_view.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/aids/hand_offs.h"
#include "listing/aids/line_notes.h"
#include "listing/aids/picked_items.h"
#include "listing/bulk/line_marks.h"
#include "listing/ui/aids/aid_commands.h"
#include "listing/ui/aids/assembly_windows.h"
#include "listing/ui/aids/note_windows.h"
#include "listing/ui/bulk/bulk_commands.h"
#include "listing/ui/bulk/change_dialogs.h"
#include "listing/ui/bulk/field_change_window.h"
#include "listing/ui/structure/structure_commands.h"
#include "listing/ui/window/listing_menus.h"
#include "listing/ui/window/material_table_commands.h"
#include "schema/job.h"

namespace korvel {
namespace {

using Condition = std::function<bool()>;

/// What was clicked on, as the conditions of the menu's items.
struct Clicked {
    // The lambdas refer to the caller's variables and to no member of Clicked, so copies go on
    // working after the original is gone. With an empty level the first four conditions are false.
    // `oneLine` also accepts an empty selection: with 0 or 1 lines selected it holds on a line's
    // row, with 3 it does not, while `line` still does.
    Clicked(Listing& listing, const std::optional<GridLevel>& level, const bool& besideRows)
        : group([&level] { return level == GridLevel::PipeGroup; }),
          line([&level] { return level == GridLevel::Line; }),
          outlet([&level] { return level == GridLevel::Outlets; }),
          oneLine([&] { return level == GridLevel::Line && listing.grid.SelectedLineIds().size() <= 1; }),
          focusedLine([&] { return !besideRows && listing.grid.FocusedLevel() == GridLevel::Line; }) {}

    Condition group, line, outlet, oneLine;
    /// For the items that a shortcut also reaches: the line that has the focus, unless the menu is for no row.
    Condition focusedLine;
};

// Copies both conditions, since the parameters end with this call while the result lives on in the
// menu.
Condition Either(Condition one, Condition other) {
    return [=] { return one() || other(); };
}

// Takes the grid's method as a member pointer, so that pipe groups and outlets share one wrapper.
// `[=]` copies the pointer and the placement for the later call.
std::function<void()> Adds(Listing& listing, void (EntryGrid::*add)(Placement), Placement placement) {
    return Runs(listing, [=](Listing& own) { (own.grid.*add)(placement); });
}

std::function<void()> AddsLine(Listing& listing, Placement placement) {
    return Runs(listing, [=](Listing& own) { own.grid.AddLineRow(placement); });
}

// Looks at the current line, whatever was clicked. The length must be above 0.01 and the size not
// blank: 120 inches with a size of spaces is not on pipe.
bool IsOnPipe(const JobSession& job) {
    return job.lines[Line::Inches] > 0.01 && !job.lines.Current().Trimmed(Line::SizeP).isEmpty();
}

QString DeleteCaption(Listing& listing) {
    // A selection of 0 or 1 gives "Delete Item", one of 3 gives "Delete 3 Items".
    const std::size_t count = listing.grid.SelectedLineIds().size();
    return count > 1 ? QString("Delete %1 Items").arg(count) : "Delete Item";
}

// Needs both a loose pipe code on the group and at least one of the four bad flags. One flag on a
// group whose code is not loose does not bring up the delete command.
bool HasRedLooseItems(const Row& group) {
    using namespace PipeGroup;
    return IsLoosePipeCode(group.Trimmed(PipeCode)) &&
           (group[BadAbbr] || group[BadLength] || group[BadQty] || group[BadPipeCode]);
}

MenuItem Finds(Listing& listing, const char* name, const QString& caption, ProblemKind kind) {
    return {name, caption, Runs(listing, [kind](Listing& own) { ShowNextProblem(own, kind, false); })};
}

// Makes an item that toggles one fitting mark. The tick shows the mark of the current line alone,
// while the toggle is given the ids of all selected lines.
MenuItem Marks(Listing& listing, const Clicked& on, const char* name, const QString& caption, FittingMark mark,
               const QString& shortcut) {
    const auto marked = [&listing, mark] { return HasMark(listing.job.lines.Current(), mark); };
    return {
        .name = name,
        .run = Runs(listing, [mark](Listing& own) { ToggleFittingMark(own.job, mark, own.grid.SelectedLineIds()); }),
        .visible =
            [&listing, on, marked] {
                // A line with a loose pipe code is not offered the mark, unless it already has it;
                // then the item stays, so that the mark can be taken off again.
                return on.focusedLine() && (marked() || !IsLoosePipeCode(listing.job.lines[Line::PipeCode]));
            },
        .checked = marked,
        .captionNow =
            [&listing, caption] {
                // The count is added from 2 selected lines on: "Hand Tight Fitting" becomes "Hand
                // Tight Fitting on 2 Items".
                const std::size_t count = listing.grid.SelectedLineIds().size();
                return count > 1 ? caption + QString(" on %1 Items").arg(count) : caption;
            },
        .shortcut = shortcut};
}

MenuItems RowCommands(Listing& listing, const Clicked& on) {
    using enum Placement;
    // One command serves the delete items of groups, lines and outlets, because DeleteFocusedRows
    // goes by the grid's focus and not by the item chosen.
    const auto deletes = Runs(listing, [](Listing& own) { own.grid.DeleteFocusedRows(); });
    // Entries without field names are given in the order name, caption, command, visibility. Add
    // Item also shows on a group's row, so a line can be started from there. Add Outlet shows on
    // an outlet or a single line, and in both cases only if the current line is on pipe. Delete
    // Red goes by the current group alone, whatever was clicked.
    return {
        {"mnuPopupBranchavailabilitytable", "Material table\tF5", Runs(listing, ShowMaterialTable),
         [on, &listing] { return on.line() && OffersMaterialTable(listing); }},
        {"mnuPopupPRBtable", "PriceBook (PRB) table\tF6", Runs(listing, ShowPriceBookTable),
         [&listing] { return listing.context.windows.Offers<OpenPriceView>(); }},
        {"mnuPopupPipeGroupInsertAfter", "Insert After Pipe Group", Adds(listing, &EntryGrid::AddGroupRow, InsertAfter),
         on.group},
        {"mnuPopupPipeGroupAdd", "Add Pipe Group", Adds(listing, &EntryGrid::AddGroupRow, Append), on.group},
        {"mnuPopupPipeGroupDelete", "Delete Pipe Group", deletes, on.group},
        {"mnuPopUpLineInsertAfter", "Insert After Item", AddsLine(listing, InsertAfter), on.oneLine},
        {"mnuPopUpLinesAdd", "Add Item", AddsLine(listing, Append), Either(on.line, on.group)},
        {.name = "mnuPopUpLineDelete",
         .run = deletes,
         .visible = on.line,
         .captionNow = [&listing] { return DeleteCaption(listing); }},
        {"mnuPopUpLineDeleteRed", "Delete some Bad (Red) Loose items", Runs(listing, AskDeleteRed),
         [&listing] { return HasRedLooseItems(listing.job.groups.Current()); }},
        {"mnuPopupOutletInsertAfter", "Insert After Outlet", Adds(listing, &EntryGrid::AddOutletRow, InsertAfter),
         on.outlet},
        {"mnuPopupOutletAdd", "Add Outlet", Adds(listing, &EntryGrid::AddOutletRow, Append),
         [on, &listing] { return (on.outlet() || on.oneLine()) && IsOnPipe(listing.job); }},
        {"mnuPopupOutletDelete", "Delete Outlet", deletes, on.outlet},
        {},
    };
}

MenuItems JobCommands(Listing& listing, const Clicked& on) {
    using enum ProblemKind;
    // A reference to the listing's own session, so the lambdas that capture `job` by reference
    // stay valid after this function returns.
    JobSession& job = listing.job;
    // Only the charges item has a condition; the others carry none, as they do not depend on the
    // clicked row. That item writes the opposite of the current group's flag, the same flag its
    // tick reads. The doubled ampersand in its caption shows as one, where a single one would mark
    // a keyboard mnemonic.
    return {
        {"mnuPopupChangefittingkind", "Change Fitting Kind", Runs(listing, AskKindChange)},
        {"mnuPopupChangefinish", "Change Finish", Runs(listing, AskFinishChange)},
        {"mnuPopupChangeOutlet", "Change Outlet", Runs(listing, AskOutletChange)},
        {"mnuPopupChangeOutletSize", "Change Outlet Size", Runs(listing, AskOutletSizeChange)},
        {"mnuPopupChangeField", "Global Field Changes", Runs(listing, ShowFieldChange)},
        {"mnuPopupCombinedFitting", "Global Combined fitting addition", Runs(listing, AddFittingsToLines)},
        {.name = "mnuPopUpPipeGroupExcludeCharges",
         .caption = "Exclude Scrap, Cut charges, && End Prep charges for all pipe in this group",
         .run = Runs(listing, [&job](Listing&) { SetExcludeCharges(job, !job.groups[PipeGroup::ExcludeCharges]); }),
         .visible = on.group,
         .checked = [&job] { return job.groups[PipeGroup::ExcludeCharges]; }},
        Finds(listing, "mnuPopUpFindnNextAnyProblem", "Find next problem Item of any kind\tF3", Any),
        Finds(listing, "mnuPopUpFindnNextBranchProblem", "Find next Branch problem Item\tShift+F3", Branch),
        Finds(listing, "mnuPopUpFindnNextWeldProblem", "Find next Weld problem Item\tCtrl+F3", Weld),
        Finds(listing, "mnuPopUpFindnNextCriticalProblem", "Find next Critical problem Item\tShift+Ctrl+F3", Critical),
        {},
    };
}

MenuItems LineCommands(Listing& listing, const Clicked& on) {
    const DataSet& line = listing.job.lines;
    // Conditions that test a field as well as the row read the current line: Cut Pipe needs a
    // length above 0, the specification page its availability flag. The itemized codes depend on
    // the user's role, not on the row. On a marked line the Mark caption starts with "UnMark".
    return {
        {"mnuPopupPGMove", "Move/Copy to a different Pipe Group", Runs(listing, MoveToPipeGroup), on.line},
        {"mnuPopupSetItemizedPipeCodes", "Set itemized Pipe Codes from Simplified PipeGroup code",
         Runs(listing, AskPipeCodeSet), [&listing] { return listing.context.roles.HasRole(); }},
        {"mnuPopupCutPipe", "Cut Pipe", Runs(listing, CutSelectedPipe),
         [on, &line] { return on.line() && line[Line::Inches] > 0; }},
        {"mnuPopupNote", "Note for this item\tCtrl+N", Runs(listing, EditNote), on.oneLine},
        {.name = "mnuPopupMarked",
         .run = Runs(listing, MarkItem),
         .visible = on.line,
         .captionNow = [&line] { return QString(line[Line::Marked] ? "Un" : "") + "Mark highlighted item\tCtrl+M"; }},
        Marks(listing, on, "mnuPopUpHandTight", "Hand Tight Fitting", FittingMark::HandTight, "Ctrl+H"),
        Marks(listing, on, "mnuPopupAbbrAsPhantom", "Abbr as Phantom", FittingMark::PhantomAbbr, "Ctrl+P"),
        {"mnuPopupTechSpec", "Technical Specification web page",
         Runs(listing, [](Listing& own) { ShowTechSpec(own.job); }),
         [on, &line] { return on.line() && line[Line::TechSpecURLavail]; }},
        {"mnuPopupSelectAssemblyNonHanger", "Select Non-Hanger Assembly", Runs(listing, SelectNonHangerAssembly),
         on.oneLine},
        {"mnuPopupSelectAssembly", "Select Hanger Assembly", Runs(listing, SelectHangerAssembly), on.oneLine},
    };
}

}  // namespace

MenuItems GridMenu(Listing& listing, const std::optional<GridLevel>& level, const bool& besideRows) {
    // `on` ends with this function, so the lists copy its conditions into their items and never
    // keep a reference to it. The listing itself is kept by reference and must outlive the menu.
    const Clicked on(listing, level, besideRows);
    return Followed(Followed(RowCommands(listing, on), JobCommands(listing, on)), LineCommands(listing, on));
}

}  // namespace korvel
