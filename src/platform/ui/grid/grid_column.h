// One row of the table that declares a grid: a column, how it looks, and how it is edited.
#pragma once

#include <QColor>
#include <functional>
#include <optional>

#include "platform/ui/lookup_list.h"
#include "platform/ui/text_rules.h"

namespace korvel {

struct GridColumn;

/// An invalid colour leaves that side as it would have been.
struct CellStyle {
    QColor background = {};
    QColor text = {};
    bool bold = false;

    bool operator==(const CellStyle&) const = default;
};

/// The cell that is being painted.
struct GridCell {
    const Row& row;
    const GridColumn& column;
    bool focusedRow = false;
    bool focused = false;
    bool editing = false;
};

/// Runs for every painted cell, so it reads only the row and settings in memory.
using StyleRule = std::function<std::optional<CellStyle>(const GridCell&)>;

/// A heading over the columns that name it by its index.
struct GridBand {
    QString caption;
    bool fixed = false;  ///< Stays at the left edge while the others scroll.
    bool visible = true;
    CellStyle headerStyle = {};
    CellStyle contentStyle = {};
};

/// A Yes/No field is a check box, a column with a `list` a lookup, and any other a text.
struct GridColumn {
    QString name = {};  ///< The field's name when empty.
    ColumnName field = "";
    QString caption = {};  ///< The field's name when not given.
    int width = 0;         ///< 0 suits it to the field.
    int minWidth = 0;      ///< 0 leaves room for the caption.
    /// Never narrower than its caption, also where the grid fits its columns to its width.
    bool wholeCaption = false;
    int band = 0;
    bool visible = true;
    bool readOnly = false;
    bool focusable = true;
    Qt::Alignment align = {};  ///< When not given, numbers stand to the right.
    CellStyle headerStyle = {};

    TextRules rules = {};
    LookupListPtr list = {};
    LookupOptions lookup = {};
    bool dropsDownAtOnce = false;

    /// A style chosen here wins over the row's, and over the colours of the focus.
    StyleRule style = {};
    /// Gets the text that the cell would show. A column without a field shows only this.
    std::function<QString(const Row&, const QString& text)> displayText = {};
    /// Without it, a cell's hint is its text when that is cut off.
    std::function<QString(const Row&)> hint = {};
    std::function<bool(const Row&)> canEdit = {};

    /// Before the editor opens; may change the row, or give the column another list.
    std::function<void()> initEdit = {};
    /// Before the list drops down; may refill it.
    std::function<void()> initPopup = {};
    /// The user changed the editor's text, or ticked the box.
    std::function<void()> changed = {};
    /// May rewrite the text before it is stored, or answer false to keep the editor open on it.
    std::function<bool(QString& text)> validate = {};
    /// The value is now in the pending row.
    std::function<void()> edited = {};
    /// The list closed, and an entry that was `taken` is stored. Where this is given, it moves the focus on
    /// itself if it wants to; otherwise the Enter that took the entry does.
    std::function<void(bool taken)> closeUp = {};

    QString Caption() const { return caption.isNull() ? field.Name() : caption; }
    /// Null when the row has no such field.
    ValueType TypeIn(const Row& row) const {
        const int index = row.Columns()->Find(field);
        return index < 0 ? ValueType::Null : row.Columns()->Columns()[index].type;
    }
    bool IsCheckBoxIn(const Row& row) const { return !list && !displayText && TypeIn(row) == ValueType::Boolean; }
};

}  // namespace korvel
