/*
 * Checks how stored text becomes the settings in force and how it is written back, passed to a
 * colleague or refused. Most tests put raw text into the settings store, load it into the shared
 * context and compare the typed members, sometimes with the stored text beside them, since the two
 * may differ on purpose. The store is kept between loads within a test, so later loads build on
 * earlier ones. The export and import tests add a second installation with its own context and
 * store, which shows what crosses over and what stays behind.
 */
#include "core/colors.h"
#include "core/current_customer.h"
#include "core/options/listing_settings.h"
#include "core/options/preferences_file.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/options/window_settings.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/requests/transfer_preferences.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "kit/installation.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

using Stored = std::initializer_list<std::pair<const char*, const char*>>;

// Being an Installation itself, the fixture can be passed to the import helper further down like
// any other installation.
struct SettingsTest : testing::Test, Installation {
    SettingsTest() : Installation(Files::None) {}

    // Adds to what is stored and clears nothing: values from an earlier call in the same test
    // still count. Without arguments it reloads what is there, much as a restart would.
    void Load(Stored values = {}) {
        for (const auto& [name, text] : values)
            settings.WriteString("Settings", name, text);
        LoadWindowSettings(context);
    }

    // The fallback text tells an entry that was not written from one that is stored empty.
    QString Setting(const QString& name) const { return settings.ReadString("Settings", name, "(missing)"); }

    // References into the context, so they show the new values after each load without being
    // fetched again.
    Preferences& preferences = context.preferences;
    ReportOptions& report = context.report;
};

TEST_F(SettingsTest, AFirstStartHasTheDefaults) {
    Load();
    EXPECT_TRUE(FolderExists(folder.Path("Jobs Folder")));
    EXPECT_EQ(context.fractionMode, FractionMode::Quarter);
    EXPECT_TRUE(preferences.showWeldSketch);
    EXPECT_FALSE(report.includeBinLocations);

    // With both entries set, admin mode wins and manager mode stays off. The weld sketch, on by
    // default a moment ago, is now off.
    Load({{"KVA", "1"}, {"KVM", "1"}});
    EXPECT_TRUE(context.roles.adminMode && !context.roles.managerMode && !preferences.showWeldSketch);
    // The options were loaded from their default texts, while a fresh ReportOptions has its
    // members' initial values. A default changed in just one of the two places fails here.
    EXPECT_TRUE(report == ReportOptions()) << "a worked-out default disagrees with its text";
}

// A shared name would make two rows read the same entry, and a shared member would let the later
// row overwrite the earlier one. The insertion reports false for a value already in the set.
TEST_F(SettingsTest, NoTwoRowsShareANameOrAMember) {
    const OptionTable table = ReportOptionTable(report);
    std::set<QString> names;
    std::set<decltype(Option::member)> members;
    for (const Option& option : table.options)
        EXPECT_TRUE(names.insert(option.name).second && members.insert(option.member).second) << option.name;
}

TEST_F(SettingsTest, WhatIsSavedAtClosingComesBack) {
    context.roles.managerMode = true;
    preferences.userName = "Pat";
    preferences.email.body = "Dear shop,\r\nplease cut.";
    preferences.placement = {30, 40, 800, 600};
    // The fourth column sorts first, descending (rank 0), and the second column breaks ties,
    // ascending (rank 1).
    preferences.fileOrder = {{{}, {SortDirection::Ascending, 1}, {}, {SortDirection::Descending, 0}}};
    context.fractionMode = FractionMode::Sixteenth;
    const FileListOrder order = preferences.fileOrder;
    SaveWindowSettings(context);
    // A second save while maximized must keep the earlier normal size: after the restart the
    // window is maximized, but its width is still 800, not 1920.
    preferences.placement = {0, 0, 1920, 1080, true};
    SaveWindowSettings(context);

    // Stands for a restart: the state is new, but the same services give it the settings saved
    // above. The folders are handed over so that both work on the same locations.
    ProgramState next(services);
    const Context& restarted = next.GetContext();
    restarted.folders = context.folders;
    LoadWindowSettings(restarted);
    EXPECT_TRUE(restarted.roles.managerMode && restarted.preferences.placement.maximized);
    EXPECT_EQ(restarted.preferences.placement.width, 800);
    EXPECT_EQ(restarted.preferences.userName, "Pat");
    EXPECT_EQ(restarted.preferences.email.body, preferences.email.body);
    EXPECT_EQ(restarted.preferences.fileOrder, order);
    EXPECT_EQ(restarted.fractionMode, FractionMode::Sixteenth);
    // This entry holds just the direction, so the tie-breaking column compared above has to come
    // back from somewhere else.
    EXPECT_EQ(Setting("FileOrder"), "Desc");
}

TEST_F(SettingsTest, SomeSettingsAreWrittenOnlyUnderConditions) {
    // One flag is raised at a time and lowered again, so each has to suppress the save by itself.
    // A single value written by any of the three saves would create a section.
    for (bool* mode : {&context.flags.bundlingMode, &context.flags.rezUreCheckMode, &context.flags.startupAbandoned}) {
        *mode = true;
        SaveWindowSettings(context);
        *mode = false;
    }
    EXPECT_TRUE(settings.Sections().isEmpty());

    context.folders.sharedExe = true;
    SaveWindowSettings(context);
    for (const char* name : {"UserName", "AutoVersioncheck", "JobsFolderPath"})
        EXPECT_EQ(Setting(name), "(missing)") << name;
}

TEST_F(SettingsTest, EachDataLocationRemembersItsOwnCustomer) {
    context.customer.currentCustID = 7;
    SaveWindowSettings(context);
    context.folders.userDataFolder = profile.Path();
    Load();
    // Nothing was saved for the second location yet, and the load still gives 7. The exchange
    // checks that and sets 9 in one step, so that the two locations then hold different customers.
    // With one shared entry, the last load would give 9.
    EXPECT_EQ(std::exchange(context.customer.currentCustID, 9), 7);
    SaveWindowSettings(context);
    context.folders.userDataFolder = folder.Path();
    Load();
    EXPECT_EQ(context.customer.currentCustID, 7);
}

TEST_F(SettingsTest, OneSettingMayDependOnAnother) {
    // Several results come from elsewhere than their own entry: the zip source from the first
    // backup folder, an empty time from the default, and an empty OPT folder from the user data
    // folder. The tray icon and the custom SMTP switch load as off despite a stored 1. The
    // scheduler folder gains its closing backslash.
    Load({{"KVM", "1"},
          {"BackupFolderPath1", "D:\\Safe\\"},
          {"ZipBackupTime", ""},
          {"IsTrayIcon", "1"},
          {"EmailSMTPuseCustom", "1"},
          {"OPTFolderPath", ""},
          {"JobsSchedFolderPath", "S:\\Sched"},
          {"FileOrder", "ModifiedDescending"}});
    EXPECT_EQ(preferences.backup.zipBackupSourcePath, "D:\\Safe\\");
    EXPECT_EQ(preferences.backup.zipBackupTime, "3:00 AM");
    EXPECT_FALSE(preferences.backup.isTrayIcon || preferences.email.smtpUseCustom);
    EXPECT_EQ(context.folders.optFolder, context.folders.userDataFolder);
    EXPECT_EQ(context.outside.schedulerLocation.folder, "S:\\Sched\\");
    EXPECT_TRUE(context.outside.schedulerAssignmentChanged);
    // The single word "ModifiedDescending" is understood too and becomes a descending sort on the
    // fourth column, with no second column.
    EXPECT_EQ(preferences.fileOrder, (FileListOrder{{{}, {}, {}, {SortDirection::Descending, 0}}}));
}

TEST_F(SettingsTest, PasswordsFoundInClearAreUsedAndThenEncrypted) {
    Load({{"RezUreSQLPassword", "secret-one"}, {"EmailSMTPAuthPassword", "secret-two"}});
    // Loading accepts the clear text, and saving replaces it. The load after that has to decrypt,
    // so the comparisons cover the way there and back.
    SaveWindowSettings(context);
    Load();
    EXPECT_EQ(context.outside.rezUreLocation.sqlPassword, "secret-one");
    EXPECT_EQ(preferences.email.smtpAuthPassword, "secret-two");
    // The file is read directly below, so pending changes must have reached it. If the flush
    // failed, the search would run on old content and mean nothing.
    ASSERT_TRUE(settings.Flush());
    EXPECT_FALSE(profile.Read("Korvel.conf").contains("secret-"));
}

TEST_F(SettingsTest, ReportOptionsAreBroughtIntoRange) {
    // Each case is the name, the stored text and the text in force. Out of range does not mean the
    // same for each option: a horizontal adjustment of 150 falls back to 0 and is not cut to a
    // limit, while a vertical ratio of 50 is lowered to 20. A bar width of "1^XZ" keeps its
    // leading 1, whereas an empty one gives 2.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"LabelHorAdjust", "150", "0"},
        {"LabelHorAdjust", "-30", "0"},
        {"LabelHorAdjust", "-25", "-25"},
        {"LabelVerAdjust", "-35", "-35"},
        {"LabelVerAdjust", "-36", "0"},
        {"Barcoderatio", "5", "3.0"},
        {"Barcoderatio", "2", "2.0"},
        {"Barcoderatio", "2.75", "2.7"},
        {"Barcoderatio", "10.5", "2.0"},
        {"Barcoderatio", "2^XZ", "2.0"},
        {"Barcodebarwidth", "", "2"},
        {"Barcodebarwidth", "-3", "1"},
        {"Barcodebarwidth", "7", "2"},
        {"Barcodebarwidth", "1^XZ", "1"},
        {"BCReportVerticalRatio", "50", "20"},
        {"BCReportVerticalRatioPDF", "9", "5"},
        {"BCReportHorizontalRatioPDF", "0", "1"},
        {"BarcodeIncludeCode128", "0", "1"},
        {"UseSizeNewPageHeader", "1", "0"},
        {"LabelLBLNapQRPlusLength", "1", "0"},
        {"ShowQuarter", "no", "1"},
        {"PreGrooveOmit", "0", "1"},
    };
    for (const auto& [name, stored, inForce] : cases) {
        Load({{name, stored}});
        const auto rows = ReportOptionTable(report).options;
        // The row is looked up by name and used directly, so a name in the cases has to exist in
        // the table.
        const auto row = std::ranges::find(rows, QString(name), &Option::name);
        EXPECT_EQ(row->Text(), inForce) << name << "=" << stored;
        // The correction applies to the value in force; the user's text stays in the store as it
        // was.
        EXPECT_EQ(Setting(name), stored);
    }
    // The horizontal ratio has no case of its own, only its PDF counterpart has. It follows the
    // corrected vertical 20, not the stored 50.
    EXPECT_EQ(report.bcReportHorizontalRatio, 20) << "it follows the vertical ratio until it is set";
}

TEST_F(SettingsTest, TypedValuesAreWorkedOut) {
    // Differs from the test address below, so the check of the address in force shows which of the
    // two was chosen when XMLURLReal is 0.
    context.site.quoteUrl = "https://live.test/";
    Load({{"FabTolerance", "1 1/2"},
          {"RackShortPipeLen", "3-6"},
          {"LabelRackAmt", "0"},
          {"NippleLen", "0"},
          {"ShortNippleLen", "-5"},
          {"XMLURLReal", "0"},
          {"XMLURL_Test2", " https://try.test/ "}});
    EXPECT_EQ(report.fabTolerance, 1.5);
    // Feet and inches: 3-6 is 3 * 12 + 6 = 42 inches.
    EXPECT_EQ(report.rackShortPipeLen, 42);
    EXPECT_EQ(report.labelRackAmt, 15);
    EXPECT_EQ(report.maxNippleLengthText, "2");
    // Here the store itself is corrected, from -5 to 7, unlike the options in the range test,
    // whose text is left alone.
    EXPECT_EQ(Setting("ShortNippleLen"), "7");
    EXPECT_EQ(report.xmlUrlInForce, "https://try.test/");

    // Has to be queued before the load, which raises the prompt itself. The load goes on
    // afterwards: the nipple length falls back to the same "2" as for 0, and AutoRoll is still
    // read.
    prompts.Expect("Registry Repair may be needed");
    Load({{"NippleLen", "93"}, {"AutoRoll", "1"}});
    EXPECT_EQ(report.maxNippleLengthText, "2");
    EXPECT_TRUE(report.autoRoll);
}

TEST_F(SettingsTest, SomeReportOptionsNeedARightOrAnotherOption) {
    // These entries stay stored for the second load as well. What differs there therefore comes
    // from the flag file and the label ordering option, which turn two options on and one off.
    Load({{"LabelLBLNap", "1"}, {"CutlistNewPageNoWeld", "1"}, {"FabOptimizeWelds", "1"}});
    EXPECT_FALSE(report.labelLBLNap || report.napCutList);
    EXPECT_TRUE(report.cutlistNewPageNoWeld);

    CreateFlagFile(FlagFile::Nap);
    StoreReportOption(context, &ReportOptions::cutListLabelOrdering, true);
    Load();
    EXPECT_TRUE(report.labelLBLNap && report.napCutList);
    EXPECT_FALSE(report.cutlistNewPageNoWeld);
}

TEST_F(SettingsTest, TheStoredLegendCountsOnlyWhenCustomColoursAreAllowed) {
    const ColorRef green = 65280;
    settings.WriteInteger("Colors_Default", "BadCell", green);
    settings.WriteInteger("Colors_Default", "Form", green);
    settings.WriteInteger("ColorsText_Default", "Note", green);
    // The stored legend colours are ignored until they are allowed, while the form colour from the
    // same section counts at once.
    EXPECT_EQ(LoadColors(settings).legend, LegendColors());
    EXPECT_EQ(LoadColors(settings).form, green);

    settings.WriteBool("Colors", "AllowLegendColors", true);
    // The first colour of a cell comes from Colors_Default and the second from ColorsText_Default.
    // Each entry was stored in just one of the sections, so the other half keeps its default.
    EXPECT_EQ(LoadColors(settings).legend.badCell, (CellColors{green, kBlack}));
    EXPECT_EQ(LoadColors(settings).legend.note, (CellColors{8388736, green}));
}

TEST_F(SettingsTest, TheListsOfDrivesFoldersAndFilesTakeThePressedMenuLabelsColourOfTheScheme) {
    EXPECT_EQ(LoadColors(settings).listBox, ColorOf(217, 211, 145)) << "without one in the scheme";
    // One stored entry feeds two members; the list box has a colour of its own only as long as the
    // scheme lacks this entry.
    settings.WriteInteger("Colors_Default", "MenuLblDown", ColorOf(90, 40, 10));
    EXPECT_EQ(LoadColors(settings).listBox, ColorOf(90, 40, 10));
    EXPECT_EQ(LoadColors(settings).menuLblDown, ColorOf(90, 40, 10));
}

struct PreferencesFileTest : SettingsTest {
    // `outcome` is text expected in the closing prompt, for success and failure alike, so a test
    // states the result simply by passing it.
    void Export(const QString& outcome) {
        prompts.Expect("Export Creation", Answer::Yes).Expect(outcome);
        ExportPreferences(context);
    }

    // Static, with the receiving installation as a parameter, because the importer is usually a
    // colleague with separate prompts and settings. The path is the answer to the file dialog,
    // which comes between the two prompts.
    static void Import(Installation& into, const QString& path, const QString& outcome) {
        into.prompts.Expect("Import Creation", Answer::Yes).ExpectFile("", path).Expect(outcome);
        ImportPreferences(into.context);
    }

    const QString file = "Documents\\Preferences_Export.ini";
};

TEST_F(PreferencesFileTest, CarriesPreferencesToAColleagueButNoRightsOrPasswords) {
    Load({{"KVA", "1"},
          {"NippleLen", "3"},
          {"LabelRack", "1"},
          {"Barcodetop", "99"},
          {"CutDotABC", "1"},
          {"EmailSMTPAuthPassword", "secret"}});
    settings.WriteInteger("Listing", "QtyDefault", 4);
    // This group is written by whoever provides the request, into the same file as the other
    // preferences. The colleague's handler below reads it back, which shows that both ends are
    // called.
    context.windows.Provide<ExportPreferenceGroup<PreferenceGroup::LabelDefaults>>(
        [](const auto& request) { request.file.WriteString("Label", "Company", "Acme"); });
    // An older export is already in place. Its LeftOver entry must be gone afterwards, so the file
    // is made anew and not merged.
    profile.Write(file, "[Settings]\r\nLeftOver=1\r\n");
    Export("Export Completed");
    EXPECT_FALSE(profile.Read(file).contains("LeftOver") || profile.Read(file).contains("Password"));
    EXPECT_THAT(profile.Read(file), HasText("LabelOptimize=0\r\nReportOptimize=0\r\nLabelRack=1\r\n"));

    Installation colleague(Files::None);
    const Context& theirs = colleague.context;
    colleague.settings.WriteString("Settings", "JobsFolderPath", colleague.folder.Path("Mine"));
    colleague.settings.WriteString("Settings", "EmailSMTPAuthPassword", "theirs");
    LoadWindowSettings(theirs);
    QString company;
    theirs.windows.Provide<ImportPreferenceGroup<PreferenceGroup::LabelDefaults>>(
        [&](const auto& request) { company = request.file.ReadString("Label", "Company"); });
    Import(colleague, profile.Path(file), "Import Completed");

    EXPECT_TRUE(theirs.report.labelRack && theirs.preferences.cut.cutDotABC);
    // The stored 3 selects the text "3.5"; the entry is not the length itself.
    EXPECT_EQ(theirs.report.maxNippleLengthText, "3.5");
    EXPECT_EQ(theirs.report.barcodetop, 125) << "barcode positions belong to the printer at hand";
    EXPECT_EQ(ReadListingOptions(theirs, colleague.settings).qtyDefault, 4);
    EXPECT_EQ(company, "Acme");
    EXPECT_FALSE(theirs.roles.adminMode);
    EXPECT_EQ(theirs.preferences.email.smtpAuthPassword, "theirs");
    EXPECT_THAT(colleague.MainMessages(), testing::Contains(MainMessage::ResynchListings));

    // The default folder is in force right after the import, but the colleague's stored path is
    // still there: saving must not overwrite it, and the next load brings "Mine" back.
    EXPECT_EQ(theirs.folders.jobsFolder, colleague.folder.Path("Jobs Folder\\"));
    SaveWindowSettings(theirs);
    LoadWindowSettings(theirs);
    EXPECT_EQ(theirs.folders.jobsFolder, colleague.folder.Path("Mine\\"));
}

// Customer and file keys are row numbers of the exporter's own file list: in a colleague's they name
// someone else's customer and job.
TEST_F(PreferencesFileTest, TheColleagueKeepsTheirOwnCustomerAndJob) {
    context.customer.currentCustID = 3;
    context.customer.currentFileID = 12;
    Export("Export Completed");

    Installation colleague(Files::None);
    const Context& theirs = colleague.context;
    LoadWindowSettings(theirs);
    theirs.customer.currentCustID = 8;
    theirs.customer.currentFileID = 40;
    Import(colleague, profile.Path(file), "Import Completed");
    EXPECT_EQ(theirs.customer.currentCustID, 8);
    EXPECT_EQ(theirs.customer.currentFileID, 40);
    // Saving and loading again shows that the store, too, ends up with the colleague's keys, not
    // just the values in memory.
    SaveWindowSettings(theirs);
    LoadWindowSettings(theirs);
    EXPECT_EQ(theirs.customer.currentCustID, 8);
    EXPECT_EQ(theirs.customer.currentFileID, 40);
}

TEST_F(PreferencesFileTest, PrefersTheCloudFolderAndReportsFailures) {
    // Writing this file also creates the OneDrive folder, which is what makes the export prefer it
    // to Documents.
    const QString earlier = profile.Write("OneDrive\\" + file, "[Settings]\r\nLabelRack=1\r\n");
    {
        // Every write fails from the first one on, until the braces end. The earlier export must
        // survive that unchanged.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        Export("was not able to be successfully created.");
    }
    EXPECT_EQ(ReadFileBytes(earlier), "[Settings]\r\nLabelRack=1\r\n");
    Export(LocalPath(earlier));
    // Checked after a failed and a successful export: the progress display and the export flag
    // have to be reset on both paths.
    EXPECT_FALSE(profile.Has(file) || progress.IsShown() || context.flags.preferencesExportActive);

    Load({{"LabelRack", "1"}});
    Import(*this, profile.Path("Missing.ini"), "was not able to be successfully imported.");
    EXPECT_TRUE(report.labelRack);
}

// A file edited by hand, or one holding only the main window's values: what it lacks or cannot be read as a number
// takes the default, while what the file never carries stays as it is in force or stored.
TEST_F(PreferencesFileTest, AHandEditedOrBareFileGivesDefaultsAndKeepsWhatItNeverCarries) {
    // Barcodetop 99 and notes off differ from the defaults, 125 and on, so the checks can tell a
    // kept value from a reset one.
    Load({{"PrintDomImpText", "1"}, {"Barcodetop", "99"}, {"HangerSortLongest", "1"}, {"IncludeNotes", "0"}});
    const QString edited = profile.Write("Edited.ini",
                                         "[Settings]\nNippleLen = 3 \nLabelRackAmt=0\nIncludeNotes=\nShowQuarter=abc\n"
                                         "NoSuchOption=1\nnot a value line\nFracOver1= 1\nLabelHorAdjust=2.7\n");
    Import(*this, edited, "Import Completed");
    EXPECT_EQ(report.maxNippleLengthText, "3.5");
    // The text in force stays "0" as the file has it, while the number worked out from it is 15.
    EXPECT_EQ(report.labelRackAmtText, "0");
    EXPECT_EQ(report.labelRackAmt, 15);
    EXPECT_TRUE(report.includeNotes && report.showQuarter && report.fracOver1);
    // 2.7 is not a whole number, so the adjustment takes its default 0 and is not cut to 2.
    EXPECT_EQ(report.labelHorAdjust, 0);
    EXPECT_FALSE(report.printDomImpText);
    EXPECT_EQ(Setting("PrintDomImpText"), "1");
    EXPECT_EQ(Setting("LabelRackAmt"), "0");
    EXPECT_EQ(Setting("NoSuchOption"), "(missing)");
    EXPECT_TRUE(report.barcodetop == 99 && report.hangerSortLongest);

    // The amount stands under another section and must not be picked up: 15 is stored, not 9. The
    // nipple length and fracOver1 still have the values of the edited file, so their return to "6"
    // and off shows that missing entries are reset.
    const QString bare = profile.Write("Bare.ini", "[Other]\r\nLabelRackAmt=9\r\n");
    Import(*this, bare, "Import Completed");
    EXPECT_EQ(report.maxNippleLengthText, "6");
    EXPECT_FALSE(report.fracOver1);
    EXPECT_EQ(Setting("LabelRackAmt"), "15");
    EXPECT_TRUE(report.barcodetop == 99 && report.hangerSortLongest);
}

}  // namespace
}  // namespace korvel
