// A strip of same-sized buttons, placed left to right in rows as wide as the strip, as the bundling window's
// panels and summary show them.
#pragma once

#include <QPushButton>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace korvel {

struct FlowGeometry {
    QSize button;
    int firstTop = 0;  ///< The top of the first row.
    int rowPitch = 0;
    int extraHeight = 0;  ///< Below the last row.
};

class ButtonFlow : public QWidget {
public:
    ButtonFlow(const char* name, FlowGeometry geometry) : geometry_(geometry) { setObjectName(name); }

    void Add(QPushButton* button) {
        button->setParent(this);
        button->setFixedSize(geometry_.button);
        button->show();
        buttons_.push_back(button);
    }
    void Clear() {
        for (QPushButton* button : buttons_)
            delete button;
        buttons_.clear();
    }
    /// Drops the buttons from `count` on.
    void Keep(std::size_t count) {
        while (buttons_.size() > count) {
            delete buttons_.back();
            buttons_.pop_back();
        }
    }
    /// Widens the button when its caption needs more than the strip's width; tells whether its width changed.
    bool FitCaption(QPushButton* button) {
        constexpr int kMargins = 14;
        const int width =
            std::max(geometry_.button.width(), button->fontMetrics().horizontalAdvance(button->text()) + kMargins);
        if (width == button->width())
            return false;
        button->setFixedWidth(width);
        return true;
    }
    /// Keeps the button's size and sets its caption in smaller type, down to a least readable one, till it shows whole.
    static void FitFont(QPushButton* button) {
        constexpr int kLeastPoints = 6;
        button->ensurePolished();
        QFont font = button->font();
        while (button->sizeHint().width() > button->width() && font.pointSize() > kLeastPoints) {
            font.setPointSize(font.pointSize() - 1);
            button->setFont(font);
        }
    }
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }
    int Rows() const { return rows_; }
    /// The buttons' rows for the present width; the strip takes their height.
    void Reflow() {
        int x = 4;
        int row = 1;
        for (QPushButton* button : buttons_) {
            if (x > 4 && width() < x + button->width() + 4) {
                x = 4;
                ++row;
            }
            button->move(x, geometry_.firstTop + (row - 1) * geometry_.rowPitch);
            x += button->width() + 6;
        }
        rows_ = buttons_.empty() ? 0 : row;
        setFixedHeight(rows_ * geometry_.rowPitch + geometry_.extraHeight);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (event->oldSize().width() != event->size().width())
            Reflow();
    }

private:
    const FlowGeometry geometry_;
    std::vector<QPushButton*> buttons_;
    int rows_ = 0;
};

}  // namespace korvel
