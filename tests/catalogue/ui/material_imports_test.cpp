#include <QApplication>

#include "catalogue/ui/material_window.h"
#include "catalogue/ui/material_window_kit.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"

namespace korvel {
namespace {

/// The import window stands in for the Brennic window: it records what it was asked and writes a weight.
class MaterialImportsTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        ProvideCatalogueWindows(db);
        context.windows.Provide<ImportErpWorkbook>([this](const ImportErpWorkbook& request) {
            asked.push_back(request);
            file.Execute("UPDATE Matl SET Weight = '7.25' WHERE ID = ?", {item});
            return answer;
        });
        startVersion = AdminVersion();
    }

    TfrmMatl& Open() { return OpenMaterialWindow(context); }

    int AdminVersion() { return file.Scalar("SELECT AdminVersion FROM System").ToInt(); }

    Connection& file = *db.Files().matl;
    int item = file.Scalar("SELECT MIN(ID) FROM Matl").ToInt();
    int startVersion = 0;
    std::vector<ImportErpWorkbook> asked;
    ImportErpWorkbook::Counts answer;
};

TEST_F(MaterialImportsTest, TheItemMenuOpensEachImportAndAWeightImportShowsAtOnce) {
    TfrmMatl& window = Open();
    answer = {.changed = 0, .added = 3};
    Choose(window, "PopupMenuMatlImportWeight");
    Settle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, "WeightAssign");
    EXPECT_EQ(asked[0].caption, "XLS Weight Import");
    EXPECT_EQ(asked[0].description, "This will import Weight based on Brennic.");
    EXPECT_TRUE(asked[0].hidePrefix);
    EXPECT_EQ(ColumnTexts(window.GridOf(MatlGrid::Matl), "colMatWeight").front(), "7.25");

    // Added names alone do not count for the name changes; they do for the names.
    answer = {.changed = 0, .added = 0};
    Choose(window, "PopupMenuMatlImportBrennicChangesfromXLS");
    Choose(window, "PopupMenuMatlImportBrennicfromXLS");
    Settle();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].mode, "ImportChanges");
    EXPECT_EQ(asked[2].mode, "Import");
    EXPECT_FALSE(asked[2].hidePrefix);

    window.close();
    Settle();
    EXPECT_EQ(AdminVersion(), startVersion + 1) << "the weights were published";
}

TEST_F(MaterialImportsTest, AnImportThatWroteNothingPublishesNothing) {
    TfrmMatl& window = Open();
    answer = {.changed = 0, .added = 4};
    Choose(window, "PopupMenuMatlImportBrennicChangesfromXLS");
    Settle();
    window.close();
    Settle();
    EXPECT_EQ(AdminVersion(), startVersion);
}

}  // namespace
}  // namespace korvel
