// The user's ten-key codes: how a typed code is stored, which code a new row gets, and taking the codes of
// another ten-key database.
#pragma once

#include <QString>

namespace korvel {

class DataSet;
class TModDB;

/// The whole-number part, at least two digits: "7" is "07", "123" stays, and "AB" is "00".
QString TenKeyCode(const QString& typed);
/// The code after that of the row just above the new one, which stands at `sortOrder`.
QString NextTenKeyCode(DataSet& rows, const QString& table, int sortOrder);

struct TenKeyImport {
    enum Outcome { Same, Refused, Failed, Replaced } outcome = Same;
    QString error = {};
};
/// Both tables of the user's codes take those of the file, in one transaction: on any failure they stay as they
/// were. A file without the tables Matl and Grvd is refused before anything changes.
TenKeyImport ImportTenKeyCodes(const TModDB& db, const QString& source);
/// The user's own file, which the codes are kept in.
QString TenKeyFilePath(const TModDB& db);

}  // namespace korvel
