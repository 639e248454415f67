/*
 * Shows a window at a given size, processes its pending events once, then moves one list's scroll
 * bar to its end and repaints after each step.
 */
#include "kit/scrolling.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

namespace korvel {

void ShowAndScrollThrough(QWidget& window, int width, int height, QAbstractScrollArea& list, int steps) {
    window.resize(width, height);
    window.show();
    QApplication::processEvents();
    QScrollBar& bar = *list.verticalScrollBar();
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing keeps the steps even, and the last lands exactly on the
        // maximum.
        bar.setValue(bar.maximum() * step / steps);
        list.viewport()->repaint();
    }
}

}  // namespace korvel
