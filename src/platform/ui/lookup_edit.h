// An editor with a multi-column drop-down list and incremental search, for forms and for grid cells.
#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>

#include "platform/ui/lookup_list.h"

namespace korvel {

class LookupPopup;

/// The list never takes the focus, so every key arrives here, in order, and passes any event filter first.
///
/// Typing opens the list and completes the text; so do Alt+Down, F4 and the arrow. While the list is open,
/// Up, Down, PageUp and PageDown move in it, Enter or a click takes the entry and Escape puts the value back;
/// those keys go no further. Tab takes the entry and goes on. While it is closed they all go to the parent.
class LookupEdit : public QLineEdit {
public:
    explicit LookupEdit(LookupListPtr list, LookupOptions options = {}, QWidget* parent = nullptr);

    LookupList& List() const { return *list_; }
    void SetList(LookupListPtr list);
    const LookupOptions& Options() const { return options_; }

    /// The key of the entry shown, the free text, or Null when empty. An untouched value comes back as it was set.
    Value GetValue() const;
    /// Runs no handler.
    void SetValue(const Value& key);
    /// The list entry shown, or -1.
    int CurrentIndex() const;

    bool IsListOpen() const;
    void OpenList();
    /// Closes the list as Enter (`take`) or Escape does, and runs `onCloseUp`.
    void CloseList(bool take);

    /// Runs before the list opens, and may refill it.
    std::function<void()> onInitPopup;
    /// The user changed the text, by key or from the list.
    std::function<void()> onChange;
    /// The list was closed by Enter, Tab or a click (`taken`), or by Escape. Runs last, so it may `deleteLater`
    /// the editor. A list that closes because the focus left keeps the text and does not run it.
    std::function<void(bool taken)> onCloseUp;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HandleListKey(const QKeyEvent& key);
    void TypeKey(QKeyEvent& key);
    void Erase(QKeyEvent& key);
    void PrepareList();
    void PresentList(const QString& typed);
    void DropList();
    bool Complete(const QString& typed);
    void ShowEntry(int index, qsizetype typedLength = 0);
    QRect ArrowRect() const;

    LookupListPtr list_;
    LookupOptions options_;
    LookupPopup* popup_;
    Value value_;
    QString textOfValue_;
    std::optional<Value> valueAtOpening_;  ///< Set from `onInitPopup` until the list closes.
};

}  // namespace korvel
