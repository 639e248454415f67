// A priority list of the report options: a column of check boxes, whose order the user changes by dragging a
// box with the right mouse button. Every drop and click is stored at once.
#pragma once

#include <QGroupBox>
#include <functional>

#include "reports/options/ordering_lists.h"

class QCheckBox;

namespace korvel {

class Connection;

class OrderingGroup : public QGroupBox {
public:
    /// `captions` by criterion ("OrderColor"); `extra` are boxes of other options below the list.
    OrderingGroup(Connection& sorting, const OrderingList& list, const char* name,
                  const std::vector<std::pair<QString, QString>>& captions, std::vector<QWidget*> extra = {});

    const OrderingList& List() const { return list_; }
    /// From the database; stores nothing.
    void Load();
    /// Writes the boxes as they stand, and puts them in their new places.
    void Save();
    std::vector<OrderingBox> Boxes() const;
    void SetBoxes(const std::vector<OrderingBox>& boxes);
    QCheckBox* Box(const QString& criterion) const;

    /// Before a box's change is stored: the pair rule of the list, or a refusal.
    std::function<void(QCheckBox&)> onChecked;
    /// After any change was stored, for the list that follows this one.
    std::function<void()> onSaved;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    int RowHeight() const;

    Connection& sorting_;
    OrderingList list_;
    std::vector<OrderingBox> boxes_;
    std::vector<QCheckBox*> checks_;  ///< In the order of `boxes_` once loaded.
    QWidget* column_;
    QCheckBox* dragged_ = nullptr;
    QPoint dragPoint_;
    bool carried_ = false;  ///< The move cursor is shown.
};

}  // namespace korvel
