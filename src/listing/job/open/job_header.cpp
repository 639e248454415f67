/*
 * Brings the header of an opened job into a usable state and raises the marks that later steps go
 * by. `CompleteJobHeader` first judges whether company and warehouse are filled in, since the
 * later steps change the fields it looks at. An incomplete header is filled from the customer,
 * while a complete one may have its old address split. Repairs follow, and the header is posted
 * before a missing identity is dealt with, because that step reads the rows again from the file.
 */
#include "listing/job/open/job_header.h"

#include "core/address_line.h"
#include "core/context.h"
#include "core/current_customer.h"
#include "core/job_numbers.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/customer_defaults.h"
#include "data/open/databases.h"
#include "data/options/job_options.h"
#include "data/transfer/copied_job.h"
#include "data/zip_codes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "schema/files.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/states.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Counted back from the current day: a required date further back than this is cleared by
// `RepairFields`.
constexpr int kOldestDateReqdDays = 3650;

void Status(const JobSession& job, const char* text) {
    job.context.progress.SetStatus(text, 3);
}

bool Blank(const JobSession& job, ColumnName column) {
    return job.header.Current().Trimmed(column).isEmpty();
}

/// Older jobs kept city, state and postal code in one of the address lines.
void SplitShipToAddress(JobSession& job) {
    // Set before any line is parsed, so the split is tried once. Even if no line holds an address,
    // the next opening finds the mark and leaves the lines alone.
    job.header.Set(JobHeader::ShipToNew, true);
    std::optional<AddressLine> address;
    for (const auto& line : {JobHeader::ShipTo1, JobHeader::ShipTo2, JobHeader::ShipTo3}) {
        // Parsing stops at the first line that yields an address. That line and the ones after it
        // are emptied: if ShipTo2 parses, ShipTo1 stays while ShipTo2 and ShipTo3 are cleared.
        if (!address)
            address = ParseAddressLine(job.header.Get(line), std::bind_front(ZipOfCityState, std::cref(job.db)));
        if (address)
            job.header.Set(line, {});
    }
    if (!address)
        return;
    job.header.Set(JobHeader::ShipToCity, address->city);
    job.header.Set(JobHeader::ShipToState, address->state);
    job.header.Set(JobHeader::ShipToZip, address->zip);
}

void FillFromCustomer(JobSession& job) {
    Status(job, "Header being populated with Customer data");
    CustomerToHeader(job.db, job.header);
    Status(job, "Header has Customer data");
    SaveReportOptions(job.context, job.file, *job.db.Files().sorting);
    Status(job, "Job Options saved");
}

void RepairFields(JobSession& job) {
    DataSet& header = job.header;
    const double oldest = DateTimeOf(job.context.clock.Now()).days - kOldestDateReqdDays;
    if (!header.Get(JobHeader::DateReqd).IsNull() && header[JobHeader::DateReqd].days < oldest)
        header.Set(JobHeader::DateReqd, {});
    // This has to come before `RepairCustomerId`, which looks up the branch by the warehouse code
    // as it stands after this replacement.
    for (const auto& column : {JobHeader::Warehouse, JobHeader::BranchCodeOrder, JobHeader::LooseWarehouse}) {
        if (header.Current().Trimmed(column) == u"CONT")
            header.Set(column, "NNA");
    }
    Status(job, "Checking Weld Size");
    if (Blank(job, JobHeader::WeldSize))
        header.Set(JobHeader::WeldSize, "2.5");
    Status(job, "Checking Ship To info");
    if (Blank(job, JobHeader::ShipToCountry)) {
        // Relies on the state, which `SplitShipToAddress` or `FillFromCustomer` may have filled in
        // just before. With no first address line either, there is nothing to split, so the header
        // is marked as having the new form.
        header.Set(JobHeader::ShipToCountry, CountryOfState(header.Get(JobHeader::ShipToState)));
        if (Blank(job, JobHeader::ShipTo1))
            header.Set(JobHeader::ShipToNew, true);
    }
}

void RepairCustomerId(JobSession& job, const QString& customersId) {
    Status(job, "Checking Customer ID info");
    const QString own = job.header.Current().Trimmed(JobHeader::BrennicCustomerID);
    const QString branchsId = job.db.Branches().BranchXMLCustomerID(job.header[JobHeader::Warehouse], "");
    // The branch's number wins. The customer's own is taken when the branch has none and it does
    // not read as 0: branch "" with customer "0" gives an empty `wanted`, and the header keeps
    // what it has.
    const QString wanted = branchsId.isEmpty() && TextToWholeNumberText(customersId) != u"0" ? customersId : branchsId;
    if (wanted.isEmpty() || wanted == own)
        return;
    Status(job, "Adding CustomerID to Header");
    job.header.Set(JobHeader::BrennicCustomerID, wanted);
    Status(job, "CustomerID added to Header");
}

/// A job without an identity is new or a copy, and must not pass for the job that it was made from.
void GiveJobId(JobSession& job) {
    Status(job, "Setting JobID");
    // The clearing works on the file and not on the open rows, so all three data sets must be read
    // again or they would go on showing the old values.
    ClearCopiedJobData(job.file);
    for (DataSet* rows : {&job.header, &job.other, &job.system})
        rows->Requery();
    Status(job, "JobID in Header");
}

void NameSourceFormat(JobSession& job) {
    if (!job.other.Current().Trimmed(JobOther::RezUre_Format).isEmpty())
        return;
    const QString source = job.system.Current().Trimmed(System::ImportFileUsed);
    static constexpr std::pair<const char*, const char*> kFormats[] = {
        {".htj", "Hydralist-HLF"}, {".dtj", "Mer-DAT"}, {".stj", "Dorn-TYL"}};
    // The extension may stand anywhere in the text and in any case, so "C:/in/Plan7.HTJ" gives
    // "Hydralist-HLF". A source that matches nothing leaves the format blank, and the next opening
    // tries again.
    const auto known = std::ranges::find_if(
        kFormats, [&](const auto& format) { return source.contains(format.first, Qt::CaseInsensitive); });
    if (known != std::end(kFormats))
        job.other.Set(JobOther::RezUre_Format, known->second);
    else if (source == u"HPO import")
        job.other.Set(JobOther::RezUre_Format, "Pricing-HPO");
    job.other.Post();
}

}  // namespace

bool CompleteJobHeader(JobSession& job, bool checkCustomerId) {
    const std::optional<Row> customer = CurrentCustomerRow(job.db);
    const bool specialAlternates = customer && (*customer)[files::Cust::UseSpecialAltBrennic];
    const bool complete = !Blank(job, JobHeader::CompanyName) && !Blank(job, JobHeader::Warehouse);
    JobMarks& marks = job.Marks();

    Status(job, "Opening Other Header table");
    if (!job.header.IsEmpty())
        JobNumberHybridPrefix(job.header);
    // `|=` keeps a mark that was raised earlier. A running count above 0 matters just for a
    // complete header, but a change in the customer's special alternates raises the mark either
    // way. Without a current customer the setting counts as false.
    marks.syncPending |= (complete && job.other[JobOther::CalcRunningCnt] > 0) ||
                         job.other[JobOther::LastUseSpecialAltBrennic] != specialAlternates;
    marks.specialAlternates = job.context.customer.specialAlternateNumbers = specialAlternates;
    LabelCompanyOption(job.other, marks.jobUpdateVersion, customer && (*customer)[files::Cust::OmitNippleMakeOn]);
    Status(job, "Header table opened");

    if (!complete)
        FillFromCustomer(job);
    else if (!job.header[JobHeader::ShipToNew])
        SplitShipToAddress(job);
    RepairFields(job);
    // A header that was just filled from the customer gets its number checked even if the caller
    // did not ask for it. In both cases the user needs a role.
    if ((!complete || checkCustomerId) && job.context.roles.HasRole())
        RepairCustomerId(job, customer ? customer->Trimmed(files::Cust::BrennicCustomerID) : QString());
    job.header.Post();

    if (Blank(job, JobHeader::JobID))
        GiveJobId(job);
    NameSourceFormat(job);
    return complete;
}

}  // namespace korvel
