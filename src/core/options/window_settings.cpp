#include "core/options/window_settings.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/listing_options.h"
#include "core/options/report_settings.h"
#include "core/options/window_option_tables.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/role_commands.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"
#include "platform/system/system_info.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kMailPassword[] = "EmailSMTPAuthPassword";

struct SqlPassword {
    const char* name;
    OutsideDbLocation OutsideDatabases::*location;
};

constexpr SqlPassword kSqlPasswords[] = {
    {"ZazAdiziSQLPassword", &OutsideDatabases::schedulerLocation},
    {"VelmostSQLPassword", &OutsideDatabases::velmostLocation},
    {"RezUreSQLPassword", &OutsideDatabases::rezUreLocation},
};

struct CurrentId {
    const char* name;
    int CurrentCustomer::*id;
};

constexpr CurrentId kCurrentIds[] = {{"CustID", &CurrentCustomer::currentCustID},
                                     {"FileID", &CurrentCustomer::currentFileID}};

void ResetToDefaults(const Context& context, const SectionStore& store) {
    const Preferences previous = std::exchange(context.preferences, {});
    Preferences& preferences = context.preferences;
    preferences.placement = previous.placement;
    preferences.fileOrder = previous.fileOrder;
    preferences.useLabelDefaults = previous.useLabelDefaults;
    preferences.showWeldSketch = previous.showWeldSketch;
    preferences.email.smtpAuthPassword = previous.email.smtpAuthPassword;
    preferences.backup.zipBackupFolderPath = context.folders.dataFolder;
    preferences.backup.zipBackupSourcePath = store.ReadString(kSettingsSection, "BackupFolderPath1");
    preferences.backup.zipBackupSuffixName = ComputerName();

    ResetChosenFolders(context.folders);
    OutsideDatabases& outside = context.outside;
    outside = {.menPerAreaFolder = outside.menPerAreaFolder,
               .schedOutletsGroupsShow = outside.schedOutletsGroupsShow,
               .zazAdiziWhse = outside.zazAdiziWhse,
               .velmostWhse = outside.velmostWhse,
               .rezUreWhse = outside.rezUreWhse};
    context.listing.showsizesfor10key = true;
    context.report.warnDefaultPrinter = true;
    context.output.outputSpanish = false;
}

/// Each data location has a file list of its own, and so remembers its own customer.
void ReadCurrentIds(const Context& context, const SectionStore& store) {
    for (const auto& [name, id] : kCurrentIds) {
        const int here = store.ReadInteger(kSettingsSection, context.folders.userDataFolder + name, -1);
        context.customer.*id = here >= 0 ? here : store.ReadInteger(kSettingsSection, name);
    }
}

void WriteCurrentIds(const Context& context, SectionStore& store) {
    for (const QString& prefix : {context.folders.userDataFolder, QString()}) {
        for (const auto& [name, id] : kCurrentIds)
            store.WriteInteger(kSettingsSection, prefix + name, context.customer.*id);
    }
}

void SettleFolders(const Context& context) {
    Folders& folders = context.folders;
    OutsideDatabases& outside = context.outside;
    for (QString* folder : {&folders.jobsFolder, &folders.optFolder, &folders.abbrAltFolder, &folders.xlsFolder,
                            &folders.htjFolder, &folders.stjFolder, &outside.schedulerLocation.folder,
                            &outside.velmostLocation.folder, &outside.rezUreDefaultFolder})
        *folder = IncludeTrailingBackslash(*folder);
    // Nobody may write into the program folder of a shared installation.
    if (folders.optFolder.isEmpty() ||
        (folders.sharedExe && folders.optFolder.compare(folders.exeFolder, Qt::CaseInsensitive) == 0))
        folders.optFolder = folders.userDataFolder;
    outside.schedulerAssignmentChanged = context.roles.HasRole() && !outside.schedulerLocation.folder.isEmpty();
    // One that cannot be made is reported when the customer is applied.
    MakeFolder(folders.jobsFolder);
}

void SettlePreferences(const Context& context) {
    BackupPreferences& backup = context.preferences.backup;
    for (QString* time : {&backup.zipBackupTime, &backup.zipLocBackupTime}) {
        if (time->isEmpty())
            *time = BackupPreferences().zipBackupTime;
    }
    backup.isTrayIcon &= backup.zipBackupEnabled;

    EmailPreferences& email = context.preferences.email;
    if (context.roles.managerMode || context.roles.branchUserMode)
        email.smtpUseCustom &= email.smtpUseCustomHalv;
}

StoredForms ReadCommon(const Context& context, const SectionStore& store, unsigned skipped) {
    ResetToDefaults(context, store);
    StoredForms forms;
    for (const OptionTable& table : WindowOptionTables(context, forms))
        table.Read(store, skipped);
    for (const auto& [name, location] : kSqlPasswords)
        (context.outside.*location).sqlPassword = context.secrets.Reveal(store.ReadString(kSettingsSection, name));
    ReadFileOrder(store, context.preferences.fileOrder);
    SettleFolders(context);
    SettlePreferences(context);
    return forms;
}

void ReadPlacement(const Context& context) {
    MainPlacement& placement = context.preferences.placement = {};
    PlacementTable(placement).Read(context.settings);
    placement.maximized = context.settings.ReadString(kSettingsSection, "MainState") == "Max";
}

void ReadRoles(const Context& context) {
    Roles& roles = context.roles;
    roles.adminMode = roles.adminMode || context.settings.ReadBool(kSettingsSection, "KVA");
    roles.managerMode = !roles.adminMode && (roles.managerMode || context.settings.ReadBool(kSettingsSection, "KVM"));
    DetermineRights(context);
}

FractionMode FractionModeOf(const StoredForms& forms) {
    if (forms.allowQuarterLengths)
        return FractionMode::Quarter;
    if (forms.allowEighthLengths)
        return FractionMode::Eighth;
    return forms.allowSixteenthLengths ? FractionMode::Sixteenth : FractionMode::Half;
}

/// Without a key the password is better not stored at all than stored in clear.
void StoreProtected(const Context& context, const char* name, const QString& password) {
    try {
        context.settings.WriteString(kSettingsSection, name, context.secrets.Protect(password));
    } catch (const Error&) {
    }
}

/// An administrator puts the server passwords into the settings by hand, and earlier versions left theirs in clear.
void ProtectClearPasswords(const Context& context) {
    const auto protect = [&](const char* name) {
        if (const auto stored = context.settings.Find(kSettingsSection, name))
            StoreProtected(context, name, *stored);
    };
    protect(kMailPassword);
    for (const SqlPassword& password : kSqlPasswords)
        protect(password.name);
}

void Guarded(const Context& context, const std::function<void()>& read) {
    try {
        read();
    } catch (const Error&) {
        ShowInfo(context.prompts, "A problem occurred while reading the Windows Registry",
                 "Registry Repair may be needed");
    }
}

bool RunsForAnotherProgram(const Context& context) {
    return context.flags.bundlingMode || context.flags.rezUreCheckMode;
}

void WriteCommon(const Context& context, SectionStore& store) {
    MainPlacement& placement = context.preferences.placement;
    if (!placement.maximized)
        PlacementTable(placement).Write(store);
    store.WriteString(kSettingsSection, "MainState", placement.maximized ? "Max" : "Normal");
    store.WriteBool(kSettingsSection, "KVA", context.roles.adminMode);
    store.WriteBool(kSettingsSection, "KVM", context.roles.managerMode);
    WriteCurrentIds(context, store);

    StoredForms forms{.langType = context.output.outputSpanish ? 1 : 0,
                      .allowQuarterLengths = context.fractionMode == FractionMode::Quarter,
                      .allowEighthLengths = context.fractionMode == FractionMode::Eighth,
                      .allowSixteenthLengths = context.fractionMode == FractionMode::Sixteenth};
    const unsigned skipped =
        (context.roles.HasRole() ? 0U : kRoleOnly) | (context.folders.sharedExe ? kUnsharedOnly : 0U);
    for (const OptionTable& table : WindowOptionTables(context, forms))
        table.Write(store, skipped);
    WriteFileOrder(store, context.preferences.fileOrder);
}

}  // namespace

void LoadWindowSettings(const Context& context) {
    Guarded(context, [&] {
        if (!context.flags.bundlingMode)
            ReadPlacement(context);
        ReadRoles(context);
        Preferences& preferences = context.preferences;
        preferences.useLabelDefaults = true;
        preferences.showWeldSketch = !context.roles.HasRole();
        preferences.email.smtpAuthPassword =
            context.secrets.Reveal(context.settings.ReadString(kSettingsSection, kMailPassword));
        context.fractionMode = FractionModeOf(ReadCommon(context, context.settings, 0));
        // Only from this computer's own settings: a preferences file carries the row numbers of another
        // user's file list.
        ReadCurrentIds(context, context.settings);
        ProtectClearPasswords(context);
        LoadListingOptions(context);
    });
}

void SaveWindowSettings(const Context& context) {
    if (RunsForAnotherProgram(context) || context.flags.startupAbandoned)
        return;
    WriteCommon(context, context.settings);
    StoreProtected(context, kMailPassword, context.preferences.email.smtpAuthPassword);
}

void SaveCurrentIds(const Context& context) {
    WriteCurrentIds(context, context.settings);
}

void LoadIniSettings(const Context& context, const SectionStore& file) {
    Guarded(context, [&] {
        ReadCommon(context, file, kKeptInForce);
        ImportReportOptions(context, file);
    });
}

void SaveIniSettings(const Context& context, SectionStore& file) {
    if (!RunsForAnotherProgram(context))
        WriteCommon(context, file);
}

void ImportReportOptions(const Context& context, const SectionStore& file) {
    CommitReportOptions(context, ReadReportOptions(context, file));
}

}  // namespace korvel
