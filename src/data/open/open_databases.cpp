/*
 * Opens the databases at start-up, each with its own opener, and closes them together. The
 * connections and the tables read from them live in the shared `Databases` that `db.Files()`
 * returns, so a reopened file replaces what was there. Openers of a working copy first make sure
 * that the copy exists and then let `WorkingCopy::Open` upgrade it if its template is newer.
 * Errors thrown on the way become a message and a false answer, through `OpenOrTell` or
 * `ConnectOrBlameFile`. `OpenDatabases` stops at the first false answer.
 */
#include "data/open/open_databases.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/install_files.h"
#include "data/open/job_template.h"
#include "data/open/locations.h"
#include "data/open/material_file.h"
#include "data/open/own_file.h"
#include "data/open/side_databases.h"
#include "data/open/working_copy.h"
#include "data/upgrade/upgrades.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Run from first to last; the position of an entry matters, as a failure keeps the later ones from
// running.
constexpr bool (*kOpeners[])(const TModDB&) = {
    OpenMaterialDatabase, OpenFilesDatabase, CheckJobTemplate, OpenListingDefaults,
    OpenTenKey,           OpenLocations,     OpenZipCodes,     OpenXLSDatabase,
};
// These need only the context, and run after the databases have opened.
constexpr bool (*kWorkFileChecks[])(const Context&) = {CheckITFFile, CheckRodITFFile, CheckOutletRepFile};

// Also the first step of `OpenTenKey`, so that no connection is held while the file is provided or
// upgraded. The tables go before the connection they were read from.
void CloseTenKey(Databases& open) {
    open.tenKeyMatl = {};
    open.tenKeyGrvd = {};
    open.tenKey.reset();
}

void CloseSorting(Databases& open) {
    open.ordering = {};
    open.sizeNewPages = {};
    open.sorting.reset();
}

/// Null when the file cannot be opened.
std::unique_ptr<Connection> ConnectOrBlameFile(const Context& context, const QString& path,
                                               const std::function<std::unique_ptr<Connection>()>& connect) {
    // A declined conversion has its own handler, ahead of the general one, so that a user who
    // answered No is not told that the file is corrupted.
    try {
        return connect();
    } catch (const ConversionDeclined&) {
        return nullptr;
    } catch (const Error&) {
        ShowInfo(context.prompts, "Corrupted file:\r\n" + ShownPath(path),
                 "Please re-install" + context.program.appTitle);
        return nullptr;
    }
}

/// A sort database that opens without its tables is told of and the program closed, but counts as open.
void ReadOrderingTables(const Context& context, Databases& open) {
    // Catches database errors only; any other `Error` goes on to the `OpenOrTell` in
    // `OpenSorting`.
    try {
        open.ordering = KeptTable(*open.sorting, "SELECT * FROM Ordering ORDER BY [Top]", "RegistryName");
        open.sizeNewPages = KeptTable(*open.sorting, "SELECT * FROM SizeNewPages ORDER BY SortOrder", "SizeBreak");
    } catch (const DatabaseError&) {
        // The first query may have succeeded before the second failed, so its table is dropped and
        // no half-read pair remains.
        open.ordering = {};
        ShowInfo(context.prompts,
                 "There was a problem using the Ordering table.\r\nPlease update " + context.program.appTitle +
                     " with an Install file.",
                 "Open Error");
        context.mainWindow.Post(MainMessage::Close);
    }
}

}  // namespace

bool OpenDatabases(const TModDB& db) {
    const Context& context = db.context;
    // A reference and not a copy: an opener may raise the flag, and the loops must see it at once.
    // If the third opener raises it and answers true, the others are skipped and `opened` stays
    // true.
    const bool& terminateDue = context.flags.terminateDue;
    bool opened = true;
    for (const auto open : kOpeners)
        opened = opened && (terminateDue || open(db));
    // When the program is about to end, the work files are not checked and `closed` is left as it
    // was. True here does not mean that every file is open.
    if (terminateDue)
        return opened;
    for (const auto check : kWorkFileChecks)
        opened = opened && (terminateDue || check(context));
    // Reached after a failed opener too, when earlier ones may already have left files open.
    db.Files().closed = false;
    context.progress.Hide();
    return opened;
}

// Also drops the kept tables, and marks the files closed as the last step.
void CloseDatabases(const TModDB& db) {
    Databases& open = db.Files();
    open.files.reset();
    CloseMaterialDatasets(db);
    CloseTenKey(open);
    open.sketches.reset();
    CloseSorting(open);
    open.locations.reset();
    open.zipCodes.reset();
    CloseAbbrAlt(db);
    open.men = {};
    open.closed = true;
}

// The order inside matters: the refreshed template is what a missing copy is made from, and what
// the version of an existing copy is compared with.
bool OpenTenKey(const TModDB& db) {
    Databases& open = db.Files();
    CloseTenKey(open);
    const WorkingCopy copy(db.context, "TenKey");
    return OpenOrTell(db.context, copy.path, [&] {
        copy.RefreshTemplate();
        if (!copy.Provide("Ten Key"))
            return false;
        // The upgrade step answers true, so `Open` either returns a connection or throws, and the
        // pointer can be dereferenced below.
        open.tenKey = copy.Open([&](int oldVersion) {
            UpdateTenKey(db.context, oldVersion);
            return true;
        });
        open.tenKeyMatl = KeptTable(*open.tenKey, "SELECT * FROM Matl ORDER BY SortOrder", "Code");
        open.tenKeyGrvd = KeptTable(*open.tenKey, "SELECT * FROM Grvd ORDER BY SortOrder", "Code");
        return true;
    });
}

// Has no working copy: the file is read straight from the data folder, and read-only.
bool OpenZipCodes(const TModDB& db) {
    const Context& context = db.context;
    std::unique_ptr<Connection>& file = db.Files().zipCodes;
    file.reset();
    RefreshFromProgramFolder(context, "ZipCode.mdb");
    const QString path = context.folders.dataFolder + "ZipCode.mdb";
    if (!FileExists(path)) {
        TellMissingTemplate(context, path);
        return false;
    }
    return OpenOrTell(context, path, [&] {
        // Held in a local until both tables have proved to exist. If either layout throws,
        // `zipCodes` stays null.
        auto opened = std::make_unique<Connection>(path, OpenMode::ReadOnly);
        // The codes are too many to read now, but a file without them must not pass.
        opened->TableLayout("Zip_Codes");
        opened->TableLayout("State");
        file = std::move(opened);
        return true;
    });
}

bool OpenXLSDatabase(const TModDB& db) {
    const Context& context = db.context;
    const WorkingCopy copy(context, "KorvelXLS");
    return OpenOrTell(context, copy.path, [&] {
        copy.RefreshTemplate();
        if (!copy.Provide("KorvelXLS"))
            return false;
        // The returned connection is not kept, so the file is closed again as soon as any upgrade
        // is done.
        copy.Open([&](int) {
            UpdateXLSDatabase(context, context.folders.userDataFolder);
            return true;
        });
        return true;
    });
}

bool OpenSketchImages(const TModDB& db) {
    const Context& context = db.context;
    const QString path = context.folders.userDataFolder + "AssSktch.mdb";
    // Without it the program cannot start, so the user learns which file to put back.
    if (!FileExists(path)) {
        TellMissingTemplate(context, path);
        return false;
    }
    std::unique_ptr<Connection>& file = db.Files().sketches;
    // Let go of the old connection first; the assignment alone would hold it until the new one had
    // been opened, and the file may have to be converted in between.
    file.reset();
    file = ConnectOrBlameFile(context, path, [&] { return OpenOwnFile(context.prompts, path); });
    return file != nullptr;
}

bool OpenSorting(const TModDB& db) {
    const Context& context = db.context;
    Databases& open = db.Files();
    CloseSorting(open);
    const WorkingCopy copy(context, "Sorting");
    // Only the lack of both files is told here. If just the copy is missing, `Provide` makes it
    // from the template.
    if (!FileExists(copy.path) && !FileExists(copy.templatePath)) {
        TellToReinstall(context, copy.templatePath);
        return false;
    }
    if (!copy.Provide("Sorting"))
        return false;
    // Null after a declined conversion, an error, or an upgrade that answered false.
    open.sorting = ConnectOrBlameFile(context, copy.path, [&] {
        return copy.Open([&](int oldVersion) { return UpdateSortingDatabase(context, oldVersion); });
    });
    return open.sorting && OpenOrTell(context, copy.path, [&] {
               ReadOrderingTables(context, open);
               return true;
           });
}

}  // namespace korvel
