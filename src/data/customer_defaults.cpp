/*
 * Fills job records with defaults from the current customer and the program's settings, and passes
 * the customer's instructions on to a window. The customer is queried from the file at each call,
 * by the ID in the context. `CustomerToHeader` only sets fields and leaves posting to its caller,
 * whereas `LabelCompanyOption` posts its record itself.
 */
#include "data/customer_defaults.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/requests/customer_instructions.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/db/data_set.h"
#include "schema/files.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// Jobs of an earlier structure did not keep a label company of their own.
constexpr int kLabelCompanyVersion = 12813;

void CopyCustomer(const Row& customer, DataSet& header) {
    using namespace files::Cust;
    header.Set(JobHeader::CompanyName, customer.Trimmed(Name));
    // These columns have the same name in the customer's row and in the job header, so one name
    // serves for both reading and writing.
    for (const auto& text : {CustomerName, CustPhone, ListerNamePhone, Warehouse, SalesCode})
        header.Set(text, customer.Trimmed(text));
    for (const auto& flag : {GlvNip, HangerAsLoose, HangerAsLooseFullRod})
        header.Set(flag, customer[flag]);
    header.Set(BrennicCustomerID, TextToWholeNumberText(customer.Trimmed(BrennicCustomerID)));
}

}  // namespace

std::optional<Row> CurrentCustomerRow(const TModDB& db) {
    return db.Files().files->QueryFirst("SELECT * FROM Cust WHERE CustID = ?", {db.context.customer.currentCustID});
}

void CustomerToHeader(const TModDB& db, DataSet& header) {
    if (const auto customer = CurrentCustomerRow(db)) {
        CopyCustomer(*customer, header);
    } else {
        // Without a customer row only these two fields get a substitute; the others copied from a
        // customer keep what the header held.
        header.Set(JobHeader::GlvNip, db.context.job.jobGlvNip);
        header.Set(JobHeader::Warehouse, db.Material().defaultWarehouse);
    }
    // Must follow the choice above, as it reads the warehouse that was just set there.
    header.Set(JobHeader::ImportNip, db.Branches().BranchImportNipples(header[JobHeader::Warehouse]));
    header.Set(JobHeader::JobSourceCode, db.context.roles.HasRole() ? "Halv" : "Cust");
    header.Set(JobHeader::LimitMaterialChoices, true);
    header.Set(JobHeader::ShipToNew, true);
}

void LabelCompanyOption(DataSet& jobOther, int jobVersion, bool omitNippleMakeOn) {
    const bool isNew = jobOther.IsEmpty();
    if (isNew)
        jobOther.Set(JobOther::LabelNippleUnCk, true);
    // An existing record keeps its label company unless its job is older than the limit: version
    // 12812 is overwritten, 12813 is not.
    if (isNew || jobVersion < kLabelCompanyVersion)
        jobOther.Set(JobOther::LabelCompany, "KZQ");
    jobOther.Set(JobOther::CalcRunningCnt, 0);
    jobOther.Set(JobOther::OmitNippleMakeOn, omitNippleMakeOn);
    jobOther.Post();
}

void ShowCustomerInstructions(const TModDB& db, bool showAddToHeader, const QString& workingPath) {
    if (!db.context.windows.Offers<CustomerInstructionsRequest>())
        return;
    const auto customer = CurrentCustomerRow(db);
    // Without a customer row the window still opens, with an empty name.
    db.context.windows.Open(CustomerInstructionsRequest{customer ? customer->Trimmed(files::Cust::Name) : QString(),
                                                        showAddToHeader, workingPath});
}

}  // namespace korvel
