// Asks for the editors of the translation files of the CAD import.
#pragma once

class QWidget;

namespace korvel {

/// The HTJ editor, modeless, on its page of pipe types. It sets `RunFlags::htjPipeChanged` when one changes.
struct EditHtjPipes {
    using Result = bool;      ///< Whether it was shown.
    QWidget* over = nullptr;  ///< The window it opens 30 pixels above and left of, and belongs to.
};

/// Closes an open HTJ editor as its user would, saving its pending edits.
struct CloseHtjEditor {
    using Result = void;
};

/// The HTJ editor of the file in use, modeless. The import options stay disabled while it is open.
struct EditHtjFile {
    using Result = void;
};

/// The HTJ editor of the master table, modal, after the administrator's warning.
struct EditHtjMaster {
    using Result = void;
};

/// The administrators' editor of the DAT translation file, modal.
struct EditDtjTable {
    using Result = void;
};

/// The STJ editor of the file in use, modeless. The import options stay disabled while it is open.
struct EditStjFile {
    using Result = void;
};

/// The STJ editor of the installed default file, modal.
struct EditStjTable {
    using Result = void;
};

/// The administrators' editor of the link file to the parts catalogue of the CAD program, modal.
struct EditKvdbTable {
    using Result = void;
};

}  // namespace korvel
