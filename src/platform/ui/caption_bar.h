// The caption bar that a tool window draws for itself, and moving and resizing a window that has no frame.
#pragma once

#include <QWidget>
#include <functional>

class QBoxLayout;
class QLabel;
class QToolButton;

namespace korvel {

class CaptionBar : public QWidget {
public:
    explicit CaptionBar(QWidget* window);

    QLabel& Title() const { return *title_; }
    void AddControl(QWidget* control, int stretch);
    /// Buttons line up from the left, after the controls; `first` places one before those already there.
    QToolButton* AddButton(const char* name, const QString& icon, const QString& hint, std::function<void()> onClick,
                           bool first = false);
    /// An inactive bar is gray.
    void SetActive(bool active);
    QColor Color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QBoxLayout* controls_;
    QBoxLayout* row_;
    bool active_ = true;
};

/// Pressing the left button on `handle` drags its window.
void DragWindowBy(QWidget* handle);
void ResizeByEdges(QWidget* window);

}  // namespace korvel
