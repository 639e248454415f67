/*
 * Edits the quote tracking data in a job's file and sends it on, with the window shown or without.
 * The constructor opens three tables on one connection, fills in a missing name and finds the
 * tracking database for the job's warehouse. The panel edits JobOther and calls back to send or to
 * choose another folder. Its entries must be committed before the row is posted.
 */
#include "branches/ui/quote_window.h"

#include "branches/ui/location_windows.h"
#include "core/context.h"
#include "core/preferences.h"
#include "core/ui/quote_panel.h"
#include "data/mod_db.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "data/transfer/send_quote.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

class TfrmVelmost : public ToolWindow {
public:
    TfrmVelmost(const TModDB& db, const EditQuoteTracking& request)
        : ToolWindow("frmVelmost", "Quote: " + ExtractNamePart(request.jobPath)),
          db_(db),
          jobPath_(request.jobPath),
          file_(request.workingPath) {
        // Just a blank name is filled in, so one entered earlier survives.
        if (other_.Current().Trimmed(JobOther::QuoteRecdPerson).isEmpty())
            other_.Set(JobOther::QuoteRecdPerson, db.context.preferences.userName);
        SetBody(Stack({quote_.Box(), ButtonRow({}, {NewAnswerButton("btnExit", "Done", Answer::Ok)})}));
        SetHelpPage("Header.htm");
        LocateVelmost();
    }

    void MarkListingCompletedNow() { other_.Set(JobOther::QuoteListingCompleted, DateTimeOf(db_.context.clock.Now())); }

    void SendToVelmost() {
        // If the panel refuses its entries, nothing is posted or sent.
        if (!quote_.Commit())
            return;
        other_.Post();
        SendQuote(db_, {header_, other_, system_, ExcludeTrailingBackslash(ExtractPathPart(jobPath_)),
                        ExtractNamePart(jobPath_), Warehouse()});
    }

private:
    QString Warehouse() const { return header_.Current().Trimmed(JobHeader::Warehouse); }

    // The job's warehouse determines the folder, which is kept in the shared context. Availability
    // is tested last, as it depends on that folder. ChooseFolder repeats all this because the
    // folder may have changed.
    void LocateVelmost() {
        db_.context.outside.velmostLocation.folder = GetQuoteTrackingLocation(db_, Warehouse());
        SetWarehouseFilters(db_.context.outside, Warehouse());
        quote_.SetAvailable(VelmostDatabaseAvailable(db_.context));
    }

    void ChooseFolder() {
        ShowLocations(db_, {LocationColumns::VelmostFolders, Warehouse()});
        LocateVelmost();
    }

    bool CanClose() override { return quote_.Commit(); }
    void FormClose() override { other_.Post(); }

    const TModDB& db_;
    QString jobPath_;
    Connection file_;
    // Members are built in order of declaration: the tables need file_, and quote_ needs other_.
    DataSet header_{file_, "SELECT * FROM JobHeader"};
    DataSet other_{file_, "SELECT * FROM JobOther"};
    DataSet system_{file_, "SELECT * FROM System"};
    QuotePanel quote_{db_.context.clock, other_, [this] { SendToVelmost(); }, [this] { ChooseFolder(); }};
};

}  // namespace

void ShowQuoteWindow(const TModDB& db, const EditQuoteTracking& request) {
    TfrmVelmost window(db, request);
    // Marked before sending, so that the new time goes along.
    if (request.markListingCompleted)
        window.MarkListingCompletedNow();
    if (request.sendUnseen)
        window.SendToVelmost();
    else
        window.ShowModal();
}

}  // namespace korvel
