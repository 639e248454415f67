#include "core/flag_codes.h"

#include "core/context.h"
#include "core/program_info.h"
#include "core/role_commands.h"
#include "core/roles.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

struct FlagCode {
    const char* code;
    FlagFile file;
    const char* line;                 ///< Tells whoever finds the file what it is for. "%1" is the program's title.
    std::optional<FlagFile> ousts{};  ///< The file of the role that this one replaces.
    bool oustsOnlyWhenNew = false;
    const char* note = nullptr;  ///< What else whoever typed it must know before the code shows its effect.
};

// The branch roles are worked out as the program starts, so these codes change nothing before then.
constexpr char kFromNextStart[] = "It takes effect the next time %1 starts.";
constexpr char kBundlingNote[] = "The Bundling button shows for branch users, managers and administrators.";

constexpr FlagCode kFlagCodes[] = {
    {"BURDENADJ", FlagFile::BurdenAdj, "Allows ability to adjust Burden rates by Non-Administrators"},
    {"BURDENPRICING", FlagFile::BurdenPricing, "Allows ability to price job labor using Burden rates"},
    {"DATIMPORTING", FlagFile::DatImporting, "Allows importing DAT files by non-Halvorsen users"},
    {"HLFALLOWED", FlagFile::HlfAllowed, "Allows importing HLF files by non-Halvorsen users"},
    {"BRENNICREPORT", FlagFile::BrennicReport, "Displays Brennic Report button for all users"},
    {"PRICEOPTIONS", FlagFile::PriceOptions, "Displays labor options on Price Report"},
    {"ZIPBACKUP", FlagFile::ZipBackup, "Allows backup of jobs for several locations"},
    {"LANGDICT", FlagFile::LangDict, "Allows Import/Export of Language XLS files"},
    {"NOJRO", FlagFile::NoJro, "Flag file to turn OFF JRO recaching"},
    {"ALLOWLABORCOSTS", FlagFile::AllowLaborCosts, "Flag file to allow Labor Cost prices"},
    {"2501USEROK", FlagFile::Location2501, "Allows Branch User functions in %1 with Location 2501 special usage",
     FlagFile::Manager, true, kFromNextStart},
    {"SETBRANCHUSER", FlagFile::Branch, "Allows Branch User functions in %1", FlagFile::Manager, false, kFromNextStart},
    {"SETMANAGERUSER", FlagFile::Manager, "Allows Manager functions in %1", FlagFile::Branch},
    {"NAPBAR", FlagFile::Nap, "Flag file to allow NAP bar code labels"},
    {"MATLEDIT", FlagFile::MatlEdit, "Flag file to allow Editing Material table"},
    {"VELMOST", FlagFile::Velmost, "Flag file to allow Quote Tracking System options"},
    {"REZURE", FlagFile::RezUre, "Flag file to allow RezUre options"},
    {"BUNDLING", FlagFile::Bundling, "Flag file to allow Bundling assignments", {}, false, kBundlingNote},
};

constexpr char kCodeList[] =
    "BURDENADJ              - Allows ability to adjust Burden rates by Non-Administrators\r\n"
    "BURDENPRICING       - Allows ability to price job labor using Burden rates\r\n"
    "DATIMPORTING        - Allows importing DAT files by non-Halvorsen users\r\n"
    "HLFALLOWED            - Allows importing HLF files by non-Halvorsen users\r\n"
    "BRENNICREPORT     - Displays Brennic Report button for all users\r\n"
    "PRICEOPTIONS         - Displays labor options on Price Report\r\n"
    "ZIPBACKUP                - Allows backup of jobs for several locations\r\n"
    "LANGDICT                  - Allows Import/Export of Language XLS files\r\n"
    "NOJRO                       - Flag file to turn OFF JRO recaching\r\n"
    "ALLOWLABORCOSTS - Flag file to allow Cost prices in Priced Labor report\r\n"
    "2501USEROK             - Allows Branch User functions in %1 with Location 2501 special usage\r\n"
    "NAPBAR                     - Allows NAP Barcode labels\r\n"
    "MATLEDIT                  - Allows Editing Material table\r\n"
    "Velmost                            - Allows Quote System Tracking options\r\n"
    "REZURE                      - Allows Branch User Job Log tracking options\r\n"
    "BUNDLING                  - Allows Branch User functions in %1\r\n"
    "SETBRANCHUSER       - Allows Branch User functions in %1\r\n"
    "SETMANAGERUSER    - Allows Manager functions in %1";

QString WithTitle(const Context& context, QString text) {
    return text.replace("%1", context.program.appTitle);
}

QString AskForCode(const Context& context) {
    while (true) {
        const QString code = context.prompts.Input({"Enter Code:", "Input Value"}).value_or("").toUpper();
        if (code != "LIST" || !context.roles.adminMode)
            return code;
        ShowInfo(context.prompts, WithTitle(context, kCodeList), "Available Codes");
    }
}

bool Apply(const Context& context, const FlagCode& code) {
    const QString path = FlagFilePath(context.folders, code.file);
    const bool isNew = !FileExists(path);
    try {
        if (isNew)
            WriteLines(path, {WithTitle(context, code.line)});
    } catch (const FileError&) {
        ShowInfo(context.prompts, "Could not create file: " + ShownPath(path), "PROBLEM");
        return false;
    }
    if (code.ousts && (isNew || !code.oustsOnlyWhenNew)) {
        DeleteFile(FlagFilePath(context.folders, FlagFile::SystemAdmin));
        DeleteFile(FlagFilePath(context.folders, *code.ousts));
    }
    // Otherwise nothing tells whoever typed it that the code was right.
    if (isNew) {
        const QString note = code.note ? "\r\n\r\n" + WithTitle(context, code.note) : QString();
        ShowInfo(context.prompts, "Code accepted.\r\n\r\n" + WithTitle(context, code.line) + note, "Flag Code");
    }
    return true;
}

}  // namespace

std::optional<FlagFile> EnterFlagCode(const Context& context) {
    const QString typed = AskForCode(context);
    const auto* code = std::ranges::find_if(kFlagCodes, [&](const FlagCode& known) { return typed == known.code; });
    const bool known = code != std::end(kFlagCodes);
    if (!known && !typed.isEmpty())
        ShowInfo(context.prompts, "Not a valid code.", "INVALID");
    const bool applied = known && Apply(context, *code);
    DetermineOutsideRights(context);
    return applied ? std::optional(code->file) : std::nullopt;
}

}  // namespace korvel
