// Showing a window and scrolling one of its lists from top to bottom, the way a user reads a long catalogue.
#pragma once

class QAbstractScrollArea;
class QWidget;

namespace korvel {

inline constexpr int kScrollSteps = 40;

/// Shows the window at the size given, lets it settle, then moves the list down in even steps to its end,
/// painting it at each step.
void ShowAndScrollThrough(QWidget& window, int width, int height, QAbstractScrollArea& list, int steps = kScrollSteps);

}  // namespace korvel
