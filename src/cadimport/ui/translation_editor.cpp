#include "cadimport/ui/translation_editor.h"

#include <QLabel>
#include <QStackedWidget>

#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/layouts.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {

Rows CatalogueAbbrs(const TModDB& db, bool pipeOnly) {
    Rows rows;
    for (const Row& abbr : db.Tables().Table(cat::Abbr::kTable))
        if (!pipeOnly || abbr.Trimmed(cat::Abbr::GroupName) == "Pipe")
            rows.push_back(abbr);
    std::ranges::stable_sort(rows, [](const Row& a, const Row& b) {
        return a.Trimmed(cat::Abbr::Abbr).compare(b.Trimmed(cat::Abbr::Abbr), Qt::CaseInsensitive) < 0;
    });
    return rows;
}

void TellOfTemporaryChange(Prompts& prompts) {
    ShowInfo(prompts,
             "Be aware that this is an Admin feature only.\r\nAny changes to this table will be undone upon your next "
             "application Update.",
             "TEMPORARY CHANGE");
}

GridColumn TextColumn(ColumnName field, const QString& caption, bool upperCase) {
    return {.field = field, .caption = caption, .rules = {.upperCase = upperCase}};
}

TranslationEditor::TranslationEditor(const char* name, const QString& caption, Prompts& prompts, QWidget* owner)
    : ToolWindow(name, caption, WindowKind::Resizable, owner), prompts_(prompts), stack_(new QStackedWidget(this)) {}

void TranslationEditor::OpenFile(const QString& path, std::vector<TranslationPage> pages) {
    file_ = std::make_unique<Connection>(path);
    pages_ = std::move(pages);
    for (const TranslationPage& page : pages_)
        tables_.emplace_back(*file_, page.sql);
}

void TranslationEditor::Build(QWidget* top, QWidget* bottom) {
    LayoutItems strip;
    for (int page = 0; page < PageCount(); ++page) {
        const QByteArray name = QByteArray("mnu") + pages_[page].name;
        selectors_.push_back(NewButton(name.constData(), pages_[page].caption, [this, page] { ShowPage(page); }));
        strip.push_back(selectors_.back());
        panels_.push_back(NewPagePanel(page));
        stack_->addWidget(panels_.back());
    }
    strip.push_back(Spring());
    LayoutItems body{Across(strip)};
    if (top)
        body.push_back(top);
    body.push_back(Grow(stack_));
    if (bottom)
        body.push_back(bottom);
    SetBody(Stack(body), 6);
}

QWidget* TranslationEditor::NewPagePanel(int page) {
    const TranslationPage& spec = pages_[page];
    const QByteArray name(spec.name);
    auto* grid = new Grid("grd" + QString(spec.name), this);
    GridViewSpec view{.name = "tv" + QString(spec.name),
                      .columns = spec.columns,
                      .bands = spec.bands,
                      .options = {.editable = true, .multiSelect = spec.multiSelect, .enterMovesRight = true}};
    grid->AddLevel(std::move(view)).Bind(&tables_[page]);
    grids_.push_back(grid);
    const auto add = [this, page] {
        Grid& target = GridOf(page);
        target.setFocus();
        if (!target.Post())
            return;
        Row& row = Table(page).Append();
        RowAdded(page, row);
        target.Settle();
        target.Focus().MoveToFirstColumn();
    };
    LayoutItems buttons{NewButton(("btnAdd" + name).constData(), spec.addCaption, add),
                        NewButton(("btnDelete" + name).constData(), "Delete", [this, page] { DeletePressed(page); })};
    for (const LayoutItem& item : PageButtons(page))
        buttons.push_back(item);
    buttons.push_back(Spring());
    return Panel(("pnl" + name).constData(), Stack({Grow(grid), Across(buttons)}));
}

void TranslationEditor::ShowPage(int page) {
    for (int other = 0; other < PageCount(); ++other)
        selectors_[other]->setEnabled(other != page);
    current_ = page;
    stack_->setCurrentIndex(page);
    PageShown(page);
    GridOf(page).setFocus();
}

void TranslationEditor::SetPageSelectable(int page, bool selectable) {
    selectors_.at(page)->setVisible(selectable);
}

void TranslationEditor::DeleteFocused(int page) {
    Grid& grid = GridOf(page);
    grid.setFocus();
    DataSet& table = Table(page);
    if (!grid.Post() || table.IsEmpty())
        return;
    const TranslationPage& spec = pages_[page];
    const Row& row = table.Current();
    const QString named =
        spec.key.Name().isEmpty() ? row.Trimmed(spec.value) : row.Trimmed(spec.key) + " : " + row.Trimmed(spec.value);
    if (prompts_.Confirm("Delete entry " + named, "Confirmation"))
        table.Delete();
}

bool TranslationEditor::PostAll() {
    for (Grid* grid : grids_) {
        bool posted = false;
        if (!RunGuarded([&] { posted = grid->Post(); }) || !posted)
            return false;
    }
    return true;
}

bool TranslationEditor::CanClose() {
    if (!file_ || PostAll())
        return true;
    // The user has been told; a row that cannot be saved is dropped on the next try, so that they can leave.
    for (DataSet& table : tables_)
        table.Cancel();
    return false;
}

void TranslationEditor::FormClose() {
    for (Grid* grid : grids_)
        grid->Level().Bind(nullptr);
    tables_.clear();
    file_.reset();
}

}  // namespace korvel
