// The bundling window's side of the scheduler link: the section notice, sending tag changes and the unsent question.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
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
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

const QColor kSendButtonNormal(219, 166, 117);
const QColor kSendButtonDone(0, 255, 0);
// Also serves as a state: SendButtonTimeout compares the button's colour with it to see whether
// tags have changed since the last send, so it must differ from the other two.
const QColor kTagsChangedColour(0xF7, 0x9F, 0xBA);
constexpr int kConnectionCheckMs = 10000;
constexpr int kSendButtonResetMs = 20000;
constexpr int kReminderMs = 12 * 60 * 1000;
/// How long an answer to a change is awaited.
constexpr int kAnswerWaitMs = 18000;

QString Sent(bool ok) {
    return ok ? "True" : "False";
}

}  // namespace

void TfrmBundling::ConnectScheduler() {
    // The timers only get their intervals here. MarkTagsChanged or a click on the panel starts the
    // connection check, a successful send starts the button timer, and SetReminder starts the
    // reminder.
    connectionTimer_.setInterval(kConnectionCheckMs);
    QObject::connect(&connectionTimer_, &QTimer::timeout, this, [this] { CheckConnection(); });
    sendButtonTimer_.setInterval(kSendButtonResetMs);
    QObject::connect(&sendButtonTimer_, &QTimer::timeout, this, [this] { SendButtonTimeout(); });
    reminderTimer_.setParent(this);
    reminderTimer_.setObjectName("TimerAutoSave");
    reminderTimer_.setInterval(kReminderMs);
    QObject::connect(&reminderTimer_, &QTimer::timeout, this, [this] { RunGuarded([this] { ReminderTimeout(); }); });
    if (!sectionStart_ || request_.schedulerPeer.isEmpty())
        return;
    // Set before connecting, so that a message that arrives straight away finds its handler.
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
    // An empty organization is taken as no connection. A job without a project id has returned
    // above, without a message and without asking the service.
    bitRipConnected_ = !BitRipClient(context_).BitRipGetOrganization().isEmpty();
    if (!bitRipConnected_)
        ShowInfo(context_.prompts,
                 "Failed to connect to the BitRip Server.\r\nYou may need to exit Bundling and try again.",
                 "Connection to Server failed");
}

QLayout* TfrmBundling::BuildSchedulerControls() {
    btnZazAdiziSend_ = NewButton("btnZazAdiziSend", "ZazAdizi\r\nUpdate", [this] { SendChanges(); });
    btnZazAdiziSend_->setToolTip("Send changes to ZazAdizi");
    btnZazAdiziSend_->setVisible(sectionStart_);
    SetSendButtonColour(kSendButtonNormal);
    // The left button sends the changes, the right one the section's totals.
    OnMouseUp(btnZazAdiziSend_, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            SendTotals();
    });
    pnlSchCk_ = NewLabel("pnlSchCk", "Connection");
    pnlSchCk_->setToolTip("Click to check connection");
    pnlSchCk_->setAlignment(Qt::AlignCenter);
    pnlSchCk_->setAutoFillBackground(true);
    pnlSchCk_->hide();
    OnMouseDown(pnlSchCk_, [this] { CheckConnectionNow(); });
    lblCntOut_ = NewLabel("lblCntOut");
    lblCntIn_ = NewLabel("lblCntIn");
    for (QLabel* count : {lblCntOut_, lblCntIn_})
        count->setVisible(context_.flags.developerMode);
    return Stack({pnlSchCk_, Across({lblCntOut_, lblCntIn_}), btnZazAdiziSend_});
}

void TfrmBundling::SchedulerMessageIn(const LinkMessage& message) {
    if (message.message == int(SchedulerMessage::Closed)) {
        schedulerExitRequested_ = true;
        // The flag is set at once, so that a send in progress can see it, while the exit waits for
        // the event loop and doesn't close the window from inside the link's own message handler.
        return void(QTimer::singleShot(0, this, [this] { ExitClick(); }));
    }
    if (message.message == int(SchedulerMessage::Answer))
        SchedulerReply(message);
}

// An answer to a change is kept for the send that waits for it; an answer to a check makes the button usable.
void TfrmBundling::SchedulerReply(const LinkMessage& message) {
    lblCntIn_->setText(QString::number(++repliesReceived_));
    // Connection checks are sent with code 99, and their answers are told apart by those first two
    // digits. Any other code belongs to a change.
    if (!QString::number(message.wParam).startsWith("99")) {
        Note("Msg From ZazAdizi", QString::number(message.lParam));
        // Only the code now awaited counts. A late answer to an earlier code, after the wait for
        // it ran out, is shown in developer mode but can't confirm the change that is waiting now.
        if (message.wParam == MessageCode(schedulerAwaitedCode_, request_.schedulerKey))
            schedulerAnswer_ = static_cast<int>(message.lParam);
        manualConnectionCheck_ = false;
        return;
    }
    if (message.lParam == 1) {
        pnlSchCk_->setText("Connection");
        SetColors(*pnlSchCk_, Qt::green, Qt::black);
        SetSendButton("ZazAdizi\r\nUpdate", "Send changes to ZazAdizi", true);
        if (manualConnectionCheck_)
            TimedMessageSeconds(context_.prompts, "Connected reply received from ZazAdizi", "Connected", 2);
    }
    // Starting a running QTimer begins its interval again, so the next check comes 10 seconds
    // after this answer.
    connectionTimer_.start();
    manualConnectionCheck_ = false;
}

void TfrmBundling::SetSendButton(const QString& caption, const QString& hint, bool enabled) {
    btnZazAdiziSend_->setText(caption);
    btnZazAdiziSend_->setToolTip(hint);
    btnZazAdiziSend_->setEnabled(enabled);
}

void TfrmBundling::SetSendButtonColour(const QColor& colour) {
    sendButtonColour_ = colour;
    SetColors(*btnZazAdiziSend_, colour, Qt::black);
}

void TfrmBundling::MarkTagsChanged() {
    if (!sectionStart_ || !pieces_.changes.tagsChanged)
        return;
    SetSendButtonColour(kTagsChangedColour);
    // The first change checks at once; later ones leave the running timer alone, since a restart
    // at each change would keep putting off the next check while the user works.
    if (!start_.pdfOnly && !connectionTimer_.isActive()) {
        connectionTimer_.start();
        CheckConnection();
    }
}

void TfrmBundling::CheckConnection() {
    // The timer stops itself here: once no tag changes are left to report, its next tick ends the
    // checks.
    if (start_.pdfOnly || !pieces_.changes.tagsChanged || !sectionStart_)
        return connectionTimer_.stop();
    ++checksSent_;
    // Assumes the worst before asking: the panel turns red and the button is disabled, and an
    // answer of 1 in SchedulerReply turns them back. If no answer comes they simply stay like
    // this, so no separate timeout is needed.
    pnlSchCk_->setText("Connection Validation");
    pnlSchCk_->show();
    SetColors(*pnlSchCk_, Qt::red, Qt::white);
    lblCntOut_->setText("Send");
    SetSendButton("ZazAdizi\r\nUnavailable", "Unable to find ZazAdizi app. Please exit and don't save current changes.",
                  false);
    link_.Post({int(SchedulerMessage::Change), MessageCode(99, request_.schedulerKey), 0});
    lblCntOut_->setText(QString::number(checksSent_));
}

void TfrmBundling::CheckConnectionNow() {
    // Starts the 10 seconds afresh, so that an automatic check doesn't follow right behind this
    // one. When no changes are pending, CheckConnection stops the timer again and asks nothing.
    connectionTimer_.stop();
    connectionTimer_.start();
    manualConnectionCheck_ = true;
    CheckConnection();
}

void TfrmBundling::SendButtonTimeout() {
    sendButtonTimer_.stop();
    btnZazAdiziSend_->setToolTip("Send changes to ZazAdizi");
    // A tag changed in the meantime keeps its colour: sent at 0 seconds and green, changed at 5
    // seconds and pink, the button is still pink when the 20 seconds are over.
    if (sendButtonColour_ != kTagsChangedColour)
        SetSendButtonColour(kSendButtonNormal);
}

void TfrmBundling::ResetReminder() {
    SetReminder(false);
    SetReminder(true);
}

void TfrmBundling::SetReminder(bool on) {
    if (on)
        reminderTimer_.start();
    else
        reminderTimer_.stop();
}

// The reminder only asks; a window that the scheduler did not start has nothing to remind of.
void TfrmBundling::ReminderTimeout() {
    // Off while the question is open, so that a second one can't appear on top of it.
    // CheckUnsentChanges starts the 12 minutes again after the answer; when it returns early
    // without asking, the reminder stays off.
    SetReminder(false);
    CheckUnsentChanges();
}

void TfrmBundling::Note(const QString& text, const QString& caption) const {
    if (context_.flags.developerMode)
        TimedInfo(context_.prompts, text, caption);
}

int TfrmBundling::CurrentId() const {
    // 0 stands for no current row, and ReopenAt then leaves the position alone.
    return shown_ && !shown_->IsEmpty() ? int(shown_->Current()[BundlingLine::ID]) : 0;
}

void TfrmBundling::ReopenAt(int id) {
    Requery();
    if (id != 0 && !shown_->IsEmpty())
        shown_->Locate(BundlingLine::ID, id);
}

// Tags not yet reported: send them, drop them, or go on bundling (false).
bool TfrmBundling::CheckUnsentChanges() {
    // True lets the caller go on; with no scheduler section or no job there is nothing to ask.
    if (!presented_ || !sectionStart_ || !job_)
        return true;
    const bool goOn = AskAboutUnsent();
    ResetReminder();
    return goOn;
}

bool TfrmBundling::AskAboutUnsent() {
    // Taken before anything reloads the rows, so that ReopenAt can find the same piece again by
    // its ID when its place has changed.
    const int current = CurrentId();
    CatchUpWithJob();
    const auto rows = [&](bool sent, bool tagged) {
        std::vector<int> found;
        for (int index = 0; index < static_cast<int>(pieces_.All().size()); ++index) {
            const Row& row = pieces_.All()[index];
            // isEmpty() != tagged reads as "has a tag" for true and "has none" for false. So
            // rows(false, true) finds tagged pieces not yet sent, and rows(true, false) finds
            // pieces marked as sent whose tag has since been cleared. Assemblies are left out of
            // both.
            if (row[BundlingLine::SentToZazAdizi] == sent &&
                row.Trimmed(BundlingLine::BundlingTag).isEmpty() != tagged &&
                row[BundlingLine::SecType] != SecType::Assembly)
                found.push_back(index);
        }
        return found;
    };
    const std::vector<int> unsent = rows(false, true);
    if (unsent.empty()) {
        // Cleared tags are asked about only when no tagged piece is unsent. There is no discarding
        // here: every answer but Yes returns to bundling.
        if (rows(true, false).empty())
            return true;
        if (TimedMessageBox(context_.prompts,
                            "Some tagged items have been cleared and not updated in ZazAdizi\r\nOK to send these "
                            "changes?",
                            "ZazAdizi not updated", Buttons::YesNoCancel, BoxIcon::Question) != Answer::Yes)
            return false;
        SendChangesWhileClosing();
        return true;
    }
    const Answer answer = TimedMessageBox(
        context_.prompts,
        "Some tagged items have not been updated in ZazAdizi\r\n\r\nYes: Send to ZazAdizi now.\r\nNo: Discard "
        "these changes in this job.\r\nCancel: Continue bundling.",
        "ZazAdizi not updated", Buttons::YesNoCancel, BoxIcon::Question);
    if (answer == Answer::Yes) {
        SendChangesWhileClosing();
        return true;
    }
    if (answer != Answer::No)
        return false;
    // The numbers are places in pieces_.All(), so the tags are cleared before ReopenAt queries
    // again. Pieces already sent keep their tags.
    for (const int index : unsent)
        pieces_.SetTag(index, {}, {});
    WriteChanges();
    ReopenAt(current);
    MarkTagsChanged();
    return true;
}

// One change, and its answer: 1 confirmed, -1 refused, anything else left as it was.
int TfrmBundling::SendSectionChange(SchedulerCode code, int change) {
    // The wait below runs the event loop, so the user could otherwise leave the window in the
    // middle of a send.
    btnExit_->setEnabled(false);
    schedulerAwaitedCode_ = static_cast<int>(code);
    // The awaited code and the empty answer are set before Send, because the reply can arrive
    // while Send is still running; resetting afterwards would wipe it out and wait the full 18
    // seconds for nothing.
    schedulerAnswer_ = kNoAnswer;
    Note("Sending to ZazAdizi", SchedulerSectionName(code));
    link_.Send({int(SchedulerMessage::Change), MessageCode(schedulerAwaitedCode_, request_.schedulerKey), change});
    // The answer may come while the scheduler still handles the message, or later: messages run while waiting.
    QElapsedTimer waited;
    waited.start();
    // Ends with an answer, after 18 seconds, or as soon as the scheduler is gone. In developer
    // mode a send may start without a scheduler; the loop then ends at once and the question below
    // decides.
    while (schedulerAnswer_ == kNoAnswer && waited.elapsed() < kAnswerWaitMs && link_.IsPeerAlive()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The short sleep keeps the loop from using a whole processor core while nothing arrives.
        if (schedulerAnswer_ == kNoAnswer)
            QThread::msleep(10);
    }
    Note("Received From ZazAdizi = " + QString::number(schedulerAnswer_), "Msg");
    // Yes counts as a confirmation and is returned as 1, just like the scheduler's own. Any other
    // answer leaves kNoAnswer, which stops the remaining codes in SendDueChanges.
    if (schedulerAnswer_ == kNoAnswer)
        schedulerAnswer_ =
            MessageBoxTop(context_.prompts,
                          "Confirmation from ZazAdizi program not received\r\n\r\nDo you want to update the "
                          "Bundling Tags as sent anyway?",
                          "Manual override", Buttons::YesNo, BoxIcon::Question) == Answer::Yes
                ? 1
                : kNoAnswer;
    if (schedulerAnswer_ == 1)
        Note("Values updated in SentToZazAdizi", "Msg");
    if (schedulerAnswer_ == -1)
        ShowInfo(context_.prompts, "ZazAdizi was unable to update the values for this section",
                 SchedulerSectionName(code));
    btnExit_->setEnabled(true);
    return schedulerAnswer_;
}

// The user chose to send before leaving: the stop that leaving asks for must not stop the send, nor the weighing
// of the new bundles' sheets.
void TfrmBundling::SendChangesWhileClosing() {
    const Scoped<bool> sending(context_.flags.exitRequested, false);
    SendChanges();
}

void TfrmBundling::SendChanges() {
    // The wait for an answer handles other events, among them clicks and timers, so this can be
    // called again during a send; the flag turns such a call away.
    if (!presented_ || schedulerSendRunning_)
        return;
    SetReminder(false);
    schedulerSendRunning_ = true;
    connectionTimer_.stop();
    if (link_.IsPeerAlive() || context_.flags.developerMode)
        SendDueChanges();
    // With more than one user in the job the changes are reloaded, but from the event loop, after
    // this send has finished and cleared its flag.
    if (job_ && BundlingUserCount(*job_) > 1)
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { ReloadChanges(); }); });
    // SendDueChanges disables the button and a failed check may have done so earlier; whichever
    // way the send went, it can be tried again.
    btnZazAdiziSend_->setEnabled(true);
    grid_->setFocus();
    schedulerSendRunning_ = false;
    SetReminder(true);
}

// New bundles get their ID sheets first; then each code goes out, and waits for its answer, in the scheduler's order.
void TfrmBundling::SendDueChanges() {
    const WaitCursor waiting;
    SetSendButton(btnZazAdiziSend_->text(), "Sending to ZazAdizi", false);
    sendOk_ = true;
    grid_->Post();
    const int current = CurrentId();
    CatchUpWithJob();
    const std::vector<int> section = pieces_.Select(section_, false, order_);
    const bool newBundles = std::ranges::any_of(section, [&](int index) {
        const Row& row = pieces_.All()[index];
        return !row[BundlingLine::SentToZazAdizi] && !row.Trimmed(BundlingLine::BundlingTag).isEmpty();
    });
    // The two methods can call each other: the sheets' window may lead to a send, and a send opens
    // the sheets. idPageRunning_ stops the second opening here, and schedulerSendRunning_ stops
    // IdPageClick from offering another send.
    if (newBundles && !idPageRunning_)
        IdPageClick();
    const KindReader kinds(db_, *job_);
    const SectionChanges changes = CountSectionChanges(pieces_, section, kinds);
    std::map<SchedulerCode, bool> confirmed;
    // A refusal or an unanswered change stops the rest, so welded pieces never go out after their outlets failed.
    for (const SchedulerCode code : kSendOrder) {
        // Codes without changes are skipped and get no entry in confirmed. With changes of 3, 0
        // and 2, where the first is confirmed and the last refused, confirmed holds true for the
        // first and false for the third, and sendOk_ ends false. The lookup with at() needs an
        // entry for every code of kSendOrder, also where the count is 0.
        const int change = changes.counts.at(code);
        if (change == 0 || !sendOk_)
            continue;
        const int answer = SendSectionChange(code, change);
        confirmed[code] = answer == 1;
        // Stricter for confirming than for going on: only 1 confirms a code, but an answer that is
        // neither a refusal nor missing lets the next code go out.
        sendOk_ = answer != -1 && answer != kNoAnswer;
    }
    std::map<SchedulerCode, bool> resent;
    // Applying the confirmations can call for further messages. Each is sent and awaited like the
    // first ones, and the results are kept apart from confirmed, because MarkPartlyConfirmed needs
    // both.
    for (const Resend& resend : ApplyConfirmations(pieces_, changes, confirmed))
        resent[resend.code] = SendSectionChange(resend.code, resend.change) == 1;
    MarkPartlyConfirmed(pieces_, changes, confirmed, resent);
    // Asked before WriteChanges, while the unwritten changes can still be seen. The |= keeps a
    // mark that an earlier change has set.
    pieces_.changes.changedForOthers |= pieces_.HasUnwritten();
    WriteChanges();
    if (changes.Any()) {
        Note("Setting TimerZazAdiziButton", "bOKSending=" + Sent(sendOk_));
        if (sendOk_) {
            SetSendButtonColour(kSendButtonDone);
            btnZazAdiziSend_->setToolTip("Success sending to ZazAdizi");
            // The green stays for 20 seconds, until SendButtonTimeout takes it back.
            sendButtonTimer_.start();
            pnlSchCk_->hide();
        } else {
            SetSendButton(btnZazAdiziSend_->text(), "Send changes to ZazAdizi", true);
            connectionTimer_.start();
        }
        Note("Saving Bundling", "Msg");
        SaveTagsToLines(*job_, pieces_.All(), section_, context_.progress);
        pieces_.changes.tagsChanged = pieces_.changes.assemblyTagsChanged = false;
        Note("Done Saving Bundling", "Msg");
    } else if (!schedulerExitRequested_ && !idPageRunning_) {
        SetSendButton(btnZazAdiziSend_->text(), "Send changes to ZazAdizi", true);
        TimedInfo(context_.prompts, "No updates to send", "ZazAdizi already updated");
        SetSendButtonColour(kSendButtonNormal);
        connectionTimer_.stop();
        pnlSchCk_->hide();
    }
    // When the scheduler has asked the window to close, the rows aren't queried again for a grid
    // that is about to go.
    if (!schedulerExitRequested_)
        ReopenAt(current);
}

// The totals replace the scheduler's own counts of the section; every piece then counts as reported.
void TfrmBundling::SendTotals() {
    if (!presented_ || !job_)
        return;
    SetReminder(false);
    grid_->Post();
    const int current = CurrentId();
    CatchUpWithJob();
    const KindReader kinds(db_, *job_);
    const std::vector<int> section = pieces_.Select(section_, false, order_);
    // A section without pieces has totals too: 0, in place of what the scheduler had.
    for (const SchedulerTotal& total : CountSectionTotals(pieces_, section, kinds, static_cast<int>(start_.section)))
        link_.Send({int(SchedulerMessage::Change), MessageCode(total.code, request_.schedulerKey), total.total});
    if (pieces_.HasUnwritten()) {
        pieces_.changes.changedForOthers = true;
        WriteChanges();
        ReopenAt(current);
    }
    grid_->setFocus();
    SetReminder(true);
}

// The ID sheets are printed before the send, so that new bundles have theirs; what is still unsent may go after.
void TfrmBundling::IdPageClick() {
    if (!presented_)
        return;
    SetReminder(false);
    // Stays set until after the question and the send below, so that SendDueChanges neither opens
    // the sheets again nor reports that there was nothing to send.
    idPageRunning_ = true;
    const int current = CurrentId();
    if (!schedulerExitRequested_)
        ReopenAt(current);
    ShowIdSheetWindow();
    // Offered only in a window started for a scheduler section, with tag changes pending, and not
    // when a send has opened the sheets itself, since that send goes on as soon as this returns.
    if (sectionStart_ && pieces_.changes.tagsChanged && !schedulerSendRunning_ &&
        MessageBoxTop(context_.prompts, "Some tagged items have not been updated in ZazAdizi\r\nUpdate ZazAdizi now?",
                      "ZazAdizi not updated", Buttons::YesNoCancel, BoxIcon::Question) == Answer::Yes)
        SendChanges();
    grid_->setFocus();
    idPageRunning_ = false;
    SetReminder(true);
}

}  // namespace korvel
