// The two strips that go with the entry grid: the keypad labels, and the facts of the focused line.
#pragma once

#include <QWidget>
#include <array>

#include "listing/entry/entry_texts.h"

class QCheckBox;
class QLabel;

namespace korvel {

class EntryGrid;

/// A click on a label does what its key does.
class KeypadPanel final : public QWidget {
public:
    explicit KeypadPanel(EntryGrid& grid);
    void Refresh();

private:
    void Run(KeypadAction action);

    EntryGrid& grid_;
    QLabel* level_ = nullptr;
    std::array<QLabel*, 4> labels_ = {};
    HotKeyHints hints_;
};

class LineInfoPanel final : public QWidget {
public:
    explicit LineInfoPanel(EntryGrid& grid);
    void ShowLineInfo();

private:
    QCheckBox* NewSwitch(const char* name, const QString& caption, std::function<void(bool)> set);

    EntryGrid& grid_;
    QCheckBox* bull_;
    QCheckBox* combine_;
    QLabel* sizes_;
    QLabel* cutLength_;
    QLabel* warning_;
};

}  // namespace korvel
