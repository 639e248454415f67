/*
 * Drives the listing window's two spreadsheet commands through its menu and the F11 key, and
 * checks what each one asks for. The window directory is the seam: a test registers a handler for
 * a request type, the window sends the request, and the handler compares it with the open job.
 * Transfers collect in one list, so a test can tell both that one happened and that none did.
 */
#include "core/preferences.h"
#include "core/requests/input_spreadsheet.h"
#include "core/requests/spreadsheet_transfer.h"
#include "core/window_directory.h"
#include "listing/ui/listing_test.h"
#include "schema/job.h"

namespace korvel {
namespace {

class SpreadsheetCommandsTest : public ListingTest {
protected:
    void ProvideTransfer() {
        context.windows.Provide<TransferToSpreadsheet>([this](const TransferToSpreadsheet& request) {
            // Addresses are compared, not values, so the request has to point at the open job's
            // own records; an equal copy would fail.
            EXPECT_EQ(request.header, &Job().header);
            EXPECT_EQ(request.other, &Job().other);
            EXPECT_EQ(request.start, TransferToSpreadsheet::Start::ShowWindow);
            transfers.push_back(request.warehouse);
            return TransferToSpreadsheet::Result{};
        });
    }

    void NumberTheJob(const QString& number) {
        Job().header.Set(JobHeader::JobNumber, number);
        Job().header.Post();
    }

    QStringList transfers;
};

TEST_F(SpreadsheetCommandsTest, TransferToSpreadsheetWantsAJobNumberFirst) {
    Open();
    // The command stays hidden while nobody handles its request, so the handler is registered only
    // after this check.
    EXPECT_FALSE(CanSee(*window, "mnuOptionsTransferToSpreadsheet"));
    ProvideTransfer();
    prompts.Expect("MISSING JOB NUMBER");
    Choose(*window, "mnuOptionsTransferToSpreadsheet");
    EXPECT_TRUE(transfers.isEmpty());

    NumberTheJob("24117");
    Choose(*window, "mnuOptionsTransferToSpreadsheet");
    EXPECT_EQ(transfers, QStringList{"2567"});
}

TEST_F(SpreadsheetCommandsTest, ClosingANumberedJobTransfersItWhenTheUserAskedForThat) {
    ProvideTransfer();
    context.preferences.showXlsOnJobClose = true;
    Open();
    Type("{F11}");
    Rest();
    // The preference is on, but the job has no number yet, so closing it transfers nothing.
    EXPECT_TRUE(transfers.isEmpty());

    Open();
    NumberTheJob("24117");
    Type("{F11}");
    Rest();
    EXPECT_EQ(transfers, QStringList{"2567"});
    EXPECT_FALSE(window->isVisible());

    context.preferences.showXlsOnJobClose = false;
    Open();
    Type("{F11}");
    Rest();
    // Still the one transfer from the previous close, since the preference is now off.
    EXPECT_EQ(transfers.size(), 1);
}

TEST_F(SpreadsheetCommandsTest, TheInputViewReadsTheJobThroughTheListingsOwnConnection) {
    Open();
    EXPECT_FALSE(CanSee(*window, "mnuOptionsSpreadsheetviewofInputdata"));
    int shown = 0;
    context.windows.Provide<ViewInputSpreadsheet>([&](const ViewInputSpreadsheet& request) {
        ++shown;
        // The same file object means the same connection, so a view that opened the job a second
        // time would fail here.
        EXPECT_EQ(&request.job, &Job().file);
        EXPECT_EQ(&request.outlets, &Job().outlets);
        EXPECT_EQ(request.jobPath, jobPath);
    });
    Choose(*window, "mnuOptionsSpreadsheetviewofInputdata");
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace korvel
