/*
 * Registers the handlers for the requests about customers, locations, zip codes, quotes and
 * branches. Most requests call a function that shows the window, while the branch, folder and
 * material windows are modeless and go through OnlyWindow, which brings back an open window
 * instead of making a second one. The handlers share such a window through copies of one
 * OnlyWindow object. They refer to the database without owning it, so it has to outlive them.
 */
#include "branches/ui/branch_windows.h"

#include "branches/ui/customer_windows.h"
#include "branches/ui/location_windows.h"
#include "branches/ui/material_window.h"
#include "branches/ui/quote_window.h"
#include "branches/ui/shared_tables.h"
#include "core/context.h"
#include "core/current_customer.h"
#include "core/window_directory.h"
#include "data/mod_db.h"

namespace korvel {
namespace {

/// A modeless window of which there is one at most. It is freed when it closes.
template <class Window>
class OnlyWindow {
public:
    /// The open window, or else a new one. Null when `make` gives none.
    template <class Make>
    Window* Get(Make make) const {
        // The closing window is released from its slot at once, so that the next request makes a
        // new one, but deleted through deleteLater, because its own code is still running at that
        // point. The callback holds a plain pointer to the slot: a shared one would let the window
        // keep its own slot alive.
        if (!*window_ && (*window_ = make()))
            (*window_)->onClosed = [slot = window_.get()] { slot->release()->deleteLater(); };
        return window_->get();
    }

    // Does nothing when there is no open window and `make` gives none.
    template <class Make>
    void Present(Make make) const {
        if (Window* window = Get(make))
            window->Present();
    }

private:
    // Shared, so that copies captured by several handlers see the same window. It also lets the
    // methods be const, as they must be when called on a lambda's captured copy.
    std::shared_ptr<std::unique_ptr<Window>> window_ = std::make_shared<std::unique_ptr<Window>>();
};

void ProvideModelessWindows(const TModDB& db) {
    WindowDirectory& windows = db.context.windows;
    // The editor and the warehouse information have a slot each, so both can be open at the same
    // time.
    const OnlyWindow<ToolWindow> editor, info, folders;
    windows.Provide<EditBranches>([&db, editor, info](const EditBranches& request) {
        (request.warehouseInfoMode ? info : editor).Present([&] {
            return NewBranchesWindow(db, request.warehouseInfoMode);
        });
    });
    windows.Provide<EditLocationFolders>(
        [&db, folders](const auto&) { folders.Present([&] { return NewLocationFoldersWindow(db); }); });

    // Both requests below use this one slot, so they lead to the same window.
    const OnlyWindow<TfrmBranchAssign> material;
    const auto make = [&db] { return std::make_unique<TfrmBranchAssign>(db); };
    windows.Provide<EditBranchAvailability>([material, make](const auto&) { material.Present(make); });
    windows.Provide<OpenMaterialTable>([material, make](const OpenMaterialTable& request) {
        // The request is applied before the window is presented. Get cannot return null here,
        // since `make` uses std::make_unique.
        material.Get(make)->Open(request);
        material.Present(make);
    });
}

}  // namespace

void ProvideBranchWindows(const TModDB& db) {
    WindowDirectory& windows = db.context.windows;
    windows.Provide<ChooseCustomer>(
        [&db](const ChooseCustomer& request) { ShowCustomers(db, request.nameFirstCustomer); });
    windows.Provide<ChooseJobCustomer>(std::bind_front(ShowCustomerMove, std::cref(db)));
    // The current customer is read when the request arrives, so the handler follows later changes
    // of customer.
    windows.Provide<CustomerInstructionsRequest>(
        [&db](const auto& request) { ShowInstructions(db, db.context.customer.currentCustID, request); });
    windows.Provide<EditLocations>(std::bind_front(ShowLocations, std::cref(db)));
    windows.Provide<EditAutoCopyLocations>(std::bind_front(ShowAutoCopyLocations, std::cref(db)));
    windows.Provide<SelectLocations>(std::bind_front(ShowLocationSelection, std::cref(db)));
    windows.Provide<EditZipCodes>([&db](const auto&) { ShowZipCodes(db); });
    windows.Provide<LookUpZipCode>(std::bind_front(ShowZipLookup, std::cref(db)));
    windows.Provide<EditQuoteTracking>(std::bind_front(ShowQuoteWindow, std::cref(db)));
    ProvideModelessWindows(db);
}

}  // namespace korvel
