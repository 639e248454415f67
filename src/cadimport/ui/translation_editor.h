// The frame that the translation files' editors share: one page per table, chosen from a strip of page
// buttons, each a grid with its own Add and Delete, over a connection of the editor's own.
#pragma once

#include <deque>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/tool_window.h"

class QLabel;
class QStackedWidget;

namespace korvel {

class Prompts;
class TModDB;

/// The catalogue's families by abbreviation, or only those of pipe, for the editors' drop-down lists.
Rows CatalogueAbbrs(const TModDB& db, bool pipeOnly);
/// Said before a delivered translation file is edited, which the next update replaces.
void TellOfTemporaryChange(Prompts& prompts);
/// A text column; `upperCase` turns what is typed into capitals.
GridColumn TextColumn(ColumnName field, const QString& caption, bool upperCase = false);

struct TranslationPage {
    const char* name;  ///< "Material": the page is "pnlMaterial", its grid "grdMaterial", its selector "mnuMaterial".
    QString caption;
    QString sql;  ///< The table's query, in the order it is edited in.
    std::vector<GridColumn> columns;
    QString addCaption;
    /// The delete question names the row by these two.
    ColumnName key = "";
    ColumnName value = "";
    std::vector<GridBand> bands = {};
    bool multiSelect = false;
};

/// Rows are added and deleted only by the page's buttons; each is saved when it is left, and all on closing.
/// Whatever else reads the file opens its own connection, so an import leaves an open editor alone.
class TranslationEditor : public ToolWindow {
public:
    TranslationEditor(const char* name, const QString& caption, Prompts& prompts, QWidget* owner = nullptr);

    /// The page that is shown, by its `name`.
    int CurrentPage() const { return current_; }
    void ShowPage(int page);

protected:
    /// Opens the file and every page's table. Throws `DatabaseError`.
    void OpenFile(const QString& path, std::vector<TranslationPage> pages);
    /// Lays the window out, with `top` between the page strip and the pages and `bottom` under them.
    void Build(QWidget* top, QWidget* bottom);

    Connection& File() { return *file_; }
    /// False once the window has closed its file, while its grids may still announce their last moves.
    bool IsFileOpen() const { return file_ != nullptr; }
    DataSet& Table(int page) { return tables_.at(page); }
    Grid& GridOf(int page) { return *grids_.at(page); }
    QPushButton& Selector(int page) { return *selectors_.at(page); }
    QWidget& PagePanel(int page) { return *panels_.at(page); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const TranslationPage& Page(int page) const { return pages_.at(page); }
    /// Asks, then deletes the page's focused row. Without a `key` the question names the `value` alone.
    void DeleteFocused(int page);
    /// The page's Delete button.
    virtual void DeletePressed(int page) { DeleteFocused(page); }
    /// Posts the pending edits of every page; false when one was refused.
    bool PostAll();
    void SetPageSelectable(int page, bool selectable);

    /// Before and after a page is shown: each editor sets its captions and lists for it.
    virtual void PageShown(int page) = 0;
    /// The new row of a page, before the grid shows it.
    virtual void RowAdded(int, Row&) {}
    /// Extra controls beside the page's Add and Delete buttons.
    virtual LayoutItems PageButtons(int) { return {}; }

    bool CanClose() override;
    void FormClose() override;

    Prompts& prompts_;

private:
    QWidget* NewPagePanel(int page);

    std::unique_ptr<Connection> file_;
    std::vector<TranslationPage> pages_;
    std::deque<DataSet> tables_;
    std::vector<Grid*> grids_;
    std::vector<QPushButton*> selectors_;
    std::vector<QWidget*> panels_;
    QStackedWidget* stack_ = nullptr;
    int current_ = -1;
};

}  // namespace korvel
