/*
 * Stores the report and listing options in a job and brings them back. Options go into tables of
 * one row each, while the marks of the two lists from the sorting database are matched row by row
 * on a key. Saving runs each part as its own transaction, so that a job lacking one table still
 * receives the rest. Loading restores what it can, and its answer tells whether all the option
 * columns were found in order.
 */
#include "data/options/job_options.h"

#include "core/context.h"
#include "core/options/listing_settings.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/preferences.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/options/option_columns.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Not every job has this column, hence the test with `Has` before it is written.
constexpr Column<bool> kAllowExternalAbbrAlt{"AllowExternalAbbrAlt"};
constexpr Column<bool> kChecked{"Checked"};

/// A list of the sorting database, and the job's copy of it.
struct MarkedList {
    const char* sortingTable;
    const char* jobTable;
    const char* key;
    bool isOrdered;  ///< Its rows also have a place, and one that the job does not know is not in use.
};

constexpr MarkedList kMarkedLists[] = {
    {"SizeNewPages", "SizeNewPages", "SizeBreak", false},
    {"Ordering", "OrderingOptions", "RegistryName", true},
};

/// Runs `step` as a whole or not at all, and answers which.
bool Attempt(Connection& database, const std::function<void()>& step) {
    try {
        // An exception leaves before the commit, and is turned into false here. A failed step
        // inside another `Attempt` therefore does not stop the outer one.
        Transaction transaction(database);
        step();
        transaction.Commit();
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::optional<Row> OptionRow(Connection& job, const QString& table) {
    return job.QueryFirst("SELECT * FROM " + table);
}

/// Leaves the table with one row. Columns that `fill` does not know keep what a single earlier row held.
void SaveOptionRow(Connection& job, const QString& table, const std::function<void(Row&)>& fill) {
    Attempt(job, [&] {
        // Read before the delete below, as the new row starts from it. With no earlier row, or
        // with two or more, it starts blank.
        const Rows earlier = job.ReadTable(table);
        Row row = job.NewRow(table);
        if (earlier.size() == 1)
            row.CopyFrom(earlier.front());
        fill(row);
        // Delete and insert share one transaction, so a failed insert does not cost the job its
        // earlier options.
        job.Execute("DELETE FROM " + table);
        job.Insert(table, row);
    });
}

// The first mode that applies wins: a user with both admin and manager mode is stored as "Admin".
QString UserKind(const Roles& roles) {
    if (roles.adminMode)
        return "Admin";
    if (roles.managerMode)
        return "Manager";
    return roles.branchUserMode ? "BranchUser" : "Customer";
}

// Serves both directions, saving and restoring. The key is not copied, so a new row must be given
// it by the caller.
void CopyMarks(const MarkedList& list, const Row& from, Row& to) {
    to.Set(kChecked, from[kChecked]);
    if (list.isOrdered)
        to.Set("Top", from.Get("Top").ToInt());
}

// Goes through the entries of the sorting database. A job row whose key is not among them is left
// alone, neither changed nor deleted.
void SaveList(const MarkedList& list, Connection& job, Connection& sorting) {
    const Rows saved = job.ReadTable(list.jobTable);
    const RowIndex savedByKey(saved, {list.key});
    for (const Row& entry : sorting.ReadTable(list.sortingTable)) {
        // A known key is updated in place and keeps its other columns; an unknown one becomes a
        // new row.
        const Row* found = savedByKey.First({entry.Get(list.key)});
        Row row = found ? *found : job.NewRow(list.jobTable);
        row.Set(list.key, entry.Get(list.key));
        CopyMarks(list, entry, row);
        if (found)
            job.Update(list.jobTable, row);
        else
            job.Insert(list.jobTable, row);
    }
}

// The reverse of `SaveList`, again led by the sorting database: keys that only the job knows are
// passed over and add nothing. An entry that the job lacks is unchecked in Ordering but keeps its
// place there; in SizeNewPages it stays as it was.
void RestoreList(const MarkedList& list, Connection& job, Connection& sorting) {
    const Rows saved = job.ReadTable(list.jobTable);
    const RowIndex savedByKey(saved, {list.key});
    for (Row& entry : sorting.ReadTable(list.sortingTable)) {
        if (const Row* found = savedByKey.First({entry.Get(list.key)}))
            CopyMarks(list, *found, entry);
        else if (list.isOrdered)
            entry.Set(kChecked, false);
        else
            continue;
        sorting.Update(list.sortingTable, entry);
    }
}

void TellNotSaved(const Context& context, const QString& text) {
    MessageBoxTop(context.prompts, text, "PARAMETERS NOT SAVED", Buttons::Ok, BoxIcon::Warning);
}

bool RestoreReportOptions(const Context& context, const Row& first, Connection& job, Connection& sorting) {
    const OptionTable options = ReportOptionTable(context.report);
    // Both option tables are tried even when the first is incomplete, since `&=` does not skip its
    // right side.
    bool complete = RestoreOptionColumns(context, options, kJobReportOptions, first);
    if (const auto second = OptionRow(job, kJobReportOptions2))
        complete &= RestoreOptionColumns(context, options, kJobReportOptions2, *second);
    // Each list has its own transaction on the sorting database. A failure undoes that list alone
    // and does not change the answer.
    for (const MarkedList& list : kMarkedLists)
        Attempt(sorting, [&] { RestoreList(list, job, sorting); });
    return complete;
}

bool UsesAbbrAlt(const Context& context, bool abbrAltOpen) {
    return context.preferences.allowAbbrAlt && abbrAltOpen;
}

}  // namespace

// The outer transaction holds the whole save, and the steps inside have their own. If, say, the
// System update fails, the option rows and the lists are still saved.
void SaveReportOptions(const Context& context, Connection& job, Connection& sorting) {
    context.progress.SetStatus("Saving Report options into job", 2);
    const OptionTable options = ReportOptionTable(context.report);
    Attempt(job, [&] {
        for (const char* table : {kJobReportOptions, kJobReportOptions2})
            SaveOptionRow(job, table, [&](Row& row) { FillOptionColumns(context, options, table, row); });
        Attempt(job, [&] { job.Execute("UPDATE System SET [User] = ?", {UserKind(context.roles)}); });
        for (const MarkedList& list : kMarkedLists)
            Attempt(job, [&] { SaveList(list, job, sorting); });
    });
}

bool LoadReportOptions(const Context& context, Connection& job, Connection& sorting) {
    bool complete = false;
    try {
        const auto first = OptionRow(job, kJobReportOptions);
        // A row whose `ShowQuarter` is Null counts as never saved, the same as no row at all.
        // Nothing is restored then, and the message is left out during bundling.
        if (!first || first->IsNull("ShowQuarter")) {
            if (!context.flags.bundlingMode && !context.flags.bundlingWindowOpen)
                TellNotSaved(context, "There are currently no Options saved in this job.");
            return false;
        }
        complete = RestoreReportOptions(context, *first, job, sorting);
    } catch (const Error&) {
        // What an old job does hold has been restored, and still comes into force.
    }
    // This is the overload without a job, not the one below. It runs after an error too, but not
    // when the job holds no options.
    LoadListingOptions(context);
    return complete;
}

void SaveListingOptions(const Context& context, Connection& job, bool abbrAltOpen) {
    context.progress.SetStatus("Saving Listing options into job", 2);
    // The values come from the stored settings and not from `context.listing`. The option table is
    // built on this local, which must therefore outlive the call below.
    ListingOptions stored = ReadListingOptions(context, context.settings);
    SaveOptionRow(job, kJobListingOptions, [&](Row& row) {
        FillOptionColumns(context, ListingOptionTable(stored), kJobListingOptions, row);
        if (row.Has(kAllowExternalAbbrAlt))
            row.Set(kAllowExternalAbbrAlt, UsesAbbrAlt(context, abbrAltOpen));
    });
}

// Fills `context.listing`. As with the report options, one Null column, here `OptionsSizeDrop`,
// marks a row that was never saved.
bool LoadListingOptions(const Context& context, Connection& job) {
    try {
        const auto row = OptionRow(job, kJobListingOptions);
        if (!row || row->IsNull("OptionsSizeDrop")) {
            TellNotSaved(context, "There are currently no Listing Options saved in this job.");
            return false;
        }
        return RestoreOptionColumns(context, ListingOptionTable(context.listing), kJobListingOptions, *row);
    } catch (const Error&) {
        return false;
    }
}

// Writes nothing to the job: it answers which value applies. A value stored in the job wins, so a
// stored false gives false even when the preference is on and the file is open. Without one, the
// current state decides.
bool SaveAbbrAltOption(const Context& context, Connection& job, bool abbrAltOpen) {
    try {
        if (const auto row = OptionRow(job, kJobListingOptions); row && !row->IsNull(kAllowExternalAbbrAlt))
            return (*row)[kAllowExternalAbbrAlt];
    } catch (const Error&) {
        // An old job has no such record.
    }
    return UsesAbbrAlt(context, abbrAltOpen);
}

}  // namespace korvel
