// Asks for a listing window on a job, and is all that the main window knows of one.
#pragma once

#include <QString>
#include <memory>

#include "core/messages.h"

namespace korvel {

class Connection;

/// Destroying it frees the window. That may happen while one of the window's own dialogs is open.
class ListingWindow {
public:
    virtual ~ListingWindow() = default;

    virtual Address<ListingMessage> Messages() const = 0;
    virtual void BringToFront() = 0;
    /// Writes the job back and lets go of its file before it returns. Harmless when the user has closed the window.
    /// Only a listing that closes by itself posts `MainMessage::ListingReleased`.
    virtual void Close() = 0;
    /// Whether the job was edited in this window. Still answers after `Close`.
    virtual bool JobChanged() const = 0;
    /// The next activation brings the job up to date with the catalogue.
    virtual void SetMaterialChanged() = 0;
    /// The job's file while the window has it open, for a window that reads what the job uses.
    virtual Connection* OpenJob() const { return nullptr; }
};

struct ListingMarks {
    bool fromListing = false;  ///< Opened by another listing's "Open job in another window".
    bool newJob = false;       ///< Just created or added: open the header and compute the internal values.
    bool reSynch = false;      ///< Resynchronise after opening.
    bool imported = false;
};

/// The window is shown at once, and loads the job through its own messages.
struct OpenListing {
    using Result = std::unique_ptr<ListingWindow>;

    QString jobPath;      ///< As listed. Its folder is the job's home folder.
    QString workingPath;  ///< The file to open: the local copy of a job that is checked out.
    bool localCopy = false;
    int index = 0;  ///< Names the window in messages to the main window. No two windows ever share one.
    int custID = -1;
    int fileID = -1;
    QString listedJobID = {};  ///< What the file list holds; another is reported by `MainMessage::SaveNewJobId`.
    ListingMarks marks = {};
    const ListingWindow* beside = nullptr;  ///< The listing to place it by, in place of the main window.
};

}  // namespace korvel
