// "Mapped Items": for each catalogue item, the list number of the item that each fabrication branch uses in its
// place. A branch cell takes only a list number that the catalogue has.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <memory>
#include <optional>

#include "catalogue/ui/branch_columns.h"
#include "catalogue/ui/editor_frame.h"
#include "data/catalogue/search_words.h"
#include "data/table_edits.h"
#include "platform/db/data_set.h"
#include "platform/ui/menus.h"

namespace korvel {

class MappedItemsWindow : public CatalogueEditor {
public:
    explicit MappedItemsWindow(const TModDB& db);

    Grid& ItemGrid() { return *grid_; }
    DataSet& Items() { return *items_; }
    BranchColumns& Columns() { return columns_; }

    void Reload();
    /// After a change of the filters, once the control's own event is over.
    void PostReload();
    void CopyFromBranch();
    void ShiftBranches(Shift shift);
    /// "Replace cell with clipboard value", checked as typing is.
    void PasteIntoCell(const QString& text);
    /// "Find Orphans": the mappings of list numbers that the catalogue no longer has go.
    void FindOrphans();
    /// "Set mapping for an entire Abbr for current Branch" asks for the family and stores nothing yet.
    void MapWholeAbbr();

protected:
    void FormActivate() override;
    void FormClose() override;
    void PostPendingEdits() override;
    void RefreshCopies() override;
    std::vector<DataSet*> CatalogueTables() override { return {items_.get()}; }

private:
    SqlCondition Filter() const;
    QString Statement(const SqlCondition& filter) const;
    QStringList BranchFields() const;
    /// A list number the catalogue lacks is refused with its message.
    bool Accepts(const QString& listNo) const;
    /// What is typed into a branch cell: blank, or a list number that the catalogue has.
    bool AcceptsBranchCell(QString& text);
    /// A mapping of an item that has no row yet is written by the window itself.
    bool BeforePost(Row& pending);
    /// A failure is told; a typed entry then closes the window, which can be opened again.
    enum class Entry { Typed, Pasted };
    void StoreAndReload(const QString& listNo, const QString& field, const Value& mapped, Entry entry);
    /// A mapping typed on an item without a row, written once the grid's own event is over, or sooner when the
    /// edits are posted.
    struct NewMapping {
        QString listNo;
        QString field;
        Value mapped;
    };
    void AwaitMapping(NewMapping mapping);
    void StoreAwaitedMapping();
    void RunMenuCommand(const std::function<void()>& command);
    MenuItems Menu();

    std::unique_ptr<DataSet> items_;
    Grid* grid_;
    BranchColumns columns_;
    QLineEdit* edtLocate_;
    QCheckBox* chkShowMapped_;
    QComboBox* cbCategories_;
    QLabel* lblDescAbbr_;
    QLabel* lblDesc_;
    QLabel* lblClipBoard_;
    std::optional<NewMapping> awaited_;
    int jumpBack_ = 0;
    bool emptiesPending_ = false;
};

/// For `EditMappedItems`.
void ProvideMappedItems(const TModDB& db);

}  // namespace korvel
