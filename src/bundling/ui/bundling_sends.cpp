// The bundling window's side of the scheduler link: the section notice, sending tag changes and the unsent question.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "bundling/line_build.h"
#include "bundling/pdf_upload.h"
#include "bundling/pieces.h"
#include "bundling/scheduler_counts.h"
#include "bundling/scheduler_link.h"
#include "bundling/shared_work.h"
#include "bundling/ui/bundling_form.h"
#include "bundling/ui/bundling_report_pages.h"
#include "bundling/ui/id_sheets_window.h"
#include "core/run_flags.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/line_queries.h"
#include "data/worktable/internal_values.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {

void TfrmBundling::ConnectScheduler() {
    if (!sectionStart_ || request_.schedulerPeer.isEmpty())
        return;
    link_.onMessage = [this](const LinkMessage& message) { SchedulerMessageIn(message); };
    if (link_.Connect(request_.schedulerPeer))
        link_.Post({int(SchedulerMessage::Section), request_.sectionId, QCoreApplication::applicationPid()});
}

/// A window that the scheduler started works with the label service's project of its job.
void TfrmBundling::ConnectBitRip() {
    if (!request_.modal)
        return;
    bitRipProject_ = BitRipProjectId(context_);
    if (bitRipProject_.isEmpty())
        return;
    bitRipConnected_ = !BitRipClient(context_).BitRipGetOrganization().isEmpty();
    if (!bitRipConnected_)
        ShowInfo(context_.prompts,
                 "Failed to connect to the BitRip Server.\r\nYou may need to exit Bundling and try again.",
                 "Connection to Server failed");
}

void TfrmBundling::SchedulerMessageIn(const LinkMessage& message) {
    if (message.message == int(SchedulerMessage::Closed)) {
        exitRequested_ = true;
        return void(QTimer::singleShot(0, this, [this] { ExitClick(); }));
    }
    if (message.message == int(SchedulerMessage::Answer) &&
        message.wParam == MessageCode(awaitedCode_, request_.schedulerKey))
        answer_ = static_cast<int>(message.lParam);
}

// Tags not yet reported: send them, drop them, or go on bundling (false).
bool TfrmBundling::CheckUnsentChanges() {
    if (!presented_ || !sectionStart_)
        return true;
    pieces_.Write(*job_);
    const auto rows = [&](bool sent, bool tagged) {
        std::vector<int> found;
        for (int index = 0; index < static_cast<int>(pieces_.All().size()); ++index) {
            const Row& row = pieces_.All()[index];
            if (row[BundlingLine::SentToZazAdizi] == sent &&
                row.Trimmed(BundlingLine::BundlingTag).isEmpty() != tagged &&
                row[BundlingLine::SecType] != SecType::Assembly)
                found.push_back(index);
        }
        return found;
    };
    const std::vector<int> unsent = rows(false, true);
    if (unsent.empty()) {
        if (rows(true, false).empty())
            return true;
        if (TimedMessageBox(context_.prompts,
                            "Some tagged items have been cleared and not updated in ZazAdizi\r\nOK to send these "
                            "changes?",
                            "ZazAdizi not updated", Buttons::YesNoCancel, BoxIcon::Question) != Answer::Yes)
            return false;
        SendChanges();
        return true;
    }
    const Answer answer = TimedMessageBox(
        context_.prompts,
        "Some tagged items have not been updated in ZazAdizi\r\n\r\nYes: Send to ZazAdizi now.\r\nNo: Discard "
        "these changes in this job.\r\nCancel: Continue bundling.",
        "ZazAdizi not updated", Buttons::YesNoCancel, BoxIcon::Question);
    if (answer == Answer::Yes) {
        SendChanges();
        return true;
    }
    if (answer != Answer::No)
        return false;
    for (const int index : unsent)
        pieces_.SetTag(index, {}, {}, {});
    WriteChanges();
    return true;
}

// One change, and its answer: 1 confirmed, -1 refused, anything else left as it was.
int TfrmBundling::SendSectionChange(SchedulerCode code, int change) {
    awaitedCode_ = static_cast<int>(code);
    answer_ = kNoAnswer;
    link_.Send({int(SchedulerMessage::Change), MessageCode(awaitedCode_, request_.schedulerKey), change});
    QElapsedTimer waited;
    waited.start();
    while (answer_ == kNoAnswer && waited.elapsed() < 18000 && link_.IsPeerAlive()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        if (answer_ == kNoAnswer)
            QThread::msleep(20);
    }
    if (answer_ == kNoAnswer &&
        MessageBoxTop(context_.prompts,
                      "Confirmation from ZazAdizi program not received\r\n\r\nDo you want to update the Bundling "
                      "Tags as sent anyway?",
                      "Manual override", Buttons::YesNo, BoxIcon::Question) == Answer::Yes)
        answer_ = 1;
    if (answer_ == -1)
        ShowInfo(context_.prompts, "ZazAdizi was unable to update the values for this section",
                 SchedulerSectionName(code));
    return answer_;
}

void TfrmBundling::SendChanges() {
    if (!presented_ || (!link_.IsPeerAlive() && !context_.flags.developerMode) || !grid_->Post())
        return;
    const WaitCursor waiting;
    btnZazAdiziSend_->setEnabled(false);
    pieces_.Write(*job_);
    const KindReader kinds(db_, *job_);
    const SectionChanges changes = CountSectionChanges(pieces_, pieces_.Select(section_, false, order_), kinds);
    std::map<SchedulerCode, bool> confirmed;
    bool sendOk = true;
    for (const SchedulerCode code : kSendOrder) {
        const int change = changes.counts.at(code);
        const bool outletsFailed = confirmed.contains(SchedulerCode::Outlets) && !confirmed.at(SchedulerCode::Outlets);
        if (change == 0 || !sendOk || (code == SchedulerCode::Welded && outletsFailed))
            continue;
        const int answer = SendSectionChange(code, change);
        confirmed[code] = answer == 1;
        sendOk = answer != -1 && answer != kNoAnswer;
    }
    std::map<SchedulerCode, bool> resent;
    for (const Resend& resend : ApplyConfirmations(pieces_, changes, confirmed))
        resent[resend.code] = SendSectionChange(resend.code, resend.change) == 1;
    if (std::ranges::any_of(resent, [](const auto& code) { return !code.second; }))
        MarkPartlyConfirmed(pieces_, changes, confirmed);
    WriteChanges();
    btnZazAdiziSend_->setEnabled(true);
    if (!changes.Any()) {
        if (!exitRequested_)
            TimedInfo(context_.prompts, "No updates to send", "ZazAdizi already updated");
        return;
    }
    btnZazAdiziSend_->setToolTip(sendOk ? "Success sending to ZazAdizi" : "Send changes to ZazAdizi");
    SaveTagsToLines(*job_, pieces_.All(), section_);
    pieces_.changes.tagsChanged = pieces_.changes.assemblyTagsChanged = false;
    ShowTagsChanged();
}

}  // namespace korvel
