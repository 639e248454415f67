// The two labour workbooks of the Admin menu: the ordering system's labour codes with the time each piece
// takes, and the labour units with what they cost and sell for. Both are for one branch.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

struct LaborSheetChoice {
    QString workbook;       ///< In stored form; an old file of that name is replaced
    QString warehouse;      ///< A fabrication branch
    bool withCost = false;  ///< The plant's cost beside the price, which only administrators see
};

/// The items of the labour group, and those exported as labour, whose abbreviation is ticked in the
/// catalogue. False when nothing was written; the user has then been told.
bool WriteBrennicLaborSheet(const TModDB& db, const LaborSheetChoice& choice);
/// The items of the labour group that have labour prices.
bool WriteLaborUnitSheet(const TModDB& db, const LaborSheetChoice& choice);

/// Hours as "HH:MM:SS", the way the shop's time sheets write them.
QString LaborTimeText(double hours);

}  // namespace korvel
