/*
 * Builds the look-up key of a fitting from its class and description, and makes the keys of a
 * whole dataset again when a file's internal codes are brought up to date.
 */
#include "cadimport/translations/htj_rules.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/row.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kClassWidth = 6;

}  // namespace

QString HtjFittingKey(const QString& fittingClass, const QString& nomenclature) {
    const QString shortClass = RemoveCarriageReturns(fittingClass).trimmed();
    if (shortClass.isEmpty())
        return nomenclature.trimmed();
    // Class "EL" is filled to six characters, so with "90 Elbow" the description starts at the
    // seventh.
    return FixedWidthField(shortClass, kClassWidth) + nomenclature.trimmed();
}

void SetHlfAbbr(Row& fitting) {
    fitting.Set("HLFabbr", HtjFittingKey(fitting.Get("Class").ToText(), fitting.Get("Nomenclature").ToText()));
}

void ResetInternalCodes(DataSet& fittings) {
    for (int position = 0; position < fittings.RecordCount(); ++position) {
        fittings.MoveTo(position);
        Row& fitting = fittings.Edit();
        fitting.Set("Class", fitting.Trimmed("Class"));
        SetHlfAbbr(fitting);
        fittings.Post();
    }
    if (!fittings.IsEmpty())
        fittings.First();
}

void UpgradeHtjInternalCodes(Connection& file, DataSet& fittings) {
    Transaction transaction(file);
    ResetInternalCodes(fittings);
    // An empty system table has no row to update, so the version goes in as a new one.
    if (file.Execute("UPDATE system SET Version = ?", {kHtjInternalCodeVersion}) == 0)
        file.Execute("INSERT INTO system (Version) VALUES (?)", {kHtjInternalCodeVersion});
    transaction.Commit();
}

}  // namespace korvel
