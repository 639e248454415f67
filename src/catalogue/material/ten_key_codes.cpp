/*
 * Turns a typed code into text of at least two characters, proposes a code for a new row from the
 * row before it, and replaces both code tables with those of another database file. The import
 * compares paths, checks the source for both tables and only then opens a transaction on the
 * user's file, in which each table is emptied and refilled row by row. An error thrown on the way
 * comes back as an outcome with its text.
 */
#include "catalogue/material/ten_key_codes.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "core/label_texts.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/working_copy.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

constexpr const char* kTables[] = {"Matl", "Grvd"};

/// The rows of one table, by the columns that both files have; the keys are the file's own.
void CopyTable(Connection& source, Connection& target, const QString& table) {
    const LayoutPtr into = target.TableLayout(table);
    const Rows rows = source.Query("SELECT * FROM " + QuoteName(table) + " ORDER BY SortOrder");
    target.Execute("DELETE FROM " + QuoteName(table));
    for (const Row& row : rows) {
        QStringList names, marks;
        Params values;
        // The source's columns drive the copy: a key or a column the target lacks is passed over,
        // and a column only the target has is not named in the INSERT.
        for (const ColumnInfo& column : row.Columns()->Columns()) {
            if (column.isKey || into->Find(ColumnName(column.name)) < 0)
                continue;
            names << QuoteName(column.name);
            marks << "?";
            values.push_back(row.Get(ColumnName(column.name)));
        }
        target.Execute(
            "INSERT INTO " + QuoteName(table) + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")",
            values);
    }
}

}  // namespace

QString TenKeyCode(const QString& typed) {
    const QString text = typed.trimmed();
    bool numeric = false;
    const double value = text.toDouble(&numeric);
    // Qt reads "inf" and "nan" as numbers, so the parse alone does not rule them out.
    if (!numeric || !std::isfinite(value))
        return "00";
    // The digits typed before the point are the code, however many: a long code is not a number to round.
    static const QRegularExpression kDecimal(R"(^([+-]?)0*(\d*)(?:\.\d*)?$)");
    // "007.9" captures "7" and becomes "07"; "1e3" does not match and goes through the number to
    // "1000"; ".5" and "-0.4" capture no digits and become "00", without a sign.
    const QRegularExpressionMatch decimal = kDecimal.match(text);
    QString whole = decimal.hasMatch() ? decimal.captured(2) : QString::number(std::trunc(value), 'f', 0);
    if (whole.isEmpty())
        whole = "0";
    else if (decimal.hasMatch() && decimal.captured(1) == "-")
        whole.prepend('-');
    return whole.rightJustified(2, '0');
}

QString NextTenKeyCode(DataSet& rows, const QString& table, int sortOrder) {
    const Value above = rows.Database().Scalar(
        "SELECT Code FROM " + QuoteName(table) + " WHERE SortOrder = ? ORDER BY ID", {sortOrder - 1});
    return NextLabel(above.ToText().trimmed());
}

QString TenKeyFilePath(const TModDB& db) {
    return WorkingCopy(db.context, "TenKey").path;
}

TenKeyImport ImportTenKeyCodes(const TModDB& db, const QString& source) {
    const auto local = [](const QString& path) { return QFileInfo(LocalPath(path)).absoluteFilePath().toLower(); };
    if (local(source) == local(TenKeyFilePath(db)))
        return {};
    try {
        Connection from(source, OpenMode::ReadOnly);
        // Both tables are looked for before the first DELETE.
        for (const char* table : kTables)
            if (!from.HasTable(table))
                return {TenKeyImport::Refused};
        Connection& into = *db.Files().tenKey;
        Transaction transaction(into);
        for (const char* table : kTables)
            CopyTable(from, into, table);
        transaction.Commit();
    } catch (const std::exception& error) {
        return {TenKeyImport::Failed, QString::fromUtf8(error.what())};
    }
    return {TenKeyImport::Replaced};
}

}  // namespace korvel
