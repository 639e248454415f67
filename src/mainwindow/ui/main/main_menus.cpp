/*
 * Builds the menus of the main window, and the popup menu of its job list, as tables of `MenuItem`
 * values. `MainMenus` and `FileListMenu` make a short-lived `Menus`, whose methods return items
 * that carry functions for running, showing, enabling, ticking and captioning. Those functions
 * look at flags, roles and flag files when they are called, so an item follows changes made after
 * it was built. Commands are usually wrapped by `Do`, which hands them to `TfrmMain::Run`. The
 * window, its `JobDesk` and the context must outlive the items.
 */
#include "mainwindow/ui/main/main_menus.h"

#include <optional>

#include "core/context.h"
#include "core/file_selection/translation_file.h"
#include "core/flag_codes.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/network_folders.h"
#include "core/options/preferences_file.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/branch_windows.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/choose_job_customer.h"
#include "core/requests/entry_aids.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/requests/hanger_printout.h"
#include "core/requests/label_defaults.h"
#include "core/requests/report_options.h"
#include "core/requests/select_file.h"
#include "core/requests/shop_windows.h"
#include "core/requests/translation_editors.h"
#include "core/role_commands.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "core/ui/color_scheme.h"
#include "core/ui/splash.h"
#include "core/window_directory.h"
#include "data/open/locations.h"
#include "data/record_edits.h"
#include "mainwindow/backup/job_backup.h"
#include "mainwindow/jobfiles/customer_exchange.h"
#include "mainwindow/jobfiles/inbox.h"
#include "mainwindow/jobfiles/job_maintenance.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "mainwindow/options/folder_commands.h"
#include "mainwindow/options/option_commands.h"
#include "mainwindow/ui/backup/backup_window.h"
#include "mainwindow/ui/main/main_window.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/ui/help.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

using Condition = std::function<bool()>;

// Joins two conditions into one that is worked out when asked, not when the menu is built. The
// second is not called if the first says no. Neither may be empty: calling an empty
// `std::function` throws.
Condition operator&&(Condition first, Condition second) {
    return [=] { return first() && second(); };
}

// As with `&&`, both operands are copied into the result, and the second is called only if the
// first says no.
Condition operator||(Condition first, Condition second) {
    return [=] { return first() || second(); };
}

// Holds a reference to the flag, not its value, so the item follows later changes. The flag must
// outlive the item; a temporary would leave the reference dangling.
Condition Is(const bool& flag) {
    return [&flag] { return flag; };
}

using RT = ReferenceTable;
using BT = BranchTable;
using MT = MappingTable;
using ST = ShopTable;

// Reads the flag by reference at each call, as `Is` does, so the same rule about its lifetime
// holds.
Condition Not(const bool& flag) {
    return [&flag] { return !flag; };
}

/// Makes the tables. The items outlive it, so they hold on to the window and the context, and never to `this`.
class Menus {
public:
    explicit Menus(TfrmMain& main) : window(main) {}

    // These return the entries of a menu, which `MainMenus` puts under a heading. The methods that
    // return a single `MenuItem` bring their own heading, because its visibility or caption
    // depends on conditions kept here.
    MenuItems File() const;
    MenuItems Options() const;
    MenuItems Help() const;
    MenuItem Admin() const;
    MenuItem EditMaterial() const;
    MenuItem PrintMaterial() const;
    MenuItems FileList() const;

private:
    // The other overloads end here. The command is moved into the item, and `Run` receives it at
    // each click instead of the item calling it directly.
    Action Do(Action command) const {
        return [&w = window, command = std::move(command)] { w.Run(command); };
    }
    // `bind_front` copies its arguments, so `std::ref` is needed to make the command work on the
    // window's own desk. `desk` is itself a reference, so nothing here points into `Menus`.
    Action Do(void (*command)(JobDesk&)) const { return Do(Action(std::bind_front(command, std::ref(desk)))); }
    Action Do(void (*command)(const Context&)) const {
        return Do(Action(std::bind_front(command, std::cref(context))));
    }
    // Lets a member function of the window stand in a table by name. The bound address is that of
    // the window, not of the reference held here.
    Action Do(void (TfrmMain::*command)()) const { return Do(Action(std::bind_front(command, &window))); }

    /// For a command that may change who the user is.
    Action ChangingRights(std::function<void(const Context&)> command) const {
        // The visibility is applied after the command, since it depends on what the command
        // changed. It is applied even if the user cancelled and nothing changed.
        return Do([&w = window, &c = context, command = std::move(command)] {
            command(c);
            w.ApplyRoleVisibility();
        });
    }

    // Asks the window directory at the time of the question whether it has a window for this kind
    // of request. Only the type matters, so no request has to be made.
    template <class Request>
    Condition Offered() const {
        return [&c = context] { return c.windows.Offers<Request>(); };
    }

    // The request is copied into the item, so each click opens the window with the values given
    // when the menu was built.
    template <class Request>
    Action Opening(Request request) const {
        return Do([&c = context, request] { c.windows.Open(request); });
    }

    /// For a window that prints: one that never comes up is put down to the default printer.
    template <class Request>
    Action Printing(Request request) const {
        // The timer is started first, so that it is already running while the window is being
        // opened.
        return Do([&w = window, &c = context, request] {
            w.StartPdfTimer();
            c.windows.Open(request);
        });
    }

    /// An editor of data that all users share.
    template <class Request>
    MenuItem SharedTable(const char* name, const QString& caption, Request request,
                         std::function<void(const Context&)> warn, const Condition& visible,
                         const QString& notice = {}) const {
        // The steps run in a fixed order: flag, caution, notice, warning, window. The parameters
        // are captured by value because they are gone by the time the item is clicked.
        const auto open = [&c = context, request, warn, notice] {
            // Lives until the end of the command, so the flag covers the messages as well as the
            // window.
            const Scoped fromMenu(c.flags.menuOrReportsOpen, true);
            // This only cautions the user; the editor opens all the same.
            if (c.folders.virtualInstall) {
                ShowInfo(c.prompts,
                         "Editing of some shared data (e.g. Matl.mdb) should not be performed in a Virtual session.",
                         "Caution");
            }
            // An optional, because the notice must last until the end of the command but is wanted
            // only when there is a text for it. A scope declared inside the `if` would end at its
            // closing brace.
            std::optional<ProgressScope> opening;
            if (!notice.isEmpty())
                opening.emplace(c.progress, notice);
            // Tables that need no warning pass `nullptr`, which makes an empty function; calling
            // that would throw.
            if (warn)
                warn(c);
            c.windows.Open(request);
        };
        // The caller's condition is narrowed by whether the editor's window is offered at all, so
        // an item never shows without a window to open.
        return {name, caption, Do(open), visible && Offered<Request>()};
    }

    /// A translation editor, which waits while another is open.
    /// Users without the administrator's rights are told first that an update undoes their edits.
    template <class Request>
    MenuItem Warned(const char* name, const QString& caption, Request request, const Condition& visible) const {
        // The warning is called for without a look at the roles, so who gets to see it is settled
        // inside `WarnOfTemporaryChange`. Unlike `SharedTable`, this neither sets
        // `menuOrReportsOpen` nor cautions a virtual session.
        const auto open = [&c = context, request] {
            WarnOfTemporaryChange(c);
            c.windows.Open(request);
        };
        return {name, caption, Do(open), visible && Offered<Request>()};
    }

    // Takes a finished item and greys it while a translation editor is open. It replaces an
    // `enabled` condition the item already had, and leaves its visibility alone.
    MenuItem ImportTable(MenuItem item) const {
        item.enabled = Not(context.flags.translationEditorOpen);
        return item;
    }

    // The items made here open the same kind of window; `columns` tells it which locations to
    // show.
    MenuItem Locations(const char* name, const QString& caption, LocationColumns columns,
                       const Condition& visible) const {
        return {name, caption, Opening(EditLocations{columns}), visible && Offered<EditLocations>()};
    }

    // Only the pointer to the page's name is kept, so it must be a string literal or live as long
    // as the item. The page is opened directly, without `TfrmMain::Run`.
    MenuItem HelpPage(const char* name, const QString& caption, const char* page, Condition visible = {}) const {
        return {name, caption, [&w = window, page] { ShowHtmlHelp(&w, page); }, std::move(visible)};
    }

    // The address is held by reference and read at each use, so pass a string that lives on in the
    // context, never a temporary. While it is empty the item is hidden.
    MenuItem WebPage(const char* name, const QString& caption, const QString& address) const {
        return {name, caption, [&c = context, &address] { c.launcher.Open(address); },
                [&address] { return !address.isEmpty(); }};
    }

    MenuItem FolderLocations() const;
    Action OpenMaterialCatalogue() const;
    MenuItem MaterialAssignment(const Condition& visible) const;
    // Inside this class the names of these four methods hide the enums of the same names, which is
    // why the tables are spelled `RT`, `BT`, `MT` and `ST`.
    MenuItem ReferenceTable(const char* name, const QString& caption, RT table, const Condition& visible) const;
    MenuItem BranchTable(const char* name, const QString& caption, const QString& notice, BT table,
                         const Condition& visible) const;
    MenuItem MappingTable(const char* name, const QString& caption, const QString& notice, MT table,
                          const Condition& visible) const;
    MenuItem ShopTable(const char* name, const QString& caption, const QString& notice, ST table,
                       const Condition& visible) const;

    // The order of these members matters, because each is initialised from those above it: the
    // desk comes from the window, the context from the desk, and `hasAdminMenu` copies `inCharge`.
    // Moving one above what it uses would read something not yet initialised.
    TfrmMain& window;
    JobDesk& desk = window.Desk();
    const Context& context = desk.context;
    // The conditions capture the context or the desk under a new name. Naming a member inside a
    // lambda would capture `this`, which is gone once the menus are built.
    const Condition hasRole = [&c = context] { return c.roles.HasRole(); };
    const Condition inCharge = [&c = context] { return c.roles.adminMode || c.roles.managerMode; };
    const Condition hasRows = [&d = desk] { return d.list.HasRows(); };
    const Condition notVirtual = Not(context.folders.virtualInstall);
    /// Location 2501 gets the Admin menu without a role, but of the catalogue at most the material table.
    const Condition hasAdminMenu =
        inCharge || Condition([&c = context] { return HasFlagFile(c.folders, FlagFile::Location2501); });
    const Condition mayEditMaterial = [&c = context] { return HasFlagFile(c.folders, FlagFile::MatlEdit); };
};

// The layout is recorded before the export, so that the present state of the window can be part of
// what is written.
void ExportPreferencesOf(TfrmMain& window) {
    window.RecordLayout();
    ExportPreferences(window.Desk().context);
}

// The layout is recorded before the import; recorded after it, the present layout could replace
// what has just been read. The colours, the job list and the role-dependent items are then brought
// up to date, since they were set up from the earlier preferences.
void ImportPreferencesInto(TfrmMain& window) {
    window.RecordLayout();
    ImportPreferences(window.Desk().context);
    ApplyColorScheme(window.Desk().context);
    window.Jobs().ApplyPreferences();
    window.ApplyRoleVisibility();
}

// `ApplyPreferences` sorts the rows again from the stored order, besides showing or hiding the
// backup columns. Recording the layout first keeps a sort that the user has just made in the grid.
void ToggleBackupColumns(TfrmMain& window) {
    window.RecordLayout();
    window.Jobs().ApplyPreferences();
}

// Written out instead of using `Printing`, because the pending printer check has to be called off
// once `Open` has returned.
void EditLabelDefaultsFrom(TfrmMain& window) {
    const Context& context = window.Desk().context;
    window.StartPdfTimer();
    context.windows.Open(EditLabelDefaults{});
    context.flags.printerCheckPending = false;
}

// Does nothing when automatic checks are off or an update is not possible, so the menu items can
// call it after a change in either direction.
void CheckIfAutomatic(TfrmMain& window) {
    const Context& context = window.Desk().context;
    if (!context.preferences.autoVersioncheck || !window.Updates().IsPossible())
        return;
    // Keeps the notice up until the check has returned.
    const ProgressScope notice(context.progress, "Checking updates");
    window.CheckForUpdates();
}

// clang-format off
MenuItems Menus::File() const {
    // The functions below capture `w` and `d` by reference. Both are references themselves, so the
    // captures lead to the window and the desk, and stay good after this method returns.
    TfrmMain& w = window;
    JobDesk& d = desk;
    const Condition isPrimary = [&w] { return w.Schedules().IsPrimary(); };
    const Condition hasBackupFolder = [&d] { return HasBackupFolder(d.context.preferences.backup); };
    // Entries without field names give the name, the caption, the command, when it is shown and
    // when it is enabled; `{}` in fourth place sets no condition on showing. An entry that is only
    // `{}` separates groups. Transfer takes the job under the cursor, while backup takes the
    // selected jobs, or the one under the cursor if none is highlighted. The nightly items are
    // greyed, not hidden, unless `isPrimary` holds. Exit calls the window directly instead of
    // going through `Run`.
    return {
        {"mnuFileCustomerSelection", "Customer Selection", Do(&TfrmMain::ChangeCustomer), Offered<ChooseCustomer>()},
        {"mnuFileCustomerExport", "Customer Export", Do(ExportCustomers)},
        {"mnuFileCustomerImport", "Customer Import", Do(ImportCustomers)},
        {"mnuFilePreferencesExport", "Preferences Export", Do([&w] { ExportPreferencesOf(w); })},
        {"mnuFilePreferencesImport", "Preferences Import", Do([&w] { ImportPreferencesInto(w); })},
        {},
        {"mnuFileCopyToAnotherFolder", "Copy highlighted job to another folder", Do(CopyJobToAnotherFolder), {}, hasRows},
        {"mnuFileCopy", "Copy highlighted job to a new name", Do(CopyJob), {}, hasRows},
        {"mnuFileRename", "Rename highlighted job File Name", Do(RenameJob), {}, hasRows},
        {"mnuFileMoveToCustomer", "Move highlighted job to another customer", Do(MoveJobToCustomer),
         Offered<ChooseJobCustomer>(), hasRows},
        {"mnuFileTransfer", "Transfer highlighted job to another user's InBox",
         Do([&d] { TransferJob(d, d.list.Current().fileID); }), {}, hasRows},
        {"mnuFileCompact", "Repair highlighted job", Do(RepairJob), {}, hasRows},
        {"mnuFileRepairFiles", "Repair Files and Customers database", Do(RepairFilesDatabase)},
        {},
        {"mnuFileChangeStoredFoldernames", "Change stored Folder names", Do(ChangeStoredFolderNames), {}, hasRows},
        {"mnuFileIncludeExistingJobFiles", "Include existing .JOB files into list from specified folder",
         Do(IncludeExistingJobFiles)},
        {"mnuFileBackupFolders", "Backup Folders for jobs", Do(ShowBackupFolders)},
        {"mnuFileBackupJob", "Backup highlighted job(s)",
         Do([&w, &d] { BackupSelectedJobs(d, w.Jobs().CollectSelectedFileIDs()); }), {}, hasRows && hasBackupFolder},
        ToggleItem("mnuFileShowBackupdata", "Show Backup results in table", context.preferences.backup.showBackupdata,
                   [&w] { ToggleBackupColumns(w); }),
        {"mnuFileNightlyZIP", "Nightly ZIP backup", Do([&w] { w.Schedules().EditNightly(); }),
         hasRole && notVirtual, isPrimary},
        {"mnuFileNightlyZipLoc", "Nightly ZIP backup by Locations", Do([&w] { w.Schedules().EditLocations(); }),
         [&w] { return w.Schedules().OffersLocations(); }, isPrimary},
        {},
        {"mnuFileExit", "E&xit", [&w] { w.Exit(); }},
    };
}

// With one of these ticked, the matching item for choosing the location by hand disappears from
// the Options menu, which tests the same flags with `Not`.
MenuItem Menus::FolderLocations() const {
    OutsideDatabases& outside = context.outside;
    // Each of the four items gets a copy of this action, so the locations are opened again after a
    // switch and do not stay as the old setting left them.
    const Action reopen = Do([&d = desk] { OpenLocations(d.db); });
    return {.name = "mnuOptionsFolderlocations", .caption = "Folder locations determined by Halvorsen",
            .visible = hasRole,
            .items = {ToggleItem("mnuLocationsZazAdizi", "ZazAdizi", outside.folderLocationsZazAdizi, reopen),
                      ToggleItem("mnuLocationsRezUre", "RezUre", outside.folderLocationsRezUre, reopen),
                      ToggleItem("mnuLocationsVelmost", "Velmost", outside.folderLocationsVelmost, reopen),
                      ToggleItem("mnuLocationsXLS", "XLS", outside.folderLocationsXLS, reopen)}};
}

MenuItems Menus::Options() const {
    using enum LocationColumns;
    TfrmMain& w = window;
    JobDesk& d = desk;
    const Context& c = context;
    const OutsideDatabases& outside = c.outside;
    // For settings that belong to one computer: the user needs a role, and the program must not be
    // run from a shared place.
    const Condition ownComputer = hasRole && Not(c.folders.sharedExe);
    // Looks for the flag file, whereas `notVirtual` reads `virtualInstall` from the folders, so
    // the two can differ. The last item of this menu takes its tick from this condition and sets
    // the opposite when chosen.
    const Condition isVirtualized = [&c] { return HasFlagFile(c.folders, FlagFile::Virtual); };
    const Condition canUpdate = [&w] { return w.Updates().IsPossible(); };
    MenuItem automatic = ToggleItem("mnuOptionsAutomaticVersionchecking", "Automatic Version checking over the Internet",
                                    c.preferences.autoVersioncheck, Do([&w] { CheckIfAutomatic(w); }));
    // Set after the item is made, because the call of `ToggleItem` above carries no condition for
    // showing it.
    automatic.visible = Not(c.folders.sharedExe);
    // Offered while the site could not be read; choosing it tries again, as the item above does.
    const auto ticked = std::make_shared<bool>(false);
    const MenuItem newBrowserWindow{.name = "mnuOptionsUseNewIEWindow",
                                    .caption = "Use New IE Window when doing version checks",
                                    .run = [ticked, check = Do([&w] { CheckIfAutomatic(w); })] {
                                        *ticked = !*ticked;
                                        // Runs whether the tick was just set or cleared.
                                        // `CheckIfAutomatic` returns at once if automatic checks
                                        // are off.
                                        check();
                                    },
                                    .visible = Not(c.folders.sharedExe) && Not(c.preferences.ftpUpdateck),
                                    .checked = [ticked] { return *ticked; }};
    // Items whose text can change give `captionNow` in place of a fixed caption. An ampersand in
    // the user's name is doubled because Qt takes a single one as the mark of a shortcut key: "A &
    // B" has to be passed as "A && B". Screen scaling stays on offer while it is switched on, even
    // without its flag file, so that it can still be switched off. The location items appear only
    // while the matching folder is not determined centrally.
    return {
        automatic,
        newBrowserWindow,
        ToggleItem("mnuOptionsLocalCopy", "Allow network jobs to work in local folder", c.preferences.localCopyEnabled),
        ToggleItem("mnuOptionsFileDescIsProjectName", "Always use Project Name as File Description",
                   c.preferences.fileDescIsProjectName),
        {.name = "mnuOptionsScaleScreens",
         .run = Do([&c] { ToggleScaleScreens(c); ApplyColorScheme(c); }),
         .visible = [&c] { return c.preferences.scaleScreensOn || HasFlagFile(c.folders, FlagFile::ScreenScale); },
         .checked = Is(c.preferences.scaleScreensOn),
         .captionNow = [&c] { return ScaleScreensCaption(c); }},
        {},
        {.name = "mnuOptionsChangeusername", .run = Do(ChangeUserName), .visible = hasRole,
         .captionNow = [&c] { return UserNameCaption(c.preferences.userName).replace("&", "&&"); }},
        FolderLocations(),
        {"mnuOptionsListingDefaults", "Listing Defaults", Opening(EditListingDefaults{}), Offered<EditListingDefaults>()},
        {"mnuOptionsReportOptions", "Report Options", Opening(EditReportOptions{}), Offered<EditReportOptions>()},
        {"mnuOptionsLabelsandTalliesDefaultSettings", "Labels and Tallys Default Settings",
         Do([&w] { EditLabelDefaultsFrom(w); }), Offered<EditLabelDefaults>()},
        {"mnuOptionsJobFolderdefault", "New Jobs folder", Do([&c, &d] { ChooseNewJobsFolder(c, d.list); }),
         Not(outside.folderLocationsJobs)},
        {"mnuOptionsOptFolder", "OPT files folder", Do(ChooseOptFolder), hasRole},
        Locations("mnuOptionsZazAdiziFolderdefault", "Job Schedule Database location", ZazAdiziFolders,
                  hasRole && Not(outside.folderLocationsZazAdizi)),
        Locations("mnuOptionsVelmostFolder", "Velmost Database location", VelmostFolders,
                  hasRole && Is(c.roles.velmostAllowed) && Not(outside.folderLocationsVelmost)),
        Locations("mnuOptionsRezUreFolder", "RezUre Database location", RezUreFolders,
                  hasRole && Is(c.roles.rezUreAllowed) && Not(outside.folderLocationsRezUre)),
        Locations("mnuOptionsTransfertoSpreadsheetParameters", "Transfer to Spreadsheet Folders && Parameters ",
                  XLSParameters, inCharge && Not(outside.folderLocationsXLS)),
        {"mnuOptionsNetworkName", "Network name for ZazAdizi && RezUre", Do(AskNetworkName), ownComputer},
        {"mnuOptionsNetworknameforZazAdiziviacurrentFile", "Network name for ZazAdizi  && RezUre via current File",
         Do([&c, &d] { AskNetworkNameViaFile(c, d.list.Current().Path()); }), ownComputer, hasRows},
        {"mnuOptionsEmail", "Email defaults", Do(&TfrmMain::EditEmailDefaults)},
        {"mnuOptionsTenKey", "Ten Key Customizing", Do([&c] {
             // The message is posted after `Open` has returned, so whoever receives it can read
             // the codes as the editor left them. It is posted without asking whether anything was
             // changed.
             c.windows.Open(EditTenKeyCodes{});
             c.mainWindow.Post(MainMessage::TenKeyChanged);
         }),
         Offered<EditTenKeyCodes>()},
        {"mnuOptionsLanguageImportExport", "Language Import/Export", Opening(ExchangeLanguageFiles{}),
         Condition([&c] { return HasFlagFile(c.folders, FlagFile::LangDict); }) && Not(c.folders.virtualInstall) &&
             Offered<ExchangeLanguageFiles>()},
        {"mnuOptionsRebuildFileDatabase", "Rebuild File/Customer database on next update",
         Do([&d] { RequestFilesRebuild(d.db); }), notVirtual},
        {"mnuOptionsInstalllOfficial", "Install official version of program from web site",
         Do([&w] { w.Updates().InstallOfficialProgram(); }), canUpdate},
        {"mnuOptionsMatlMdb", "Install official version of material database",
         Do([&w] { w.Updates().InstallOfficialMaterial(); }), canUpdate},
        {.name = "mnuOptionsHLF", .caption = "HLF import options", .enabled = Not(c.flags.translationEditorOpen),
         .items = {{"mnuOptionsHTJSelectHTJfile", "Select HTJ file",
                    Do([&c] { ChooseTranslationFile(c, ImportMode::HTJselect); })},
                   {.name = "mnuOptionsHTJEditHTJfile", .run = Opening(EditHtjFile{}),
                    .visible = Offered<EditHtjFile>(),
                    .captionNow = [&c] { return "Edit " + c.folders.htjFileName + " file"; }}}},
        {.name = "mnuOptionsTYL", .caption = "TYL import options", .enabled = Not(c.flags.translationEditorOpen),
         .items = {{"mnuOptionsTYLSelectSTJfile", "Select STJ file",
                    Do([&c] { ChooseTranslationFile(c, ImportMode::STJselect); })},
                   {.name = "mnuOptionsTYLEditSTJfile", .run = Opening(EditStjFile{}),
                    .visible = Offered<EditStjFile>(), .enabled = Not(c.flags.translationEditorOpen),
                    .captionNow = [&c] { return "Edit " + c.folders.stjFileName + " file"; }}}},
        {},
        {.name = "mnuOptionsAdmin", .caption = "Admin", .run = ChangingRights(ToggleAdminMode),
         .checked = Is(c.roles.adminMode)},
        {.name = "mnuOptionsManager", .caption = "Manager", .run = ChangingRights(ToggleManagerMode),
         .checked = Is(c.roles.managerMode)},
        {.name = "mnuOptionsVirtualized", .caption = c.program.appTitle + " is running in a Virtualized Environment",
         .run = ChangingRights([isVirtualized](const Context& changed) { SetVirtualized(changed, !isVirtualized()); }),
         .visible = Is(c.roles.adminMode), .checked = isVirtualized},
    };
}

// The heading shows if at least one of its two windows is offered, so the menu never opens empty.
// `korvel::` is needed because this method hides the request of the same name.
MenuItem Menus::PrintMaterial() const {
    return {.name = "lblPrintMatl",
            .caption = "&Print Matl",
            .visible = [material = Offered<korvel::PrintMaterial>(), hangers = Offered<PrintHangers>()] {
                // Both operands are plain truth values here, so this is the built-in operator and
                // not the one defined above for conditions.
                return material() || hangers();
            },
            .items = {{"mnuPrintmatlMaterial", "Material", Opening(korvel::PrintMaterial{.afresh = true}),
                       Offered<korvel::PrintMaterial>()},
                      {"mnuPrintmatlHangers", "Hangers", Printing(PrintHangers{}), Offered<PrintHangers>()}}};
}

MenuItems Menus::Help() const {
    // Wrapped in `ChangingRights` below, since flag files take part in deciding which items are
    // shown, for example the Admin menu and Edit Matl.
    const auto enterFlagCode = [&w = window](const Context& c) {
        // The code is asked for first, whatever the preferences say. The schedule by locations is
        // armed only if the code entered was the one for `ZipBackup` and that backup is switched
        // on.
        if (EnterFlagCode(c) == FlagFile::ZipBackup && c.preferences.backup.zipLocBackupEnabled)
            w.Schedules().ArmLocations();
    };
    // The web items pass strings that belong to the context's site settings, as `WebPage`
    // requires. The admin help is shown only to those in charge. Installing the latest version is
    // hidden without a version checker, and About runs without going through `Run`.
    return {
        HelpPage("mnuHelpContents", "Help Contents", "Welcome.htm"),
        HelpPage("mnuHelpAdminHelpContents", "Admin Help Contents", "Overview.htm", inCharge),
        HelpPage("mnuHelpTechSupport", "Technical Support", "Support.htm"),
        WebPage("mnuHelpWebSite", "Web Site", context.site.webSite),
        WebPage("mnuHelpHalvorsenVeze", "Halvorsen Locations", context.site.locationsWebPage),
        {"mnuHelpInstalllatestversion", "Install latest version", Do([&w = window] { w.Updates().InstallLatestVersion(); }),
         [&w = window] { return w.Updates().HasVersionChecker(); }},
        {"mnuHelpCode", "Flag Code", ChangingRights(enterFlagCode)},
        {"mnuHelpAbout", "About", [&c = context] { ShowSplashOverActive(c); }},
    };
}

MenuItem Menus::Admin() const {
    const Context& c = context;
    // The flag lets others adjust the rates, but Location 2501 keeps them from anybody not in charge.
    const Condition mayAdjustBurden = [&c, inCharge = inCharge] {
        // Admin mode is enough by itself. A manager also needs the `BurdenAdj` flag; with it the
        // item shows even where `Location2501` is set, because `inCharge()` is asked first. Where
        // both flags are set, somebody who is not in charge is refused.
        return c.roles.adminMode || (HasFlagFile(c.folders, FlagFile::BurdenAdj) &&
                                     (inCharge() || !HasFlagFile(c.folders, FlagFile::Location2501)));
    };
    // Handed to `SharedTable` in place of a plain warning. That runs it just before the window is
    // opened, so the timer is started without a separate kind of item.
    const auto withPrinterCheck = [&w = window](const Context& context) {
        w.StartPdfTimer();
        WarnOfTemporaryChange(context);
    };
    // The heading also shows for Location 2501 without a role, under the caption "2501". Entries
    // meant for those in charge therefore repeat `inCharge` themselves; leaving it out would offer
    // them to that location too. The ones open to it carry `hasAdminMenu`, such as the folders and
    // the zip codes. The separator with a `visible` condition goes when the entries around it do,
    // so no stray line is left.
    return {
        .name = "lblAdmin",
        .visible = hasAdminMenu,
        .captionNow = [inCharge = inCharge] { return inCharge() ? "&Admin" : "2501"; },
        .items = {
            {.name = "mnuAdminGeneralTables", .caption = "General Tables", .items = {
                MaterialAssignment(inCharge || mayEditMaterial),
                {"mnuAdminPipeSelection", "Pipe Selection Assignment", Opening(EditPipeSelection{}),
                 inCharge && Offered<EditPipeSelection>()},
                ReferenceTable("mnuAdminColorSelection", "Color Selection Assignment", RT::Colors, inCharge),
                ReferenceTable("mnuAdminEndOp", "EndOp Assignment", RT::EndOps, inCharge),
                ReferenceTable("mnuAdminOperations", "Operations Assignment", RT::Operations, inCharge),
                ReferenceTable("mnuAdminOrientation", "Orientation Assignment", RT::Orientation, inCharge),
                ReferenceTable("mnuAdminCombinedOrientation", "Combined Orientation Assignment",
                               RT::CombinedOrientation, inCharge),
                ReferenceTable("mnuAdminSynonyms", "Synonyms", RT::Synonyms, inCharge),
                ReferenceTable("mnuAdminTakeoutsAssignment", "Takeouts Assignment", RT::Takeouts, inCharge),
                ReferenceTable("mnuAdminHangerAssemblyTakeoutsAssignment", "Hanger Assembly Takeouts Assignment",
                               RT::HangerTakeouts, inCharge),
                ReferenceTable("mnuAdminMechTHoleSizes", "Mech T Hole Sizes", RT::MechTHoles, inCharge),
                {"mnuAdminTechSpecURLAssignment", "Technical Specification URL Assignment",
                 Do([&c = context] {
                     // Declared first, so the notice is up during the warning and goes only when
                     // the command ends.
                     const ProgressScope opening(c.progress, "Opening Tech data");
                     WarnOfTemporaryChange(c);
                     c.windows.Open(EditTechSpecLinks{});
                 }),
                 inCharge && Offered<EditTechSpecLinks>()},
                {"mnuAdminLanguageDictionary", "Language Dictionary", Opening(EditLanguageDictionary{}),
                 inCharge && Offered<EditLanguageDictionary>()},
                Warned("mnuAdminCustomerOptions", "Customer Options", EditCustomerOptions{}, inCharge)}},
            Warned("mnuAdminDefaults", "System Defaults", EditSystemDefaults{}, inCharge),
            {.visible = inCharge},
            {.name = "mnuAdminLocationTables", .caption = "Location Tables", .items = {
                SharedTable("mnuAdminBranches", "Branches Assignment", EditBranches{}, WarnOfTemporaryChange, inCharge),
                SharedTable("mnuAdminBranchAvailability", "Branch Availability", EditBranchAvailability{},
                            WarnOfAvailabilityChange, inCharge, "Opening Availability"),
                {"mnuAdminBurden", "Burden (Absorption rate)",
                 Do([&w = window, &c = context] {
                     // The timer is started after the warning, directly before the window is
                     // opened, so the time spent on reading the warning does not count.
                     const ProgressScope opening(c.progress, "Opening Burden data");
                     WarnOfTemporaryChange(c);
                     w.StartPdfTimer();
                     c.windows.Open(EditBurdenRates{});
                 }),
                 mayAdjustBurden && Offered<EditBurdenRates>()},
                SharedTable("mnuAdminAlternativeBrennicPartNumbers", "Alternative Brennic Part Numbers",
                            EditAlternateBrennic{}, withPrinterCheck, hasAdminMenu),
                SharedTable("mnuAdminFolders", "Folders", EditLocations{LocationColumns::CatalogueFolders}, nullptr, hasAdminMenu),
                SharedTable("mnuAdminLocationFolders", "Location Folders", EditLocationFolders{}, nullptr, hasAdminMenu),
                BranchTable("mnuAdminPipeBranchAvailability", "Pipe Branch Availability (Set on INV import)",
                            "Opening Pipe data", BT::PipeAvailability, inCharge),
                BranchTable("mnuAdminSecondaryPipeCode", "Secondary Pipe Code", "Opening Pipe data", BT::PipeSecondary,
                            inCharge),
                BranchTable("mnuAdminWeldOutlet", "Weld Outlet Assignment", "Opening Outlet data", BT::WeldOutlets,
                            inCharge),
                BranchTable("mnuAdminTenKeyKind", "Ten Key Kind Branch Availability", "Opening Tenkey data",
                            BT::TenKeyKinds, inCharge),
                {"mnuAdminMappedItems", "Mapped Items",
                 Do([&c = context] {
                     // Written out here because this request takes no table and so fits none of
                     // the helpers for tables; the order of the steps is that of `MappingTable`.
                     const ProgressScope opening(c.progress, "Opening Mapped data");
                     WarnOfTemporaryChange(c);
                     c.windows.Open(EditMappedItems{});
                 }),
                 inCharge && Offered<EditMappedItems>()},
                ShopTable("mnuAdminFabPiecesperHourAssignment", "Fab Operations per Hour Assignment",
                          "Opening Operations", ST::PiecesPerHour, inCharge),
                ShopTable("mnuAdminBinLoc", "Bin Location Assignment", "Opening Bin data", ST::BinLocations, inCharge),
                MappingTable("mnuAdminAbbrAlt", "Abbr Mapping", "Opening Abbr data", MT::AbbrAlt, inCharge),
                MappingTable("mnuAdminMappedWeldOutlet", "Mapped Weld Outlets", "Opening Outlet data",
                             MT::MappedWeldOutlets, inCharge),
                ShopTable("mnuAdminLaborCosts", "Labor Prices", "Opening Labor data", ST::LabourCosts, inCharge),
                MappingTable("mnuAdminPartnoAlt", "Alternative Merrow Part Numbers", "Opening Merrow data",
                             MT::PartnoAlt, inCharge)}},
            {.name = "mnuAdminExternalFiles", .caption = "External Files", .items = {
                {"mnuAdminEditKVDB", "Edit KVDB conversion table (RirEdi)", Opening(EditKvdbTable{}),
                 inCharge && Offered<EditKvdbTable>()},
                SharedTable("mnuAdminEditHTJmastertable", "Edit HTJ master table (HydraList)", EditHtjMaster{}, nullptr,
                            inCharge),
                ImportTable(SharedTable("mnuAdminEditSTJconversiontable", "Edit STJ conversion table (SprinkCad)",
                                        EditStjTable{}, nullptr, inCharge)),
                ImportTable(SharedTable("mnuAdminEditDATconversiontable", "Edit DTJ conversion table (DAT files)",
                                        EditDtjTable{}, nullptr, inCharge)),
                SharedTable("mnuAdminZipCode", "Edit ZipCode table", EditZipCodes{}, WarnOfTemporaryChange, hasAdminMenu)}},
            {},
            {"mnuAdminPopulateXLSwithBrennicSelect", "Populate XLS with Korvel-Brennic Labor codes from Merrow",
             Opening(ImportErpWorkbook{.mode = "Populate"}), inCharge && Offered<ImportErpWorkbook>()},
            {"mnuAdminPopulateXLSwithLaborBrennicvalues", "Populate XLS with Korvel-Brennic Labor codes and Labor Times",
             Opening(ExportBrennicLabor{}), inCharge && Offered<ExportBrennicLabor>()},
            {"mnuAdminPopulateXLSwithLaborUnits", "Populate XLS with Labor Unit Costs", Opening(ExportLaborUnits{}),
             inCharge && Offered<ExportLaborUnits>()},
            {},
            {"mnuAdminOpenAnyMDBfile", "Open any MDB file", Do(&TfrmMain::OpenAnyDatabase), inCharge},
            {"mnuAdminOpenAnyTXTfile", "Open any log or txt file", Do(OpenAnyTextFile)},
            {.name = "mnuAdminStartlogging", .caption = "Start logging", .run = Do(ToggleTimeLog),
             .checked = Is(c.timeLogs.userTimeLogOn)},
            HelpPage("mnuAdminAdminHelp", "Admin Help", "Overview.htm", inCharge),
        }};
}

/// Users without the administrator's rights are told that an update undoes their edits; the end operations and
/// operations are theirs to keep, and a manager may keep an orientation file of his own.
MenuItem Menus::ReferenceTable(const char* name, const QString& caption, RT table, const Condition& visible) const {
    // The table is captured by value, so each item keeps its own. The cases below choose at most
    // one message, and the roles are read at the click, not when the menu is built.
    const auto open = [&c = context, table] {
        // This branch is empty on purpose: an administrator gets no message for any table, and
        // nobody gets one for the end operations or the operations.
        if (c.roles.adminMode || table == RT::EndOps || table == RT::Operations) {
        } else if (table != RT::Orientation) {
            // Reached by those without admin mode, managers included, for the remaining tables
            // except the orientation. A manager who opens `RT::Colors` ends up here.
            WarnOfTemporaryChange(c);
        } else if (c.roles.managerMode && FileExists(c.folders.userDataFolder + "Orientation.mdb")) {
            // Needs both manager mode and an Orientation.mdb in the user's data folder. A manager
            // without that file falls through to the message below.
            ShowInfo(c.prompts,
                     "Be aware that Managers adjust their own Orientation data.\r\nChanges to this table will not be "
                     "undone upon an application setup installation unless you delete your " +
                         c.folders.dataFolder + "Orientation.mdb file first.",
                     "SPECIAL FILE");
        } else {
            ShowInfo(c.prompts,
                     "Be aware that this is an Admin feature only.\r\nAny changes to this table will be undone upon "
                     "your next application Setup.",
                     "TEMPORARY CHANGE");
        }
        // Reached from each of the branches: the messages inform the user but do not keep the
        // table from opening.
        c.windows.Open(EditReferenceTable{table});
    };
    return {name, caption, Do(open), visible && Offered<EditReferenceTable>()};
}

/// A fresh window each time; the secondary codes warn nobody.
MenuItem Menus::BranchTable(const char* name, const QString& caption, const QString& notice, BT table,
                            const Condition& visible) const {
    // The warning comes before the notice, so the notice is not up while the user reads. `notice`
    // is captured by value because the parameter does not outlive this call.
    const auto open = [&c = context, table, notice] {
        if (table != BT::PipeSecondary)
            WarnOfTemporaryChange(c);
        const ProgressScope opening(c.progress, notice);
        c.windows.Open(EditBranchTable{table});
    };
    return {name, caption, Do(open), visible && Offered<EditBranchTable>()};
}

MenuItem Menus::MappingTable(const char* name, const QString& caption, const QString& notice, MT table,
                             const Condition& visible) const {
    // Here the notice comes first and stays up during the warning, the other way round from
    // `BranchTable`. No table is exempt from the warning.
    const auto open = [&c = context, table, notice] {
        const ProgressScope opening(c.progress, notice);
        WarnOfTemporaryChange(c);
        c.windows.Open(EditMappingTable{table});
    };
    return {name, caption, Do(open), visible && Offered<EditMappingTable>()};
}

MenuItem Menus::ShopTable(const char* name, const QString& caption, const QString& notice, ST table,
                          const Condition& visible) const {
    // The window is captured besides the context because the timer belongs to it.
    const auto open = [&w = window, &c = context, table, notice] {
        const ProgressScope opening(c.progress, notice);
        WarnOfTemporaryChange(c);
        // The rates and the prices print reports; the bin locations print none.
        if (table != ST::BinLocations)
            w.StartPdfTimer();
        c.windows.Open(EditShopTable{table});
    };
    return {name, caption, Do(open), visible && Offered<EditShopTable>()};
}

/// Edits are stored for everyone, but only an administrator's raise the data version.
Action Menus::OpenMaterialCatalogue() const {
    // Shared by the Admin menu and the Edit Matl item, so both give the same warning. The role is
    // read at each click, so switching to admin mode silences the message without building the
    // menu again.
    return Do([&c = context] {
        if (!c.roles.adminMode)
            ShowInfo(c.prompts, "Editing made to this data will be lost upon the next update from the server",
                     "Warning");
        c.windows.Open(EditMaterialCatalogue{});
    });
}

// The Admin menu passes `inCharge || mayEditMaterial`. A user at Location 2501 without a role
// therefore sees this item only if the `MatlEdit` flag is set as well.
MenuItem Menus::MaterialAssignment(const Condition& visible) const {
    return {"mnuAdminMaterialAssignment", "Material Assignment", OpenMaterialCatalogue(),
            visible && Offered<EditMaterialCatalogue>()};
}

/// A branch user whom the flag lets edit the catalogue, and who has no Admin menu, goes to it in one click.
MenuItem Menus::EditMaterial() const {
    // Since `hasAdminMenu` is negated here and shows the Admin menu there, the two headings never
    // appear together. A branch user with the `MatlEdit` flag who switches to manager mode loses
    // this item and finds the table under Admin instead.
    const Condition branchUser = Is(context.roles.branchUserMode);
    return {"lblEditMatl", "Edit Matl", OpenMaterialCatalogue(),
            branchUser && mayEditMaterial && Condition(std::not_fn(hasAdminMenu)) && Offered<EditMaterialCatalogue>()};
}

MenuItems Menus::FileList() const {
    // Holds with one row highlighted, and also with none, when the command is aimed at the row
    // under the cursor. Rename and copy are stricter here than in the File menu, where having rows
    // is enough.
    const Condition oneJob = hasRows && Condition([&w = window] { return !w.Jobs().Control().Selection().IsSeveral(); });
    // Deleting and defining as fresh ask only for rows, so they stay enabled while several jobs
    // are highlighted. The latter is also hidden from users without a role.
    return {
        {"PopUpFilesEditDescription", "Edit Description", Do(&TfrmMain::EditDescription), {}, oneJob},
        {"PopUpFilesSelect", "Select for Listing", Do(&TfrmMain::SelectCurrentJob), {}, oneJob},
        {"PopUpFilesDelete", "Delete from table", Do(&TfrmMain::DeleteSelectedJobs), {}, hasRows},
        {"PopUpFilesRename", "Rename File", Do(RenameJob), {}, oneJob},
        {"PopUpFilesCopy", "Copy File", Do(CopyJob), {}, oneJob},
        {"PopUpFilesDefineFreshMepjob", "Define as Fresh Vad job", Do(DefineFreshCadJob), hasRole, hasRows},
    };
}
// clang-format on

}  // namespace

// `menus` is destroyed on return, while the items live on. That works because their functions hold
// the window, the desk, the context or copies of conditions, and nothing inside `menus`; a new
// item has to keep to this.
MenuItems MainMenus(TfrmMain& window) {
    const Menus menus(window);
    return {{.name = "lblFile", .caption = "&File", .items = menus.File()},
            {.name = "lblOptions", .caption = "&Options", .items = menus.Options()},
            {.name = "lblHelp", .caption = "&Help", .items = menus.Help()},
            menus.Admin(),
            menus.EditMaterial(),
            menus.PrintMaterial()};
}

// The `Menus` made here is gone by the end of the statement, so the same rule applies to the items
// of the popup menu.
MenuItems FileListMenu(TfrmMain& window) {
    return Menus(window).FileList();
}

}  // namespace korvel
