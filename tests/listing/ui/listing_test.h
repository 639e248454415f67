// A shop with one listing window open on a new job at branch 2567, which stocks everything.
#pragma once

#include <QApplication>

#include "core/context.h"
#include "core/current_customer.h"
#include "kit/shop.h"
#include "kit/ui/grid_driver.h"
#include "listing/ui/window/listing_window.h"
#include "listing/ui/window/show_listing.h"
#include "platform/db/database_file.h"
#include "platform/ui/message_pump.h"

namespace korvel {

/// Provide the windows that the listing is to offer, then call `Open`.
class ListingTest : public ShopTest {
protected:
    ListingTest() {
        Connection& files = *db.Files().files;
        files.Execute("INSERT INTO Cust (Name, Warehouse) VALUES ('Acme Fire', '2567')");
        context.customer.currentCustID = files.Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    }

    QString NewJobFile(const QString& name) {
        Connection empty(ShippedFolder() + "JobInit.mdb", OpenMode::ReadOnly);
        CopyDatabase(empty, folder.Path(name));
        return folder.Path(name);
    }

    std::unique_ptr<ListingWindow> Show(const QString& path, int index = 0, ListingMarks marks = {}) {
        auto shown = ShowListing(db, {.jobPath = path,
                                      .workingPath = path,
                                      .index = index,
                                      .custID = context.customer.currentCustID,
                                      .marks = marks});
        Rest();
        return shown;
    }

    void Open(ListingMarks marks = {}) {
        handle.reset();
        handle = Show(jobPath, 0, marks);
        window = dynamic_cast<TfrmListing*>(&WindowInFront());
        if (!window || !window->Opened())
            throw std::runtime_error("The listing did not open.");
    }

    /// Lets the events, the messages and the idle work run.
    void Rest() {
        Settle();
        Drain();
        Settle();
    }

    JobSession& Job() const { return window->Opened()->job; }
    EntryGrid& JobGrid() const { return window->Opened()->grid; }

    const QString jobPath = NewJobFile("Mill & Co.job");
    MessagePump pump{messages};
    std::unique_ptr<ListingWindow> handle;
    TfrmListing* window = nullptr;
};

}  // namespace korvel
