/*
 * Settles which alternate part names a user may see, checks list numbers and announces changes.
 * When RestrictedWarehouse gives a value, AlternatesQuery must be called with true and that value
 * bound to its one placeholder.
 */
#include "spreadsheets/alternate_brennic.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/messages.h"
#include "core/roles.h"
#include "data/catalogue/list_numbers.h"
#include "data/open/material_file.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {

namespace Alt = cat::AltBrennic;

std::optional<QString> RestrictedWarehouse(const Context& context) {
    if (context.roles.adminMode || !HasFlagFile(context.folders, FlagFile::Location2501))
        return std::nullopt;
    return QString("2501");
}

QString AlternatesQuery(bool restricted) {
    return QString("SELECT * FROM AltBrennic") + (restricted ? " WHERE Warehouse = ?" : "") +
           " ORDER BY ListNo, Warehouse";
}

QString CheckAlternateListNo(const TModDB& db, const QString& listNo) {
    if (Trim(listNo).isEmpty() || !db.ListNos().ItemRow(listNo))
        return "List # " + Trim(listNo) + " is not in the material table.";
    return {};
}

void PublishAlternates(const TModDB& db) {
    // Reloaded first, so that whoever answers the message finds the new rows.
    ReloadCatalogueTable(db, Alt::kTable);
    BumpMatlAdminVersion(db);
    db.context.mainWindow.Post(MainMessage::MaterialChanged);
}

}  // namespace korvel
