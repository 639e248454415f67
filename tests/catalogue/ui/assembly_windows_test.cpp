/*
 * Drives the assembly template editor and the hangers window as a user would, with clicks, keys
 * and drags, and checks the Assembly table, the data as the listings read it and the published
 * version. Template rows share one numbering over the whole table, so an insert for one assembly
 * moves rows of others too. A change that listings must know of raises AdminVersion, once in a
 * session, and can be told by a main message. Settle follows an input so that queued work is done
 * before the checks; Template and Id then read what was stored.
 */
#include "catalogue/ui/assembly_windows.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "catalogue/ui/material_window.h"
#include "catalogue/ui/material_window_kit.h"
#include "core/colors.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/material_table.h"
#include "core/roles.h"
#include "core/ui/color_scheme.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "kit/test_services.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

/// Two assemblies, one a hanger, whose template rows are numbered across the table, and a component family.
class AssemblyTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        // The orders run 3 to 6 over both assemblies and then jump to 41, so a shift by one shows
        // as 42 and can't be mistaken for a renumbering without gaps.
        EditCatalogue(R"(
            DELETE FROM Assembly;
            INSERT INTO Abbr (Abbr, [Desc], Assembly, Hanger, SortOrder) VALUES ('HGRA', 'Clevis Hanger Set', True, True, 9001);
            INSERT INTO Abbr (Abbr, [Desc], Assembly, Hanger, SortOrder) VALUES ('HGRB', 'Ring Hanger Set', True, False, 9002);
            INSERT INTO Abbr (Abbr, [Desc], Assembly, SortOrder) VALUES ('CLVX', 'Clevis Part', False, 9003);
            INSERT INTO Assembly (MatlAbbr, Abbr, Qty, SortOrder) VALUES ('HGRA', 'CLVX', 1, 3);
            INSERT INTO Assembly (MatlAbbr, Abbr, Qty, SortOrder) VALUES ('HGRA', 'ROD', 1, 4);
            INSERT INTO Assembly (MatlAbbr, Abbr, Qty, SortOrder) VALUES ('HGRA', 'NUT', 2, 5);
            INSERT INTO Assembly (MatlAbbr, Abbr, Qty, SortOrder) VALUES ('HGRB', 'RING', 1, 6);
            INSERT INTO Assembly (MatlAbbr, Abbr, Qty, SortOrder) VALUES ('HGRB', 'ROD', 1, 41);
            INSERT INTO Matl (Abbr, ListNo, SortOrder, Assembly) VALUES ('HGRB', 'X-1', 9999, True);
            INSERT INTO Matl (Abbr, ListNo, SortOrder, Assembly) VALUES ('HGRB', 'X-2', 9999, True))");
        ProvideCatalogueWindows(db);
        startVersion = AdminVersion();
    }

    // Gives a template as code:order pairs in stored order; a row without a code shows as :5.
    QString Template(const char* owner) {
        QStringList rows;
        for (const Row& row :
             file.Query("SELECT Abbr, SortOrder FROM Assembly WHERE MatlAbbr = ? ORDER BY SortOrder, ID", {owner}))
            rows << row.Trimmed("Abbr") + ":" + row.Get("SortOrder").ToText();
        return rows.join(' ');
    }
    int Id(const QString& sql, const Params& params = {}) { return file.Scalar(sql, params).ToInt(); }
    int AdminVersion() { return Id("SELECT AdminVersion FROM System"); }

    TfrmMatl& OpenMaterial() { return OpenMaterialWindow(context); }
    // The hangers window, opened by the material window's button.
    TfrmHangerAdmin& OpenHangers(TfrmMatl& material) {
        Click(material, "btnHangers");
        Settle();
        TfrmHangerAdmin* hangers = material.HangersWindow();
        // Throws rather than asserts, since the fatal assertions of GoogleTest need a function
        // returning void and this one returns a reference.
        if (!hangers || !hangers->isVisible())
            throw std::runtime_error("The hangers window is not shown");
        ShowActive(*hangers);
        return *hangers;
    }

    Connection& file = *db.Files().matl;
    int startVersion = 0;
};

TEST_F(AssemblyTest, TheTemplateIsNumberedAcrossTheTableAndAnImportInterleaves) {
    TfrmAssembly editor(db, "HGRA");
    ShowActive(editor);
    EXPECT_TRUE(IsWholeAndReadable(editor));
    EXPECT_EQ(TextOf(editor, "lblAssembly"), "Assembly template for HGRA : Clevis Hanger Set");
    EXPECT_TRUE(TextOf(editor, "lblRodCutRule").startsWith("Rod Cut Rule: 120\" max length"));
    Grid& grid = editor.TemplateGrid();
    ClickCell(grid, Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'"), "Qty");
    Choose(editor, "mnuPopUpAssemblyInsertAfter");
    // ROD keeps 4, the blank row takes 5, and what stood at 5 or above goes up by one: NUT to 6,
    // RING to 7 and the other ROD from 41 to 42.
    EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 :5 NUT:6");
    EXPECT_EQ(Template("HGRB"), "RING:7 ROD:42") << "every row after it moved up";
    Click(editor, "btnAdd");
    EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 :5 NUT:6 :43") << "the table's highest plus one";

    const int blank = Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRA' AND SortOrder = 5");
    ClickCell(grid, blank, "AltAbbr");
    Type("CLVX{Enter}");
    Settle();
    EXPECT_FALSE(editor.DataChanged()) << "the alternate alone is not published";
    ClickCell(grid, blank, "Abbr");
    Type("CLVX{Enter}");
    Settle();
    // Posting stores the row; the description comes from the family CLVX and wasn't typed.
    ASSERT_TRUE(grid.Post());
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Assembly WHERE ID = ?", {blank}).ToText(), "Clevis Part");
    EXPECT_TRUE(editor.DataChanged());

    // The row to delete has no code, so the question names an empty one. It held the highest
    // order, and the remaining orders stay as they were.
    prompts.Expect("remove Code: \"\"", Answer::Yes);
    ClickCell(grid, Id("SELECT ID FROM Assembly WHERE SortOrder = 43"), "Qty");
    Choose(editor, "mnuPopUpAssemblyDelete");
    EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 CLVX:5 NUT:6");

    Click(editor, "btnImport");
    auto& list = Find<QComboBox>(editor, "cboAssemblyImport");
    EXPECT_EQ(list.findText("HGRA : Clevis Hanger Set"), -1) << "not itself";
    EXPECT_EQ(list.findText("CLVX : Clevis Part"), -1) << "only assemblies";
    const int ring = list.findText("HGRB : Ring Hanger Set");
    ASSERT_GE(ring, 0);
    list.hidePopup();
    list.setCurrentIndex(ring);
    // setCurrentIndex doesn't emit activated, which in Qt stands for a choice by the user, so the
    // signal is sent by hand.
    Q_EMIT list.activated(ring);
    Settle();
    // The imported rows are numbered from 1, not after the last one, so here they land ahead of
    // the four that keep 3 to 6.
    EXPECT_EQ(Template("HGRA"), "RING:1 ROD:2 CLVX:3 ROD:4 CLVX:5 NUT:6");
    Screenshot(editor, "frmAssembly");
    editor.close();
    Settle();
    // The editor made several changes, yet the version goes up by one.
    EXPECT_EQ(AdminVersion(), startVersion + 1);
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::MaterialChanged));
}

TEST_F(AssemblyTest, AComponentInsertedThatFailsAtAnyWriteLeavesEveryTemplateNumberedAsItWas) {
    TfrmAssembly editor(db, "HGRA");
    ShowActive(editor);
    Grid& grid = editor.TemplateGrid();
    QStringList errors;
    // Errors raised while the menu command runs go to this callback, not to the test; Scoped keeps
    // it in place until the test ends.
    const Scoped told(Application::Instance().onException,
                      [&](const std::exception& error) { errors << QString::fromUtf8(error.what()); });
    const int rod = Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'");
    // The prepare step selects ROD again before a run, so the insert has the same place each time;
    // check looks for the untouched numbering after a failed one. The return value is the number
    // of failures, and the run after them goes through, as the templates below show.
    const int writes = FailEachWrite({.prepare = [&] { ClickCell(grid, rod, "Qty"); },
                                      .run = [&] { Choose(editor, "mnuPopUpAssemblyInsertAfter"); },
                                      .check =
                                          [&] {
                                              EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 NUT:5");
                                              EXPECT_EQ(Template("HGRB"), "RING:6 ROD:41");
                                          }});
    // Fewer than two writes would mean that no failure could fall between the renumbering and the
    // insert.
    EXPECT_GE(writes, 2);
    EXPECT_EQ(errors.size(), writes) << "each failure is told";
    EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 :5 NUT:6");
    EXPECT_EQ(Template("HGRB"), "RING:7 ROD:42");
    editor.close();
    Settle();
}

TEST_F(AssemblyTest, ABlankClearsASizeAndMovesOnThePlusKeyInsertsAndTheMenuAddsAtTheEnd) {
    // Both sizes are filled so that the blank can be seen to clear Size1 and spare Size2.
    file.Execute("UPDATE Assembly SET Size1 = '2', Size2 = '3' WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'");
    TfrmAssembly editor(db, "HGRA");
    ShowActive(editor);
    Grid& grid = editor.TemplateGrid();
    const int rod = Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'");
    ClickCell(grid, rod, "Size1");
    Type(" ");
    ASSERT_TRUE(grid.Post());
    EXPECT_EQ(file.Scalar("SELECT Size1 FROM Assembly WHERE ID = ?", {rod}).ToText(), "");
    EXPECT_EQ(file.Scalar("SELECT Size2 FROM Assembly WHERE ID = ?", {rod}).ToText(), "3");
    // FocusedCell gives the row's ID and the column with a blank between; the part after the blank
    // is the column.
    EXPECT_EQ(FocusedCell(grid).section(' ', 1), "Size2") << "on to the next size";
    EXPECT_TRUE(editor.DataChanged()) << "a size counts";

    ClickCell(grid, rod, "Qty");
    Type("+");
    EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 :5 NUT:6");
    Choose(editor, "mnuPopUpAssemblyAdd");
    // The insert moved the highest order from 41 to 42, so the added row gets 43.
    EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 :5 NUT:6 :43");
    editor.close();
    Settle();
}

TEST_F(AssemblyTest, EscInTheImportListHidesItAndTheTemplateStaysInFront) {
    TfrmAssembly editor(db, "HGRA");
    ShowActive(editor);
    const QString before = Template("HGRA");
    Click(editor, "btnImport");
    auto& list = Find<QComboBox>(editor, "cboAssemblyImport");
    ASSERT_TRUE(list.isVisible());
    // Esc has two possible takers here, the list and the editor behind it; the checks pin down
    // that it ends with the list.
    Type("{Escape}");
    Settle();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(editor.TemplateGrid().HoldsFocus());
    EXPECT_TRUE(editor.isVisible()) << "the Esc that hid the list was the list's";
    EXPECT_EQ(Template("HGRA"), before);
}

TEST_F(AssemblyTest, AComponentDraggedOntoAnotherFollowsItAndTheOtherTemplatesStay) {
    TfrmAssembly editor(db, "HGRA");
    ShowActive(editor);
    Grid& grid = editor.TemplateGrid();
    const auto component = [this](const char* abbr) {
        return Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRA' AND Abbr = ?", {QString(abbr)});
    };
    // NUT goes from 5 to the place after CLVX, 4, and ROD yields to 5. The orders 3 to 5 are dealt
    // out again among the same rows, so RING at 6 needn't move.
    DragBetween(grid, PointOfCell(grid, component("NUT"), "Qty"), grid, PointOfCell(grid, component("CLVX"), "Qty"));
    Settle();
    EXPECT_EQ(Template("HGRA"), "CLVX:3 NUT:4 ROD:5");
    EXPECT_EQ(Template("HGRB"), "RING:6 ROD:41");
    editor.close();
    Settle();
    // A new editor reads the rows afresh, so the order seen is the stored one and not what the
    // drag left on the grid.
    TfrmAssembly again(db, "HGRA");
    ShowActive(again);
    EXPECT_THAT(ColumnTexts(again.TemplateGrid(), "Abbr"), testing::ElementsAre("CLVX", "NUT", "ROD"));
    again.close();
    Settle();
}

TEST_F(AssemblyTest, TheAssemblyFlagReachesTheItemsAndTheHangersListTheirTemplates) {
    TfrmMatl& material = OpenMaterial();
    Grid& abbrs = material.GridOf(MatlGrid::Abbr);
    const int hgrb = Id("SELECT ID FROM Abbr WHERE Abbr = 'HGRB'");
    // The first click focuses the row; the second falls on the flag's own column and turns the
    // flag off.
    ClickCell(abbrs, hgrb, "colAbbrAbbr");
    ClickCell(abbrs, hgrb, "colAbbrAssembly");
    Settle();
    EXPECT_FALSE(file.Scalar("SELECT Assembly FROM Abbr WHERE ID = ?", {hgrb}).ToBool());
    // SetUp marked the items X-1 and X-2 as assemblies; clearing the family's flag must clear
    // theirs.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Matl WHERE Abbr = 'HGRB' AND Assembly"), 0);

    TfrmHangerAdmin* hangers = &OpenHangers(material);
    EXPECT_TRUE(IsWholeAndReadable(*hangers));
    const QStringList listed = ColumnTexts(hangers->HangerGrid(), "Abbr");
    EXPECT_TRUE(listed.contains("HGRA"));
    EXPECT_FALSE(listed.contains("HGRB")) << "an assembly that is no hanger";
    ClickExpandButton(hangers->HangerGrid(), 0, "HGRA");
    Settle();
    Screenshot(*hangers, "frmHangerAdmin");

    // A plus sign or Esc typed into a cell belongs to the cell; only on the grid do they close the window.
    const int hgra = Id("SELECT ID FROM Abbr WHERE Abbr = 'HGRA'");
    ClickCell(hangers->HangerGrid(), "HGRA", "Desc");
    // F2 opens the cell for editing and Ctrl+A selects its text, so what follows replaces the
    // description.
    Type("{F2}{Ctrl+A}Clevis+Rod Set{Enter}");
    Settle();
    ASSERT_TRUE(hangers->isVisible());
    // This Esc drops the typed text and leaves the window open; the next one, with no cell in
    // edit, closes it. The stored text is still that of the earlier edit.
    Type("{F2}{Ctrl+A}Dropped{Escape}");
    Settle();
    ASSERT_TRUE(hangers->isVisible());
    Type("{Escape}");
    Settle();
    EXPECT_FALSE(hangers->isVisible());
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Abbr WHERE ID = ?", {hgra}).ToText(), "Clevis+Rod Set");
    material.close();
    Settle();
    EXPECT_FALSE(hangers->isVisible());
}

TEST_F(AssemblyTest, TheFocusedHangerIsGoldButForItsFocusedCell) {
    // A second hanger is needed for a row without focus, as HGRB isn't listed among the hangers.
    EditCatalogue(
        "INSERT INTO Abbr (Abbr, [Desc], Assembly, Hanger, SortOrder) VALUES ('HGRC', 'Rod Set', True, True, 9004)");
    TfrmMatl& material = OpenMaterial();
    TfrmHangerAdmin* hangers = &OpenHangers(material);
    Grid& grid = hangers->HangerGrid();
    const QColor gold(232, 183, 13);
    ClickCell(grid, "HGRA", "Desc");
    EXPECT_EQ(StyleOf(grid, "HGRA", "Abbr").background, gold);
    EXPECT_EQ(StyleOf(grid, "HGRA", "DisplayOrder").background, gold);
    EXPECT_NE(StyleOf(grid, "HGRA", "Desc").background, gold) << "the focused cell";
    EXPECT_NE(StyleOf(grid, "HGRC", "Abbr").background, gold) << "another hanger";
    Screenshot(*hangers, "frmHangerAdmin-focused");
    material.close();
    Settle();
}

TEST_F(AssemblyTest, AFocusedRowColourSetInTheSchemeColoursTheItemsAndTheHangersAndTheOpenWindowsFollowTheLegend) {
    const QColor set(40, 200, 90), gold(232, 183, 13);
    context.settings.WriteInteger("Colors_Default", "FocusedRow", StoredColor(set));
    // The order counts: LoadColors reads the settings with the flag just written, and
    // ApplyColorScheme is given the context that holds the new colours.
    const auto useCustomLegend = [this](bool on) {
        context.settings.WriteBool("Colors", "AllowLegendColors", on);
        context.colors = LoadColors(context.settings);
        ApplyColorScheme(context);
    };
    const Finally restored([&] { useCustomLegend(false); });
    useCustomLegend(true);
    TfrmMatl& material = OpenMaterial();
    Grid& items = material.GridOf(MatlGrid::Matl);
    const int item = Id("SELECT MIN(ID) FROM Matl WHERE GroupName <> ''");
    ClickCell(items, item, "colMatListno");
    // The focused cell itself has a style of its own, so another column of the row is looked at.
    EXPECT_EQ(StyleOf(items, item, "colMatGroupName").background, set);
    TfrmHangerAdmin* hangers = &OpenHangers(material);
    Grid& grid = hangers->HangerGrid();
    ClickCell(grid, "HGRA", "Desc");
    EXPECT_EQ(StyleOf(grid, "HGRA", "Abbr").background, set);

    // As the user sees it, once the clicks are drawn: the open window is drawn again, not only the next one.
    const QPoint cell = grid.viewport()->mapTo(hangers, PointOfCell(grid, "HGRA", "Abbr"));
    const auto shown = [&] { return hangers->screen()->grabWindow(hangers->winId()).toImage().pixelColor(cell); };
    QTest::qWait(300);
    EXPECT_EQ(shown(), set);
    useCustomLegend(false);
    // The repaint comes through the event loop, so the pixel is polled until it turns gold.
    EXPECT_TRUE(WaitUntil([&] { return shown() == gold; })) << "an open window follows at once";
    EXPECT_EQ(StyleOf(items, item, "colMatGroupName").background, gold);
    material.close();
    Settle();
}

TEST_F(AssemblyTest, WhatTheEditorStoresWithoutTellingTheListingsIsWhatTheTalliesExpand) {
    // The parts as the expansion of a job's assembly lines reads them.
    const auto expanded = [this](const char* owner) {
        // The rows come from db.Tables() and not from a query on the file, because the test is
        // about what those tables hold after the edit. Sorting takes the template order out of the
        // comparison.
        QStringList parts;
        for (const Row* part : db.Tables().FindAll(cat::Assembly::kTable, {cat::Assembly::MatlAbbr}, {QString(owner)}))
            parts << part->Trimmed(cat::Assembly::Abbr) + "/" + part->Trimmed(cat::Assembly::AltAbbr);
        parts.sort();
        return parts.join(' ');
    };
    ASSERT_EQ(expanded("HGRB"), "RING/ ROD/");
    {
        TfrmAssembly editor(db, "HGRB");
        ShowActive(editor);
        Grid& grid = editor.TemplateGrid();
        ClickCell(grid, Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRB' AND Abbr = 'RING'"), "AltAbbr");
        Type("CLVX{Enter}");
        Settle();
        Click(editor, "btnImport");
        auto& list = Find<QComboBox>(editor, "cboAssemblyImport");
        const int clevis = list.findText("HGRA : Clevis Hanger Set");
        ASSERT_GE(clevis, 0);
        list.hidePopup();
        list.setCurrentIndex(clevis);
        Q_EMIT list.activated(clevis);
        Settle();
        editor.close();
        Settle();
    }
    // HGRB's own RING, now with its alternate, and ROD stand beside the three parts of HGRA, so
    // ROD appears twice.
    EXPECT_EQ(expanded("HGRB"), "CLVX/ NUT/ RING/CLVX ROD/ ROD/");
    EXPECT_EQ(AdminVersion(), startVersion) << "neither the alternate nor an import is published";
}

TEST_F(AssemblyTest, AHangerEditedAndClosedWithEscIsWhatTheListingsRead) {
    TfrmMatl& material = OpenMaterial();
    TfrmHangerAdmin& hangers = OpenHangers(material);
    ClickCell(hangers.HangerGrid(), "HGRA", "Desc");
    Type("{F2}{Ctrl+A}Clevis Rod Set{Enter}");
    Settle();
    Type("{Escape}");
    Settle();
    ASSERT_FALSE(hangers.isVisible());
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Abbr WHERE Abbr = 'HGRA'").ToText(), "Clevis Rod Set");
    // The lookup is asked as well as the file; if it still held the text from before the edit, it
    // would answer Clevis Hanger Set.
    EXPECT_EQ(db.Abbrs().GetAbbrDescTrimmed("HGRA"), "Clevis Rod Set");
    EXPECT_EQ(AdminVersion(), startVersion + 1);
    material.close();
    Settle();
}

// The editor opened from the hangers takes the current hanger; the hanger edit left typed is stored and published
// first, and what the editor did shows in the hangers after it.
TEST_F(AssemblyTest, TheTemplateOfTheCurrentHangerIsEditedFromTheHangersWindow) {
    EditCatalogue("UPDATE Assembly SET Size1 = '2' WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'");
    const int rod = Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'");
    TfrmMatl& material = OpenMaterial();
    TfrmHangerAdmin& hangers = OpenHangers(material);
    ClickCell(hangers.HangerGrid(), "HGRA", "DisplayOrder");
    // No Enter follows: the new order is still in the open cell when the template button is
    // clicked.
    Type("{F2}{Ctrl+A}7");
    bool edited = false;
    {
        // Registered before the click, because the click doesn't return while the modal editor is
        // open. The handler must close the window to let the test go on.
        const WhenModal editor("frmAssembly", [&](QWidget& window) {
            EXPECT_EQ(TextOf(window, "lblAssembly"), "Assembly template for HGRA : Clevis Hanger Set");
            EXPECT_EQ(file.Scalar("SELECT DisplayOrder FROM Abbr WHERE Abbr = 'HGRA'").ToText(), "7")
                << "stored before the editor opens";
            EXPECT_EQ(AdminVersion(), startVersion + 1);
            Grid& grid = dynamic_cast<TfrmAssembly&>(window).TemplateGrid();
            ClickCell(grid, rod, "Size1");
            Type(" ");
            Settle();
            EXPECT_EQ(FocusedCell(grid), QString::number(rod) + " Size2") << "a blank moves on";
            Type("+");
            Settle();
            edited = dynamic_cast<TfrmAssembly&>(window).DataChanged();
            window.close();
        });
        Click(hangers, "btnTemplate");
        Settle();
    }
    EXPECT_TRUE(edited) << "a size cleared is told to the listings";
    EXPECT_EQ(file.Scalar("SELECT Size1 FROM Assembly WHERE ID = ?", {rod}).ToText(), "");
    EXPECT_EQ(Template("HGRA"), "CLVX:3 ROD:4 :5 NUT:6");
    // Both the hanger edit and the cleared size count as changes, but the first has already raised
    // the version.
    EXPECT_EQ(AdminVersion(), startVersion + 1) << "raised once in this session";
    EXPECT_TRUE(hangers.isVisible());
    material.close();
    Settle();
}

TEST_F(AssemblyTest, ALeftTemplateTellsTheListingsOnlyWhileAJobIsOpenAndRaisesTheVersionOnce) {
    file.Execute("UPDATE Assembly SET Size1 = '2', Size3 = '3' WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'");
    std::vector<ListOpenJobs::Job> jobs;
    // The provider reads this vector by reference, so a job added later in the test counts as open
    // from then on.
    context.windows.Provide<ListOpenJobs>([&](const ListOpenJobs&) { return jobs; });
    TfrmAssembly editor(db, "HGRA");
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    const int rod = Id("SELECT ID FROM Assembly WHERE MatlAbbr = 'HGRA' AND Abbr = 'ROD'");
    // A blank clears the size; then the user turns to another window.
    const auto clearAndLeave = [&](const char* size) {
        ShowActive(editor);
        ClickCell(editor.TemplateGrid(), rod, size);
        Type(" ");
        // Activating the other window is what makes the editor publish; the editor stays open
        // throughout.
        ShowActive(elsewhere);
        Settle();
        return file.Scalar(QString("SELECT %1 FROM Assembly WHERE ID = ?").arg(size), {rod}).ToText();
    };
    EXPECT_EQ(clearAndLeave("Size1"), "");
    EXPECT_EQ(AdminVersion(), startVersion + 1);
    EXPECT_THAT(MainMessages(), testing::Not(testing::Contains(MainMessage::MaterialChanged))) << "no job is open";
    jobs.push_back({.index = 1, .fileName = "Mill.job"});
    EXPECT_EQ(clearAndLeave("Size3"), "");
    // The second change is told by message alone, as the version already went up for the first.
    EXPECT_EQ(AdminVersion(), startVersion + 1) << "once in a run";
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::MaterialChanged));
    editor.close();
    Settle();
}

}  // namespace
}  // namespace korvel
