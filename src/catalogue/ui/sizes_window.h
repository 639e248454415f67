// The sizes window: the size rows of the catalogue, filtered by their number of sizes, their codes derived by
// the rules, and a row given to the material window's current item. A companion of the material window, which
// makes it on first use and closes it with itself.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <deque>

#include "catalogue/material/size_rows.h"
#include "catalogue/ui/editor_frame.h"
#include "platform/db/data_set.h"
#include "platform/ui/grid/grid.h"

namespace korvel {

class TfrmMatl;

class TfrmSizes : public CatalogueEditor {
public:
    explicit TfrmSizes(TfrmMatl& material);

    DataSet& Rows() { return rows_; }
    Grid& SizesGrid() { return *grid_; }
    SizeFilter Filter() const { return filter_; }
    bool Holding() const { return hold_; }

    void ChooseFilter(SizeFilter filter);
    /// F5: the current row's code by the rules, carried into the items unless they are held.
    void SetCurrentPNByRules();
    void SetAllPNByRules();
    void ShiftAllPN();
    void SortByPN();
    void AddToEnd();
    void InsertAfter();
    void EditSize1();
    void DeleteCurrent();
    /// The double click: the current item takes the current size row.
    void ReplaceMaterialValue();
    void ToggleHold();
    /// The held codes reach the items now.
    void ReleaseHeld();
    /// A size or code still being typed is stored, and reaches the items unless they are held.
    void PostPendingEdits() override;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormDeactivate() override;
    void FormClose() override;
    std::vector<DataSet*> CatalogueTables() override { return {&rows_}; }

private:
    void LayOut();
    void Connect(GridView& view);
    /// The edits that the grid has finished with, stored and carried in the order typed.
    void CarryEdits();
    /// Stores a size or code of the row, and the items made from it follow, unless a code is held: one command,
    /// so that a failure halfway leaves the row and its items as they were. `store` is false when it stored nothing.
    void StoreAndCarry(int sizeId, bool code, const std::function<bool()>& store);
    void Run(const std::function<void()>& command);
    int CurrentId() const;
    void Reopen();

    TfrmMatl& material_;
    DataSet rows_;
    Grid* grid_;
    QLabel* lblPNcodes_;
    std::vector<QRadioButton*> filters_;
    SizeFilter filter_ = SizeFilter::All;
    bool hold_ = false;
    bool heldChanges_ = false;
    bool chosen_ = false;
    std::deque<std::pair<int, bool>> pendingCarries_;  ///< The edited row and whether its code was edited.
};

}  // namespace korvel
