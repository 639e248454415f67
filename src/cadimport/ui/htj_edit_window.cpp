/*
 * Builds the window that edits an HTJ conversion file, one page per table, and registers the
 * requests that open and close it. The constructor takes the file's path from the context, opens
 * it and builds the controls; showing the window then decides which pages can be reached. Three
 * groups of page state work together: the lookup lists offered in the grids, the labels under and
 * over them, and a panel that rebuilds the current page's table from another file.
 * ProvideHtjEditor holds at most one editor at a time, so opening another closes and destroys the
 * one before it. The same window serves an ordinary file and the master file, which shows fewer
 * pages and runs modally when asked for by EditHtjMaster.
 */
#include "cadimport/ui/htj_edit_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "cadimport/translations/htj_rebuild.h"
#include "cadimport/translations/htj_rules.h"
#include "cadimport/ui/translation_editor.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/part_names.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/open/side_databases.h"
#include "data/open/working_copy.h"
#include "platform/system/files.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/file_browser.h"
#include "platform/ui/layouts.h"
#include "platform/ui/menus.h"
#include "platform/ui/placement.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The values index the page list in OpenTables and the texts in PageShown, so a page that is added
// or moved must change in all three places.
enum Page { kMaterial, kPipe, kEndOp, kOutlet, kOrien, kMiscMatl, kHanger };

constexpr char kMasterName[] = "HTJMaster.mdb";
constexpr char kSettings[] = "HTJSettings";

/// The catalogue's rows of one table, ordered by one column, optionally only some.
Rows CatalogueRows(const TModDB& db, Catalogue::TableName table, ColumnName order,
                   const std::function<bool(const Row&)>& keep = {}) {
    Rows rows;
    for (const Row& row : db.Tables().Table(table))
        if (!keep || keep(row))
            rows.push_back(row);
    // The sort is stable, so rows whose trimmed text differs only in case keep the order they had
    // in the table.
    std::ranges::stable_sort(rows, [order](const Row& a, const Row& b) {
        return a.Trimmed(order).compare(b.Trimmed(order), Qt::CaseInsensitive) < 0;
    });
    return rows;
}

/// The catalogue's codes are written in capitals; a value that the list need not hold (a loose part's finish)
/// is kept in the letters it was typed in.
GridColumn Lookup(ColumnName field, const QString& caption, LookupListPtr list, bool freeText = false) {
    // Free text and capitals exclude each other: freeText = true gives upperCase = false, and the
    // default false gives upperCase = true.
    return {.field = field,
            .caption = caption,
            .list = std::move(list),
            .lookup = {.visibleRows = 20, .freeText = freeText, .upperCase = !freeText}};
}

class TfrmHTJedit final : public TranslationEditor {
public:
    // The path and the master test are worked out once, here, so the context must already name the
    // wanted file when the window is constructed. Folder and file name are joined directly, which
    // requires the folder to end with its separator.
    TfrmHTJedit(const TModDB& db, bool modal, QWidget* owner = nullptr)
        : TranslationEditor("frmHTJedit", "HTJ Edit", db.context.prompts, owner),
          db_(db),
          context_(db.context),
          path_(context_.folders.htjFolder + context_.folders.htjFileName),
          master_(context_.folders.htjFileName.compare(kMasterName, Qt::CaseInsensitive) == 0),
          modal_(modal) {
        // A window that failed to open leaves the flag alone, and so does a modal one; FormClose
        // clears it under the same two conditions.
        usable_ = Open();
        if (usable_)
            context_.flags.translationEditorOpen = !modal_;
    }

    // False means that the constructor could not open the file; such a window must be dropped
    // without being shown.
    bool Usable() const { return usable_; }
    void ShowPipes() { ShowPage(kPipe); }

protected:
    // The permission question comes before any page is prepared, so a refused user leaves with
    // Cancel and nothing else set up. For the master file only Material and Hanger stay
    // selectable, and PartMask is a column that only the master shows.
    void FormShow() override {
        if (IsDefaultFile() && !DefaultFileAllowed()) {
            Finish(Answer::Cancel);
            return;
        }
        for (const int page : {kPipe, kEndOp, kOutlet, kOrien, kMiscMatl})
            SetPageSelectable(page, !master_);
        GridOf(kMaterial).Level().Column("PartMask").visible = master_;
        ShowPage(kMaterial);
    }

    // Material, Pipe and Misc Matl share one abbreviation list, which is refilled on entering a
    // page because Pipe needs a different selection from the other two. The remaining pages do not
    // look at it, so they leave it as it is.
    void PageShown(int page) override {
        CloseRebuild();
        if (page == kMaterial || page == kMiscMatl)
            abbrs_->SetRows(CatalogueAbbrs(db_, false));
        else if (page == kPipe)
            abbrs_->SetRows(CatalogueAbbrs(db_, true));
        // Indexed by Page. An empty text hides the label, as on Outlet and Orien.
        static const QString texts[] = {"Click here to Import HydraList Fitting MDB data",
                                        "Click here to Add/Change from Import",
                                        "Endops that are equal do not need to be included",
                                        {},
                                        {},
                                        "Click here to Add/Change items from Import",
                                        "Click here to Add/Change from Import"};
        const QString text = page == kMaterial && master_ ? "Click here to Add new items" : texts[page];
        lblInfo_->setText(text);
        lblInfo_->setVisible(!text.isEmpty());
        // The hand appears only where a click does something: EndOp has a text but no rebuild
        // source, so it keeps the arrow.
        lblInfo_->setCursor(RebuildSource(page) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        ShowNomenclature();
    }

    // New Material and Pipe rows start with the listing's default finish; a new Misc Matl row gets
    // none here.
    void RowAdded(int page, Row& row) override {
        if (page == kMaterial || page == kPipe)
            row.Set("Finish", db_.Defaults().listDefFinish);
    }

    void FormClose() override {
        TranslationEditor::FormClose();
        if (usable_ && !modal_)
            context_.flags.translationEditorOpen = false;
    }

private:
    // Each failed check ends the opening, so later steps can rely on earlier ones: the name is
    // tested first because an empty one would leave path_ holding just the folder. An exception
    // from OpenTables also ends as false through RunGuarded.
    bool Open() {
        if (context_.folders.htjFileName.isEmpty()) {
            prompts_.Show(
                {"HLF conversion file not selected.", "Select HLF file first", Buttons::Ok, BoxIcon::Warning});
            return false;
        }
        if (!FileExists(path_)) {
            ShowInfo(prompts_, "Could not find the conversion file:\r\n" + ShownPath(path_), "File not found");
            return false;
        }
        if (!OpenTranslationDatabase(context_, path_))
            return false;
        return RunGuarded([this] { OpenTables(); });
    }

    // The order matters. The probe for the Hanger table precedes the page list, whose last query
    // depends on it; the code upgrade needs the opened file and its Material table; the controls
    // are built after that, and Connect comes last because it attaches to grids and buttons.
    void OpenTables() {
        const QString title = context_.program.appTitle;
        finishes_->SetRows(CatalogueRows(db_, cat::Finishes::kTable, "SortOrder"));
        const Connection probe(path_, OpenMode::ReadOnly);
        const bool hasHangers = const_cast<Connection&>(probe).HasTable("Hanger");
        // The entries must stand in Page order. For a file without a Hanger table the last page
        // still needs a valid query, so it selects from Outlet with a condition that is never true
        // and shows no rows.
        std::vector<TranslationPage> pages{
            {"Material",
             "Material",
             "SELECT * FROM Abbr ORDER BY HLFabbr",
             {TextColumn("PartMask", "PartMask"), TextColumn("Class", "Class"),
              TextColumn("Nomenclature", "HLF Matl Description", true), Lookup("abbr", title + " Abbr", abbrs_),
              Lookup("Finish", "Finish", finishes_)},
             "Add Abbr",
             "HLFabbr",
             "abbr"},
            {"Pipe",
             "Pipe",
             "SELECT * FROM PipeAbbr ORDER BY HLFabbr",
             {TextColumn("Nomenclature", "HLF Nomenclature"), TextColumn("HLFabbr", "HLF Pipe Code", true),
              Lookup("abbr", title + " Abbr", abbrs_), Lookup("Finish", "Finish", finishes_)},
             "Add Pipe",
             "HLFabbr",
             "abbr"},
            {"EndOp",
             "EndOp",
             "SELECT * FROM EndOp ORDER BY HLFEndOp",
             {TextColumn("HLFEndOp", "HLF EndOp", true), Lookup("EndOp", title + " EndOp", endOps_)},
             "Add EndOp",
             "HLFEndOp",
             "EndOp"},
            {"Outlet",
             "Outlet",
             "SELECT * FROM Outlet ORDER BY HLFOutlet",
             {TextColumn("HLFOutlet", "HLF", true), Lookup("WeldOutlet", title + " Outlet", outlets_)},
             "Add Outlet",
             "HLFOutlet",
             "WeldOutlet"},
            {"Orien",
             "Orien",
             "SELECT * FROM Orien ORDER BY HLFOrien",
             {TextColumn("HLFOrien", "HLF Orien", true), Lookup("Orien", title + " Orien", oriens_)},
             "Add Orien",
             "HLFOrien",
             "Orien"},
            {"MiscMatl",
             "Misc Matl",
             "SELECT * FROM MiscMatl ORDER BY PartNo",
             {TextColumn("StkDesc", "HLF Nomenclature"), TextColumn("PartNo", "HLF PartNo", true),
              Lookup("Abbr", title + " Abbr", abbrs_), TextColumn("Size1", "Size1"), TextColumn("Size2", "Size2"),
              TextColumn("Size3", "Size3"), TextColumn("Size4", "Size4"), Lookup("Finish", "Finish", finishes_, true)},
             "Add Matl",
             "PartNo",
             "Abbr"},
            {"Hanger",
             "Hanger",
             hasHangers ? "SELECT * FROM Hanger ORDER BY Assmnumber" : "SELECT * FROM Outlet WHERE 1 = 0",
             {TextColumn("Name", "HLF Name"),
              TextColumn("Assmnumber", "HLF Code", true),
              Lookup("Abbr", title + " Abbr", hangers_),
              {.field = "Desc", .caption = title + " Description", .readOnly = true}},
             "Add Hanger",
             "Assmnumber",
             "Abbr"}};
        OpenFile(path_, std::move(pages));
        FillLists();
        // Upgrading before BuildWindow means that the user first sees the Material rows with their
        // codes already brought up to date.
        if (SystemNumber(File(), "Version", 0) < kHtjInternalCodeVersion)
            UpgradeHtjInternalCodes(File(), Table(kMaterial));
        BuildWindow();
        Connect(hasHangers);
    }

    // The abbreviation list is missing here on purpose of order: its content depends on the page,
    // so PageShown fills it. Hangers are the catalogue abbreviations whose Hanger value is not
    // zero.
    void FillLists() {
        endOps_->SetRows(db_.Tables().Table(cat::EndOps::kTable));
        outlets_->SetRows(db_.Tables().Table(cat::Outlets::kTable));
        oriens_->SetRows(db_.Tables().Table(cat::Orientation::kTable));
        hangers_->SetRows(CatalogueRows(db_, cat::Abbr::kTable, "ListNo",
                                        [](const Row& abbr) { return abbr.Get("Hanger").ToInt() != 0; }));
    }

    void Connect(bool hasHangers) {
        GridView& fittings = GridOf(kMaterial).Level();
        for (const char* column : {"Class", "Nomenclature"})
            fittings.Column(column).edited = [this] {
                // Edit is called only when the table is already being edited, so this callback
                // never starts an edit by itself.
                if (Table(kMaterial).IsEditing())
                    SetHlfAbbr(Table(kMaterial).Edit());
            };
        // The flag is only ever raised in this window; nothing here lowers it again.
        GridOf(kPipe).Level().Column("abbr").edited = [this] { context_.flags.htjPipeChanged = true; };
        for (const int page : {kPipe, kMiscMatl})
            GridOf(page).Level().events.focusedRowChanged = [this] { ShowNomenclature(); };
        if (hasHangers) {
            // Runs for each hanger row about to be written, so the row is completed from the
            // catalogue database whether the post comes from the queued call below or from
            // elsewhere.
            Table(kHanger).beforePost = [this](Row& hanger) {
                DTJHangerBeforePost(db_, hanger);
                return true;
            };
            GridOf(kHanger).Level().Column("Abbr").edited = [this] {
                // The post is queued so that it runs after the cell's own edit callback has
                // returned, not from inside it. Because the window is the call's context object,
                // Qt drops the call if the window is destroyed first. The guard sits inside the
                // queued function, since an exception there could not reach a guard around the
                // code that queued it.
                QMetaObject::invokeMethod(
                    this, [this] { RunGuarded([this] { GridOf(kHanger).Post(); }); }, Qt::QueuedConnection);
            };
        } else {
            // The page's rows stand in for a table the file lacks: an added row would land in another table.
            GridOf(kHanger).Level().options.editable = false;
            // The buttons are found by object name and used at once, so these names must match the
            // ones the page's buttons were given.
            for (const char* button : {"btnAddHanger", "btnDeleteHanger"})
                findChild<QPushButton*>(button)->setEnabled(false);
        }
        NewContextMenu(&GridOf(kMaterial), "PopupMenuMaterial",
                       {{"mnuResetInternalCodes", "Reset internal codes", [this] { ResetCodes(); }}});
    }

    void BuildWindow() {
        lblHeading_ = NewHeading("lblHeading", master_ ? "Master HLF to JOB table Edit" : "HLF To Job Edit");
        auto* path = NewLabel("lblFile", ShownPath(path_));
        QFont bold = path->font();
        bold.setBold(true);
        path->setFont(bold);
        lblInfo_ = NewLabel("lblInfo", master_ ? "Add additional items" : QString());
        // The label acts as a button on every page; OpenRebuild itself ignores the click where the
        // page has no source.
        OnMouseDown(lblInfo_, [this] { OpenRebuild(); });
        lblNomenclatureFor_ = NewLabel("lblNomenclatureFor");
        lblNomenclature_ = NewLabel("lblNomenclature");
        // RebuildLayout creates the browser, mask, task label and both buttons, so those pointers
        // are null until this line.
        rebuildPanel_ = Panel("pnlImport", RebuildLayout());
        rebuildPanel_->setVisible(false);
        rebuildPanel_->setMaximumHeight(250);
        auto* top =
            Panel("pnlTop", Stack({Across({lblHeading_, Spring(), path}), lblNomenclatureFor_, lblNomenclature_}));
        auto* bottom =
            Panel("pnlBottom",
                  Stack({rebuildPanel_,
                         Across({lblInfo_, Spring(), NewButton("btnDone", "Done", [this] { Finish(Answer::Ok); })})}));
        Build(top, bottom);
        resize(960, 680);
    }

    QLayout* RebuildLayout() {
        browser_ = new FileBrowser;
        edtMask_ = NewEdit("edtMask");
        // Typing a mask lists the same folder again with the new filter.
        OnEdited(edtMask_, [this] { browser_->Open(browser_->Folder(), edtMask_->text()); });
        lblTask_ = NewLabel("lblTask");
        btnImport_ = NewButton("btnImport", "Import", [this] { Import(); });
        btnAbort_ = NewButton("btnAbort", "Abort", [this] { CloseRebuild(); });
        // A double click counts as Import only while the button is enabled, so it cannot repeat a
        // rebuild for which RunRebuild has switched the button off.
        OnDoubleClick(static_cast<QWidget*>(&browser_->FileList()), [this] {
            if (btnImport_->isEnabled())
                Import();
        });
        // The desktop's own file dialog reaches what the drive and folder lists do not.
        QPushButton* network = NewButton("btnNetwork", "Network", [this] { BrowseNetwork(); });
        return Stack({Grow(browser_), Across({"Mask:", edtMask_, Grow(lblTask_), network, btnImport_, btnAbort_})});
    }

    void BrowseNetwork() {
        // With the mask "*.mdb" the filter becomes "Source files (*.mdb);;All Files (*)". When no
        // file is chosen, the browser stays where it was.
        const QString filter = "Source files (" + edtMask_->text() + ");;All Files (*)";
        if (const auto path = prompts_.ChooseFile({FileBox::Kind::Open, "Rebuild source", browser_->Folder(), filter}))
            browser_->GoTo(*path);
    }

    // The full path is compared, without regard to case, so a file of the same name in another
    // folder does not count as the default one.
    bool IsDefaultFile() const {
        return path_.compare(context_.folders.dataFolder + "Korvel.htj", Qt::CaseInsensitive) == 0;
    }

    // Both outcomes show a message, but only a user without admin mode is turned away.
    bool DefaultFileAllowed() {
        if (!context_.roles.adminMode) {
            ShowInfo(
                prompts_,
                "You are not authorized to edit the default HTJ file.\r\n\r\nPlease make a copy for your custom use "
                "in the \"Select HTJ file\" section.",
                "WARNING");
            return false;
        }
        ShowInfo(
            prompts_,
            "You are about to edit the default HTJ file.\r\nBe aware that this will be reverted back with a new "
            "program update\r\n\r\nIf you want to keep your changes, please make a copy for your custom use in the "
            "\"Select HTJ file\" section.",
            "WARNING");
        return true;
    }

    // Called on a page change and when the focused row changes on Pipe or Misc Matl, so the labels
    // follow the row. The labels are hidden before the early return, which keeps an old text from
    // showing on other pages.
    void ShowNomenclature() {
        const int page = CurrentPage();
        const bool shown = page == kPipe || page == kMiscMatl;
        lblNomenclatureFor_->setVisible(shown);
        lblNomenclature_->setVisible(shown);
        if (!shown || !IsFileOpen())
            return;
        const DataSet& table = Table(page);
        const bool empty = table.IsEmpty();
        // The current row is asked for only when the table has one; otherwise the caption ends
        // without a code and the second label is blank.
        const Row* row = empty ? nullptr : &table.Current();
        lblNomenclatureFor_->setText(page == kPipe
                                         ? "HLF Nomenclature for HLF Pipe " + (row ? row->Trimmed("HLFabbr") : "")
                                         : "HLF Nomenclature for PN " + (row ? row->Trimmed("PartNo") : ""));
        lblNomenclature_->setText(row ? row->Trimmed(page == kPipe ? "Nomenclature" : "StkDesc") : QString());
    }

    void ResetCodes() {
        GridOf(kMaterial).setFocus();
        // A row still being edited is posted first; if that is refused, the reset does not start.
        if (!GridOf(kMaterial).Post())
            return;
        if (!RunGuarded([this] {
                const WaitCursor wait;
                // Locals are destroyed in reverse order, so the transaction ends while the table
                // is still quiet, and the cursor is restored last. An exception skips the commit,
                // and the message of completion with it.
                const DataSet::Quiet quiet(Table(kMaterial));
                Transaction transaction(File());
                ResetInternalCodes(Table(kMaterial));
                transaction.Commit();
            }))
            return;
        ShowInfo(prompts_, "Reset completed", "Completed");
    }

    // Also serves as the test of whether a page can be rebuilt: an empty result means no hand
    // cursor and no panel.
    static std::optional<HtjSource> RebuildSource(int page) {
        switch (page) {
            case kMaterial: return HtjSource::Fittings;
            case kPipe: return HtjSource::Pipes;
            case kMiscMatl: return HtjSource::Parts;
            case kHanger: return HtjSource::Hangers;
            default: return std::nullopt;
        }
    }

    void OpenRebuild() {
        const std::optional<HtjSource> source = RebuildSource(CurrentPage());
        if (!source || rebuildPanel_->isVisible())
            return;
        // The folder is empty only before the browser's first use, so later openings continue
        // where the user left it. The mask, however, is set anew for the page's source each time,
        // replacing one typed earlier.
        if (browser_->Folder().isEmpty())
            browser_->Open(StartFolder(), HtjSourceMask(*source));
        edtMask_->setText(HtjSourceMask(*source));
        browser_->Open(browser_->Folder(), HtjSourceMask(*source));
        lblTask_->clear();
        btnImport_->setEnabled(true);
        btnAbort_->setText("Abort");
        rebuildPanel_->setVisible(true);
        // With every selector disabled the user cannot change page while the panel is open, which
        // lets Import and RunRebuild ask for the current page again and get the one the panel was
        // opened for.
        for (int page = 0; page < PageCount(); ++page)
            Selector(page).setEnabled(false);
    }

    // The remembered folder wins only if it still exists. If it has been removed, the user data
    // folder is taken, and if that is absent too, the data folder.
    QString StartFolder() const {
        const QString fallback = FolderExists(context_.folders.userDataFolder) ? context_.folders.userDataFolder
                                                                               : context_.folders.dataFolder;
        const QString folder = context_.settings.ReadString(kSettings, "ImportMDBDir", fallback);
        return FolderExists(folder) ? folder : fallback;
    }

    void CloseRebuild() {
        // PageShown calls this on each page change, so it must accept a panel that has not been
        // built or is not open.
        if (!rebuildPanel_ || !rebuildPanel_->isVisible())
            return;
        rebuildPanel_->setVisible(false);
        rebuildPanel_->setMaximumHeight(250);
        // The current page's own selector stays disabled; the others are released from
        // OpenRebuild's lock.
        for (int page = 0; page < PageCount(); ++page)
            Selector(page).setEnabled(page != CurrentPage());
    }

    // Nothing in the table is replaced until the file has been chosen, read in full and, for a
    // rebuild from scratch, confirmed.
    void Import() {
        const QStringList chosen = browser_->SelectedFiles();
        if (chosen.isEmpty() || chosen.front().trimmed().isEmpty()) {
            ShowInfo(prompts_, "Please select a file first", "NO FILE SELECTED");
            return;
        }
        const int page = CurrentPage();
        // The source can be dereferenced because the panel opens only on pages that have one. The
        // master path is left empty when the file being edited is itself the master. Folder and
        // file name are joined directly, so the browser's folder must end with a separator.
        HtjRebuild rebuild{.source = *RebuildSource(page),
                           .sourcePath = browser_->Folder() + chosen.front(),
                           .masterPath = master_ ? QString() : context_.folders.dataFolder + kMasterName,
                           .defaultFinish = db_.Defaults().listDefFinish};
        // An unfinished edit is written before the rebuild works on the same table; a refused post
        // cancels the import.
        if (!GridOf(page).Post())
            return;
        Rows sourceRows;
        try {
            const WaitCursor wait;
            // Reading comes before the question, so the user is not asked to confirm a rebuild
            // from an unusable file. The wait cursor belongs to the try block and is gone before
            // the message appears.
            sourceRows = ReadHtjSource(rebuild);
        } catch (const HtjSourceError&) {
            ShowInfo(prompts_,
                     "\"" + HtjSourceTable(rebuild.source) +
                         "\" not found or incorrect structure.\r\nContact Technical support for a programming change "
                         "or select a different file.",
                     "INVALID FILE");
            return;
        }
        if (rebuild.FromScratch() &&
            !prompts_.Confirm(page == kMaterial ? "This will rebuild the Material table from scratch.  Continue?"
                                                : "This will rebuild the Hanger table from scratch.  Continue?",
                              "CONFIRMATION"))
            return;
        RunRebuild(rebuild, sourceRows);
    }

    void RunRebuild(const HtjRebuild& rebuild, const Rows& sourceRows) {
        HtjRebuildCounts counts;
        // A failure has changed nothing, and is told as any other.
        if (!RunGuarded([&] {
                const WaitCursor wait;
                // The callback shows the key being worked on. It repaints directly because setText
                // only schedules a paint, which would wait for the event loop that this loop of
                // work is holding up.
                counts = RebuildHtjTable(db_, Table(CurrentPage()), rebuild, sourceRows, [this](const QString& key) {
                    lblTask_->setText(key);
                    lblTask_->repaint();
                });
            })) {
            lblTask_->clear();
            return;
        }
        lblTask_->setText(HtjRebuildSummary(rebuild, counts));
        // Another import in the same panel is possible only in the master file and only for a
        // rebuild that adds to the table; otherwise the panel must be closed and opened again,
        // which enables the button.
        btnImport_->setEnabled(master_ && !rebuild.FromScratch());
        btnAbort_->setText("Exit");
        // The folder is remembered only after a successful rebuild; StartFolder reads it back.
        context_.settings.WriteString(kSettings, "ImportMDBDir", browser_->Folder());
    }

    // Held by reference, as is its context, so both must outlive the window.
    const TModDB& db_;
    const Context& context_;
    // A copy, so later changes to the context's folders do not move an open window to another
    // file.
    const QString path_;
    const bool master_;
    const bool modal_;
    bool usable_ = false;
    // One list object is shared by the columns of three pages, so refilling it changes what all of
    // them offer.
    LookupListPtr abbrs_ = MakeLookupList("Abbr", {{"Abbr"}, {"Desc", "Description"}});
    LookupListPtr hangers_ = MakeLookupList("Abbr", {{"Abbr"}, {"Desc", "Description"}});
    LookupListPtr finishes_ = MakeLookupList("Finish", {{"Finish"}});
    LookupListPtr endOps_ = MakeLookupList("EndOp", {{"EndOp"}, {"Desc", "Description"}});
    LookupListPtr outlets_ = MakeLookupList("WeldOutlet", {{"WeldOutlet"}, {"Desc", "Description"}});
    LookupListPtr oriens_ = MakeLookupList("Orien", {{"Orien"}, {"Desc", "Description"}});
    QLabel* lblHeading_ = nullptr;
    QLabel* lblInfo_ = nullptr;
    QLabel* lblNomenclatureFor_ = nullptr;
    QLabel* lblNomenclature_ = nullptr;
    QWidget* rebuildPanel_ = nullptr;
    FileBrowser* browser_ = nullptr;
    QLineEdit* edtMask_ = nullptr;
    QLabel* lblTask_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QPushButton* btnAbort_ = nullptr;
};

}  // namespace

// The handlers keep the database by reference, so it must outlive them. They share one holder for
// the editor, which lives as long as any of them does.
void ProvideHtjEditor(const TModDB& db) {
    const Context& context = db.context;
    const auto editor = std::make_shared<std::unique_ptr<TfrmHTJedit>>();
    // One opened from a window over a modal dialog belongs to that window, or the dialog would block it;
    // that window may then free it first.
    const auto create = [&db, editor](bool modal, QWidget* owner = nullptr) -> TfrmHTJedit* {
        if (*editor)
            (*editor)->Finish(Answer::Cancel);
        // The old window is destroyed before the new one is constructed. Assignment alone would
        // construct the new one first, and two editors would exist for a moment. This happens
        // whatever Finish answered.
        editor->reset();
        *editor = std::make_unique<TfrmHTJedit>(db, modal, owner);
        TfrmHTJedit* window = editor->get();
        // When an owner deletes the window, the holder must let go of it or it would be deleted
        // twice. During the holder's own reset its pointer no longer equals this window, so
        // nothing is released. The weak pointer avoids a cycle in which the window's connection
        // keeps alive the holder that owns the window.
        QObject::connect(window, &QObject::destroyed, [held = std::weak_ptr(editor), window] {
            if (const auto editor = held.lock(); editor && editor->get() == window)
                (void)editor->release();
        });
        // Open has already told the user why, so callers only need to test for null.
        if (!window->Usable()) {
            editor->reset();
            return nullptr;
        }
        return window;
    };
    context.windows.Provide<EditHtjFile>([create](const EditHtjFile&) {
        if (TfrmHTJedit* window = create(false))
            window->Present();
    });
    context.windows.Provide<EditHtjPipes>([create](const EditHtjPipes& request) {
        TfrmHTJedit* window = create(false, request.over);
        if (!window)
            return false;
        if (request.over)
            PlaceControlAt(*window, *request.over, -30, -30);
        window->Present();
        // FormShow opens the Material page and may cancel the window, so Pipe is chosen after
        // Present and only if the window is still there. The answer tells the requester whether an
        // editor is showing.
        if (window->isVisible())
            window->ShowPipes();
        return window->isVisible();
    });
    context.windows.Provide<CloseHtjEditor>([editor](const CloseHtjEditor&) {
        // If Finish returns false the editor is kept and stays open; without an editor the request
        // does nothing.
        if (*editor && (*editor)->Finish(Answer::Cancel))
            editor->reset();
    });
    context.windows.Provide<EditHtjMaster>([&context, create, editor](const EditHtjMaster&) {
        Folders& folders = context.folders;
        // Both replacements must stand before create, because the constructor reads the folder and
        // name to find its file and to recognise the master. They are locals of the handler, so
        // they last through the modal run and end on the early return as well.
        const Scoped file(folders.htjFileName, QString(kMasterName));
        const Scoped folder(folders.htjFolder, folders.dataFolder);
        TfrmHTJedit* window = create(true);
        if (!window)
            return;
        TellOfTemporaryChange(context.prompts);
        window->ShowModal();
        // ShowModal returns once the window is closed, and the editor is then destroyed while the
        // replaced folder and name are still in place.
        editor->reset();
    });
}

}  // namespace korvel
