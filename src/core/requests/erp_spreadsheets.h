// Asks for the windows that carry the ordering system's part names and labour values to and from workbooks.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

/// The import window, modal. Each mode names what it does with the workbook; the window knows the modes.
/// What is not given keeps the mode's own text.
struct ImportErpWorkbook {
    struct Counts {
        int changed = 0;
        int added = 0;
    };
    using Result = Counts;

    QString mode = "Import";
    std::optional<QString> caption = {};      ///< The caption label at the top.
    std::optional<QString> description = {};  ///< Shown under it.
    std::optional<QString> buttonCaption = {};
    bool hidePrefix = false;  ///< For a mode that offers a prefix for the names it reads.
};

/// The labour items of the ticked abbreviations, with their part names and times at one branch. Modal.
struct ExportBrennicLabor {
    using Result = void;
};

/// The labour items with their unit costs at one branch. Modal.
struct ExportLaborUnits {
    using Result = void;
};

/// The part names that one warehouse orders items by. Modeless; asking again opens it afresh.
struct EditAlternateBrennic {
    using Result = void;
};

}  // namespace korvel
