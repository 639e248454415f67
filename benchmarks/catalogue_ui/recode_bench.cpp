// Re-coding a group of many items in the material window and closing it, on the large catalogue.
#include <QApplication>

#include "catalogue/material/list_no_carry.h"
#include "catalogue/ui/material_commands.h"
#include "catalogue/ui/material_window.h"
#include "core/roles.h"
#include "data/open/databases.h"
#include "kit/benchmark.h"
#include "kit/catalogue_floor.h"
#include "kit/large_catalogue.h"
#include "kit/shop.h"
#include "platform/system/error.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

// Times the re-coding of a group as done in the material window: the new code is set in the group
// grid, the window's commands are told, and the window is closed. One window serves all runs,
// being shown again between them. It is created after MakeGroup, so the group and its items are in
// the file when it opens.
constexpr int kGroupItems = 5000;

/// A group of its own, which the first items of the catalogue are moved into.
int MakeGroup(Shop& shop, int items) {
    Connection& file = *shop.db.Files().matl;
    file.Execute("INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Bench Group', '88', 999)");
    const int group = file.Scalar("SELECT ID FROM GroupTypes WHERE GroupName = 'Bench Group'").ToInt();
    file.Execute("UPDATE Matl SET IDGroupName = ? WHERE ID IN (SELECT ID FROM Matl ORDER BY ListNo LIMIT ?)",
                 {group, items});
    return group;
}

void RecodeGroup(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    shop.context.roles.adminMode = true;
    const int items = trial.Size(kGroupItems);
    const int group = MakeGroup(shop, items);
    TfrmMatl window(shop.db);
    window.show();
    QApplication::processEvents();
    DataSet& groups = window.RowsOf(MatlGrid::Group);
    int code = 88;
    trial.Measure(
        [&] {
            // Makes the group the current row, which the Set and Post after it act on. CodeStored
            // comes after Post, when the new code has been stored.
            groups.Locate(cat::GroupTypes::ID, group);
            groups.Set(cat::GroupTypes::PN, QString::number(code));
            groups.Post();
            window.Commands().CodeStored(MatlGrid::Group, group);
            // Closing is timed too, with the events it leaves behind; the window object itself
            // survives for the next run.
            window.close();
            QApplication::processEvents();
        },
        [&] {
            // Switches between 88 and 89, starting with 89 as the group was made with 88, so that
            // every run stores a code that differs from the last.
            code = code == 88 ? 89 : 88;
            window.show();
            QApplication::processEvents();
        });
    const DataSet& shown = window.RowsOf(MatlGrid::Matl);
    // One item of the group stands for all of them, and finding none counts as a failure. After a
    // last run with 89, its list number has to start with 89.
    const Row* item = shown.Find({cat::Matl::IDGroupName}, {group});
    if (!item || !item->Trimmed(cat::Matl::ListNo).startsWith(QString::number(code)))
        throw Error("The window does not show the group's new code.");
}

const Benchmark kRecode{"recode-group", {.ratio = 10, .growth = 12}, RecodeGroup, ReadCatalogueFloor};

}  // namespace
}  // namespace korvel
