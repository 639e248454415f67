/*
 * Keeps the program's copies of the defaults in step with the rows that the windows edit, and
 * tidies what is typed into them. TakeListingDefaults fills blanks in the user's row and then
 * copies the row into the listing defaults, while TakeSystemDefaults rereads the shared settings
 * and puts back the few that must not follow. TypeAdminVersion changes both the version in force
 * and the starting version kept among those settings. The other functions only turn text or table
 * rows into what a window shows.
 */
#include "catalogue/shop/shop_defaults.h"

#include <QRegularExpression>

#include "core/context.h"
#include "core/program_info.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_key.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "platform/system/paths.h"
#include "schema/catalogue.h"
#include "schema/list_def.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Def = listdef::System;

// Ties a column of the row to the member that mirrors it and to the value used when it is blank.
// The fallback is a function because one of them depends on the open database's settings.
struct FilledDefault {
    ColumnName column;
    QString ListingDefaults::*copy;
    QString (*fallback)(const TModDB& db);
};

// In the order that the window fills them.
const FilledDefault kFilled[] = {
    {Def::Finish, &ListingDefaults::listDefFinish, [](const TModDB&) { return QString(kDefaultFinish); }},
    {Def::Endop, &ListingDefaults::listDefEndop, [](const TModDB& db) { return db.Material().nippleEndop; }},
    {Def::PipeCode, &ListingDefaults::listDefPipeCode, [](const TModDB&) { return QString("PD4021"); }},
    {Def::WeldOutlet, &ListingDefaults::listDefWeldOutlet, [](const TModDB&) { return QString("P"); }},
    {Def::WeldOutletSize, &ListingDefaults::listDefWeldOutletSize, [](const TModDB&) { return QString(".5"); }},
    {Def::Kind, &ListingDefaults::listDefKind, [](const TModDB&) { return QString("Cast Iron"); }},
};

// A value of spaces alone counts as blank. An empty fallback, such as a nipple end operation that
// is not set, leaves the row untouched.
void FillBlank(DataSet& row, ColumnName column, const QString& fallback) {
    if (!row.Current().Trimmed(column).isEmpty() || fallback.isEmpty())
        return;
    row.Set(column, fallback);
}

bool IsTenKeyKind(const Catalogue& tables, const QString& kind) {
    return tables.Find(cat::TKkinds::kTable, cat::TKkinds::Kind, kind) != nullptr;
}

}  // namespace

QString OptionsFileName(const QString& typed) {
    QString name = ExtractNamePart(typed.trimmed());
    if (name.isEmpty() || name.right(4).toUpper() == ".OPT")
        return name;
    // Cuts at the first dot, so "a.b.txt" becomes "a.OPT". A name that already ends in ".opt" in
    // any case is kept as typed, and an empty one stays empty.
    const int dot = name.indexOf('.');
    return (dot < 0 ? name : name.left(dot)) + ".OPT";
}

std::vector<WeldOutletChoice> WeldOutletChoices(const Catalogue& tables) {
    using namespace cat::Outlets;
    // Only neighbours are compared: codes A, A, B, A give A, B, A, each with the description of
    // the first in its run. Blank codes at the start are skipped, because `last` begins empty.
    std::vector<WeldOutletChoice> choices;
    QString last;
    for (const Row& outlet : tables.Table(kTable)) {
        const QString code = outlet.Trimmed(WeldOutlet);
        if (code == last)
            continue;
        choices.push_back({code, outlet.Trimmed(Desc)});
        last = code;
    }
    return choices;
}

QString OutletDistanceText(const QString& typed, FractionMode mode, bool zeroIsSix) {
    // The test for zero is made on the converted text. Without `zeroIsSix` that text is returned
    // whatever its value.
    const QString text = InchTextToFraction(typed, mode);
    if (zeroIsSix && VarToFloatParsed(Value(text)) <= 0)
        return "6";
    return text;
}

void TakeListingDefaults(const TModDB& db, DataSet& row) {
    ListingDefaults& defaults = db.Defaults();
    // The row is filled before it is copied, so a blank default reaches the copy as its fallback.
    for (const FilledDefault& filled : kFilled) {
        FillBlank(row, filled.column, filled.fallback(db));
        defaults.*filled.copy = row.Current().Trimmed(filled.column);
    }
    // Only the copy is rounded to the fraction increment; the row keeps the distance as it was
    // entered.
    defaults.minOutletDist =
        RoundInchesToIncrement(static_cast<float>(row.Get(Def::MinOutletDist).ToDouble()), db.context.fractionMode);
    // With an empty kinds table there is no first kind to take, and the copy keeps the row's own.
    if (!IsTenKeyKind(db.Tables(), defaults.listDefKind) && !db.Tables().Table(cat::TKkinds::kTable).empty())
        defaults.listDefKind = db.Tables().Table(cat::TKkinds::kTable).front().Trimmed(cat::TKkinds::Kind);
    defaults.listDefTKOutlet = row.Current().Trimmed(Def::ListDefTKOutlet);
    defaults.useOptFile = row.Get(Def::UseOptFile).ToBool();
    defaults.optFile = ExtractNamePart(row.Current().Trimmed(Def::OptFile));
    if (row.IsEditing())
        row.Post();
}

void TakeSystemDefaults(const TModDB& db, const Row& system) {
    MaterialSettings& settings = db.Material();
    // A full copy, since `settings` refers to the live object that the next call overwrites.
    const MaterialSettings before = settings;
    ReadMaterialSettings(settings, system, db.Tables());
    // What the window does not stand for stays as the catalogue was read.
    settings.screwedGroupPN = before.screwedGroupPN;
    settings.matlLocationsVersion = before.matlLocationsVersion;
    settings.defaultOutletGroupPN = before.defaultOutletGroupPN;
    settings.startMatlAdminVersion = before.startMatlAdminVersion;
}

std::optional<int> TypeAdminVersion(const TModDB& db, const QString& typed, const Value& stored) {
    static const QRegularExpression kLeadingNumber(R"(^\s*-?(\d+))");
    // A parsed 0 may be a real zero or a number that could not be read, so the digits decide:
    // "000" has none from 1 to 9 and counts as version 0, while a longer number that parses to 0
    // does not count.
    const QRegularExpressionMatch number = kLeadingNumber.match(typed);
    // Digits too many for a version are no version either.
    const bool numbered =
        number.hasMatch() && (TextToIntParsed(typed) != 0 || !number.captured(1).contains(QRegularExpression("[1-9]")));
    if (!numbered && stored.IsNull())
        return std::nullopt;
    const int entered = numbered ? TextToIntParsed(typed) : VarToIntParsed(stored);
    // A reference, so the comparison has to come before the assignment below. With 40 in force,
    // typing 45 sets the start to 44 and the version to 45; typing 40 again leaves the start
    // alone.
    int& version = db.context.program.matlAdminVersion;
    if (entered != version)
        db.Material().startMatlAdminVersion = entered - 1;
    version = entered;
    return entered;
}

}  // namespace korvel
