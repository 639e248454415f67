// The one path of every key in a grid, whether it arrives at the grid or at its open editor.
#pragma once

#include <QObject>

#include "platform/ui/grid/grid_events.h"
#include "platform/ui/grid/grid_focus.h"

class QKeyEvent;

namespace korvel {

struct GridOptions;

class GridKeys : public QObject {
public:
    explicit GridKeys(Grid& grid) : grid_(grid) {}

    /// Both answer false for a key that is left to the window.
    bool Press(const QKeyEvent& event);
    bool Release(const QKeyEvent& event);

    /// What the incremental search has matched in the focused cell.
    QString SearchText() const;
    void ForgetSearch() { match_ = {}; }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    bool Offer(std::function<bool(const GridKey&)> GridEvents::*handler, const QKeyEvent& event);
    bool Dispatch(const QKeyEvent& event);
    bool PressInList(const QKeyEvent& event);
    bool PressInEditor(const QKeyEvent& event);
    bool Navigate(const QKeyEvent& event);
    bool Command(const QKeyEvent& event);
    bool Type(const QKeyEvent& event);
    bool Enter();
    bool Tab(int direction);
    bool Escape();
    void Search(const QString& text);
    /// A key typed into a cell that cannot be changed is told at the cell, rather than lost without a sign.
    void TellReadOnly();
    const GridOptions& Options() const;

    struct Match {
        QString text;
        GridRow row;
        const GridColumn* column = nullptr;
    };

    Grid& grid_;
    Match match_;
};

/// What a move of the focus does to the selection while these keys are held.
GridSelect SelectFor(Qt::KeyboardModifiers modifiers);

}  // namespace korvel
