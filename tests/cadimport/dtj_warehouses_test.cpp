/*
 * Warehouses are added to, listed from and removed from the three lists of the translation file,
 * and each test reads the effect back from the same open file. A listed warehouse owns a suffix,
 * and that suffix names the column holding its overrides. So the tests first ask for the suffix,
 * then write an override through it, and only then look up a material for the warehouse.
 */
#include "cadimport/translations/dtj_warehouses.h"

#include "cadimport/dat/dat_translation.h"
#include "core/folders.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace korvel {
namespace {

class DtjWarehousesTest : public ShopTest {
protected:
    // A new translation is built on each call, so a lookup sees the file as the last change left
    // it. The row for TEST must have been inserted before, because the result of AbbrRow is
    // dereferenced unchecked.
    QString MaterialOf(const QString& warehouse) {
        const DatTranslation translation(file, warehouse);
        return translation.AbbrOf(*translation.AbbrRow("TEST"), false);
    }

    Connection file{context.folders.dataFolder + context.folders.dtjFileName};
};

TEST_F(DtjWarehousesTest, AWarehouseOfTheListGetsItsOverrideUntilItIsRemoved) {
    file.Execute("INSERT INTO Abbr (PCPabbr, abbr) VALUES ('TEST', 'EC')");
    ASSERT_TRUE(AddDtjWarehouse(file, DtjList::Material, "2567"));
    const std::vector<DtjWarehouse> listed = DtjWarehouses(file, DtjList::Material);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].code, "2567");
    file.Execute("UPDATE Abbr SET abbr" + listed[0].suffix + " = 'E45C' WHERE PCPabbr = 'TEST'");
    EXPECT_EQ(MaterialOf("2567"), "E45C");
    EXPECT_EQ(MaterialOf("3100"), "EC");

    RemoveDtjWarehouse(file, DtjList::Material, listed[0].suffix);
    EXPECT_TRUE(DtjWarehouses(file, DtjList::Material).empty());
    EXPECT_EQ(MaterialOf("2567"), "EC");
    // The override column must be emptied along with the list entry. Otherwise the next warehouse
    // given this suffix would inherit E45C.
    EXPECT_EQ(file.Scalar("SELECT abbr" + listed[0].suffix + " FROM Abbr WHERE PCPabbr = 'TEST'").ToText(), "");
}

TEST_F(DtjWarehousesTest, AFullListRefusesWhileTheOtherListsStillTakeWarehousesAndAFreedSlotIsReused) {
    for (const char* code : {"A1", "B2", "C3", "D4"})
        ASSERT_TRUE(AddDtjWarehouse(file, DtjList::Material, code));
    // Four codes fill the material list, so the fifth is refused.
    EXPECT_FALSE(AddDtjWarehouse(file, DtjList::Material, "E5"));
    EXPECT_TRUE(AddDtjWarehouse(file, DtjList::Pipe, "E5"));
    EXPECT_TRUE(AddDtjWarehouse(file, DtjList::Outlet, "LONGER"));
    // Codes are kept to four characters, so LONGER is listed as LONG.
    EXPECT_EQ(DtjWarehouses(file, DtjList::Outlet).front().code, "LONG");

    const QString second = file.Scalar("SELECT Suffix FROM SuffixBranch WHERE MaterialBranch = 'B2'").ToText();
    RemoveDtjWarehouse(file, DtjList::Material, second);
    ASSERT_TRUE(AddDtjWarehouse(file, DtjList::Material, "F6"));
    EXPECT_EQ(file.Scalar("SELECT Suffix FROM SuffixBranch WHERE MaterialBranch = 'F6'").ToText(), second);
}

TEST_F(DtjWarehousesTest, AFailedRemovalKeepsTheWarehouseAndItsOverrides) {
    ASSERT_TRUE(AddDtjWarehouse(file, DtjList::Pipe, "2567"));
    const QString suffix = DtjWarehouses(file, DtjList::Pipe).front().suffix;
    file.Execute("UPDATE PipeAbbr SET abbr" + suffix + " = 'PD4021'");
    const auto overrides = [&] {
        return file.Scalar("SELECT COUNT(*) FROM PipeAbbr WHERE abbr" + suffix + " = 'PD4021'").ToInt();
    };
    const int before = overrides();
    // The list entry and its overrides must go together or not at all.
    FailEachWrite({.run = [&] { RemoveDtjWarehouse(file, DtjList::Pipe, suffix); },
                   .check =
                       [&] {
                           EXPECT_EQ(overrides(), before);
                           EXPECT_EQ(DtjWarehouses(file, DtjList::Pipe).size(), 1u);
                       }});
}

TEST_F(DtjWarehousesTest, TheChoicesAreTheBranchesNotYetListed) {
    const QStringList choices = DtjWarehouseChoices(db, file, DtjList::Outlet);
    ASSERT_FALSE(choices.isEmpty());
    // A choice starts with the code in a field of four characters, followed by a colon and a
    // blank, hence the cut at 4.
    const QString first = choices.front().left(4).trimmed();
    EXPECT_EQ(choices.front().mid(4, 2), ": ");
    ASSERT_TRUE(AddDtjWarehouse(file, DtjList::Outlet, first));
    EXPECT_EQ(DtjWarehouseChoices(db, file, DtjList::Outlet).size(), choices.size() - 1);
    EXPECT_EQ(DtjWarehouseChoices(db, file, DtjList::Material).size(), choices.size());
}

}  // namespace
}  // namespace korvel
