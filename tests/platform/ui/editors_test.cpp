/*
 * Drives real editor widgets with typed keys and mouse clicks and compares what reaches the value,
 * the database row and the screen. The lookup tests work on a single edit in a small window. The
 * bound tests lay out a form over a data set on an in-memory table and follow a keystroke through
 * the editor and the data set into the stored row, and cursor moves back to the editors. Each
 * window is made active first, because typed keys go to whatever has the focus.
 */
#include <QAbstractScrollArea>

#include "kit/printers.h"
#include "kit/ui/driver.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// Each entry is split at its first space into abbreviation and description. The order matters to
// the key tests: TRC is second, TC stands just above T, and GE is last.
LookupListPtr Fittings() {
    auto list = MakeLookupList("Abbr", {{"Abbr"}, {"Desc", "Description"}});
    for (const QString entry :
         {"EC Elbow, cast iron", "TRC Reducing tee, cast iron", "TC Tee, cast iron", "T Tee", "GE Grooved elbow"})
        list->Add(entry.section(' ', 0, 0), {entry.section(' ', 0, 0), entry.section(' ', 1)});
    return list;
}

struct LookupWindow : ToolWindow {
    explicit LookupWindow(LookupOptions options = {})
        : ToolWindow("frmLookup", "Fitting", WindowKind::Main), abbr(new LookupEdit(Fittings(), options)) {
        SetBody(Stack({abbr, NewEdit("edtNext")}));
        // "Old" is not in the list, so the cases can show that an untouched foreign value
        // survives.
        abbr->SetValue("Old");
        ShowActive(*this);
        // Selected after the window is shown, since gaining the focus may change the selection.
        // The first key then replaces the whole text.
        abbr->selectAll();
    }
    LookupEdit* abbr;
};

TEST(LookupTest, KeysFindAnEntry) {
    // Without free text, a key that fits no entry is dropped: in "txc" the x is ignored and TC is
    // found, while free text keeps TXC. In free text, "e" is completed to EC, and Del removes the
    // completed part to leave E.
    const struct {
        bool freeText;
        const char* keys;
        const char* value;
    } cases[] = {
        {false, "{Tab}", "Old"},
        {false, "t{Enter}", "T"},
        {false, "tr{Tab}", "TRC"},
        {false, "txc{Enter}", "TC"},
        {false, "tr{Backspace}c{Enter}", "TC"},
        {false, "t{Up}{Enter}", "TC"},
        {false, "g{Esc}", "Old"},
        {false, "{F4}{Down}{Down}{Enter}", "TRC"},
        {false, "{Alt+Down}{PgDown}{PgDown}{Enter}", "GE"},
        {false, "{Del}{Tab}", ""},
        {true, "e{Enter}", "EC"},
        {true, "e{Del}{Enter}", "E"},
        {true, "txc{Tab}", "TXC"},
    };
    for (const auto& [freeText, keys, value] : cases) {
        LookupWindow window({.freeText = freeText, .upperCase = true});
        Type(keys);
        EXPECT_EQ(window.abbr->GetValue().ToText(), value) << keys;
        EXPECT_FALSE(window.abbr->IsListOpen()) << keys;
    }
}

TEST(LookupTest, TheListMayBeRefilledAsItOpensAndIsPickedFromByMouse) {
    LookupWindow window;
    LookupEdit& abbr = *window.abbr;
    QStringList events;
    // Runs before the list is shown, so the entry added here must already be among its rows.
    abbr.onInitPopup = [&] {
        events << "init";
        abbr.List().Add("WE", {"WE", "Weld elbow"});
    };
    abbr.onCloseUp = [&](bool taken) { events << (taken ? "taken" : "dropped"); };

    // Eight pixels from the right edge lies the button that opens the list.
    ClickAt(abbr, {abbr.width() - 8, 8});
    QWidget& list = *Find<QAbstractScrollArea>(window, "lookupPopup").viewport();
    Type("{Down}");
    Screenshot(*list.window(), "lookup");
    // Five pixels above the bottom is the last row. It is WE only if the list was laid out after
    // the refill.
    ClickAt(list, {10, list.height() - 5});

    EXPECT_EQ(abbr.GetValue(), Value("WE"));
    EXPECT_THAT(events, ElementsAre("init", "taken"));
}

class BoundEditorsTest : public testing::Test {
protected:
    BoundEditorsTest() {
        job.ExecuteScript(
            "CREATE TABLE Header (ID COUNTER, State TEXT(2), Inch TEXT(8), Weight DOUBLE, DateReqd DATETIME,"
            " QuoteOnly YESNO, Abbr TEXT(8), Notes MEMO, Copies INTEGER)");
        job.Execute("INSERT INTO Header (State, Weight) VALUES ('TX', 2.5)");
        job.Execute("INSERT INTO Header (State) VALUES ('OH')");
        header.emplace(job, "SELECT * FROM Header");

        // The tests move with Tab and rely on this order: State, Inch, Weight, the date, Abbr,
        // Copies.
        window.SetBody(Stack({Fields({{"State", editors.Text("edtState", "State", {.upperCase = true})},
                                      {"Inch", editors.Text("edtInch", "Inch", {.mask = "[0-9]*[.]?[0-9]{0,2}"})},
                                      {"Weight", editors.Text("edtWeight", "Weight")},
                                      {"Date Required on site", editors.Date("cboDateReqd", "DateReqd")},
                                      {"Abbr", editors.Lookup("cboAbbr", "Abbr", Fittings(), {.postAtOnce = true})},
                                      {"Copies", editors.Spin("edtCopies", "Copies", 0, 9)}}),
                              Across({Group("Options", editors.Check("chkQuoteOnly", "Quote Only", "QuoteOnly")),
                                      new RadioGroup("grpImport", "Origin",
                                                     {{"rdoDomestic", "Domestic Only"}, {"rdoImport", "Import OK"}})}),
                              Captioned("Notes", editors.Memo("edtNotes", "Notes"))}));
        editors.Attach(&*header);
        ShowActive(window);
    }

    // Reads the table itself and not the data set, so an edit that has not been posted does not
    // show.
    Row Stored() { return job.ReadTable("Header").front(); }

    // Members are destroyed in reverse order: the window first, then the editors, the data set,
    // and last the connection it reads from.
    Connection job{kInMemory};
    std::optional<DataSet> header;
    BoundEditors editors;
    ToolWindow window{"frmHeader", "Header Information", WindowKind::Resizable};
};

TEST_F(BoundEditorsTest, WhatIsOnTheScreenIsPostedWithoutLeavingTheEditor) {
    EXPECT_FALSE(header->IsEditing());
    Click(window, "chkQuoteOnly");
    // State keeps two capital letters of "okla". The mask refuses the x and a third decimal, so
    // "5x.125" becomes 5.12. The double Tab passes over Abbr to reach Copies.
    TypeInto(window, "edtState", "okla{Tab}5x.125{Tab}-1.50{Tab}3/5/27{Tab}{Tab}3{Tab}");
    // No Tab follows, so the focus stays in the memo and Post itself has to collect the text.
    TypeInto(window, "edtNotes", "Dock 4{Return}Call first");
    Screenshot(window, "editors");
    header->Post();

    const Row row = Stored();
    EXPECT_EQ(row.Get("State"), Value("OK"));
    EXPECT_EQ(row.Get("Inch"), Value("5.12"));
    EXPECT_EQ(row.Get("Weight"), Value(-1.5));
    // Days are counted from 30 December 1899, which makes 5 March 2027 day 46451; the two-digit
    // year 27 is read as 2027.
    EXPECT_EQ(row.Get("DateReqd"), Value(DateTime{46451}));
    EXPECT_EQ(row.Get("Copies"), Value(3));
    EXPECT_EQ(row.Get("Notes"), Value("Dock 4\r\nCall first"));
    EXPECT_TRUE(row.Get("QuoteOnly").ToBool());
    EXPECT_EQ(TextOf(window, "cboDateReqd"), "3/5/2027");
}

TEST_F(BoundEditorsTest, TheCalendarOpensOnTheDateShown) {
    // One step to the right gives 46452, the day after the typed date, which shows where the
    // calendar opened. With the date cleared it opens on today.
    TypeInto(window, "cboDateReqd", "3/5/27{F4}{Right}{Enter}");
    EXPECT_EQ(header->Get("DateReqd"), Value(DateTime{46452}));
    TypeInto(window, "cboDateReqd", "{Del}{F4}{Enter}");
    EXPECT_EQ(Find<DateEdit>(window, "cboDateReqd").Date(), QDate::currentDate());
}

TEST_F(BoundEditorsTest, FollowTheCursorACancelAndTheEndOfTheDataSet) {
    std::vector<std::string> told;
    // Takes the place of the application's handler until the test ends, so errors raised while
    // keys are handled are collected here.
    const Scoped telling(Application::Instance().onException,
                         [&](const std::exception& error) { told.push_back(error.what()); });
    TypeInto(window, "edtWeight", "heavy{Tab}2/30/27{Tab}");
    // Text that is no number is dropped without a message and 2.5 returns. An impossible date is
    // reported and stays on the screen to be corrected, while the field remains null.
    EXPECT_EQ(TextOf(window, "edtWeight") + " " + TextOf(window, "cboDateReqd"), "2.5 2/30/27");
    EXPECT_THAT(told, ElementsAre(testing::HasSubstr("'2/30/27' is not a valid date")));
    EXPECT_TRUE(header->Get("DateReqd").IsNull());
    // This editor posts at once, so the choice is in the table without a call to Post.
    TypeInto(window, "cboAbbr", "g{Enter}");
    EXPECT_EQ(Stored().Get("Abbr"), Value("GE"));

    header->Next();
    TypeInto(window, "edtState", "NY");
    header->Cancel();
    EXPECT_EQ(TextOf(window, "edtState"), "OH");

    // The data set goes while the editors are still attached. They must empty themselves, and the
    // key typed afterwards must not reach the destroyed object.
    header.reset();
    EXPECT_EQ(TextOf(window, "edtState"), "");
    Type("W");
}

}  // namespace
}  // namespace korvel
