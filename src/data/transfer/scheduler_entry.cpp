/*
 * Fills a scheduler entry from a job's header and other rows, and works out hours and pieces from
 * the result. The writers change only the Row they are given; saving it is left to the caller.
 * Columns that an older scheduler or job may lack are written through WhereSupported, in groups
 * that succeed or stop independently. The kCrews table links each work area to its men, hours and
 * pieces columns, and the workload, rescaling and totals all run over it.
 */
#include "data/transfer/scheduler_entry.h"

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "data/catalogue/rates.h"
#include "platform/system/clock.h"
#include "platform/system/system_info.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

// Both header writers use this list, one copying the values as they are and the other trimming
// them to text.
constexpr char kTexts[] =
    "ShipTo1, ShipTo2, ShipTo3, ShipVia, PONumber, Merrow, Warehouse, CustPhone, ListerNamePhone, SalesCode, SubMatl, "
    "Extra1, Extra2, Extra3, Extra4, Extra5, Extra6, Extra7";
constexpr char kFlags[] = "QuoteOnly, Sketch, GlvNip, ImportNip, ImportOK";

// The men and hours columns carry the same names in the job's header and in the entry, which lets
// RescaleHours compare the two.
struct Crew {
    const char* area;
    ColumnName men;
    ColumnName hours;
    ColumnName pieces;
};
constexpr Crew kCrews[] = {
    {"Branchline", "MenLine", "FabLine", "LinePieces"},
    {"Nipple", "MenNipple", "FabNipple", "NipplePieces"},
    {"Welded Main", "MenWelded", "FabWelded", "WeldedPieces"},
    {"Non Welded", "MenNonWelded", "FabNonWelded", "NonWeldedPieces"},
    {"Welds", "MenOutlets", "FabCntOutlets", "OutletsPieces"},
    {"Hangers", "MenHanger", "FabHanger", "HangerPieces"},
};

void WriteWorkload(const TModDB& db, const Row& header, Row& entry) {
    CopyNamed(header, entry,
              "FabLine, FabNipple, FabLineCombined, FabWelded, FabNonWelded, FabWeldedCombined, FabOutlets, FabHanger, "
              "FabCntLine, FabCntNipple, FabCntLineCombined, FabCntWelded, FabCntNonWelded, FabCntWeldedCombined, "
              "FabCntOutlets, FabCntHanger, Weight, PriceLabor, PriceMaterial");
    // The crew sizes come from the labor rates and not from the job's header.
    for (const Crew& crew : kCrews)
        entry.Set(crew.men, db.Labor().MenOfArea(crew.area));
    WhereSupported([&] {
        CopyNamed(header, entry,
                  "LinePieces, NipplePieces, LineCombinedPieces, WeldedPieces, NonWeldedPieces, WeldedCombinedPieces, "
                  "OutletsPieces, HangerPieces");
    });
}

}  // namespace

void WriteNewSchedulerHeader(const Row& header, Row& entry) {
    const QString columns = QString(
                                "Project Name, CompanyName, CustomerName, ShipTo4, DateReqd, BranchCode, "
                                "JobNumber, %1, %2")
                                .arg(kTexts, kFlags);
    // One call per column, so a missing column costs only itself; a single call for the whole list
    // would stop at the first one.
    for (const QString& column : columns.split(", "))
        WhereSupported([&] { CopyNamed(header, entry, column); });
}

// Unlike the writer for new entries, this one trims and cuts the texts and turns the flags into
// true or false. A missing column is not passed over here but raises its error.
void RewriteSchedulerHeader(const Row& header, Row& entry) {
    entry.Set("Project Name", header.Trimmed("Project Name").left(kPeerProjectLength));
    for (const ColumnName name : {"CompanyName", "CustomerName"})
        entry.Set(name, header.Trimmed(name).left(kPeerNameLength));
    CopyNamed(header, entry, kTexts, CopyAs::Text);
    CopyNamed(header, entry, kFlags, CopyAs::Flag);
}

void WriteSchedulerBulk(const TModDB& db, const JobToSend& job, SchedulerPriority priority, Row& entry) {
    const Context& context = db.context;
    const Row& header = job.header.Current();
    // Read once, so that LastUpdated and UploadDate agree even around midnight.
    const QDateTime now = context.clock.Now();
    CopyNamed(header, entry, "DateReqd");
    entry.Set("JobNumber", JobNumberWithHybrid(header, job.other.Current()));
    // At another priority the entry's hours, weights, prices and crew sizes are left as they are.
    if (priority == SchedulerPriority::Ticketed)
        WriteWorkload(db, header, entry);
    entry.Set("ListerName", context.preferences.userName);
    entry.Set("LastUpdated", DateTimeOf(now));
    // Cut to the same 50 characters that IsEntryOfFile compares.
    entry.Set("FileName", job.fileName.left(kPeerFileNameLength));
    entry.Set("LastModifiedByLister", true);
    entry.Set("KorvelVersion", context.program.FullVersion());
    entry.Set("Priority", priority);
    WhereSupported([&] {
        CopyNamed(header, entry,
                  "ShipToCity, ShipToState, ShipToZip, ShipToCountry, ShipToNew, BrennicCustomerID, CustomerID");
    });
    WhereSupported([&] { CopyNamed(header, entry, "BidNumber"); });
    WhereSupported([&] {
        entry.Set("UploadDate", DateTimeOf(now.date()));
        entry.Set("UserName", ComputerName());
    });
    WhereSupported([&] {
        // Set first, so a scheduler without this column gets no costs either.
        entry.Set("CostsIncluded", true);
        CopyNamed(header, entry, "FabCost, WeldCost, HgrCost");
    });
    WhereSupported([&] { CopyNamed(header, entry, "ColorText", CopyAs::Text); });
}

void WriteSchedulerCounts(const Row& other, Row& entry) {
    WhereSupported([&] {
        CopyNamed(other, entry,
                  "Nip, Drops, MThrd, Thrd, MainLines, Mains, LineWeld, MWeld, Grv, LooseYN, PlcNumber, "
                  "OutletsPiecesS, OutletsPiecesM, OutletsPiecesL");
    });
}

// Converts hours from the entry's crew size to the header's: 6 hours with 4 men in the header and
// 2 in the entry become 6 * 4 / 2 = 12. Call it once per entry, because the hours are changed in
// place and the crew sizes are not, so a second call would scale them again.
void RescaleHours(const Row& header, Row& entry) {
    const auto hours = [&](ColumnName column) { return entry.Get(column).ToDouble(); };
    for (const Crew& crew : kCrews) {
        const int planned = header.Get(crew.men).ToInt();
        const int actual = entry.Get(crew.men).ToInt();
        // A crew of 0 on either side leaves the hours alone; it would otherwise wipe them out or
        // divide by zero.
        if (planned != actual && planned > 0 && actual > 0)
            entry.Set(crew.hours, hours(crew.hours) * planned / actual);
    }
    // Summed after the loop, so that the totals include the rescaled hours: 12 for FabLine and 3
    // for FabNipple give 15.
    entry.Set("FabLineCombined", hours("FabLine") + hours("FabNipple"));
    entry.Set("FabWeldedCombined", hours("FabWelded") + hours("FabNonWelded"));
}

// A pieces column that the entry lacks counts as 0. The combined pieces columns are not in kCrews
// and so are not added.
int TotalPieces(const Row& entry) {
    int total = 0;
    for (const Crew& crew : kCrews)
        total += entry.Has(crew.pieces) ? entry.Get(crew.pieces).ToInt() : 0;
    return total;
}

}  // namespace korvel
