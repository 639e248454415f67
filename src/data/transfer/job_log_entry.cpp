/*
 * Finds a job's entry in the job log and copies data between the two, driven by tables that pair
 * each job column with its log column. The header columns are cut to the log's lengths on the way
 * out and compared at those lengths on the way back, so that shortening alone is never seen as a
 * change. The work columns go both ways through one routine, which is told which side to read and
 * which to write.
 */
#include "data/transfer/job_log_entry.h"

#include "core/context.h"
#include "core/program_info.h"
#include "platform/db/errors.h"
#include "platform/system/prompts.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

struct HeaderColumn {
    ColumnName job;
    ColumnName log;
    // The most characters the log's column gets; CopyJobToLog cuts to it, and the comparisons must
    // use the same limit.
    int length;
    const char* caption;
    int indent;  ///< Puts "To:" beneath the end of the caption.
};
constexpr HeaderColumn kHeaderColumns[] = {
    {"Project Name", "Project Name", kPeerProjectLength, "Project Name: ", 17},
    {"CompanyName", "CompanyName", kPeerNameLength, "Company Name: ", 21},
    {"CustomerName", "CustomerName", kPeerNameLength, "Customer Name: ", 21},
    {"Warehouse", "FabWarehouse", kPeerNameLength, "Warehouse: ", 14},
};

struct OtherColumn {
    ColumnName job;
    ColumnName log;
};
constexpr OtherColumn kTexts[] = {
    {"RezUre_ListingWarehouse", "ListingWarehouse"},
    {"RezUre_Lister", "Lister"},
    {"RezUre_Area", "Area"},
    {"RezUre_Format", "Format"},
    {"RezUre_Checker", "Checker"},
};
constexpr OtherColumn kTimes[] = {
    {"RezUre_Created", "Created"},       {"RezUre_Start", "ListStart"},   {"RezUre_End", "ListEnd"},
    {"RezUre_CheckStart", "CheckStart"}, {"RezUre_CheckEnd", "CheckEnd"},
};
constexpr OtherColumn kNewerTimes[] = {
    {"RezUre_ListTime", "ListTime"},   {"RezUre_CheckTime", "CheckTime"}, {"RezUre_TotalTime", "TotalTime"},
    {"RezUre_Start2", "ListStart2"},   {"RezUre_End2", "ListEnd2"},       {"RezUre_CheckStart2", "CheckStart2"},
    {"RezUre_CheckEnd2", "CheckEnd2"},
};

using Side = ColumnName OtherColumn::*;

// The sides are member pointers that pick job or log from each pair, so a column added to the
// tables is copied in both directions. Times are passed on as they are, and an empty one therefore
// overwrites the other side's.
void CopyWork(const Row& from, Side fromSide, Row& to, Side toSide) {
    for (const OtherColumn& column : kTexts)
        to.Set(column.*toSide, from.Trimmed(column.*fromSide));
    constexpr OtherColumn kPages{"RezUre_Pages", "Pages"};
    to.Set(kPages.*toSide, from.Get(kPages.*fromSide).ToInt());
    for (const OtherColumn& column : kTimes)
        to.Set(column.*toSide, from.Get(column.*fromSide));
    // Kept apart from the columns above, since a log or job may lack these.
    WhereSupported([&] {
        for (const OtherColumn& column : kNewerTimes)
            to.Set(column.*toSide, from.Get(column.*fromSide));
    });
}

}  // namespace

void ShowException(const Context& context, const std::exception& error) {
    context.prompts.Tell("Exception message = " + MessageOf(error), context.program.appTitle);
}

// A DatabaseError is shown here and becomes a null pointer, so callers have to test the result
// before they use it.
std::unique_ptr<PeerDatabase> ConnectJobLog(const Context& context, OpenMode mode) {
    try {
        return ConnectPeer(context, kRezUre, mode);
    } catch (const DatabaseError& error) {
        ShowException(context, error);
        return nullptr;
    }
}

std::optional<Row> FindJobLogEntry(const Context& context, PeerDatabase& log, int number, const QString& jobId,
                                   const QString& fileName) {
    const WarehouseFilter& filter = context.outside.rezUreWhse;
    const auto find = [&](const QString& condition, const Params& params) {
        return FirstOf(PeerRows(log, kJobLogTable, filter, condition, params));
    };
    // A job that has no number yet can be found by its JobID alone; the file name is not tried.
    if (number <= 0)
        return find("JobID=?", {jobId});
    // The number goes first: if it and the JobID lead to different entries, the number's entry is
    // taken.
    if (auto entry = find("JobNumber=?", {number}))
        return entry;
    if (auto entry = find("JobID=?", {jobId}))
        return entry;
    // As a last resort the entry with the lowest JobID under the filter is tried, and is taken
    // only if it belongs to this file. The filter's parameters are passed for its condition inside
    // the subquery.
    const auto first = find("JobID=(SELECT MIN(JobID) FROM Jobs" + filter.Where() + ')', filter.Params());
    return first && IsEntryOfFile(*first, fileName) ? first : std::nullopt;
}

void CopyJobToLog(const Row& header, const Row& other, Row& entry) {
    for (const HeaderColumn& column : kHeaderColumns)
        entry.Set(column.log, header.Trimmed(column.job).left(column.length));
    CopyWork(other, &OtherColumn::job, entry, &OtherColumn::log);
}

void CopyLogToJob(const Row& entry, Row& header, Row& other) {
    for (const HeaderColumn& column : kHeaderColumns) {
        // The log has only the start of a long name, which is no reason to lose the rest.
        if (Trim(header.Trimmed(column.job).left(column.length)) != entry.Trimmed(column.log))
            header.Set(column.job, entry.Trimmed(column.log));
    }
    CopyWork(entry, &OtherColumn::log, other, &OtherColumn::job);
}

// All the pairs are listed as soon as one of them differs, so the user sees the whole header; an
// empty result means that there is nothing to ask.
QString HeaderDifferences(const Row& header, const Row& entry) {
    QStringList lines;
    bool differs = false;
    for (const HeaderColumn& column : kHeaderColumns) {
        const QString own = header.Trimmed(column.job);
        // Trimmed again after the cut, which can end on a blank: with a limit of 5, Mill Road
        // becomes "Mill " and has to match a stored Mill.
        differs = differs || Trim(own.left(column.length)) != entry.Trimmed(column.log);
        lines << column.caption + own << Blanks(column.indent) + "To: " + entry.Trimmed(column.log);
    }
    return differs ? lines.join("\r\n") : QString();
}

}  // namespace korvel
