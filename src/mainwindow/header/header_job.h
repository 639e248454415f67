// A job whose header is being edited, on a connection of its own. There is no separate save, and no cancel.
#pragma once

#include "core/requests/edit_header.h"
#include "platform/db/data_set.h"

namespace korvel {

class TModDB;
struct Context;

class HeaderJob {
public:
    HeaderJob(const TModDB& modDb, EditHeader edit);

    /// Brings in the job log's data and fills what is missing. False when the job log knows the job by other names
    /// and the user will not have them; the user has then been told what to do.
    bool Open();
    /// Posts the three rows, and tells the owner when the header changed.
    void Save();
    /// Tells the owner that the editing is over.
    EditHeader::Result Finish();

    QString FileName() const;
    QString Folder() const;
    /// The file's name without ".job".
    QString JobName() const { return FileName().chopped(std::min<qsizetype>(4, FileName().size())); }
    QString Warehouse() const;
    /// 0 until the job has been sent to the job log.
    int RezUreNumber() const;

    /// Looks up where the warehouse keeps its scheduler, quotes and job log.
    void LocateOutsideDatabases();
    /// The user picked another warehouse.
    void WarehouseChanged();
    /// Takes the branch's own customer number, if it has one.
    void UseBranchCustomerID();
    /// Done as the window appears.
    void PrepareForUser();

    const TModDB& db;
    const Context& context;
    const EditHeader request;
    Connection file;
    DataSet header{file, "SELECT * FROM JobHeader"};
    DataSet other{file, "SELECT * FROM JobOther"};
    DataSet system{file, "SELECT * FROM System"};

    struct {
        QString labelCompany;
        QString branchLabelCompany;
        QString warehouse;
        bool nationalQuote = false;  ///< Follows each send to the job log.
        bool hybrid = false;
        int hybridType = 0;
    } atOpen;

    bool rezUreOffered = false;  ///< The warehouse has a job log that this user may use.
    bool rezUreChanged = false;  ///< The job log no longer agrees with the job.
    QString newFileName;         ///< Given by the job log. The header closes, and the job is opened again.
    QString rezUreJobID;
};

}  // namespace korvel
