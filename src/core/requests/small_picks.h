// Asks for the small modal windows that pick a location, a pipe code or abbreviations.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class Connection;

/// Offers the branches that fabricate, which a satellite never does.
struct ChooseLocation {
    using Result = QString;  ///< The warehouse, filled with blanks to four characters; empty after "Abort".
    QString title;
    QString description;
    QString excludeWarehouse = {};
    bool satellites = false;  ///< Offered too.
};

/// Brings the table `PipeAbbr` of the translation database up to date with the catalogue, and offers its pipes.
struct ChooseDatPipe {
    using Result = std::optional<QString>;  ///< The `PCPabbr` of the chosen row.
    Connection& translation;
    QString invalidPipeCode;
    QString finishLetter;
    QString endOp;
};

/// The answer is the column `Selected` of the catalogue's abbreviations.
struct SelectAbbrs {
    struct Finishes {
        bool black = true;
        bool galvanized = true;
        bool stainless = false;
    };
    using Result = std::optional<Finishes>;
    QString pnGroupName = {};  ///< Empty for all abbreviations.
    QString exitCaption = "Exit";
    bool withFinishes = false;
};

}  // namespace korvel
