/*
 * Reads the data sheet link from a family's catalogue row, opens it in the browser, and records in
 * the material file whether a family has one. The flag is written straight to the file, so the
 * items already loaded do not show it until they are reloaded.
 */
#include "data/catalogue/tech_specs.h"

#include "core/context.h"
#include "core/current_job.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/found_row.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/system/processes.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// The abbreviation set up for "no fitting" counts as no item, just like a blank one.
bool NamesAnItem(const TModDB& db, const QString& abbr) {
    return !Trim(abbr).isEmpty() && Trim(abbr) != db.Material().noFittingAbbr;
}

QString LinkOf(const TModDB& db, const QString& abbr) {
    return TrimmedOf(db.Abbrs().AbbrRow(abbr), cat::Abbr::TechSpecURL);
}

}  // namespace

bool GetTechSpecURL(const TModDB& db, const QString& abbr) {
    return NamesAnItem(db, abbr) && !LinkOf(db, abbr).isEmpty();
}

void OpenTechSpecURL(const TModDB& db, const QString& abbr) {
    if (!NamesAnItem(db, abbr))
        return;
    const QString link = LinkOf(db, db.Abbrs().NormalizeAbbr(abbr, db.context.job.currentBranchIndex));
    if (link.isEmpty())
        return;
    // Whatever the catalogue holds goes out as a web address, so that it can name no option and no program.
    const bool complete =
        link.startsWith("http://", Qt::CaseInsensitive) || link.startsWith("https://", Qt::CaseInsensitive);
    db.context.launcher.Open(complete ? link : "http://" + link);
}

void TechSpecURLavail(const TModDB& db, const QString& abbr, bool available) {
    Connection& file = *db.Files().matl;
    const auto first =
        file.QueryFirst("SELECT TechSpecURLavail FROM Matl WHERE Abbr = ? ORDER BY ListNo", {Trim(abbr)});
    // The first item by list number speaks for the whole family, since the update writes all its
    // rows at once. An unchanged flag costs no write, and a family without items is left alone.
    if (first && (*first)[cat::Matl::TechSpecURLavail] != available)
        file.Execute("UPDATE Matl SET TechSpecURLavail = ? WHERE Abbr = ?", {available, Trim(abbr)});
}

}  // namespace korvel
