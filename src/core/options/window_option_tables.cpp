#include "core/options/window_option_tables.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/listing_options.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "platform/system/section_store.h"

namespace korvel {
namespace {

using Options = std::vector<Option>;

Option ReadOnly(const char* name, decltype(Option::member) member) {
    return {name, member, {}, kNotWritten};
}

Option With(unsigned traits, const char* name, decltype(Option::member) member) {
    return {name, member, {}, traits};
}

Options UserRows(Preferences& p) {
    return {
        With(kRoleOnly, "UserName", &p.userName),
        With(kRoleOnly, "NetworkName", &p.networkName),
        With(kRoleOnly, "LastFolderShowIndex", &p.lastFolderShowIndex),
        With(kKeptInForce, "UseLabelDefaults", &p.useLabelDefaults),
    };
}

Options BackupAndJobRows(Preferences& p) {
    BackupPreferences& b = p.backup;
    return {
        {"BackupFolderPath1", &b.backupFolderPath1},
        {"BackupFolderPath2", &b.backupFolderPath2},
        {"BackupEnabled1", &b.backupEnabled1},
        {"BackupEnabled2", &b.backupEnabled2},
        {"AutoBackupEnabled", &b.autoBackupEnabled},
        {"ShowBackupdata", &b.showBackupdata},
        {"AllowLocalCopy", &p.localCopyEnabled},
        {"FileDescIsProjectName", &p.fileDescIsProjectName},
        {"ZipBackupFolderPath", &b.zipBackupFolderPath},
        {"ZipBackupSourcePath", &b.zipBackupSourcePath},
        {"ZipBackupSuffixName", &b.zipBackupSuffixName},
        {"ZipBackupTime", &b.zipBackupTime},
        {"ZipLocBackupTime", &b.zipLocBackupTime},
        {"ZipBackupEnabled", &b.zipBackupEnabled},
        {"ZipLocBackupEnabled", &b.zipLocBackupEnabled},
        ReadOnly("IsTrayIcon", &b.isTrayIcon),
        {"CutSuffix", &p.cut.cutSuffix},
        {"CutDotOne", &p.cut.cutDotOne},
        {"CutDotOneIgnoreExistingDot", &p.cut.cutDotOneIgnoreExistingDot},
        {"CutDotABC", &p.cut.cutDotABC},
        {"CutSuffixFirst", &p.cut.cutSuffixFirst},
    };
}

Options ProgramRows(Preferences& p, OutsideDatabases& outside, StoredForms& forms) {
    return {
        With(kNotRead, "LangType", &forms.langType),
        {"LangTypeListing", &p.langTypeListing},
        {"ScreenScalePercent", &p.screenScalePercent},
        {"ScaleScreens", &p.scaleScreensOn},
        With(kUnsharedOnly, "AutoVersioncheck", &p.autoVersioncheck),
        ReadOnly("FTPupdateck", &p.ftpUpdateck),
        {"VersioncheckingNewWindow", &p.versioncheckingNewWindow},
        {"MatlFolderlocationsZazAdizi", &outside.folderLocationsZazAdizi},
        {"MatlFolderlocationsRezUre", &outside.folderLocationsRezUre},
        {"MatlFolderlocationsVelmost", &outside.folderLocationsVelmost},
        {"MatlFolderlocationsJobs", &outside.folderLocationsJobs},
        {"MatlFolderlocationsXLS", &outside.folderLocationsXLS},
        With(kKeptInForce, "AllowQuarterLengths", &forms.allowQuarterLengths),
        With(kKeptInForce, "AllowEighthLengths", &forms.allowEighthLengths),
        With(kKeptInForce, "AllowSixteenthLengths", &forms.allowSixteenthLengths),
    };
}

Options MailServerRows(EmailPreferences& email) {
    return {
        {"EmailSMTPuseCustom", &email.smtpUseCustom},
        ReadOnly("EmailSMTPuseCustomHalv", &email.smtpUseCustomHalv),
        {"EmailSMTPHost", &email.smtpHost},
        {"EmailSMTPPort", &email.smtpPort},
        {"EmailSMTPSSL", &email.smtpSsl},
        {"EmailSMTPAuthorization", &email.smtpAuthorization},
        {"EmailSMTPAuthAccount", &email.smtpAuthAccount},
    };
}

Options ChoiceRows(const Context& context) {
    Preferences& p = context.preferences;
    return {
        With(kKeptInForce, "ShowWeldSketch", &p.showWeldSketch),
        {"RetrieveBarcodeOptions", &p.retrieveBarcodeOptions},
        {"RetrieveListingOptions", &p.retrieveListingOptions},
        {"AltAbbrLoc", &context.folders.abbrAltFolder},
        {"Abbr_CompanyAllowed", &p.allowAbbrAlt},
        {"CopyToLoc", &p.copyToLoc},
        {"TransferToLoc", &p.transferToLoc},
        {"OPTFolderPath", &context.folders.optFolder},
        ReadOnly("JobsFolderPath", &context.folders.jobsFolder),
        {"WarnDefaultPrinter", &context.report.warnDefaultPrinter},
    };
}

/// The location table normally decides these, so nothing writes them.
Options OutsideRows(OutsideDatabases& outside) {
    OutsideDbLocation& scheduler = outside.schedulerLocation;
    OutsideDbLocation& velmost = outside.velmostLocation;
    OutsideDbLocation& rezUre = outside.rezUreLocation;
    return {
        ReadOnly("JobsSchedFolderPath", &scheduler.folder),
        ReadOnly("ZazAdiziSqlSvr", &scheduler.useSql),
        ReadOnly("ZazAdiziSQLServer", &scheduler.sqlServer),
        ReadOnly("ZazAdiziSQLDatabase", &scheduler.sqlDatabase),
        ReadOnly("ZazAdiziSQLUser", &scheduler.sqlUser),
        ReadOnly("VelmostFolderPath", &velmost.folder),
        ReadOnly("VelmostSqlSvr", &velmost.useSql),
        ReadOnly("VelmostSQLServer", &velmost.sqlServer),
        ReadOnly("VelmostSQLDatabase", &velmost.sqlDatabase),
        ReadOnly("VelmostSQLUser", &velmost.sqlUser),
        ReadOnly("RezUreFolderPath", &outside.rezUreDefaultFolder),
        ReadOnly("RezUreSqlSvr", &rezUre.useSql),
        ReadOnly("RezUreSQLServer", &rezUre.sqlServer),
        ReadOnly("RezUreSQLDatabase", &rezUre.sqlDatabase),
        ReadOnly("RezUreSQLUser", &rezUre.sqlUser),
    };
}

constexpr std::array kFileColumns = {"Name", "Desc", "Location", "Modified"};
constexpr SortDirection kDirections[] = {SortDirection::Ascending, SortDirection::Descending};

QString FileOrderName(std::size_t column, SortDirection direction) {
    return QString(kFileColumns[column]) + (direction == SortDirection::Descending ? "Descending" : "");
}

QString SortKey(std::size_t column, const char* what) {
    return QString("File") + kFileColumns[column] + what;
}

std::optional<QString> LeadingFileOrder(const FileListOrder& order) {
    for (const SortDirection direction : kDirections) {
        for (std::size_t column = 0; column < order.size(); ++column) {
            if (order[column].direction == direction)
                return FileOrderName(column, direction);
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<OptionTable> WindowOptionTables(const Context& context, StoredForms& forms) {
    Preferences& p = context.preferences;
    Folders& folders = context.folders;
    return {
        {kSettingsSection, UserRows(p)},
        {kSettingsSection, BackupAndJobRows(p)},
        {kSettingsSection, ProgramRows(p, context.outside, forms)},
        {kSettingsSection, MailServerRows(p.email)},
        {kSettingsSection, ChoiceRows(context)},
        {kSettingsSection, OutsideRows(context.outside)},
        {"HTJSettings", {{"HTJFile", &folders.htjFileName}, {"HTJDir", &folders.htjFolder}}},
        {"STJSettings", {{"STJFile", &folders.stjFileName}, {"STJDir", &folders.stjFolder}}},
        {"Email", {{"Name", &p.email.name}, {"Address", &p.email.address}, {"Body", &p.email.body}}},
        {"XLSSettings",
         {ReadOnly("TransferDir", &folders.xlsFolder), ReadOnly("ShowOnJobClose", &p.showXlsOnJobClose)}},
        {"Listing", {ReadOnly("Showsizesfor10key", &context.listing.showsizesfor10key)}},
    };
}

OptionTable PlacementTable(MainPlacement& p) {
    return {kSettingsSection, {{"Left", &p.left}, {"Top", &p.top}, {"MainHeight", &p.height}, {"MainWidth", &p.width}}};
}

void ReadFileOrder(const SectionStore& store, FileListOrder& order) {
    const QString name = store.ReadString(kSettingsSection, "FileOrder", "Name");
    for (const SortDirection direction : kDirections) {
        for (std::size_t column = 0; column < order.size(); ++column) {
            if (name == FileOrderName(column, direction)) {
                order = {};
                order[column] = {direction, 0};
            }
        }
    }
    if (store.ReadInteger(kSettingsSection, SortKey(0, "SortIndex"), -2) < -1)
        return;
    for (std::size_t column = 0; column < order.size(); ++column) {
        FileColumnSort& sort = order[column];
        const int direction =
            store.ReadInteger(kSettingsSection, SortKey(column, "SortOrder"), static_cast<int>(sort.direction));
        sort.direction = static_cast<SortDirection>(std::clamp(direction, 0, 2));
        sort.index = store.ReadInteger(kSettingsSection, SortKey(column, "SortIndex"), sort.index);
    }
}

void WriteFileOrder(SectionStore& store, const FileListOrder& order) {
    if (const auto name = LeadingFileOrder(order))
        store.WriteString(kSettingsSection, "FileOrder", *name);
    for (std::size_t column = 0; column < order.size(); ++column)
        store.WriteInteger(kSettingsSection, SortKey(column, "SortOrder"), static_cast<int>(order[column].direction));
    for (std::size_t column = 0; column < order.size(); ++column)
        store.WriteInteger(kSettingsSection, SortKey(column, "SortIndex"), order[column].index);
}

}  // namespace korvel
