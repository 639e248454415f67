// The bundling window's life: opening the job, presenting its pieces, and the steps of closing.
#include "bundling/ui/bundling_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "bundling/job_set_up.h"
#include "bundling/line_build.h"
#include "bundling/local_copy.h"
#include "bundling/pieces.h"
#include "bundling/scheduler_counts.h"
#include "bundling/scheduler_link.h"
#include "bundling/sections.h"
#include "bundling/shared_work.h"
#include "bundling/ui/bundling_form.h"
#include "bundling/ui/bundling_report_pages.h"
#include "bundling/ui/id_sheets_window.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/options/window_settings.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/requests/job_upkeep.h"
#include "core/requests/job_weights.h"
#include "core/requests/open_bundling.h"
#include "core/requests/review_tracking.h"
#include "core/run_flags.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/bitrip/bitrip_client.h"
#include "data/bitrip/bitrip_project.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/job_identity.h"
#include "data/options/job_options.h"
#include "data/worktable/internal_values.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/system/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_editor.h"
#include "platform/ui/grid/grid_events.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// What the scheduler is given to take the last changes in before the window goes.
constexpr int kExitWaitMs = 5000;

}  // namespace

TfrmBundling::TfrmBundling(TModDB& db, const OpenBundling& request)
    : ToolWindow("frmBundling", "Bundling", WindowKind::Resizable),
      db_(db),
      context_(db.context),
      request_(request),
      start_(request.modal ? SectionOfKeyword(request.sectionKeyword) : SectionStart{}),
      pdfOnlyMark_(std::in_place, context_.flags.bundlingPdfOnly, start_.pdfOnly),
      sectionStart_(request.modal && !start_.name.isEmpty()) {
    SetCaption("Bundling:  " + request.jobFileName + "  " + SectionCaption(start_.section));
    BuildLayout();
    EnableEditing(false);
    context_.flags.bundlingWindowOpen = true;
    context_.flags.exitRequested = false;
    context_.flags.printerCheckPending = false;
    layoutTimer_.setSingleShot(true);
    QObject::connect(&layoutTimer_, &QTimer::timeout, this, [this] { WidthSettled(); });
    QTimer::singleShot(0, this, [this] {
        RunGuarded([this] { SetUp(); });
        // A job that could not be opened or built leaves nothing to work on, but the window can still be left.
        if (!presented_)
            btnExit_->setEnabled(true);
    });
}

void TfrmBundling::SetUp() {
    if (context_.flags.exitRequested)
        return;
    ConnectScheduler();
    ConnectBitRip();
    const WaitCursor waiting;
    ReadSettings();
    openFolder_ = request_.jobFolder;
    if (chkLocalCopy_->isChecked() && chkLocalCopy_->isVisibleTo(this) && IsUncPath(request_.jobFolder)) {
        copy_.jobPath = request_.jobFolder + request_.jobFileName;
        const CheckOut where = CheckOutJob(context_, copy_);
        if (where == CheckOut::Declined)
            return void(CloseWindow());
        localCopyActive_ = where == CheckOut::Local;
        if (localCopyActive_) {
            openFolder_ = context_.folders.localWorkFolder;
            context_.flags.jobLocalNote = ", Localized";
        }
    }
    ShowLocalCopyCaption();
    if (!OpenJob())
        return void(CloseWindow());
    if (edtAssignQty_->text().trimmed().isEmpty())
        edtAssignQty_->setText("1");
    PrepareJob();
}

// With a local copy the copy is what is opened, brought up to date and later copied back over the job.
bool TfrmBundling::OpenJob() {
    const QString path = LocalPath(openFolder_ + request_.jobFileName);
    if (!IsOpenableJob(context_, path))
        return false;
    try {
        if (!FileExists(path))
            throw Error("The job file is missing");
        job_ = std::make_unique<Connection>(path);
        return true;
    } catch (const Error&) {
        TimedInfo(context_.prompts,
                  "There was a problem trying to open the job file\r\n" +
                      ShownPath(request_.jobFolder + request_.jobFileName),
                  "File problem");
        return false;
    }
}

void TfrmBundling::ShowLocalCopyCaption() {
    if (!localCopyActive_)
        return;
    SetCaption(Caption() + " (Local copy)");
    if (auto* caption = findChild<QLabel*>("lblCaption"))
        caption->setStyleSheet("color: #00FFFF");
}

// The job's marks are read and put right, the job brought up to date when it is behind, and the table built or
// shown as it stands.
void TfrmBundling::PrepareJob() {
    const JobVersionCheck version = CheckJobVersion(*job_, context_.program);
    const JobUpkeep upkeep = UpkeepDue(*job_, BundlingStructureOld(*job_), db_.Files().jobTemplateUpdateVersion,
                                       db_.Files().jobTemplateReSynchVersion);
    bool internalsNeeded = version.internalsNeeded;
    if (upkeep != JobUpkeep::None) {
        if (!BringUpToDate(upkeep == JobUpkeep::Upgrade))
            return void(CloseWindow());
        internalsNeeded |= upkeep == JobUpkeep::Upgrade;
    }
    if (version.forceRebuild)
        MarkForRebuild(*job_);
    if (version.renormalise)
        RenormaliseSortKeys(*job_, context_.program, context_.report.sortAlphaFirst);
    const Row system = job_->QueryFirst("SELECT * FROM System").value_or(Row());
    internalsNeeded |=
        (system.Has(System::InternalSetNeeded) && system[System::InternalSetNeeded]) || BundlingLinesStale(*job_);
    KeepOriginalOrder(*job_, context_.prompts);
    PublishJob(system);
    CleanHeaderTexts(*job_);
    // The project that the job's bundles name can be reviewed; only a developer works with it. The window stays
    // the scheduler's all the same, so that the scheduler hears of its close.
    if (const QString pid = JobBitRipProject(*job_); !pid.isEmpty() && bitRipProject_.isEmpty()) {
        bitRipProject_ = pid;
        bitRipConnected_ = context_.flags.developerMode;
        reviewOffered_ = true;
    }
    try {
        userRowId_ = RegisterBundlingUser(*job_, WindowsUserName() + " on " + ComputerName());
    } catch (const Error& error) {
        TimedInfo(context_.prompts, error.what(), "Problem opening files");
        return void(CloseWindow());
    }
    poll_ = std::make_unique<ChangePoll>(userRowId_);
    pollTimer_.setInterval(10000);
    QObject::connect(&pollTimer_, &QTimer::timeout, this, [this] { PollOthers(); });
    pollTimer_.start();
    WeighAndBuild(internalsNeeded);
}

// The job's branch holds for the program while the window works on it; its nipple options only for the window's
// own work, so that the user's other outputs go on as the user set them.
void TfrmBundling::PublishJob(const Row& system) {
    const Row header = job_->QueryFirst("SELECT * FROM JobHeader").value_or(Row());
    const QString warehouse = header.Has("Warehouse") ? header.Trimmed(JobHeader::Warehouse) : QString();
    context_.job.currentWarehouse = warehouse;
    context_.job.currentBranchIndex = db_.Branches().BranchSortOrder(warehouse);
    context_.job.warehouseUseNIPG = db_.BranchFlags().BranchUseNIPG(warehouse);
    // A window that the scheduler started gathers and orders the pieces as the job's own options say.
    if (sectionStart_) {
        try {
            LoadReportOptions(context_, *job_, *db_.Files().sorting);
        } catch (const Error&) {
            // The options in force stay; an old job's own are what it does hold.
        }
        LoadWindowSettings(context_);
    }
    // The scheduler stores the options with the job as it is sent; a job never sent holds only the columns' blanks.
    const bool sent = system.Has(System::SentToZazAdizi) && system[System::SentToZazAdizi];
    nipplesAsFab_ = sent ? system[System::NipplesAsFab] : context_.report.nipplesAsFab;
    nippleAbbrLoose_ = sent ? system[System::NippleAbbrLoose] : context_.report.nippleAbbrLoose;
    glvNip_ = header.Has("GlvNip") && header[JobHeader::GlvNip];
}

TfrmBundling::JobNipples TfrmBundling::UseJobNipples() {
    return {{context_.report.nipplesAsFab, nipplesAsFab_},
            {context_.report.nippleAbbrLoose, nippleAbbrLoose_},
            {context_.job.jobGlvNip, glvNip_}};
}

// The listing's rules need the job to themselves: the window lets go of it while they work.
bool TfrmBundling::BringUpToDate(bool upgrade) {
    if (!context_.windows.Offers<BringJobUpToDate>())
        return true;
    const QString path = job_->Path();
    job_.reset();
    const bool done = context_.windows.Open(BringJobUpToDate{.path = path, .upgrade = upgrade});
    job_ = std::make_unique<Connection>(path);
    return done || !upgrade;
}

// Internal values are set, and the lines weighed, whenever the table is to be built or the job asks for them.
void TfrmBundling::WeighAndBuild(bool internalsNeeded) {
    const JobNipples nipples = UseJobNipples();
    ReadHeaderFlags(context_, *job_, internalsNeeded);
    // The job before this one may have begun its mains at another size: this job's pieces are sorted and coloured
    // by its own.
    SectionSettings settings = SectionSettingsOf(db_);
    settings.weldSize =
        TextToFloatParsed(WeldSizeOfHeader(job_->QueryFirst("SELECT * FROM JobHeader").value_or(Row())));
    section_ = SectionFilter(start_.section, settings);
    weldSize_ = settings.weldSize;
    if (internalsNeeded) {
        lblStatus_->setText("Gathering Bundling");
        {
            const ProgressScope notice(context_.progress, "Setting Internals");
            if (!SetInternalValues(db_, *job_).completed)
                return;
        }
        // The weighing knows a piece by its section, which the internal values have just given every line.
        WeighJob();
    }
    if (BundlingLinesStale(*job_) && !BuildLines().built)
        return;
    FinishSetUp(*job_);
    pieces_.TrackCounts(section_, context_.report.sortAlphaFirst);
    pieces_.Load(*job_);
    CopyWeights(false);
    PresentBundling();
    if (start_.pdfOnly)
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { PdfClick(); }); });
}

// Every build follows the user's choice of order, and offers the last tag given in the order of entry as the next
// Bundle; a job whose lines cannot be read ends bundling.
BuildResult TfrmBundling::BuildLines() {
    const JobNipples nipples = UseJobNipples();
    const BuildResult built = BuildBundlingLines(db_, *job_,
                                                 {.useOptimize = useOptimize_,
                                                  .comparePieceCounts = ComparesPieceCounts(),
                                                  .jobName = request_.jobFolder + request_.jobFileName});
    if (built.unreadable)
        QTimer::singleShot(0, this, [this] { CloseWindow(); });
    if (built.built && !built.lastTag.isEmpty())
        SetTag(built.lastTag);
    return built;
}

void TfrmBundling::WeighJob() {
    if (!context_.windows.Offers<AddJobWeights>())
        return;
    const JobNipples nipples = UseJobNipples();
    const ProgressScope notice(context_.progress, "Adding job weights");
    context_.windows.Open(AddJobWeights{*job_});
}

void TfrmBundling::PresentBundling() {
    lblStatus_->clear();
    if (Tag().isEmpty())
        SetTag("1");
    if (!presented_) {
        order_ = savedOrder_ == GridOrder::Entry   ? GridOrder::Entry
                 : OptimizeShown() && useOptimize_ ? GridOrder::OptimizedLabel
                                                   : GridOrder::Label;
        ShowSortCaption();
    }
    shown_ = std::make_unique<DataSet>(*job_, GridQuery(), Params{}, "BundlingLine");
    shown_->beforePost = [this](Row& pending) { return ApplyPostRule(pending); };
    shown_->afterPost = [this] { TakeTypedTag(); };
    grid_->SetEmptyText("<No Data to Display>");
    GridView& level = grid_->AddLevel(GridSpec());
    level.Bind(shown_.get());
    level.events.keyDown = [this](const GridKey& key) {
        if (key.key == Qt::Key_Return)
            TagEnteredLater();
        return false;
    };
    BindAssignModes(level);
    RestoreGridLayout();
    view_ = pieces_.Select(ShownFilter(), chkUnTagged_->isChecked(), order_);
    presented_ = true;
    EnableEditing(true);
    ShowLegend();
    BuildPipeCodeButtons();
    BuildPipeGroupButtons();
    CalcTotals();
    grid_->setFocus();
}

// While the PDF group is open, nothing that changes tags or starts other output can be used.
void TfrmBundling::EnableEditing(bool on) {
    static const char* const kEditing[] = {
        "btnAssign",      "edtAssignQty",   "btnTagUp",     "edtTag",      "btnTagDn",         "lblAutoAssign",
        "btnBDL",         "btnBAG",         "btnBOX",       "chkUnTagged", "chkShowPipeCodes", "chkShowPipeGroups",
        "chkShowAbbr",    "edtInit",        "btnSort",      "btnRefresh",  "btnSummary",       "chkOutputTagOrder",
        "chkCoverSheet",  "chkSortByType",  "edtOutputTag", "btnPDF",      "btnPrint",         "btnIDPage",
        "chkClickAssign", "btnClickAssign", "btnSelect",    "btnRange",    "btnZazAdiziSend",  "btnExit"};
    for (const char* name : kEditing)
        if (auto* control = findChild<QWidget*>(name))
            control->setEnabled(on);
}

void TfrmBundling::ExitClick() {
    context_.flags.exitRequested = true;
    btnExit_->setEnabled(false);
    CloseWindow();
}

bool TfrmBundling::CloseSteps() {
    pollTimer_.stop();
    if (RunCloseSteps()) {
        context_.flags.exitRequested = false;
        // A closed window is never laid out or summed up again, though it may wait a while to be deleted.
        layoutTimer_.stop();
        presented_ = false;
        pdfOnlyMark_.reset();
        return true;
    }
    context_.flags.exitRequested = false;
    btnExit_->setEnabled(true);
    if (poll_)
        pollTimer_.start();
    return false;
}

// A window that never opened its job still tells the main window and the scheduler, and takes back the marker
// and the unchanged copy it made.
bool TfrmBundling::RunCloseSteps() {
    const WaitCursor waiting;
    if (job_) {
        // A pending edit that cannot be stored is dropped: it must not keep the window open.
        if (presented_ && !grid_->Post())
            grid_->Editor().Cancel();
        if (schedulerExitRequested_)
            HearSchedulerExit();
        else if (!CheckUnsentChanges())
            return false;
        if (!RunGuarded([this] { SaveWork(); }) && !saveFailedOnce_) {
            saveFailedOnce_ = true;
            return false;
        }
        shown_.reset();
        job_.reset();
        ReturnLocalCopy();
    } else if (localCopyActive_) {
        AbandonJobCopy(copy_);
    }
    context_.mainWindow.Post(MainMessage::BundlingIdle);
    if (request_.modal)
        link_.Post({int(SchedulerMessage::Closed), request_.sectionId, 0});
    context_.flags.bundlingWindowOpen = false;
    if (ReviewTables() && context_.windows.Offers<CloseBitRipProjectReview>())
        context_.windows.Open(CloseBitRipProjectReview{});
    ReviewTables().reset();
    return true;
}

// The scheduler is closing: the tags still unsent go to it before the window goes.
void TfrmBundling::HearSchedulerExit() {
    const ProgressScope notice(context_.progress, "Closing Bundling");
    context_.progress.SetStatus("ZazAdizi has been requested to abort", 1);
    context_.progress.SetStatus("This linked application must also close", 2);
    context_.progress.SetStatus("Your work is being saved before exiting", 3);
    QCoreApplication::processEvents();
    SendChangesWhileClosing();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kExitWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

void TfrmBundling::SaveWork() {
    pieces_.Write(*job_);
    if (userRowId_ > 0)
        job_->Execute("DELETE FROM BundlingUsers WHERE ID=?", {userRowId_});
    userRowId_ = 0;
    if (!start_.pdfOnly) {
        WriteSettings();
        StoreGridLayout();
        if (pieces_.changes.AnyToSave() && presented_) {
            SaveTagLists(section_);
            pieces_.changes.tagsChanged = pieces_.changes.assemblyTagsChanged = false;
        }
    } else if (context_.flags.bundlingMode && bitRipConnected_) {
        StoreBitRipPdf();
    }
    job_->Execute("UPDATE System SET AdminVersion=?", {context_.program.matlAdminVersion});
}

// The scheduler finds the PDF that this run made here; a run that made none leaves the value empty.
void TfrmBundling::StoreBitRipPdf() {
    context_.settings.WriteString("BitRip", "pdf", pdfWritten_);
}

void TfrmBundling::ReturnLocalCopy() {
    if (!localCopyActive_ || CheckInJob(context_, copy_))
        return;
    ShowInfo(context_.prompts,
             "The file was saved as \r\n" + ShownPath(copy_.localPath) + "and could not be copied back to" +
                 ShownPath(request_.jobFolder + request_.jobFileName) +
                 "\r\n\r\nPlease copy manually to retain your changes!",
             "Could not copy Local file to Network");
}

namespace {

QPointer<TfrmBundling>& OpenWindow() {
    static QPointer<TfrmBundling> window;
    return window;
}

bool ShowBundling(TModDB& db, const OpenBundling& request) {
    QPointer<TfrmBundling>& open = OpenWindow();
    if (open && !open->CloseWindow())
        return false;
    if (request.modal) {
        TfrmBundling window(db, request);
        open = &window;
        window.ShowModal();
        return true;
    }
    open = new TfrmBundling(db, request);
    open->onClosed = [window = open.data()] { window->deleteLater(); };
    open->Present();
    return true;
}

bool PassPleaseExit(const ShowBundlingPleaseExit& request) {
    if (OpenWindow())
        OpenWindow()->ShowPleaseExit(request.shown);
    return true;
}

}  // namespace

void ProvideBundling(TModDB& db) {
    db.context.windows.Provide<OpenBundling>(std::bind_front(ShowBundling, std::ref(db)));
    db.context.windows.Provide<ShowBundlingPleaseExit>(PassPleaseExit);
}

}  // namespace korvel
