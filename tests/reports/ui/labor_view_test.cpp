/*
 * Works the labour window as a user would and compares what it shows and stores with rows read
 * straight from the database. The fixture copies a sample job, gathers its labour, saves the rows
 * and registers the window with the window directory. A test first hands WhenModal a script for
 * frmITFview and only then makes the call that opens it, either ReviewWorkLabor or the export's
 * ReviewLaborOf. The script has to close the window before the code after that call goes on.
 * Labor(), the settings or the export's own work table then show what the window left behind.
 */
#include "reports/ui/labor_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QStyleOptionComboBox>

#include "core/output_state.h"
#include "core/requests/work_labor.h"
#include "core/window_directory.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "data/worktable/labor.h"
#include "data/worktable/work_table.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/ui/grid/grid_layout.h"
#include "reports/export/export_lines.h"
#include "reports/hub/labor_rows.h"

namespace korvel {
namespace {

class LaborViewTest : public ShopTest {
protected:
    LaborViewTest() {
        ReadHeaderFlags(context, job, true);
        EXPECT_TRUE(SetInternalValues(db, job).completed);
        WorkTable table(db, job);
        EXPECT_TRUE(PopulateLaborITF(table, job, LaborOptions::Of(job)));
        // The rows have to be stored here: the work table ends with the constructor, and Labor()
        // reads ITF.mdb and not this table.
        table.Save();
        ProvideLaborView(db);
    }

    // The script is registered before the window opens, since a modal window holds up the code
    // after Open. An ASSERT that fails in work returns from work alone, so the click on imgClose
    // still follows and the test does not hang. For the same reason work must leave the window
    // open.
    void WithView(const std::function<void(QWidget&, Grid&)>& work) {
        const WhenModal view("frmITFview", [&](QWidget& window) {
            work(window, Find<Grid>(window, "grdITF"));
            Click(window, "imgClose");
        });
        context.windows.Open(ReviewWorkLabor{});
    }

    // The text in also is joined straight onto the WHERE clause, so it has to begin with " AND ".
    // A new connection is opened for the query, which lets a test call this before and after the
    // window has changed rows. The search test depends on the sort order: it takes the first match
    // in it as the row the grid should focus.
    Rows Labor(const QString& also = {}) {
        Connection itf(folder.Path("ITF.mdb"));
        return itf.Query("SELECT * FROM Line WHERE IsLabor" + also + " ORDER BY PartNo, Abbr, ListNo");
    }

    QString CatNoOf(const QString& listNo) {
        return db.Files().matl->Scalar("SELECT CatNo FROM Matl WHERE ListNo=?", {listNo}).ToText().trimmed();
    }

    // Initialised after the base class, whose folder takes the copy, and before the constructor
    // body, which fills the copy with labour.
    Connection job{CopySampleJob(folder)};
};

TEST_F(LaborViewTest, ShowsOnlyLabourAndNarrowsItByWordsAndByCategoryTogether) {
    const Rows labor = Labor();
    ASSERT_GT(labor.size(), 2u);
    // The search word is the first word of the first row's description, up to the first blank. At
    // least that row must therefore be found, whatever the sample job holds.
    const QString word = labor.front().Trimmed("Desc").section(' ', 0, 0);
    const QString catNo = CatNoOf(labor.front().Trimmed("ListNo"));
    ASSERT_FALSE(catNo.isEmpty());
    WithView([&](QWidget& window, Grid& grid) {
        EXPECT_EQ(ColumnTexts(grid, "ID").size(), labor.size());
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "labor_view");
        // Typed in lower case, so that the search finds the row only if it takes no notice of
        // case.
        TypeInto(window, "edtLocate", word.toLower());
        Click(window, "btnGo");
        const QStringList found = ColumnTexts(grid, "Desc");
        ASSERT_FALSE(found.isEmpty());
        for (const QString& desc : found)
            EXPECT_TRUE(desc.contains(word, Qt::CaseInsensitive)) << desc.toStdString();

        // The category narrows the words' rows further, and a category without labour shows none.
        auto& categories = Find<QComboBox>(window, "cbCategories");
        // The entries read "07: name", so the number with its colon and blank picks one category
        // without knowing its name.
        categories.setCurrentIndex(categories.findText(catNo + ": ", Qt::MatchStartsWith));
        const QStringList ids = ColumnTexts(grid, "ID");
        EXPECT_FALSE(ids.isEmpty());
        // Equal counts are right too: the rows found by the word may all belong to the one
        // category.
        EXPECT_LE(ids.size(), found.size());
        for (const QString& id : ids)
            EXPECT_EQ(CatNoOf(Labor(" AND ID=" + id).at(0).Trimmed("ListNo")), catNo);
        categories.setCurrentIndex(categories.findText("01: ", Qt::MatchStartsWith));
        EXPECT_TRUE(ColumnTexts(grid, "ID").isEmpty());

        // A quote is a letter like any other: inches, in these descriptions.
        categories.setCurrentIndex(0);
        // Both filters are taken back before the next search. The number expected below is counted
        // over all the labour, so the first category entry has to let every row through.
        Find<QLineEdit>(window, "edtLocate").clear();
        TypeInto(window, "edtLocate", "2\"");
        Click(window, "btnGo");
        // Counted from the rows read before the window opened, independently of its search. The
        // check for more than zero keeps the comparison from passing with nothing found on either
        // side.
        const auto quoted = std::ranges::count_if(
            labor, [](const Row& row) { return row.Trimmed("Desc").contains("2\"", Qt::CaseInsensitive); });
        EXPECT_GT(quoted, 0);
        EXPECT_EQ(ColumnTexts(grid, "ID").size(), quoted);
    });
}

// Two rows are needed, one to focus and one to compare with. The click goes to Desc in the second
// row, so Abbr in that row has to be gold, while the clicked cell itself and Abbr in the first row
// must not be.
TEST_F(LaborViewTest, TheFocusedRowIsGoldButForTheFocusedCell) {
    WithView([&](QWidget& window, Grid& grid) {
        const DataSet& rows = *grid.Level().Data();
        ASSERT_GE(rows.RecordCount(), 2);
        const Value first = rows.RowAt(0).Get("ID"), second = rows.RowAt(1).Get("ID");
        ClickCell(grid, second, "Desc");
        const QColor gold(232, 183, 13);
        EXPECT_EQ(StyleOf(grid, second, "Abbr").background, gold) << "another cell of the row";
        EXPECT_NE(StyleOf(grid, second, "Desc").background, gold) << "the focused cell";
        EXPECT_NE(StyleOf(grid, first, "Abbr").background, gold) << "another row";
        Screenshot(window, "labor_view-focused");
    });
}

TEST_F(LaborViewTest, FindsAnAbbrByItsBeginningAndDeletesTheRowForTheExport) {
    const Rows labor = Labor();
    const Row& last = labor.back();
    const QString start = last.Trimmed("Abbr").left(2).toLower();
    // The beginning comes from the last row, but an earlier row may share it, and the search has
    // to stop at the first. The last row matches its own beginning, so the loop finds a row and
    // the 0 stays unused.
    const int firstWithStart = [&] {
        for (const Row& row : labor) {
            if (row.Trimmed("Abbr").startsWith(start, Qt::CaseInsensitive))
                return row.Get("ID").ToInt();
        }
        return 0;
    }();
    WithView([&](QWidget& window, Grid& grid) {
        // The answers are laid out before the menu choice that asks for them, because the prompt
        // comes up while Choose is still running.
        prompts.ExpectInput("Enter Abbr (or beginning of Abbr) to find", start);
        Choose(window, "mnuPopUpITFSearch");
        // The text of the focused cell starts with the row's ID, which ends at the first blank.
        EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0).toInt(), firstWithStart);
        prompts.Expect("Delete item?", Answer::Yes);
        Choose(window, "mnuPopUpITFDelete");
    });
    EXPECT_EQ(Labor().size(), labor.size() - 1);
    EXPECT_TRUE(Labor(" AND ID=" + QString::number(firstWithStart)).empty());
}

TEST_F(LaborViewTest, TheExportGoesOnWithTheQuantitiesChangedAndTheRowsDeletedInTheView) {
    WorkTable table(db, job);
    ASSERT_TRUE(PopulateLaborITF(table, job, LaborOptions::Of(job)));
    const std::size_t before = table.items.size();
    QString changed;
    const WhenModal view("frmITFview", [&](QWidget& window) {
        Grid& grid = Find<Grid>(window, "grdITF");
        const QStringList ids = ColumnTexts(grid, "ID");
        ASSERT_GE(ids.size(), 2);
        // The row to change is noted before anything is deleted. The delete is chosen while no
        // cell has been clicked yet, and the second row has to outlive it for the quantity to be
        // typed there.
        changed = ids[1];
        prompts.Expect("Delete item?", Answer::Yes);
        Choose(window, "mnuPopUpITFDelete");
        ClickCell(grid, changed.toInt(), "Qty");
        // The carriage return completes the edit before the window is closed; a quantity left
        // without it has a test of its own below.
        Type("77\r");
        Click(window, "imgClose");
    });
    ReviewLaborOf(table);
    EXPECT_EQ(table.items.size(), before - 1);
    // Exactly one 77 in the work table shows that the change came back into the rows the export
    // goes on with, and that it went to one row alone. The query after it checks the same in the
    // database.
    EXPECT_EQ(std::ranges::count(table.items, 77, [](const Row& item) { return item.Get("Qty").ToInt(); }), 1);
    EXPECT_EQ(Labor(" AND Qty=77").size(), 1u);
}

// The part names and descriptions are what the user checks the labour by, as the export gathered it; an export in
// Spanish has the longer descriptions. While the export waits, the view can be put aside.
TEST_F(LaborViewTest, ShowsEveryPartNameAndDescriptionOfTheExportWholeInEitherLanguage) {
    for (const bool spanish : {false, true}) {
        // Set before the labour is gathered, since the descriptions are put into the work table in
        // the language of the output.
        context.output.outputSpanish = spanish;
        const WhenModal view("frmITFview", [&](QWidget& window) {
            Grid& grid = Find<Grid>(window, "grdITF");
            EXPECT_NE(window.findChild<QWidget*>("imgMinimize"), nullptr);
            Settle();
            // Measured after Settle, when the pending layout events have been handled and the
            // columns have their final widths.
            const std::vector<ColumnSpan> spans = grid.Layout().Spans(0);
            ASSERT_EQ(spans.size(), 10u);
            EXPECT_LE(spans.back().Right(), grid.viewport()->width()) << "every column is in sight";
            for (const ColumnSpan& span : spans) {
                const QString field = span.column->field.Name();
                if (field != "BrennicPartName" && field != "Desc")
                    continue;
                for (const QString& text : ColumnTexts(grid, field))
                    EXPECT_LE(grid.fontMetrics().horizontalAdvance(text), span.width - 2 * GridLayout::kPadding)
                        << qPrintable(text) << (spanish ? " in Spanish" : "");
            }
            Screenshot(window, spanish ? "labor_view_spanish" : "labor_view_export");
            Click(window, "imgClose");
        });
        WorkTable table(db, job);
        // The window opens from within the export here: adjustLabor is the step that hands it the
        // gathered rows, so the script above must already be registered.
        EXPECT_TRUE(GatherFabHalf(table, job, {.warehouse = "2567", .adjustLabor = ReviewLaborOf}));
    }
}

// A category named at more length than the catalogue's column is meant to hold leaves the view on the screen, and
// its list still shows the name whole.
TEST_F(LaborViewTest, ALongCategoryNameLeavesTheViewOnTheScreen) {
    // Three times 50 characters less the last blank make a name of 149. With "07: " before it the
    // whole entry has 153, far more than the 40 that the check below asks for.
    const QString name = QString("Miscellaneous items of the branch and spare parts ").repeated(3).trimmed();
    db.Files().matl->Execute("UPDATE Categories SET CatName=? WHERE CatNo='07'", {name});
    WithView([&](QWidget& window, Grid&) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
        const auto& categories = Find<QComboBox>(window, "cbCategories");
        const QString named = categories.itemText(categories.findText("07: ", Qt::MatchStartsWith));
        EXPECT_GT(named.size(), 40);
        EXPECT_GE(categories.view()->minimumWidth(), categories.view()->fontMetrics().horizontalAdvance(named));
        QStyleOptionComboBox box;
        box.initFrom(&categories);
        // The room for text is the edit field alone, without the arrow and the frame, as the style
        // in use lays the box out. The long name may be cut off there, so it is left out of the
        // loop; the list that drops down has to be wide enough for it.
        const int room = categories.style()
                             ->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, &categories)
                             .width();
        for (int entry = 0; entry < categories.count(); ++entry) {
            const QString text = categories.itemText(entry);
            if (text != named) {
                EXPECT_LE(categories.fontMetrics().horizontalAdvance(text), room) << qPrintable(text) << " is cut off";
            }
        }
    });
}

TEST_F(LaborViewTest, AQuantityStillBeingTypedIsKeptWhenTheViewCloses) {
    QString changed;
    const WhenModal view("frmITFview", [&](QWidget& window) {
        Grid& grid = Find<Grid>(window, "grdITF");
        changed = ColumnTexts(grid, "ID").at(0);
        ClickCell(grid, changed.toInt(), "Qty");
        // No Enter follows, so the cell is still being edited when the close image is clicked, and
        // closing has to take the figure over.
        Type("66");
        Click(window, "imgClose");
    });
    context.windows.Open(ReviewWorkLabor{});
    EXPECT_EQ(Labor(" AND ID=" + changed).at(0).Get("Qty").ToInt(), 66);
}

// The view opens at the size the user left it at, but never wider than the screen.
TEST_F(LaborViewTest, OpensAtTheSizeItWasLeftAtButNoWiderThanTheScreen) {
    QSize left;
    const WhenModal first("frmITFview", [&](QWidget& window) {
        window.resize(window.width(), 450);
        left = window.size();
        Click(window, "imgClose");
    });
    context.windows.Open(ReviewWorkLabor{});
    EXPECT_EQ(settings.ReadInteger("SpecialSettings", "Width", 0), left.width());
    EXPECT_EQ(settings.ReadInteger("SpecialSettings", "Height", 0), 450);
    QSize shown;
    int screenWidth = 0;
    const auto reopen = [&] {
        const WhenModal view("frmITFview", [&](QWidget& window) {
            shown = window.size();
            screenWidth = window.screen()->availableGeometry().width();
            Click(window, "imgClose");
        });
        context.windows.Open(ReviewWorkLabor{});
    };
    reopen();
    EXPECT_EQ(shown, left);
    // A stored width beyond the screen must not be used as it stands; the window is held to the
    // space available.
    settings.WriteInteger("SpecialSettings", "Width", 20000);
    reopen();
    EXPECT_LE(shown.width(), screenWidth);
}

}  // namespace
}  // namespace korvel
