#include "mainwindow/header/header_close.h"

#include "core/context.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/catalogue/branches.h"
#include "data/record_edits.h"
#include "data/zip_codes.h"
#include "mainwindow/header/header_job.h"
#include "mainwindow/header/header_sends.h"
#include "mainwindow/header/job_log_rules.h"
#include "platform/system/error.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kOwnLabelCompany[] = "KZQ";

bool AddressAgrees(const HeaderJob& job) {
    using namespace JobHeader;
    try {
        return ZipAgreesWithCityState(job.db, job.header[ShipToCity], job.header[ShipToState], job.header[ShipToZip]);
    } catch (const Error&) {
        return true;  // A damaged table of postal codes must not hold up the job.
    }
}

std::optional<HeaderField> CheckEntries(const HeaderJob& job) {
    const Context& context = job.context;
    const Row& header = job.header.Current();
    const auto isBranch = [&](ColumnName column) {
        return job.db.Branches().BranchSortOrder(header.Trimmed(column)) > 0;
    };
    const auto refuse = [&](HeaderField field, const char* text, const char* caption) {
        ShowInfo(context.prompts, text, caption);
        return field;
    };

    if (header.Trimmed(JobHeader::Project_Name).isEmpty())
        return refuse(HeaderField::ProjectName, "Please enter a Project Name", "Required entry");
    if (!isBranch(JobHeader::Warehouse))
        return refuse(HeaderField::Warehouse, "Branch Location incorrect", "INVALID LOCATION");
    // Where there is a job log, that gives out the numbers.
    if (header.Trimmed(JobHeader::JobNumber).isEmpty() && context.roles.HasRole() && !UsesJobLog(context) &&
        !context.prompts.Confirm("Missing Job Number.  Is this OK?", "Often a Required entry"))
        return HeaderField::JobNumber;
    if (header[JobHeader::UseLooseWarehouse] && !isBranch(JobHeader::LooseWarehouse))
        return refuse(HeaderField::LooseWarehouse, "Loose Location incorrect", "INVALID LOCATION");
    if (!context.flags.rezUreCheckMode && !AddressAgrees(job) &&
        !context.prompts.Confirm(
            "City, State, Zip does not seem to match.\r\nDo you want to continue with this combination?",
            "INVALID ZIP"))
        return HeaderField::Zip;
    return std::nullopt;
}

std::optional<HeaderField> CheckJobLog(HeaderJob& job) {
    if (!UsesJobLog(job.context) || job.RezUreNumber() <= 0)
        return std::nullopt;
    for (const TimeSpan& span : kTimeSpans) {
        if (IsReversed(job.other.Get(span.start), job.other.Get(span.end))) {
            TimedInfo(job.context.prompts, span.reversedAtClose, "Invalid");
            return span.endField;
        }
    }
    job.rezUreChanged = job.rezUreChanged || NationalQuoteChanged(job);
    if (job.rezUreOffered && job.rezUreChanged &&
        job.context.prompts.Confirm("Header data was changed that has not been reflected in RezUre data.\r\n"
                                    "Update RezUre database now?\r\n(An answer of No will undo some of your changes)",
                                    "RezUre data out of synch"))
        SendToRezUre(job);
    return std::nullopt;
}

void KeepLabelCompany(HeaderJob& job) {
    const QString now = job.other.Current().Trimmed(JobOther::LabelCompany);
    const QString kept = LabelCompanyToKeep(now, job.db.Branches().BranchLabelCompany(job.Warehouse()),
                                            job.atOpen.labelCompany == job.atOpen.branchLabelCompany);
    if (kept != now)
        job.other.Set(JobOther::LabelCompany, kept);
}

}  // namespace

QString LabelCompanyToKeep(const QString& job, const QString& branch, bool followedBranch) {
    if (!branch.isEmpty() && (followedBranch || job.isEmpty() || job == kOwnLabelCompany))
        return branch;
    return followedBranch ? kOwnLabelCompany : job;
}

std::optional<HeaderField> CloseHeader(HeaderJob& job) {
    job.Save();
    if (const auto field = job.newFileName.isEmpty() ? CheckEntries(job) : std::nullopt)
        return field;
    if (const auto field = CheckJobLog(job))
        return field;
    KeepLabelCompany(job);
    job.Save();
    SetFileDesc(job.db, job.header[JobHeader::JobID], job.header.Current().Trimmed(JobHeader::Project_Name));
    return std::nullopt;
}

}  // namespace korvel
