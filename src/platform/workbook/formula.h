// Formulas between their text ("SUM(A1:B2)*2", without the "=") and the parsed form of an .xls file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvel {

/// The parsed tokens, or nothing for a formula that this program cannot write: a syntax error, an unknown
/// function, or a reference to another sheet or a name.
std::optional<QByteArray> CompileFormula(const QString& text);

/// The text of parsed tokens; nothing for tokens that it does not know. `sheets` names the sheets that
/// references to other sheets point at, by their entry in the workbook's table of external sheets.
std::optional<QString> DecompileFormula(QByteArrayView tokens, const QStringList& sheets = {});

/// "A" is 0, "AA" 26; nothing for letters that name no column of `maxColumns`.
std::optional<int> ColumnOfLetters(const QString& letters, int maxColumns);
QString LettersOfColumn(int column);

}  // namespace korvel
