// The commands of the material window's grids: their menus, double clicks, keys and the rows dropped on them.
#pragma once

#include <deque>

#include "catalogue/ui/material_window.h"
#include "platform/ui/controls.h"

namespace korvel {

class MaterialCommands {
public:
    explicit MaterialCommands(TfrmMatl& window);

    /// The finds of the item and family grids; nothing happens for an empty answer.
    void SearchItems();
    void SearchAbbrs();
    /// Ctrl+G by the Merrow number, Ctrl+T by the Brennic name: the first item whose number begins so.
    void SearchNumber(bool merrow);
    /// One range-sizes text for every item of the current item's Brennic name.
    void SetRangeSizesOfName();
    /// Every item gets the bin, operation and labour rows it lacks.
    void CheckInclusion();
    void MatchToAbbr();
    void FindFirstKindOfGroup();
    void FindFirstTypeOfKind();
    /// After a classification row's or a family's code was stored: the rows that copy it take it, and the
    /// numbers made of it are composed again.
    void CodeStored(MatlGrid grid, int id);
    /// A name or code typed in its cell, stored and carried as one command.
    void StoreCode(MatlGrid grid, int id, void (*carry)(const TModDB&, int, MaterialMarks&), const QString& field,
                   const QString& value);
    /// The work that follows the edits stored so far, at once: before the window files its numbers and tells of
    /// its changes, none may still be waiting.
    void RunEditFollowUps();

private:
    using Table = TfrmMatl::Table;

    void Connect(Table& table);
    MenuItems MenuOf(MatlGrid grid);
    MenuItems RowCommands(MatlGrid grid, const QString& editCaption, const QString& insertCaption,
                          const QString& addCaption);
    void Edit(MatlGrid grid);
    void Insert(MatlGrid grid, bool atEnd);
    void Delete(MatlGrid grid);
    void DoubleClick(MatlGrid grid);
    bool Accepts(MatlGrid target, const GridDrag& drag) const;
    void Drop(MatlGrid target, const GridDrag& drag, const GridHit& hit);
    void DropOnItem(const QString& source, const Row& dragged);
    void DropOnAbbr(const QString& source, const Row& dragged);
    bool KeyPress(MatlGrid grid, const GridKey& key);
    bool KeyUp(MatlGrid grid, const GridKey& key);
    void Edited(MatlGrid grid, const GridColumn& column);
    /// "Synch": the families or items that name the current classification row take it.
    void Synch(MatlGrid source);
    /// The current kind moves to the current group, or the current type to the current kind; with `carry`, the
    /// families and items that copy it follow in the same command.
    void CopyIntoKindOrType(MatlGrid target, void (*carry)(const TModDB&, int, MaterialMarks&) = nullptr);
    void CopyIntoAbbr(MatlGrid source);
    void ReplaceWithHot();
    /// A family's feet-inch or schedule-80 box is stored with its items or its pipe, which follow it.
    void AbbrFlagStored(int abbrId, int flag);
    /// Stores the family's row and carries it on as one command, so that a failure halfway leaves the family and
    /// the rows that copy it as they were; a failure is told. True once both are stored.
    bool StoreFamily(const std::function<void()>& carry);
    /// Runs on the grid's behalf: what is typed is stored first.
    Action On(MatlGrid grid, std::function<void()> command);
    DataSet& Rows(MatlGrid grid) { return window_.RowsOf(grid); }
    const Row* Current(MatlGrid grid) { return window_.CurrentOf(grid); }
    int CurrentId(MatlGrid grid);
    void Reload(MatlGrid grid);
    void Focus(MatlGrid grid);
    /// Runs `work` once the grid is done with the edit that asks for it.
    void AfterEdit(std::function<void()> work);

    TfrmMatl& window_;
    const TModDB& db_;
    Prompts& prompts_;
    MaterialMarks& marks_;
    /// A name refused before the grid stored it: the grid's store of the old one is no edit.
    bool refusedName_ = false;
    /// The work that waits for the grid to finish an edit, in the order of the edits.
    std::deque<std::function<void()>> followUps_;
};

}  // namespace korvel
