/*
 * Runs the full opening of the databases once, in a static FirstStart, and keeps its tables, its
 * material settings and the bytes of the files it added. Each Shop then writes those files into
 * its own folder, makes its own connections to the catalogue and the locations, and takes over the
 * kept tables and settings before the remaining open steps run.
 */
#include "kit/shop.h"

#include <QFile>

#include "core/program_info.h"
#include "data/catalogue/catalogue.h"
#include "data/open/job_template.h"
#include "data/open/locations.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "data/open/open_databases.h"
#include "data/open/working_copy.h"

namespace korvel {
namespace {

/// What a first start leaves behind, which is slow to make.
struct FirstStart {
    FirstStart() {
        Installation installation;
        // Listed before the opening, so that the loop below can tell which files it added; a
        // shipped name is skipped there, even if its content has changed.
        const QStringList shipped = installation.folder.Files();
        const TModDB db(installation.context);
        if (!OpenDatabases(db) || !OpenSorting(db))
            throw std::runtime_error("The shipped databases do not open.");
        tables.ShareTablesOf(db.Tables());
        material = db.Material();
        CloseDatabases(db);
        for (const QString& name : installation.folder.Files()) {
            if (!shipped.contains(name))
                workingFiles[name] = installation.folder.Read(name);
        }
    }

    Catalogue tables;
    MaterialSettings material;
    std::map<QString, QByteArray> workingFiles;
};

}  // namespace

Shop::Shop() {
    static const FirstStart first;
    for (const auto& [name, bytes] : first.workingFiles) {
        QFile file(folder.Local(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    db.Files().matl = std::make_unique<Connection>(MaterialFilePath(context));
    db.Files().locFolders = std::make_unique<Connection>(folder.Path("LocFolders.mdb"));
    db.Tables().ShareTablesOf(first.tables);
    db.Material() = first.material;
    context.program.matlAdminVersion = first.material.startMatlAdminVersion;
    // A step that fails is reported, and the later ones still run.
    for (const auto open : {OpenFilesDatabase, CheckJobTemplate, OpenListingDefaults, OpenTenKey, OpenLocations,
                            OpenZipCodes, OpenSketchImages, OpenSorting})
        EXPECT_TRUE(open(db));
}

void Shop::EditCatalogue(const QString& sql) {
    Connection& file = *db.Files().matl;
    file.ExecuteScript(sql);
    // The tables come before the settings, because ReadMaterialSettings is handed them.
    OpenMatlForBranch(db);
    ReadMaterialSettings(db.Material(), SystemRow(file), db.Tables());
}

}  // namespace korvel
