// The frame of the windows that are one grid over one table.
#pragma once

#include "platform/db/data_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/tool_window.h"

namespace korvel {

class Prompts;

/// Rows are saved as they are left, and the last one on closing.
class TableWindow : public ToolWindow {
public:
    struct Source {
        Connection& file;
        QString sql;
        Params params = {};
    };

    TableWindow(const char* name, const QString& caption, const Source& source,
                WindowKind kind = WindowKind::Resizable);

protected:
    void ShowTable(GridViewSpec view, QSize size);
    QPushButton* NewExitButton();
    /// A button whose command finds the table saved, and leaves the keyboard to the grid.
    QPushButton* NewRowButton(const char* name, const QString& caption, Action command);
    /// "Add" and "Delete", for a table whose rows need nothing else. A row goes by its `title`.
    LayoutItems NewAddDeleteButtons(Prompts& prompts, ColumnName title);
    /// Whether anything was written through the connection since the window was made.
    bool IsChanged() const { return rows_.Database().ChangeCount() != changesAtStart_; }

    void FormShow() override { grid_->setFocus(); }
    bool CanClose() override;

    DataSet rows_;
    Grid* grid_;

private:
    std::int64_t changesAtStart_;
};

}  // namespace korvel
