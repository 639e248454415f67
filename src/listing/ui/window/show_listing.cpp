/*
 * Opens a listing window, places it and presents it, then returns a handle that owns it. Calls
 * through the handle reach either the window or the listing it has open, and they cope with a
 * window that has none. Destroying the handle closes the window and then frees it, so nothing else
 * may delete it.
 */
#include "listing/ui/window/show_listing.h"

#include "core/context.h"
#include "core/run_flags.h"
#include "data/mod_db.h"
#include "listing/job/job_marks.h"
#include "listing/ui/window/listing_window.h"
#include "platform/ui/placement.h"

namespace korvel {
namespace {

constexpr int kSecondWindowOffset = 400;

class ListingHandle final : public ListingWindow {
public:
    explicit ListingHandle(TfrmListing* window) : window_(window) {}
    ~ListingHandle() override {
        window_->CloseUnannounced();
        window_->Free();
    }

    TfrmListing& Window() const { return *window_; }

    Address<ListingMessage> Messages() const override { return window_->Messages(); }
    void BringToFront() override {
        if (window_->isVisible())
            window_->Present();
    }
    void Close() override { window_->CloseUnannounced(); }
    bool JobChanged() const override {
        const Listing* listing = window_->Opened();
        // Without an open listing there are no job marks to read, so the window's own answer is
        // used.
        return listing ? listing->job.Marks().jobEdited : window_->JobChanged();
    }
    void SetMaterialChanged() override {
        if (const Listing* listing = window_->Opened())
            listing->job.Marks().materialChanged = true;
        Messages().Post(ListingMessage::LoadLookupTables);
        Messages().Post(ListingMessage::EnableEntryControls, {1});
    }

    Connection* OpenJob() const override {
        const Listing* listing = window_->Opened();
        return listing ? &listing->job.file : nullptr;
    }

private:
    TfrmListing* window_;
};

void PlaceListing(TfrmListing& window, const OpenListing& request) {
    // The cast gives null for an empty `beside` as well as for another kind of ListingWindow; both
    // fall back to the main window. With neither, the window is not centred.
    const auto* beside = dynamic_cast<const ListingHandle*>(request.beside);
    if (const ToolWindow* over = beside ? &beside->Window() : FindMainWindow())
        CenterFormOnForm(window, *over);
    // Shifts from the centred position, so it has to come after the centring.
    if (request.marks.fromListing)
        window.move(window.x() + kSecondWindowOffset, window.y());
}

}  // namespace

std::unique_ptr<ListingWindow> ShowListing(TModDB& db, const OpenListing& request) {
    auto handle = std::make_unique<ListingHandle>(new TfrmListing(db, request));
    PlaceListing(handle->Window(), request);
    handle->Window().Present();
    if (ToolWindow* main = FindMainWindow(); main && db.context.flags.rezUreCheckMode)
        main->hide();
    return handle;
}

}  // namespace korvel
