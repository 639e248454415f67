/*
 * Opens listing windows on jobs, keeps them in a map by index, and releases each job as its window
 * closes. Opening settles whether the work is done in the job itself or in a checked-out local
 * copy, then opens the window and adds its entry. Closing takes the entry out, closes the window,
 * tells the job's other windows of changes, and checks a local copy in with the last window. Both
 * directions write jobFolder in the shared context, so they change which job is current. Windows
 * of one job find each other by the listed path, wherever the work is done.
 */
#include "mainwindow/jobfiles/open_jobs.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/preferences.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "mainwindow/backup/job_backup.h"
#include "mainwindow/jobfiles/check_out.h"
#include "mainwindow/jobfiles/file_list.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/system/error.h"
#include "platform/system/paths.h"
#include "platform/system/prompts.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The tests run in order of precedence: other users first, then a path that is not on the network,
// then the check-out. `reuse` asks for the local copy even when the preference is off, but in
// rezUreCheckMode neither leads to a check-out.
Workplace ChooseWorkplace(const Context& context, const JobCheckOut& checkOut, const QString& path, bool reuse) {
    // Whoever has the job open where it is would lose his work to a check-out: both work in the job itself, where
    // neither stores a row over what the other has stored since he read it.
    if (const QStringList users = OtherFileUsers(LockFilePath(path)); !users.isEmpty())
        return checkOut.MayOpenBeside(users) ? Workplace::Home : Workplace::Cancelled;
    if (!IsUncPath(path))
        return checkOut.MayOpenInPlace() ? Workplace::Home : Workplace::Cancelled;
    if ((context.preferences.localCopyEnabled || reuse) && !context.flags.rezUreCheckMode)
        return checkOut.CheckOut(reuse);
    return Workplace::Home;
}

}  // namespace

void OpenJobs::OpenJobWindow(const JobOpening& opening) {
    // Copied before jobFolder may be pointed at the local work folder below, so the entry keeps
    // the folder as listed.
    const QString folder = context_.job.jobFolder;
    const QString path = folder + context_.job.jobFileName;
    const int fileID = context_.customer.currentFileID;
    const auto row = list_.RowOf(fileID);
    const JobCheckOut checkOut(context_, list_, path);

    // All windows of one job work on one file.
    const std::vector<int> others = WindowsOf(path);
    // A further window follows the first one's workplace without a new check-out. If window 3 has
    // the job in a local copy, window 4 joins that copy, even when the preference has since been
    // switched off.
    const Workplace workplace = others.empty() ? ChooseWorkplace(context_, checkOut, path, opening.reuseLocalCopy)
                                : entries_.at(others.front()).localCopy ? Workplace::LocalCopy
                                                                        : Workplace::Home;
    if (workplace == Workplace::Cancelled)
        return;
    const bool localCopy = workplace == Workplace::LocalCopy;
    if (localCopy)
        context_.job.jobFolder = context_.folders.localWorkFolder;

    // Raised before the steps that can throw, so a failed opening uses up its number: after a
    // failure at 4 the next window gets 5.
    const int index = ++lastOpenedIndex_;
    const TOpenForms* beside = OpenJobEntry(opening.besideIndex);
    const OpenListing request{.jobPath = path,
                              .workingPath = localCopy ? checkOut.LocalCopyPath() : path,
                              .localCopy = localCopy,
                              .index = index,
                              .custID = context_.customer.currentCustID,
                              .fileID = fileID,
                              .listedJobID = row ? (*row)[files::File::JobID] : QString(),
                              .marks = opening.marks,
                              .beside = beside ? beside->listing.get() : nullptr};
    try {
        // Only work in the job itself is entered in its lock file. An entry that cannot be made is
        // reported, and the opening goes on.
        FileUse use = localCopy ? FileUse() : FileUse(LockFilePath(path), UserIdentity(), path);
        if (!localCopy && !use.IsEntered())
            ShowInfo(context_.prompts,
                     "The list of this job's users cannot be written: " + ShownPath(LockFilePath(path)) +
                         "\r\nWhoever opens the job meanwhile will not be told that you have it open.",
                     "PROBLEM");
        // The window opens while the entry's values are being built, so if that throws, the map
        // has gained nothing.
        entries_.emplace(index, TOpenForms{index, fileID, folder, path, localCopy, false,
                                           context_.windows.Open(request), std::move(use)});
    } catch (const std::exception&) {
        // Undoes the check-out only when this call made it. With other windows open the copy is
        // still in use and must stay.
        if (localCopy && others.empty())
            checkOut.CheckIn();
        throw;
    }
    context_.mainWindow.Post(MainMessage::BringJobWindowToFront, {-1});
}

void OpenJobs::CloseJobWindow(int index) {
    // Taken off the list first: a question during the release lets other messages run.
    auto node = entries_.extract(index);
    // A second request to close the same index, perhaps one that arrives during the first, ends
    // here.
    if (node.empty())
        return;
    TOpenForms& entry = node.mapped();
    const Scoped batch(context_.flags.inBatchOperation, true);
    try {
        entry.listing->Close();
    } catch (const std::exception&) {
        // What it could not write back are options. The job's lines are in the file, and must go home.
    }
    // Asked while the listing still exists, since it is destroyed two lines on. `edited` is about
    // this window alone; `changed` also counts edits from windows of the job that closed earlier.
    const bool edited = entry.listing->JobChanged();
    const bool changed = edited || entry.changedElsewhere;
    entry.listing.reset();
    // The context must name the listed job again before the check-in, because opening may have
    // left it on the local work folder.
    context_.job.jobFolder = entry.folder;
    context_.job.jobFileName = ExtractNamePart(entry.jobPath);

    const std::vector<int> others = WindowsOf(entry.jobPath);
    // Hands the change on to the windows that remain. If window 1 edits and closes, window 2 is
    // marked, and closing 2 without an edit still records a changed job.
    for (const int other : edited ? others : std::vector<int>()) {
        entries_.at(other).changedElsewhere = true;
        entries_.at(other).listing->Messages().Post(ListingMessage::Requery);
    }
    // A job opened in place is recorded at each close. A local copy is recorded only after its
    // last window has gone and the check-in has succeeded.
    if (!entry.localCopy || (others.empty() && JobCheckOut(context_, list_, entry.jobPath).CheckIn()))
        RecordRelease(entry, changed);
}

// Must follow the check-in, because the date is read from the listed file. The backup is called
// for an unchanged job too, and is told so by `changed`.
void OpenJobs::RecordRelease(const TOpenForms& entry, bool changed) {
    try {
        if (changed)
            list_.Update(entry.fileID, [&](Row& row) { row.Set(files::File::Modified, FileDateValue(entry.jobPath)); });
    } catch (const Error&) {
        // The date is only for show; the backup matters more.
    }
    BackupClosedJob(context_, list_, entry.jobPath, changed);
}

void OpenJobs::CloseAllJobWindows() {
    // Takes the first entry afresh each time, since closing removes entries and may let other
    // messages run. The loop ends even when closing throws, because the entry is extracted before
    // anything can fail.
    while (!entries_.empty()) {
        try {
            CloseJobWindow(entries_.begin()->first);
        } catch (const std::exception&) {
            // The other jobs must still be checked in.
        }
    }
}

bool OpenJobs::CloseWindowsOf(const QString& path) {
    // Works from a list of indexes, as closing alters the map. An index that has gone by its turn
    // is ignored.
    const std::vector<int> windows = WindowsOf(path);
    for (const int index : windows)
        CloseJobWindow(index);
    return !windows.empty();
}

bool OpenJobs::AskToClose(const QString& path, const QString& purpose) {
    if (CountOpenWindowsOf(path) == 0)
        return true;
    // `purpose` completes the sentence, so "renamed" asks whether to close the job "so that it can
    // be renamed?".
    const QString question =
        "The job is still active.  Do you want to close the job so that it can be " + purpose + "?";
    if (!context_.prompts.Confirm(question, "File Active"))
        return false;
    CloseWindowsOf(path);
    return true;
}

ListOpenJobs::Result OpenJobs::Listings() const {
    ListOpenJobs::Result listings;
    for (const auto& [index, entry] : entries_) {
        // The path given is the listed one, even when the window works in a local copy.
        if (entry.listing)
            listings.push_back({index, ExtractNamePart(entry.jobPath), entry.listing->Messages(), entry.jobPath,
                                entry.listing->OpenJob()});
    }
    return listings;
}

// The pointer holds until that entry is closed; opening or closing other windows does not disturb
// it, as std::map keeps its elements in place.
const TOpenForms* OpenJobs::OpenJobEntry(int index) const {
    const auto found = entries_.find(index);
    return found == entries_.end() ? nullptr : &found->second;
}

// Indexes come in ascending order, so front() is the oldest window and back() the newest.
// OpenJobWindow and BringOpenJobToFront rely on this.
std::vector<int> OpenJobs::WindowsOf(const QString& path) const {
    std::vector<int> windows;
    for (const auto& [index, entry] : entries_) {
        if (IsSameJob(entry.jobPath, path))
            windows.push_back(index);
    }
    return windows;
}

int OpenJobs::CountOpenWindowsOf(const QString& path) const {
    return static_cast<int>(WindowsOf(path).size());
}

void OpenJobs::BringJobWindowToFront(int index) const {
    // When the window opened last has closed, a negative index finds no entry and nothing is
    // brought forward.
    if (const TOpenForms* entry = OpenJobEntry(index < 0 ? lastOpenedIndex_ : index))
        entry->listing->BringToFront();
}

bool OpenJobs::BringOpenJobToFront(const QString& path) const {
    const std::vector<int> windows = WindowsOf(path);
    if (windows.empty())
        return false;
    BringJobWindowToFront(windows.back());
    return true;
}

void OpenJobs::TellOtherWindowsOf(int index) const {
    const TOpenForms* writer = OpenJobEntry(index);
    // An index that is no longer open gives an empty list, so nothing is posted.
    for (const int other : writer ? WindowsOf(writer->jobPath) : std::vector<int>()) {
        if (other != index)
            entries_.at(other).listing->Messages().Post(ListingMessage::ReReadJob);
    }
}

void OpenJobs::PostToAll(ListingMessage message, const MessageArgs& args) const {
    for (const auto& [index, entry] : entries_)
        entry.listing->Messages().Post(message, args);
}

}  // namespace korvel
