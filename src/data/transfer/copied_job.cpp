/*
 * Turns a copied job file into a new job by overwriting identity columns and history in its
 * tables. The new ID is made first, then every clearing step runs inside one transaction whose
 * commit comes last, so an exception on the way leaves the copy as it was. Optional tables and
 * columns are looked for before they are touched.
 */
#include "data/transfer/copied_job.h"

#include "data/open/own_file.h"
#include "data/transfer/peers.h"

namespace korvel {
namespace {

struct Clearing {
    Value value;
    QString columns;  ///< Separated by blanks.
};

// Rewrites the first row of a table that is used for a single row. Where there is none yet, a new
// row gets the same values and is inserted, so the table ends up with one either way.
void ClearRow(Connection& job, const QString& table, std::initializer_list<Clearing> clearings) {
    const auto stored = job.QueryFirst("SELECT * FROM " + QuoteName(table));
    Row row = stored ? *stored : job.NewRow(table);
    for (const Clearing& clearing : clearings) {
        for (const QString& column : clearing.columns.split(' ')) {
            if (row.Has(column))
                row.Set(column, clearing.value);
        }
    }
    if (stored)
        job.Update(table, row);
    else
        job.Insert(table, row);
}

void ClearHistory(Connection& job) {
    // Grouped by what stands for nothing entered in a column: an empty text, 0, false, or an empty
    // Value for the dates and times.
    ClearRow(
        job, "JobOther",
        {{"",
          "QuoteSalesman QNotes QQuotedBy QuoteRequestedBy QuoteRecdPerson QuoteRecdListerPerson "
          "QuoteListingCompletedPerson RezUre_Reciever RezUre_Lister RezUre_ListerEmailed RezUre_Checker RezUre_Area "
          "RezUre_Format RezUre_ListingWarehouse RezUre_Prefix"},
         {0,
          "QFabCost QFabSell QFabPercent QLooseCost QLooseSell QLoosePercent QGroovedPercent QHeadsPercent "
          "QSeismicPercent QPipePercent QOverallPercent RezUre_JobNumber RezUre_Pages MaxPipeScrapPercent PlcNumber"},
         {false,
          "QWin LabelScreenOpened Daywork LinePipeTallyCalculated MainPipeTallyCalculated WeldPipeTallyCalculated"},
         {Value(),
          "QuoteBranchRecd QuoteListingRecd QuoteListingCompleted RezUre_Created RezUre_Start RezUre_End RezUre_Start2 "
          "RezUre_End2 RezUre_CheckStart RezUre_CheckEnd RezUre_CheckStart2 RezUre_CheckEnd2 RezUre_BreakStart "
          "RezUre_BreakEnd"}});
}

void ClearBundlingAndScrap(Connection& job) {
    for (const char* table : {"BundlingLine", "BundlingUsers", "Scrap"}) {
        if (job.HasTable(table))
            job.Execute("DELETE FROM " + QuoteName(table));
    }
    // The lines' own BundlingInfo goes with the bundling rows, so that no line keeps data about
    // bundling that has been deleted.
    if (job.HasColumn("Line", "BundlingInfo"))
        job.Execute("UPDATE Line SET BundlingInfo = ?", {""});
}

}  // namespace

QString ClearCopiedJobData(Connection& job) {
    const QString jobID = NewJobId();
    Transaction all(job);
    ClearRow(job, "JobHeader", {{jobID, "JobID"}, {"", "JobNumber PONumber NonStock"}, {Value(), "DateReqd"}});
    if (job.HasTable("JobOther"))
        ClearHistory(job);
    ClearRow(job, "System", {{false, "SentToZazAdizi SentToRezUre SentToVelmost"}});
    ClearBundlingAndScrap(job);
    all.Commit();
    return jobID;
}

QString ClearCopiedJobData(Prompts& prompts, const QString& path) {
    return ClearCopiedJobData(*OpenOwnFile(prompts, path));
}

}  // namespace korvel
