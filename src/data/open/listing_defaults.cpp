/*
 * Loads the user's defaults for new pipe groups and outlets from the ListDef working copy into
 * `db.Defaults()`, and saves them back. Opening brings the copy into line with its template,
 * upgrades it if needed and then reads its System row. Blank values are filled from the catalogue,
 * the material settings or fixed texts, so the catalogue has to be loaded before. Saving writes
 * the values for new lines and leaves the ten-key outlet and the report options in the file as
 * they are.
 */
#include "data/open/listing_defaults.h"

#include "core/context.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_key.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/open/open_databases.h"
#include "data/open/working_copy.h"
#include "data/upgrade/upgrades.h"
#include "platform/db/data_set.h"
#include "platform/system/paths.h"
#include "schema/catalogue.h"
#include "schema/list_def.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

namespace Def = listdef::System;

constexpr float kUsualOutletDistance = 6;

/// An empty value is replaced in the row as well.
QString TextOr(DataSet& row, ColumnName column, const QString& fallback) {
    // A value of blanks counts as empty too. If the fallback is empty as well, the row is left
    // alone and the result is empty.
    if (row.Current().Trimmed(column).isEmpty() && !fallback.isEmpty())
        row.Set(column, fallback);
    return row.Current().Trimmed(column);
}

// Prefers the kind with sort order 1, then the table's first row. An empty table or a blank name
// gives "Cast Iron".
QString FirstKind(const Catalogue& tables) {
    using namespace cat::Kinds;
    const Row* kind = tables.Find(kTable, SortOrder, 1);
    if (!kind && !tables.Table(kTable).empty())
        kind = &tables.Table(kTable).front();
    return kind && !kind->Trimmed(Kind).isEmpty() ? kind->Trimmed(Kind) : "Cast Iron";
}

// A kind that is missing from a filled ten-key table is replaced by that table's first one. The
// replacement goes into the defaults but not into the row, which keeps its own kind until the next
// save.
QString AsTenKeyKind(const Catalogue& tables, const QString& kind) {
    using namespace cat::TKkinds;
    const Rows& kinds = tables.Table(kTable);
    return kinds.empty() || tables.Find(kTable, Kind, kind) ? kind : kinds.front().Trimmed(Kind);
}

// The limit is tested after rounding. A stored 0 becomes 6, in the row as well; a usable distance
// is returned rounded while the row keeps what it had.
float OutletDistance(DataSet& row, FractionMode mode) {
    const float inches = RoundInchesToIncrement(static_cast<float>(row[Def::MinOutletDist]), mode);
    if (inches >= 0.1)
        return inches;
    row.Set(Def::MinOutletDist, kUsualOutletDistance);
    return kUsualOutletDistance;
}

ListingDefaults ReadDefaults(const TModDB& db, Connection& file) {
    DataSet row(file, "SELECT * FROM System");
    const ListingDefaults defaults{
        .listDefKind = AsTenKeyKind(db.Tables(), TextOr(row, Def::Kind, FirstKind(db.Tables()))),
        .listDefFinish = TextOr(row, Def::Finish, kDefaultFinish),
        .listDefEndop = TextOr(row, Def::Endop, db.Material().nippleEndop),
        .listDefPipeCode = TextOr(row, Def::PipeCode, "PD4021"),
        .listDefWeldOutlet = TextOr(row, Def::WeldOutlet, "P"),
        .listDefWeldOutletSize = TextOr(row, Def::WeldOutletSize, ".5"),
        .listDefTKOutlet = row.Current().Trimmed(Def::ListDefTKOutlet),
        .minOutletDist = OutletDistance(row, db.context.fractionMode),
        .useOptFile = row[Def::UseOptFile],
        .optFile = ExtractNamePart(row.Current().Trimmed(Def::OptFile)),
    };
    // One Post covers all the fallbacks that were set while the defaults were being built.
    row.Post();
    return defaults;
}

}  // namespace

void SaveListingDefaults(const TModDB& db) {
    const ListingDefaults& defaults = db.Defaults();
    Connection(WorkingCopy(db.context, "ListDef").path)
        .Execute(
            "UPDATE System SET Finish = ?, Endop = ?, PipeCode = ?, WeldOutlet = ?, WeldOutletSize = ?, "
            "MinOutletDist = ?, Kind = ?",
            {defaults.listDefFinish, defaults.listDefEndop, defaults.listDefPipeCode, defaults.listDefWeldOutlet,
             defaults.listDefWeldOutletSize, defaults.minOutletDist, defaults.listDefKind});
}

bool OpenListingDefaults(const TModDB& db) {
    const WorkingCopy copy(db.context, "ListDef");
    return OpenOrTell(db.context, copy.path, [&] {
        copy.RefreshTemplate();
        if (!copy.Provide("Listing Defaults"))
            return false;
        const auto file = copy.Open([&](int) { return UpdateListingDefaults(db.context); });
        // The defaults are built completely before they are assigned, so a failed open or read
        // leaves the earlier ones in force.
        if (file)
            db.Defaults() = ReadDefaults(db, *file);
        return file != nullptr;
    });
}

}  // namespace korvel
