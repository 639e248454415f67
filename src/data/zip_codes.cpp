/*
 * Checks and completes addresses from the zip code database. The lookups all go through one
 * helper, which gives no rows while that file is closed, so each function then falls back to its
 * own answer for an unknown place.
 */
#include "data/zip_codes.h"

#include "data/mod_db.h"
#include "data/open/databases.h"
#include "schema/zip_code.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

Rows Query(const TModDB& db, const QString& sql, const Params& params = {}) {
    const auto& file = db.Files().zipCodes;
    return file ? file->Query(sql, params) : Rows();
}

}  // namespace

bool ZipAgreesWithCityState(const TModDB& db, const QString& city, const QString& state, const QString& zip) {
    // A null and an empty QString compare equal, so a field of blanks counts as missing. A city
    // alone gives 2 missing, hence false.
    const auto missing = QStringList{Trim(city), Trim(state), Trim(zip)}.count(QString());
    if (missing > 0)
        return missing == 3;
    const Rows places = Query(db, "SELECT TOP 1 * FROM Zip_Codes WHERE Zip = ?", {StrBefore(Trim(zip), "-")});
    return !places.empty() && CompareText(places.front().Trimmed(zipcode::Zip_Codes::City), Trim(city)) == 0 &&
           CompareText(places.front().Trimmed(zipcode::Zip_Codes::State), Trim(state)) == 0;
}

std::optional<QString> ZipOfCityState(const TModDB& db, const QString& city, const QString& state) {
    const Rows places =
        Query(db, "SELECT TOP 1 Zip FROM Zip_Codes WHERE City = ? AND State = ?", {Trim(city), Trim(state)});
    if (places.empty())
        return std::nullopt;
    return places.front().Trimmed(zipcode::Zip_Codes::Zip);
}

QString StateAbbrOfName(const TModDB& db, const QString& name) {
    if (name.isEmpty())
        return {};
    // The start of a name is enough, in upper or lower case: "tex" matches a row named Texas.
    for (const Row& state : Query(db, "SELECT * FROM State"))
        if (state[zipcode::State::Name].startsWith(name, Qt::CaseInsensitive))
            return state.Trimmed(zipcode::State::Abbr);
    return name.left(2);
}

}  // namespace korvel
