// Re-coding a large part of the catalogue and carrying the new numbers into the shop data, on the large catalogue.
#include "catalogue/material/code_changes.h"
#include "catalogue/material/list_no_carry.h"
#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/catalogue_floor.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

// Times two jobs on the large catalogue: giving a group of items a new code and carrying the
// changed numbers into the shop data, and checking that every item has its rows there. Both mark
// the list numbers as filed before timing, and each run collects its findings in fresh
// MaterialMarks. The re-coding passes those marks from GroupChanged to CarryOnClosing.
constexpr int kGroupItems = 5000;

/// A group of its own, which the first items of the catalogue are moved into.
int MakeGroup(Shop& shop, int items) {
    Connection& file = *shop.db.Files().matl;
    file.Execute("INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Bench Group', '88', 999)");
    const int group = file.Scalar("SELECT ID FROM GroupTypes WHERE GroupName = 'Bench Group'").ToInt();
    // Taking the items in ListNo order makes the choice repeatable. The marking comes after the
    // move, so it sees the items in their new group.
    file.Execute("UPDATE Matl SET IDGroupName = ? WHERE ID IN (SELECT ID FROM Matl ORDER BY ListNo LIMIT ?)",
                 {group, items});
    MarkListNosAsFiled(shop.db);
    return group;
}

void RecodeGroup(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    const int items = trial.Size(kGroupItems);
    const int group = MakeGroup(shop, items);
    Connection& file = *shop.db.Files().matl;
    int code = 88;
    trial.Measure(
        [&] {
            MaterialMarks marks;
            GroupChanged(shop.db, group, marks);
            CarryOnClosing(shop.db, marks);
        },
        [&] {
            // The group starts with 88, so the first switch gives 89 and later ones alternate.
            // Each run therefore has a real change to carry.
            code = code == 88 ? 89 : 88;
            file.Execute("UPDATE GroupTypes SET PN = ? WHERE ID = ?", {QString::number(code), group});
        });
    // Other items may already begin with this code, hence a lower bound and not an exact count.
    if (file.Scalar("SELECT COUNT(*) FROM Matl WHERE ListNo LIKE ?", {QString::number(code) + "-%"}).ToInt() < items)
        throw Error("The group's items were not re-coded.");
}

void CheckInclusion(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    MarkListNosAsFiled(shop.db);
    trial.Measure([&] {
        MaterialMarks marks;
        CheckInclusionInTables(shop.db, marks);
    });
}

const Benchmark kRecode{"recode-group", {.ratio = 10, .growth = 12}, RecodeGroup, ReadCatalogueFloor};
const Benchmark kInclusion{"inclusion-check", {.ratio = 5, .growth = 12}, CheckInclusion, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
