// The defaults that new listing entries and the rules start with: the user's own (ListDef) and the shared ones of
// the material database's System row, and how the program's copies follow what the windows store.
#pragma once

#include <QString>
#include <optional>

#include "platform/db/data_set.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Catalogue;
class TModDB;

/// A typed options file: its name without a folder, ending in ".OPT" ("opts.txt" is "opts.OPT", "abc" "abc.OPT").
QString OptionsFileName(const QString& typed);

struct WeldOutletChoice {
    QString code;
    QString desc;
};
/// The weld outlets that a new outlet may take, one entry for each run of equal codes in the outlets' order.
std::vector<WeldOutletChoice> WeldOutletChoices(const Catalogue& tables);

/// The minimum distance of an outlet from a cut end, as typed, in the current fractions; 6 when not above 0.
QString OutletDistanceText(const QString& typed, FractionMode mode, bool zeroIsSix);

/// As the user leaves the listing defaults: a blank default is filled in the row, and the program's copies take
/// the row's values. A kind that is no ten-key kind stays in the row, while new entries take the first one.
void TakeListingDefaults(const TModDB& db, DataSet& row);

/// The program's copies of the shared defaults follow the System row; the versions and groups do not.
void TakeSystemDefaults(const TModDB& db, const Row& system);

/// A data version typed by the administrator is the one in force, and this run raises it no further. Every user's
/// copy of the catalogue and every job is measured against it, so an entry without a number stands for the version
/// as it was stored. Gives the version that the row is to hold; none when neither gives one.
std::optional<int> TypeAdminVersion(const TModDB& db, const QString& typed, const Value& stored);

}  // namespace korvel
