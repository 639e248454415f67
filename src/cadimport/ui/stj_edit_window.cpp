#include "cadimport/ui/stj_edit_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "cadimport/translations/stj_rebuild.h"
#include "cadimport/translations/stj_sizes.h"
#include "cadimport/ui/translation_editor.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/requests/choose_folder.h"
#include "core/requests/translation_editors.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/ui/cell_styles.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/search_words.h"
#include "data/catalogue/translation_item.h"
#include "data/mod_db.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "platform/ui/menus.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

enum Page { kMaterial, kPipe, kEndOp, kOutlet, kOrien };

constexpr char kDefaultFile[] = "Korvel.stj";
constexpr char kStjSection[] = "STJ";
const QColor kSourceCells(168, 168, 255);
const QColor kBadCells(Qt::red);

GridColumn Text(ColumnName field, const QString& caption, int width, bool upperCase = false) {
    GridColumn column = TextColumn(field, caption, upperCase);
    column.width = width;
    return column;
}

/// The catalogue's abbreviations, outlets and orientations are codes in capitals; a finish is kept in the letters
/// it was typed in, as the catalogue's finishes are, and one that the list holds takes the list's spelling.
enum class Letters { Capitals, AsTyped };
GridColumn Lookup(ColumnName field, const QString& caption, LookupListPtr list, int width,
                  Letters letters = Letters::Capitals) {
    return {
        .field = field,
        .caption = caption,
        .width = width,
        .list = std::move(list),
        .lookup = {.visibleRows = 12, .freeText = true, .upperCase = letters == Letters::Capitals, .postAtOnce = true}};
}

/// The design program's own values stand out from the catalogue's.
GridColumn Source(GridColumn column) {
    column.style = [](const GridCell& cell) -> std::optional<CellStyle> {
        if (cell.focused && !cell.editing)
            return std::nullopt;
        return CellStyle{.background = kSourceCells, .text = Qt::black};
    };
    return column;
}

/// A size or finish whose flag says the catalogue does not know it.
GridColumn Flagged(GridColumn column, ColumnName flag) {
    column.style = [flag](const GridCell& cell) -> std::optional<CellStyle> {
        if (cell.focused && !cell.editing)
            return std::nullopt;
        if (cell.row.Get(flag).ToInt() != 0)
            return CellStyle{.background = kBadCells, .text = Qt::black};
        return std::nullopt;
    };
    return column;
}

GridColumn Size(int number) {
    const ColumnName field(QString("Size%1").arg(number));
    GridColumn column = Text(field, QString("Size%1").arg(number), 50);
    column.rules.mask = "[0-9]*[.]?[0-9]{0,2}";
    return Flagged(column, ColumnName(QString("BadSize%1").arg(number)));
}

class TfrmSTJedit final : public TranslationEditor {
public:
    TfrmSTJedit(const TModDB& db, bool modal)
        : TranslationEditor("frmSTJedit", "TYL to Job edit, File: " + db.context.folders.stjFileName,
                            db.context.prompts),
          db_(db),
          context_(db.context),
          modal_(modal) {
        if (context_.folders.virtualInstall) {
            ShowInfo(prompts_, "Editing of shared data can not be performed in a Virtual session.",
                     "Not available in Virtual session");
            return;
        }
        // Saved items get the list numbers of this warehouse; the job's own branch is left alone.
        branch_ = db_.Branches().BranchSortOrder("2567");
        usable_ = RunGuarded([this] { Open(); });
        if (usable_ && !modal_)
            context_.flags.translationEditorOpen = true;
    }

    bool Usable() const { return usable_; }

protected:
    void FormShow() override {
        ShowPage(kMaterial);
        ApplyMode();
    }

    void PageShown(int page) override {
        if (page == kMaterial)
            abbrs_->SetRows(CatalogueAbbrs(db_, false));
        else if (page == kPipe)
            abbrs_->SetRows(CatalogueAbbrs(db_, true));
        static const char* const captions[] = {"Material  (PartNo is the key value)",
                                               "Pipe  (PipeCode is the key value)", "EndOp  (EndPrep is the key value)",
                                               "Outlet  (Partial Description is the key value)",
                                               "Orien  (TYL Orien is the key value)"};
        lblPanel_->setText(captions[page]);
        lblLimit_->setVisible(page == kMaterial);
        edtLimit_->setVisible(page == kMaterial);
    }

    LayoutItems PageButtons(int page) override {
        if (page == kMaterial)
            return {btnPopulate_ = NewButton("btnPopulate", "Populate", [this] { Populate(); })};
        if (page == kPipe)
            return {NewButton("btnCkMasterDBPro", "Ck MasterDBPro", [this] { CheckPipes(); })};
        return {};
    }

    void DeletePressed(int page) override {
        if (page == kMaterial)
            DeleteSelected();
        else
            DeleteFocused(page);
    }

    void FormClose() override {
        TranslationEditor::FormClose();
        if (usable_ && !modal_)
            context_.flags.translationEditorOpen = false;
    }

private:
    QString Path() const { return context_.folders.stjFolder + context_.folders.stjFileName; }

    void Open() {
        const Catalogue& tables = db_.Tables();
        finishes_->SetRows(tables.Table(cat::Finishes::kTable));
        outlets_->SetRows(tables.Table(cat::Outlets::kTable));
        oriens_->SetRows(tables.Table(cat::Orientation::kTable));
        OpenFile(Path(), {{"Material",
                           "Material",
                           "SELECT * FROM Item ORDER BY PartNo",
                           {Source(Text("PartNo", "PartNo", 100, true)),
                            Source(Text("Description", "PartNo Description", 200)),
                            Source({.field = "DornPartNo", .caption = "DornPartNo", .width = 90, .readOnly = true}),
                            Lookup("Abbr", "Korvel Abbr", abbrs_, 80),
                            Size(1),
                            Size(2),
                            Size(3),
                            Size(4),
                            Flagged(Lookup("Finish", "Finish", finishes_, 90, Letters::AsTyped), "BadFinish"),
                            {.field = "Desc", .caption = "Korvel Description", .width = 200, .readOnly = true}},
                           "Add Abbr",
                           "",
                           "PartNo",
                           {},
                           true},
                          {"Pipe",
                           "Pipe",
                           "SELECT * FROM Pipe ORDER BY PipeCode",
                           {Source(Text("PipeCode", "PipeCode", 80, true)),
                            Source(Text("pipecodeidX", "PipecodeIdX", 90)),
                            Source(Text("ExampleDescription", "Example Description", 200)),
                            Source(Text("SC_DOMESTIC", "Domestic", 70)),
                            Lookup("abbr", "Korvel Abbr", abbrs_, 90),
                            Lookup("Finish", "Finish", finishes_, 90, Letters::AsTyped),
                            {.field = "Descr", .caption = "Description", .width = 200, .readOnly = true}},
                           "Add Pipe",
                           "",
                           "abbr"},
                          {"EndOp",
                           "EndOp",
                           "SELECT * FROM EndOp ORDER BY EndPrep",
                           {Source(Text("EndPrep", "EndPrep", 80)), Source(Text("EndPrepX", "EndPrep TYLX", 100)),
                            Source(Text("Description", "Description", 200)), Text("EndOp", "Korvel EndOp", 100, true),
                            Text("Desc", "Desc", 200)},
                           "Add EndOp",
                           "EndPrep",
                           "EndOp"},
                          {"Outlet",
                           "Outlet",
                           "SELECT * FROM Outlet ORDER BY WeldOutlet",
                           {Source(Text("PartialOutletDescr", "Partial Outlet Description", 220, true)),
                            Source(Text("generictypeX", "generictype TYLX", 120)),
                            Lookup("WeldOutlet", "Weld Outlet Abbr", outlets_, 120)},
                           "Add Outlet",
                           "PartialOutletDescr",
                           "WeldOutlet"},
                          {"Orien",
                           "Orien",
                           "SELECT * FROM Orien ORDER BY Orien",
                           {Source(Text("TYLOrien", "TYL Orien", 90, true)), Source(Text("OrientX", "OrientX", 90)),
                            Lookup("Orien", "Korvel Orien", oriens_, 100)},
                           "Add Orien",
                           "TYLOrien",
                           "Orien"}});
        Table(kMaterial).beforePost = [this](Row& item) {
            DTJItemBeforePost(db_, item, branch_);
            return true;
        };
        Table(kPipe).beforePost = [this](Row& pipe) {
            const QString description = db_.Abbrs().GetAbbrDescTrimmed(pipe.Trimmed("abbr"));
            pipe.Set("Descr", description == context_.output.NotFoundText() ? QString() : description);
            return true;
        };
        BuildWindow();
    }

    void BuildWindow() {
        radSearch_ = NewRadio("radSearch", "Search", [this] { ApplyMode(); });
        radEdit_ = NewRadio("radEdit", "Edit", [this] { ApplyMode(); });
        radSearch_->setChecked(true);
        lblLimit_ = NewLabel("lblLimit", "Limit in PartNo Description:");
        edtLimit_ = NewEdit("edtLimit");
        edtLimit_->setToolTip("Enter words to search (e.g. TEE  GAL) and press Enter");
        QObject::connect(edtLimit_, &QLineEdit::returnPressed, this, [this] { GridOf(kMaterial).setFocus(); });
        QObject::connect(edtLimit_, &QLineEdit::editingFinished, this, [this] { ApplyFilter(); });
        lblProgress_ = NewLabel("lblProgress");
        lblPanel_ = NewHeading("lblPanel");
        const QString caption =
            context_.folders.stjFileName == kDefaultFile ? "Master TYL to JOB table Edit" : "STR To Job Edit";
        auto* top = Panel("pnlTop", Stack({Across({NewHeading("lblHeading", caption), Spring(), radSearch_, radEdit_}),
                                           Across({lblLimit_, Grow(edtLimit_)}), lblPanel_}));
        auto* bottom = Panel(
            "pnlBottom", Across({Grow(lblProgress_), NewButton("btnDone", "Done", [this] { Finish(Answer::Ok); })}));
        Build(top, bottom);
        for (int page = 0; page < PageCount(); ++page)
            HighlightFocusedRow(GridOf(page).Level());
        ConnectSizePicks();
        // A size typed is checked at once, so that a size the catalogue does not know turns red.
        for (const char* size : {"Size1", "Size2", "Size3", "Size4"})
            GridOf(kMaterial).Level().Column(size).edited = [this] {
                QMetaObject::invokeMethod(
                    this, [this] { RunGuarded([this] { GridOf(kMaterial).Post(); }); }, Qt::QueuedConnection);
            };
        NewContextMenu(&GridOf(kMaterial), "PopupMenuMaterial",
                       {{"mnuChangeAbbr", "Change Abbr for selected", [this] { ChangeAbbrForSelected(); }},
                        {"mnuDeleteSelected", "Delete selected", [this] { DeleteSelected(); }}});
        setMinimumWidth(538);
        setMaximumWidth(1076);
        resize(800, 640);
    }

    /// The size column's number, 0 for any other column.
    static int SizeNumber(const GridColumn* column) {
        if (!column)
            return 0;
        const QString name = column->field.Name();
        return name.startsWith("Size") && name.size() == 5 ? name.back().digitValue() : 0;
    }

    void ConnectSizePicks() {
        cbxSizes_ = NewCombo("cbxSizes");
        cbxSizes_->setParent(this);
        cbxSizes_->setVisible(false);
        QObject::connect(cbxSizes_, &QComboBox::activated, this, [this](int) { ApplySizes(cbxSizes_->currentText()); });
        // The box serves the row it was opened on: escaped or left for another row, it goes without a change.
        WatchEvents(cbxSizes_, [this](QEvent& event) {
            if (event.type() == QEvent::FocusOut)
                QMetaObject::invokeMethod(
                    this, [this] { HideSizesWhenLeft(); }, Qt::QueuedConnection);
            return false;
        });
        const auto escaped = [this](QEvent& event) {
            if (event.type() != QEvent::KeyPress || static_cast<QKeyEvent&>(event).key() != Qt::Key_Escape)
                return false;
            cbxSizes_->hidePopup();
            GridOf(kMaterial).setFocus();
            cbxSizes_->setVisible(false);
            return true;
        };
        WatchEvents(cbxSizes_, escaped);
        WatchEvents(cbxSizes_->view(), escaped);
        GridView& items = GridOf(kMaterial).Level();
        items.events.mouseUp = [this](const GridClick& click) {
            if (click.button == Qt::RightButton && click.hit.area == GridHit::Area::Cell)
                OpenSizes(SizeNumber(click.hit.column), {});
        };
        items.events.keyDown = [this](const GridKey& key) {
            const int number = SizeNumber(GridOf(kMaterial).Focus().Column());
            if (key.character == '/')
                return true;
            if (key.key == Qt::Key_Insert && number > 0 && !key.editing) {
                OpenSizes(number, {});
                return true;
            }
            if (key.character.isDigit() && number > 0 && !key.editing && radEdit_->isChecked()) {
                OpenSizes(number, key.character);
                return true;
            }
            return false;
        };
    }

    /// Its own list holds the focus while it is dropped down; anywhere else, the box has been left.
    void HideSizesWhenLeft() {
        const QWidget* focused = QApplication::focusWidget();
        const bool inBox = focused && (focused == cbxSizes_ || cbxSizes_->view()->isAncestorOf(focused) ||
                                       focused == cbxSizes_->view());
        if (cbxSizes_->isVisible() && !inBox && isActiveWindow())
            cbxSizes_->setVisible(false);
    }

    void OpenSizes(int number, QChar digit) {
        DataSet& items = Table(kMaterial);
        if (number == 0 || items.IsEmpty())
            return;
        const Row& item = items.Current();
        const QString abbr = item.Trimmed("Abbr");
        if (item.Get("NoSizes").ToInt() <= 0 || db_.Abbrs().GetAbbrNoSizes(abbr) < number)
            return;
        const QString finish = item.Trimmed("Finish");
        const QStringList entries =
            db_.Materials().FillMatlSizes({.abbr = abbr, .finish = finish.isEmpty() ? QString("All") : finish});
        if (entries.isEmpty())
            return;
        // A family whose first size is blank offers nothing to pick, and the box still holds what was last picked
        // for another row: the row keeps its own sizes.
        if (entries.front().trimmed().isEmpty())
            return;
        StjSizes sizes;
        for (int i = 0; i < 4; ++i)
            sizes[i] = item.Trimmed(ColumnName(QString("Size%1").arg(i + 1)));
        if (!digit.isNull())
            sizes[number - 1] = digit;
        cbxSizes_->clear();
        cbxSizes_->addItems(entries);
        cbxSizes_->setCurrentIndex(StjSizeEntry(entries, sizes));
        const QPoint place = mapFromGlobal(QCursor::pos());
        cbxSizes_->move(std::clamp(place.x(), 8, std::max(8, width() - 260)), std::clamp(place.y(), 8, height() - 40));
        cbxSizes_->resize(240, cbxSizes_->sizeHint().height());
        cbxSizes_->setVisible(true);
        cbxSizes_->raise();
        cbxSizes_->setFocus();
        cbxSizes_->showPopup();
    }

    void ApplySizes(const QString& entry) {
        cbxSizes_->setVisible(false);
        DataSet& items = Table(kMaterial);
        if (items.IsEmpty() || entry.trimmed().isEmpty())
            return;
        const StjSizes sizes = StjSplitSizes(entry, items.Current().Trimmed("Size4"));
        RunGuarded([&] {
            Row& item = items.Edit();
            for (int i = 0; i < 4; ++i)
                item.Set(ColumnName(QString("Size%1").arg(i + 1)), sizes[i]);
            items.Post();
        });
        GridOf(kMaterial).setFocus();
    }

    void ApplyMode() {
        const bool editing = radEdit_->isChecked();
        for (int page = 0; page < PageCount(); ++page) {
            GridView& view = GridOf(page).Level();
            view.options.editable = editing;
            view.options.incrementalSearch = !editing;
        }
        if (CurrentPage() >= 0)
            GridOf(CurrentPage()).setFocus();
    }

    void ApplyFilter() {
        const QString words = edtLimit_->text().trimmed();
        if (words == filterWords_)
            return;
        if (!GridOf(kMaterial).Post())
            return;
        RunGuarded([&] {
            const SqlCondition condition = SqlWordsClause(db_, "Description", words);
            const QString filter = condition.sql.isEmpty() ? QString() : " WHERE" + condition.sql;
            Table(kMaterial).Reopen("SELECT * FROM Item" + filter + " ORDER BY PartNo", condition.params);
            filterWords_ = words;
        });
    }

    /// The selected rows, or the focused one when none is selected.
    std::vector<RowId> CollectSelectedIds() {
        std::vector<RowId> ids = GridOf(kMaterial).Selection().Rows();
        if (ids.empty() && !Table(kMaterial).IsEmpty())
            ids.push_back(Table(kMaterial).CurrentId());
        return ids;
    }

    void ChangeAbbrForSelected() {
        DataSet& items = Table(kMaterial);
        if (items.IsEmpty() || !GridOf(kMaterial).Post())
            return;
        const std::vector<RowId> ids = CollectSelectedIds();
        const QString count = ids.size() > 1 ? QString(" for the %1 items").arg(ids.size()) : QString();
        const std::optional<QString> abbr =
            prompts_.Input({"Lister Identity", "Enter Abbr" + count, items.Current().Trimmed("Abbr")});
        if (!abbr)
            return;
        const RowId focused = items.CurrentId();
        RunGuarded([&] {
            const WaitCursor wait;
            const DataSet::Quiet quiet(items);
            Transaction transaction(File());
            // Each row is posted, so that its description, list number and flags follow the new family.
            for (const RowId id : ids) {
                if (items.GoTo(id)) {
                    items.Edit().Set("Abbr", abbr->trimmed().toUpper());
                    items.Post();
                }
            }
            transaction.Commit();
        });
        items.GoTo(focused);
    }

    void DeleteSelected() {
        DataSet& items = Table(kMaterial);
        if (items.IsEmpty() || !GridOf(kMaterial).Post())
            return;
        const std::vector<RowId> ids = CollectSelectedIds();
        // One row is named by its own part number, which need not be the focused row's.
        const Row* only = ids.size() == 1 ? items.RowById(ids.front()) : nullptr;
        const QString question =
            ids.size() > 1
                ? QString("Are you sure you want to remove %1 items from the list?").arg(ids.size())
                : "Are you sure you want to remove " + (only ? only : &items.Current())->Trimmed("PartNo") + " ?";
        if (!prompts_.Confirm(question, "Confirmation"))
            return;
        const int position = items.Position();
        RunGuarded([&] {
            Transaction transaction(File());
            for (const RowId id : ids)
                if (items.GoTo(id))
                    items.Delete();
            transaction.Commit();
        });
        if (!items.IsEmpty())
            items.MoveTo(std::min(position, items.RecordCount() - 1));
    }

    /// The folder of the parts database, chosen and checked; nothing when the command ends.
    std::optional<QString> ChoosePartsFolder() {
        Settings& settings = context_.settings;
        const QString start = settings.ReadString(kStjSection, "MasterFile", context_.folders.dataFolder);
        const std::optional<QString> chosen = context_.windows.Open(ChooseFolder{
            .folder = start, .fileFilter = "MasterDBPro Files (MasterDBPro*.mdb)|MasterDBPro*.mdb|All Files|*.*"});
        if (!chosen)
            return std::nullopt;
        QString folder = chosen->trimmed();
        if (!folder.endsWith('\\'))
            folder += '\\';
        settings.WriteString(kStjSection, "MasterFile", folder);
        if (const std::optional<StjPartsProblem> problem = CheckStjParts(folder, context_.site.masterDbProPassword)) {
            ShowInfo(prompts_, problem->text, problem->caption);
            return std::nullopt;
        }
        return folder;
    }

    void Populate() {
        if (!GridOf(kMaterial).Post())
            return;
        if (!prompts_.Confirm("This will completely reset the " + ShownPath(Path()) +
                                  " Material table from scratch.\r\n"
                                  "It will use the Parts table in a MasterDBPro.mdb file to populate the table.\r\n"
                                  "The Korvel.DTJ file will be used to help initiate the Abbr values.\r\n\r\n"
                                  "Do you wish to continue?",
                              "Confirmation"))
            return;
        const std::optional<QString> folder = ChoosePartsFolder();
        if (!folder)
            return;
        std::optional<Rows> dtjAbbrs;
        const QString dtj = context_.folders.dataFolder + context_.folders.dtjFileName;
        if (FileExists(dtj)) {
            try {
                dtjAbbrs = Connection(dtj, OpenMode::ReadOnly).Query("SELECT * FROM Abbr ORDER BY abbr");
            } catch (const Error&) {
                prompts_.Show(
                    {"The " + context_.folders.dtjFileName + " file seems to be corrupted.\r\n(" + ShownPath(dtj) + ")",
                     "Can Not open conversion file", Buttons::Ok, BoxIcon::Warning});
                return;
            }
        }
        edtLimit_->clear();
        filterWords_.clear();
        RunPartsCommand(*folder, [&](Connection& parts) {
            Table(kMaterial).Reopen("SELECT * FROM Item ORDER BY PartNo");
            PopulateStjItems(db_, Table(kMaterial), parts, dtjAbbrs ? &*dtjAbbrs : nullptr,
                             [this](const QString& text) { ShowProgress(text); });
            ShowProgress("Compacting file");
            // The items are saved by now: a file that cannot be compacted is only larger than it need be.
            try {
                File().ExecuteNative("VACUUM");
            } catch (const Error&) {
            }
            ShowProgress("Reopening file");
            Table(kMaterial).Requery();
            ShowProgress("Completed");
        });
        lblProgress_->clear();
    }

    void CheckPipes() {
        if (!GridOf(kPipe).Post())
            return;
        if (const std::optional<QString> folder = ChoosePartsFolder())
            RunPartsCommand(*folder, [&](Connection& parts) { CheckStjPipes(Table(kPipe), parts); });
    }

    void RunPartsCommand(const QString& folder, const std::function<void(Connection&)>& command) {
        const WaitCursor wait;
        for (int page = 0; page < PageCount(); ++page)
            Selector(page).setEnabled(false);
        // A failure has changed nothing, and is told as any other.
        RunGuarded([&] {
            Connection parts(folder + kMasterDbProName, OpenMode::ReadOnly);
            command(parts);
        });
        for (int page = 0; page < PageCount(); ++page)
            Selector(page).setEnabled(page != CurrentPage());
        GridOf(CurrentPage()).setFocus();
    }

    void ShowProgress(const QString& text) {
        lblProgress_->setText(text);
        lblProgress_->repaint();
    }

    const TModDB& db_;
    const Context& context_;
    const bool modal_;
    bool usable_ = false;
    int branch_ = 0;
    QString filterWords_;
    LookupListPtr abbrs_ = MakeLookupList("Abbr", {{"Abbr"}, {"Desc", "Description"}});
    LookupListPtr finishes_ = MakeLookupList("Finish", {{"Finish"}});
    LookupListPtr outlets_ = MakeLookupList("WeldOutlet", {{"WeldOutlet", "Outlet"}, {"Desc", "Description"}});
    LookupListPtr oriens_ = MakeLookupList("Orien", {{"Orien"}, {"Desc", "Description"}});
    QRadioButton* radSearch_ = nullptr;
    QRadioButton* radEdit_ = nullptr;
    QLabel* lblLimit_ = nullptr;
    QLineEdit* edtLimit_ = nullptr;
    QLabel* lblProgress_ = nullptr;
    QLabel* lblPanel_ = nullptr;
    QComboBox* cbxSizes_ = nullptr;
    QPushButton* btnPopulate_ = nullptr;
};

}  // namespace

void ProvideStjEditor(const TModDB& db) {
    const Context& context = db.context;
    const auto editor = std::make_shared<std::unique_ptr<TfrmSTJedit>>();
    context.windows.Provide<EditStjFile>([&db, &context, editor](const EditStjFile&) {
        const Folders& folders = context.folders;
        if ((folders.stjFolder + folders.stjFileName).compare(folders.dataFolder + kDefaultFile, Qt::CaseInsensitive) ==
                0 &&
            !context.prompts.Confirm("You are about to edit the installed default STL file.\r\nA program update will "
                                     "replace any changes you make unless this file is submitted to the developer."
                                     "\r\n\r\nDo you wish to continue?",
                                     "Master File change confirmation"))
            return;
        if (*editor)
            (*editor)->Finish(Answer::Cancel);
        *editor = std::make_unique<TfrmSTJedit>(db, false);
        if ((*editor)->Usable())
            (*editor)->Present();
        else
            editor->reset();
    });
    context.windows.Provide<EditStjTable>([&db, &context](const EditStjTable&) {
        Folders& folders = context.folders;
        const Scoped folder(folders.stjFolder, folders.dataFolder);
        const Scoped file(folders.stjFileName, QString(kDefaultFile));
        TfrmSTJedit window(db, true);
        if (!window.Usable())
            return;
        TellOfTemporaryChange(context.prompts);
        window.ShowModal();
    });
}

}  // namespace korvel
