#include "mainwindow/ui/main/main_messages.h"

#include "core/context.h"
#include "core/requests/branch_windows.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/translation_editors.h"
#include "core/role_commands.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/open/material_file.h"
#include "mainwindow/jobfiles/inbox.h"
#include "mainwindow/jobfiles/job_opening.h"
#include "mainwindow/joblog/job_identity.h"
#include "mainwindow/options/option_commands.h"
#include "mainwindow/ui/main/close_dialogs.h"
#include "mainwindow/ui/main/main_window.h"
#include "platform/system/progress.h"
#include "platform/ui/application.h"
#include "schema/files.h"

namespace korvel {
namespace {

struct Relay {
    MainMessage from;
    ListingMessage to;
    int second = 0;
};

/// News that every open listing is to hear.
constexpr Relay kRelays[] = {
    {MainMessage::ListingOptionsChanged, ListingMessage::ReloadOptions},
    {MainMessage::ListingDefaultsChanged, ListingMessage::ReSynch},
    {MainMessage::ResynchListings, ListingMessage::ReSynch, 1},
    {MainMessage::TenKeyChanged, ListingMessage::BuildTenKeyCombos},
    {MainMessage::SimplePipeModeChanged, ListingMessage::ReapplyPipeCodes},
    {MainMessage::LegendChanged, ListingMessage::ReloadOptionsAndLegend},
    {MainMessage::WeldSketchToggled, ListingMessage::WeldSketchToggled},
};

void PostToJobsOfCustomer(JobDesk& desk, ListingMessage message, const MessageArgs& args) {
    for (const auto& [index, entry] : desk.jobs.Entries()) {
        const auto row = desk.list.RowOf(entry.fileID);
        if (row && (*row)[files::File::CustID] == args.first)
            entry.listing->Messages().Post(message, {args.second});
    }
}

void MaterialChanged(JobDesk& desk, bool reopen) {
    const WaitCursor wait;
    // The window that asks is still open on the file: it is read again, not replaced under its rows.
    if (reopen)
        ReloadMaterialDatabase(desk.db);
    for (const auto& [index, entry] : desk.jobs.Entries())
        entry.listing->SetMaterialChanged();
}

/// A description written by the material window reaches the pipe selection window, and the other way round.
void DescriptionChanged(const Context& context, int from) {
    const WindowDirectory& windows = context.windows;
    if (from == 1 && windows.Offers<TellPipeSelection>())
        windows.Open(TellPipeSelection{CatalogueNews::PipesChanged});
    else if (from == 2 && windows.Offers<TellMaterialWindow>())
        windows.Open(TellMaterialWindow{CatalogueNews::FamiliesChanged});
}

void ListingReleased(TfrmMain& window, int index) {
    JobDesk& desk = window.Desk();
    window.Run([&] {
        desk.jobs.CloseJobWindow(index);
        // Its header may have given the job a description.
        if (desk.list.IsOpen() && !desk.list.Files().IsEditing())
            desk.list.Reopen();
    });
    if (desk.context.flags.rezUreCheckMode)
        desk.context.mainWindow.Post(MainMessage::Close);
}

void TransferFile(TfrmMain& window, int fileID) {
    window.Run([&] { TransferJob(window.Desk(), fileID); });
}

}  // namespace

void HandleMainMessage(TfrmMain& window, MainMessage message, const MessageArgs& args) {
    JobDesk& desk = window.Desk();
    const Context& context = desk.context;
    const int first = static_cast<int>(args.first);
    if (const Relay* relay = std::ranges::find(kRelays, message, &Relay::from); relay != std::end(kRelays))
        return desk.jobs.PostToAll(relay->to, {0, relay->second});

    using enum MainMessage;
    switch (message) {
        case FinishStartup: return window.FinishStartup();
        case Close:
        case PleaseExit: return CloseDialogsThen(window, [&window] { window.Exit(); });
        case ComeToFront: return context.flags.terminateDue ? void() : window.ComeToFront();
        case OpenJobPath: return window.OpenJobPath(args.text);
        case ApplyCurrentCustomer: return window.Run([&] { window.ShowCurrentCustomer(); });
        case DeleteJob: return window.Run([&] { window.DeleteSelectedJobs(); });

        case MainMessage::ListingReleased: return korvel::ListingReleased(window, first);
        case BringJobWindowToFront:
        case WeldSketchPicked: return desk.jobs.BringJobWindowToFront(first);
        case MainMessage::OpenSelectedJob:
            if (first >= 0 && desk.list.HasRows())
                window.Run(
                    [&] { korvel::OpenSelectedJob(desk, {.besideIndex = first, .marks = {.fromListing = true}}); });
            return;
        case RequeryListing:
            if (const TOpenForms* entry = desk.jobs.OpenJobEntry(first))
                entry->listing->Messages().Post(ListingMessage::Requery);
            return;
        case JobWritten: return desk.jobs.TellOtherWindowsOf(first);
        // By way of the queue, so that the listing which asks has been released first.
        case TransferOpenJob:
            if (const TOpenForms* entry = desk.jobs.OpenJobEntry(first))
                context.mainWindow.Post(MainMessage::TransferFile, {entry->fileID});
            return;
        case MainMessage::TransferFile: return korvel::TransferFile(window, first);
        case MainMessage::SaveNewJobId: return korvel::SaveNewJobId(desk, first, args.text);
        case MainMessage::ApplyRezUreRename:
            return window.Run([&] {
                korvel::ApplyRezUreRename(desk, first, args.text.section('\n', 0, 0), args.text.section('\n', 1));
            });

        case MainMessage::MaterialChanged: return korvel::MaterialChanged(desk, first != 0);
        case MainMessage::DescriptionChanged: return korvel::DescriptionChanged(context, first);
        case TakeoutsClosed:
            if (context.windows.Offers<TellMaterialWindow>())
                context.windows.Open(TellMaterialWindow{CatalogueNews::TakeoutTypesChanged});
            return;
        case CustomerNippleMakeOnChanged: return PostToJobsOfCustomer(desk, ListingMessage::OmitNippleMakeOn, args);
        case CustomerSettingsChanged: return PostToJobsOfCustomer(desk, ListingMessage::ReSynchOnActivation, args);
        case MoveEnded: context.flags.moveInProgress = false; return;

        case MainMessage::OpenReportPdf: return korvel::OpenReportPdf(context);
        case CheckForNewVersion: return window.Run([&] { window.CheckForUpdates(); });
        case EditEmailDefaults: return window.EditEmailDefaults();
        case AskUserName: return ChangeUserName(context);
        case ArmZipBackup: return window.Schedules().ArmNightly();
        case ArmLocationZipBackup: return window.Schedules().ArmLocations();
        // A copy of the translation file, just made current in the import dialog, is opened for editing.
        case EditHlfConversionTable:
            if (context.windows.Offers<EditHtjFile>())
                context.windows.Open(EditHtjFile{});
            return;
        case EditSchedulerFolder:
            if (context.windows.Offers<EditLocations>())
                context.windows.Open(EditLocations{.pendingLocation = args.text});
            return;
        case HideUpdating:
        case BundlingIdle: return context.progress.Hide();
        // Windows free themselves, and the hourglass ends with the scope that showed it.
        default: return;
    }
}

}  // namespace korvel
