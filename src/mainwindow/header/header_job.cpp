#include "mainwindow/header/header_job.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/outside_databases.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/catalogue/branches.h"
#include "data/transfer/job_log.h"
#include "data/transfer/outside_locations.h"
#include "mainwindow/customers/rich_text.h"
#include "mainwindow/header/job_log_rules.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {

HeaderJob::HeaderJob(const TModDB& modDb, EditHeader edit)
    : db(modDb), context(modDb.context), request(std::move(edit)), file(request.workingPath) {}

QString HeaderJob::FileName() const {
    return ExtractNamePart(request.jobPath);
}

QString HeaderJob::Folder() const {
    return ExcludeTrailingBackslash(ExtractPathPart(request.jobPath));
}

QString HeaderJob::Warehouse() const {
    return header.Current().Trimmed(JobHeader::Warehouse);
}

int HeaderJob::RezUreNumber() const {
    return other[JobOther::RezUre_JobNumber];
}

bool HeaderJob::Open() {
    context.progress.SetStatus("Opening header tables");
    context.job.nationalQuoteFlag = request.rezUreNQ;
    atOpen = {.labelCompany = other.Current().Trimmed(JobOther::LabelCompany),
              .branchLabelCompany = db.Branches().BranchLabelCompany(Warehouse()),
              .warehouse = Warehouse(),
              .nationalQuote = IsNationalQuote(header.Current(), other.Current()),
              .hybrid = other[JobOther::Hybrid],
              .hybridType = other[JobOther::HybridType]};
    for (const auto& name : {JobHeader::CompanyName, JobHeader::CustomerName}) {
        if (const QString plain = RichTextToPlain(header[name]); plain != header[name])
            header.Set(name, plain.simplified());
    }
    LocateOutsideDatabases();
    if (rezUreOffered) {
        context.progress.SetStatus("setting RezUre data");
        if (!ImportFromRezUre(context, header, other, FileName())) {
            context.progress.Hide();
            ShowInfo(context.prompts,
                     "You may need to change the location of the RezUre folder (under Options on the main screen)\r\n"
                     "or Copy this file from the main screen as another job which will assign a new JobNumber.",
                     "Closing Header screen");
            return false;
        }
        if (Warehouse() != atOpen.warehouse)
            LocateOutsideDatabases();
    }
    if (header.Current().Trimmed(JobHeader::Project_Name).isEmpty())
        header.Set(JobHeader::Project_Name, JobName());
    return true;
}

void HeaderJob::PrepareForUser() {
    atOpen.warehouse = Warehouse();
    if (!context.roles.HasRole() && header[JobHeader::UseLooseWarehouse])
        header.Set(JobHeader::UseLooseWarehouse, false);
    if (TextToWholeNumberText(header.Current().Trimmed(JobHeader::BrennicCustomerID)) == u"0")
        UseBranchCustomerID();
    if (context.flags.rezUreCheckMode && VarIsBlankDate(other.Get(JobOther::RezUre_CheckStart)))
        other.Set(JobOther::RezUre_CheckStart, DateTimeOf(context.clock.Now()));
    if (UsesJobLog(context))
        ComputeRezUreTimes(other);
}

void HeaderJob::LocateOutsideDatabases() {
    const QString warehouse = Warehouse();
    if (!warehouse.isEmpty()) {
        CheckJobSchFile(db, warehouse, false);
        context.outside.velmostLocation.folder = GetQuoteTrackingLocation(db, warehouse);
        context.outside.rezUreLocation.folder = GetRezUreLocation(db, warehouse);
        SetWarehouseFilters(context.outside, warehouse);
    }
    rezUreOffered = RezUreDatabaseAvailable(context) || context.flags.rezUreCheckMode;
    if (rezUreOffered && RezUreNumber() > 0)
        context.job.nationalQuoteFlag = IsNationalQuote(header.Current(), other.Current());
}

void HeaderJob::WarehouseChanged() {
    if (Warehouse().isEmpty())
        return;
    LocateOutsideDatabases();
    header.Set(JobHeader::ImportNip, db.Branches().BranchImportNipples(Warehouse()));
}

void HeaderJob::UseBranchCustomerID() {
    if (const QString number = db.Branches().BranchXMLCustomerID(Warehouse(), {}); !number.isEmpty()) {
        header.Set(JobHeader::BrennicCustomerID, number);
        Save();
    }
}

void HeaderJob::Save() {
    if (header.IsEditing() || system.IsEditing())
        request.owner.Post(ListingMessage::JobDataChanged, {1});
    for (DataSet* row : {&header, &other, &system})
        row->Post();
}

EditHeader::Result HeaderJob::Finish() {
    const BranchLookups branches = db.Branches();
    request.owner.Post(ListingMessage::HeaderClosed);
    request.owner.Post(
        ListingMessage::CheckBranchMaterial,
        {branches.BranchSortOrder(Warehouse()), branches.BranchSortOrder(header[JobHeader::LooseWarehouse])});
    return {context.job.nationalQuoteFlag, newFileName, rezUreJobID};
}

}  // namespace korvel
