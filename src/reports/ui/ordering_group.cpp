/*
 * Shows a stored ordering as a column of check boxes and writes it back after a click or a
 * right-button drag. boxes_ holds the stored entries: Place copies them to the widgets, and Boxes
 * reads state and position back from the widgets. Clicks and drops both end in Save, which reads,
 * applies the pair rule, stores, places again and then calls onSaved. The check boxes are made
 * once, in the constructor, so a list loaded or set later must hold the same criteria.
 */
#include "reports/ui/ordering_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <cmath>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"

namespace korvel {

OrderingGroup::OrderingGroup(Connection& sorting, const OrderingList& list, const char* name,
                             const std::vector<std::pair<QString, QString>>& captions, std::vector<QWidget*> extra)
    : QGroupBox(list.title), sorting_(sorting), list_(list), column_(new QWidget) {
    setObjectName(name);
    boxes_ = LoadOrdering(sorting_, list_);
    for (const OrderingBox& box : boxes_) {
        QString caption = box.description;
        // The loop runs on after a match, so of two captions for one criterion the later wins.
        // Without a match the stored description stays.
        for (const auto& [criterion, text] : captions) {
            if (CriterionOf(box.component) == criterion)
                caption = text;
        }
        QCheckBox* check = NewCheckBox(qPrintable(box.component), caption);
        check->setParent(column_);
        check->installEventFilter(this);
        OnClick(check, [this, check] {
            if (onChecked)
                onChecked(*check);
            Save();
        });
        checks_.push_back(check);
    }
    QLabel* hint = NewLabel("lblRightDrag", "Right drag the above to rearrange");
    hint->setToolTip(
        "You can rearrange the priority of the ordering of the above items.  To do so, hold the right mouse click down "
        "on an item and move it up or down.");
    SetColors(*hint, {}, Qt::red);
    LayoutItems items = {column_, hint};
    for (QWidget* widget : extra)
        items.emplace_back(widget);
    items.push_back(Spring());
    setLayout(Stack(items));
    Place();
}

// At least 2 even with no check boxes, so Boxes can divide by it.
int OrderingGroup::RowHeight() const {
    int height = 0;
    for (const QCheckBox* check : checks_)
        height = std::max(height, check->sizeHint().height());
    return height + 2;
}

void OrderingGroup::Place() {
    const int row = RowHeight();
    int width = 0;
    // The boxes stand in the order of their places, and are tabbed through in that order.
    QWidget* previous = nullptr;
    for (const OrderingBox& box : boxes_) {
        QCheckBox* check = Box(CriterionOf(box.component));
        // Keeps setChecked from emitting signals, so that placing stored values does not pass for
        // a change by the user.
        const QSignalBlocker quiet(check);
        check->setChecked(box.checked);
        check->setVisible(box.visible);
        // A top of one step is row 0, and a top of three steps is y = 2 * row.
        check->move(8, (box.top / kOrderingStep - 1) * row);
        check->resize(check->sizeHint());
        width = std::max(width, check->sizeHint().width() + 8);
        if (previous)
            setTabOrder(previous, check);
        previous = check;
    }
    column_->setMinimumWidth(width);
    // The boxes are moved by hand, so no layout gives the column its height. Hidden boxes count
    // too.
    column_->setFixedHeight(row * static_cast<int>(boxes_.size()));
}

void OrderingGroup::Load() {
    boxes_ = LoadOrdering(sorting_, list_);
    Place();
}

// Position becomes priority here: with a row of 20, a box dropped at y = 30 gets 2.5 steps,
// between the second and third places. Rounding down puts a box dragged just above the top before
// the one at y = 0.
std::vector<OrderingBox> OrderingGroup::Boxes() const {
    std::vector<OrderingBox> boxes = boxes_;
    const int row = RowHeight();
    for (OrderingBox& box : boxes) {
        const QCheckBox* check = Box(CriterionOf(box.component));
        box.checked = check->isChecked();
        // Where the box stands now, in the steps of the stored places.
        box.top = kOrderingStep + static_cast<int>(std::floor(check->y() * double(kOrderingStep) / row));
    }
    return boxes;
}

void OrderingGroup::SetBoxes(const std::vector<OrderingBox>& boxes) {
    boxes_ = boxes;
    Place();
}

void OrderingGroup::Save() {
    const WaitCursor wait;
    boxes_ = Boxes();
    // A list stored with both of a pair checked, as an options file may bring it, keeps only the first of them.
    ApplyPairRule(boxes_);
    SaveOrdering(sorting_, list_, boxes_);
    Place();
    if (onSaved)
        onSaved();
}

// Null when no criterion matches; Place and Boxes rely on a check box for each entry of boxes_.
QCheckBox* OrderingGroup::Box(const QString& criterion) const {
    for (QCheckBox* check : checks_) {
        if (CriterionOf(check->objectName()) == criterion)
            return check;
    }
    return nullptr;
}

bool OrderingGroup::eventFilter(QObject* watched, QEvent* event) {
    auto* check = qobject_cast<QCheckBox*>(watched);
    if (!check)
        return false;
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton && check->isEnabled()) {
        check->raise();
        dragged_ = check;
        dragPoint_ = mouse->globalPosition().toPoint();
        return true;
    }
    // dragged_ is set only by a right press on an enabled box, so plain mouse moves pass through.
    if (event->type() == QEvent::MouseMove && dragged_ == check) {
        // The box is seen to be carried until it is dropped.
        if (!std::exchange(carried_, true))
            QApplication::setOverrideCursor(Qt::SizeAllCursor);
        const QPoint now = mouse->globalPosition().toPoint();
        check->move(check->pos() + (now - dragPoint_));
        // Each move adds only the distance since the last one, so the point must follow the mouse.
        dragPoint_ = now;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && dragged_ == check && mouse->button() == Qt::RightButton) {
        dragged_ = nullptr;
        // A right click without a move never set the cursor, so there is none to restore, yet it
        // still saves.
        if (std::exchange(carried_, false))
            QApplication::restoreOverrideCursor();
        RunGuarded([this] { Save(); });
        return true;
    }
    return false;
}

}  // namespace korvel
