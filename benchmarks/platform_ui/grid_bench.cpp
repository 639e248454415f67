/*
 * Times a three-level grid over a generated job, once for scrolling by a page and once for
 * changing a row. Both build the same listing first, which fills the database, binds a data set to
 * each level and expands the rows. A measured step then makes its change and runs the event loop
 * until a row of the middle level has been painted.
 */
#include <QApplication>

#include "kit/benchmark.h"
#include "kit/scratch_folder.h"
#include "platform/db/database_file.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

constexpr int kLinesInGroup = 40;
constexpr int kOutletsOnLine = 4;
constexpr int kTextColumns = 12;

QString MakeJob(const QString& path, int groups) {
    QString fields;
    for (int i = 1; i <= kTextColumns; ++i)
        fields += QString(", Text%1 TEXT(8) DEFAULT '2.5'").arg(i);
    const QString table = "CREATE TABLE %1 (ID COUNTER, MasterID LONG, Qty LONG" + fields + ");";
    CreateDatabase(path, table.arg("PipeGroup") + table.arg("Line") + table.arg("Outlets"));

    Connection job(path);
    Transaction filling(job);
    // Returns the new row's ID, which the caller passes on as the master of the rows below it.
    const auto add = [&](const QString& to, const Value& master) {
        Row row = job.NewRow(to);
        row.Set("MasterID", master);
        job.Insert(to, row);
        return row.Get("ID");
    };
    // At 100 groups this gives 4,000 lines and 16,000 outlets, 20,100 rows in all.
    for (int g = 0; g < groups; ++g) {
        const Value group = add("PipeGroup", 0);
        for (int l = 0; l < kLinesInGroup; ++l) {
            const Value line = add("Line", group);
            for (int o = 0; o < kOutletsOnLine; ++o)
                add("Outlets", line);
        }
    }
    filling.Commit();
    return path;
}

/// About 20,000 rows at full size, every one expanded, with the focus half way down.
struct OpenListing {
    explicit OpenListing(const Trial& trial) : job(MakeJob(folder.Path("Large.job"), trial.Size(100))) {
        for (DataSet* data : {&groups, &lines, &outlets}) {
            GridView& view = grid.AddLevel({.columns = {{.field = "Qty"}}, .linkField = "MasterID"});
            for (int i = 1; i <= kTextColumns; ++i)
                view.AddColumn({.field = QString("Text%1").arg(i)});
            view.Bind(data);
        }
        // Outlets are the lowest level and have nothing to expand.
        for (const int level : {0, 1}) {
            const DataSet& data = *grid.Level(level).Data();
            for (int position = 0; position < data.RecordCount(); ++position)
                grid.SetExpanded({level, data.IdAt(position)}, true);
        }
        grid.resize(1280, 720);
        grid.show();
        grid.Focus().MoveTo({1, lines.IdAt(lines.RecordCount() / 2)});
        // Used only to notice painting: it raises the flag and returns no style of its own.
        grid.Level(1).rowStyle = [this](const GridCell&) {
            painted = true;
            return std::nullopt;
        };
        RunUntilPainted();
    }

    void RunUntilPainted() {
        // The flag is cleared first so that an earlier paint does not count. A row of level 1 has
        // to be in view, or the loop does not end.
        for (painted = false; !painted;)
            QApplication::processEvents();
    }

    ScratchFolder folder;
    Connection job;
    DataSet groups{job, "SELECT * FROM PipeGroup"};
    DataSet lines{job, "SELECT * FROM Line"};
    DataSet outlets{job, "SELECT * FROM Outlets"};
    bool painted = false;
    // Declared last so that it is destroyed before the data sets bound to it.
    Grid grid{"grdLine"};
};

void ScrollAPage(Trial& trial) {
    OpenListing listing(trial);
    GridLayout& layout = listing.grid.Layout();
    trial.Measure([&] {
        // The remainder wraps the scrolling round: with 20,100 lines and 30 to a page, a top line
        // of 20,050 is followed by 10.
        const int lastTop = listing.grid.Tree().LineCount() - layout.PageLines();
        layout.SetTopLine((layout.TopLine() + layout.PageLines()) % lastTop);
        listing.RunUntilPainted();
    });
}

// The disk is left out, since waiting for it would hide whatever the grid costs.
void ChangeARow(Trial& trial) {
    OpenListing listing(trial);
    // Stays open through all runs and is not committed here, so the posts inside it do not each
    // end in a commit.
    const Transaction unsynced(listing.job);
    int quantity = 0;
    trial.Measure([&] {
        listing.lines.Set("Qty", ++quantity);
        listing.lines.Post();
        listing.RunUntilPainted();
    });
}

const Benchmark kPaint{"grid-paint", {.growth = 1.5}, ScrollAPage};
const Benchmark kEdit{"grid-edit", {.growth = 1.5}, ChangeARow};

}  // namespace
}  // namespace korvel
