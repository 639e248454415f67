// Opening the user's list of customers and jobs.
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/open_databases.h"
#include "data/open/working_copy.h"
#include "data/upgrade/upgrades.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr auto kLevel = files::System::CustNumberUpdate;

// ListReplaced means that the user's file has been overwritten and must be opened afresh; it is
// the one result that keeps the loop in OpenFilesDatabase going.
enum class Opening { Done, Failed, ListReplaced };

bool HasJobColumns(Connection& list) {
    try {
        // An empty table passes, since only the column names have to resolve. A missing column
        // raises SqlError and gives false; errors of other kinds go on to OpenFilesDatabase.
        list.Query(
            "SELECT TOP 1 FileID, CustID, Name, [Desc], Location, Modified, OldFileID, JobID, Transferred, "
            "TransferDate, TransferredTo, ReceivedDate, ReceivedFrom, BackupDate, BackupFolder1, BackupFolder2 "
            "FROM File");
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

int JobCount(Connection& list) {
    return list.Scalar("SELECT COUNT(*) FROM File").ToInt();
}

/// A user whose data folder has moved starts with an empty list, while his jobs are listed in the old one.
bool WantsDataFolderList(const Context& context, Connection& list) {
    const Folders& folders = context.folders;
    const QString other = folders.dataFolder + "Files.mdb";
    if (folders.userDataFolder == folders.dataFolder || folders.sharedExe || JobCount(list) > 0 || !FileExists(other))
        return false;
    // Opened for reading and closed again on return, so this connection no longer holds the file
    // when OpenList copies it.
    Connection otherList(other, OpenMode::ReadOnly);
    const int jobs = JobCount(otherList);
    const QString question = "The current Files.mdb file has zero jobs in it, located at:\r\n" +
                             ShownPath(folders.userDataFolder) + "\r\n\r\nThere are " + QString::number(jobs) +
                             " jobs in the file at:\r\n" + ShownPath(folders.dataFolder) +
                             "\r\n\r\nDo you want to copy this file to the currently set Data Location";
    // The count is tested first, so two empty lists raise no question.
    return jobs > 0 && MessageBoxTop(context.prompts, question, "Empty job file found", Buttons::YesNo,
                                     BoxIcon::Question) == Answer::Yes;
}

// Brings the list's customer numbers up to the template's level and leaves the higher of the two
// levels in db.Files(). With the template at 5 and the list at 3, the update starts from 3; with
// the list at 7, nothing is renumbered and 7 is kept.
void RenumberCustomers(const TModDB& db, Connection& list, int templateLevel) {
    int& level = db.Files().custNumberUpdateLevel;
    level = templateLevel;
    if (const int applied = SystemNumber(list, kLevel, 0); applied < templateLevel)
        UpdateCustomerNumbers(db, list, applied);

    // Read again after the update, so that a level stored meanwhile counts and a higher one is not
    // lowered.
    if (const int stored = SystemRow(list)[kLevel]; stored < level)
        list.Execute("UPDATE System SET CustNumberUpdate = ?", {level});
    else
        level = stored;
}

Opening OpenList(const TModDB& db) {
    const Context& context = db.context;
    const WorkingCopy copy(context, "Files");
    copy.RefreshTemplate();
    if (!copy.Provide("Customers"))
        return Opening::Failed;
    auto list = copy.Open([&](int) { return UpdateFilesDatabase(context); });
    if (!list)
        return Opening::Failed;
    // Without a template number the level is 0, and a list at 0 or above is not renumbered.
    RenumberCustomers(db, *list, copy.TemplateNumber(kLevel).value_or(0));

    list->TableLayout("Cust");
    if (!HasJobColumns(*list)) {
        ShowInfo(context.prompts, "Re-installation required.\r\nFiles.mdb needs updating.", "PROBLEM");
        context.mainWindow.Post(MainMessage::Close);
        return Opening::Failed;
    }
    if (WantsDataFolderList(context, *list)) {
        // The connection has to be closed before its file is overwritten. The copied list holds at
        // least one job, so the next pass through OpenList does not ask again.
        list.reset();
        // Asked for, so copied even when size and date agree: two lists of one page each often do.
        if (const auto copied = CopyFileChecked(context.prompts, context.folders.dataFolder + "Files.mdb", copy.path);
            !copied)
            throw DiskError(copied.copyFileError);
        return Opening::ListReplaced;
    }
    // Handed over only after the checks above, so a failure leaves the shared connection null, as
    // OpenFilesDatabase set it.
    db.Files().files = std::move(list);
    return Opening::Done;
}

}  // namespace

bool OpenFilesDatabase(const TModDB& db) {
    const Context& context = db.context;
    db.Files().files.reset();
    // This value starts the loop, and it is still in place when OpenList throws, so an exception
    // ends in false.
    Opening outcome = Opening::ListReplaced;
    try {
        while (outcome == Opening::ListReplaced)
            outcome = OpenList(db);
    } catch (const ReadOnlyError&) {
        ShowInfo(context.prompts,
                 "Unable to open Files.mdb\r\nBe sure that you have write permissions for folder:\r\n\r\n" +
                     context.folders.dataFolder,
                 "PROBLEM");
    } catch (const Error& error) {
        // A locked or damaged list is no matter of permissions: the user is told what really happened.
        ShowInfo(context.prompts, "Unable to open Files.mdb\r\n\r\n" + MessageOf(error), "PROBLEM");
    }
    context.progress.Hide();
    return outcome == Opening::Done;
}

}  // namespace korvel
