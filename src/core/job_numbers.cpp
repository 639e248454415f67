#include "core/job_numbers.h"

#include "platform/db/data_set.h"
#include "schema/job.h"

namespace korvel {
namespace {

bool HasHybridPrefix(const QString& number) {
    return number.startsWith("HL") || number.startsWith("HS");
}

}  // namespace

void JobNumberHybridPrefix(DataSet& jobHeader) {
    const QString number = jobHeader.Current().Trimmed(JobHeader::JobNumber);
    if (HasHybridPrefix(number)) {
        jobHeader.Set(JobHeader::JobNumber, number.mid(2));
        jobHeader.Post();
    }
}

QString JobNumberWithHybrid(const Row& jobHeader, const Row& jobOther) {
    const QString number = jobHeader.Trimmed(JobHeader::JobNumber);
    const bool hybrid =
        jobOther.Has(JobOther::Hybrid) && jobOther.Has(JobOther::HybridType) && jobOther[JobOther::Hybrid];
    if (!hybrid || HasHybridPrefix(number))
        return number;
    return (jobOther[JobOther::HybridType] == 0 ? "HL" : "HS") + number;
}

}  // namespace korvel
