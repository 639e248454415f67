// The commands of the link file's editor: the single rows of its pop-up menu, and the bulk commands, each of which
// is one rule of the link file run behind the notice; the window only reloads its views and tells the outcome.
#include <QTimer>

#include "cadimport/translations/kvdb_links.h"
#include "cadimport/ui/kvdb_editor.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "platform/db/errors.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kExportSection[] = "KVDB";
constexpr char kExportKey[] = "ExportFolder";

// The row no longer stands for any catalogue item.
void Unlink(Row& row) {
    // An emptied list number and the flag go together: BadListNo is what paints the ListNo cell as
    // a problem and lists the row under "Only Bad ListNo".
    row.Set("PartNumber", QString());
    row.Set("Abbreviation", QString());
    row.Set("BadListNo", true);
}

}  // namespace

// Edits the current link row in place and saves it through PostLink, so the change and the rule
// run after a post are committed together. On a database error the edit is cancelled, the user is
// told and false comes back, which lets a caller skip its reload. The callers make sure beforehand
// that there is a current row.
bool TfrmKVDBedit::ChangeLink(const std::function<void(Row&)>& change) {
    try {
        change(links_->Edit());
        PostLink();
    } catch (const Error&) {
        links_->Cancel();
        TellProblem(kChangingProblem);
        return false;
    }
    return true;
}

// Runs one rule with the notice up and the three grids frozen, and answers whether it got through.
// Only database errors are turned into false. An empty problem text means that the caller tells
// the failure itself or tries again. Reloading the views is left to the caller, after success and
// failure alike.
bool TfrmKVDBedit::RunBulk(const QString& caption, const std::function<void()>& work, const QString& problem) {
    const WaitCursor wait;
    const ProgressScope notice(context_.progress, caption);
    context_.progress.SetCaption(caption);
    // While ready_ is false TrackLinkRow returns at once, so rows that move during the work don't
    // drag the other grids along. The old value comes back when the scope ends.
    const Scoped notReady(ready_, false);
    const Grid::Freeze links(*grdKVDB_);
    const Grid::Freeze items(*grdMatl_);
    const Grid::Freeze parts(*grdParts_);
    try {
        // A half-edited row is posted first, so that the rule reads what the user typed. This
        // stands inside the try: a post that fails counts as a failed run and the work is not
        // started.
        if (links_ && links_->IsEditing())
            PostLink();
        work();
    } catch (const Error&) {
        context_.progress.Hide();
        if (!problem.isEmpty())
            TellProblem(problem);
        return false;
    }
    for (int line = 1; line <= 3; ++line)
        context_.progress.SetStatus({}, line);
    return true;
}

// An empty ID, or one that the current filters don't list, leaves the view on the row where it
// stands.
void TfrmKVDBedit::GoToLink(std::optional<int> id) {
    if (!id || !links_)
        return;
    const std::vector<RowId> found = links_->FindAll({"ID"}, {*id});
    if (!found.empty())
        links_->GoTo(found.front());
}

// Answers whether a filter was in force, so that the caller knows if the view must be reopened;
// nothing is reloaded here. Clearing the box from code raises no editingFinished, so the box's own
// handler does not reload either. Words typed but not yet applied are dropped with the result
// false.
bool TfrmKVDBedit::ClearFilter(Filter& filter, QLineEdit& box) {
    box.clear();
    if (filter.sql.isEmpty())
        return false;
    filter = {};
    return true;
}

void TfrmKVDBedit::AddLink() {
    // With both boxes off TrackLinkRow leaves the other two grids where they are, so the user can
    // look for an item to drop while the new row has nothing to match.
    chkTrackParts_->setChecked(false);
    chkTrackMatl_->setChecked(false);
    lblPartsNoMatch_->setVisible(false);
    lblMatlNoMatch_->setVisible(false);
    try {
        Row& row = links_->Append();
        // The row starts with no item code, size or list number, so both flags are set from the
        // beginning. Dropping a parts row on it clears the first of them.
        row.Set("Abbreviation", "Pending");
        row.Set("BadItemCodeItemSize", true);
        row.Set("BadListNo", true);
        PostLink();
        grdKVDB_->Settle();
        grdKVDB_->Focus().MoveToFirstColumn();
    } catch (const Error&) {
        // Takes the appended row out of the view again; without this the unsaved row would stay in
        // edit.
        links_->Cancel();
        ShowInfo(context_.prompts,
                 "A problem occurred while adding the data.\r\nPlease check for an existing empty entry, then try "
                 "again.",
                 "Add not completed");
    }
    // The parts panel is where the item code for the new row is dragged from. ShowPartsPanel
    // unticks the box again if the catalogue cannot be opened.
    if (!chkShowParts_->isChecked()) {
        chkShowParts_->setChecked(true);
        ShowPartsPanel();
    }
}

void TfrmKVDBedit::DeleteLink() {
    if (!links_ || links_->IsEmpty())
        return;
    if (!context_.prompts.Confirm("Are you sure you want to remove " + links_->Get("PartNumber").ToText() + " ?",
                                  "Confirmation"))
        return;
    const WaitCursor wait;
    try {
        Transaction transaction(*kvdb_);
        links_->Delete();
        transaction.Commit();
    } catch (const Error&) {
        TellProblem(kDeletingProblem);
    }
}

void TfrmKVDBedit::DeleteItemCode() {
    if (!links_ || links_->IsEmpty())
        return;
    // Kept as a value of its own, since the row it was read from is among those to be deleted, and
    // the captions below still need it.
    const Value code = links_->Get("ItemCode");
    // Declined, the view is reloaded all the same and lands on the row the user was on.
    std::optional<int> next = CurrentLinkId();
    if (context_.prompts.Confirm("Delete all of ItemCode: " + code.ToText(), "Global change")) {
        // The first row of another code in the grid's order is where the view lands again.
        next.reset();
        // The search runs from the current row downwards. With codes 10, 20, 20, 30 and the user
        // on the first 20, the ID of the row with 30 is kept. If no other code follows, next stays
        // empty and GoToLink moves nothing after the reload.
        for (int position = links_->Position(); position < links_->RecordCount(); ++position)
            if (links_->RowAt(position).Get("ItemCode") != code) {
                next = links_->RowAt(position).Get("ID").ToInt();
                break;
            }
        RunBulk(
            "Deleting " + code.ToText(),
            [&] {
                // The qualified name is needed: inside the class, DeleteItemCode alone would find
                // the member without arguments and hide the rule.
                korvel::DeleteItemCode(*kvdb_, code, &context_.progress);
                context_.progress.SetStatus("Completed", 1);
            },
            kDeletingProblem);
    }
    // RunBulk's notice ended with its scope, so the reload gets one of its own. It is shown after
    // a refusal too, because the view is reloaded in both cases.
    const ProgressScope notice(context_.progress, "Deleting " + code.ToText());
    context_.progress.SetStatus("Re-Opening data", 2);
    ReloadLinks(next);
}

void TfrmKVDBedit::ClearLink() {
    if (!links_ || links_->IsEmpty())
        return;
    ChangeLink(Unlink);
}

void TfrmKVDBedit::ClearItemCode() {
    if (!links_ || links_->IsEmpty())
        return;
    const Value code = links_->Get("ItemCode");
    if (!context_.prompts.Confirm("Clear Korvel data of all ItemCode: " + code.ToText(), "Global change"))
        return;
    const std::optional<int> id = CurrentLinkId();
    RunBulk(
        "Clearing " + code.ToText(),
        [&] {
            ClearItemCodeLinks(*kvdb_, code, &context_.progress);
            context_.progress.SetStatus("Completed", 1);
            context_.progress.SetStatus("Re-Opening data", 2);
        },
        kChangingProblem);
    ReloadLinks(id);
}

// Marks the row as ignored and, the first time only, takes its link away. On a row already ignored
// the flag is just written again: the link is kept and the view is not reloaded.
void TfrmKVDBedit::IgnoreLink() {
    if (!links_ || links_->IsEmpty())
        return;
    const bool ignored = links_->Get("Ignore").ToBool();
    const int position = links_->Position();
    // An ignored row leaves the view unless ignored rows are included, so the row below is the
    // place to land. With 5 rows and position 3, the ID of position 4 is taken; at position 4
    // there is none below, and the row's own ID serves if it is still listed.
    const std::optional<int> next = position + 1 < links_->RecordCount()
                                        ? std::optional(links_->RowAt(position + 1).Get("ID").ToInt())
                                        : CurrentLinkId();
    const bool changed = ChangeLink([&](Row& row) {
        row.Set("Ignore", true);
        if (!ignored)
            Unlink(row);
    });
    if (changed && !ignored)
        ReloadLinks(next);
}

// Brings the link file up to date from the parts catalogue. The run needs both views unfiltered,
// so the limits are lifted and their boxes emptied first. A first failure is not told but leads to
// one restart through the event loop.
void TfrmKVDBedit::UpdateFromPartsCommand() {
    PartsUpdate update;
    // Taken before the run, which lists every row again when the links were limited.
    const std::optional<int> id = CurrentLinkId();
    // A run that failed changed nothing, so it is started over once before the problem is told.
    const bool mayRestart = !updateRestarted_;
    const bool done = RunBulk(
        "Reviewing Data",
        [&] {
            context_.progress.SetStatus("Copying data into KVDB data . .", 1);
            // LinkStatement leaves out every condition while this is set, so ignored rows are
            // listed as well. It ends with the lambda, and the reload after the run follows the
            // user's settings again.
            const Scoped everyRow(allRows_, true);
            if (ClearFilter(linkFilter_, *edtKVDBLimit_))
                OpenLinkTable(true);
            chkOnlyBadListNo_->setChecked(false);
            const bool filtered = ClearFilter(partsFilter_, *edtPartsLimit_);
            // The catalogue is reopened if its limit was just lifted, since the old view still
            // lacks rows, or if it was not open yet. A refusal has already been told by
            // OpenPartsCatalogue; returning normally keeps it from counting as a failed run and
            // being restarted.
            if ((filtered || !PartsOpen()) && !OpenPartsCatalogue())
                return;
            update = UpdateFromParts(*kvdb_, *parts_, !partsStatusReset_, &context_.progress);
            // Set only once the rule has returned, so a run that threw passes the same argument
            // again when it is restarted.
            partsStatusReset_ = true;
            if (update.done > 0) {
                context_.progress.SetStatus("Completed", 1);
                context_.progress.SetStatus("Re-opening file . .", 2);
                context_.progress.SetStatus({}, 3);
            }
        },
        mayRestart ? QString() : QString(kCheckingProblem));
    if (!done && mayRestart) {
        // Set before the restart is queued, so the second pass finds mayRestart false and tells
        // its failure instead of looping. Nothing here resets it, so later failures in this window
        // are told at once.
        updateRestarted_ = true;
        const ProgressScope notice(context_.progress, "Reviewing Data");
        context_.progress.SetStatus("Re-opening data", 3);
        const Scoped everyRow(allRows_, true);
        ReloadLinks(id);
        // Queued, not called, so that this call, its notice and its scoped row setting have ended
        // before the second pass begins. With the window as context Qt drops the call if the
        // window is gone by then.
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { UpdateFromPartsCommand(); }); });
        return;
    }
    ReloadLinks(id);
    if (done && update.done > 0)
        ShowInfo(context_.prompts, QString("Added %1 items into the KVDB table").arg(update.added), "Completed");
}

void TfrmKVDBedit::AddAllKorvelCommand() {
    findMissingEnabled_ = false;
    const std::optional<int> linkId = CurrentLinkId();
    const Value itemId = CurrentItemId();
    int count = 0;
    const bool done = RunBulk("Reviewing Data", [&] {
        context_.progress.SetStatus("Searching for Matl data not in KVDB data . .", 1);
        // The catalogue connection is handed over only while the red marking is on; otherwise the
        // rule gets a null pointer.
        count = AddAllKorvelData(db_, *kvdb_, redNotification_ ? matl_.get() : nullptr, &context_.progress);
        context_.progress.SetStatus("Resetting data . .", 2);
    });
    // Both views are reloaded whether or not the run got through, and each lands on the row it was
    // on before.
    ReloadLinks(linkId);
    ReloadItems(itemId);
    if (done)
        ShowInfo(context_.prompts, QString("Set %1 items in the KVDB table").arg(count), "Completed");
}

// Marks the catalogue items that have no link and turns the red marking on. The count goes into
// found_ for the message of FindAllMissingCommand. The menu entry is switched off here, and the
// caller switches it on again after a failure.
bool TfrmKVDBedit::FlagMissing() {
    const Scoped batch(context_.flags.inBatchOperation, true);
    findMissingEnabled_ = false;
    const std::optional<int> linkId = CurrentLinkId();
    const Value itemId = CurrentItemId();
    const bool done = RunBulk("Reviewing Data", [&] {
        context_.progress.SetStatus("Checking Matl data not in KVDB data . .", 1);
        found_ = FlagMissingMatl(db_, *matl_, *kvdb_, &context_.progress);
        context_.progress.SetStatus("Resetting data . .", 2);
    });
    // Must be settled before ReloadItems: OpenMatlView takes its sort order from it, and the row
    // style shows red only while it is set.
    redNotification_ = done;
    ReloadItems(itemId);
    GoToLink(linkId);
    return done;
}

void TfrmKVDBedit::FindAllMissingCommand() {
    if (FlagMissing())
        ShowInfo(context_.prompts, QString("Found %1 items that were not in the KVDB table").arg(found_), "Completed");
    else
        findMissingEnabled_ = true;
}

// The menu entry goes grey at the start and comes back only when the catalogue is refused or the
// run fails, so a finished copy is offered once per window.
void TfrmKVDBedit::PopulateKvPartsCommand() {
    populateEnabled_ = false;
    if (!RequireParts()) {
        populateEnabled_ = true;
        return;
    }
    int count = 0;
    const bool done = RunBulk("Reviewing Data", [&] {
        context_.progress.SetStatus("Copying Matl data into tblKVParts . .", 1);
        count = PopulateKvParts(db_, *matl_, *kvdb_, *parts_, &context_.progress);
    });
    // Reads the dates back from the file, since one of the labels shows when tblKVParts was last
    // updated.
    ShowVersionDates();
    if (!done) {
        populateEnabled_ = true;
        return;
    }
    ShowInfo(context_.prompts, QString("Copied %1 Matl.mdb items into the tblKVParts table").arg(count), "Completed");
}

// The common course of the checks on the link rows: run the rule, reload the links on the given
// row, tell the count and give the focus back to the grid. A rule returns no count when it
// refuses; nothing is told then, and the caller must do so.
void TfrmKVDBedit::RunLinkCheck(const LinkCheck& check, std::optional<int> landOn,
                                const std::function<std::optional<int>()>& rule) {
    std::optional<int> count;
    const bool done = RunBulk(check.caption, [&] {
        context_.progress.SetStatus(check.firstStep, check.firstStepLine);
        count = rule();
        context_.progress.SetStatus("Resetting data . .", 2);
    });
    ReloadLinks(landOn);
    if (done && count)
        ShowInfo(context_.prompts, check.told.arg(*count), "Process completed");
    grdKVDB_->setFocus();
}

void TfrmKVDBedit::FlagBadListNoCommand() {
    RunLinkCheck({.caption = "Verifying ListNo",
                  .firstStep = "Clearing previous settings",
                  .firstStepLine = 2,
                  .told = "Found %1 bad matches."},
                 CurrentLinkId(), [&] { return FlagBadListNo(db_, *kvdb_, &context_.progress); });
}

void TfrmKVDBedit::FlagBadItemCodeCommand() {
    if (!RequireParts())
        return;
    RunLinkCheck({.caption = "Verifying ItemCode",
                  .firstStep = "Clearing previous settings",
                  .firstStepLine = 2,
                  .told = "Found %1 bad matches."},
                 CurrentLinkId(), [&] { return FlagBadItemCode(*kvdb_, *parts_, &context_.progress); });
}

void TfrmKVDBedit::RemoveNotInPartsCommand() {
    // Without a parts catalogue to compare with, every row would go: the refusal says how many stay.
    if (!RequireParts(RowsKeptNote(*kvdb_)))
        return;
    std::optional<KvdbProblem> refusal;
    // The row the user is on stays where it is when it is not one of those removed.
    RunLinkCheck({.caption = "ItemCode Removal",
                  .firstStep = "Checking for existence in Parts.mdb",
                  .firstStepLine = 1,
                  .told = "Remove %1 items."},
                 CurrentLinkId(), [&]() -> std::optional<int> {
                     PartsRemoval removal = RemoveItemsNotInParts(*kvdb_, *parts_, &context_.progress);
                     // A refusal is no error, so RunBulk still answers true. It is carried out of
                     // the lambda and shown only after the notice is gone and the view is
                     // reloaded.
                     refusal = removal.refusal;
                     return refusal ? std::nullopt : std::optional(removal.removed);
                 });
    if (refusal)
        ShowInfo(context_.prompts, refusal->text, refusal->caption);
}

void TfrmKVDBedit::VerifyLinksCommand() {
    const std::optional<int> id = CurrentLinkId();
    const bool done = RunBulk("Verifying Abbreviation", [&] {
        VerifyAndRebuildLinks(db_, *kvdb_, &context_.progress);
        context_.progress.SetStatus("Resetting data . .", 2);
        context_.progress.SetStatus({}, 3);
    });
    ReloadLinks(id);
    // A run that failed changed nothing, so it may be tried again.
    if (done)
        verifyEnabled_ = false;
}

void TfrmKVDBedit::ExportCommand() {
    Settings& settings = context_.settings;
    // An emptied setting is no folder to offer: the box left as it is would export into the root of the drive.
    QString folder = settings.ReadString(kExportSection, kExportKey).trimmed();
    if (folder.isEmpty())
        folder = kvdbFolder_ + "KVDB_Web";
    const std::optional<QString> chosen = context_.windows.Open(
        ChooseFolder{.folder = folder,
                     .jobLabel = QString("Source file: ") + kKvdbFileName,
                     .fileFilter = context_.program.appTitle + " Files (*.mdb)|*.mdb|All Files|*.*",
                     .proposedFileName = kKvdbFileName,
                     .foldersOnly = true});
    if (!chosen)
        return;
    // The separator is added before the comparison, because kvdbFolder_ is joined directly with
    // file names and so carries one at its end: "D:\Web" becomes "D:\Web\". Choosing the link
    // file's own folder then ends the command without a message, whatever the case of the letters.
    QString target = chosen->trimmed();
    if (!target.endsWith('\\') && !target.endsWith('/'))
        target += '\\';
    if (target.compare(kvdbFolder_, Qt::CaseInsensitive) == 0 || !RequireParts())
        return;
    const std::optional<int> id = CurrentLinkId();
    const Value itemId = CurrentItemId();
    std::optional<QString> written;
    std::optional<KvdbProblem> told;
    // The empty problem text keeps RunBulk silent, so that the more exact message of an export
    // error can be chosen below.
    const bool done = RunBulk("Setting Data",
                              [&] {
                                  // Written before the export begins, so the chosen folder is
                                  // offered next time even if the export fails.
                                  settings.WriteString(kExportSection, kExportKey, target);
                                  try {
                                      written =
                                          ExportReducedKvdb(db_, *matl_, *kvdb_, *parts_, target, &context_.progress);
                                  } catch (const KvdbExportError& error) {
                                      // The text is kept for later and the error passed on, so
                                      // that the run still ends as a failure.
                                      told = error.problem;
                                      throw;
                                  }
                              },
                              {});
    // A copy that could not be made or opened says so; any other step that failed, that the data could not be
    // checked.
    if (!done && told)
        ShowInfo(context_.prompts, told->text, told->caption);
    else if (!done)
        TellProblem(kCheckingProblem);
    // The marking ran first; after a finished export no catalogue row is flagged.
    redNotification_ = done || redNotification_;
    // Comes after redNotification_ is settled, since the order of the catalogue view depends on
    // it. Both views are reloaded even after a failure.
    ReloadItems(itemId);
    ReloadLinks(id);
    if (done && written)
        ShowInfo(context_.prompts, "File is now ready.\r\n" + ShownPath(*written), "COMPLETED");
}

}  // namespace korvel
