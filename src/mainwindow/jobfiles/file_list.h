// The user's customers, and the job files of the one that is shown.
#pragma once

#include "platform/db/data_set.h"

namespace korvel {

class TModDB;
struct Context;

/// A job's row of the file list, as the commands need it.
struct ListedJob {
    int fileID = -1;
    QString folder;
    QString name;
    QString desc;

    static ListedJob Of(const Row& row);
    QString Path() const { return folder + name; }
};

using RowChange = std::function<void(Row&)>;

/// The row of the job with that folder and name, in anybody's "Files.mdb" and under any customer.
std::optional<Row> FindFileRow(Connection& files, const QString& folder, const QString& name);
/// The file's time as the columns Modified and BackupDate hold it; Null for a missing file.
Value FileDateValue(const QString& path);

class FileList {
public:
    explicit FileList(TModDB& db) : db_(db) {}

    /// Opens the customers by name, and the jobs of `CurrentCustomer::currentCustID`.
    void Open();
    void Close();
    /// Runs `work` while "Files.mdb" is closed, and opens it again whatever happens.
    void WhileDisconnected(const std::function<void()>& work);
    /// `Open` makes new datasets: bind the grid to them here.
    std::function<void()> onOpened;

    bool IsOpen() const { return files_ != nullptr; }
    bool HasRows() const { return files_ && !files_->IsEmpty(); }
    Connection& Database() const;
    DataSet& Files() const { return *files_; }
    DataSet& Customers() const { return *customers_; }

    /// Lists that customer's jobs, and stands on the row of `currentFileID` when it is among them.
    void ShowCustomer(int custID);
    /// Reads the customers again and stands on the current one, or else the first.
    void ReopenCustomers();
    /// Reads the jobs again and stays on the same one; when it is gone, on the row that took its place, which is
    /// `position` when one is given (a change of the row may have moved it before).
    void Reopen(std::optional<int> position = std::nullopt);
    /// Of the current row among those shown.
    int Position() const;
    /// Makes the row current, `currentFileID` too; false when it is not shown.
    bool GoTo(int fileID);
    ListedJob Current() const { return ListedJob::Of(files_->Current()); }

    // These reach every customer's rows, shown or not.
    std::optional<Row> RowOf(int fileID) const;
    std::optional<Row> Find(const QString& folder, const QString& name) const;
    /// In the order given, less those that are gone.
    std::vector<ListedJob> JobsOf(const std::vector<int>& fileIDs) const;
    /// Does nothing when the row is gone.
    void Update(int fileID, const RowChange& change);
    /// Adds a row for the current customer, or changes the one that lists this file. It becomes current.
    void Store(const QString& folder, const QString& name, const RowChange& change);
    void Remove(int fileID);

private:
    TModDB& db_;
    std::unique_ptr<DataSet> customers_;
    std::unique_ptr<DataSet> files_;
};

}  // namespace korvel
