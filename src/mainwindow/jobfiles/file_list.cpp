/*
 * Keeps the open datasets of customers and of the shown customer's jobs in step with the database
 * and with the current customer and file IDs. Changes to a job that is shown go through its
 * dataset, and changes to other jobs go straight to the table. `Open` must come before the methods
 * that use the datasets without a check, such as `Reopen` and `Position`, and `Close` makes them
 * invalid again.
 */
#include "mainwindow/jobfiles/file_list.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/own_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "schema/files.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

namespace File = files::File;

constexpr char kJobsOfCustomer[] = "SELECT * FROM File WHERE CustID = ? ORDER BY Name";

}  // namespace

ListedJob ListedJob::Of(const Row& row) {
    return {row[File::FileID], IncludeTrailingBackslash(row[File::Location]), row[File::Name], row[File::Desc]};
}

// Locations may be stored with or without the closing backslash, so both "C:\Jobs\" and "C:\Jobs"
// are looked for.
std::optional<Row> FindFileRow(Connection& files, const QString& folder, const QString& name) {
    return files.QueryFirst("SELECT * FROM File WHERE Name = ? AND (Location = ? OR Location = ?)",
                            {name, IncludeTrailingBackslash(folder), ExcludeTrailingBackslash(folder)});
}

Value FileDateValue(const QString& path) {
    const QDateTime changed = GetFileChangeTime(path);
    return changed.isValid() ? Value(DateTimeOf(changed)) : Value();
}

Connection& FileList::Database() const {
    if (!db_.Files().files)
        throw DatabaseError("Files.mdb is not open.");
    return *db_.Files().files;
}

void FileList::Open() {
    const int custID = db_.context.customer.currentCustID;
    customers_ = std::make_unique<DataSet>(Database(), "SELECT * FROM Cust ORDER BY Name");
    customers_->Locate(files::Cust::CustID, custID);
    files_ = std::make_unique<DataSet>(Database(), kJobsOfCustomer, Params{custID});
    files_->Locate(File::FileID, db_.context.customer.currentFileID);
    if (onOpened)
        onOpened();
}

void FileList::Close() {
    files_.reset();
    customers_.reset();
}

// While `work` runs there is no connection, so `Database` throws and the datasets are gone. `work`
// must not use the list.
void FileList::WhileDisconnected(const std::function<void()>& work) {
    const auto reconnect = [this] {
        db_.Files().files = OpenOwnFile(db_.context.prompts, db_.context.folders.userDataFolder + "Files.mdb");
        Open();
    };
    // The datasets work on the connection, so they go before it.
    Close();
    db_.Files().files.reset();
    try {
        work();
    } catch (const std::exception&) {
        // Reconnects before passing the error on, so that the caller's handler finds the list
        // open.
        reconnect();
        throw;
    }
    reconnect();
}

void FileList::ShowCustomer(int custID) {
    const int fileID = db_.context.customer.currentFileID;
    files_->Reopen(kJobsOfCustomer, {custID});
    // When the current job belongs to another customer this fails and leaves `currentFileID` as it
    // was.
    GoTo(fileID);
}

void FileList::ReopenCustomers() {
    customers_->Requery();
    customers_->Locate(files::Cust::CustID, db_.context.customer.currentCustID);
}

int FileList::Position() const {
    return files_->Position();
}

void FileList::Reopen(std::optional<int> remembered) {
    const int fileID = Current().fileID;
    // Both the ID and the position are taken before the query runs again, since the rows may
    // differ afterwards.
    const int position = remembered.value_or(files_->Position());
    files_->Requery();
    if (!GoTo(fileID) && HasRows()) {
        // If the last of five rows, position 4, has gone, four are left and the position becomes
        // 3. `HasRows` has made sure that the upper bound is not below zero.
        files_->MoveTo(std::clamp(position, 0, files_->RecordCount() - 1));
        db_.context.customer.currentFileID = Current().fileID;
    }
}

bool FileList::GoTo(int fileID) {
    if (!files_ || !files_->Locate(File::FileID, fileID))
        return false;
    db_.context.customer.currentFileID = fileID;
    return true;
}

std::optional<Row> FileList::RowOf(int fileID) const {
    return Database().QueryFirst("SELECT * FROM File WHERE FileID = ?", {fileID});
}

std::optional<Row> FileList::Find(const QString& folder, const QString& name) const {
    return FindFileRow(Database(), folder, name);
}

std::vector<ListedJob> FileList::JobsOf(const std::vector<int>& fileIDs) const {
    std::vector<ListedJob> jobs;
    for (const int fileID : fileIDs) {
        if (const auto row = RowOf(fileID))
            jobs.push_back(ListedJob::Of(*row));
    }
    return jobs;
}

void FileList::Update(int fileID, const RowChange& change) {
    auto row = RowOf(fileID);
    if (!row)
        return;
    // A shown row is changed through the dataset, so that the list on screen follows. `change`
    // runs once on either path.
    if (const auto shown = files_ ? files_->FindAll({File::FileID}, {fileID}) : std::vector<RowId>(); !shown.empty())
        return files_->Update(shown.front(), change);
    change(*row);
    Database().Update("File", *row);
}

void FileList::Store(const QString& folder, const QString& name, const RowChange& change) {
    // The search covers all customers. A file that is listed under another customer therefore
    // moves to the current one instead of being listed twice.
    const auto listed = Find(folder, name);
    Row row = listed ? *listed : Database().NewRow("File");
    row.Set(File::CustID, db_.context.customer.currentCustID);
    row.Set(File::Location, folder);
    row.Set(File::Name, name);
    // Runs after the fields above are set, so the caller's values win.
    if (change)
        change(row);
    if (listed)
        Database().Update("File", row);
    else
        Database().Insert("File", row);
    // Must be set before `ShowCustomer`, which reads it to choose the row to stand on.
    db_.context.customer.currentFileID = row[File::FileID];
    if (files_)
        ShowCustomer(row[File::CustID]);
}

void FileList::Remove(int fileID) {
    // Finding the row also makes it the dataset's current one, which is the one that `Delete`
    // removes.
    if (files_ && files_->Locate(File::FileID, fileID))
        files_->Delete();
    else
        Database().Execute("DELETE FROM File WHERE FileID = ?", {fileID});
}

}  // namespace korvel
