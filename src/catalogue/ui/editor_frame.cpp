/*
 * Gives the catalogue windows a shared way to publish their edits, and keeps a list of the live
 * ones so that all can be told to store their rows or reconnect their tables. Edits set marks, and
 * leaving or closing a window publishes them: pending rows are stored, copies reloaded, the main
 * window told if needed, and the data version raised. Window sizes are kept in the settings.
 */
#include "catalogue/ui/editor_frame.h"

#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "catalogue/material/code_rows.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/requests/material_table.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace korvel {
namespace {

/// Shown or hidden: a hidden window keeps its tables open all the same.
std::vector<CatalogueTableKeeper*>& LiveKeepers() {
    // Plain pointers that own nothing: each keeper enters itself when constructed and leaves when
    // destroyed.
    static std::vector<CatalogueTableKeeper*> keepers;
    return keepers;
}

}  // namespace

bool HasOpenJobs(const Context& context) {
    // Without a provider for the request there are no open jobs as far as this can tell, and the
    // request isn't made.
    return context.windows.Offers<ListOpenJobs>() && !context.windows.Open(ListOpenJobs{}).empty();
}

CatalogueEditor::CatalogueEditor(const TModDB& db, const char* name, const QString& caption, SizeMemory memory,
                                 WindowKind kind)
    : ToolWindow(name, caption, kind),
      CatalogueTableKeeper(db),
      db_(db),
      context_(db.context),
      memory_(std::move(memory)),
      lblVersion_(NewLabel("lblMatlVers", "Matl Vers: " + QString::number(db.context.program.matlAdminVersion))) {
    // A window that names no section gets one from its own name: "frmAbc" would use
    // "frmAbcSettings".
    if (memory_.section.isEmpty())
        memory_.section = QString(name) + "Settings";
}

CatalogueTableKeeper::CatalogueTableKeeper(const TModDB& db) : keeperDb_(db) {
    LiveKeepers().push_back(this);
}

CatalogueTableKeeper::~CatalogueTableKeeper() {
    std::erase(LiveKeepers(), this);
}

void CatalogueTableKeeper::TellAll(CatalogueNews news) {
    if (news != CatalogueNews::Closing && news != CatalogueNews::Reopened)
        return;
    const WaitCursor wait;
    // A copy: an error shown while storing may let a window close.
    for (CatalogueTableKeeper* keeper : std::vector(LiveKeepers())) {
        // The copied pointer may belong to a window destroyed earlier in this loop. It is only
        // compared with the live list here and not followed until found there.
        if (std::ranges::find(LiveKeepers(), keeper) == LiveKeepers().end())
            continue;
        // Guarded one by one, so that trouble in one window doesn't keep the others from their
        // turn.
        RunGuarded([&] {
            if (news == CatalogueNews::Closing)
                keeper->PostPendingEdits();
            else
                for (DataSet* rows : keeper->CatalogueTables())
                    if (rows)
                        ReconnectKeepingRow(*rows, *keeper->keeperDb_.Files().matl);
        });
    }
}

void ProvideCatalogueEditors(const TModDB& db) {
    db.context.windows.Provide<TellCatalogueEditors>(
        [](const TellCatalogueEditors& tell) { CatalogueTableKeeper::TellAll(tell.news); });
}

void CatalogueEditor::MarkEdited(bool lookups) {
    dataChanged_ = true;
    // Once set, the lookup mark stays until published: a later edit without lookups doesn't clear
    // it.
    lookupsChanged_ = lookupsChanged_ || lookups;
}

void CatalogueEditor::FormShow() {
    dataChanged_ = false;
    lookupsChanged_ = false;
    copiesStale_ = false;
    ReadSize();
}

void CatalogueEditor::FormDeactivate() {
    Publish(false);
}

void CatalogueEditor::FormClose() {
    Publish(true);
    SaveSettings();
}

void CatalogueEditor::Publish(bool closing) {
    // Comes first because storing the last row can itself set the marks tested next.
    PostPendingEdits();
    if (!dataChanged_ && !copiesStale_)
        return;
    const WaitCursor wait;
    RefreshCopies();
    copiesStale_ = false;
    // Stale copies alone end here, with no message and no new version.
    if (!dataChanged_)
        return;
    // On merely leaving the window, the main window is told only if jobs are open; on closing it
    // is always told. The value 1 says that lookups changed too.
    if (closing || HasOpenJobs(context_))
        context_.mainWindow.Post(MainMessage::MaterialChanged, {lookupsChanged_ ? 1 : 0});
    BumpMatlAdminVersion(db_);
    // Cleared last: if a step above throws, the marks remain and the next call publishes again.
    dataChanged_ = false;
    lookupsChanged_ = false;
}

void CatalogueEditor::ReadSize() {
    if (!memory_.kept) {
        resize(memory_.design);
        return;
    }
    const Settings& settings = context_.settings;
    const QString& section = memory_.section;
    const QString& prefix = memory_.prefix;
    const QSize screen = this->screen() ? this->screen()->availableGeometry().size() : memory_.design;
    // Only the width is limited to the screen: a saved 1600 on a screen of 1280 gives 1280.
    const int width = std::min(settings.ReadInteger(section, prefix + "Width", memory_.design.width()), screen.width());
    resize(width, settings.ReadInteger(section, prefix + "Height", memory_.design.height()));
    // Until a position has been saved, the window stays where it was placed by default.
    if (memory_.placeKept && settings.Find(section, prefix + "Left"))
        move(settings.ReadInteger(section, prefix + "Left"), settings.ReadInteger(section, prefix + "Top"));
}

void CatalogueEditor::SaveSize() {
    // The size of a minimized or maximized window isn't one to restore, so the earlier values are
    // kept.
    if (!memory_.kept || isMinimized() || isMaximized())
        return;
    Settings& settings = context_.settings;
    settings.WriteInteger(memory_.section, memory_.prefix + "Height", height());
    settings.WriteInteger(memory_.section, memory_.prefix + "Width", width());
    if (IsActive()) {
        settings.WriteInteger(memory_.section, memory_.prefix + "Left", x());
        settings.WriteInteger(memory_.section, memory_.prefix + "Top", y());
    }
}

}  // namespace korvel
