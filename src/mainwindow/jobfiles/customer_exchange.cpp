/*
 * Exports the user's customers to a database of their own and imports such a file into the user's
 * list. The export is built as a draft in the temporary work folder, loses its jobs there, and is
 * then copied to the cloud documents or, failing that, to the local ones. The import goes by name
 * and adds customers not yet listed, so those already there keep their own data.
 */
#include "mainwindow/jobfiles/customer_exchange.h"

#include <QSet>

#include "core/context.h"
#include "core/documents_folders.h"
#include "data/record_copy.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Cust = files::Cust;

constexpr char kExportName[] = "Customer_Export.mdb";

// Jobs are deleted from the copy, not from the database behind `files`. The unnamed connection
// closes at the end of its statement, so it no longer holds the file when the rebuild starts.
void CopyWithoutJobs(Connection& files, const QString& path) {
    CopyDatabase(files, path);
    Connection(path).Execute("DELETE FROM File");
    // Deleted rows would still be readable in the file's free pages.
    RebuildDatabase(path);
}

// Names are compared trimmed but with regard to case. With Adams listed and Adams, Baker, Baker
// offered, the count seen runs to 3 and the result is 1.
int AddMissingCustomers(JobDesk& desk, const QString& path) {
    const Rows offered = Connection(path, OpenMode::ReadOnly).Query("SELECT * FROM Cust ORDER BY Name");
    DataSet own(desk.list.Database(), "SELECT * FROM Cust");
    QSet<QString> names;
    for (int position = 0; position < own.RecordCount(); ++position)
        names << own.RowAt(position).Trimmed(Cust::Name);

    // Nothing is committed until the loop has finished, so an error halfway does not leave part of
    // the customers added.
    Transaction all(desk.list.Database());
    int seen = 0;
    int added = 0;
    for (const Row& customer : offered) {
        desk.context.progress.SetStatus(QString("%1 of %2").arg(++seen).arg(offered.size()), 3);
        if (names.contains(customer.Trimmed(Cust::Name)))
            continue;
        CopyRecord(customer, own).OrThrow();
        // Makes a second customer of the same name in the offered file count as present.
        names << customer.Trimmed(Cust::Name);
        ++added;
    }
    all.Commit();
    return added;
}

}  // namespace

void ExportCustomers(JobDesk& desk) {
    Prompts& prompts = desk.context.prompts;
    const Folders& folders = desk.context.folders;
    if (!prompts.Confirm(
            "Would you like to save your customer information in an individual file that can be imported by others?",
            "Export Creation"))
        return;
    const QString draft = folders.tempWorkFolder + kExportName;
    const Finally discard([&] { DeleteFile(draft); });
    // A folder of the export's name would take the copy inside it, where nobody looks for the export: the copy
    // has failed there, and the next place is tried.
    const auto copyTo = [&](const QString& target) {
        return FolderExists(target) ? CopyResult{} : CopyFileChecked(prompts, draft, target);
    };
    QString target = CloudDocuments(folders) + kExportName;
    QString reason;
    try {
        CopyWithoutJobs(desk.list.Database(), draft);
        auto copy = copyTo(target);
        // The local folder is made only when it is needed. `target` changes along with it, so the
        // messages below name the place that was tried last.
        if (!copy) {
            MakeFolder(LocalDocuments(folders));
            target = LocalDocuments(folders) + kExportName;
            copy = copyTo(target);
        }
        if (copy && FileExists(target)) {
            ShowInfo(prompts, "File " + ShownPath(target) + " has been created.", "Export Completed");
            return;
        }
        // Stays empty when a folder stood in the way, and the message then goes without a reason.
        reason = copy.copyFileError;
    } catch (const Error& error) {
        reason = MessageOf(error);
    }
    ShowInfo(prompts, "Can not export the customer data." + (reason.isEmpty() ? QString() : "\r\n\r\n" + reason),
             "Creation Error");
    ShowInfo(prompts, "There was a problem creating File " + ShownPath(target), "Export Failure");
}

void ImportCustomers(JobDesk& desk) {
    const Context& context = desk.context;
    const QString start = DocumentsInUse(context.folders);
    const auto path = context.prompts.ChooseFile(
        {FileBox::Kind::Open, "Customer Import", start + kExportName, "MDB Files (*.mdb);;All Files (*)"});
    if (!path)
        return;
    try {
        int added = 0;
        {
            const ProgressScope notice(context.progress, "Importing data");
            added = AddMissingCustomers(desk, *path);
            // The rows were added through a separate dataset, so the one on show has to read them
            // again.
            desk.list.ReopenCustomers();
        }
        ShowInfo(context.prompts,
                 "File " + ShownPath(*path) + " has been imported.\r\n" + QString::number(added) + " customer" +
                     (added == 1 ? "" : "s") + " added.",
                 "Import Completed");
    } catch (const Error&) {
        ShowInfo(context.prompts, "There was a problem importing File " + ShownPath(*path), "Import Failure");
    }
}

}  // namespace korvel
