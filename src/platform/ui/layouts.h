// A window's layout, written as the nested list that it is:
//
//     SetBody(Stack({Fields({{"City", edtCity_}, {"State", Across({edtState_, "Zip", edtZip_})}}),
//                    Grow(Group("Options", Stack({chkQuote_, chkSketch_}))),
//                    ButtonRow({btnPrint_}, {btnDone_})}));
//
// Tab order follows the order of writing.
#pragma once

#include <QGroupBox>
#include <vector>

class QTabWidget;

namespace korvel {

/// A control, a nested layout, or a text that becomes a label.
struct LayoutItem {
    LayoutItem() = default;
    LayoutItem(QWidget* control) : widget(control) {}
    LayoutItem(QLayout* nested) : layout(nested) {}
    LayoutItem(const QString& label);
    LayoutItem(const char* label) : LayoutItem(QString(label)) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 0;
};
using LayoutItems = std::vector<LayoutItem>;

/// The item takes the room that is left over.
LayoutItem Grow(LayoutItem item, int share = 1);
/// Empty room that pushes its neighbours apart.
LayoutItem Spring();

QLayout* Stack(const LayoutItems& items);
QLayout* Across(const LayoutItems& items);
/// Rows whose cells line up in columns; `{}` is an empty cell.
QLayout* Tabular(const std::vector<LayoutItems>& rows);
/// Buttons along the bottom: side actions on the left, the answers on the right.
QLayout* ButtonRow(const LayoutItems& left, const LayoutItems& right);

struct LabelledItem {
    QString label;
    LayoutItem item;
};
/// Editors with their labels in a column to the left. A label hides and greys with its editor.
QLayout* Fields(const std::vector<LabelledItem>& fields);
/// One editor with its label above it, which likewise follows it.
QLayout* Captioned(const QString& label, QWidget* control);

QGroupBox* Group(const QString& title, const LayoutItem& content, const char* name = "");
/// A plain container, to show, hide or disable its content as one.
QWidget* Panel(const char* name, const LayoutItem& content);
/// A strip in the scheme's menu colour.
QWidget* MenuPanel(const char* name, const LayoutItem& content);
QTabWidget* Tabs(const char* name, const std::vector<LabelledItem>& pages);

/// Makes `content` the layout of `container`.
void Fill(QWidget& container, const LayoutItem& content, int margin = 0);

}  // namespace korvel
