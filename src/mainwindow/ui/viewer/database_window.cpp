#include "mainwindow/ui/viewer/database_window.h"

#include <QRadioButton>

#include "core/context.h"
#include "core/folders.h"
#include "core/run_flags.h"
#include "core/ui/cell_styles.h"
#include "platform/db/access_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid_state.h"
#include "platform/ui/menus.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr char kSection[] = "MDBopenSetting";
constexpr int kNarrowestColumn = 60;
constexpr int kDateColumn = 160;
constexpr int kCaptionMargin = 16;

}  // namespace

TfrmMDBopen::TfrmMDBopen(const Context& context)
    : ToolWindow("frmMDBopen", "Open MDB file", WindowKind::Main), context_(context) {
    QMenu* menu = NewMenu(
        this, "PopupMenuFilter",
        {{"mnuFilterByCell",
          "Show only rows with this value",
          [this] { FilterByFocusedCell(); },
          {},
          [this] { return rows_ && !rows_->IsEmpty() && grid_->Focus().Column(); }},
         {"mnuFilterClear", "Show all rows", [this] { SetFilter({}); }, {}, [this] { return !filter_.isEmpty(); }}});
    GridView& view = grid_->AddLevel({.name = "tvMDB", .options = {.movableColumns = true}});
    view.events.contextMenu = [menu](const GridClick& click) { menu->popup(click.screenPoint); };
    HighlightFocusedRow(view);
    LayOut();
    OnDoubleClick(edtFileName_, [this] { ChooseFile(); });
    for (QLineEdit* edit : {edtFileName_, edtPassword_})
        connect(edit, &QLineEdit::returnPressed, this, [this] { RunGuarded([this] { OpenDatabaseFile(); }); });
    rdoSearch_->setChecked(true);
    CloseFile();
}

TfrmMDBopen::~TfrmMDBopen() {
    grid_->Level().Bind(nullptr);
}

void TfrmMDBopen::LayOut() {
    using enum ViewFileKind;
    btnViews_ =
        NewMenuButton("btnViews", "Views",
                      {{"mnuViewSaveView", "Save View (Layout and Filter)", [this] { SaveView(View); }},
                       {"mnuViewRestoreView", "Restore View (Layout and Filter)", [this] { RestoreView(View); }},
                       {},
                       {"mnuViewSave", "Save Layout definition", [this] { SaveView(Layout); }},
                       {"mnuViewRestore", "Restore Layout definition", [this] { RestoreView(Layout); }}});
    cbTables_->setMaxVisibleItems(30);
    cbTables_->setMinimumWidth(220);
    edtFileName_->setPlaceholderText("Double-click to browse");
    SetBody(Stack(
        {Tabular({{"File Name", Across({Grow(edtFileName_), "Password", Narrow(14, edtPassword_),
                                        NewButton("btnOpen", "Open", [this] { OpenDatabaseFile(); })})},
                  {"Table", Across({cbTables_, rdoSearch_, rdoEdit_, Spring(), lblRecords_, lblFields_, btnViews_})}}),
         Grow(Group(" Table data", grid_, "drgPnlBinLoc"))}));
    resize(900, 600);
}

void TfrmMDBopen::FormShow() {
    const Settings& settings = context_.settings;
    resize(settings.ReadInteger(kSection, "Width", width()), settings.ReadInteger(kSection, "Height", height()));
    if (settings.Find(kSection, "Left"))
        move(settings.ReadInteger(kSection, "Left"), settings.ReadInteger(kSection, "Top"));
    edtFileName_->setText(ShownPath(settings.ReadString(kSection, "FileName")));
    edtPassword_->setText(context_.secrets.Reveal(settings.ReadString(kSection, "Password")));
    rememberedTable_ = settings.ReadString(kSection, "TableName");
    edtFileName_->setFocus();
}

bool TfrmMDBopen::CanClose() {
    bool posted = false;
    RunGuarded([&] { posted = !rows_ || grid_->Post(); });
    return posted || context_.flags.terminateDue;
}

void TfrmMDBopen::FormClose() {
    CloseFile();
    Settings& settings = context_.settings;
    if (!isMaximized() && !isMinimized()) {
        for (const auto& [name, value] :
             {std::pair{"Left", x()}, {"Top", y()}, {"Width", width()}, {"Height", height()}})
            settings.WriteInteger(kSection, name, value);
    }
    settings.WriteString(kSection, "FileName", TypedPath(edtFileName_->text()));
    settings.WriteString(kSection, "Password", context_.secrets.Protect(edtPassword_->text()));
    settings.WriteString(kSection, "TableName", rememberedTable_);
}

void TfrmMDBopen::ChooseFile() {
    const QString current = TypedPath(edtFileName_->text());
    const auto chosen =
        context_.prompts.ChooseFile({.caption = "Open MDB",
                                     .path = current.isEmpty() ? context_.folders.userDataFolder : current,
                                     .filter = "MDB Files (*.MDB *.mdb);;All Files (*)"});
    if (chosen && FileExists(*chosen))
        edtFileName_->setText(ShownPath(*chosen));
}

void TfrmMDBopen::CloseFile() {
    grid_->Level().Bind(nullptr);
    rows_.reset();
    file_.reset();
    loadedTable_.clear();
    filter_.clear();
    cbTables_->clear();
    lblRecords_->clear();
    BuildColumns();
    grid_->SetEmptyText("<No file or table yet open>");
    EnableControls();
}

void TfrmMDBopen::EnableControls() {
    for (QWidget* control : std::initializer_list<QWidget*>{grid_, cbTables_, rdoSearch_})
        control->setEnabled(file_ != nullptr);
    btnViews_->setEnabled(rows_ != nullptr);
    rdoEdit_->setEnabled(file_ && !file_->IsReadOnly());
    if (!rdoEdit_->isEnabled())
        rdoSearch_->setChecked(true);
    SetStatus(file_ && file_->IsReadOnly()
                  ? "This file can be searched but not edited: it is read-only or in Access format."
                  : "");
}

void TfrmMDBopen::OpenDatabaseFile() {
    const QString path = TypedPath(edtFileName_->text());
    if (!FileOrFolderExists(path)) {
        ShowInfo(context_.prompts, "Unable to find designated file.", "Problem");
        return;
    }
    if (rows_ && !grid_->Post())
        return;
    const WaitCursor wait;
    CloseFile();
    try {
        // An Access file may belong to another program, so it is not converted.
        auto file = std::make_unique<Connection>(path, IsAccessFile(path) ? OpenMode::ReadOnly : OpenMode::ReadWrite);
        QStringList tables = file->Tables();
        tables.sort(Qt::CaseInsensitive);
        cbTables_->addItems(tables);
        file_ = std::move(file);
    } catch (const DatabaseError& error) {
        ShowInfo(context_.prompts, "Possible bad password\r\n\r\n" + MessageOf(error), "Problem");
        return;
    }
    cbTables_->setCurrentIndex(cbTables_->findText(rememberedTable_));
    EnableControls();
    cbTables_->setFocus();
    cbTables_->showPopup();
}

void TfrmMDBopen::LoadTable() {
    if (cbTables_->currentText() == loadedTable_)
        return;
    if (rows_ && !grid_->Post())
        return cbTables_->setCurrentText(loadedTable_);
    loadedTable_ = rememberedTable_ = cbTables_->currentText();
    filter_.clear();
    grid_->Level().SortBy({});
    ReadRows();
    BuildColumns();
    EnableControls();
    ApplyMode();
}

void TfrmMDBopen::ReadRows() {
    const WaitCursor wait;
    grid_->SetEmptyText("<Loading data>");
    grid_->Level().Bind(nullptr);
    rows_.reset();
    lblRecords_->clear();
    try {
        QStringList conditions{"1 = 1"};
        Params values;
        for (const ColumnInfo& column : file_->TableLayout(loadedTable_)->Columns()) {
            if (!filter_.contains(column.name))
                continue;
            const QString field = QuoteName(column.name);
            const QString text = filter_[column.name];
            conditions << (text.isEmpty() ? '(' + field + " IS NULL OR " + field + " = ?)" : field + " = ?");
            values.push_back(column.Fit(text));
        }
        rows_ = std::make_unique<DataSet>(
            *file_, "SELECT * FROM " + QuoteName(loadedTable_) + " WHERE " + conditions.join(" AND "), values);
    } catch (const DatabaseError& error) {
        return grid_->SetEmptyText('<' + MessageOf(error) + '>');
    }
    grid_->Level().Bind(rows_.get());
    grid_->SetEmptyText("<No data to display>");
    lblRecords_->setText(QString::number(rows_->RecordCount()) + (filter_.isEmpty() ? " Records" : " records"));
}

void TfrmMDBopen::BuildColumns() {
    GridView& view = grid_->Level();
    view.RemoveColumns([](const GridColumn&) { return true; });
    lblFields_->clear();
    if (!rows_)
        return;
    for (const ColumnInfo& field : rows_->Columns()->Columns()) {
        QString name = "colMDB" + KeepAlphaNumeric(field.name);
        while (view.FindColumn(name))
            name += '_';
        const int width = field.type == ValueType::Date ? kDateColumn : std::max(2 * field.size, kNarrowestColumn);
        view.AddColumn({.name = name,
                        .field = field.name,
                        .width = std::max(width, fontMetrics().horizontalAdvance(field.name) + kCaptionMargin),
                        .readOnly = field.isKey || field.type == ValueType::Binary});
    }
    lblFields_->setText(QString::number(view.Columns().size()) + " Fields");
}

void TfrmMDBopen::ApplyMode() {
    if (rows_)
        grid_->Post();
    GridOptions& options = grid_->Level().options;
    options.incrementalSearch = rdoSearch_->isChecked();
    options.editable = !options.incrementalSearch;
    grid_->setFocus();
}

void TfrmMDBopen::FilterByFocusedCell() {
    const ColumnName field = grid_->Focus().Column()->field;
    RowFilter filter = filter_;
    filter[field.Name()] = rows_->Get(field).ToText();
    SetFilter(filter);
}

void TfrmMDBopen::SetFilter(RowFilter filter) {
    if (rows_ && !grid_->Post())
        return;
    filter_ = std::move(filter);
    ReadRows();
}

QString TfrmMDBopen::ViewProposal() const {
    return ExtractPathPart(edtFileName_->text().trimmed()) + loadedTable_;
}

void TfrmMDBopen::SaveView(ViewFileKind kind) {
    SaveViewFile(context_.prompts, kind, ViewProposal(), {SaveGridColumns(grid_->Level()), filter_});
}

void TfrmMDBopen::RestoreView(ViewFileKind kind) {
    const auto view = LoadViewFile(context_.prompts, kind, ViewProposal());
    if (!view)
        return;
    if (!RestoreGridColumns(grid_->Level(), view->columns))
        ShowInfo(context_.prompts, "The layout could not be restored.", "Problem");
    else if (kind == ViewFileKind::View)
        SetFilter(view->filter);
    grid_->Settle();
    grid_->Focus().MoveTo(grid_->Tree().Detail({}, 0));
    grid_->setFocus();
}

}  // namespace korvel
