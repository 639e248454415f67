/*
 * Tests the window that gives each material family a web address for its technical specification,
 * along with its import from another material database and its export to a workbook. The address
 * is kept in Abbr.TechSpecURL, and the family's items in Matl carry the mark TechSpecURLavail,
 * which has to follow it. Most tests change one side by typing, importing or a second connection,
 * then compare both tables. The fixture empties the addresses first, so counts start from zero.
 */
#include "catalogue/ui/tech_spec_window.h"

#include <QFile>

#include "core/context.h"
#include "core/folders.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/scratch_folder.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"

namespace korvel {
namespace {

// Fixture built around one family, the first in Abbr order, which is also the row a newly opened
// window stands on.
class TechSpecTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        file.Execute("UPDATE Abbr SET TechSpecURL = ''");
        // Both queries use the same order and limit, so the Abbr and the ID belong to the same
        // row.
        abbr = file.Scalar("SELECT Abbr FROM Abbr ORDER BY Abbr LIMIT 1").ToText().trimmed();
        id = file.Scalar("SELECT ID FROM Abbr ORDER BY Abbr LIMIT 1").ToInt();
    }
    // Counts the marked items of the chosen family: above zero when it has an address, zero when
    // it has none.
    int Available() {
        return file.Scalar("SELECT COUNT(*) FROM Matl WHERE Abbr = ? AND TechSpecURLavail", {abbr}).ToInt();
    }

    Connection& file = *db.Files().matl;
    ScratchFolder folder;
    QString abbr;
    int id = 0;
};

// Takes the marks through setting, clearing and importing an address, then repeats the import to
// show that an address already present is not counted again.
TEST_F(TechSpecTest, AnAddressTypedOrImportedMarksTheFamilysItemsAndOnlyANewOneCountsAsAnAddition) {
    TechSpecWindow window(db);
    ShowActive(window);
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "frmTechSpecURL");
    ClickCell(window.TableGrid(), id, "TechSpecURL");
    Type("http://specs.example/a{Enter}");
    // Enter finishes the cell; posting the row is what writes the address and the marks.
    window.TableGrid().Post();
    EXPECT_GT(Available(), 0);
    ClickCell(window.TableGrid(), id, "TechSpecURL");
    Type("{F2}{Ctrl+A}{Delete}{Enter}");
    window.TableGrid().Post();
    EXPECT_EQ(Available(), 0);

    {
        // Another material database: the same file, with addresses of its own.
        QFile::copy(LocalPath(file.Path()), folder.Local("Source.mdb"));
        Connection source(folder.Path("Source.mdb"));
        // Addresses made of blanks count as none. The import must pass over them, which is why the
        // total stays at 1. The enclosing block closes this connection before the import opens the
        // file.
        source.Execute("UPDATE Abbr SET TechSpecURL = '   '");
        source.Execute("UPDATE Abbr SET TechSpecURL = 'http://specs.example/b' WHERE Abbr = ?", {abbr});
    }
    prompts.Expect("There were 1 additions made. Total with a URL: 1");
    window.ImportFrom(folder.Path("Source.mdb"));
    EXPECT_EQ(file.Scalar("SELECT TechSpecURL FROM Abbr WHERE ID = ?", {id}).ToText(), "http://specs.example/b");
    // The second import meets the same address, so it reports 0 additions while the total is still
    // 1.
    prompts.Expect("There were 0 additions made. Total with a URL: 1");
    window.ImportFrom(folder.Path("Source.mdb"));
    EXPECT_GT(Available(), 0);
    EXPECT_TRUE(window.DataChanged()) << "an import is an edit";
}

// The source gives an address to each family, so the chosen group alone limits what is taken.
TEST_F(TechSpecTest, WithAGroupChosenTheImportChangesOnlyThatGroupsFamiliesAndCountsAsAnEdit) {
    QFile::copy(LocalPath(file.Path()), folder.Local("Source.mdb"));
    // The connection is a temporary that closes at the end of the statement, leaving the file free
    // for the import.
    Connection(folder.Path("Source.mdb")).Execute("UPDATE Abbr SET TechSpecURL = 'http://specs.example/g'");
    const QString group = file.Scalar("SELECT PNGroupName FROM Abbr WHERE ID = ?", {id}).ToText().trimmed();
    const int members = file.Scalar("SELECT COUNT(*) FROM Abbr WHERE PNGroupName = ?", {group}).ToInt();
    TechSpecWindow window(db);
    ShowActive(window);
    auto& groups = Find<QComboBox>(window, "cbGroup");
    const int choice = groups.findText(group + ":", Qt::MatchStartsWith);
    // Rules out both -1, which findText returns when nothing matches, and the first entry of the
    // list.
    ASSERT_GT(choice, 0);
    groups.setCurrentIndex(choice);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // sent by hand.
    groups.activated(choice);
    Settle();
    EXPECT_EQ(window.Rows().RecordCount(), members);

    prompts.Expect("There were " + QString::number(members) + " additions made.");
    window.ImportFrom(folder.Path("Source.mdb"));
    // SetUp emptied the addresses, so a total equal to the group's size means that no family
    // outside it was changed.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Abbr WHERE TechSpecURL <> ''").ToInt(), members);
    EXPECT_TRUE(window.DataChanged()) << "an import is an edit";
}

// The import is a command of the window: the user stays on the family he was on.
TEST_F(TechSpecTest, TheImportChosenThroughTheButtonLeavesTheUserOnHisRow) {
    QFile::copy(LocalPath(file.Path()), folder.Local("Source.mdb"));
    // Each address ends in its own Abbr, so the last check can tell the right row from a
    // neighbour.
    Connection(folder.Path("Source.mdb")).Execute("UPDATE Abbr SET TechSpecURL = 'http://specs.example/' + Abbr");
    // Stands in for the file dialog and names the prepared database, checking on the way that the
    // import is what asked for it.
    context.windows.Provide<SelectFile>([this](const SelectFile& request) {
        EXPECT_EQ(request.caption, "Technical Specification URL import");
        return SelectFile::Result{.answer = Answer::Ok, .folder = folder.Path(""), .fileNames = {"Source.mdb"}};
    });
    // OFFSET 4 picks the fifth family. On the first one, a window that jumped back to the top
    // would go unnoticed.
    const int fifth = file.Scalar("SELECT ID FROM Abbr ORDER BY Abbr LIMIT 1 OFFSET 4").ToInt();
    const QString family = file.Scalar("SELECT Abbr FROM Abbr WHERE ID = ?", {fifth}).ToText().trimmed();
    TechSpecWindow window(db);
    ShowActive(window);
    ClickCell(window.TableGrid(), fifth, "Desc");
    prompts.Expect("additions made.");
    Click(window, "btnImport");
    Settle();
    EXPECT_EQ(window.Rows().Get("ID").ToInt(), fifth);
    EXPECT_EQ(window.Rows().Get("TechSpecURL").ToText(), "http://specs.example/" + family);
}

// Every address taken goes with the marks of its family's items: an import that cannot be written whole leaves
// the families and their items as they were.
TEST_F(TechSpecTest, AnImportThatCannotBeWrittenWholeChangesNoFamilyAndMarksNoItem) {
    const QString second = file.Scalar("SELECT Abbr FROM Abbr ORDER BY Abbr LIMIT 1 OFFSET 1").ToText().trimmed();
    // SetUp empties the addresses but not the marks, and taken() has to start at 0.
    file.Execute("UPDATE Matl SET TechSpecURLavail = False");
    QFile::copy(LocalPath(file.Path()), folder.Local("Source.mdb"));
    Connection(folder.Path("Source.mdb"))
        .Execute("UPDATE Abbr SET TechSpecURL = 'http://specs.example/' + Abbr WHERE Abbr IN (?, ?)", {abbr, second});
    // Adds addresses and marks into one number, so anything left behind in either table makes it
    // differ from 0.
    const auto taken = [&] {
        return file.Scalar("SELECT COUNT(*) FROM Abbr WHERE TechSpecURL <> ''").ToInt() +
               file.Scalar("SELECT COUNT(*) FROM Matl WHERE TechSpecURLavail").ToInt();
    };
    TechSpecWindow window(db);
    ShowActive(window);
    prompts.Allow("There were 2 additions made. Total with a URL: 2");
    // No preparation between runs is needed, because each failed run must itself leave the
    // starting state for the next.
    const int writes = FailEachWrite({.run = [&] { window.ImportFrom(folder.Path("Source.mdb")); },
                                      .check =
                                          [&] {
                                              EXPECT_EQ(taken(), 0);
                                              // The window's own rows must go back too, or it
                                              // would show an address that the database does not
                                              // have.
                                              EXPECT_EQ(window.Rows().Get("TechSpecURL").ToText(), "");
                                          }});
    EXPECT_GE(writes, 4) << "two addresses, and the items of both families";
    // After the failing runs the import goes through, so the addresses and marks are now there.
    EXPECT_GT(Available(), 0);
    EXPECT_EQ(window.Rows().Get("TechSpecURL").ToText(), "http://specs.example/" + abbr);
}

// Another administrator took the family's address away while this one typed a new one: the new one is refused,
// and the family's items are left unmarked, as the family stands without an address.
TEST_F(TechSpecTest, AnAddressRefusedAsChangedElsewhereMarksNoItem) {
    file.Execute("UPDATE Abbr SET TechSpecURL = 'http://specs.example/a' WHERE ID = ?", {id});
    file.Execute("UPDATE Matl SET TechSpecURLavail = True WHERE Abbr = ?", {abbr});
    TechSpecWindow window(db);
    // The window must have read the old address before the other connection removes it; that
    // difference is what makes the later post a conflict.
    ShowActive(window);
    {
        Connection other(file.Path());
        other.Execute("UPDATE Abbr SET TechSpecURL = '' WHERE ID = ?", {id});
        other.Execute("UPDATE Matl SET TechSpecURLavail = False WHERE Abbr = ?", {abbr});
    }
    ClickCell(window.TableGrid(), id, "TechSpecURL");
    Type("{F2}{Ctrl+A}http://specs.example/c{Enter}");
    EXPECT_THROW(window.Rows().Post(), ChangedElsewhereError);
    // Drops the refused edit, which would otherwise still be pending in the row set.
    window.Rows().Cancel();
    EXPECT_EQ(file.Scalar("SELECT TechSpecURL FROM Abbr WHERE ID = ?", {id}).ToText(), "");
    EXPECT_EQ(Available(), 0) << "the listings would show a link that the family lacks";
}

// The menu entry shows the one window again, with the addresses as they are now; a virtual session may look,
// search and type, but takes no addresses from another database.
TEST_F(TechSpecTest, TheWindowOpenedAgainReadsTheFamiliesAnewAndAVirtualSessionIsRefusedOnlyTheImport) {
    ProvideTechSpecWindow(db);
    context.windows.Open(EditTechSpecLinks{});
    auto& window = dynamic_cast<TechSpecWindow&>(WindowInFront());
    window.close();
    Settle();
    // Changed while the window is closed, so the new address can show only if opening it again
    // rereads the table.
    file.Execute("UPDATE Abbr SET TechSpecURL = 'http://specs.example/new' WHERE ID = ?", {id});
    context.windows.Open(EditTechSpecLinks{});
    ASSERT_EQ(&WindowInFront(), &window);
    EXPECT_EQ(window.Rows().Get("TechSpecURL").ToText(), "http://specs.example/new");

    // The last family is the farthest from the row the window stands on, and its name is typed in
    // lower case to show that the search ignores case.
    const QString last = file.Scalar("SELECT Abbr FROM Abbr ORDER BY Abbr DESC LIMIT 1").ToText().trimmed();
    prompts.ExpectInput("Enter Abbr (or beginning of Abbr) to find", last.toLower());
    Choose(window, "mnuPopUpAbbrMatlSearch");
    EXPECT_EQ(window.Rows().Current().Trimmed("Abbr"), last);

    context.folders.virtualInstall = true;
    // The refusal has to come before the file dialog, so being asked for a file at all is a
    // failure.
    context.windows.Provide<SelectFile>([](const SelectFile&) -> SelectFile::Result {
        ADD_FAILURE() << "no file is asked for";
        return {};
    });
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    Click(window, "btnImport");
    EXPECT_TRUE(window.isVisible());
    window.close();
    Settle();
}

TEST_F(TechSpecTest, TheExportWritesEveryFamilysAddressToAWorkbookThatOutsidersRead) {
    file.Execute("UPDATE Abbr SET TechSpecURL = 'http://specs.example/x' WHERE ID = ?", {id});
    TechSpecExportWindow window(db);
    ASSERT_TRUE(window.Write(folder.Path("Specs.xls")));
    const QJsonObject book = ReadOutside(folder.Local("Specs.xls"));
    EXPECT_EQ(OutsideCell(book, 0, 0, 3)["value"].toString(), "Tech Spec URL");
    // Row 1 is the first family in Abbr order, the one given the address; column 3 holds the
    // addresses.
    EXPECT_EQ(OutsideCell(book, 0, 1, 0)["value"].toString(), abbr);
    EXPECT_EQ(OutsideCell(book, 0, 1, 3)["value"].toString(), "http://specs.example/x");
}

TEST_F(TechSpecTest, TheExportWindowTakesTheAddressBeingTypedAndStaysOpenOnAFileItCannotWrite) {
    TechSpecWindow window(db);
    ShowActive(window);
    ClickCell(window.TableGrid(), id, "TechSpecURL");
    // No Enter follows, so the address is still in the cell's editor when the export is clicked
    // and must be stored before the workbook is written.
    Type("http://specs.example/typed");
    // Counts the dialogs, since the checks inside the handlers would be skipped without a sound if
    // no dialog appeared.
    int shown = 0;
    {
        // Set up before the click because a modal dialog holds up the click until it closes; the
        // handler works the dialog meanwhile. The block ends its watch before the next one is
        // made.
        const WhenModal dialog("frmXLSTechSpecExport", [&](QWidget& exporting) {
            ++shown;
            EXPECT_EQ(TextOf(exporting, "edtFile"), ShownPath(context.folders.userDataFolder + "TechSpecURL.xls"));
            // The folder does not exist, so the first OK fails and the dialog must stay. The
            // second name can be written and lets it close.
            TypeInto(exporting, "edtFile", "{Ctrl+A}" + folder.Path("No Such Folder\\Specs.xls"));
            prompts.Expect("Unable to save " + ShownPath(folder.Local("No Such Folder\\Specs.xls")));
            Click(exporting, "btnOK");
            EXPECT_TRUE(exporting.isVisible()) << "the user may name another file";
            TypeInto(exporting, "edtFile", "{Ctrl+A}" + folder.Path("Specs.xls"));
            Click(exporting, "btnOK");
        });
        Click(window, "btnExport");
    }
    EXPECT_EQ(shown, 1);
    const QJsonObject book = ReadOutside(folder.Local("Specs.xls"));
    EXPECT_EQ(OutsideCell(book, 0, 1, 0)["value"].toString(), abbr);
    EXPECT_EQ(OutsideCell(book, 0, 1, 3)["value"].toString(), "http://specs.example/typed");

    // The menu opens the same export.
    {
        const WhenModal dialog("frmXLSTechSpecExport", [&](QWidget& exporting) {
            ++shown;
            Click(exporting, "btnCancel");
        });
        Choose(window, "mnuPopUpAbbrExporttoXLS");
    }
    EXPECT_EQ(shown, 2);

    prompts.ExpectInput("Enter Abbr (or beginning of Abbr) to find", "zzzz");
    prompts.Expect("Abbreviation zzzz could not be located.");
    Choose(window, "mnuPopUpAbbrMatlSearch");
    // A search without a match leaves the user where he was.
    EXPECT_EQ(window.Rows().Get("ID").ToInt(), id) << "the row stays";
}

TEST_F(TechSpecTest, AnAddressCalledOffMarksNoItem) {
    TechSpecWindow window(db);
    ShowActive(window);
    ClickCell(window.TableGrid(), id, "TechSpecURL");
    // Enter finishes the cell and Esc then calls off the row's edit, so closing the window has
    // nothing to store. Marks set as early as Enter would remain here without an address.
    Type("http://specs.example/a{Enter}{Esc}");
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT TechSpecURL FROM Abbr WHERE ID = ?", {id}).ToText(), "");
    EXPECT_EQ(Available(), 0) << "the listings would show a link that the family lacks";
}

}  // namespace
}  // namespace korvel
