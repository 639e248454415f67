/*
 * Turns an open job into the bytes of a quote and saves them to disk. BuildQuote clears the label
 * marks, reads the two header rows, writes the header and the fixed code lines, then takes the fab
 * half and the loose half, when chosen, through one work table into one document, which is closed
 * last. Two branches are in play: the active warehouse decides the supplier and the part names,
 * while the fab warehouse is the current branch as long as the halves are gathered. SaveQuote
 * stands apart and takes finished bytes, so a build that throws leaves the files of an earlier
 * quote as they were.
 */
#include "reports/export/quote_export.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/job_numbers.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "data/catalogue/branches.h"
#include "data/cutting/work_file.h"
#include "data/mod_db.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/text_file.h"
#include "reports/export/quote_document.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/files.h"

namespace korvel {
namespace {

// A setting of nothing but blanks counts as unset and gives the local fallback.
QString BusNamespace(const Context& context) {
    if (!context.site.quoteNamespace.trimmed().isEmpty())
        return context.site.quoteNamespace.trimmed();
    return "http://localhost/esb";
}

// While `xmlUrlReal` is off, the name comes from the report options and the warehouse plays no
// part. When it is on, a warehouse that the branch list lacks falls back to the site's account
// name.
QString SupplierName(const TModDB& db, const QString& warehouse) {
    const Context& context = db.context;
    if (!context.report.xmlUrlReal)
        return context.report.xmlSupplierPartyName;
    const Row* branch = db.Branches().LocateBranch(warehouse);
    return branch ? branch->Trimmed("BrennicAccountName") : context.site.quoteAccount;
}

// Null is caught before the conversion and becomes an invalid QDate, so a header field without a
// date stays recognisable as such.
QDate DateIn(const Value& value) {
    return value.IsNull() ? QDate() : DateOf(value.ToDate());
}

// The clock is read once, so the time stamp and the date come from the same moment even when the
// export runs over midnight.
QuoteHeader HeaderOf(const TModDB& db, const Row& header, const Row& other, const ExportChoices& choices) {
    const Context& context = db.context;
    const QDateTime now = context.clock.Now();
    return {.busNamespace = BusNamespace(context),
            .eastern = EasternTime(now),
            .today = now.date(),
            .poNumber = header.Trimmed(JobHeader::PONumber),
            .customerId = header.Trimmed(JobHeader::BrennicCustomerID),
            .company = header.Trimmed(JobHeader::CompanyName),
            .supplierId = SupplierId(choices.activeWarehouse),
            .supplierName = SupplierName(db, choices.activeWarehouse),
            .shipTo1 = header.Trimmed(JobHeader::ShipTo1),
            .shipTo2 = header.Trimmed(JobHeader::ShipTo2),
            .shipTo3 = header.Trimmed(JobHeader::ShipTo3),
            .city = header.Trimmed(JobHeader::ShipToCity),
            .state = header.Trimmed(JobHeader::ShipToState),
            .country = header.Trimmed(JobHeader::ShipToCountry),
            .zip = header.Trimmed(JobHeader::ShipToZip),
            .required = DateIn(header.Get(JobHeader::DateReqd)),
            .project = header.Trimmed(JobHeader::Project_Name),
            .release = JobNumberWithHybrid(header, other),
            .projectedFab = DateIn(header.Get(JobHeader::ProjectedFabDate))};
}

// These lines come from the choices and the branch list, not from the job's rows. Each has
// quantity 1 and goes in as a non-labour line.
void AddFixedLines(const TModDB& db, const ExportChoices& choices, QuoteDocument& document) {
    const QString word = db.context.program.PellmarTitle() ? "KVPTC" : "KVTC";
    const auto fixed = [&](const QString& id, const QString& description) {
        document.AddLine({.itemId = id, .description = description, .qty = 1}, false);
    };
    // A fab warehouse that is not in the branch list gets no tracking line, just like one whose
    // flag is off.
    const Row* fab = db.Branches().LocateBranch(choices.fabWarehouse);
    if (fab && fab->Get("IncludeKVTC").ToBool())
        fixed(word + choices.orderSuffix, "Korvel Tracking Code");
    // Built from the first four characters of the fab warehouse, not from the order suffix:
    // "0012A" gives "KVTC0012D", or "KVPTC0012D" under the other program title.
    if (choices.daywork)
        fixed(word + choices.fabWarehouse.left(4) + "D", "Korvel Daywork Code");
    const int activeBranch = db.Branches().BranchSortOrder(choices.activeWarehouse);
    bool apa = false;
    try {
        apa = db.Branches().BranchAPA(activeBranch);
    } catch (const std::exception&) {
        // A branch beyond the list has no such line.
    }
    if (apa)
        fixed("APA" + choices.orderSuffix, "Korvel Tracking Code");
}

}  // namespace

// Only the first four characters of the locations count: "0012A" and "0012B" are one place, so
// such a job is not split even with the loose warehouse switched on.
bool IsSplitJob(const Row& header) {
    return header[JobHeader::UseLooseWarehouse] &&
           header.Trimmed(JobHeader::Warehouse).left(4) != header.Trimmed(JobHeader::LooseWarehouse).left(4);
}

BuiltQuote BuildQuote(const TModDB& db, Connection& job, const ExportChoices& choices) {
    // Lines left marked by the labels or an earlier report are gathered again, like all the others.
    SetAllUnlabeled(job);
    // A job without a row in either table goes on with an empty Row instead of stopping the
    // export.
    const Row header = job.QueryFirst("SELECT * FROM JobHeader").value_or(Row());
    const Row other = job.QueryFirst("SELECT * FROM JobOther").value_or(Row());
    QuoteDocument document;
    db.context.progress.SetStatus("Saving XML header");
    document.AddHeader(HeaderOf(db, header, other, choices));
    AddFixedLines(db, choices, document);

    const int branch = db.Branches().BranchSortOrder(choices.activeWarehouse);
    // National pricing replaces whatever labour code was chosen with "NP". `entryOrder` stays
    // false here, so the fab half is sorted; the loose half gets its own rules further down.
    const QuoteLineRules rules{.branch = branch,
                               .laborCode = choices.nationalPricing ? QString("NP") : choices.laborCode};
    // One factor, worked out from the scrap text and the fab choice, serves both halves.
    const float factor = ExportScrapFactor(choices.scrapText, choices.fab);
    const FabHalfOptions fab{.warehouse = choices.activeWarehouse,
                             .customerId = choices.customerId,
                             .usePlasTac = choices.usePlasTac,
                             .useTypicalLabor = choices.useTypicalLabor,
                             .scrap = ExportScrapModes(db),
                             .scrapFactor = factor,
                             .adjustLabor = choices.adjustLabor};
    BuiltQuote built;
    // This heading goes in whether or not anything is missing, and the special items get their
    // head in the same way. A filled list is therefore no sign of a finding; for special items,
    // `specialCount` tells whether there are entries.
    built.notes.missingParts << "Missing Part numbers discovered in: " + choices.jobFileName << " ";
    const Context& context = db.context;
    built.notes.specialItems = SpecialItemsHead(choices.jobFileName, header.Trimmed(JobHeader::Project_Name),
                                                choices.scrapText, context.roles.HasRole());
    // The shop that makes the job is the one chosen for the quote, which need not be the one the job was listed for:
    // its own list numbers, part names and weld labour go into the quote, and the hub's branch is its own again after.
    const Scoped fabBranch(context.job.currentBranchIndex, db.Branches().BranchSortOrder(choices.fabWarehouse));
    WorkTable table(db, job);
    if (choices.fab) {
        if (!GatherFabHalf(table, job, fab))
            throw ExportStopped();
        // Taking the notices out leaves the table's list empty. Otherwise those of the fab half
        // would be listed a second time after the loose half.
        built.notes.missingParts << std::exchange(table.notices, {});
        AddQuoteLines(db, table.items, rules, document, built.notes);
    }
    // With both halves switched off, the document holds just its header and the fixed lines.
    if (choices.loose) {
        if (!GatherLooseHalf(table, job,
                             {.labor = fab,
                              .scrapFactor = factor,
                              .entryOrder = choices.looseEntryOrder,
                              .fabIncluded = choices.fab}))
            throw ExportStopped();
        built.notes.missingParts << std::exchange(table.notices, {});
        AddQuoteLines(db, table.items,
                      {.branch = rules.branch, .laborCode = rules.laborCode, .entryOrder = choices.looseEntryOrder},
                      document, built.notes);
    }
    // Closed after both halves because labour is kept back to the end: the labour of the fab half
    // follows the material of the loose half.
    built.document = document.Close();
    return built;
}

QString SaveQuote(const QString& folder, const QString& jobName, const QByteArray& document) {
    if (!ForceFolder(ExcludeTrailingBackslash(folder)))
        throw Error("Unable to find or create folder:\r\n" + folder);
    const QString base = IncludeTrailingBackslash(folder) + jobName;
    const QString path = base + ".XML";
    // The earlier quote is copied before its name is written again. With "Mill.XML" and
    // "Mill_Previous1.XML" there, the copy becomes "Mill_Previous2.XML". A number freed by
    // deleting a copy is used again, so the numbers don't tell the age of the copies.
    if (FileExists(path)) {
        int n = 1;
        while (FileExists(base + "_Previous" + QString::number(n) + ".XML"))
            ++n;
        CopyFileSafely(path, base + "_Previous" + QString::number(n) + ".XML");
    }
    WriteFileBytes(path, document);
    return path;
}

}  // namespace korvel
