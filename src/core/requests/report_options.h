// Asks for the report options window, for an options file to be applied, and for the material printout.
#pragma once

#include <QString>

namespace korvel {

class Connection;

/// Modal. A user without a role gets the customer's shorter window, wherever it is asked for.
struct EditReportOptions {
    using Result = void;
    QString jobPath = {};       ///< The job whose main size the window shows and sets; empty for none.
    QString listedFolder = {};  ///< The job's folder as the file list shows it, for the options file's heading.
    Connection* job = nullptr;  ///< Already open; otherwise the window opens `jobPath` itself.
};

/// Reads an options file over the stored options and puts them in force, without a window.
struct ApplyOptionsFile {
    using Result = void;
    QString path;  ///< Only its name counts: the file is looked for in the options-file folder.
    QString shownName;
    bool withMessages = true;
};

/// The catalogue's tables as a text file or a workbook. Modeless.
struct PrintMaterial {
    using Result = void;
    /// The material window shows an open printing window again with itself, and hides it as it closes.
    enum class Action { Open, ShowAgain, Hide };
    Action action = Action::Open;
    /// The main window's menu drops a window that is open and makes it anew; the material window's Print shows
    /// the one in use, with the choices made in it.
    bool afresh = false;
};

}  // namespace korvel
