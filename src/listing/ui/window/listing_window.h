// The window in which a job is listed. It owns the job and the controls, and runs one command at a time.
#pragma once

#include <deque>

#include "listing/ui/window/listing.h"
#include "listing/ui/window/listing_caption.h"
#include "platform/ui/tool_window.h"

namespace korvel {

class LegendBar;
struct OpenedJob;

class TfrmListing final : public ToolWindow, private JobView {
public:
    TfrmListing(TModDB& db, OpenListing opening);
    ~TfrmListing() override;

    Address<ListingMessage> Messages() const { return mailbox_; }
    /// Null until the job is open, and after it is closed.
    Listing* Opened() const { return listing_.get(); }
    bool JobChanged() const { return jobChanged_; }
    /// For the main window, which then needs no word that it has closed.
    void CloseUnannounced();
    /// Deletes the window; if a command is waiting for one of its dialogs, as soon as that has ended.
    void Free();

private:
    void FormActivate() override;
    void FormDeactivate() override;
    void CloseRequested() override;
    void FormClose() override;
    bool FormKeyDown(const QKeyEvent& key) override;
    bool CanChangeState() override;

    void ShowSaving(GridLevel level, bool shown) override;
    void ShowOutletsPending(bool shown) override;
    void ShowCalculating(bool shown) override;
    void RequestSketchRefresh() override;
    void EnableEntryControls(bool enabled) override;

    void Receive(ListingMessage message, const MessageArgs& args);
    void Run(const std::function<void()>& command);
    void Hold(const std::function<void()>& work);
    void HoldWhileDialogIsOpen();
    void EndOfWork();
    bool IsBusy() const { return depth_ > 0; }

    void LoadJob();
    void ShowJob();
    EntryHost HostOfGrid();
    void StartOwedWork(const OpenedJob& opened);
    void CombineAfterImport();
    void CatchUpWithChanges();
    void TellOtherWindows();
    void ReadWhatOthersWrote();
    void GiveUpIdleWork();
    void ReleaseJob();

    TModDB& db_;
    const OpenListing opening_;
    ListingCaption caption_;
    EntryControls* controls_;
    QWidget* gridRoom_;
    LegendBar* legend_;
    std::unique_ptr<JobSession> job_;
    std::unique_ptr<Listing> listing_;
    std::optional<GridLevel> clickedLevel_;
    bool besideRows_ = false;
    Mailbox<ListingMessage> mailbox_;
    std::deque<std::pair<ListingMessage, MessageArgs>> waiting_;
    int depth_ = 0;
    std::int64_t toldChanges_ = 0;
    std::int64_t readVersion_ = -1;
    bool sketchRefreshPending_ = false;
    bool ownsIdle_ = false;
    bool closed_ = false;
    bool announce_ = true;
    bool freed_ = false;
    bool jobChanged_ = false;
};

}  // namespace korvel
