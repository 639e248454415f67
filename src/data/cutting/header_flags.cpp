/*
 * Moves a job's problem flags and header options between its System and JobHeader tables and
 * `context.job`. One table of column and member pairs drives both the reading and the writing of
 * the flags, so a flag added there travels both ways. Loading clears the flags before anything is
 * read, and storing writes whatever `context.job` holds at that moment.
 */
#include "data/cutting/header_flags.h"

#include "core/context.h"
#include "core/current_job.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "schema/job.h"

namespace korvel {
namespace {

constexpr std::pair<ColumnName, bool JobBadFlags::*> kBadFlags[] = {
    {System::BadItemsFound, &JobBadFlags::badItemsFound},
    {System::BadAbbrEndopsFound, &JobBadFlags::badAbbrEndopsFound},
    {System::BadBranchItemsFound, &JobBadFlags::badBranchItemsFound},
    {System::BadOutletsFound, &JobBadFlags::badOutletsFound},
    {System::BadBranchOutletsFound, &JobBadFlags::badBranchOutletsFound},
};

}  // namespace

QString WeldSizeOfHeader(const Row& header) {
    const QString size = header.Trimmed(JobHeader::WeldSize);
    // A job that never named its main size has the shop's usual one, never the size of the job opened before it.
    return size.isEmpty() ? QString(kDefaultWeldSize) : size;
}

void ReadHeaderFlags(const Context& context, Connection& job, bool reset) {
    CurrentJob& current = context.job;
    current.jobBadFlags = {};
    if (!reset) {
        const DataSet system(job, "SELECT * FROM System");
        for (const auto& [column, flag] : kBadFlags)
            current.jobBadFlags.*flag = system.Get(column).ToBool();
    }

    DataSet header(job, "SELECT * FROM JobHeader");
    current.jobWeldSize = WeldSizeOfHeader(header.Current());
    // Tests the row and not jobWeldSize, which has the fallback in it already, so the header is
    // posted only when it lacked a size.
    if (header.Current().Trimmed(JobHeader::WeldSize).isEmpty()) {
        header.Set(JobHeader::WeldSize, current.jobWeldSize);
        header.Post();
    }
    current.jobImportNip = header[JobHeader::ImportNip];
    current.jobUseSch80Nip = header[JobHeader::UseSch80Nip];
    current.jobHangerAsLoose = header[JobHeader::HangerAsLoose];
    // Full rod counts only together with loose hangers: a header with HangerAsLoose off and
    // HangerAsLooseFullRod on gives false.
    current.jobHangerAsLooseFullRod = current.jobHangerAsLoose && header[JobHeader::HangerAsLooseFullRod];
}

void ClearHeaderBadFlags(const Context& context, Connection& job) {
    try {
        DataSet system(job, "SELECT * FROM System");
        for (const auto& [column, flag] : kBadFlags)
            system.Set(column, context.job.jobBadFlags.*flag);
        system.Post();
    } catch (const DatabaseError&) {
        // The flags are only summaries, and the next check sets them again.
    }
}

}  // namespace korvel
