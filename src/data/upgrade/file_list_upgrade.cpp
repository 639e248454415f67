// Upgrading the list of customers and jobs.
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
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

void RelinkJobs(Progress& progress, Connection& list) {
    const Rows customers = list.Query("SELECT * FROM Cust WHERE OldCustID IS NOT NULL ORDER BY Special, Name");
    const RowIndex byOldId(customers, {Customer::OldCustID});
    for (Row& job : list.ReadTable(Job::kTable)) {
        progress.SetStatus("Job: " + job[Job::Name], 3);
        if (const Row* customer = byOldId.First({job.Get(Job::CustID)})) {
            job.Set(Job::CustID, customer->Get(Customer::CustID));
            list.Update(Job::kTable, job);
        }
    }
    progress.SetStatus({}, 3);
}

void CarryFileList(Progress& progress, Connection& old, Connection& fresh) {
    progress.SetStatus("Gathering Customer data");
    CopyAllRecords(old, fresh, Customer::kTable,
                   [](const Row& source, Row& copy) { copy.Set(Customer::OldCustID, source.Get(Customer::CustID)); });
    progress.SetStatus("Gathering File data");
    CopyAllRecords(old, fresh, Job::kTable,
                   [](const Row& source, Row& copy) { copy.Set(Job::OldFileID, source.Get(Job::FileID)); });
    progress.SetStatus("Resynch Customer ID");
    RelinkJobs(progress, fresh);
    // The level describes the customers, so it goes with them: no renumbering may be missed or applied twice.
    fresh.Execute("UPDATE System SET CustNumberUpdate = ?", {SystemNumber(old, "CustNumberUpdate", 0)});
}

struct Renumbering {
    int level = 0;
    std::map<std::pair<int, int>, QString> newNumbers = {};  ///< By warehouse and old number.
};

Renumbering ReadRenumbering(const QString& path) {
    using namespace custnum::CustNumbers;
    try {
        Connection file(path, OpenMode::ReadOnly);
        Renumbering list{SystemRow(file)[custnum::System::CustNumberUpdate]};
        for (const Row& row : file.Query("SELECT * FROM CustNumbers ORDER BY Warehouse, OldCust, NewCust"))
            list.newNumbers.try_emplace({row[Warehouse], row[OldCust]}, row.Trimmed(NewCust));
        return list;
    } catch (const Error&) {
        return {};
    }
}

void Renumber(Progress& progress, Connection& fileList, const Renumbering& list) {
    Transaction transaction(fileList);
    for (Row& customer : fileList.Query("SELECT * FROM Cust ORDER BY BrennicCustomerID, Warehouse, Name")) {
        const int number = VarToIntParsed(customer.Get(Customer::BrennicCustomerID));
        progress.SetStatus("Customer ID: " + QString::number(number), 2);
        const auto found = list.newNumbers.find({VarToIntParsed(customer.Get(Customer::Warehouse)), number});
        if (number > 0 && found != list.newNumbers.end()) {
            customer.Set(Customer::BrennicCustomerID, found->second);
            fileList.Update(Customer::kTable, customer);
        }
    }
    fileList.Execute("UPDATE System SET CustNumberUpdate = ?", {list.level});
    transaction.Commit();
}

}  // namespace

bool UpdateFilesDatabase(const Context& context) {
    const WorkingCopy copy(context, "Files");
    if (!FileExists(copy.templatePath)) {
        ShowInfo(context.prompts,
                 "There was a problem updating the files table.\r\nUnable to find installed file:\r\n" +
                     ShownPath(copy.templatePath),
                 "Update Error");
        return false;
    }
    const QString& folder = context.folders.userDataFolder;
    Progress& progress = context.progress;
    const Rebuild rebuild{copy.path,
                          copy.templatePath,
                          {folder + "FilesOLD.mdb", folder + "FileSAVE.mdb"},
                          [&](Connection& old, Connection& fresh) { CarryFileList(progress, old, fresh); }};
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
    progress.SetStatus("File/Customer update complete");
    return true;
}

void UpdateCustomerNumbers(const TModDB& db, Connection& fileList, int appliedLevel) {
    const Context& context = db.context;
    const QString path = context.folders.dataFolder + "CustNumberUpdate.mdb";
    if (!FileExists(path))
        return;
    const Renumbering list = ReadRenumbering(path);
    db.Files().custNumberUpdateLevel = list.level;
    if (appliedLevel < list.level) {
        context.splash.Send(SplashMessage::Hide);
        context.progress.Show("Updating Customer data");
        context.progress.SetStatus("Opening files");
        context.progress.SetStatus("Updating Customer ID");
        Renumber(context.progress, fileList, list);
        context.progress.SetStatus("Completed", 2);
    }
    context.progress.Hide();
}

}  // namespace korvel
