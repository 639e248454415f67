// Asks the user for a file of a given kind, or for a folder, in the shared file-selection dialog.
#pragma once

#include <QStringList>
#include <optional>

#include "platform/system/prompts.h"

namespace korvel {

enum class ImportMode {
    HTJselect,  ///< This and the next also make the choice the translation file of `Folders`.
    STJselect,
    PRBselect,  ///< Leaves the book and the pricing options in `OutputState::price`.
    XLS_Transfer,
    XLS_LoadTransfer,
    XLSbrennic,
    XLS_Input,  ///< This and the next choose a folder.
    XLS_Matl,
    TechSpec,
    MatlMDB,
    LaborCost,
    OptionsSelect,
    JobImport,  ///< Offers to select several files.
    ImportTenKey,
    TXTfile,
    BinLoc,
};

struct PriceBookOffer {
    bool withOptions = false;    ///< Shows the pricing options, and starts on the book named in the settings.
    bool offerNoPrices = false;  ///< Without the options: a "No Prices" button all the same.
    bool priceNoLabor = false;   ///< The prices carry no labour.
    // Of the current job's branch, if there is one.
    bool typicalLabor = false;
    std::optional<double> fabAbsorption = {};
};

struct SelectFile {
    struct Result {
        Answer answer = Answer::Cancel;  ///< `No` is "No Prices" or "Labor Prices".
        QString folder = {};
        QStringList fileNames = {};

        QString Path() const { return folder + fileNames.value(0); }
    };

    ImportMode mode = ImportMode::TXTfile;
    QString caption = "Import";
    /// For the modes without a folder or file of their own; when empty, the last choice.
    QString folder = {};
    QString fileName = {};
    PriceBookOffer priceBook = {};
};

}  // namespace korvel
