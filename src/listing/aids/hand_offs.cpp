/*
 * Mails a copy of the job to the address of its warehouse, and opens the web page of the item that
 * ships for the current line. `SendJobMail` goes through stages, and the early ones can end it:
 * the sender's defaults, the plant's address, the message window, the check of the address, and
 * then the copy. The addresses are not passed along but kept in `context.job`, where `AddressMail`
 * writes them and the later stages read them.
 */
#include "listing/aids/hand_offs.h"

#include <QRegularExpression>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/preferences.h"
#include "core/requests/send_mail.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/tech_specs.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {

namespace {

bool AddressMail(const JobSession& job, const QString& warehouse) {
    const Context& context = job.context;
    const bool testing = context.flags.developerMode;
    context.job.mailSendTo = testing ? context.site.testSendTo : job.db.Branches().BranchEmail(warehouse);
    context.job.mailSendToCC = testing ? context.site.testSendToCC : job.db.Branches().BranchEmailCC(warehouse);
    // A user with a role may go on without a plant address, since `CheckSendTo` stops a blank one
    // later. For others a missing address ends the mail here, before they write a message.
    if (testing || context.roles.HasRole() || !context.job.mailSendTo.isEmpty())
        return true;
    ShowInfo(context.prompts, "Location " + warehouse + " does not yet have a plant email address assigned to it.",
             "Email address not available");
    return false;
}

bool CheckSendTo(const Context& context) {
    if (context.job.mailSendTo.trimmed().isEmpty()) {
        ShowInfo(context.prompts, "You need to specify a \"Send To\" address.", "Email address not included");
        return false;
    }
    // The domain rule binds only users with a role, and not in developer mode, where the site's
    // test address is in use.
    if (!context.roles.HasRole() || context.flags.developerMode ||
        AllInDomain(context.job.mailSendTo, context.site.mailDomain))
        return true;
    ShowInfo(context.prompts, "You can only Send To an \"" + context.site.mailDomain + "\" email address.",
             "Email address not valid");
    return false;
}

/// A copy goes out, so the job stays open whatever becomes of the mail.
void SendCopy(JobSession& job, const QString& fileName, const QString& body) {
    const Context& context = job.context;
    const ProgressScope notice(context.progress, "Sending job via email");
    context.progress.SetStatus(fileName);
    context.progress.SetStatus("To: " + context.job.mailSendTo, 2);
    context.progress.SetStatus("       " + context.job.mailSendToCC, 3);
    LogPlace(job, "  mnuOptionsSendemailClick, SaveViewState: ");
    const QString folder = context.folders.tempWorkFolder + "Outgoing\\";
    MakeFolder(folder);
    CopyDatabase(job.file, folder + fileName);
    // Declared after the copy is made and before the window opens, so the copy is deleted whether
    // the sending returns or throws. A failure to make the folder or the copy is not caught here
    // and reaches the caller.
    const Finally tidy([&] { DeleteFile(folder + fileName); });
    try {
        context.windows.Open(SendEmail{"Job to Fabricate: " + fileName, body, {}, folder + fileName});
    } catch (const Error&) {
        // The sender has told the user already.
    }
}

}  // namespace

bool AllInDomain(const QString& addresses, const QString& domain) {
    return std::ranges::all_of(addresses.split(QRegularExpression("[,;\\s]"), Qt::SkipEmptyParts),
                               [&](const QString& address) { return address.endsWith(domain, Qt::CaseInsensitive); });
}

void SendJobMail(JobSession& job, const QString& fileName) {
    const Context& context = job.context;
    if (context.preferences.email.name.isEmpty() || context.preferences.email.address.isEmpty()) {
        ShowInfo(context.prompts, "The email defaults have not yet been defined from the main screen.", "Need info");
        context.mainWindow.Post(MainMessage::EditEmailDefaults);
        return;
    }
    const QString warehouse = job.header.Current().Trimmed(JobHeader::Warehouse);
    if (!AddressMail(job, warehouse))
        return;
    const auto body =
        context.windows.Open(WriteMail{context.roles.HasRole(), job.db.Available().BranchName(warehouse)});
    // The address is checked only now, so the check judges what `context.job` holds once the
    // window has closed. The first test asks whether a message came back, not whether it has any
    // text.
    if (body && CheckSendTo(context))
        SendCopy(job, fileName, *body);
}

void ShowTechSpec(const JobSession& job) {
    const int branch = job.Marks().branchIndex;
    const QString listNo = job.lines.Current().Trimmed(Line::ListNo);
    // If the branch ships another list number in place of the line's own, the line's abbreviation
    // no longer fits, and the one belonging to the shipped number is looked up instead.
    const QString shipped = job.db.ListNos().MappedListNo(listNo, branch);
    OpenTechSpecURL(job.db, shipped == listNo ? job.db.Abbrs().NormalizeAbbr(job.lines[Line::Abbr], branch)
                                              : job.db.Parts().GetListNoAbbr(shipped));
}

}  // namespace korvel
