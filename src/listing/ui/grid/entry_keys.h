// The keys of the entry grid. A whole job can be entered from the numeric keypad.
#pragma once

#include "listing/ui/grid/entry_columns.h"

namespace korvel {

class EntryGrid;
struct ListingOptions;

/// Every handler answers true for a key that it has used up.
class EntryKeys {
public:
    explicit EntryKeys(EntryGrid& grid);

private:
    bool KeyDown(const GridKey& key);
    bool FunctionKey(const GridKey& key);
    bool LineShortcut(int key);
    bool Insert();
    bool Escape();

    bool TypedOnGroup(QChar character);
    bool TypedOnLine(const GridKey& key);
    bool TypedInLineCell(QChar character);
    bool TypedInLineSize(int number, QChar character);
    bool TypedOnOutlet(QChar character);
    bool TypedInOutletCell(QChar character);
    bool Blank();
    void AfterKey(int key);

    bool IsIn(CellKind kind) const;
    bool IsTyping() const;
    bool IsTypingWords() const;
    const ListingOptions& Options() const;

    EntryGrid& grid_;
    JobSession& job_;
    bool wasInQty_ = false;
    bool qtyTyped_ = false;
};

}  // namespace korvel
