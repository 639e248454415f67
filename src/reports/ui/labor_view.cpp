/*
 * Shows labour rows from a scratch database in an editable grid, as a modal view built anew for
 * each `ReviewWorkLabor` request. The constructor fills the category box and opens the file;
 * `FormShow` restores the stored size and loads the first rows. The category box and the search
 * words each set their part of one shared filter and end in `RefreshRows`, which posts the row
 * being edited before it queries again. The grid reads from the data set and the data set from the
 * connection, so `FormClose` releases them in that order.
 */
#include "reports/ui/labor_view.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStyleOptionComboBox>

#include "core/context.h"
#include "core/folders.h"
#include "core/requests/work_labor.h"
#include "core/ui/cell_styles.h"
#include "core/window_directory.h"
#include "data/catalogue/search_words.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/layouts.h"
#include "platform/ui/menus.h"
#include "platform/ui/tool_window.h"
#include "reports/hub/labor_rows.h"

namespace korvel {
namespace {

constexpr char kSizeSection[] = "SpecialSettings";
// Names up to this many characters set the width of the closed box; longer ones widen only its
// drop-down list.
constexpr int kUsualCategoryLetters = 30;
constexpr int kScrollBarRoom = 30;

// The part names and descriptions are what the user knows a row by: whole at the view's first size, in English and
// in the longer Spanish, with the room to spare shared out as the view grows.
std::vector<GridColumn> LaborColumns() {
    return {{.field = "BrennicPartName", .caption = "Brennic", .width = 120},
            {.field = "Abbr", .width = 55},
            {.field = "Desc", .caption = "Description", .width = 260},
            {.field = "Size1", .width = 42},
            {.field = "Size2", .width = 42},
            {.field = "Size3", .width = 42},
            {.field = "Size4", .width = 42},
            {.field = "Finish", .width = 60},
            {.field = "Qty", .width = 50},
            {.field = "ID", .width = 50, .readOnly = true}};
}

class TfrmITFview : public ToolWindow {
public:
    explicit TfrmITFview(const TModDB& db)
        : ToolWindow("frmITFview", "Export Labor data", WindowKind::Minimizable), db_(db), context_(db.context) {
        for (const LaborCategory& category : LaborCategories(db_))
            cbCategories_->addItem(category.text);
        cbCategories_->setCurrentIndex(0);
        FitCategories();
        edtLocate_->setToolTip("Enter words to search (e.g. TEE  GAL) and press Enter");
        connect(edtLocate_, &QLineEdit::returnPressed, this, [this] { RunGuarded([this] { Search(); }); });
        HighlightFocusedRow(
            grid_->AddLevel({.name = "tvITF", .columns = LaborColumns(), .options = {.fitWidth = true}}));
        NewContextMenu(grid_, "mnuPopUpITF",
                       {{.name = "mnuPopUpITFSearch",
                         .caption = "Search for Abbr (Ctrl F)",
                         .run = [this] { FindAbbr(); },
                         .shortcut = "Ctrl+F"},
                        {.name = "mnuPopUpITFDelete", .caption = "Delete", .run = [this] { DeleteRow(); }}});
        edtLocate_->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
        SetBody(Stack({Across({"Limit Categories To:", cbCategories_, "Search in Description:", Grow(edtLocate_),
                               NewButton("btnGo", "Go", [this] { Search(); })}),
                       Grow(grid_)}));
        SetHelpPage("Labor_View.htm");
        resize(960, 560);
        try {
            // `file_` stays null if this throws; `FormShow` tests it before the first query, which
            // dereferences it.
            file_ = std::make_unique<Connection>(context_.folders.userDataFolder + "ITF.mdb", OpenMode::Scratch);
        } catch (const std::exception&) {
            // The view closes as it is shown.
        }
        // Connected last, so that filling the box and setting its index above do not run
        // `CategoryChanged`.
        OnSelectionChanged(cbCategories_);
    }

protected:
    void FormShow() override {
        if (!file_) {
            Finish(Answer::Ok);
            return;
        }
        RestoreSize();
        // This is the first load: until the view is visible, `CategoryChanged` sets the filter
        // without querying.
        RefreshRows();
    }

    // A false from `Post` holds the close back, just as it stops `RefreshRows`.
    bool CanClose() override { return grid_->Post(); }
    void CloseRequested() override { Finish(Answer::Ok); }

    void FormDeactivate() override { grid_->Post(); }

    void FormClose() override {
        SaveSize();
        // The grid lets go of the data set before it is destroyed, and the data set goes before
        // the connection it was made on.
        grid_->Level().Bind(nullptr);
        rows_.reset();
        file_.reset();
    }

private:
    // A long category name is read in the list; the box shows the usual names whole and no more, so that the view
    // stays on the screen.
    void FitCategories() {
        // With names of 12 and 45 characters, `usual` comes from the first alone and `longest`
        // from the second. If no name is short enough, `usual` stays 0 and the box gets just its
        // frame and arrow.
        int usual = 0, longest = 0;
        for (int entry = 0; entry < cbCategories_->count(); ++entry) {
            const QString text = cbCategories_->itemText(entry);
            const int width = cbCategories_->fontMetrics().horizontalAdvance(text);
            longest = std::max(longest, width);
            if (text.size() <= kUsualCategoryLetters)
                usual = std::max(usual, width);
        }
        QStyleOptionComboBox box;
        box.initFrom(cbCategories_);
        // Under this policy the size hint follows the minimum contents length instead of the
        // longest entry, so the minimum width set below decides.
        cbCategories_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cbCategories_->setMinimumContentsLength(1);
        cbCategories_->setMinimumWidth(
            style()
                ->sizeFromContents(QStyle::CT_ComboBox, &box, {usual, fontMetrics().height()}, cbCategories_)
                .width());
        cbCategories_->view()->setMinimumWidth(longest + kScrollBarRoom);
    }

    void OnSelectionChanged(QComboBox* box) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { CategoryChanged(); }); });
    }

    void CategoryChanged() {
        // The first entry, or no selection (-1), means no limit by category. Otherwise the entry's
        // first two characters are the key, so a text beginning with "07" filters on 07.
        filter_.category = cbCategories_->currentIndex() <= 0 ? QString() : cbCategories_->currentText().left(2);
        if (file_ && isVisible())
            RefreshRows();
    }

    void Search() {
        try {
            // The category already in the filter stays, so both limits go into the query.
            filter_.words = edtLocate_->text();
            RefreshRows();
        } catch (const SearchTooLongError& error) {
            context_.prompts.Tell(MessageOf(error), "Search");
        }
        grid_->setFocus();
    }

    void RefreshRows() {
        // The row being edited belongs to the rows about to be replaced. If it cannot be posted,
        // the old rows and the edit stay.
        if (!grid_->Post())
            return;
        const WaitCursor wait;
        const SqlCondition select = LaborRowsQuery(db_, *file_, filter_);
        if (!rows_)
            rows_ = std::make_unique<DataSet>(*file_, select.sql, select.params, "Line");
        else
            rows_->Reopen(select.sql, select.params);
        grid_->Level().Bind(rows_.get());
        rows_->First();
    }

    void FindAbbr() {
        const std::optional<QString> typed =
            context_.prompts.Input({.caption = "SEARCH", .prompt = "Enter Abbr (or beginning of Abbr) to find"});
        // `Post` is tested last, so a cancelled or blank search leaves an unfinished edit alone.
        // The search moves within the rows already shown and does not change the filter.
        if (!typed || typed->trimmed().isEmpty() || !rows_ || !grid_->Post())
            return;
        if (const std::optional<RowId> found = FirstRowOfAbbr(*rows_, typed->trimmed()))
            rows_->GoTo(*found);
    }

    void DeleteRow() {
        // `IsEmpty` has to come before `Current`, which needs a row. A row with a blank ID is not
        // deleted.
        if (!rows_ || rows_->IsEmpty() || rows_->Current().Trimmed("ID").isEmpty())
            return;
        if (!context_.prompts.Confirm("Delete item?", "Confirmation"))
            return;
        const WaitCursor wait;
        rows_->Delete();
    }

    void RestoreSize() {
        Settings& settings = context_.settings;
        // The present size is the default, so with nothing stored the constructor's 960 by 560
        // remains. The width is capped by the screen: a stored 2500 becomes 1920 where 1920 is
        // available.
        const int height = settings.ReadInteger(kSizeSection, "Height", this->height());
        const int width =
            std::min(settings.ReadInteger(kSizeSection, "Width", this->width()), screen()->availableGeometry().width());
        resize(width, height);
    }

    void SaveSize() {
        // A minimized or maximized size is not one to come back to, so the values stored earlier
        // are kept.
        if (isMinimized() || isMaximized())
            return;
        Settings& settings = context_.settings;
        if (IsActive()) {
            settings.WriteInteger(kSizeSection, "Left", x());
            settings.WriteInteger(kSizeSection, "Top", y());
        }
        settings.WriteInteger(kSizeSection, "Height", height());
        settings.WriteInteger(kSizeSection, "Width", width());
    }

    const TModDB& db_;
    const Context& context_;
    // Declared before `rows_`, so that member destruction also takes the data set first.
    std::unique_ptr<Connection> file_;
    std::unique_ptr<DataSet> rows_;
    LaborFilter filter_;
    // These initializers run before the constructor's body, which fills and lays out the controls.
    QComboBox* cbCategories_ = NewCombo("cbCategories");
    QLineEdit* edtLocate_ = NewEdit("edtLocate");
    Grid* grid_ = new Grid("grdITF");
};

}  // namespace

void ProvideLaborView(const TModDB& db) {
    // `db` is captured by reference and must outlive the handler; the view itself lives just until
    // `ShowModal` returns.
    db.context.windows.Provide<ReviewWorkLabor>([&db](const ReviewWorkLabor&) { TfrmITFview(db).ShowModal(); });
}

}  // namespace korvel
