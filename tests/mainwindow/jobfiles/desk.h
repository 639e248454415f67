// A shop with one customer, whose listings are plain connections to their jobs.
#pragma once

#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/preferences.h"
#include "core/requests/choose_folder.h"
#include "core/window_directory.h"
#include "kit/shop.h"
#include "mainwindow/jobfiles/job_opening.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "platform/system/files.h"
#include "schema/files.h"

namespace korvel {

// Stands in for a real listing window by holding the job at workingPath open. The request is kept
// so that tests can see how the job was opened.
class PlainListing final : public ListingWindow {
public:
    explicit PlainListing(const OpenListing& request) : request(request), job_(std::in_place, request.workingPath) {}

    void Number(const QString& jobNumber) {
        // Needs the connection, so it must not be called after Close. The change mark is never
        // taken back.
        job_->Execute("UPDATE JobHeader SET JobNumber = ?", {jobNumber});
        changed_ = true;
    }
    Address<ListingMessage> Messages() const override { return {}; }
    void BringToFront() override {}
    void Close() override { job_.reset(); }
    bool JobChanged() const override { return changed_; }
    void SetMaterialChanged() override {}

    const OpenListing request;

private:
    std::optional<Connection> job_;
    bool changed_ = false;
};

// Supplies the windows that the job commands ask for, one customer, and a share that is really a
// scratch folder.
class DeskTest : public ShopTest {
protected:
    DeskTest() {
        context.windows.Provide<OpenListing>([this](const OpenListing& request) {
            auto opened = std::make_unique<PlainListing>(request);
            // Borrowed: the caller owns the window, so this pointer is good only until that window
            // is destroyed.
            listing = opened.get();
            return opened;
        });
        // Read at the time of the call, so a test may change chosenFolder between commands.
        context.windows.Provide<ChooseFolder>([this](const ChooseFolder&) { return chosenFolder; });
        context.customer.currentCustID = AddCustomer("Acme");
        desk.list.Open();
        MakeFolder(jobs);
    }

    int AddCustomer(const QString& name) {
        Row customer = desk.list.Database().NewRow("Cust");
        customer.Set(files::Cust::Name, name);
        desk.list.Database().Insert("Cust", customer);
        // Insert fills the new key into the row it was given.
        return customer[files::Cust::CustID];
    }

    /// A listed job, which becomes the current one.
    int MakeJob(const QString& path, const QString& jobNumber = "1") {
        EXPECT_TRUE(CreateNewJob(db, path));
        EXPECT_TRUE(RegisterJobFile(desk, ExtractPathPart(path), ExtractNamePart(path)));
        Connection(path).Execute("UPDATE JobHeader SET JobNumber = ?", {jobNumber});
        return context.customer.currentFileID;
    }

    PlainListing& Open(const JobOpening& opening = {}) {
        // Cleared first, so that a refused opening throws and is not mistaken for the window of an
        // earlier one.
        listing = nullptr;
        OpenSelectedJob(desk, opening);
        if (!listing)
            throw Error("No listing opened");
        return *listing;
    }

    static QString NumberOf(const QString& path) { return Header(path, "JobNumber"); }
    static QString Header(const QString& path, const QString& column) {
        // The connection lasts for this statement only and leaves the job unheld. The column name
        // goes into the statement as it stands.
        return Connection(path).Scalar("SELECT " + column + " FROM JobHeader").ToText();
    }
    Row RowOf(int fileID) const { return desk.list.RowOf(fileID).value(); }

    JobDesk desk{db};
    PlainListing* listing = nullptr;
    std::optional<QString> chosenFolder;
    const QString jobs = folder.Path("Jobs\\");
    const ScratchFolder server;
    // Must follow server, whose local folder it maps to the share's name.
    const MappedPaths network{{"\\\\server\\jobs", server.Local()}};
    const QString share = "\\\\server\\jobs\\";
};

}  // namespace korvel
