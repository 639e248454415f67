// The gold of the focused row in the grids of the design files' viewer and editor.
#include <QApplication>

#include "cadimport/ui/hlf_view_window.h"
#include "cadimport/ui/stj_edit_window.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/files.h"
#include "platform/ui/grid/grid_layout.h"
#include "platform/ui/grid/grid_painter.h"

namespace korvel {
namespace {

struct FocusCase {
    const char* grid;
    const char* focused;  ///< The column clicked.
    const char* other;    ///< Another column of the same row.
};

class FocusedRowTest : public testing::Test, protected Shop {
protected:
    FocusedRowTest() {
        context.roles.adminMode = true;
        ProvideStjEditor(db);
        folder.Write("Src\\Sample.HLF", ReadFileBytes(ShippedFolder() + "examples\\Sample.HLF"));
    }

    /// The detail tables of the design file have no key of their own, so the rows go by their place.
    static void Check(QWidget& window, const FocusCase& test) {
        SCOPED_TRACE(test.grid);
        Grid& grid = Find<Grid>(window, test.grid);
        const GridView& view = grid.Level();
        // Two records are needed because the second is clicked and the first stands for a row
        // without the focus. A failed ASSERT returns from this function only, so the caller goes
        // on to the next grid.
        ASSERT_GE(view.Data()->RecordCount(), 2);
        const GridRow first{0, view.Data()->IdAt(0)}, second{0, view.Data()->IdAt(1)};
        const auto style = [&](GridRow row, const char* column) {
            Settle();
            return StyleOfCell(grid, row, *view.FindColumn(column)).background;
        };
        // The cell is scrolled into view first, as the click goes to the middle of its rectangle
        // and would miss the viewport if the cell lay outside it.
        grid.Layout().Reveal(second, view.FindColumn(test.focused));
        ClickAt(*grid.viewport(), grid.Layout().CellRect(second, *view.FindColumn(test.focused)).center());
        // The comparison is exact, so a change of the painter's shade must be made here too. The
        // two EXPECT_NE below would pass with any other colour; only the EXPECT_EQ holds the
        // painter to this one.
        const QColor gold(232, 183, 13);
        EXPECT_EQ(style(second, test.other), gold) << "another cell of the row";
        EXPECT_NE(style(second, test.focused), gold) << "the focused cell";
        EXPECT_NE(style(first, test.other), gold) << "another row";
        Screenshot(window, QString(test.grid) + "-focused");
    }
};

TEST_F(FocusedRowTest, TheFocusedRowIsGoldButForTheFocusedCell) {
    std::unique_ptr<QWidget> viewer = ShowHlfView(db, folder.Path("Src\\Sample.HLF"), nullptr);
    ASSERT_TRUE(viewer);
    ShowActive(*viewer);
    Check(*viewer, {"grdSummary", "Diameter", "Type"});
    Click(*viewer, "chkAllFields");
    Check(*viewer, {"grdLineData", "Fitting", "Diameter"});
    viewer->close();

    // The handler and the expected prompt are both set before Open, since the modal editor runs
    // inside that call and goes away through the click on btnDone.
    const WhenModal editor("frmSTJedit", [&](QWidget& window) {
        Check(window, {"grdMaterial", "Abbr", "Desc"});
        Click(window, "btnDone");
    });
    prompts.Expect("Any changes to this table will be undone upon your next application Update.");
    context.windows.Open(EditStjTable{});
}

}  // namespace
}  // namespace korvel
