/*
 * Reads the schedule window's choices from a settings store, writes them back, copies them to a
 * second store, and works out the button states and the scrap note from plain values. Reading and
 * writing use the same section and key names, so a key changed on one side has to change on the
 * other. Nothing is kept between calls; the choices travel in a JobScheduleChoices that the caller
 * holds.
 */
#include "reports/hub/job_schedule_choices.h"

#include "platform/system/paths.h"
#include "platform/system/section_store.h"

namespace korvel {
namespace {

constexpr char kSettings[] = "Settings";
constexpr char kXls[] = "XLSSettings";

/// What the window writes for the tallies and never reads itself.
constexpr const char* kWrittenOnly[] = {"TallyOutput", "ZazAdiziCreateJS1", "ZazAdiziFolderJS1"};

constexpr int kTallyToPdf = 2;

}  // namespace

// A key that is missing falls back to a default. For the file, row and sheet that is the struct's
// own initial value, so a first run gives row "3" and sheet "2011". createJS1 and folderJS1 are
// not read and keep their initial values.
JobScheduleChoices ReadJobScheduleChoices(const SectionStore& store, const QString& userDataFolder,
                                          bool transferKnown) {
    JobScheduleChoices choices;
    choices.pdf = store.ReadBool(kSettings, "PreviewPDF", false);
    choices.tallySchedule = store.ReadBool(kSettings, "ZazAdizichkTallySchedule", true);
    // Without `transferKnown` the box stays false, even where the store holds true.
    if (transferKnown)
        choices.xlsTransfer = store.ReadBool(kSettings, "ZazAdizichkXLSTransfer", false);
    choices.orderListTransfer = store.ReadBool(kSettings, "ZazAdizichkXLSPPTransfer", false);
    choices.displayTransfer = store.ReadBool(kSettings, "ZazAdizichkXLSTransferDisplay", false);
    choices.orderListFolder = IncludeTrailingBackslash(store.ReadString(kXls, "XLSLdir", userDataFolder));
    choices.orderListFile = store.ReadString(kXls, "XLSfile", choices.orderListFile);
    choices.row = store.ReadString(kXls, "XLSPProw", choices.row);
    choices.sheet = store.ReadString(kXls, "XLSsheet", choices.sheet);
    return choices;
}

namespace {

/// The choices that the window reads again, but for the transfer boxes, which depend on the branch.
void WriteReadChoices(SectionStore& store, const JobScheduleChoices& choices) {
    store.WriteBool(kSettings, "PreviewPDF", choices.pdf);
    store.WriteBool(kSettings, "ZazAdizichkTallySchedule", choices.tallySchedule);
    store.WriteBool(kSettings, "ZazAdizichkXLSTransferDisplay", choices.displayTransfer);
    store.WriteString(kXls, "XLSLdir", choices.orderListFolder);
    store.WriteString(kXls, "XLSfile", choices.orderListFile);
    store.WriteString(kXls, "XLSPProw", choices.row);
    store.WriteString(kXls, "XLSsheet", choices.sheet);
}

}  // namespace

void WriteJobScheduleChoices(SectionStore& store, const JobScheduleChoices& choices, bool orderListBranch) {
    WriteReadChoices(store, choices);
    // Just one of the two transfer keys is written, as writing both would overwrite the other
    // branch's stored choice.
    if (orderListBranch)
        store.WriteBool(kSettings, "ZazAdizichkXLSPPTransfer", choices.orderListTransfer);
    else
        store.WriteBool(kSettings, "ZazAdizichkXLSTransfer", choices.xlsTransfer);
    store.WriteInteger(kSettings, "TallyOutput", choices.pdf ? kTallyToPdf : 0);
    store.WriteBool(kSettings, "ZazAdiziCreateJS1", choices.createJS1);
    store.WriteString(kSettings, "ZazAdiziFolderJS1", choices.folderJS1);
}

// Passing true for `transferKnown` brings the stored transfer box along whatever the location, and
// both transfer keys are written here.
void CopyJobScheduleSettings(const SectionStore& from, SectionStore& to, const QString& userDataFolder) {
    // Each choice as the window reads it, with its default, so that the file sets them all for a colleague.
    const JobScheduleChoices choices = ReadJobScheduleChoices(from, userDataFolder, true);
    WriteReadChoices(to, choices);
    to.WriteBool(kSettings, "ZazAdizichkXLSTransfer", choices.xlsTransfer);
    to.WriteBool(kSettings, "ZazAdizichkXLSPPTransfer", choices.orderListTransfer);
    // These go as raw text, since the struct read above holds only initial values for them. A key
    // absent from the source leaves the target's own value alone.
    for (const char* name : kWrittenOnly) {
        if (const std::optional<QString> value = from.Find(kSettings, name))
            to.WriteString(kSettings, name, *value);
    }
}

ScheduleButtons ScheduleButtonStates(const ScheduleBoxes& boxes) {
    if (boxes.tallySchedule)
        return {.preview = true, .previewCaption = "Preview", .print = !boxes.pdf, .pdfBox = true};
    // `print` and `pdfBox` stay false here. With only `send` set, Preview is enabled and reads
    // "Process"; with none of the three set it is disabled.
    return {.preview = boxes.send || boxes.createJS1 || boxes.orderListRow, .previewCaption = "Process"};
}

QString PipeScrapNote(bool scrapIncluded, int maxPipeScrapPercent) {
    if (!scrapIncluded)
        return "No pipe scrap will be exported";
    // A maximum of 5 gives "Pipe Scrap Max: 5%"; zero or less gives an empty note.
    return maxPipeScrapPercent > 0 ? "Pipe Scrap Max: " + QString::number(maxPipeScrapPercent) + "%" : QString();
}

}  // namespace korvel
