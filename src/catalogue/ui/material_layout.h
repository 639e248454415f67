// Where the material window's seven panels and five splitters stand, and the pieces that let the user move
// and size them: panels dragged by their heading, a handle in each panel's lower right corner, and splitters.
#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

namespace korvel {

/// The side panels, top to bottom, and the splitters between them: categories|groups, groups|kinds,
/// kinds|types, types|finishes.
inline constexpr int kSidePanels = 5;
inline constexpr int kSideSplits = 4;

/// In the window's coordinates.
struct MaterialPanelsInput {
    QSize window;
    QRect board;   ///< Where the panels may stand: the window below its bar of check boxes.
    int splitTop;  ///< Of the splitter between items and families, as the user left it.
    std::array<int, kSideSplits> sideTops;
    /// What the side tables need to show their names whole, and the height of a side panel that shows its heading
    /// and three rows, in the window's fonts; 0 where nothing more is asked than the fixed widths and room.
    int sideNeed = 0;
    int sideRoom = 0;
};

struct MaterialPanels {
    QRect items, abbrs, split;
    std::array<QRect, kSidePanels> sides;
    std::array<QRect, kSideSplits> sideSplits;
    int splitTop = 0;  ///< After the limits.
    std::array<int, kSideSplits> sideTops = {};
};

/// 185 below a width of 1015, else the width less 829, at most 300.
int SideWidth(int windowWidth);
/// As wide as that, or as the side tables need, but never more than two fifths of the window.
int SideWidth(int windowWidth, int need);
/// Where the side splitters stand each time the window is shown, in a window whose client area ends at `bottom`.
std::array<int, kSideSplits> ShownSideTops(int bottom);
MaterialPanels PlaceMaterialPanels(const MaterialPanelsInput& input);

/// A thin blue bar that the user drags up or down. `pressed` runs as the drag starts, `moved` with each new top
/// (in its parent's coordinates) and `released` at its end.
class SplitBar : public QWidget {
public:
    SplitBar(const char* name, QWidget* parent);

    std::function<void()> pressed;
    std::function<void(int top)> moved;
    std::function<void()> released;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int grab_ = -1;
};

/// The panel follows the pointer while `handle` is dragged, and the small square put in its lower right corner
/// sizes it. Both stay within the panel's parent.
void MakeMovable(QWidget* panel, QWidget* handle, const char* resizeName);

}  // namespace korvel
