/*
 * Reads customer IDs down one column of a workbook and sets the national account flag for them in
 * the `CustOptions` table. `ImportNationalAccounts` checks the column letters, opens the workbook
 * and runs a `NationalImport` inside a transaction; that object looks IDs up in a map loaded
 * beforehand and gathers the counts and report lines. Once the transaction is committed and the
 * workbook closed, `Conclude` reloads the table, shows the result and notifies the rest of the
 * program.
 */
#include "spreadsheets/national_accounts.h"

#include <QHash>

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/text_editor.h"
#include "core/xls_mod.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/text_file.h"
#include "platform/workbook/formula.h"
#include "schema/catalogue.h"
#include "spreadsheets/erp_sheet.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Cust = cat::CustOptions;

constexpr int kSheetColumns = 256;
/// More empty cells than this in a row end the list.
constexpr int kEmptyCellsAllowed = 5;

/// Each customer's row, by its ID as the table keeps it, and whether it is a national account already.
struct Customer {
    // Stays 0 for a customer added during this import; it is not used then, because such an entry
    // is already national and gets skipped.
    int id = 0;
    bool national = false;
};

// Keys are trimmed and in capitals, so lookups ignore case. When several records share a customer
// ID, the one with the lowest `ID` is kept, as the query sorts by it and later ones are passed
// over.
QHash<QString, Customer> CustomersById(Connection& file) {
    QHash<QString, Customer> customers;
    for (const Row& row : file.Query("SELECT ID, BrennicCustomerID, NationalAccount FROM CustOptions ORDER BY ID")) {
        const QString key = row.Trimmed(Cust::BrennicCustomerID).toUpper();
        if (!customers.contains(key))
            customers.insert(key, {row.Get(Cust::ID).ToInt(), row.Get(Cust::NationalAccount).ToBool()});
    }
    return customers;
}

void TellReadFailure(const Context& context, const QString& workbook) {
    QString text = "There was a problem gathering data from the spreadsheet.";
    if (workbook.endsWith(".xlsx", Qt::CaseInsensitive))
        text += "\r\nYou may want to convert to a XLS file and try again.";
    ShowInfo(context.prompts, text, "IMPORT INCOMPLETE");
}

// Holds references to the database and its context, so both must outlive it. The caller reads
// `counts` and `lines` after `Read`.
class NationalImport {
public:
    NationalImport(const TModDB& db, int column) : db_(db), context_(db.context), column_(column) {}

    void Read(int startRow) {
        Connection& file = *db_.Files().matl;
        customers_ = CustomersById(file);
        const int lastRow = ErpLastRow(context_);
        int empties = 0;
        // The start row counts from 1 and the sheet from 0, so 1, 0 and negative numbers all begin
        // at the top.
        for (int row = std::max(0, startRow - 1); row <= lastRow && empties <= kEmptyCellsAllowed; ++row) {
            const QString id = ErpCellText(context_, row, column_);
            // Any filled cell starts the count again. Five empty cells in a row are passed over;
            // the sixth brings the count to 6 and ends the loop.
            empties = id.isEmpty() ? empties + 1 : 0;
            if (!id.isEmpty())
                Take(file, id);
        }
    }

    NationalAccountCounts counts;
    QStringList lines{"Customer National ID import Change results", ""};

private:
    void Take(Connection& file, const QString& id) {
        const auto found = customers_.find(id.toUpper());
        if (found != customers_.end() && found->national) {
            ++counts.skipped;
            lines << "Skipped Current Customer ID " + id + " since it already exists as a National Account.";
        } else if (found != customers_.end()) {
            file.Execute("UPDATE CustOptions SET NationalAccount = True WHERE ID = ?", {found->id});
            // The map is kept in step with the table, so the same ID further down the sheet is
            // counted as skipped and not changed twice.
            found->national = true;
            ++counts.changed;
            lines << "Changed Customer ID " + id + " to National Account.";
        } else {
            // The ID is stored with the case it has in the sheet; only the map's key is in
            // capitals.
            file.Execute("INSERT INTO CustOptions (BrennicCustomerID, NationalAccount) VALUES (?, True)", {id});
            customers_.insert(id.toUpper(), {0, true});
            ++counts.added;
            lines << "Added New Customer ID " + id + " as National Account.";
        }
        context_.progress.SetStatus("Added: " + QString::number(counts.added) + ",  Changed: " +
                                    QString::number(counts.changed) + ", Skipped: " + QString::number(counts.skipped));
    }

    const TModDB& db_;
    const Context& context_;
    int column_;
    QHash<QString, Customer> customers_;
};

void Conclude(const TModDB& db, const NationalAccountCounts& counts, const QString& report) {
    const Context& context = db.context;
    // Skipped customers alone count as no change: nothing is reloaded or posted, and no report is
    // shown.
    if (counts.added + counts.changed == 0) {
        ShowInfo(context.prompts, "There were no adjustments found in this file.", "NO CHANGES MADE");
        return;
    }
    // Reloaded before the main window hears of the change, so that what it reads from the
    // catalogue is already current.
    ReloadCatalogueTable(db, Cust::kTable);
    const QString skipped = counts.skipped > 0 ? "\r\nand " + QString::number(counts.skipped) + " skipped" : QString();
    ShowInfo(context.prompts,
             "There were " + QString::number(counts.added) + " Customer IDs added and " +
                 QString::number(counts.changed) + " Customer IDs changed" + skipped +
                 ".\r\nThe report will be displayed next.",
             "CHANGE REPORT");
    ShowWrittenText(context, report);
    context.mainWindow.Post(MainMessage::MaterialChanged, {1});
    BumpMatlAdminVersion(db);
}

}  // namespace

NationalAccountCounts ImportNationalAccounts(const TModDB& db, const NationalAccountSheet& sheet) {
    const Context& context = db.context;
    const auto column = ColumnOfLetters(sheet.idColumn.trimmed().toUpper(), kSheetColumns);
    if (!column) {
        ShowInfo(context.prompts, "Invalid value for Customer ID Column", "Parameter Error");
        return {};
    }
    const ProgressScope notice(context.progress, "Importing Customer IDs");
    // A copy, because `OpenWorkbook` takes the sheet name as a variable that it may change.
    QString worksheet = sheet.worksheet;
    if (!context.xls.OpenWorkbook(sheet.workbook, worksheet)) {
        context.xls.CloseWorkbooks();
        TellReadFailure(context, sheet.workbook);
        return {};
    }
    NationalImport import(db, *column);
    const QString report = context.folders.userDataFolder + "Import.txt";
    // On any exception the transaction goes out of scope without its commit, then the workbook is
    // closed and the exception passed on.
    try {
        Transaction transaction(*db.Files().matl);
        import.Read(sheet.startRow);
        // The report is written before the commit, so an exception while writing it keeps the
        // changes from being committed. Without changes, the report of an earlier import is
        // removed.
        if (import.counts.added + import.counts.changed > 0)
            WriteLines(report, import.lines);
        else
            DeleteFile(report);
        transaction.Commit();
    } catch (...) {
        context.xls.CloseWorkbooks();
        throw;
    }
    context.xls.CloseWorkbooks();
    Conclude(db, import.counts, report);
    return import.counts;
}

}  // namespace korvel
