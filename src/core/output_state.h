// The report or label run in progress, and its language.
#pragma once

#include <QStringList>
#include <functional>

#include "core/price_choice.h"

namespace korvel {

struct OutputState {
    bool outputSpanish = false;
    QString translationReference;  ///< Such as "Label output": the dictionary prefers its entries for this output.
    bool omitLaborLines = false;
    bool workTableInUse = false;  ///< Held by a `WorkTable`.
    bool tallyPrinting = false;
    bool tallyIgnoreColor = false;  ///< The option of the tally being printed.
    bool truncationWarned = false;  ///< Of a cell cut to its column: once a report.
    /// Told each text that a Spanish output asks the dictionary for and finds no row of, so that whoever keeps the
    /// dictionary can learn what it lacks.
    std::function<void(const QString& english)> untranslated;

    PriceChoice price;

    QStringList* writtenFiles = nullptr;  ///< Held by a `WrittenFilesNotice`.

    QString reportPdfFile;
    double reportLeftMargin = 0.5;    ///< Inches.
    double reportBottomMargin = 5.0;  ///< Tenths of an inch.

    /// A report begins: the first cell that it has to cut is warned of again.
    void RearmTruncationWarning() { truncationWarned = false; }

    /// Added to the name of a description column.
    QString LanguageColumnSuffix() const { return outputSpanish ? "_Spanish" : ""; }
    QString NotFoundText() const { return outputSpanish ? "No se ha encontrado" : "Not Found"; }
};

}  // namespace korvel
