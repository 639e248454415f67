/*
 * Turns nested lists of items into Qt layouts. The builders for stacks and rows pass through one
 * function that makes a box layout with no outer margins, so nesting adds gaps but no borders;
 * margins come from `Fill`, which also gives panels, groups and tab pages their layout. Labels of
 * `Fields` and `Captioned` watch their editor's events, and so hide and grey with it. The widgets
 * get their parent only when a layout is set on a container, which decides the order of several
 * steps here.
 */
#include "platform/ui/layouts.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>

#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kRowGap = 7;
constexpr int kColumnGap = 8;
constexpr int kGroupMargin = 9;

// An item with neither widget nor layout becomes stretch, which is how `Spring()` and a bare `{}`
// work. The stretch is a share: beside each other, items with 2 and 1 split the spare room two to
// one.
QBoxLayout* Box(QBoxLayout::Direction direction, int gap, const LayoutItems& items) {
    auto* box = new QBoxLayout(direction);
    box->setSpacing(gap);
    box->setContentsMargins({});
    for (const LayoutItem& item : items) {
        if (item.widget)
            box->addWidget(item.widget, item.stretch);
        else if (item.layout)
            box->addLayout(item.layout, item.stretch);
        else
            box->addStretch(item.stretch);
    }
    return box;
}

QLabel* LabelFollowing(const QString& text, QWidget* control) {
    // The event handler below may outlive the label, so it holds a guarded pointer that turns null
    // when the label is deleted.
    const QPointer<QLabel> label = NewLabel("", text);
    if (!control)
        return label;
    label->setObjectName(control->objectName() + "Label");
    control->setAccessibleName(text);
    // The events report only later changes, so the state the control already has is copied here
    // first.
    if (!IsShown(control))
        label->hide();
    label->setEnabled(control->isEnabled());
    WatchEvents(control, [label, control](QEvent& event) {
        // Without a parent, `show()` would open the label as a window of its own, so it waits
        // until a layout has adopted it.
        if (label && label->parentWidget() && event.type() == QEvent::ShowToParent)
            label->show();
        else if (label && event.type() == QEvent::HideToParent)
            label->hide();
        else if (label && event.type() == QEvent::EnabledChange)
            label->setEnabled(control->isEnabled());
        return false;
    });
    return label;
}

}  // namespace

LayoutItem::LayoutItem(const QString& label) : widget(NewLabel("", label)) {}

// Works on its own copy, so the caller's item keeps its stretch.
LayoutItem Grow(LayoutItem item, int share) {
    item.stretch = share;
    return item;
}

LayoutItem Spring() {
    return Grow({});
}

QLayout* Stack(const LayoutItems& items) {
    return Box(QBoxLayout::TopToBottom, kRowGap, items);
}

QLayout* Across(const LayoutItems& items) {
    return Box(QBoxLayout::LeftToRight, kColumnGap, items);
}

QLayout* Tabular(const std::vector<LayoutItems>& rows) {
    auto* table = new QGridLayout;
    table->setVerticalSpacing(kRowGap);
    table->setHorizontalSpacing(2 * kColumnGap);
    for (int row = 0; row < std::ssize(rows); ++row) {
        for (int column = 0; column < std::ssize(rows[row]); ++column) {
            const LayoutItem& cell = rows[row][column];
            if (cell.widget)
                table->addWidget(cell.widget, row, column);
            else if (cell.layout)
                table->addLayout(cell.layout, row, column);
            // A column takes the largest stretch among its cells: 0, 2 and 1 in three rows give 2.
            // An empty cell adds nothing but still takes up its column, so the cells after it stay
            // in line.
            table->setColumnStretch(column, std::max(cell.stretch, table->columnStretch(column)));
        }
    }
    return table;
}

QLayout* ButtonRow(const LayoutItems& left, const LayoutItems& right) {
    LayoutItems items = left;
    items.push_back(Spring());
    items.insert(items.end(), right.begin(), right.end());
    QLayout* row = Across(items);
    // The top margin adds to the gap of an enclosing `Stack`, so the buttons stand 7 + 7 = 14
    // pixels below the content.
    row->setContentsMargins(0, kRowGap, 0, 0);
    return row;
}

QLayout* Fields(const std::vector<LabelledItem>& fields) {
    auto* form = new QFormLayout;
    form->setVerticalSpacing(kRowGap - 1);
    form->setHorizontalSpacing(kColumnGap);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const auto& [text, item] : fields) {
        if (item.widget)
            form->addRow(LabelFollowing(text, item.widget), item.widget);
        else
            form->addRow(LabelFollowing(text, nullptr), item.layout);
    }
    return form;
}

QLayout* Captioned(const QString& label, QWidget* control) {
    // A control whose policy expands vertically gets stretch 1, as the bool converts to a share,
    // and takes the spare height; any other gets 0.
    const bool tall = control->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
    return Box(QBoxLayout::TopToBottom, 3, {LabelFollowing(label, control), Grow(control, tall)});
}

QGroupBox* Group(const QString& title, const LayoutItem& content, const char* name) {
    auto* group = Named(name, new QGroupBox(title));
    Fill(*group, content, kGroupMargin);
    // `layout()` is null until `Fill` has run.
    group->layout()->setAlignment(Qt::AlignTop);
    return group;
}

QWidget* Panel(const char* name, const LayoutItem& content) {
    auto* panel = Named(name, new QWidget);
    Fill(*panel, content);
    return panel;
}

QWidget* MenuPanel(const char* name, const LayoutItem& content) {
    auto* panel = Named(name, new QWidget);
    Fill(*panel, content, 4);
    SetColors(*panel, CurrentTheme().menu, Qt::white);
    // Finds the bars only because `Fill` has already made them children of the panel.
    for (QMenuBar* bar : panel->findChildren<QMenuBar*>()) {
        QPalette titles;
        titles.setColor(QPalette::ButtonText, Qt::white);
        // Must follow the line above, which sets the colour for all states, the disabled one
        // included.
        titles.setColor(QPalette::Disabled, QPalette::ButtonText, Blend(Qt::white, CurrentTheme().menu, 0.5));
        titles.setColor(QPalette::Highlight, Blend(Qt::white, CurrentTheme().menu, 0.25));
        bar->setPalette(titles);
        SetBold(*bar);
    }
    return panel;
}

QTabWidget* Tabs(const char* name, const std::vector<LabelledItem>& pages) {
    auto* tabs = Named(name, new QTabWidget);
    for (const auto& [title, content] : pages) {
        auto* page = new QWidget;
        Fill(*page, content, kGroupMargin);
        page->layout()->setAlignment(Qt::AlignTop);
        tabs->addTab(page, title);
    }
    return tabs;
}

// The content is wrapped in a stack of its own, so the margin goes around it and a nested layout
// keeps its own margins. The container must not have a layout yet, since Qt does not replace an
// existing one.
void Fill(QWidget& container, const LayoutItem& content, int margin) {
    QLayout* layout = Stack({content});
    layout->setContentsMargins(margin, margin, margin, margin);
    container.setLayout(layout);
}

}  // namespace korvel
