// The bundling window's life: opening the job, presenting its pieces, and the steps of closing.
#include "bundling/ui/bundling_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "bundling/line_build.h"
#include "bundling/pieces.h"
#include "bundling/scheduler_counts.h"
#include "bundling/scheduler_link.h"
#include "bundling/sections.h"
#include "bundling/shared_work.h"
#include "bundling/ui/bundling_form.h"
#include "bundling/ui/bundling_report_pages.h"
#include "bundling/ui/id_sheets_window.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/requests/job_weights.h"
#include "core/requests/open_bundling.h"
#include "core/run_flags.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "data/open/job_identity.h"
#include "data/worktable/internal_values.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {

TfrmBundling::TfrmBundling(TModDB& db, const OpenBundling& request)
    : ToolWindow("frmBundling", "Bundling", WindowKind::Resizable),
      db_(db),
      context_(db.context),
      request_(request),
      start_(request.modal ? SectionOfKeyword(request.sectionKeyword) : SectionStart{}),
      section_(SectionFilter(start_.section, SectionSettingsOf(db))),
      weldSize_(SectionSettingsOf(db).weldSize),
      sectionStart_(request.modal && !start_.name.isEmpty()) {
    SetCaption("Bundling:  " + request.jobFileName + "  " + SectionCaption(start_.section));
    BuildLayout();
    EnableEditing(false);
    context_.flags.bundlingWindowOpen = true;
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { SetUp(); }); });
}

void TfrmBundling::SetUp() {
    ConnectScheduler();
    ConnectBitRip();
    const WaitCursor waiting;
    const QString path = LocalPath(request_.jobFolder + request_.jobFileName);
    if (!FileExists(path))
        return Refuse();
    if (!IsOpenableJob(context_, path))
        return void(CloseWindow());
    job_ = std::make_unique<Connection>(path);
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
    if (BundlingLinesStale(*job_)) {
        lblStatus_->setText("Gathering Bundling");
        WeighJob();
        if (!SetInternalValues(db_, *job_).completed)
            return;
        const BuildResult built = BuildBundlingLines(db_, *job_, {});
        if (!built.built)
            return;
        SetTag(built.lastTag);
    }
    pieces_.TrackCounts(section_);
    pieces_.Load(*job_);
    CopyWeightsToBundling(*job_, pieces_, false);
    PresentBundling();
}

void TfrmBundling::WeighJob() {
    if (context_.windows.Offers<AddJobWeights>())
        context_.windows.Open(AddJobWeights{*job_});
}

void TfrmBundling::Refuse() {
    ShowInfo(context_.prompts, "Unable to access the Bundling screen.", "Problem");
    CloseWindow();
}

void TfrmBundling::PresentBundling() {
    lblStatus_->clear();
    if (Tag().isEmpty())
        SetTag("1");
    shown_ = std::make_unique<DataSet>(*job_, GridQuery(), Params{}, "BundlingLine");
    shown_->beforePost = [this](Row& pending) { return ApplyPostRule(pending); };
    shown_->afterPost = [this] { TakeTypedTag(); };
    grid_->AddLevel(GridSpec()).Bind(shown_.get());
    view_ = pieces_.Select(section_, chkUnTagged_->isChecked(), order_);
    presented_ = true;
    EnableEditing(true);
    CalcTotals();
    grid_->setFocus();
}

void TfrmBundling::EnableEditing(bool on) {
    for (QWidget* control : std::initializer_list<QWidget*>{edtTag_, edtAssignQty_, edtInit_, chkUnTagged_})
        control->setEnabled(on);
}

bool TfrmBundling::CloseSteps() {
    pollTimer_.stop();
    if (RunCloseSteps())
        return true;
    if (poll_)
        pollTimer_.start();
    return false;
}

bool TfrmBundling::RunCloseSteps() {
    if (job_) {
        if (presented_ && !grid_->Post())
            return false;
        if (exitRequested_)
            SendChanges();
        else if (!CheckUnsentChanges())
            return false;
        if (!RunGuarded([this] { SaveWork(); }) && !saveFailedOnce_) {
            saveFailedOnce_ = true;
            return false;
        }
    }
    context_.flags.bundlingWindowOpen = false;
    context_.mainWindow.Post(MainMessage::BundlingIdle);
    if (request_.modal)
        link_.Post({int(SchedulerMessage::Closed), request_.sectionId, 0});
    return true;
}

void TfrmBundling::SaveWork() {
    pieces_.Write(*job_);
    if (pieces_.changes.AnyToSave() && presented_) {
        SaveTagsToLines(*job_, pieces_.All(), section_);
        pieces_.changes.tagsChanged = pieces_.changes.assemblyTagsChanged = false;
    }
    if (userRowId_ > 0)
        job_->Execute("DELETE FROM BundlingUsers WHERE ID=?", {userRowId_});
    userRowId_ = 0;
    job_->Execute("UPDATE System SET AdminVersion=?", {context_.program.matlAdminVersion});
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
        window.ShowModal();
        return true;
    }
    open = new TfrmBundling(db, request);
    open->onClosed = [window = open.data()] { window->deleteLater(); };
    open->Present();
    return true;
}

}  // namespace

void ProvideBundling(TModDB& db) {
    db.context.windows.Provide<OpenBundling>(std::bind_front(ShowBundling, std::ref(db)));
}

}  // namespace korvel
