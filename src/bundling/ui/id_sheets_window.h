// The bundle ID sheets: one landscape sheet per ticked bundle, to be fixed to the bundle in the shop.
#pragma once

#include <QString>
#include <functional>

#include "bundling/id_sheets.h"

namespace korvel {

class Connection;
class TModDB;

struct IdSheetJob {
    Connection& job;
    QString jobFolder;  ///< With its trailing separator.
    const Rows& pieces;
    RowFilter output;  ///< The pieces that the Bundle filter takes.
    QString tagFilter;
    QString initials;      ///< The bundling window's Initials, which every sheet and label of this printing names.
    int sectionCode = 11;  ///< The section the bundling window works on; it ticks the kind boxes.
    bool hasHangers = true;
    bool hasAssemblies = true;
    std::function<int(const Row&)> lineTypeCode = {};  ///< The scheduler's kind of a piece, for the colours.
    QString bitRipProject = {};  ///< The label service's project; empty when the window works without it.
    /// Set once the window has said that no printer is installed; while it is set, that is not said again.
    bool* noPrinterTold = nullptr;
};

/// Shows the window modally and prints what the user ticks.
void ShowIdSheets(TModDB& db, const IdSheetJob& job);

}  // namespace korvel
