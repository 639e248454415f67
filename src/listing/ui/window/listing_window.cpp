/*
 * Runs a listing window from loading its job to releasing it, and decides when messages and
 * commands may touch the job. The constructor only builds the frame and posts StartLoading;
 * LoadJob then creates the session, the grid and the Listing that commands work on. Work passes
 * through Hold, which counts its depth, and messages that arrive meanwhile may be put in waiting_.
 * When the depth returns to zero, EndOfWork either sends those messages again or, for a closed
 * window, releases the job. Closing during work is therefore possible: closed_ and freed_ record
 * it, and the clean-up waits for the work to end.
 */
#include "listing/ui/window/listing_window.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "core/context.h"
#include "core/listing_options.h"
#include "core/options/listing_settings.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "data/mod_db.h"
#include "listing/checks/pending_runs.h"
#include "listing/job/job_marks.h"
#include "listing/job/open/close_job.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "listing/ui/aids/aid_commands.h"
#include "listing/ui/aids/non_stock_window.h"
#include "listing/ui/aids/weld_sketch_window.h"
#include "listing/ui/structure/structure_commands.h"
#include "listing/ui/window/entry_controls.h"
#include "listing/ui/window/job_commands.h"
#include "listing/ui/window/legend_bar.h"
#include "listing/ui/window/listing_menus.h"
#include "listing/ui/window/listing_messages.h"
#include "listing/ui/window/option_commands.h"
#include "listing/ui/window/spreadsheet_commands.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/placement.h"

namespace korvel {
namespace {

constexpr QSize kUsualSize(1240, 680);

/// Room for its folded pipe groups, so that it hides little of the first window.
int HeightOfSecondWindow(int pipeGroups, const QScreen& screen) {
    constexpr int kFrame = 320;
    constexpr int kRow = 22;
    // Ten groups give 320 + 10 * 22 = 540. One group is counted as three and gives 386. Forty
    // would give 1200, but a screen 1080 high limits that to 1048.
    return std::min(kFrame + kRow * std::max(pipeGroups, 3), screen.geometry().height() - 32);
}

bool IsOnlyListing(const QWidget& window) {
    // Listings are recognised by their object name. A hidden one does not count.
    return std::ranges::none_of(QApplication::topLevelWidgets(), [&](const QWidget* other) {
        return other != &window && other->objectName() == window.objectName() && other->isVisible();
    });
}

/// The modal window that is up, if `window` or one of its dialogs opened it.
QWidget* DialogOver(const QWidget& window) {
    QWidget* dialog = QApplication::activeModalWidget();
    const QWindow* own = window.windowHandle();
    // By default Qt's isAncestorOf follows transient parents too, so a dialog opened by another
    // dialog of this window is found as well. A window that has not been shown may have no handle
    // yet, which counts as no dialog.
    return dialog && own && own->isAncestorOf(dialog->windowHandle()) ? dialog : nullptr;
}

}  // namespace

TfrmListing::TfrmListing(TModDB& db, OpenListing opening)
    : ToolWindow("frmListing", "Listing", WindowKind::Main),
      db_(db),
      opening_(std::move(opening)),
      caption_(*this, db.context, opening_),
      controls_(new EntryControls),
      gridRoom_(new QWidget),
      legend_(new LegendBar(db.context)),
      mailbox_(db.context.messages, std::bind_front(&TfrmListing::Receive, this)) {
    const Context& context = db.context;
    // From now on a pipe group's excluded charges hold for every output, also once this listing is closed.
    context.flags.listingCreated = true;
    // Read before the window gets its size, since the saved height is one of these options.
    context.listing = ReadListingOptions(context, context.settings);
    WriteWeldEntrySettings(context);

    SetBody(Stack({controls_, Grow(gridRoom_), legend_}), 6);
    SetHelpPage("Listing.htm");
    const int height = context.listing.listingHeight;
    // A stored height of 0 or less means the usual 680. The size never falls below what the
    // contents need.
    resize(QSize(kUsualSize.width(), height > 0 ? height : kUsualSize.height()).expandedTo(minimumSizeHint()));
    EnableEntryControls(false);
    // Posted, so that the constructor returns before the loading begins. Until then the controls
    // are disabled, because there is no job to enter anything into.
    mailbox_.Post(ListingMessage::StartLoading);
}

TfrmListing::~TfrmListing() {
    // The idle handler captures this window and must be gone before its job is.
    GiveUpIdleWork();
    ReleaseJob();
}

// ---- Messages and commands

void TfrmListing::Receive(ListingMessage message, const MessageArgs& args) {
    // From closing on, messages are dropped and not queued; the job may be released already.
    if (closed_)
        return;
    // Answered before the busy test, because it touches only the caption and has to appear during
    // long work too.
    if (message == ListingMessage::ShowPleaseExit)
        return caption_.ShowPleaseExit(args.first == 1);
    // A question from the grid opens without a Hold. It is noticed here, when the first message
    // arrives, and counted as work from then on.
    if (!IsBusy() && DialogOver(*this))
        HoldWhileDialogIsOpen();
    // Without a listing the job is still loading, so the message waits. With one, a command can
    // lower messagesWait to have messages handled while its dialog is open, as ShowReports does.
    if (IsBusy() && (!listing_ || listing_->state.messagesWait)) {
        waiting_.emplace_back(message, args);
        return;
    }
    switch (message) {
        case ListingMessage::StartLoading: return Hold([this] { LoadJob(); });
        case ListingMessage::Close: Finish(Answer::Ok); return;
        // A window in the background is only brought forward here.
        case ListingMessage::Activate: return IsActive() ? FormActivate() : Present();
        case ListingMessage::EnableEntryControls: return EnableEntryControls(listing_ && args.first == 1);
        case ListingMessage::HideUpdating: return db_.context.progress.Hide();
        case ListingMessage::ReReadJob: return listing_ ? Hold([this] { ReadWhatOthersWrote(); }) : void();
        default: break;
    }
    const ListingHandler handler = HandlerOf(message);
    if (!handler || !listing_)
        return;
    // News cannot wait for the user to correct a cell.
    Hold([&] {
        // A value that cannot be saved is discarded, so that the handler finds no open edit. Run
        // does the opposite and gives up the command, since there the user can correct the cell
        // and try again.
        if (!listing_->grid.CommitEdit())
            listing_->grid.Editor().Cancel();
        handler(*listing_, args);
    });
    // Still valid if the handler closed the listing: the legend belongs to the window, and
    // EndOfWork deletes that no sooner than the event loop's next turn.
    legend_->ArrangeLegend();
}

void TfrmListing::Run(const std::function<void()>& command) {
    // A click during other work is dropped and not kept for later, unlike a message.
    if (IsBusy() || !listing_)
        return;
    Hold([&] {
        if (!listing_->grid.CommitEdit())
            return;
        // Focus is given before the command and not after it, so that a command which moves the
        // focus has the last word.
        listing_->grid.setFocus();
        command();
        db_.context.messages.Wake();
    });
}

/// The window and its job stay alive during `work`, whose dialogs let the rest of the program run.
void TfrmListing::Hold(const std::function<void()>& work) {
    // Remembers the former value, because holds nest. ShowReports lowers the flag to false; a
    // message handled meanwhile raises it for its own duration and then puts back false, not true.
    // During loading there is no listing yet, and the new one ends with false.
    const bool waited = listing_ && std::exchange(listing_->state.messagesWait, true);
    ++depth_;
    // Runs even if the work throws, so the depth stays balanced. With one hold inside another it
    // goes 1, 2, 1, 0, and only the last step ends the work.
    const Finally end([&] {
        if (listing_)
            listing_->state.messagesWait = waited;
        if (--depth_ == 0)
            EndOfWork();
    });
    work();
}

/// The grid asks its questions outside any command of the window's, and must find its rows as it left them.
void TfrmListing::HoldWhileDialogIsOpen() {
    // No scope spans the dialog here, so the count is raised by hand and lowered again by the
    // timer once the dialog is gone.
    ++depth_;
    if (listing_)
        listing_->state.messagesWait = true;
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this, watch] {
        QWidget* dialog = DialogOver(*this);
        // A window that has closed cannot release its job while a dialog is up. The request is
        // repeated at each tick, as one dialog may follow another.
        if (dialog && closed_)
            dialog->close();
        if (dialog)
            return;
        // Stopped at once, because deleteLater takes effect later and another tick would lower the
        // depth a second time.
        watch->stop();
        watch->deleteLater();
        if (listing_)
            listing_->state.messagesWait = false;
        if (--depth_ == 0)
            EndOfWork();
    });
    constexpr int kWatchMs = 50;
    watch->start(kWatchMs);
}

void TfrmListing::EndOfWork() {
    if (closed_) {
        ReleaseJob();
        // Free was called during the work. Functions of this window are still on the call stack,
        // so it is deleted from the event loop.
        if (freed_)
            deleteLater();
        return;
    }
    // Comes before the waiting messages, so that the writes of the finished work are told on their
    // own account.
    TellOtherWindows();
    // The list is emptied before anything is posted. The messages keep their order and pass
    // through Receive again, which puts them aside once more if new work has begun.
    for (const auto& [message, args] : std::exchange(waiting_, {}))
        mailbox_.Post(message, args);
}

/// Another window of the job shows its rows as they were read, and would write its user's work over ours unseen.
void TfrmListing::TellOtherWindows() {
    // Changes inside a transaction may still be undone, so they are told after it ends. An
    // unchanged count means that there is nothing new to tell.
    if (!job_ || job_->file.InTransaction() || job_->file.ChangeCount() == toldChanges_)
        return;
    toldChanges_ = job_->file.ChangeCount();
    db_.context.mainWindow.Post(MainMessage::JobWritten, {opening_.index});
}

void TfrmListing::ReadWhatOthersWrote() {
    // The rows are about to be replaced, so a cell that cannot be saved is given up.
    if (!listing_->grid.CommitEdit())
        listing_->grid.Editor().Cancel();
    // Our own writes are told first, because the count is overwritten below and they would then
    // never be announced.
    TellOtherWindows();
    // Several writes may have been told, and one reading shows them all.
    if (job_->file.DataVersion() == readVersion_)
        return;
    RequeryListing(*listing_);
    readVersion_ = job_->file.DataVersion();
    // Changes made while requerying count as told. Otherwise two windows of the same job could
    // keep sending each other to read again.
    toldChanges_ = job_->file.ChangeCount();
}

// ---- Opening

void TfrmListing::LoadJob() {
    const Context& context = db_.context;
    // A window without a job must not stay on the screen, however the loading ends.
    const Finally giveUp([this] {
        if (!listing_)
            mailbox_.Post(ListingMessage::Close);
    });
    context.flags.menuOrReportsOpen = false;
    const WaitCursor waiting;
    const ProgressScope notice(context.progress, "Loading " + context.program.appTitle + " data");
    OpenedJob opened = DefineJob(db_, {.path = opening_.workingPath,
                                       .custID = opening_.custID,
                                       .index = opening_.index,
                                       .listedJobID = opening_.listedJobID,
                                       .timeLog = opening_.index == 0 || IsOnlyListing(*this)});
    // The window may have been closed while the job was being read. Then opened still owns the job
    // and lets it go on return.
    if (!opened || closed_)
        return;
    job_ = std::move(opened.job);
    // Noted before the rows are shown, so that a write by another window from here on is seen as
    // newer.
    readVersion_ = job_->file.DataVersion();
    ShowJob();
    StartOwedWork(opened);
    EnableEntryControls(true);
    listing_->grid.setFocus();
    // An activation during the loading stopped halfway for want of a listing, so it is repeated
    // now in full.
    if (IsActive())
        FormActivate();
}

void TfrmListing::ShowJob() {
    Progress& progress = db_.context.progress;
    progress.SetStatus("Setting Column Visibility", 2);
    auto* grid = new EntryGrid(*job_, HostOfGrid());
    // The grid starts with every pipe group folded.
    progress.SetStatus("Set ViewData Collapse", 2);
    Fill(*gridRoom_, grid);
    grid->show();
    // Follows the grid, which it refers to, and precedes everything below that takes the Listing
    // by reference. ReleaseJob takes the two down together.
    listing_.reset(new Listing{db_.context, opening_, *job_, *grid, *this, *controls_, mailbox_,
                               std::bind_front(&TfrmListing::Run, this)});
    controls_->Serve(*listing_);
    // The menu keeps references to the two members and reads them when it opens, so they have to
    // be members and not locals.
    QMenu* menu = NewMenu(this, "PopupMenuGrid", GridMenu(*listing_, clickedLevel_, besideRows_));
    connect(menu, &QMenu::aboutToHide, this, [this] { besideRows_ = false; });
    InstallAids(*listing_);
    // Both legend callbacks go through Run, so a click during other work has no effect, and a
    // typed cell is saved first.
    legend_->onClick = [this](auto... click) { Run([&] { ClickLegend(*listing_, click...); }); };
    legend_->onWeldCalc = [this] { Run([this] { PostAllIfFastEntry(*job_); }); };
    LoadListingOptions(*listing_, OptionReload::Shared);

    if (opening_.marks.fromListing) {
        // A second window is opened from a listing to look something up beside it, so it starts
        // small and at the first group. Others start at the last group, where entry goes on.
        resize(width(), HeightOfSecondWindow(job_->groups.RecordCount(), *screen()));
        KeepFormOnMonitor(*this);
        job_->groups.First();
        grid->FocusCurrent(GridLevel::PipeGroup);
    } else {
        progress.SetStatus("Setting Pipe Codes");
        OpenLastPipeGroup(*listing_);
        // If OpenLastPipeGroup has already moved into the lines, the focus stays there. Only a new
        // job that is still on a group row goes to the row for a new group.
        if (opening_.marks.newJob && grid->FocusedLevel() == GridLevel::PipeGroup)
            grid->FocusNewRow(GridLevel::PipeGroup);
    }
}

// The grid is built before listing_ exists, so the callbacks capture the window and look the
// listing up when they are called.
EntryHost TfrmListing::HostOfGrid() {
    return {
        .frame = this,
        .nextLine = [this] { return controls_->NextLine(); },
        .labelPrefix = [this] { return controls_->LabelPrefix(); },
        .command = std::bind_front(&TfrmListing::Receive, this),
        .showMenu =
            [this](std::optional<GridLevel> level, QPoint point) {
                // Set before the popup, whose items depend on both. An empty level means a click
                // on a heading or beside the rows.
                clickedLevel_ = level;
                besideRows_ = !level;
                findChild<QMenu*>("PopupMenuGrid")->popup(point);
            },
        .sortedByHeader = [this] { listing_->state.sortedNormally = false; },
        .dropRows = [this](const DroppedRows& rows) { Run([&] { DropRows(*listing_, rows); }); },
    };
}

// Nothing is carried out here: the work is posted in the order it must happen, and starts when the
// loading is done.
void TfrmListing::StartOwedWork(const OpenedJob& opened) {
    JobMarks& marks = job_->Marks();
    ListingState& state = listing_->state;
    state.newJob = opening_.marks.newJob;
    state.headerPending = opened.newCadJob;
    // Or-ed in, so that a mark which the opening of the job has already set is not lost.
    marks.internalSetNeeded |= opening_.marks.newJob;
    // A new CAD job with reSynch asked for adds no pending synchronisation here, and is sent the
    // CAD adjustments below in its place.
    marks.syncPending |= opening_.marks.reSynch && !opened.newCadJob;

    if (opened.newCadJob)
        mailbox_.Post(ListingMessage::ApplyCadAdjustments);
    else if (marks.syncPending)
        mailbox_.Post(ListingMessage::ReSynch);
    CombineAfterImport();
    // Comes last, so that the header opens on adjusted or synchronised data. A new CAD job gets it
    // only if openHeader is set.
    if (marks.openHeader || (state.newJob && !opened.newCadJob)) {
        db_.context.progress.SetStatus("Opening Header data");
        mailbox_.Post(ListingMessage::ShowHeader, {1});
    }
}

void TfrmListing::CombineAfterImport() {
    RunFlags& flags = db_.context.flags;
    // The flags belong to the whole program. A listing of some other job leaves them for the one
    // that was imported.
    if (flags.importedJobPath.isEmpty() || !IsSameFile(flags.importedJobPath, opening_.jobPath))
        return;
    // After the synchronisation, which gives the lines what the combining compares.
    if (flags.combinePGAfterImport)
        mailbox_.Post(ListingMessage::CombinePipeGroups, {flags.sortCombinedByLabel ? 1 : 0});
    else if (flags.combineItemsAfterImport)
        mailbox_.Post(ListingMessage::RecomputeAndCombineItems);
    // Used up once posted, or opening the same file again would combine it a second time.
    flags.importedJobPath.clear();
    flags.combinePGAfterImport = flags.sortCombinedByLabel = flags.combineItemsAfterImport = false;
}

// ---- Activation

void TfrmListing::FormActivate() {
    if (closed_)
        return;
    const Context& context = db_.context;
    caption_.ShowIdentifier(true);
    context.flags.activeListingIndex = opening_.index;
    // The caption and the active index are right even while the job loads. LoadJob calls this
    // function again for the rest.
    if (!listing_)
        return;

    // Records that the program's idle handler is now ours, so that GiveUpIdleWork removes no other
    // window's.
    ownsIdle_ = true;
    context.messages.SetIdleHandler([this] {
        if (!IsBusy())
            Hold([this] {
                listing_->grid.FinishEntry();
                // Entry is finished first, so the sketch shows its result. However many refreshes
                // were asked for, one is done.
                if (std::exchange(sketchRefreshPending_, false))
                    RefreshSketch(*listing_);
            });
        return false;
    });
    SetBranchVariables(*job_);
    // During work the options must not change under the running command. The flag must stay too:
    // clearing it while reports are open would let ShowReports start a second time.
    if (!IsBusy()) {
        context.flags.menuOrReportsOpen = false;
        LoadListingOptions(*listing_, OptionReload::Shared);
    }
    CatchUpWithChanges();
    legend_->ArrangeLegend();
    controls_->CheckNonStock();
    ApplyAbbrAltOption(*listing_);
    RequestSketchRefresh();
    // An editor that is open in the grid keeps its focus.
    if (!listing_->grid.HoldsFocus())
        listing_->grid.setFocus();
}

void TfrmListing::CatchUpWithChanges() {
    JobMarks& marks = job_->Marks();
    // The exchange stands first so that the mark is cleared even if the version is current.
    // Version 4 against 5 counts as behind, 5 against 5 does not.
    const bool behind =
        std::exchange(marks.materialChanged, false) && marks.jobAdminVersion < db_.context.program.matlAdminVersion;
    // Again the exchange comes first, so that both reasons together lead to one resynchronisation
    // and not to another at the next activation.
    if (std::exchange(marks.resynchOnActivation, false) || behind)
        mailbox_.Post(ListingMessage::ReSynch, {2});
}

void TfrmListing::FormDeactivate() {
    // Precedes the test below, so a closed window gives up its idle handler as well.
    GiveUpIdleWork();
    if (closed_ || !listing_)
        return;
    caption_.ShowIdentifier(false);
    SaveListingOptions(*listing_);
    // When a dialog of this window took the activation, the cell is left alone, since the dialog
    // may be asking about it.
    if (!IsBusy() && !DialogOver(*this))
        Hold([this] { listing_->grid.CommitEdit(); });
}

void TfrmListing::GiveUpIdleWork() {
    if (std::exchange(ownsIdle_, false))
        db_.context.messages.SetIdleHandler({});
}

// ---- Closing

void TfrmListing::CloseRequested() {
    // A cell that cannot be saved keeps the window open, so the user can correct it.
    if (IsBusy() || (listing_ && !listing_->grid.CommitEdit()))
        return;
    if (listing_)
        Hold([this] { TransferOnClosing(*listing_); });
    mailbox_.Post(ListingMessage::Close);
}

void TfrmListing::FormClose() {
    const Context& context = db_.context;
    // Set before anything else: Receive now ignores messages, and the end of the outermost hold
    // releases the job.
    closed_ = true;
    GiveUpIdleWork();
    const bool announce = announce_ && !context.flags.terminateDue;
    if (announce)
        context.mainWindow.Post(MainMessage::WindowClosing, {0});

    if (listing_) {
        Hold([&] {
            // Each step is guarded by itself, so that a cell which cannot be saved does not cost
            // the window's options.
            RunGuarded([this] { listing_->grid.CommitEdit(); });
            RunGuarded([this] { CloseNonStock(*listing_); });
            RunGuarded([this] { SaveListingOptions(*listing_); });
            SaveJobOptions(*job_);
            // Copied out while the job is still there; EndOfWork may release it as soon as this
            // hold ends.
            jobChanged_ = job_->Marks().jobEdited;
            if (job_->Marks().jobNameChanged)
                context.mainWindow.Post(MainMessage::ApplyRezUreRename,
                                        {opening_.index, 0, listing_->state.rezUreRename});
        });
    }
    if (announce)
        context.mainWindow.Post(MainMessage::ListingReleased, {opening_.index});
}

void TfrmListing::CloseUnannounced() {
    // Cleared before Finish, so that FormClose posts neither of its two announcements.
    announce_ = false;
    if (QWidget* dialog = DialogOver(*this)) {
        // Counted as work before the dialog is told to close, so that the job outlasts the code
        // which waits for the dialog.
        HoldWhileDialogIsOpen();
        dialog->close();
    }
    Finish(Answer::Cancel);
}

void TfrmListing::ReleaseJob() {
    EnableEntryControls(false);
    // Moved out first, so that anything which runs while the grid is being deleted finds no
    // listing. The grid uses the job and has to go before it. A second call finds both empty and
    // does no harm.
    if (const auto listing = std::move(listing_))
        delete &listing->grid;
    job_.reset();
}

void TfrmListing::Free() {
    freed_ = true;
    // When idle, the window is gone on return and callers must not touch it again. Otherwise
    // EndOfWork sees freed_ and deletes it.
    if (!IsBusy())
        delete this;
}

// ---- Keys and indicators

bool TfrmListing::FormKeyDown(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F11)
        CloseRequested();
    else if (key.key() == Qt::Key_F12 && listing_)
        ShowWindowDiagnostics(db_.context, *this, "Showing Listing");
    return false;
}

bool TfrmListing::CanChangeState() {
    return !IsBusy();
}

void TfrmListing::ShowSaving(GridLevel level, bool shown) {
    legend_->ShowSaving(level, shown);
}

void TfrmListing::ShowOutletsPending(bool shown) {
    legend_->ShowOutletsPending(shown);
}

void TfrmListing::ShowCalculating(bool shown) {
    legend_->ShowCalculating(shown);
}

void TfrmListing::RequestSketchRefresh() {
    // Set before waking, so that the idle handler finds it. Further requests before then merge
    // into the same refresh.
    sketchRefreshPending_ = true;
    db_.context.messages.Wake();
}

void TfrmListing::EnableEntryControls(bool enabled) {
    controls_->setEnabled(enabled);
    gridRoom_->setEnabled(enabled);
    // Comes after the enabling, because Qt gives no keyboard focus to a disabled widget.
    if (enabled && listing_)
        listing_->grid.setFocus();
}

}  // namespace korvel
