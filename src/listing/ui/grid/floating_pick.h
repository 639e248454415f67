// A list that opens over a cell, holds the keyboard until an entry is taken, and is gone again.
#pragma once

#include "platform/ui/lookup_edit.h"

class QLabel;

namespace korvel {

class FloatingPick;
class Grid;

struct PickRequest {
    const char* name;
    QString column;  ///< It opens on this cell of the focused row.
    QStringList entries;
    bool freeText = true;
    bool fixedPitch = false;
    QString hint = {};  ///< Shown beside it.
    /// Gets the text when the user takes it. Escape, or a click elsewhere, changes nothing.
    std::function<void(const QString& text)> take = {};
    /// Where given, each typed character, and Backspace as "\b", goes here in place of the list's own search.
    std::function<void(FloatingPick& pick, const QString& key)> typed = {};
};

class FloatingPick final : public LookupEdit {
public:
    FloatingPick(Grid& grid, PickRequest request);

    /// Starts as though this key had been typed into it.
    void TypeFirst(QChar key);
    /// Starts on an entry, of which so many characters count as typed.
    void StartAt(int entry, int typedLength);
    /// Goes without taking anything.
    void Close() { Finish(false); }

protected:
    bool event(QEvent* event) override;

private:
    void Place();
    void Finish(bool taken);

    Grid& grid_;
    PickRequest request_;
    QLabel* hint_ = nullptr;
    bool finished_ = false;
};

}  // namespace korvel
