/*
 * Drives the exchange of Spanish texts through xls workbooks from both ends: windows and direct
 * calls export and import, and a workbook made outside the program plays the translator. Two
 * tables take part: the terms in DictTrans, where a row must agree in ID and English, and the
 * family descriptions in Abbr, found by their Abbr. The fixture fills DictTrans with three known
 * rows, and the tests compare the database, the workbook as an outside reader sees it, and the
 * reports in the user data folder. Prompts are queued before the action that raises them, since
 * the answer must be waiting when the prompt appears.
 */
#include "catalogue/material/spanish_exchange.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>

#include "catalogue/ui/dictionary_window.h"
#include "catalogue/ui/material_window.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/requests/catalogue_windows.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "core/xls_mod.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/texts.h"
#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/text_file.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

/// A sheet as a translator gives it back, made by LibreOffice from its own flat file.
QString TranslatedWorkbook(const ScratchFolder& folder, const QString& name, const std::vector<QStringList>& rows) {
    // An empty string becomes a cell without a value instead of a cell holding empty text, so a
    // row of empty strings is a true gap in the sheet. Other text is escaped, since a bare & or <
    // would break the XML.
    QString table;
    for (const QStringList& row : rows) {
        table += "<table:table-row>";
        for (const QString& cell : row)
            table += cell.isEmpty() ? "<table:table-cell/>"
                                    : "<table:table-cell office:value-type=\"string\"><text:p>" + cell.toHtmlEscaped() +
                                          "</text:p></table:table-cell>";
        table += "</table:table-row>\n";
    }
    const QString fods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet><table:table table:name="Sheet1">
)" + table + R"(</table:table></office:spreadsheet></office:body></office:document>
)";
    // The flat file goes out as UTF-8, matching its XML declaration, so accents such as the á in
    // "ángulo" reach the converter intact. The result lands in a subfolder of its own.
    return ConvertWithLibreOffice(folder.Write(name + ".fods", fods.toUtf8()), "xls", folder.Local("translated"));
}

// Fixture for both kinds of exchange. It works on the shop's own material database and reads
// results back by SQL, past the windows under test.
class SpanishExchangeTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        // The three terms cover the starting states an import can meet: Weld has a Spanish text,
        // Thread has an empty one and a reference, and Cut has no value at all. They go in out of
        // alphabetical order, so an export sorted by English can be told from one in the order of
        // entry.
        EditCatalogue(R"(
            DELETE FROM DictTrans;
            INSERT INTO DictTrans (English, Spanish) VALUES ('Weld', 'Soldar');
            INSERT INTO DictTrans (English, Spanish, Reference) VALUES ('Thread', '', 'Fab Report');
            INSERT INTO DictTrans (English) VALUES ('Cut'))");
        ProvideCatalogueWindows(db);
    }

    /// Starts a workbook at `path` with `header` over its columns and `first` as its first row; the caller fills and
    /// saves it.
    void StartSheet(const QString& path, const QStringList& header, const QStringList& first) {
        // This is the workbook object of the shared context, so one sheet is built at a time, and
        // the caller closes it once it is saved.
        TXLSmod& xls = context.xls;
        // A failed ASSERT returns from this helper alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_TRUE(xls.NewWorkbook(path));
        for (int column = 0; column < header.size(); ++column)
            xls.SetCellValue(0, column, kXLSText, header[column]);
        for (int column = 0; column < first.size(); ++column)
            xls.SetCellValue(1, column, kXLSText, first[column]);
    }

    // IDs are looked up because the database assigns them on insert. The text form suits both the
    // string cells of a made workbook and the cells read back from an exported one.
    QString Id(const char* english) {
        return file.Scalar("SELECT ID FROM DictTrans WHERE English = ?", {english}).ToText();
    }
    // A missing value and an empty one both compare equal to "" here, so Cut, which starts without
    // a value, can be checked like the others.
    QString SpanishOf(const char* english) {
        return file.Scalar("SELECT Spanish FROM DictTrans WHERE English = ?", {english}).ToText();
    }

    // Opens the dictionary as a request to the window directory and then looks for it among the
    // top-level widgets, because the request hands back no window here. It throws instead of using
    // ASSERT, which needs a function returning void.
    TfrmDictionary& OpenDictionary() {
        context.windows.Open(EditLanguageDictionary{});
        Settle();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // A window that was closed may still exist as a hidden widget, so visibility is
            // checked as well as type.
            if (auto* window = dynamic_cast<TfrmDictionary*>(widget); window && window->isVisible()) {
                ShowActive(*window);
                return *window;
            }
        }
        throw std::runtime_error("The dictionary is not shown");
    }

    Connection& file = *db.Files().matl;
};

// Follows one workbook through a full round: export, import unchanged, then import of a translated
// copy with one good addition, one good change, one spoilt row and one row after a gap.
TEST_F(SpanishExchangeTest, TheTermsGoOutToATranslatorAndComeBackWithTheirAccentsAndAReportOfTheSpoiltRow) {
    TfrmDictionary& window = OpenDictionary();
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "frmDictionary");
    prompts.Expect("Sort by English Description order?", Answer::Yes).Expect("File created", Answer::Ok);
    Click(window, "btnExportLanguage");
    const QString exported = SpanishWorkbookName(db, SpanishTable::Terms);
    const QJsonObject book = ReadOutside(exported);
    const auto text = [&book](int row, int column) { return OutsideCell(book, 0, row, column)["value"].toString(); };
    EXPECT_EQ(book["format"].toString(), "xls");
    EXPECT_EQ(QStringList({text(0, 0), text(0, 1), text(0, 2), text(0, 3)}),
              QStringList({"ID", "English", "Spanish", "Do not modify columns A or B"}));
    EXPECT_TRUE(OutsideCell(book, 0, 0, 2)["bold"].toBool());
    EXPECT_FALSE(OutsideCell(book, 0, 0, 3)["bold"].toBool());
    // Sheet row 0 is the header, so the terms start at row 1. Sorted by English they are Cut,
    // Thread, Weld, the reverse of the order SetUp inserted them in.
    EXPECT_EQ(QStringList({text(1, 1), text(2, 1), text(3, 1)}), QStringList({"Cut", "Thread", "Weld"}));
    EXPECT_EQ(text(1, 0), Id("Cut"));
    EXPECT_EQ(text(3, 2), "Soldar");
    EXPECT_EQ(book["sheets"][0]["frozen"].toArray()[0].toInt(), 1);

    // Read back as it went out: nothing changes, and no report is left.
    prompts.ExpectFile("Open", exported).Expect("Import finished").Expect("No data was changed.");
    Click(window, "btnImportLanguage");
    // Checked before the second import, which does leave both files. Afterwards their absence
    // could no longer be shown.
    EXPECT_FALSE(FileExists(context.folders.userDataFolder + "Spanish_Changes.txt"));
    EXPECT_FALSE(FileExists(context.folders.userDataFolder + "Spanish_Error.log"));

    // Counting the header as row 1, row 2 adds a text to Cut, row 3 has Thread's ID but the
    // altered English "Threads", and row 4 changes Weld. Row 5 is empty and ends the reading, so
    // row 6 is not taken although its ID and English agree with the table.
    const QString translated = TranslatedWorkbook(folder, "Terms",
                                                  {{"ID", "English", "Spanish"},
                                                   {Id("Cut"), "Cut", "Cortar a medida"},
                                                   {Id("Thread"), "Threads", "Roscar"},
                                                   {Id("Weld"), "Weld", "Soldadura en ángulo"},
                                                   {"", "", ""},
                                                   {Id("Thread"), "Thread", "ignored after the gap"}});
    // Nothing on this desktop shows a log: its name is told instead.
    launcher.status = LaunchStatus::NoAssociation;
    prompts.ExpectFile("Open", translated)
        .Expect("Import finished")
        .Expect("Some data did not match the Dictionary table.", Answer::Yes)
        .Expect("File: \r\n" + LocalPath(context.folders.userDataFolder + "Spanish_Error.log") + "\r\nhas been created")
        .Expect("A report of changes is available.", Answer::No);
    Click(window, "btnImportLanguage");
    EXPECT_EQ(SpanishOf("Cut"), "Cortar a medida");
    EXPECT_EQ(SpanishOf("Weld"), "Soldadura en ángulo");
    EXPECT_EQ(SpanishOf("Thread"), "") << "the spoilt row is skipped, and so is the row after the gap";
    const QString errors = context.folders.userDataFolder + "Spanish_Error.log";
    // The first two lines of the log are left out of the comparison. The row number counts from 1
    // with the header included, as a spreadsheet shows it: "Threads" stands at index 2 and is
    // reported as row 3.
    EXPECT_EQ(ReadLines(errors).mid(2), QStringList({"Row:3 not included for: Threads, Roscar"}));
    // The log was handed to the launcher first. The prompt with its name is what follows when the
    // launcher finds no program for it.
    EXPECT_TRUE(launcher.opened.contains(errors));
    // The wording depends on what was stored before: Cut had no Spanish and is reported as "Add",
    // while Weld had "Soldar" and is reported as "Change" with the old text. The skipped rows do
    // not appear.
    EXPECT_EQ(ReadLines(context.folders.userDataFolder + "Spanish_Changes.txt").mid(2),
              QStringList({"Add Spanish definition for \"Cut\" of \"Cortar a medida\"",
                           "Change Spanish definition for \"Weld\" to \"Soldadura en ángulo\" from Matl.mdb "
                           "definition of \"Soldar\""}));
    window.close();
    Settle();
}

// The text is typed without Enter, so it is still in the cell's editor when the menu is chosen.
// The export has to store it first, or the workbook would carry the old empty text.
TEST_F(SpanishExchangeTest, TheMenuExportsTheTermBeingTypedAndImportsAsTheButtonDoes) {
    TfrmDictionary& window = OpenDictionary();
    ClickCell(Find<Grid>(window, "grdDict"), Id("Thread"), "colDictSpanish");
    Type("Roscar");
    prompts.Expect("Sort by English Description order?", Answer::Yes).Expect("File created", Answer::Ok);
    Choose(window, "mnuPopUpExport");
    EXPECT_EQ(SpanishOf("Thread"), "Roscar") << "stored first";
    const QString exported = SpanishWorkbookName(db, SpanishTable::Terms);
    const QJsonObject book = ReadOutside(exported);
    // Row 2 is Thread, the second of Cut, Thread, Weld.
    EXPECT_EQ(OutsideCell(book, 0, 2, 1)["value"].toString(), "Thread");
    EXPECT_EQ(OutsideCell(book, 0, 2, 2)["value"].toString(), "Roscar");

    // The workbook already holds the text just stored, so reading it back finds nothing to change.
    prompts.ExpectFile("Open", exported).Expect("Import finished").Expect("No data was changed.");
    Choose(window, "mnuPopUpImport");
    EXPECT_EQ(SpanishOf("Thread"), "Roscar");
    window.close();
    Settle();
}

// Typing letters in the English column moves the current row instead of editing the cell. The
// lower-case "we" reaches "Weld", so a beginning is enough and case does not matter.
TEST_F(SpanishExchangeTest, ATermIsFoundByTypingItsEnglish) {
    TfrmDictionary& window = OpenDictionary();
    ClickCell(window.Terms(), file.Scalar("SELECT ID FROM DictTrans WHERE English = 'Cut'"), "colDictEnglish");
    Type("we");
    EXPECT_EQ(window.Rows().Current().Trimmed("English"), "Weld");
}

// A term whose English is NULL must not be mistaken for the new row. If it were, the typed text
// would land on it and "nada" would be lost.
TEST_F(SpanishExchangeTest, ANewTermIsTheRowTypedIntoEvenBehindATermWithoutEnglish) {
    EditCatalogue("INSERT INTO DictTrans (English, Spanish) VALUES (NULL, 'nada')");
    context.flags.developerMode = true;
    TfrmDictionary& window = OpenDictionary();
    // The cursor is put on Thread because it is the one term with a reference, which the added row
    // is expected to take over.
    ClickCell(window.Terms(), file.Scalar("SELECT ID FROM DictTrans WHERE English = 'Thread'"), "colDictEnglish");
    Choose(window, "mnuPopUpAdd");
    // F2 opens the cell and Ctrl+A selects the text a new row starts with, so "Hanger" replaces it
    // instead of being appended. Tab moves on to the Spanish column.
    Type("{F2}{Ctrl+A}Hanger{Tab}Colgador{Enter}");
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT Spanish FROM DictTrans WHERE English IS NULL").ToText(), "nada");
    const Row added = file.Query("SELECT * FROM DictTrans WHERE English = 'Hanger'").at(0);
    EXPECT_EQ(added.Trimmed("Spanish"), "Colgador");
    EXPECT_EQ(added.Trimmed("Reference"), "Fab Report") << "the reference of the row it was added on";
}

// Unlike a term, a family is found by its Abbr alone: a differing English is noted in the report,
// but the Spanish text is still stored.
TEST_F(SpanishExchangeTest, FromTheMainWindowAFamilysTextIsCutToFiftyAndStoredThoughItsEnglishChanged) {
    // Emptied so that the import counts as an addition; with a text in place the report would not
    // say "Add".
    EditCatalogue("UPDATE Abbr SET Desc_Spanish = '' WHERE Abbr = 'WPT'");
    // The first question chooses the direction: No leads to the export, and Yes, further down, to
    // the import.
    prompts.Expect("Import/Export Language File via XLS", Answer::No)
        .Expect("Export an Abbr Description XLS file?", Answer::Yes)
        .Expect("Sort by Abbr order?", Answer::Yes)
        .Expect("File created");
    context.windows.Open(ExchangeLanguageFiles{});
    const QString exported = SpanishWorkbookName(db, SpanishTable::AbbrDescriptions);
    const QJsonObject book = ReadOutside(exported);
    EXPECT_EQ(OutsideCell(book, 0, 0, 0)["value"].toString(), "Abbr");
    EXPECT_DOUBLE_EQ(book["sheets"][0]["widths"]["1"].toDouble(), 50);

    // The phrase is 49 characters long with its closing blank, and eleven x's fill it up to 60.
    // The cut at 50 therefore ends in a single x, which shows the exact place of the cut and
    // leaves no trailing blank that trimming could hide.
    const QString sixty = QString("Soldadura de placa cortada con plasma y punteada ").leftJustified(60, 'x');
    const QString translated = TranslatedWorkbook(
        folder, context.program.appTitle + "MatlDescriptions_Spanish",
        {{"Abbr", "English", "Spanish"}, {"WPT", "Plasma Cut Outlet", sixty}, {"NOSUCH", "Nothing", "Nada"}});
    prompts.Expect("Import/Export Language File via XLS", Answer::Yes)
        .ExpectFile("Open", translated)
        .Expect("Import finished")
        .Expect("did not match the Abbr table", Answer::No)
        .Expect("A report of changes is available.", Answer::No);
    context.windows.Open(ExchangeLanguageFiles{});
    EXPECT_EQ(file.Scalar("SELECT Desc_Spanish FROM Abbr WHERE Abbr = 'WPT'").ToText(), sixty.left(50));
    const QStringList changes = ReadLines(context.folders.userDataFolder + "Desc_Spanish_Changes.txt").mid(2);
    // The one stored family gives three lines, in this order: the differing English, the cut, and
    // the addition. The unknown family goes to the error log instead, so it adds no line here.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_TRUE(changes[0].startsWith("Description for Abbr \"WPT\" of \"Plasma Cut Outlet\" did not match Matl.mdb"));
    EXPECT_EQ(changes[1], "Spanish definition for Abbr \"WPT\"  of \"\" is longer than 50 characters: TRUNCATING");
    EXPECT_EQ(changes[2], "Add Spanish definition for Abbr \"WPT\" of \"" + sixty.left(50) + "\"");
    EXPECT_EQ(ReadLines(context.folders.userDataFolder + "Desc_Spanish_Error.log").mid(2),
              QStringList({"Row:3  NOSUCH, Nothing, Nada"}));
}

// Here a long text is kept whole and flagged, whereas the import from a workbook cuts it to 50
// characters.
TEST_F(SpanishExchangeTest, TheMaterialWindowsSpanishViewMarksAMissingTextAndALongOne) {
    context.windows.Open(EditMaterialCatalogue{});
    Settle();
    TfrmMatl* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<TfrmMatl*>(widget); found && found->isVisible())
            window = found;
    ASSERT_TRUE(window);
    ShowActive(*window);
    EXPECT_FALSE(CanSee(*window, "btnExportLanguage"));
    Click(*window, "chkShowSpanish");
    EXPECT_TRUE(CanSee(*window, "btnExportLanguage"));
    Grid& abbrs = window->GridOf(MatlGrid::Abbr);
    // The Spanish view swaps columns: the part number column gives way to the Spanish description,
    // and comes back when the box is cleared.
    EXPECT_FALSE(abbrs.Level().Column("colAbbrPN").visible);
    EXPECT_TRUE(abbrs.Level().Column("colAbbrDescSpanish").visible);
    const int wpt = file.Scalar("SELECT ID FROM Abbr WHERE Abbr = 'WPT'").ToInt();
    EditCatalogue("UPDATE Abbr SET Desc_Spanish = '' WHERE Abbr = 'WPT'");
    // The text was emptied by SQL behind the window's back, so its row set must read this row
    // again before the grid can colour the cell as missing.
    window->RowsOf(MatlGrid::Abbr).Reread("SELECT * FROM Abbr WHERE ID = ?", {wpt});
    ClickCell(abbrs, wpt, "colAbbrDescSpanish");
    Settle();
    EXPECT_EQ(StyleOf(abbrs, wpt, "colAbbrDescSpanish").background, QColor(255, 0, 0));
    // The blanks on both sides are trimmed before storing, which leaves the 99 letters. As 99 is
    // more than 50, Desc_Spanish50 is set as well.
    Type("  " + QString(99, 'a') + "  {Enter}");
    Settle();
    EXPECT_EQ(file.Scalar("SELECT Desc_Spanish FROM Abbr WHERE ID = ?", {wpt}).ToText(), QString(99, 'a'));
    EXPECT_TRUE(file.Scalar("SELECT Desc_Spanish50 FROM Abbr WHERE ID = ?", {wpt}).ToBool());
    EXPECT_TRUE(IsWholeAndReadable(*window));
    Screenshot(*window, "frmMatlSpanish");
    Click(*window, "chkShowSpanish");
    EXPECT_TRUE(abbrs.Level().Column("colAbbrPN").visible);
    window->close();
    Settle();
}

// Both terms belong to one import, so a write that fails part way must not leave one changed and
// the other not.
TEST_F(SpanishExchangeTest, AFailedWriteStoresNoneOfTheTexts) {
    const QString translated = TranslatedWorkbook(
        folder, "Terms",
        {{"ID", "English", "Spanish"}, {Id("Cut"), "Cut", "Cortar"}, {Id("Weld"), "Weld", "Soldadura"}});
    // Allowed instead of expected, since which prompts appear depends on the write at which a run
    // fails.
    prompts.Allow("Import finished")
        .Allow("No data was changed.")
        .Allow("Some data", Answer::No)
        .Allow("A report of changes", Answer::No);
    const int writes =
        FailEachWrite({.prepare =
                           [&] {
                               // Each run starts from the same two texts, so the check can tell an
                               // untouched table from a changed one.
                               file.Execute("UPDATE DictTrans SET Spanish = '' WHERE English = 'Cut'");
                               file.Execute("UPDATE DictTrans SET Spanish = 'Soldar' WHERE English = 'Weld'");
                           },
                       .run = [&] { ImportSpanishFromXls(db, SpanishTable::Terms, translated); },
                       .check =
                           [&] {
                               // Either neither text is new or both are. Cut as "Cortar" beside
                               // Weld as "Soldar" would be half an import and fails.
                               const bool none = SpanishOf("Cut").isEmpty() && SpanishOf("Weld") == "Soldar";
                               const bool all = SpanishOf("Cut") == "Cortar" && SpanishOf("Weld") == "Soldadura";
                               EXPECT_TRUE(none || all) << SpanishOf("Cut").toStdString();
                           }});
    // Guards against a run that passes because hardly any write was tried. The line after it shows
    // that the import succeeds once no write fails.
    EXPECT_GT(writes, 2);
    EXPECT_EQ(SpanishOf("Weld"), "Soldadura");
}

// The data row has the right ID and English, so the heading "Key" in place of "ID" is what gets
// the sheet refused.
TEST_F(SpanishExchangeTest, AWorkbookOfAnotherShapeIsRefusedAndChangesNothing) {
    const QString other = TranslatedWorkbook(folder, "Other", {{"Key", "English", "Spanish"}, {Id("Cut"), "Cut", "X"}});
    prompts.Expect("does not appear to be of the correct format.");
    EXPECT_FALSE(ImportSpanishFromXls(db, SpanishTable::Terms, other).imported);
    EXPECT_EQ(SpanishOf("Cut"), "");
}

// One file has no bytes and the other is comma-separated text under an xls name. Both fail at
// reading, before a change report is begun, so no report file may appear.
TEST_F(SpanishExchangeTest, AnEmptyOrForeignFileIsNotReadAndChangesNothing) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("ID,English,Spanish\r\n1,Cut,Cortar\r\n")}) {
        const QString broken = folder.Write("Broken.xls", bytes);
        prompts.Expect("Problem reading: ");
        EXPECT_FALSE(ImportSpanishFromXls(db, SpanishTable::Terms, broken).imported);
        EXPECT_EQ(SpanishOf("Cut"), "");
        EXPECT_FALSE(FileExists(context.folders.userDataFolder + "Spanish_Changes.txt"));
    }
}

TEST_F(SpanishExchangeTest, AnExportThatCannotBeWrittenIsReported) {
    const QString path = SpanishWorkbookName(db, SpanishTable::Terms);
    ASSERT_TRUE(QDir().mkpath(LocalPath(path)));  // a folder where the workbook should go
    prompts.Expect("Sort by English Description order?", Answer::No).Expect("Problem writing: ");
    EXPECT_FALSE(ExportSpanishToXls(db, SpanishTable::Terms));
}

// Rows 0 to 65535 are all an xls sheet can hold. With the last one filled, no empty row marks the
// end of the terms, and the whole sheet is refused, including its valid first row for Cut.
TEST_F(SpanishExchangeTest, ATermsSheetFullToItsLastRowIsRefusedAndItsChangeReportClaimsNoChange) {
    TXLSmod& xls = context.xls;
    const QString full = folder.Local("Full.xls");
    ASSERT_NO_FATAL_FAILURE(StartSheet(full, {"ID", "English", "Spanish"}, {Id("Cut"), "Cut", "Cortar"}));
    for (int row = 2; row < 65536; ++row) {
        // Row 2 gets the key 100002 and row 65535 gets 165535, far from the IDs of the three
        // terms.
        xls.SetCellValue(row, 0, kXLSText, QString::number(100000 + row));
        xls.SetCellValue(row, 1, kXLSText, "Nothing");
    }
    ASSERT_TRUE(xls.SaveWorkbook());
    // Closed before the import opens the same file by its path.
    xls.CloseWorkbooks();
    prompts.Expect("does not appear to be of the correct format.");
    EXPECT_FALSE(ImportSpanishFromXls(db, SpanishTable::Terms, full).imported);
    EXPECT_EQ(SpanishOf("Cut"), "");
    // The report file exists here, unlike after an unreadable file, but it has nothing after its
    // first two lines: the change to Cut must not be claimed when it was not stored.
    EXPECT_EQ(ReadLines(context.folders.userDataFolder + "Spanish_Changes.txt").mid(2), QStringList())
        << "nothing was stored";
}

TEST_F(SpanishExchangeTest, ATermIsDeletedOnlyWhenTheDeveloperSaysYes) {
    context.flags.developerMode = true;
    TfrmDictionary& window = OpenDictionary();
    ClickCell(window.Terms(), file.Scalar("SELECT ID FROM DictTrans WHERE English = 'Thread'"), "colDictEnglish");
    // The same deletion is asked for twice. The answer No must leave the row, so that the second
    // question finds it still there.
    prompts.Expect("Are you sure you want to remove Code: \"Thread\" from the table?", Answer::No);
    Choose(window, "mnuPopUpDelete");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM DictTrans WHERE English = 'Thread'").ToInt(), 1);
    prompts.Expect("Are you sure you want to remove Code: \"Thread\" from the table?", Answer::Yes);
    Choose(window, "mnuPopUpDelete");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM DictTrans WHERE English = 'Thread'").ToInt(), 0);
    // Cut and Weld remain, so the deletion took one row and not its neighbours.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM DictTrans").ToInt(), 2);
}

TEST_F(SpanishExchangeTest, ATermTheDeveloperDeletesOrAddsIsWhatTheSpanishPrintoutsTranslateBy) {
    context.flags.developerMode = true;
    context.output.outputSpanish = true;
    // Translating once before the deletion matters: a word list kept from this first lookup would
    // still give "Soldar" at the end and fail the test.
    ASSERT_EQ(db.Words().Translate("Weld"), "Soldar");
    TfrmDictionary& window = OpenDictionary();
    ClickCell(window.Terms(), file.Scalar("SELECT ID FROM DictTrans WHERE English = 'Weld'"), "colDictEnglish");
    prompts.Expect("Are you sure you want to remove Code: \"Weld\" from the table?", Answer::Yes);
    Choose(window, "mnuPopUpDelete");
    Choose(window, "mnuPopUpAdd");
    window.close();
    Settle();
    // A word without an entry comes back as it went in.
    EXPECT_EQ(db.Words().Translate("Weld"), "Weld") << "the deleted term is gone";
    // The row was added without typing, so it still has its starting text, "NEW" with two leading
    // blanks.
    EXPECT_EQ(db.Tables().FindAll(cat::DictTrans::kTable, {cat::DictTrans::English}, {QString("  NEW")}).size(), 1u)
        << "the added term is read";
}

// The counterpart to the full terms sheet: families are read to the last row, a warning is shown,
// and what was read is stored.
TEST_F(SpanishExchangeTest, AFamilySheetFullToItsLastRowIsWarnedOfAndKeepsWhatItRead) {
    EditCatalogue("UPDATE Abbr SET Desc_Spanish = '' WHERE Abbr = 'WPT'");
    // Taken from the table so that the English agrees and no mismatch enters the report.
    const QString english = file.Scalar("SELECT [Desc] FROM Abbr WHERE Abbr = 'WPT'").ToText().trimmed();
    TXLSmod& xls = context.xls;
    const QString full = folder.Local("FullFamilies.xls");
    ASSERT_NO_FATAL_FAILURE(StartSheet(full, {"Abbr", "English", "Spanish"}, {"WPT", english, "Salida cortada"}));
    // The filler rows have a key but no texts, and no prompt about unmatched rows is queued for
    // them, unlike the NOSUCH row with texts in the earlier family test.
    for (int row = 2; row < 65536; ++row)
        xls.SetCellValue(row, 0, kXLSText, "NOSUCH");
    ASSERT_TRUE(xls.SaveWorkbook());
    xls.CloseWorkbooks();
    prompts.Expect("There were 65536 records in this file.\r\nThis is the maximim limit of an Excel file.")
        .Expect("Import finished")
        .Expect("A report of changes is available.", Answer::No);
    EXPECT_TRUE(ImportSpanishFromXls(db, SpanishTable::AbbrDescriptions, full).imported);
    EXPECT_EQ(file.Scalar("SELECT Desc_Spanish FROM Abbr WHERE Abbr = 'WPT'").ToText(), "Salida cortada");
}

}  // namespace
}  // namespace korvel
