// The rules that keep an HLF translation file (.htj) whole while it is edited: the fittings' look-up key
// and the file's internal-code version. Hangers are described by the catalogue's own rule.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class DataSet;
class Row;

/// Files below this version carry fitting keys made by an older rule.
inline constexpr int kHtjInternalCodeVersion = 767;

/// The class, cut or filled to six characters, then the description; the description alone without a class.
QString HtjFittingKey(const QString& fittingClass, const QString& nomenclature);
/// Sets `HLFabbr` of an Abbr row from its class and description.
void SetHlfAbbr(Row& fitting);
/// Trims every fitting's class and makes its key again.
void ResetInternalCodes(DataSet& fittings);
/// Re-keys a file of an older version and stamps it, in one transaction. Throws `DatabaseError`.
void UpgradeHtjInternalCodes(Connection& file, DataSet& fittings);

}  // namespace korvel
