/*
 * Exports the user's preferences to an ini file and imports them again, each behind a question.
 * Both directions take the general settings first, then the groups that windows handle on request,
 * and the listing options last. Those windows get a reference to the open file and work on it
 * directly. An Error thrown on the way is caught in TryExport or ImportPreferences, and the user
 * is told the outcome in a message.
 */
#include "core/options/preferences_file.h"

#include "core/colors.h"
#include "core/context.h"
#include "core/documents_folders.h"
#include "core/messages.h"
#include "core/options/listing_settings.h"
#include "core/options/report_settings.h"
#include "core/options/window_settings.h"
#include "core/requests/transfer_preferences.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "platform/system/ini_file.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kFileName[] = "Preferences_Export.ini";

bool Agrees(const Context& context, const QString& question, const QString& caption) {
    return MessageBoxTop(context.prompts, question, caption, Buttons::YesNo, BoxIcon::Question) == Answer::Yes;
}

// A group that no window offers to handle is passed over without a status text or an error, and
// the file then lacks it. The request carries a reference to `file`, so the handler has to write
// its part before WritePreferencesFile saves.
template <PreferenceGroup Group>
void ExportGroup(const Context& context, const QString& status, SectionStore& file) {
    if (!context.windows.Offers<ExportPreferenceGroup<Group>>())
        return;
    context.progress.SetStatus(status);
    context.windows.Open(ExportPreferenceGroup<Group>{file});
}

void ShowImportStep(const Context& context, const QString& status) {
    context.progress.SetStatus(status);
    context.progress.SetStatus("Setting", 2);
}

// The counterpart of ExportGroup, with a file that can only be read. A group that no window
// handles is passed over here too.
template <PreferenceGroup Group>
void ImportGroup(const Context& context, const QString& status, const SectionStore& file) {
    if (!context.windows.Offers<ImportPreferenceGroup<Group>>())
        return;
    ShowImportStep(context, status);
    context.windows.Open(ImportPreferenceGroup<Group>{file});
}

/// An earlier export is replaced only by a complete new one.
void WritePreferencesFile(const Context& context, const QString& path) {
    // The sections of an earlier export are emptied first; otherwise entries that are no longer
    // written would survive in the new file.
    IniFile file(path);
    for (const QString& section : file.Sections())
        file.EraseSection(section);
    SaveIniSettings(context, file);
    context.progress.SetStatus("Reports");
    // Taken from the stored settings, so changes that an open window has not saved yet are not
    // exported.
    WriteReportOptions(context, ReadReportOptions(context, context.settings), file);
    ExportGroup<PreferenceGroup::LabelDefaults>(context, "Labels", file);
    ExportGroup<PreferenceGroup::FabReport>(context, "Fab Report", file);
    ExportGroup<PreferenceGroup::ExportReport>(context, "Export Report", file);
    ExportGroup<PreferenceGroup::ScheduleReport>(context, "ZazAdizi Report", file);
    context.progress.SetStatus("Listing");
    WriteListingOptions(context, ReadListingOptions(context, context.settings), file);
    // Has to stay last: an exception in a step above skips it, and the earlier file remains.
    file.Save();
}

bool TryExport(const Context& context, const QString& path) {
    const ProgressScope notice(context.progress, "Exporting data");
    const Scoped exporting(context.flags.preferencesExportActive, true);
    // Turns an Error into false so that ExportPreferences can try its next folder; exceptions of
    // other types pass through.
    try {
        WritePreferencesFile(context, path);
        return true;
    } catch (const Error&) {
        return false;
    }
}

void ImportListingOptions(const Context& context, const SectionStore& file) {
    ListingOptions options = ReadListingOptions(context, file);
    // The listing height stays this user's own, whatever the file says. So do the ten-key sizes,
    // since ReadListingOptions takes them from context.listing.
    options.listingHeight = ReadListingOptions(context, context.settings).listingHeight;
    // Must come before WriteListingOptions, which stores the legend from context.colors; done
    // later, the settings would get the old colours. With allowLegendColors off, the colours in
    // the file are ignored.
    if (context.colors.allowLegendColors)
        context.colors.legend = ReadCustomLegend(file, context.colors.legend);
    WriteListingOptions(context, options, context.settings);
    // An open listing would otherwise write its old options back when it is next left.
    context.mainWindow.Post(MainMessage::LegendChanged);
}

void ReadPreferencesFile(const Context& context, const QString& path) {
    const ProgressScope notice(context.progress, "Importing data");
    context.progress.SetStatus("Opening: " + ShownPath(path));
    // A missing file would read as an empty one, and reset everything.
    if (!FileExists(path))
        throw FileError(FileStep::Open, path, "The file does not exist.");
    const IniFile file(path);
    context.progress.SetStatus("Reading Report Options", 2);
    LoadIniSettings(context, file);
    context.progress.SetStatus("", 2);
    ImportGroup<PreferenceGroup::LabelDefaults>(context, "Opening Label Defaults", file);
    ImportGroup<PreferenceGroup::FabReport>(context, "Opening Fab Report Options", file);
    ImportGroup<PreferenceGroup::ExportReport>(context, "Opening Export Report Options", file);
    ImportGroup<PreferenceGroup::ScheduleReport>(context, "Opening ZazAdizi Report Options", file);
    ShowImportStep(context, "Opening Listing Defaults");
    ImportListingOptions(context, file);
}

// Proposes the name that an export uses. It is appended without a separator, so the folder has to
// end in one.
std::optional<QString> ChoosePreferencesFile(const Context& context) {
    const QString folder = DocumentsInUse(context.folders);
    return context.prompts.ChooseFile(
        {.caption = "Preferences Import", .path = folder + kFileName, .filter = "INI Files (*.ini);;All Files (*)"});
}

}  // namespace

void ExportPreferences(const Context& context) {
    if (!Agrees(context,
                "Would you like to save your preference information in an individual file that can be imported by "
                "others?",
                "Export Creation"))
        return;

    QString path = CloudDocuments(context.folders) + kFileName;
    // The cloud folder is used only where it already exists, while the local one below is made at
    // need. A failure here leads to a try there, and `path` ends up as the last one tried, which
    // is the one that the message names.
    bool created = FolderExists(CloudDocuments(context.folders)) && TryExport(context, path);
    if (!created) {
        path = LocalDocuments(context.folders) + kFileName;
        created = MakeFolder(LocalDocuments(context.folders)) && TryExport(context, path);
    }
    if (created)
        ShowInfo(context.prompts, "File " + ShownPath(path) + "\r\n has been created.", "Export Completed");
    else
        ShowInfo(context.prompts, ShownPath(path) + "\r\nwas not able to be successfully created.", "File Error");
}

void ImportPreferences(const Context& context) {
    if (!Agrees(context,
                "Would you like to Import preference information from a file?\r\n(This will include:\r\n"
                "your general Korvel settings,\r\nyour Report options,\r\nyour Report settings,\r\n"
                "your Label Defaults,\r\nand your Listing On/Off options).",
                "Import Creation"))
        return;
    const auto path = ChoosePreferencesFile(context);
    // Leaving the file dialog without a choice ends the import before a setting has been touched,
    // and without a message.
    if (!path)
        return;

    try {
        ReadPreferencesFile(context, *path);
    } catch (const Error&) {
        ShowInfo(context.prompts, ShownPath(*path) + "\r\nwas not able to be successfully imported.", "File Error");
        return;
    }
    ShowInfo(context.prompts,
             "File " + ShownPath(*path) +
                 "\r\n has been imported.\r\n\r\n"
                 "Label and Tally preferences are saved in the Default file for possible use in NEW jobs,\r\n"
                 "(Existing jobs retain the Labels and Tally settings as previously defined for each job).\r\n\r\n"
                 "TenKey customization can be imported from the\r\nOptions, \"Ten Key Customizing\" screen.",
             "Import Completed");
}

}  // namespace korvel
