// The editor that opens over a grid's focused cell.
#pragma once

#include <QString>

#include "platform/ui/grid/grid_row.h"

class QKeyEvent;
class QLineEdit;

namespace korvel {

class Grid;
class LookupEdit;
struct GridColumn;

/// What the user has typed is never overwritten by a change to the row: a command that writes the focused cell
/// itself calls `Cancel` first.
class GridEditor {
public:
    explicit GridEditor(Grid& grid) : grid_(grid) {}
    ~GridEditor();
    GridEditor(const GridEditor&) = delete;
    GridEditor& operator=(const GridEditor&) = delete;

    /// Opens with the text selected. False on a cell that cannot be edited, and on a check box.
    bool Open();
    /// Opens the editor, and its list if it has one.
    void DropDown();
    /// Ticks or clears the focused check box. False when the cell is none, or cannot be edited.
    bool Toggle();
    /// Validates the text, stores it in the pending row and closes. False, and still open, when it is refused.
    bool Commit();
    void Cancel();
    /// Commits if it can, and closes in any case.
    void Leave();

    bool IsOpen() const { return edit_ != nullptr; }
    bool IsListOpen() const;
    /// Puts text in the open editor as though it had been typed there, so that `Commit` stores it.
    void SetTypedText(const QString& text);
    /// Holds typed text that is not stored yet.
    bool IsModified() const { return modified_; }
    /// For placing the caret; nullptr while closed.
    QLineEdit* Widget() const { return edit_; }

private:
    friend class Grid;
    friend class GridKeys;

    void Deliver(const QKeyEvent& event);
    void FollowCell();
    QLineEdit* NewTextEdit(const Row& record);
    QLineEdit* NewLookupEdit();
    void Load(const Value& value);
    void NoteTyped();
    void ListClosed(bool taken);
    bool Validate();
    void Store(GridRow row, const GridColumn& column, const Value& value);
    void Close();

    Grid& grid_;
    QLineEdit* edit_ = nullptr;
    LookupEdit* lookup_ = nullptr;
    GridRow row_;
    const GridColumn* column_ = nullptr;
    ColumnName field_ = "";
    Value loaded_;
    bool modified_ = false;
    bool committing_ = false;
};

}  // namespace korvel
