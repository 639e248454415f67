// The gold of the focused row in the catalogue's editor windows, as the menus open them.
#include <QApplication>
#include <optional>

#include "catalogue/ui/assembly_windows.h"
#include "catalogue/ui/burden_window.h"
#include "catalogue/ui/code_tables.h"
#include "catalogue/ui/customer_options_window.h"
#include "catalogue/ui/material_window.h"
#include "catalogue/ui/shop_grid.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/shop_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"

namespace korvel {
namespace {

// Opens the editor windows with the admin role and all their providers in place. One test runs the
// same check on each window's grid.
class FocusedRowTest : public ShopTest {
protected:
    FocusedRowTest() {
        context.roles.adminMode = true;
        ProvideCatalogueWindows(db);
        ProvideReferenceTables(db);
        ProvideShopTables(db);
        ProvideBurdenWindow(db);
        ProvideCustomerOptions(db);
        // The check needs two rows in each grid, one to focus and one to compare with. The
        // customer options and the HGRA assembly get theirs here.
        db.Files().matl->Execute(
            "INSERT INTO CustOptions (BrennicCustomerID, NationalAccount) VALUES ('7', False), ('8', True)");
        EditCatalogue(R"(
            INSERT INTO Abbr (Abbr, [Desc], Assembly, Hanger, SortOrder) VALUES ('HGRA', 'Clevis Hanger Set', True, True, 9001);
            INSERT INTO Assembly (MatlAbbr, Abbr, Qty, SortOrder) VALUES ('HGRA', 'CLVX', 1, 1);
            INSERT INTO Assembly (MatlAbbr, Abbr, Qty, SortOrder) VALUES ('HGRA', 'ROD', 1, 2))");
    }

    static QWidget* Shown(const QString& name) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == name && window->isVisible())
                return window;
        return nullptr;
    }
};

TEST_F(FocusedRowTest, TheFocusedRowIsGoldButForTheFocusedCell) {
    // Makes the opening step of a case. The request and the name are captured by value, because
    // the returned function runs later, in the loop, when the arguments are gone.
    const auto shown = [this](auto request, const char* name) {
        return [this, request, name] {
            context.windows.Open(request);
            Settle();
            return Shown(name);
        };
    };
    // This window is built directly, not through a request, so the test owns it. The pointer is
    // declared outside the table to keep the window alive after its step has returned.
    std::unique_ptr<TfrmAssembly> assembly;
    const struct {
        const char* window;
        std::function<QWidget*()> open;  ///< Gives the window shown; a modal window is worked while it opens.
        const char* grid;
        const char* focused;  ///< The column clicked.
        const char* other;    ///< Another column of the same row.
        bool modal = false;
    } cases[] = {
        {"frmEndOp", shown(EditReferenceTable{ReferenceTable::EndOps}, "frmEndOp"), "grdTable", "EndOp", "Desc"},
        {"frmOperPPH", shown(EditShopTable{ShopTable::PiecesPerHour}, "frmOperPPH"), "grdTable", "colPPHBranch1",
         "Export"},
        {"frmBurden", shown(EditBurdenRates{}, "frmBurden"), "grdBranches", "colBranchesName", "colBranchesWarehouse"},
        {"frmDictionary", shown(EditLanguageDictionary{}, "frmDictionary"), "grdDict", "colDictSpanish",
         "colDictEnglish"},
        {"frmAssembly",
         [&] {
             assembly = std::make_unique<TfrmAssembly>(db, "HGRA");
             return assembly.get();
         },
         "grdAssembly", "Qty", "Desc"},
        {"frmCustOptions", shown(EditCustomerOptions{}, ""), "grdTable", "colBrennicCustomerID", "colNationalAccount",
         true},
    };
    const QColor gold(232, 183, 13);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.window);
        // A failed ASSERT in here leaves just this function, so the window is still closed and the
        // remaining cases still run.
        const auto check = [&](QWidget& window) {
            ShowActive(window);
            Grid& grid = Find<Grid>(window, test.grid);
            const DataSet& rows = *grid.Level().Data();
            ASSERT_GE(rows.RecordCount(), 2);
            const Value first = rows.RowAt(0).Get(grid.Level().KeyField());
            const Value second = rows.RowAt(1).Get(grid.Level().KeyField());
            // The second row is clicked, so the gold must follow the click; a grid that coloured
            // its first row whatever the focus would fail.
            ClickCell(grid, second, test.focused);
            EXPECT_EQ(StyleOf(grid, second, test.other).background, gold) << "another cell of the row";
            // The focused cell must differ from the rest of its row, or the user could not see
            // which cell has the focus.
            EXPECT_NE(StyleOf(grid, second, test.focused).background, gold) << "the focused cell";
            EXPECT_NE(StyleOf(grid, first, test.other).background, gold) << "another row";
            Screenshot(window, QString(test.window) + "-focused");
        };
        // The hook is built for a modal case alone and must be in place before open() is called,
        // since the check then runs inside that call. The optional keeps it alive until the end of
        // the round.
        std::optional<WhenModal> modal;
        if (test.modal)
            modal.emplace(test.window, [&](QWidget& window) {
                check(window);
                window.close();
            });
        if (QWidget* window = test.open()) {
            check(*window);
            window->close();
        }
        Settle();
    }
}

}  // namespace
}  // namespace korvel
