/*
 * Joins one grid to one data set and makes sure a row is posted before a row button acts and
 * before the window closes. The constructor makes the data set and notes the connection's change
 * count, which later tells whether anything was written. ShowTable then binds the grid to those
 * rows.
 */
#include "core/ui/table_window.h"

#include "platform/ui/application.h"
#include "platform/ui/theme.h"

namespace korvel {

TableWindow::TableWindow(const char* name, const QString& caption, const Source& source, WindowKind kind)
    : ToolWindow(name, caption, kind),
      rows_(source.file, source.sql, source.params),
      grid_(new Grid("grdTable", this)),
      changesAtStart_(source.file.ChangeCount()) {
    SetHelpPage("Branches.htm");
}

void TableWindow::ShowTable(GridViewSpec view, QSize size) {
    // A read-only database overrules a view that asks for editing. This has to come before the
    // view is moved into the grid.
    view.options.editable = view.options.editable && !rows_.Database().IsReadOnly();
    grid_->AddLevel(std::move(view)).Bind(&rows_);
    resize(size * CurrentTheme().scale);
}

QPushButton* TableWindow::NewExitButton() {
    return NewAnswerButton("btnExit", "Exit", Answer::Cancel);
}

QPushButton* TableWindow::NewRowButton(const char* name, const QString& caption, Action command) {
    return NewButton(name, caption, [this, command = std::move(command)] {
        grid_->setFocus();
        // When the row cannot be posted the command is dropped, and the keyboard is already back
        // in the grid.
        if (grid_->Post())
            command();
    });
}

LayoutItems TableWindow::NewAddDeleteButtons(Prompts& prompts, ColumnName title) {
    const auto add = [this] {
        rows_.Append();
        grid_->Settle();
        grid_->Focus().MoveToFirstColumn();
    };
    const auto remove = [this, &prompts, title] {
        // Emptiness is tested first, because the question quotes the current row.
        if (!rows_.IsEmpty() && prompts.Confirm("Delete \"" + rows_.Current().Trimmed(title) + "\"?", Caption()))
            rows_.Delete();
    };
    return {NewRowButton("btnAdd", "&Add", add), NewRowButton("btnDelete", "&Delete", remove)};
}

bool TableWindow::CanClose() {
    bool posted = false;
    if (RunGuarded([&] { posted = grid_->Post(); }))
        return posted;
    // The user has been told. With the share gone the row can never be saved, so the next try lets them out.
    rows_.Cancel();
    return false;
}

}  // namespace korvel
