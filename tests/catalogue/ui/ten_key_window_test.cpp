/*
 * Drives the ten key customizing window through its grid, menus and buttons, and reads the outcome
 * back from the ten key database with SQL. The fixture takes its connection from the same `db`
 * that each window is given, so a query shows what the window has posted. An import needs the
 * answer of the file dialog and the expected prompts in place before the button is clicked. The
 * last test repeats one import with failing writes and compares both code tables with copies taken
 * beforehand.
 */
#include "catalogue/ui/ten_key_window.h"

#include <QFile>

#include "catalogue/material/ten_key_codes.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/entry_aids.h"
#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/database_file.h"
#include "platform/system/safe_replace.h"
#include "platform/ui/grid/grid_editor.h"

namespace korvel {
namespace {

class TenKeyWindowTest : public ShopTest {
protected:
    // Gives the table as one line such as "05:1 07:2", so a single comparison covers codes,
    // positions and the number of rows. Sorting by ID after SortOrder keeps the text stable even
    // if two rows share a position.
    QString Codes(const QString& table) {
        QStringList codes;
        for (const Row& row : file.Query("SELECT Code, SortOrder FROM " + table + " ORDER BY SortOrder, ID"))
            codes << row.Trimmed("Code") + ":" + QString::number(row.Get("SortOrder").ToInt());
        return codes.join(' ');
    }

    // Replaces the whole table and numbers the rows from 1 in list order, so {"05", "07"} reads
    // back through Codes as "05:1 07:2". The other columns are not given a value.
    void Fill(const QString& table, const QStringList& codes) {
        file.Execute("DELETE FROM " + table);
        for (int i = 0; i < codes.size(); ++i)
            file.Execute("INSERT INTO " + table + " (Code, SortOrder) VALUES (?, ?)", {codes[i], i + 1});
    }

    /// Answers the file dialog with `path`.
    void Choosing(const QString& path) {
        // The handler outlives this call, hence the capture of `path` by value. It splits at the
        // last slash and leaves the slash with the folder: "C:/a/Other.mdb" becomes "C:/a/" and
        // "Other.mdb".
        context.windows.Provide<SelectFile>([path](const SelectFile& request) {
            EXPECT_EQ(request.mode, ImportMode::ImportTenKey);
            const int slash = path.lastIndexOf('/');
            return SelectFile::Result{Answer::Ok, path.left(slash + 1), {path.mid(slash + 1)}};
        });
    }

    /// Imports `path` by the window's button, past the notice that comes first and then `told` when one is given;
    /// answers whether the window is still shown after the dialog.
    bool ImportByTheButton(const QString& path, const QString& told = {}) {
        Choosing(path);
        TfrmTKmatl window(db);
        ShowActive(window);
        // The prompts are queued in the order in which they appear, and before the click, which
        // does not return until the import has gone through them.
        prompts.Expect("Ten Key Customization is normally stored");
        if (!told.isEmpty())
            prompts.Expect(told);
        Click(window, "btnImportTenKey");
        Settle();
        return window.isVisible();
    }

    // Bound while the fixture is constructed, after the base class part, so `db` has to have its
    // ten key file open by then.
    Connection& file = *db.Files().tenKey;
};

TEST_F(TenKeyWindowTest, ATypedCodeIsItsWholeNumberOfAtLeastTwoDigits) {
    // A fraction is cut off, not rounded (4.9 gives 04), and text without a finite number gives
    // 00. The twenty-digit case would overflow a 64-bit integer, yet has to come back digit for
    // digit. "-7" already has two characters and gets no zero.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "07"},  {"123", "123"},  {"AB", "00"}, {"4.9", "04"}, {"99999999999999999999", "99999999999999999999"},
        {"-7", "-7"}, {"1e3", "1000"}, {"inf", "00"}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(TenKeyCode(typed), stored) << typed;
    // Typed into the grid, as the user does.
    Fill("Matl", {"05"});
    TfrmTKmatl window(db);
    ShowActive(window);
    ClickCell(window.TableGrid(), file.Scalar("SELECT ID FROM Matl"), "Code");
    // F2 opens the cell and Ctrl+A selects the old 05, so that the 7 replaces it instead of being
    // added to it.
    Type("{F2}{Ctrl+A}7{Enter}");
    window.close();  // the row is posted as the window goes
    Settle();
    EXPECT_EQ(Codes("Matl"), "07:1");
}

TEST_F(TenKeyWindowTest, ANewCodeFollowsTheOneAboveAndGroovedCodesAreTheirOwnTable) {
    Fill("Matl", {"05", "07", "08", "09", "20"});
    TfrmTKmatl window(db);
    ShowActive(window);
    EXPECT_TRUE(IsWholeAndReadable(window));
    EXPECT_EQ(window.Caption(), "Ten Key Customizing");
    EXPECT_EQ(window.windowTitle(), "TenKey");
    Screenshot(window, "frmTKmatl");
    Type("{F1}");
    EXPECT_TRUE(TextOf(window, "helpText").startsWith("Ten key customizing"));
    Type("{Esc}");
    ShowActive(window);
    // Position 4 holds 09. The row inserted after it takes the next code, 10, at position 5, and
    // 20 moves from 5 to 6. Adding to the end then counts on from 20 and gives 21 at position 7.
    window.Rows().Locate("SortOrder", 4);
    Choose(window, "mnuInsertAfter");
    EXPECT_EQ(Codes("Matl"), "05:1 07:2 08:3 09:4 10:5 20:6");
    Choose(window, "mnuAddToEnd");
    EXPECT_EQ(Codes("Matl"), "05:1 07:2 08:3 09:4 10:5 20:6 21:7");
    window.Rows().Locate("Code", "07");
    prompts.Expect("Are you sure you want to remove \"07\" from the table?", Answer::Yes);
    Choose(window, "mnuDelete");
    // The row after the deleted one becomes the current row. The positions behind it close up as
    // well, which the later check of Matl shows: 08 has gone from 3 to 2.
    EXPECT_EQ(window.Rows().Current().Trimmed("Code"), "08");

    // Taken before the switch, so that the inequality at the end can be put down to the row added
    // while the grooved codes are shown.
    const QString grooved = Codes("Grvd");
    Click(window, "rdoGrooved");
    EXPECT_EQ(TextOf(window, "lblTitle"), "Customize your Grooved ten key codes");
    QStringList shown;
    for (const GridColumn* column : window.View().VisibleColumns())
        shown << column->Caption();
    EXPECT_EQ(shown.join(','), "Code,Description,Grooved,Size2,Size3,Size4");
    Choose(window, "mnuAddToEnd");
    EXPECT_EQ(Codes("Matl"), "05:1 08:2 09:3 10:4 20:5 21:6") << "threaded codes stay";
    EXPECT_NE(Codes("Grvd"), grooved);
}

TEST_F(TenKeyWindowTest, ABlankEmptiesTheCellAndMovesOnAndInsertDropsItsList) {
    TfrmTKmatl window(db);
    ShowActive(window);
    // The families are offered by their abbreviation, as the user looks them up.
    const LookupList& families = *window.View().Column("CAbbr").list;
    ASSERT_GT(families.Count(), 10);
    QStringList offered;
    for (int index = 0; index < families.Count(); ++index)
        offered << families.KeyAt(index).ToText();
    // The comparison is strict and ignores case, so equal abbreviations may stand next to each
    // other without failing the check.
    EXPECT_TRUE(std::ranges::is_sorted(offered, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    })) << offered.mid(0, 5).join(' ').toStdString();
    // The row must start with a family; on an empty cell the null check below would pass without
    // the blank having done anything.
    const int id = file.Scalar("SELECT MIN(ID) FROM Matl WHERE CAbbr IS NOT NULL").ToInt();
    ClickCell(window.TableGrid(), id, "CAbbr");
    Type(" ");
    EXPECT_TRUE(file.Scalar("SELECT CAbbr FROM Matl WHERE ID = ?", {id}).IsNull());
    EXPECT_TRUE(FocusedCell(window.TableGrid()).endsWith("DAbbr")) << FocusedCell(window.TableGrid()).toStdString();
    GridEditor& editor = window.TableGrid().Editor();
    // The editor has to be closed here, or the next check could not tell whether Insert opened it.
    ASSERT_FALSE(editor.IsOpen());
    Type("{Insert}");
    EXPECT_TRUE(editor.IsOpen() && editor.IsListOpen());
    Type("{Esc}{Esc}");
    ClickCell(window.TableGrid(), id, "Desc");
    Type("{Insert}");
    EXPECT_TRUE(editor.IsOpen()) << "a text cell opens its editor";
}

TEST_F(TenKeyWindowTest, AnImportTakesBothTablesOfAnotherTenKeyFileAndRefusesAnyOtherFile) {
    const QString folder = context.folders.userDataFolder;
    const QString other = folder + "Other.mdb";
    CopyDatabase(file, other);
    {
        // The braces end this connection before the file is imported. One threaded row and no
        // grooved row are left, so the counts 1 and 0 afterwards prove that both tables were
        // replaced, the empty one included.
        Connection copy(other);
        copy.Execute("DELETE FROM Matl WHERE SortOrder > 1");
        copy.Execute("DELETE FROM Grvd");
    }
    const QString listDef = folder + "NoCodes.mdb";
    {
        CreateDatabase(listDef);
        Connection plain(listDef);
        // The table has the right name and a Code column but no SortOrder, and there is no Grvd
        // table: a matching name alone must not be enough for the file to be accepted.
        plain.Execute("CREATE TABLE Matl (ID INTEGER PRIMARY KEY, Code TEXT)");
    }
    const QString before = Codes("Matl");
    const TenKeyImport direct = ImportTenKeyCodes(db, listDef);
    EXPECT_EQ(direct.outcome, TenKeyImport::Refused);
    const bool shown = ImportByTheButton(listDef, "holds no ten key codes");
    EXPECT_EQ(Codes("Matl"), before);
    EXPECT_FALSE(shown) << "the window closes after the dialog";

    ImportByTheButton(other);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Matl").ToInt(), 1);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Grvd").ToInt(), 0);

    // Source and target are the same file here. Emptying the tables before reading the source
    // would lose the one row left by the import above.
    ImportByTheButton(TenKeyFilePath(db));
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Matl").ToInt(), 1) << "its own file changes nothing";
}

TEST_F(TenKeyWindowTest, ADamagedFileIsToldAndLeavesTheCodesAsTheyWere) {
    const QString broken = context.folders.userDataFolder + "Broken.mdb";
    // The bytes name a database format but hold no database. The user must be told of a failed
    // import, which is a different message from the one for a readable file without ten key codes.
    WriteFileBytes(broken, QByteArray("Standard Jet DB but nothing after it").repeated(40));
    const QString before = Codes("Matl");
    ImportByTheButton(broken, "The Ten Key data could not be imported:");
    EXPECT_EQ(Codes("Matl"), before);
}

TEST_F(TenKeyWindowTest, TheMenuOpensTheWindowAndAnImportThatCannotBeWrittenKeepsEveryCode) {
    const QString other = context.folders.userDataFolder + "Other.mdb";
    CopyDatabase(file, other);
    Connection(other).Execute("DELETE FROM Matl WHERE SortOrder > 1");
    Choosing(other);
    ProvideTenKeyCodes(db);
    const QString threaded = Codes("Matl");
    const QString grooved = Codes("Grvd");
    // Allowed instead of expected, because the number of runs, and so of prompts, depends on how
    // many writes the import makes.
    prompts.Allow("Ten Key Customization is normally stored").Allow("could not be imported");
    int opened = 0;
    const int writes = FailEachWrite(
        {.run =
             [&] {
                 // Set up before Open, which stays in the modal window until it closes; the click
                 // therefore has to come from this callback.
                 const WhenModal window("frmTKmatl", [&](QWidget& shown) {
                     ++opened;
                     Click(shown, "btnImportTenKey");
                 });
                 context.windows.Open(EditTenKeyCodes{});
             },
         .check =
             [&] {
                 EXPECT_TRUE(prompts.shown.back().text.startsWith("The Ten Key data could not be imported:\r\n"));
                 EXPECT_EQ(Codes("Matl"), threaded);
                 EXPECT_EQ(Codes("Grvd"), grooved);
             }});
    EXPECT_GT(writes, 0);
    // There is one run for each failing write and a last one in which nothing fails. That last run
    // completes the import, which is why Matl ends with the single row of the other file.
    EXPECT_EQ(opened, writes + 1);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Matl").ToInt(), 1);
}

}  // namespace
}  // namespace korvel
