/*
 * Drives the editor of the HTJ translation files through its pages and reads the results back from
 * the file, or from a job converted with it. The fixture selects a custom copy of the default
 * file, and the editor is opened by requests through the window directory, which work on whatever
 * file context.folders names at that moment. Rows are saved when they are left, when another
 * command needs them or on Done, so several tests leave a row half typed on purpose. Failures are
 * provoked by failing writes or by a rule added to a table, and are counted as exceptions that
 * reach the application.
 */
#include "cadimport/ui/htj_edit_window.h"

#include <QApplication>
#include <QListWidget>

#include "cadimport/hlf/hlf_import.h"
#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/open/listing_defaults.h"
#include "kit/installation.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/write_faults.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

// Finds the editor among the application's windows, as the request that opens it hands back no
// window. A closed editor may still exist but is not visible, so it does not count.
QWidget* OpenEditor() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmHTJedit" && window->isVisible())
            return window;
    return nullptr;
}

class HtjEditWindowTest : public testing::Test, protected Shop {
protected:
    // The default file is copied under another name and selected there, so a test deals with a
    // custom file unless it selects the default one itself. That choice decides about warnings and
    // rights.
    HtjEditWindowTest() {
        ProvideHtjEditor(db);
        context.folders.htjFolder = folder.Path("Custom\\");
        context.folders.htjFileName = "Mine.htj";
        folder.Write("Custom\\Mine.htj", ReadFileBytes(context.folders.dataFolder + "Korvel.htj"));
    }

    // Formed anew at each call, so it follows a test that selects another file. A path kept from
    // the start would go on naming Mine.htj.
    QString path() const { return context.folders.htjFolder + context.folders.htjFileName; }

    /// A source file of one fitting, fiGood.mdb, in the folder that the rebuild panel lists.
    void WriteSourceOfOneFitting() {
        MakeFolder(folder.Path("Sources\\"));
        CreateDatabase(folder.Path("Sources\\fiGood.mdb"));
        Connection(folder.Path("Sources\\fiGood.mdb"))
            .ExecuteScript(
                "CREATE TABLE FitTable (Class TEXT, PN TEXT, Nomenclature TEXT);"
                "INSERT INTO FitTable VALUES ('ELL', 'P-1', '90 SHORT');");
        // The panel takes its starting folder from this setting, so it has to be written before
        // the panel is opened.
        context.settings.WriteString("HTJSettings", "ImportMDBDir", folder.Path("Sources\\"));
    }

    QWidget& Open() {
        context.windows.Open(EditHtjFile{});
        QWidget* editor = OpenEditor();
        // The function returns a reference, so ASSERT, which returns without a value, cannot be
        // used here. The exception ends the test instead.
        if (!editor)
            throw std::runtime_error("The editor did not open");
        ShowActive(*editor);
        return *editor;
    }
};

TEST_F(HtjEditWindowTest, AnOldFileIsRekeyedOnceAndAClassTypedChangesTheKeyBeforeSaving) {
    // A custom file is first carried over to the default file's layout; the default file itself is not.
    context.roles.adminMode = true;
    context.folders.htjFolder = context.folders.dataFolder;
    context.folders.htjFileName = "Korvel.htj";
    prompts.Expect("You are about to edit the default HTJ file.");
    // Version 766 makes the file old, while the blank before ELL and the stale key show whether
    // the opening really works out both afresh.
    Connection(path()).ExecuteScript(
        "UPDATE system SET Version = 766;"
        "UPDATE Abbr SET Class = ' ELL', HLFabbr = 'stale' WHERE Nomenclature = '45';");
    QWidget& editor = Open();
    EXPECT_TRUE(context.flags.translationEditorOpen);
    Connection file(path(), OpenMode::ReadOnly);
    EXPECT_EQ(file.Scalar("SELECT Version FROM system").ToInt(), 767);
    // The key is the class filled up with blanks to six characters, followed by the nomenclature:
    // ELL and three blanks, then 45.
    EXPECT_EQ(file.Scalar("SELECT HLFabbr FROM Abbr WHERE Nomenclature = '45'").ToText(), "ELL   45");
    EXPECT_EQ(file.Scalar("SELECT Class FROM Abbr WHERE Nomenclature = '45'").ToText(), "ELL");

    Grid& fittings = Find<Grid>(editor, "grdMaterial");
    EXPECT_FALSE(fittings.Level().Column("PartMask").visible);
    // The row is found by its nomenclature and clicked by its ID, so the test does not depend on
    // the order of the grid.
    ClickCell(fittings, fittings.Level().Data()->Find({"Nomenclature"}, {"45"})->Get("ID"), "Class");
    Type("TEE{Enter}");
    // The key already follows the new class in the grid's row, before Done has saved anything. It
    // is built as before: TEE, three blanks, 45.
    EXPECT_EQ(fittings.Level().Data()->Current().Trimmed("HLFabbr"), "TEE   45");
    EXPECT_TRUE(IsWholeAndReadable(editor));
    Screenshot(editor, "htj_edit_material");
    Click(editor, "btnDone");
    // The connection opened before the edit is used again, and it must see what the editor has
    // saved since.
    EXPECT_EQ(file.Scalar("SELECT HLFabbr FROM Abbr WHERE Nomenclature = '45'").ToText(), "TEE   45");
    EXPECT_FALSE(context.flags.translationEditorOpen);
}

// A file whose version row has gone counts as the oldest: it is re-keyed and given the row.
TEST_F(HtjEditWindowTest, AFileWithoutItsVersionRowIsRekeyedAndStamped) {
    context.roles.adminMode = true;
    context.folders.htjFolder = context.folders.dataFolder;
    context.folders.htjFileName = "Korvel.htj";
    prompts.Expect("You are about to edit the default HTJ file.");
    Connection(path()).ExecuteScript("DELETE FROM system; UPDATE Abbr SET HLFabbr = 'stale';");
    Click(Open(), "btnDone");
    Settle();
    Connection file(path(), OpenMode::ReadOnly);
    // GROUP_CONCAT shows number and value of the rows at once. A second version row would read
    // "767,767", and a table left empty would give no 767 at all.
    EXPECT_EQ(file.Scalar("SELECT GROUP_CONCAT(Version) FROM system").ToText(), "767");
    EXPECT_EQ(file.Scalar("SELECT HLFabbr FROM Abbr WHERE Nomenclature = 'COMPANION'").ToText(), "FLANGECOMPANION");
}

// A file of the current version whose keys were spoilt by hand is mended from the grid's menu, with the class
// still being typed.
TEST_F(HtjEditWindowTest, ResettingTheInternalCodesRekeysEveryFittingAndSavesTheOneBeingTyped) {
    // The version is left as it is, so opening the file does not work out the keys anew and the
    // stale ones are still there when the menu is used.
    Connection(path()).ExecuteScript(
        "UPDATE Abbr SET HLFabbr = 'stale';"
        "UPDATE Abbr SET Class = '  GELL ' WHERE Nomenclature = '90';"
        "UPDATE Abbr SET Class = 'FLANGED' WHERE Nomenclature = 'COMPANION';");
    QWidget& editor = Open();
    Grid& fittings = Find<Grid>(editor, "grdMaterial");
    ClickCell(fittings, fittings.Level().Data()->Find({"Nomenclature"}, {"45"})->Get("ID"), "Class");
    // No Enter follows, so the class is still in the cell when the reset is chosen. The reset has
    // to save it first, or the key would be built from the old class.
    Type("CPL");
    prompts.Expect("Reset completed");
    Choose(editor, "mnuResetInternalCodes");
    prompts.Verify();
    Click(editor, "btnDone");
    Settle();
    Connection file(path(), OpenMode::ReadOnly);
    const auto fitting = [&](const char* nomenclature) {
        const Row row = *file.QueryFirst("SELECT * FROM Abbr WHERE Nomenclature = ?", {QString(nomenclature)});
        return row.Get("Class").ToText() + "|" + row.Get("HLFabbr").ToText();
    };
    EXPECT_EQ(fitting("45"), "CPL|CPL   45");
    // Blanks around the class are dropped and GELL is filled up with two. A longer class is cut to
    // six characters, so FLANGED gives FLANGE, and COMPANION follows at once.
    EXPECT_EQ(fitting("90"), "GELL|GELL  90");
    EXPECT_EQ(fitting("COMPANION"), "FLANGED|FLANGECOMPANION");
    // Without a class there is no filling with blanks: the key is the nomenclature alone.
    EXPECT_EQ(fitting("NO FITTING"), "|NO FITTING");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Abbr WHERE HLFabbr = 'stale'").ToInt(), 0);
}

// A reset that cannot be written is told as a failure, never as completed, and leaves every key as it was.
TEST_F(HtjEditWindowTest, AResetThatCannotBeWrittenChangesNoKey) {
    Connection(path()).Execute("UPDATE Abbr SET HLFabbr = 'stale'");
    // The dump is taken after the keys were spoilt, so an unchanged table means that every key is
    // still stale. A reset that got halfway would show.
    const QStringList before = DumpOf(path(), "Abbr");
    QWidget& editor = Open();
    int told = 0;
    {
        // The first write and all that follow fail, but only within this block. The editor can
        // write again when Done is clicked afterwards.
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        // Puts a counter in the place of the application's handler for the length of the block. It
        // sees the exceptions that were left to reach the application.
        const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
        Choose(editor, "mnuResetInternalCodes");
        Settle();
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(prompts.shown.empty()) << "no Reset completed";
    EXPECT_EQ(DumpOf(path(), "Abbr"), before);
    Click(editor, "btnDone");
    Settle();
}

// Add and the reset wait for the row being typed: when the file refuses it, no row is added and no key reset.
TEST_F(HtjEditWindowTest, AddAndResetWaitForARowThatTheFileRefuses) {
    Connection(path()).ExecuteScript("UPDATE Abbr SET HLFabbr = 'stale';");
    // The rule sits on an added column but looks at Class, so the table refuses a row of class ZZ
    // and takes others. It stands for a rule that another program put into the file.
    Connection(path()).ExecuteNative("ALTER TABLE Abbr ADD COLUMN Refuse INTEGER CHECK (Class <> 'ZZ')");
    // Taken after the column was added, as the dump would otherwise differ by that column alone.
    const QStringList before = DumpOf(path(), "Abbr");
    QWidget& editor = Open();
    Grid& fittings = Find<Grid>(editor, "grdMaterial");
    const int rows = fittings.Level().Data()->RecordCount();
    ClickCell(fittings, fittings.Level().Data()->Current().Get("ID"), "Class");
    Type("ZZ");
    int told = 0;
    {
        const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
        Click(editor, "btnAddMaterial");
        Choose(editor, "mnuResetInternalCodes");
        Settle();
        // One message comes from Add and one from the reset, since each tries to save the waiting
        // row and fails. Neither may go on with its own work after that.
        EXPECT_EQ(told, 2);
        EXPECT_EQ(fittings.Level().Data()->RecordCount(), rows);
        EXPECT_TRUE(prompts.shown.empty()) << "no Reset completed";
        Click(editor, "btnDone");  // told once more; the next Done leaves without the row
        Click(editor, "btnDone");
        Settle();
    }
    EXPECT_FALSE(OpenEditor());
    EXPECT_EQ(DumpOf(path(), "Abbr"), before);
}

// A file that refuses an edit (another program's rule) keeps the window open once, with the reason told; the next
// Done leaves without the edit rather than holding the user in the window.
TEST_F(HtjEditWindowTest, AnEditTheFileRefusesIsToldOnceAndTheNextDoneLeavesWithoutIt) {
    // The same kind of rule, here on the table of another page, to show that Done also copes with
    // a refused row outside the fittings.
    Connection(path()).ExecuteNative("ALTER TABLE EndOp ADD COLUMN Refuse INTEGER CHECK (EndOp <> 'GG')");
    QWidget& editor = Open();
    Click(editor, "mnuEndOp");
    Grid& endOps = Find<Grid>(editor, "grdEndOp");
    ClickCell(endOps, endOps.Level().Data()->Current().Get("ID"), "EndOp");
    // Left without Enter, so Done is the first to try to save it and the one message has to come
    // from there.
    Type("GG");
    int told = 0;
    {
        const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
        Click(editor, "btnDone");
        Settle();
    }
    EXPECT_EQ(told, 1);
    // The first refusal keeps the window open with the text still in it, so the user can correct
    // it. Closing at once would lose the edit together with the chance to mend it.
    EXPECT_TRUE(editor.isVisible());
    Click(editor, "btnDone");
    Settle();
    EXPECT_FALSE(OpenEditor());
    EXPECT_EQ(Connection(path(), OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM EndOp WHERE EndOp = 'GG'").ToInt(),
              0);
}

TEST_F(HtjEditWindowTest, TheDeleteQuestionNamesTheRowAndNoKeepsIt) {
    QWidget& editor = Open();
    Click(editor, "mnuEndOp");
    DataSet& endOps = *Find<Grid>(editor, "grdEndOp").Level().Data();
    const int before = endOps.RecordCount();
    // The text is formed once for both questions. That works because No leaves the row in place
    // and still current, so the second question must name the same row.
    const QString question =
        "Delete entry " + endOps.Current().Trimmed("HLFEndOp") + " : " + endOps.Current().Trimmed("EndOp");
    prompts.Expect(question, Answer::No);
    Click(editor, "btnDeleteEndOp");
    EXPECT_EQ(endOps.RecordCount(), before);
    prompts.Expect(question, Answer::Yes);
    Click(editor, "btnDeleteEndOp");
    EXPECT_EQ(endOps.RecordCount(), before - 1);
    prompts.Verify();
}

TEST_F(HtjEditWindowTest, AHangerWithAnUnknownAbbreviationLosesItAndItsDescription) {
    QWidget& editor = Open();
    Click(editor, "mnuHanger");
    Grid& hangers = Find<Grid>(editor, "grdHanger");
    DataSet& rows = *hangers.Level().Data();
    // The row is changed through the data set and not by typing, so the look-up in the catalogue
    // has to hang on the data and not on the grid's cell editor.
    rows.Edit().Set("Abbr", "NOSUCH");
    rows.Post();
    // NOSUCH is not in the catalogue. The abbreviation is emptied and not kept as an error, and
    // the description goes with it, as it would describe a hanger that is no longer named.
    EXPECT_EQ(rows.Current().Trimmed("Abbr"), "");
    EXPECT_EQ(rows.Current().Trimmed("Desc"), "");
    Screenshot(editor, "htj_edit_hanger");
}

// A shop that prints in Spanish sees its hangers described in Spanish, as its labels and reports do.
TEST_F(HtjEditWindowTest, AHangerTypedTakesTheCataloguesDescriptionInTheOutputLanguage) {
    context.output.outputSpanish = true;
    QWidget& editor = Open();
    Click(editor, "mnuHanger");
    Grid& hangers = Find<Grid>(editor, "grdHanger");
    // The ID is taken before anything is typed, so the click does not depend on which row is
    // current.
    const Value clevis = hangers.Level().Data()->Find({"Assmnumber"}, {"3"})->Get("ID");
    ClickCell(hangers, clevis, "Abbr");
    Type("har{Enter}");
    Click(editor, "btnDone");
    Settle();
    Connection htj(path(), OpenMode::ReadOnly);
    const Row clevisRow = *htj.QueryFirst("SELECT Abbr, Desc FROM Hanger WHERE Assmnumber = '3'");
    // Only the abbreviation was typed, in small letters. It is stored in capitals, and the
    // description is filled in from the catalogue.
    EXPECT_EQ(clevisRow.Trimmed("Abbr"), "HAR");
    EXPECT_EQ(clevisRow.Trimmed("Desc"), "Ancla, Varilla y Pera");
}

// The design program's part numbers and the catalogue's abbreviations are capitals; a finish that the catalogue
// does not list is kept in the letters it was typed in, and one that it lists takes the catalogue's spelling.
TEST_F(HtjEditWindowTest, ALoosePartKeepsItsFinishAsTypedWhileItsCodesBecomeCapitals) {
    QWidget& editor = Open();
    Click(editor, "mnuMiscMatl");
    Click(editor, "btnAddMiscMatl");
    // Typing starts right after Add, so the new row must have the focus in its first cell. The
    // four tabs after the size pass three columns that stay empty and stop at the finish.
    Type("Gate valve{Tab}gv2{Tab}vball{Tab}2{Tab}{Tab}{Tab}{Tab}Satin{Enter}");
    Click(editor, "btnAddMiscMatl");
    Type("Drum drip{Tab}dd4{Tab}drum{Tab}4{Tab}{Tab}{Tab}{Tab}galvanized{Enter}");
    Click(editor, "btnDone");
    Settle();
    Connection htj(path(), OpenMode::ReadOnly);
    const auto part = [&](const char* partNo) {
        // The part is looked up by its number in capitals, so a number stored as it was typed
        // would not be found.
        const Row row = *htj.QueryFirst("SELECT * FROM MiscMatl WHERE PartNo = ?", {QString(partNo)});
        return QStringList{row.Get("PartNo").ToText(), row.Get("StkDesc").ToText(), row.Get("Abbr").ToText(),
                           row.Get("Size1").ToText(), row.Get("Finish").ToText()}
            .join('|');
    };
    EXPECT_EQ(part("GV2"), "GV2|Gate valve|VBALL|2|Satin");
    // The catalogue lists Galvanized, so the small g is replaced by its spelling. Satin is not
    // listed and stays as typed, without being refused or emptied.
    EXPECT_EQ(part("DD4"), "DD4|Drum drip|DRUM|4|Galvanized");
}

TEST_F(HtjEditWindowTest, AFileWithoutHangersShowsAnEmptyHangerPageThatTakesNoRows) {
    Connection(path()).ExecuteScript("DROP TABLE Hanger;");
    // Counts the rows of another table of the file, to show that the session left it alone
    // although the hangers were missing.
    const auto outlets = [this] {
        return Connection(path(), OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM Outlet").ToInt();
    };
    const int before = outlets();
    QWidget& editor = Open();
    Click(editor, "mnuHanger");
    // The page still has a data set, only an empty one, so the code of the page need not ask
    // whether there is a table behind it.
    EXPECT_TRUE(Find<Grid>(editor, "grdHanger").Level().Data()->IsEmpty());
    // Adding and deleting are switched off, because a row entered here would have no table to go
    // to.
    EXPECT_FALSE(CanUse(editor, "btnAddHanger"));
    EXPECT_FALSE(CanUse(editor, "btnDeleteHanger"));
    Click(editor, "btnDone");
    EXPECT_EQ(outlets(), before);
}

TEST_F(HtjEditWindowTest, TheMasterOffersOnlyMaterialAndHangerAndTheDefaultFileOnlyToAdministrators) {
    prompts.Expect("Be aware that this is an Admin feature only.");
    // The master opens as a modal window, unlike the editor of a selected file, so the checks run
    // in a handler that must be set before Open and has to end with Done.
    const WhenModal master("frmHTJedit", [](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblHeading"), "Master HLF to JOB table Edit");
        EXPECT_TRUE(CanSee(window, "mnuHanger"));
        EXPECT_FALSE(CanSee(window, "mnuPipe"));
        EXPECT_FALSE(CanSee(window, "mnuMiscMatl"));
        // The part number mask is a column that only the master shows; the first test of this
        // class finds it hidden for an ordinary file.
        EXPECT_TRUE(Find<Grid>(window, "grdMaterial").Level().Column("PartMask").visible);
        Click(window, "btnDone");
    });
    context.windows.Open(EditHtjMaster{});
    // While the master is edited it takes the place of the selected file, so the user's own
    // selection has to be back once the window is gone.
    EXPECT_EQ(context.folders.htjFileName, "Mine.htj");

    // Administrator mode was never switched on in this test, so the default file is refused before
    // any window opens.
    context.folders.htjFolder = context.folders.dataFolder;
    context.folders.htjFileName = "Korvel.htj";
    prompts.Expect("You are not authorized to edit the default HTJ file.");
    context.windows.Open(EditHtjFile{});
    EXPECT_EQ(OpenEditor(), nullptr);
    prompts.Verify();
}

TEST_F(HtjEditWindowTest, AMissingFileIsToldAndOpensNothing) {
    const std::pair<QString, QString> cases[] = {{"Gone.htj", "Could not find the conversion file:"},
                                                 {"", "HLF conversion file not selected."}};
    for (const auto& [fileName, told] : cases) {
        context.folders.htjFileName = fileName;
        prompts.Expect(told);
        // The request answers whether an editor came up, which lets the viewer tell a refusal from
        // an open window. The flag must stay down too, as no editor would be there to lower it.
        EXPECT_FALSE(context.windows.Open(EditHtjPipes{})) << told.toStdString();
        EXPECT_FALSE(context.flags.translationEditorOpen);
        // Checked inside the loop, so that each case is matched with its own message and none is
        // carried over to the next.
        prompts.Verify();
    }
}

TEST_F(HtjEditWindowTest, ADamagedFileIsToldAndOpensNothing) {
    // The file is there and has the right name, so the search for it succeeds and only the opening
    // fails.
    folder.Write("Custom\\Mine.htj", "not a database");
    prompts.Expect("The Mine.htj file can not be opened and may be corrupted and unrepairable.");
    EXPECT_FALSE(context.windows.Open(EditHtjPipes{}));
    prompts.Verify();
    EXPECT_FALSE(OpenEditor());
    EXPECT_FALSE(context.flags.translationEditorOpen);
    EXPECT_TRUE(ReadFileBytes(path()) == "not a database") << "left as it was";
}

TEST_F(HtjEditWindowTest, AMissingMasterTableIsToldWithoutTheWarningAndOpensNothing) {
    context.roles.adminMode = true;
    const QString master = context.folders.dataFolder + "HTJMaster.mdb";
    // The table is moved aside and put back at the end, because it belongs to the installation's
    // data folder and not to the files of this test.
    MoveFileSafely(master, master + ".away");
    prompts.Expect("Could not find the conversion file:\r\n" + LocalPath(master));
    context.windows.Open(EditHtjMaster{});
    prompts.Verify();
    // The message about the missing file must be the only one. The order in the editor therefore
    // matters: first look for the file, then warn.
    EXPECT_EQ(prompts.shown.size(), 1u) << "no TEMPORARY CHANGE warning for an editor that never opens";
    EXPECT_FALSE(OpenEditor());
    EXPECT_EQ(context.folders.htjFileName, "Mine.htj") << "the selection is put back";
    MoveFileSafely(master + ".away", master);
}

// The file is named as the desktop's own windows know it, in the editor and when it has gone.
TEST_F(HtjEditWindowTest, TheFileIsNamedAsTheDesktopKnowsIt) {
    QWidget& editor = Open();
    // The heading must use the desktop's notation for the path, while the program itself works
    // with backslashes, as in "Custom\\".
    EXPECT_EQ(TextOf(editor, "lblFile"), folder.Local("Custom/Mine.htj"));
    Click(editor, "btnDone");
    Settle();
    context.folders.htjFileName = "Gone.htj";
    prompts.Expect("Could not find the conversion file:\r\n" + folder.Local("Custom/Gone.htj"));
    EXPECT_FALSE(context.windows.Open(EditHtjPipes{}));
    prompts.Verify();
}

TEST_F(HtjEditWindowTest, TheHlfViewerOpensThePipePageAndAnAbbreviationChangeIsNoted) {
    ASSERT_TRUE(context.windows.Open(EditHtjPipes{}));
    QWidget& editor = *OpenEditor();
    // The entry of the page on show is disabled, which tells that this request opened the editor
    // at the pipes and not at the fittings.
    EXPECT_FALSE(CanUse(editor, "mnuPipe"));
    EXPECT_TRUE(TextOf(editor, "lblNomenclatureFor").startsWith("HLF Nomenclature for HLF Pipe "));
    Grid& pipes = Find<Grid>(editor, "grdPipe");
    ClickCell(pipes, pipes.Level().Data()->Current().Get("ID"), "abbr");
    Type("PD1021{Enter}");
    // The flag is for the viewer, which translates its rows again and lowers it. The editor only
    // raises it.
    EXPECT_TRUE(context.flags.htjPipeChanged);
    Screenshot(editor, "htj_edit_pipe");

    // Done with a new row still being typed saves it and closes without a fault.
    Click(editor, "btnAddPipe");
    // The last tab leaves the row unfinished in the grid, so it is up to Done to save it before
    // the window closes.
    Type("Dyna thread{Tab}DYNA{Tab}PDXL21{Tab}");
    Click(editor, "btnDone");
    Settle();
    EXPECT_FALSE(OpenEditor());
    Connection htj(path(), OpenMode::ReadOnly);
    EXPECT_TRUE(htj.QueryFirst("SELECT * FROM PipeAbbr WHERE HLFabbr = 'DYNA'"));
}

TEST_F(HtjEditWindowTest, TheRebuildPanelOpensWithThePagesMaskAndWantsAFile) {
    QWidget& editor = Open();
    Click(editor, "mnuPipe");
    // The rebuild panel has no menu entry of its own here; it opens with a click near the corner
    // of the information label.
    ClickAt(Find(editor, "lblInfo"), {4, 4});
    EXPECT_TRUE(CanSee(editor, "pnlImport"));
    // The mask depends on the page from which the panel is opened: two letters for the pipe files,
    // with or without two characters before them.
    EXPECT_EQ(TextOf(editor, "edtMask"), "pi*.mdb;??pi*.mdb");
    prompts.Expect("Please select a file first");
    Click(editor, "btnImport");
    EXPECT_TRUE(IsWholeAndReadable(editor));
    Screenshot(editor, "htj_edit_rebuild");
    Click(editor, "btnAbort");
    EXPECT_FALSE(CanSee(editor, "pnlImport"));
    prompts.Verify();
}

// A source on a share that the drive list does not offer is found with the desktop's own dialog.
TEST_F(HtjEditWindowTest, TheRebuildSourceCanBeFoundWithTheDesktopsFileDialog) {
    folder.Write("Elsewhere\\pi7.mdb", "source");
    QWidget& editor = Open();
    Click(editor, "mnuPipe");
    ClickAt(Find(editor, "lblInfo"), {4, 4});
    // The choice is prepared before the click, since the dialog is answered while the button is
    // still being handled.
    prompts.ExpectFile("Rebuild source", folder.Path("Elsewhere\\pi7.mdb"));
    Click(editor, "btnNetwork");
    EXPECT_EQ(TextOf(editor, "lblSourceData"), folder.Local("Elsewhere/"));
    // Not only the folder is taken over: the chosen file is also selected in the list, so it can
    // be imported at once.
    EXPECT_EQ(Find<QListWidget>(editor, "lbxSourceFiles").currentItem()->text(), "pi7.mdb");
}

TEST_F(HtjEditWindowTest, AMaterialRebuildChecksTheFileBeforeAskingAndRemembersItsFolder) {
    // The broken file has a name that fits the mask, so it is listed like a good one. Only the
    // attempt to import it finds out what it holds.
    folder.Write("Sources\\fiBroken.mdb", "not a database");
    WriteSourceOfOneFitting();
    const auto fittings = [this] {
        return Connection(path(), OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM Abbr").ToInt();
    };
    const int before = fittings();
    QWidget& editor = Open();
    ClickAt(Find(editor, "lblInfo"), {4, 4});
    EXPECT_EQ(ItemsOf(editor, "lbxSourceFiles"), QStringList({"fiBroken.mdb", "fiGood.mdb"}));
    ClickItem(editor, "lbxSourceFiles", "fiBroken.mdb");
    // No question is expected for this file. It has to be examined before the user is asked to
    // give up the present table.
    prompts.Expect("\"FitTable\" not found or incorrect structure.");
    Click(editor, "btnImport");
    ClickItem(editor, "lbxSourceFiles", "fiGood.mdb");
    prompts.Expect("This will rebuild the Material table from scratch.  Continue?", Answer::No);
    Click(editor, "btnImport");
    EXPECT_EQ(fittings(), before);
    prompts.Expect("This will rebuild the Material table from scratch.  Continue?", Answer::Yes);
    Click(editor, "btnImport");
    EXPECT_EQ(TextOf(editor, "lblTask"), "1 items added to new table");
    // After a rebuild the button stays off until the panel is opened anew, so the same file cannot
    // be run through twice, and the other button now reads Exit.
    EXPECT_FALSE(CanUse(editor, "btnImport"));
    EXPECT_EQ(TextOf(editor, "btnAbort"), "Exit");
    // The table holds just the one fitting of the source: a rebuild replaces what was there and
    // does not add to it.
    EXPECT_EQ(fittings(), 1);
    EXPECT_EQ(context.settings.ReadString("HTJSettings", "ImportMDBDir", {}), folder.Path("Sources\\"));
    Click(editor, "btnDone");
    prompts.Verify();
}

// A double click on a file imports it as the button does; a rebuild that cannot be written is told and changes nothing.
TEST_F(HtjEditWindowTest, ADoubleClickedFileIsImportedAndAFailedRebuildLeavesTheTable) {
    WriteSourceOfOneFitting();
    const QStringList before = DumpOf(path(), "Abbr");
    QWidget& editor = Open();
    ClickAt(Find(editor, "lblInfo"), {4, 4});
    int told = 0;
    {
        // The writes fail from the first one on, so the fault strikes after the user has agreed
        // but before anything is done. The old table has to survive that.
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
        prompts.Expect("This will rebuild the Material table from scratch.  Continue?", Answer::Yes);
        DoubleClickItem(editor, "lbxSourceFiles", "fiGood.mdb");
        Settle();
    }
    EXPECT_EQ(told, 1);
    // The count is shown only after the rebuild has been written, so a failed one leaves the label
    // empty and the button ready for another try.
    EXPECT_EQ(TextOf(editor, "lblTask"), "");
    EXPECT_TRUE(CanUse(editor, "btnImport")) << "nothing was rebuilt";
    EXPECT_EQ(DumpOf(path(), "Abbr"), before);
    prompts.Expect("This will rebuild the Material table from scratch.  Continue?", Answer::Yes);
    // The faults ended with the block, so the same file now goes through in the same window,
    // without reopening the panel.
    DoubleClickItem(editor, "lbxSourceFiles", "fiGood.mdb");
    EXPECT_EQ(TextOf(editor, "lblTask"), "1 items added to new table");
    DoubleClickItem(editor, "lbxSourceFiles", "fiGood.mdb");  // Import is disabled now, and so is this
    Click(editor, "btnDone");
    prompts.Verify();
    EXPECT_EQ(Connection(path(), OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM Abbr").ToInt(), 1);
}

// An import waits for the row being typed: when the file refuses it, nothing is asked and nothing rebuilt.
TEST_F(HtjEditWindowTest, AnImportAfterAnEditTheFileRefusesRebuildsNothing) {
    WriteSourceOfOneFitting();
    Connection(path()).ExecuteNative("ALTER TABLE Abbr ADD COLUMN Refuse INTEGER CHECK (Class <> 'ZZ')");
    const QStringList before = DumpOf(path(), "Abbr");
    QWidget& editor = Open();
    Grid& fittings = Find<Grid>(editor, "grdMaterial");
    ClickCell(fittings, fittings.Level().Data()->Current().Get("ID"), "Class");
    // Not confirmed with Enter, so the row is still waiting when Import is clicked, and the import
    // runs into the refusal before it asks anything.
    Type("ZZ");
    ClickAt(Find(editor, "lblInfo"), {4, 4});
    ClickItem(editor, "lbxSourceFiles", "fiGood.mdb");
    int told = 0;
    {
        const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
        Click(editor, "btnImport");
        Settle();
    }
    EXPECT_EQ(told, 1);
    // If the question came first, the user could agree to a rebuild that then stops at the refused
    // row.
    EXPECT_TRUE(prompts.shown.empty()) << "no rebuild question";
    EXPECT_EQ(DumpOf(path(), "Abbr"), before);
}

// HydraList's own files are Access files: one of another layout is refused as a broken one is, and changes nothing.
TEST_F(HtjEditWindowTest, AnAccessFileWithoutTheFittingTableIsRefusedAndChangesNothing) {
    // The sample files come from a folder named by the environment. Where it is not set the test
    // is skipped and does not fail.
    const QString samples = qEnvironmentVariable("KORVEL_ACCESS_SAMPLES");
    if (samples.isEmpty())
        GTEST_SKIP() << "no Access samples";
    folder.Write("Sources\\fiOther.mdb", ReadFileBytes(samples + "/jet4-three-tables.mdb"));
    context.settings.WriteString("HTJSettings", "ImportMDBDir", folder.Path("Sources\\"));
    const QByteArray before = ReadFileBytes(path());
    QWidget& editor = Open();
    ClickAt(Find(editor, "lblInfo"), {4, 4});
    ClickItem(editor, "lbxSourceFiles", "fiOther.mdb");
    prompts.Expect("\"FitTable\" not found or incorrect structure.");
    Click(editor, "btnImport");
    EXPECT_TRUE(CanUse(editor, "btnImport"));
    Click(editor, "btnDone");
    // The bytes are compared after Done, so even an editor that only opened and closed the file
    // without a change must not have written to it.
    EXPECT_EQ(ReadFileBytes(path()), before);
    prompts.Verify();
}

// Fitting and assembly files as HydraList writes them: gaps, blanks around texts, a row twice, a class of its own.
TEST_F(HtjEditWindowTest, MergingIntoTheMasterCountsWhatItAddsAndFindsAndASecondMergeAddsNothing) {
    context.roles.adminMode = true;
    // The shop's usual finish is given to each fitting that the merge adds. It is set to a known
    // value so that it can be seen in the new rows.
    db.Defaults().listDefFinish = "Galv";
    folder.Write("Sources\\Readme.txt", "");
    CreateDatabase(folder.Path("Sources\\fiAll.mdb"));
    CreateDatabase(folder.Path("Sources\\ASAll.mdb"));
    Connection(folder.Path("Sources\\fiAll.mdb"))
        .ExecuteScript(
            "CREATE TABLE FitTable (Class TEXT, PN TEXT, Nomenclature TEXT);"
            "INSERT INTO FitTable VALUES ('ELL', NULL, '45');"            // the master's row
            "INSERT INTO FitTable VALUES ('ELL', 'E-9', '90 SHORT');"     // another part than the master's
            "INSERT INTO FitTable VALUES ('ELL', 'E-9', '90 SHORT');"     // and again
            "INSERT INTO FitTable VALUES ('NEWCL', 'N-1', 'ODD 1-1/4');"  // a class of its own
            "INSERT INTO FitTable VALUES ('TEE', 'T-2', NULL);"           // nothing to add
            "INSERT INTO FitTable VALUES (NULL, NULL, 'NO FITTING');"     // no class and no part number
            "INSERT INTO FitTable VALUES ('  GELL ', ' ', ' 90 ');");     // the master's, with blanks around
    Connection(folder.Path("Sources\\ASAll.mdb"))
        .ExecuteScript(
            "CREATE TABLE NameTable (assmnumber TEXT, name TEXT, hanger TEXT);"
            "INSERT INTO NameTable VALUES ('1', 'Ring hanger', 'Y');"
            "INSERT INTO NameTable VALUES ('7', 'Trapeze', 'Y');"
            "INSERT INTO NameTable VALUES ('7', 'Trapeze', 'Y');"
            "INSERT INTO NameTable VALUES ('8', NULL, 'Y');"
            "INSERT INTO NameTable VALUES ('', 'Nameless', 'Y');"
            "INSERT INTO NameTable VALUES ('9', 'Rod only', 'N');");
    context.settings.WriteString("HTJSettings", "ImportMDBDir", folder.Path("Sources\\"));
    const QString master = context.folders.dataFolder + "HTJMaster.mdb";
    const auto count = [&](const char* table) {
        return Connection(master, OpenMode::ReadOnly).Scalar(QString("SELECT COUNT(*) FROM ") + table).ToInt();
    };
    // Both counts are taken before the merge. The expected totals are built on them, so the test
    // does not depend on how many rows the master has.
    const int fittings = count("Abbr"), hangers = count("Hanger");
    prompts.Expect("Be aware that this is an Admin feature only.");
    QStringList results;
    const WhenModal editor("frmHTJedit", [&](QWidget& window) {
        for (const char* page : {"mnuMaterial", "mnuHanger"}) {
            // The editor opens at the material, and the entry of the page on show cannot be
            // clicked, so only the hanger page has to be chosen.
            if (page != QString("mnuMaterial"))
                Click(window, page);
            ClickAt(Find(window, "lblInfo"), {4, 4});
            ClickItem(window, "lbxSourceFiles", page == QString("mnuMaterial") ? "fiAll.mdb" : "ASAll.mdb");
            // The button stays usable after a merge, unlike after a rebuild, so the same file can
            // be merged again at once. No question is asked either, as nothing is thrown away.
            for (int merge = 0; merge < 2; ++merge) {
                Click(window, "btnImport");
                results << TextOf(window, "lblTask");
            }
            Click(window, "btnAbort");
        }
        Click(window, "btnDone");
    });
    context.windows.Open(EditHtjMaster{});
    // Of the seven fittings the one without a nomenclature is passed over. ELL 45, the second ELL
    // 90 SHORT and GELL 90 are found; ELL 90 SHORT, NEWCL and NO FITTING are added. The six
    // assemblies give 2 added and 2 found, so two of them are not counted.
    EXPECT_THAT(results, testing::ElementsAre(QString("3 Added, 3 Duplicates out of %1 Total").arg(fittings + 3),
                                              // NO FITTING is found too, but its key is its description
                                              QString("0 Added, 5 Duplicates out of %1 Total").arg(fittings + 3),
                                              QString("2 Added, 2 Duplicates out of %1 Total").arg(hangers + 2),
                                              QString("0 Added, 4 Duplicates out of %1 Total").arg(hangers + 2)));
    Connection file(master, OpenMode::ReadOnly);
    // The number of old rows serves here as the last old ID, which holds as long as the master's
    // IDs run from 1 without a gap. The rows are listed in the order they were added.
    EXPECT_EQ(file.Scalar("SELECT GROUP_CONCAT(HLFabbr || '|' || IFNULL(PartMask, '') || '|' || Finish, ';') FROM "
                          "(SELECT * FROM Abbr ORDER BY ID) WHERE ID > ?",
                          {fittings})
                  .ToText(),
              "NO FITTING||Galv;ELL   90 SHORT|E-9|Galv;NEWCL ODD 1-1/4|N-1|Galv");
    // The source had blanks around class and nomenclature. They are ignored in the comparison, so
    // the master still has the one row.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Abbr WHERE Class = 'GELL' AND Nomenclature = '90'").ToInt(), 1);
    prompts.Verify();
}

// What the user gives a loose part and a pipe type here is what the next HLF import of the project takes.
TEST_F(HtjEditWindowTest, ALoosePartAndAPipeTypeAddedHereAreWhatTheNextImportTakes) {
    QWidget& editor = Open();
    Click(editor, "mnuPipe");
    Click(editor, "btnAddPipe");
    // The row is left unfinished, and going to the next page has to save it. Otherwise the import
    // below would not know the pipe type.
    Type("Dyna thread{Tab}dyna{Tab}PD1021{Tab}");
    Click(editor, "mnuMiscMatl");
    Click(editor, "btnAddMiscMatl");
    Type("Sign{Tab}xyz9{Tab}vball{Tab}2{Enter}");
    Click(editor, "btnDone");
    Settle();
    // The editor must be gone before the conversion, so that the import reads a file in which both
    // rows have been saved.
    ASSERT_FALSE(OpenEditor());

    context.roles.adminMode = true;
    CopyFileSafely(ShippedFolder() + "examples\\Sample.HLF", folder.Path("Sample.HLF"));
    PromptingHost host{context, {}};
    // The source is named without its extension here, while the tests of the viewer give it in
    // full; the conversion takes both.
    const ConvertRequest request{.type = SourceType::Hlf,
                                 .jobFolder = folder.Path(),
                                 .jobName = "CLINIC",
                                 .sourceFolder = folder.Path(),
                                 .sourceName = "Sample"};
    prompts.Allow("");
    ASSERT_TRUE(ConvertToJob(db, request, host, {.reader = HlfImport}).done);
    Connection job(folder.Path("CLINIC.job"), OpenMode::ReadOnly);
    QStringList valves;
    for (const Row& line : job.Query("SELECT * FROM Line WHERE Label = 'VALVES' ORDER BY SortOrder, ID"))
        valves << line.Get("Qty").ToText() + " " + line.Trimmed("Abbr") + " " + line.Trimmed("Size1");
    // The part was typed as vball in size 2 under the number xyz9, and the import finds it under
    // XYZ9: one VBALL of size 2 among the valves.
    EXPECT_THAT(valves, testing::Contains("1 VBALL 2"));
    EXPECT_FALSE(valves.join('|').contains("?XYZ9")) << valves.join('|').toStdString();
    // The job alone would not tell whether something was passed over, so the error file is
    // searched for the part and for the pipe type as well.
    const QString errors = folder.Read("CLINIC_Errors.txt");
    EXPECT_FALSE(errors.contains("Could not convert PN XYZ9")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Pipe type DYNA is not in the HTJ file")) << errors.toStdString();
    EXPECT_GT(job.Scalar("SELECT COUNT(*) FROM PipeGroup WHERE PipeCode = 'PD1021'").ToInt(), 0);
}

}  // namespace
}  // namespace korvel
