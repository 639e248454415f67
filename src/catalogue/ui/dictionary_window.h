// The term dictionary: the English texts that printed output translates, with their Spanish, edited here or
// sent through a workbook to a translator and read back.
#pragma once

#include "catalogue/ui/editor_frame.h"
#include "platform/db/data_set.h"
#include "platform/ui/grid/grid.h"

namespace korvel {

class TfrmDictionary : public CatalogueEditor {
public:
    explicit TfrmDictionary(const TModDB& db);

    DataSet& Rows() { return rows_; }
    Grid& Terms() { return *grid_; }

    void Export();
    void Import();
    /// In developer mode only: a row "  NEW" that sorts first, and removing a term.
    void AddTerm();
    void DeleteTerm();

protected:
    void FormShow() override;
    void FormActivate() override;
    void PostPendingEdits() override;
    void RefreshCopies() override;
    std::vector<DataSet*> CatalogueTables() override { return {&rows_}; }

private:
    void Run(const std::function<void()>& command);
    void Reopen();

    DataSet rows_;
    Grid* grid_;
};

}  // namespace korvel
