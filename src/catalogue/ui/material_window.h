// The material window: the items, their families and the five classification tables in one window, where an
// administrator adds, assigns, re-codes and reorders the catalogue. One per run; closing only hides it.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <memory>

#include "catalogue/material/assignments.h"
#include "catalogue/material/material_marks.h"
#include "catalogue/material/row_commands.h"
#include "catalogue/ui/editor_frame.h"
#include "catalogue/ui/material_layout.h"
#include "platform/db/data_set.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/menus.h"

namespace korvel {

/// The grids by the names that the commands and the drags know them by.
inline constexpr char kMatlView[] = "tvMatl";
inline constexpr char kAbbrView[] = "tvAbbr";
inline constexpr char kCatView[] = "tvCat";
inline constexpr char kGroupView[] = "tvGroup";
inline constexpr char kKindView[] = "tvKind";
inline constexpr char kTypeView[] = "tvType";
inline constexpr char kFinishView[] = "tvFinish";
/// The sizes window's grid, whose rows may be dropped on items.
inline constexpr char kSizesView[] = "tvSizes";

class MaterialCommands;
class TfrmHangerAdmin;
class TfrmSizes;

/// What the item grid's workbook imports change.
enum class ErpImport { Names, NameChanges, Weights };

/// The seven tables of the window, in the order that pending edits are posted.
enum class MatlGrid { Matl, Cat, Group, Abbr, Kind, Type, Finish };

class TfrmMatl : public CatalogueEditor {
public:
    explicit TfrmMatl(const TModDB& db);
    ~TfrmMatl() override;

    /// One table of the window: its dataset, grid and "hot" switch.
    struct Table {
        MatlGrid grid;
        QString name;  ///< "Matl", "Abbr", "Cat" ...
        QString table;
        ColumnName key;  ///< Gets "NEW" in an added row; names the row in the delete question.
        std::unique_ptr<DataSet> rows;
        Grid* view = nullptr;
        QPushButton* hot = nullptr;  ///< Checked while the grid is hot.
        QWidget* panel = nullptr;    ///< Holds the grid; the user may move and size it.
    };

    Table& TableOf(MatlGrid grid) { return tables_[static_cast<int>(grid)]; }
    DataSet& RowsOf(MatlGrid grid) { return *TableOf(grid).rows; }
    Grid& GridOf(MatlGrid grid) { return *TableOf(grid).view; }
    MaterialMarks& Marks() { return marks_; }
    const TModDB& Db() const { return db_; }
    MaterialCommands& Commands() { return *commands_; }

    /// The headers of that grid stand out, the others' are plain; none stands out without a grid.
    void MarkActiveGrid(std::optional<MatlGrid> grid);
    std::optional<MatlGrid> ActiveGrid() const { return activeGrid_; }

    /// The "Sizes" button: the sizes window beside this one, made on first use.
    void OpenSizes();
    TfrmSizes* Sizes() const { return sizes_.get(); }
    /// The current item takes a size row of the sizes window.
    void TakeSize(const Row& size);
    /// The sizes window changed a size row that items are made from: they are read again.
    void SizeCarried(int sizeId);
    /// Codes were moved or released from the hold: every item may have another.
    void SizesShifted();
    void SyncHeldSizes();

    /// "Show Spanish": the families' Spanish texts in place of most of their other columns.
    void ShowSpanish(bool spanish);
    /// The box turns red while the current family has no Spanish description.
    void MarkMissingSpanish();
    void ExportSpanish();
    void ImportSpanish();

    /// "Hangers": the hanger assemblies beside this window, made on first use.
    void OpenHangers();
    TfrmHangerAdmin* HangersWindow() const { return hangers_.get(); }
    /// The template editor for the current item's or family's abbreviation, when it is an assembly.
    void EditTemplateOf(MatlGrid grid);
    /// Another window changed families: the grid reads them again, keeping its row.
    void ReloadAbbrs();
    /// Stores what is typed in any of the seven grids.
    void PostPendingEdits() override;
    /// "Brennic": the Brennic names from the key file.
    void ImportBrennicNames();
    /// The Brennic import window in one of the modes that change items; the items are read again after it.
    void ImportFromXls(ErpImport import);

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormDeactivate() override;
    bool CanClose() override;
    void FormClose() override;
    void RefreshCopies() override;
    std::vector<DataSet*> CatalogueTables() override;

private:
    friend class MaterialCommands;

    void LayOut();
    void NewPanel(Table& table, const QString& caption, bool withHot);
    /// Panels and splitters go where the window's width and the splitters' tops put them.
    void LayoutPanels();
    /// The width that the side tables need and the height that each side panel keeps.
    std::pair<int, int> SideNeeds() const;
    QRect BoardInWindow() const;
    void MakeTables();
    void ApplyItemQuery();
    void ShowOptionalColumns();
    void ReadSettings();
    void WriteSettings();

    /// Runs a command of a grid once what is typed is stored, then lets the grids catch up.
    void Run(Grid& grid, const std::function<void()>& command);
    /// The same for the work that follows an edit of the grid: by then the user may have clicked into another
    /// grid, which keeps the focus and so takes what they type next.
    void RunAfterEdit(Grid& grid, const std::function<void()>& command);
    HotRows Hot();
    /// Nullptr when the table is empty.
    const Row* CurrentOf(MatlGrid grid);

    /// The rows that a rule changed by statement are read again; the items only by the condition given.
    void RereadItems(const QString& where, const Params& params);
    void RereadAbbr(int id);
    /// Reads a small table again, keeping its current row.
    void Requery(MatlGrid grid);
    /// After a rule changed the family and items of the classification row: they are read again.
    void AfterCarry(MatlGrid changed, int id);

    std::vector<Table> tables_;
    MaterialMarks marks_;
    std::unique_ptr<MaterialCommands> commands_;
    std::unique_ptr<TfrmSizes> sizes_;
    std::unique_ptr<TfrmHangerAdmin> hangers_;
    bool sizesWereShown_ = false;
    std::optional<MatlGrid> activeGrid_;

    QCheckBox* chkCopy_;
    QCheckBox* chkRangeSizes_;
    QCheckBox* chkShowMerrow_;
    QCheckBox* chkShowBrennic_;
    QCheckBox* chkMerrowSpecial_;
    QCheckBox* chkShowSpanish_ = nullptr;
    QPushButton* btnExportLanguage_ = nullptr;
    QPushButton* btnImportLanguage_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QWidget* board_;
    SplitBar* pnlSplit_;
    std::array<SplitBar*, kSideSplits> sideSplits_;
    int splitTop_ = 416;  ///< In the window's coordinates, as the settings keep it.
    std::array<int, kSideSplits> sideTops_ = ShownSideTops(752);
    bool shownOnce_ = false;
};

/// The catalogue's windows, for the requests of `core/requests/catalogue_windows.h`.
void ProvideCatalogueWindows(const TModDB& db);

}  // namespace korvel
