// Upgrading the list of customers and jobs.
#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/options/window_settings.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/working_copy.h"
#include "data/upgrade/rebuild.h"
#include "data/upgrade/upgrades.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/cust_numbers.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Customer = files::Cust;
namespace Job = files::File;

// Copying gives customers new numbers while the jobs still hold the old ones; OldCustID connects
// the two. If customer 7 became 3, his row has OldCustID 7 and CustID 3, and a job with CustID 7
// is changed to 3.
void RelinkJobs(Progress& progress, Connection& list) {
    const Rows customers = list.Query("SELECT * FROM Cust WHERE OldCustID IS NOT NULL ORDER BY Special, Name");
    const RowIndex byOldId(customers, {Customer::OldCustID});
    for (Row& job : list.ReadTable(Job::kTable)) {
        progress.SetStatus("Job: " + job[Job::Name], 3);
        // A job whose customer is not found keeps the number it had.
        if (const Row* customer = byOldId.First({job.Get(Job::CustID)})) {
            job.Set(Job::CustID, customer->Get(Customer::CustID));
            list.Update(Job::kTable, job);
        }
    }
    progress.SetStatus({}, 3);
}

/// The new number of the row that had `id` before, or -1 when none had it.
template <class Column>
int RenumberedId(const Rows& copies, Column oldIdColumn, Column idColumn, int id) {
    for (const Row& copy : copies) {
        if (copy[oldIdColumn] == id)
            return copy[idColumn];
    }
    return -1;
}

/// The customer and job that the main window stands on, by the numbers of the list being carried.
struct CurrentRows {
    // The value -1 means "none", the same as RenumberedId answers for a row that was not carried
    // over.
    int custId = -1;
    int fileId = -1;
};

// Customers and jobs must both be copied before RelinkJobs runs, since it reads them from the new
// list. On return, current holds the new list's numbers.
void CarryFileList(Progress& progress, Connection& old, Connection& fresh, CurrentRows& current) {
    progress.SetStatus("Gathering Customer data");
    // The old number is noted in the copy, because the copy's own CustID may differ from it.
    const Rows customers = CopyAllRecords(old, fresh, Customer::kTable, [](const Row& source, Row& copy) {
        copy.Set(Customer::OldCustID, source.Get(Customer::CustID));
    });
    progress.SetStatus("Gathering File data");
    const Rows jobs = CopyAllRecords(old, fresh, Job::kTable, [](const Row& source, Row& copy) {
        copy.Set(Job::OldFileID, source.Get(Job::FileID));
    });
    progress.SetStatus("Resynch Customer ID");
    RelinkJobs(progress, fresh);
    // The level describes the customers, so it goes with them: no renumbering may be missed or applied twice.
    fresh.Execute("UPDATE System SET CustNumberUpdate = ?", {SystemNumber(old, "CustNumberUpdate", 0)});
    // Otherwise the window would open on whichever customer now has the old number, and label his next job.
    current = {RenumberedId(customers, Customer::OldCustID, Customer::CustID, current.custId),
               RenumberedId(jobs, Job::OldFileID, Job::FileID, current.fileId)};
}

struct Renumbering {
    // The level tells how recent the list is; 0 is also what a list that could not be read gets.
    int level = 0;
    std::map<std::pair<int, int>, QString> newNumbers = {};  ///< By warehouse and old number.
};

// An error at any point drops what was read so far, so a partly read list is not applied. The
// empty result has level 0, which is not above an applied level of 0 or more, and so changes
// nothing.
Renumbering ReadRenumbering(const QString& path) {
    using namespace custnum::CustNumbers;
    try {
        Connection file(path, OpenMode::ReadOnly);
        Renumbering list{SystemRow(file)[custnum::System::CustNumberUpdate]};
        // The first row for a warehouse and old number wins, and the sorting fixes which one that
        // is: if number 100 is listed with both 500 and 600, it becomes 500.
        for (const Row& row : file.Query("SELECT * FROM CustNumbers ORDER BY Warehouse, OldCust, NewCust"))
            list.newNumbers.try_emplace({row[Warehouse], row[OldCust]}, row.Trimmed(NewCust));
        return list;
    } catch (const Error&) {
        return {};
    }
}

// The new numbers and the level are stored together. If a list turns 100 into 200 and 200 into
// 300, a second run would move a customer from 200 on to 300; the stored level prevents that.
// Within one run each customer is looked up once, by the number he had at the start.
void Renumber(Progress& progress, Connection& fileList, const Renumbering& list) {
    Transaction transaction(fileList);
    for (Row& customer : fileList.Query("SELECT * FROM Cust ORDER BY BrennicCustomerID, Warehouse, Name")) {
        const int number = VarToIntParsed(customer.Get(Customer::BrennicCustomerID));
        progress.SetStatus("Customer ID: " + QString::number(number), 2);
        const auto found = list.newNumbers.find({VarToIntParsed(customer.Get(Customer::Warehouse)), number});
        // Customers without a positive number are left alone, even if the list should have a row
        // for 0.
        if (number > 0 && found != list.newNumbers.end()) {
            customer.Set(Customer::BrennicCustomerID, found->second);
            fileList.Update(Customer::kTable, customer);
        }
    }
    // Stored even when no customer matched, so that the same list is not gone through again.
    fileList.Execute("UPDATE System SET CustNumberUpdate = ?", {list.level});
    transaction.Commit();
}

}  // namespace

bool UpdateFilesDatabase(const Context& context) {
    const WorkingCopy copy(context, "Files");
    // Checked before anything else is done, since the new list is built from this template.
    if (!FileExists(copy.templatePath)) {
        ShowInfo(context.prompts,
                 "There was a problem updating the files table.\r\nUnable to find installed file:\r\n" +
                     ShownPath(copy.templatePath),
                 "Update Error");
        return false;
    }
    const QString& folder = context.folders.userDataFolder;
    Progress& progress = context.progress;
    CurrentRows current;
    const Rebuild rebuild{copy.path,
                          copy.templatePath,
                          {folder + "FilesOLD.mdb", folder + "FileSAVE.mdb"},
                          [&](Connection& old, Connection& fresh) {
                              // Starts from the context's numbers and changes just the local copy,
                              // so the context stays right for the old list if the rebuild fails.
                              current = {context.customer.currentCustID, context.customer.currentFileID};
                              CarryFileList(progress, old, fresh, current);
                          }};
    context.splash.Send(SplashMessage::Hide);
    progress.Show("Updating File data");
    progress.SetStatus("copying files");
    try {
        RebuildFromTemplate(context, rebuild);
    } catch (const Error&) {
        progress.SetStatus("Problem with File/Customer update");
        TellToCallSupport(context, rebuild, "files");
        return false;
    }
    // The rebuilt list is in use from here, so the context must change to its numbers, and they
    // are saved for the next start.
    context.customer.currentCustID = current.custId;
    context.customer.currentFileID = current.fileId;
    SaveCurrentIds(context);
    progress.SetStatus("File/Customer update complete");
    return true;
}

// Does nothing unless the data folder has a list of new numbers.
void UpdateCustomerNumbers(const TModDB& db, Connection& fileList, int appliedLevel) {
    const Context& context = db.context;
    const QString path = context.folders.dataFolder + "CustNumberUpdate.mdb";
    if (!FileExists(path))
        return;
    const Renumbering list = ReadRenumbering(path);
    // Kept even when the list is not applied.
    db.Files().custNumberUpdateLevel = list.level;
    // With level 2 applied, a list of level 3 is carried out; one of level 2 or lower is not.
    if (appliedLevel < list.level) {
        context.splash.Send(SplashMessage::Hide);
        context.progress.Show("Updating Customer data");
        context.progress.SetStatus("Opening files");
        context.progress.SetStatus("Updating Customer ID");
        Renumber(context.progress, fileList, list);
        context.progress.SetStatus("Completed", 2);
    }
    // Also reached when nothing had to be renumbered.
    context.progress.Hide();
}

}  // namespace korvel
