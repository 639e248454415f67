// The listing windows that are open, from the check-out of their jobs to the check-in.
#pragma once

#include <map>

#include "core/requests/material_table.h"
#include "core/requests/open_listing.h"
#include "platform/system/file_users.h"

namespace korvel {

class FileList;
struct Context;

/// One open listing.
struct TOpenForms {
    int index = 0;
    int fileID = -1;
    QString folder;   ///< As listed.
    QString jobPath;  ///< As listed.
    bool localCopy = false;
    bool changedElsewhere = false;  ///< In another window of the same job, since closed.
    std::unique_ptr<ListingWindow> listing;
    FileUse use = {};  ///< Tells users of other computers and programs that the job is open where it is.
};

struct JobOpening {
    int besideIndex = -1;  ///< The listing to place the new one by; -1 for the main window.
    ListingMarks marks = {};
    bool reuseLocalCopy = false;  ///< Work goes on in the local copy that an earlier run left.
};

/// An index is never used twice, so a message that comes late cannot reach the wrong job.
class OpenJobs {
public:
    OpenJobs(const Context& context, FileList& list) : context_(context), list_(list) {}

    /// Opens `CurrentJob::jobFolder` + `jobFileName` for the current customer and FileID.
    void OpenJobWindow(const JobOpening& opening = {});
    /// Closes the window, checks the job in and backs it up. An index that is not open is ignored.
    void CloseJobWindow(int index);
    void CloseAllJobWindows();
    /// Offers to close the job "so that it can be " + `purpose`. True when it is not open, or no longer.
    bool AskToClose(const QString& path, const QString& purpose);
    /// Closes every window of the job, and answers whether there was one.
    bool CloseWindowsOf(const QString& path);

    int OpenJobCount() const { return static_cast<int>(entries_.size()); }
    /// By index, which is the order of opening.
    const std::map<int, TOpenForms>& Entries() const { return entries_; }
    ListOpenJobs::Result Listings() const;
    /// Null when that window is not open.
    const TOpenForms* OpenJobEntry(int index) const;
    int CountOpenWindowsOf(const QString& path) const;
    bool IsJobOpen(const QString& folder, const QString& name) const { return CountOpenWindowsOf(folder + name) > 0; }

    /// A negative index is the window opened last.
    void BringJobWindowToFront(int index) const;
    /// Brings the job's newest window to the front, and answers whether it has one.
    bool BringOpenJobToFront(const QString& path) const;
    /// The job's other windows read it again, since the listing `index` has written to it.
    void TellOtherWindowsOf(int index) const;
    void PostToAll(ListingMessage message, const MessageArgs& args = {}) const;

private:
    std::vector<int> WindowsOf(const QString& path) const;
    void RecordRelease(const TOpenForms& entry, bool changed);

    const Context& context_;
    FileList& list_;
    std::map<int, TOpenForms> entries_;
    int lastOpenedIndex_ = -1;
};

}  // namespace korvel
