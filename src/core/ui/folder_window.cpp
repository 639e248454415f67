/*
 * Two modal dialogs that return a folder, or a pair of folder names, and give nullopt when they
 * are left without accepting. In the chooser, typing, the browse buttons and clicks on the
 * location grid all go through Take, which rewrites the box and decides whether the Create button
 * is offered. The box is the working state: the other methods read it back through Typed, and the
 * result is settled only in Select, which may create the folder first. Paths are turned to their
 * shown form when they enter a box or a message and back again when they are read.
 */
#include "core/ui/folder_window.h"

#include <QListWidget>

#include "core/context.h"
#include "core/run_flags.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/small_dialog.h"
#include "platform/ui/theme.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kGridSettings[] = "LocationFoldersSettings";
constexpr int kFolderBoxWidth = 520;

/// "Jobs|*.job|All Files|*.*" as a file dialog wants it.
QString DialogFilter(const QString& pairs) {
    const QStringList parts = pairs.split('|');
    QStringList filters;
    // The parts are taken in pairs, so a last caption without a pattern is dropped. A caption that
    // already carries its pattern is cut at " (" to keep it from appearing twice: "Jobs
    // (*.job)|*.job|All Files|*.*" becomes "Jobs (*.job);;All Files (*)".
    for (int part = 0; part + 1 < parts.size(); part += 2)
        filters << parts[part].section(" (", 0, 0) + " (" + (parts[part + 1] == "*.*" ? "*" : parts[part + 1]) + ')';
    return filters.join(";;");
}

class TfrmFolderGet final : public ToolWindow {
public:
    TfrmFolderGet(const Context& context, const ChooseFolder& request, const FolderWindowData& data);
    const QString& Folder() const { return folder_; }

private:
    QLayout* BrowseButtons();
    Grid* NewLocationGrid(Connection& locFolders);
    QString Typed() const { return TypedPath(edtFolder_->text()); }
    void Take(const QString& folder);
    void OfferToCreate();
    void BrowseFiles();
    void BrowseServers();
    void Create();
    void Select();
    void FormClose() override;

    // The context and the request are held by reference, so both must outlive the window. prompts_
    // is initialised from context_ and has to stay declared after it.
    const Context& context_;
    Prompts& prompts_ = context_.prompts;
    const ChooseFolder& request_;
    // Empty until Select settles it; what is in the box before then is not the answer.
    QString folder_;
    QLineEdit* edtFolder_ = NewEdit("edtFolder");
    QPushButton* btnCreate_ = NewButton("btnCreate", "Create", [this] { Create(); });
    // Owns the rows that the grid is given by plain pointer, so it is kept for as long as the
    // window.
    std::unique_ptr<DataSet> locations_;
    // Stays null when the grid is not shown, which FormClose takes as the sign that there is no
    // layout to save.
    Grid* grdLocations_ = nullptr;
};

TfrmFolderGet::TfrmFolderGet(const Context& context, const ChooseFolder& request, const FolderWindowData& data)
    : ToolWindow("frmFolderGet", request.caption, WindowKind::Resizable), context_(context), request_(request) {
    SetHelpPage("Select_Folder.htm");
    // The box shows the folder as the desktop knows it, and what is chosen is kept in stored form.
    edtFolder_->setText(ShownPath(request.folder));
    edtFolder_->setMinimumWidth(kFolderBoxWidth);
    // A typed folder takes the same way as a browsed one, so it too is rewritten in shown form and
    // checked for the Create button.
    OnValidated(edtFolder_, [this] { Take(Typed()); });

    LayoutItems body;
    if (!request.jobLabel.isEmpty())
        body.push_back(NewHeading("lblJob", request.jobLabel));
    body.insert(body.end(),
                {NewLabel("lblFolder", request.folderLabel), Across({Grow(edtFolder_), btnCreate_}),
                 NewHint("lblManual", "The Folder path can also be entered manually without using any of the buttons."),
                 BrowseButtons()});
    // The grid needs the request's wish, a database to read, and either permission or developer
    // mode. The connection is dereferenced just below, so the null test must remain part of this
    // condition.
    const bool withGrid =
        request.showLocationGrid && data.locFolders && (request.locationGridAllowed || context.flags.developerMode);
    body.push_back(withGrid ? Grow(NewLocationGrid(*data.locFolders)) : Spring());

    LayoutItems sideButtons;
    if (request.showRemoveOverrides) {
        QPushButton* remove = NewButton("btnRemoveOverrides", "Remove all Customer over-rides");
        // The function is copied into the handler, so it does not depend on `data` afterwards. A
        // request that shows this button must come with removeOverrides filled in, since calling
        // an empty std::function throws. Disabling the button afterwards lets the removal run once
        // per window.
        OnClick(remove, [remove, removeOverrides = data.removeOverrides] {
            removeOverrides();
            remove->setEnabled(false);
        });
        sideButtons.push_back(remove);
    }
    QPushButton* select = NewButton("btnSelect", request.selectCaption, [this] { Select(); });
    body.push_back(ButtonRow(sideButtons, {select, NewAnswerButton("btnAbort", "Abort", Answer::Abort)}));
    SetBody(Stack(body));
    SetDefaultButton(select);
    btnCreate_->hide();
    edtFolder_->setFocus();
    // Only a window with the grid has its size restored, to match FormClose, which saves it only
    // then. 720 by 540 serves until a size has been stored.
    if (withGrid) {
        const Settings& settings = context.settings;
        resize(settings.ReadInteger(kGridSettings, "Width", 720), settings.ReadInteger(kGridSettings, "Height", 540));
    }
}

QLayout* TfrmFolderGet::BrowseButtons() {
    // A cancelled browser becomes an empty text here, which Take reads as "leave the box alone".
    const auto folders = [this] { Take(BrowseForFolderRooted(prompts_, Typed(), "Select Directory ").value_or("")); };
    const auto allFolders = [this] { Take(BrowseForFolder(prompts_, "Target Folder")); };
    // The first row depends on the request: a search that wants folders only gets "All Folders" in
    // place of "Files", because picking a file would make no sense there. The other two rows are
    // common to both.
    return Tabular(
        {request_.foldersOnly ? LayoutItems{NewButton("btnAllFolders", "All Folders", allFolders), {}}
                              : LayoutItems{NewButton("btnFiles", "Files", [this] { BrowseFiles(); }),
                                            Grow(NewHint("lblFiles",
                                                         "The Files button will require that at least one valid file "
                                                         "exists to select the desired path."))},
         {NewButton("btnFolders", "Folders", folders),
          Grow(NewHint("lblFolders",
                       "The folders button will start with the current folder name, so to review at a higher level, "
                       "manually shorten the path text."))},
         {NewButton("btnServers", "Servers", [this] { BrowseServers(); }),
          Grow(NewHint("lblServers", "To begin a search from a network server, start with the server button."))}});
}

Grid* TfrmFolderGet::NewLocationGrid(Connection& locFolders) {
    locations_ = std::make_unique<DataSet>(locFolders, "SELECT * FROM LocationFolders ORDER BY Location");
    grdLocations_ = new Grid("grdLocations");
    GridView& view = grdLocations_->AddLevel(
        {.name = "tvLocations",
         .columns = {{.field = "Location", .width = context_.settings.ReadInteger(kGridSettings, "LocationWidth", 180)},
                     {.field = "Folder",
                      .caption = "Folder (Click any row to set the Folder above)",
                      .width = 480,
                      .displayText = [](const Row&, const QString& stored) { return ShownPath(stored); }}},
         .options = kPickList});
    view.Bind(locations_.get());
    // Only a hit on a cell counts, so a click elsewhere in the grid does not replace the folder.
    // The stored path is passed on, not the displayed one, and Take converts it.
    view.events.mouseDown = [this](const GridClick& click) {
        if (click.hit.area == GridHit::Area::Cell)
            Take(locations_->Current().Trimmed("Folder"));
    };
    return grdLocations_;
}

/// An empty text is a browser that was cancelled.
void TfrmFolderGet::Take(const QString& folder) {
    // The check below runs for an empty text too, so clearing the box by hand hides the Create
    // button.
    if (!folder.isEmpty())
        edtFolder_->setText(ShownPath(folder));
    OfferToCreate();
}

void TfrmFolderGet::OfferToCreate() {
    // An existing file of that name also hides the button, as no folder could be created in its
    // place.
    btnCreate_->setVisible(!Typed().isEmpty() && !FileOrFolderExists(Typed()));
}

void TfrmFolderGet::BrowseFiles() {
    const auto path =
        prompts_.ChooseFile({FileBox::Kind::Open, "Open", IncludeTrailingBackslash(Typed()) + request_.proposedFileName,
                             DialogFilter(request_.fileFilter)});
    // The box may return a folder or a file. For a file the folder that holds it is taken, so the
    // file serves only to point at its place.
    if (path)
        Take(FolderExists(*path) ? *path : ExtractPathPart(*path));
}

// The servers that this computer knows are those whose shares are mounted or mapped.
void TfrmFolderGet::BrowseServers() {
    QStringList shares = DrivesAndShares();
    // Local drives are dropped, which leaves the roots that begin with a server name.
    shares.removeIf([](const QString& root) { return !IsUncPath(root); });
    if (!shares.isEmpty()) {
        SmallDialog dialog("frmServers", "Servers");
        QListWidget* list = NewList("lbxServers", shares);
        list->setCurrentRow(0);
        OnDoubleClick(list, [&] { dialog.Finish(Answer::Ok); });
        dialog.SetContent(list, {.ok = "Select", .cancel = "Abort"});
        // Leaving the list ends quietly. The message at the end is for two other cases: no share
        // is known, or the chosen one cannot be reached.
        if (dialog.ShowModal() != Answer::Ok)
            return;
        // value() yields an empty string when no row is current, where indexing with -1 would be
        // out of bounds.
        if (const QString share = shares.value(list->currentRow()); FolderExists(share))
            return Take(IncludeTrailingBackslash(share));
    }
    TimedInfo(prompts_, "Possible network error", "Connection Problem");
}

void TfrmFolderGet::Create() {
    const QString folder = IncludeTrailingBackslash(Typed());
    if (!ForceFolder(folder))
        ShowInfo(prompts_, "Unable to create folder:\r\n" + ShownPath(folder), "Folder not available");
    // After a success the folder exists and the button disappears; after a failure it stays for
    // another try.
    OfferToCreate();
}

// Turns the text in the box into the result and closes the window only when that result can be
// used. Each early return leaves the window open with the text still there to be corrected.
void TfrmFolderGet::Select() {
    // A folder is kept as it is named: one typed with ".." would list the same job twice under two spellings.
    folder_ = Typed().isEmpty() ? QString() : FullPath(Typed());
    if (request_.stripFileName && folder_.size() >= 5 && folder_[folder_.size() - 5] == '.')
        folder_ = ExtractPathPart(folder_);
    // With nothing left to go by, the folder that the request came with is returned. If that is
    // empty as well, the window still finishes with Ok and an empty folder, which callers can tell
    // from the nullopt of an abort.
    if (folder_.isEmpty())
        folder_ = request_.folder;

    // An existing file is accepted as the answer unless the request strips file names; then only a
    // folder will do, and the user is asked before one is created.
    if (!folder_.isEmpty() && !FolderExists(folder_) && (request_.stripFileName || !FileExists(folder_))) {
        if (!prompts_.Confirm("Create new Folder:\r\n" + ShownPath(folder_), "Folder does not exist"))
            return;
        if (!ForceFolder(folder_)) {
            MessageBoxTop(prompts_, "Unable to create Folder:\r\n" + ShownPath(folder_), "PROBLEM", Buttons::Ok,
                          BoxIcon::Warning);
            return;
        }
    }
    Finish(Answer::Ok);
}

void TfrmFolderGet::FormClose() {
    // A maximized window would store the size of the screen as its normal size, so its layout is
    // not kept. Without the grid there is no column width to read either.
    if (!grdLocations_ || isMaximized())
        return;
    const std::pair<const char*, int> values[] = {{"Left", x()},
                                                  {"Top", y()},
                                                  {"Width", width()},
                                                  {"Height", height()},
                                                  {"LocationWidth", grdLocations_->Level().Column("Location").width}};
    for (const auto& [name, value] : values)
        context_.settings.WriteInteger(kGridSettings, name, value);
}

}  // namespace

ChooseFolder::Result ShowFolderWindow(const Context& context, const ChooseFolder& request,
                                      const FolderWindowData& data) {
    TfrmFolderGet window(context, request, data);
    return window.ShowModal() == Answer::Ok ? std::optional(window.Folder()) : std::nullopt;
}

AskFolderChange::Result ShowFolderChangeWindow(const Context& context, const AskFolderChange& request) {
    SmallDialog dialog("frmFolderChange", "Change Folder names");
    QLineEdit* edtCurrent = NewEdit("edtCurrent");
    QLineEdit* edtNew = NewEdit("edtNew");
    // Both boxes start with the same folder, so accepting without an edit ends in the "Values are
    // the same." message.
    for (QLineEdit* edit : {edtCurrent, edtNew}) {
        edit->setText(ShownPath(request.folder));
        edit->setMinimumWidth(kFolderBoxWidth);
    }
    dialog.SetContent(
        Stack({NewHint("lblDescription",
                       "If you have changed a folder name on your hard disk or moved your Job files to a different "
                       "location, then you can change the stored location within the Files list for all those files so "
                       "that they can be found at the new location."),
               Captioned("Current portion of a folder name to change:", edtCurrent), Captioned("Change to:", edtNew)}),
        {.ok = "Change", .cancel = "Exit"});

    FolderChange change;
    // The handler captures the local variables by reference, which holds because ShowModal below
    // returns before they go out of scope. It fills `change` on each attempt, but the function
    // hands it out only after Ok.
    dialog.onAccept = [&] {
        change = {TypedPath(edtCurrent->text()), TypedPath(edtNew->text())};
        const QString& to = change.folderChangeNew;
        edtCurrent->setText(ShownPath(change.folderChangeOld));
        edtNew->setText(ShownPath(to));
        // Equality is tested first, so two empty boxes are reported as empty and not as a path
        // that was not found. With valuesOnly the new name need not exist and may even be empty;
        // the old one is not looked up in either case, since it may be gone already.
        if (to == change.folderChangeOld)
            ShowInfo(context.prompts, to.isEmpty() ? "Values are empty." : "Values are the same.", "NOTHING TO DO");
        else if (!request.valuesOnly && (to.isEmpty() || !FolderExists(to)))
            ShowInfo(context.prompts, "Path " + ShownPath(to) + " not found", "No such folder");
        else
            return true;
        return false;
    };
    return dialog.ShowModal() == Answer::Ok ? std::optional(change) : std::nullopt;
}

}  // namespace korvel
