/*
 * Supplies two groups of rows for the Options menu and carries out the commands behind them,
 * behind the legend and behind a few grid actions. A switch flips a value that the context shares,
 * then has whatever depends on it saved, reloaded or redrawn. A row that leads to another window
 * asks the window directory whether that window is on offer, and sends its request through the
 * same directory. The rows keep references to the Listing, which must outlive them. InstallAids
 * needs an open job and must run before any other call of ApplyAbbrAltOption, which looks up the
 * label it creates.
 */
#include "listing/ui/aids/aid_commands.h"

#include <QColorDialog>

#include "core/context.h"
#include "core/listing_options.h"
#include "core/preferences.h"
#include "core/requests/price_view.h"
#include "core/requests/report_options.h"
#include "core/requests/send_mail.h"
#include "core/run_flags.h"
#include "core/ui/color_scheme.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "listing/aids/hand_offs.h"
#include "listing/aids/line_notes.h"
#include "listing/aids/picked_items.h"
#include "listing/aids/price_book_lines.h"
#include "listing/job/job_marks.h"
#include "listing/job/synch/job_branch.h"
#include "listing/ui/aids/assembly_windows.h"
#include "listing/ui/aids/note_windows.h"
#include "listing/ui/aids/weld_sketch_window.h"
#include "listing/ui/window/listing_menus.h"
#include "listing/ui/window/option_commands.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"

namespace korvel {

namespace {

// The request type has to be named at the call, as nothing in the arguments reveals it. The
// directory is asked each time the returned function runs, not when the menu is built.
template <class Request>
std::function<bool()> Offered(const Listing& listing) {
    return [&listing] { return listing.context.windows.Offers<Request>(); };
}

// Saving comes before the posts, so that whoever reloads the options in answer finds the present
// ones.
void ShareLegend(Listing& listing) {
    SaveListingOptions(listing);
    listing.messages.Post(ListingMessage::ReloadOptionsAndLegend);
    listing.context.mainWindow.Post(MainMessage::LegendChanged, {listing.opening.index});
}

void ToggleLegendColors(Listing& listing) {
    const Context& context = listing.context;
    // The new value is not set in memory here: it is written first and LoadColors then reads the
    // colours back from the settings, so these two steps cannot change places.
    context.settings.WriteBool("Colors", "AllowLegendColors", !context.colors.allowLegendColors);
    context.colors = LoadColors(context.settings);
    ApplyColorScheme(context);
    ShareLegend(listing);
}

// `colors` refers into the context's own legend, so the assignment already changes what
// WriteCustomLegend then stores.
void EditLegendColor(Listing& listing, CellColors& colors, bool text) {
    const QColor chosen = QColorDialog::getColor(ColorFromStored(colors.background), &listing.window);
    // An invalid colour is how the dialog reports that it was cancelled; nothing is changed or
    // stored then.
    if (!chosen.isValid())
        return;
    (text ? colors.text : colors.background) = StoredColor(chosen);
    WriteCustomLegend(listing.context.settings, listing.context.colors);
    ShareLegend(listing);
}

// The hover watcher reads this flag at each mouse move, so the switch takes effect without
// installing anything again.
void ToggleHoverNote(Listing& listing) {
    listing.context.listing.hoverShowNote = !listing.context.listing.hoverShowNote;
    ShareListingOptions(listing);
}

// `allowed` is a reference, so flipping it changes the shared preference, which must happen before
// the caption label is refreshed.
void ToggleAbbrAlt(Listing& listing) {
    bool& allowed = listing.context.preferences.allowAbbrAlt;
    allowed = !allowed;
    ApplyAbbrAltOption(listing);
    if (listing.job.db.Files().abbrAlt)
        listing.messages.Post(ListingMessage::ReSynch, {2});
}

// A cancelled selection gives no value and is tested before it is dereferenced. The focus moves
// only if at least one labour line was really added.
void AddLabor(Listing& listing) {
    const auto finishes = listing.context.windows.Open(SelectAbbrs{listing.job.db.Material().endOpGroup, "Add", true});
    if (finishes && AddLaborLines(listing.job, *finishes) > 0)
        listing.grid.MoveToPipeGroupLines(listing.job.groups[PipeGroup::ID]);
}

void ShowReportOptions(Listing& listing) {
    // The window sets the main size in the file that the listing works on, through its own connection, as the
    // reports' options do: a job checked out of its folder keeps it in the copy that goes back. Only the reports
    // name the job's listed folder in an options file.
    listing.context.windows.Open(EditReportOptions{.jobPath = listing.opening.workingPath, .job = &listing.job.file});
    // The header row held here was read before the window opened, so it is read again to take in
    // what was written there. What Open returns is not looked at: the marks are set however the
    // window was closed.
    listing.job.header.Requery();
    JobMarks& marks = listing.job.Marks();
    marks.internalSetNeeded = marks.jobEdited = marks.checkTracking = true;
    listing.grid.Refresh();
}

// While `terminateDue` is set neither message is posted, so the job is not let go of here.
void TransferToAnotherComputer(Listing& listing) {
    if (listing.context.flags.terminateDue)
        return;
    // In this order the job has been let go of by the time it is transferred.
    listing.messages.Post(ListingMessage::Close);
    listing.context.mainWindow.Post(MainMessage::TransferOpenJob, {listing.opening.index});
}

}  // namespace

// The AbbrAlt row is written out in full because it also needs a test of visibility. Its functions
// look at the files and preferences whenever they are called. `context` is itself a reference, so
// capturing it stays valid after this function has returned.
MenuItems AidSwitches(Listing& listing) {
    const Context& context = listing.context;
    return {
        {},
        Switch(listing, "mnuOptionsShowWeldSketch", "Show Weld Sketch", context.preferences.showWeldSketch,
               ToggleWeldSketch),
        Switch(listing, "mnuOptionsHoverShowNote", "Show Note when mouse hovers over purple Label cell",
               context.listing.hoverShowNote, ToggleHoverNote),
        Switch(listing, "mnuOptionsAllowcustomLegendcolors", "Allow custom Legend colors",
               context.colors.allowLegendColors, ToggleLegendColors),
        {.name = "mnuOptionsAllowExternalAbbrAlt",
         .caption = "Allow External AbbrAlt file substitutions",
         .run = Runs(listing, ToggleAbbrAlt),
         .visible = [&listing] { return bool(listing.job.db.Files().abbrAlt); },
         .checked = [&context] { return context.preferences.allowAbbrAlt; }},
    };
}

MenuItems AidOptions(Listing& listing) {
    const auto mail = [](Listing& own) { SendJobMail(own.job, ExtractNamePart(own.opening.jobPath)); };
    return {
        {},
        {"mnuOptionsPRBtable", "PriceBook (PRB) table", Runs(listing, ShowPriceBookTable),
         Offered<OpenPriceView>(listing)},
        {"mnuOptionsAddLaborAbbr", "Add Labor Abbreviations to job", Runs(listing, AddLabor),
         Offered<SelectAbbrs>(listing)},
        {"mnuOptionsRemoveNotes", "Remove Notes from all entries",
         Runs(listing, [](Listing& own) { RemoveAllNotes(own.job); })},
        {"mnuOptionsReportOptions", "Report Options", Runs(listing, ShowReportOptions),
         Offered<EditReportOptions>(listing)},
        {"mnuOptionsSendemail", "Send email with .JOB file attached", Runs(listing, mail), Offered<SendEmail>(listing),
         [&listing] { return CanEmailJob(listing.job); }},
        {"mnuOptionsTransfertoanothercomputer", "Transfer .JOB to another computer (and close Listing screen)",
         Runs(listing, TransferToAnotherComputer)},
    };
}

void InstallAids(Listing& listing) {
    ShowNotesOnHover(listing);
    listing.grid.Level(0).Column("colPPipeDesc").hint = [](const Row& group) -> QString {
        // The return type is spelled out because both branches are plain literals, which would
        // otherwise make the function return a `const char*`.
        return group[PipeGroup::ExcludeCharges]
                   ? "All items in PipeGroup will exclude Scrap, Cut charges, & End Prep charges"
                   : "";
    };
    // The label must be in the window before the next call, which finds it by its name.
    listing.window.AddToCaptionBar(NewLabel("lblAbbrAlt"));
    ApplyAbbrAltOption(listing);
}

// The text is set even when no alternates are in use; only the visibility tells the user whether
// the file counts.
void ApplyAbbrAltOption(Listing& listing) {
    auto* label = listing.window.findChild<QLabel*>("lblAbbrAlt");
    label->setText(listing.job.db.Files().abbrAltFileName);
    label->setVisible(listing.job.db.Abbrs().AlternatesInUse());
}

// A focused pipe group is passed over, since the mark belongs to a line.
void MarkItem(Listing& listing) {
    if (listing.grid.FocusedLevel() != GridLevel::PipeGroup)
        ToggleLineMark(listing.job);
}

// The menu row makes the same test, but this function can also be called from elsewhere.
void ShowPriceBookTable(Listing& listing) {
    if (listing.context.windows.Offers<OpenPriceView>())
        listing.context.windows.Open(OpenPriceView{listing.opening.index});
}

void TakePriceBookQuantities(Listing& listing) {
    if (AddPriceBookQuantities(listing.job))
        listing.grid.FocusCurrent(GridLevel::Line);
}

// `kind` points to a member of the legend, so one handler serves every legend colour. With custom
// colours allowed, a right click edits the background, or the text colour if Shift alone is held;
// Ctrl+Shift counts as background. All other clicks do something only on the note colour, where
// they open the note.
void ClickLegend(Listing& listing, CellColors LegendColors::*kind, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers) {
    Colors& colors = listing.context.colors;
    if (colors.allowLegendColors && button == Qt::RightButton)
        EditLegendColor(listing, colors.legend.*kind, modifiers == Qt::ShiftModifier);
    else if (kind == &LegendColors::note)
        EditNote(listing);
}

}  // namespace korvel
