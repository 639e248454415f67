/*
 * Makes the customer that is current in the list take effect: its ID, warehouse, folders,
 * translation file and options are applied to the shared Context, and its jobs are listed.
 * ApplyCurrentCustomer drives this and returns the customer's name, or an empty string when there
 * is still no customer. The order matters: names are cleaned before they are compared, and the
 * jobs folder is chosen before it is created. Shop settings and the customer's own options are
 * applied only when the user has a role.
 */
#include "mainwindow/customers/current_customer_settings.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/requests/report_options.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/open/listing_defaults.h"
#include "data/open/side_databases.h"
#include "mainwindow/customers/rich_text.h"
#include "mainwindow/jobfiles/inbox.h"
#include "mainwindow/options/folder_commands.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Cust = files::Cust;

void AddFirstCustomer(JobDesk& desk) {
    DataSet& customers = desk.list.Customers();
    Row& row = customers.Append();
    row.Set(Cust::Name, "Your Company Name");
    row.Set(Cust::ShipVia, "Best Way");
    row.Set(Cust::Warehouse, desk.context.job.currentWarehouse);
    customers.Post();
    desk.context.customer.currentCustID = customers[Cust::CustID];
}

void MakeNamesPlain(DataSet& customers) {
    for (const ColumnName column : {ColumnName(Cust::Name), ColumnName(Cust::CustomerName)}) {
        const QString stored = customers.Get(column).ToText();
        // Formatted text is cut to its first plain line, and a column is written only when that
        // changes something. It must happen before ApplySettings compares the name with
        // kInboxCustomer.
        if (const QString plain = VarFirstLine(RichTextToPlain(stored)).trimmed(); plain != stored)
            customers.Set(column, plain);
    }
    customers.Post();
}

void ApplyTranslationFile(const Context& context, const QString& htjFile) {
    Folders& folders = context.folders;
    // Without a folder of its own the file is sought in the current one, and the extension is
    // added when absent: "SHOP" becomes "SHOP.HTJ", while "shop.htj" stays as it is.
    const QString folder = ExtractPathPart(htjFile).isEmpty() ? folders.htjFolder : ExtractPathPart(htjFile);
    const QString name = ExtractNamePart(htjFile) + (htjFile.endsWith(".HTJ", Qt::CaseInsensitive) ? "" : ".HTJ");
    // Folder and name change together, and only for a file that exists. Otherwise the earlier
    // choice stays, and the message tells whether that one exists, is missing too, or is the very
    // file just looked for.
    if (FileExists(folder + name)) {
        folders.htjFolder = folder;
        folders.htjFileName = name;
        return;
    }
    const QString current = folders.htjFolder + folders.htjFileName;
    QString text = "The Customer specific HTJ file\r\n" + ShownPath(folder + name) + "\r\n";
    if (FileExists(current))
        text += "Does not exist.\r\n\r\nThe current assigned HTJ file remains as\r\n" + ShownPath(current);
    else if (current.compare(folder + name, Qt::CaseInsensitive) != 0)
        text += "Does not exist.\r\n\r\nThe current assigned HTJ file also does not exist:\r\n" + ShownPath(current);
    else
        text += "Does not exist and there is currently not a valid file asisgned.";
    ShowInfo(context.prompts, text, "FILE NOT FOUND");
}

void ApplyShopSettings(const TModDB& db, const Row& customer) {
    const BranchLookups branches = db.Branches();
    db.context.customer.typicalLabor =
        customer[Cust::TypicalWelds] &&
        branches.BranchTypicalLabor(branches.BranchSortOrder(customer.Trimmed(Cust::Warehouse)));
    // A customer without such a file closes whatever an earlier customer had opened.
    if (const QString abbrAlt = customer.Trimmed(Cust::AbbrAltfile); abbrAlt.isEmpty())
        CloseAbbrAlt(db);
    else
        OpenAbbrAlt(db, abbrAlt);
}

void RetrieveOptionsFile(const Context& context, const QString& path, const QString& shownName, bool withMessages) {
    // Without a window for this request the options are skipped silently, whatever `withMessages`
    // says.
    if (context.windows.Offers<ApplyOptionsFile>())
        context.windows.Open(ApplyOptionsFile{path, shownName, withMessages});
}

void ApplyCustomerOptions(const TModDB& db, const QString& optFile, bool withMessages) {
    // A bare name leaves optFolder alone, and so does a folder of a single character such as a
    // lone backslash. A folder taken over here is also where ApplyDefaultOptions looks afterwards,
    // while optFolder stays unchanged.
    if (const QString folder = ExtractPathPart(optFile); folder.size() > 1)
        db.context.folders.optFolder = folder;
    RetrieveOptionsFile(db.context, optFile, ExtractNamePart(optFile), withMessages);
}

void ApplyDefaultOptions(const TModDB& db, bool withMessages) {
    const ListingDefaults& defaults = db.Defaults();
    if (!defaults.useOptFile || defaults.optFile.isEmpty())
        return;
    const QString path = db.context.folders.optFolder + defaults.optFile;
    if (FileExists(path))
        RetrieveOptionsFile(db.context, path, defaults.optFile, withMessages);
    else
        ShowInfo(db.context.prompts, "Could not find Listing Default Options file \r\n" + ShownPath(path),
                 "INVALID OPTIONS FILE");
}

void ApplySettings(const TModDB& db, const Row& customer, bool withMessages) {
    const Context& context = db.context;
    context.customer.currentCustID = customer[Cust::CustID];
    context.job.currentWarehouse = customer.Trimmed(Cust::Warehouse);
    // The customer's own folder holds while it is current; after it, the user's own.
    if (customer[Cust::SetAddFolder] && !customer.Trimmed(Cust::AddFolder).isEmpty())
        context.folders.jobsFolder = IncludeTrailingBackslash(customer.Trimmed(Cust::AddFolder));
    else
        RestoreNewJobsFolder(context);
    if (!customer.Trimmed(Cust::HTJfile).isEmpty())
        ApplyTranslationFile(context, customer.Trimmed(Cust::HTJfile));
    if (context.roles.HasRole())
        ApplyShopSettings(db, customer);

    // Without a role, or with UseOptions off, the defaults apply, except for the inbox customer,
    // which then gets no options.
    if (context.roles.HasRole() && customer[Cust::UseOptions])
        ApplyCustomerOptions(db, customer.Trimmed(Cust::OptFile), withMessages);
    else if (customer[Cust::Name] != kInboxCustomer)
        ApplyDefaultOptions(db, withMessages);
}

void ListJobs(FileList& list, const CurrentCustomer& current) {
    // Read before ShowCustomer, so that the job current on entry can be found again. If it is not
    // among this customer's jobs, the last one in the list is chosen.
    const int fileID = current.currentFileID;
    list.ShowCustomer(current.currentCustID);
    if (list.HasRows() && !list.GoTo(fileID)) {
        list.Files().Last();
        list.GoTo(list.Current().fileID);
    }
}

}  // namespace

QString ApplyCurrentCustomer(JobDesk& desk, const std::function<void()>& editCustomers, bool withMessages) {
    const Context& context = desk.context;
    FileList& list = desk.list;
    // Reset first, because ApplyShopSettings sets it only when a role is present.
    context.customer.typicalLabor = false;
    list.ReopenCustomers();
    if (list.Customers().IsEmpty()) {
        AddFirstCustomer(desk);
        // The callback may change the rows, so the customers are opened again and tested for
        // emptiness once more below.
        editCustomers();
        list.ReopenCustomers();
    }

    QString name;
    if (!list.Customers().IsEmpty()) {
        MakeNamesPlain(list.Customers());
        const Row customer = list.Customers().Current();
        name = customer[Cust::Name];
        ApplySettings(desk.db, customer, withMessages);
    }
    ListJobs(list, context.customer);

    if (!MakeFolder(context.folders.jobsFolder)) {
        ShowInfo(context.prompts, "Unable to find or create folder:\r\n" + ShownPath(context.folders.jobsFolder),
                 "Folder not available");
    }
    return name;
}

}  // namespace korvel
