/*
 * Drives the Listing Defaults and System Defaults windows as a user would, with typed keys, clicks
 * and changes of focus, and then compares the stored rows, the values the running program holds
 * and the messages it has sent. Both windows are opened through context.windows, so the fixture's
 * constructor registers their providers before a test can ask for one. Typed edits are checked
 * after the focus has gone to another window or the window has closed, because that is when they
 * must have been stored. The listing tests read the working copy of ListDef; the system tests read
 * the material file and the job template. The system fixture builds on the listing one but has its
 * own ways to work and leave its window, which is modal.
 */
#include "catalogue/ui/defaults_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "catalogue/shop/shop_defaults.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/material_table.h"
#include "core/requests/select_file.h"
#include "core/requests/shop_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/open/job_template.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "data/open/working_copy.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "listing/job/open/define_job.h"
#include "platform/db/database_file.h"
#include "platform/system/scoped.h"
#include "platform/system/write_faults.h"
#include "platform/ui/application.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Searches the visible top-level windows by object name, so a window that exists but is hidden
// counts as not shown. The result is null when nothing matches, and also when the match is not a
// ToolWindow, because the dynamic_cast then gives null.
ToolWindow* ShownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return dynamic_cast<ToolWindow*>(window);
    return nullptr;
}

class DefaultsWindowsTest : public ShopTest {
protected:
    DefaultsWindowsTest() {
        ProvideDefaultsWindows(db);
        // The handler returns a copy of openJobs as it is at the moment of the request, so a test
        // can add a job after the fixture is built and the next request sees it.
        context.windows.Provide<ListOpenJobs>([this](const ListOpenJobs&) { return openJobs; });
    }

    // Throws when the window is missing, because the method returns a reference and has nothing to
    // refer to without one. It can be called again after a close, to see what a newly opened
    // window shows.
    ToolWindow& OpenListingDefaults() {
        context.windows.Open(EditListingDefaults{});
        Settle();
        ToolWindow* window = ShownWindow("frmListDefaults");
        if (!window)
            throw std::runtime_error("Listing Defaults did not open");
        return *window;
    }

    /// Another window of the program takes the focus.
    void Leave() { ShowActive(elsewhere); }

    // Opens a connection of its own for each read, so the answer comes from the stored System row
    // and not from what the window or the program holds. The column goes into the SQL as it stands
    // and must be a plain column name.
    QString ListDef(const QString& column) {
        return Connection(WorkingCopy(context, "ListDef").path).Scalar("SELECT " + column + " FROM System").ToText();
    }

    /// A new job, as the listing defines it when it first opens.
    Row FirstGroupOfNewJob() {
        // Takes the same steps as a real new job: the shipped template, opened read-only, is
        // copied to the test's folder, and DefineJob then works on that copy with the defaults in
        // db. A default that was stored but not taken over by the program would show up here.
        const QString path = folder.Path("New.job");
        Connection empty(ShippedFolder() + kJobTemplateName, OpenMode::ReadOnly);
        CopyDatabase(empty, path);
        OpenedJob opened = DefineJob(db, {path});
        if (!opened)
            throw std::runtime_error("The new job did not open");
        return opened.job->groups.Current();
    }

    // An empty window whose use is to take the focus in Leave.
    ToolWindow elsewhere{"frmElsewhere", "Elsewhere"};
    // Starts empty, so no job counts as open until a test adds one.
    ListOpenJobs::Result openJobs;
};

// Follows the typed values from the window into the ListDef row and on into the first group of a
// new job. The second half clears three boxes and checks what each falls back to: PD4021 for the
// pipe code, P for the outlet and .5 for its size.
TEST_F(DefaultsWindowsTest, TheListingDefaultsAreWhatANewJobStartsWithAndABlankOneIsFilledIn) {
    ToolWindow& window = OpenListingDefaults();
    EXPECT_TRUE(IsWholeAndReadable(window));
    // The buttons must not exist as children at all; a hidden button would still be found and fail
    // the test.
    EXPECT_EQ(window.findChild<QWidget*>("imgMinimize"), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>("imgMaximize"), nullptr);
    Screenshot(window, "frmListDefaults");
    TypeInto(window, "cboFinish", "Galvanized{Enter}");
    TypeInto(window, "cboPipeCode", "PI4021{Enter}");
    TypeInto(window, "cboWeldOutlet", "G40{Enter}");
    // The kind is the one box cleared in this round, so its fallback, Cast Iron, is checked next
    // to values that were typed and must stay as typed.
    TypeInto(window, "cboKind", "{Ctrl+A}{Delete}");
    Leave();
    EXPECT_EQ(ListDef("PipeCode"), "PI4021");
    EXPECT_EQ(ListDef("Kind"), "Cast Iron") << "a blank kind is filled in";
    const Row group = FirstGroupOfNewJob();
    EXPECT_EQ(group.Trimmed(PipeGroup::PipeCode), "PI4021");
    EXPECT_EQ(group.Trimmed(PipeGroup::Finish), "Galvanized");
    EXPECT_EQ(group.Trimmed(PipeGroup::TKtype), "Cast Iron");

    // The window stayed open behind the other one, so the test goes on in the same window with the
    // values of the first round still in it.
    ShowActive(window);
    TypeInto(window, "cboPipeCode", "{Ctrl+A}{Delete}");
    TypeInto(window, "cboWeldOutlet", "{Ctrl+A}{Delete}");
    TypeInto(window, "cboWeldOutletSize", "{Ctrl+A}{Delete}");
    Leave();
    EXPECT_EQ(ListDef("PipeCode"), "PD4021");
    EXPECT_EQ(ListDef("WeldOutlet"), "P");
    EXPECT_EQ(ListDef("WeldOutletSize"), ".5");
    // The program's own copy must hold the filled-in code too. If it still held the blank, or
    // PI4021 from the first round, new entries would differ from the stored row.
    EXPECT_EQ(db.Defaults().listDefPipeCode, "PD4021");
}

// Bronze is written to the row before the window opens, and nothing is typed. Showing and leaving
// the window must not overwrite it, while the program works with Cast Iron, so here the stored
// value and the one in force differ.
TEST_F(DefaultsWindowsTest, AKindThatIsNoTenKeyKindStaysStoredWhileNewEntriesTakeTheFirst) {
    Connection(WorkingCopy(context, "ListDef").path).Execute("UPDATE System SET Kind = 'Bronze'");
    OpenListingDefaults();
    Leave();
    EXPECT_EQ(ListDef("Kind"), "Bronze");
    EXPECT_EQ(db.Defaults().listDefKind, "Cast Iron");
}

TEST_F(DefaultsWindowsTest, ATypedOptionsFileIsNamedAsAnOptionsFile) {
    // The cases show the rule by example. The folder goes, as in C:\Jobs\x.opt, and the name is
    // cut at its first dot, so a.b.c gives a.OPT. A name that already ends in .opt keeps its own
    // spelling, and an empty name stays empty instead of becoming a bare .OPT.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"opts.txt", "opts.OPT"}, {"a.b.c", "a.OPT"}, {"abc", "abc.OPT"}, {"C:\\Jobs\\x.opt", "x.opt"}, {"", ""}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(OptionsFileName(typed), stored) << typed;

    ToolWindow& window = OpenListingDefaults();
    // The Tab ends the entry inside the window. The next test covers a name that is left without
    // it.
    TypeInto(window, "edtOptFile", "opts.txt{Tab}");
    Click(window, "chkUseOptFile");
    Leave();
    EXPECT_EQ(ListDef("OptFile"), "opts.OPT");
    EXPECT_TRUE(db.Defaults().useOptFile);
    EXPECT_EQ(db.Defaults().optFile, "opts.OPT");
}

// The name is still being typed when the user turns to another window, or closes this one with its X.
TEST_F(DefaultsWindowsTest, AnOptionsFileNameLeftMidTypingIsNamedAsAnOptionsFile) {
    ToolWindow& window = OpenListingDefaults();
    // No Tab or Enter follows, so the box is still being edited when the other window takes the
    // focus.
    TypeInto(window, "edtOptFile", "a.b.c");
    Leave();
    EXPECT_EQ(ListDef("OptFile"), "a.OPT");
    EXPECT_EQ(db.Defaults().optFile, "a.OPT");

    ShowActive(window);
    TypeInto(window, "edtOptFile", "{Ctrl+A}opts.txt");
    // This closes the window while the box again holds an unfinished name. The row is read after
    // Settle, once the close has been worked off.
    Click(window, "imgClose");
    Settle();
    EXPECT_EQ(ListDef("OptFile"), "opts.OPT");
    EXPECT_EQ(db.Defaults().optFile, "opts.OPT");
    EXPECT_EQ(TextOf(OpenListingDefaults(), "edtOptFile"), "opts.OPT") << "opened again";
}

TEST_F(DefaultsWindowsTest, AClickOnTheOptionsFileChoosesOneAndKeepsOnlyItsName) {
    std::vector<SelectFile> asked;
    SelectFile::Result answer{.answer = Answer::Cancel, .folder = "C:\\Opts\\", .fileNames = {"Shop.OPT"}};
    // This handler takes the place of the file dialog. It keeps each request for the checks below
    // and returns answer, which it captures by reference, so changing answer between two clicks
    // changes what the next dialog gives.
    context.windows.Provide<SelectFile>([&](const SelectFile& request) {
        asked.push_back(request);
        return answer;
    });
    ToolWindow& window = OpenListingDefaults();
    // A name is typed first, so that the cancelled choice has something it could spoil. The count
    // of one request after the click also shows that typing alone asks for no file.
    TypeInto(window, "edtOptFile", "first.OPT{Tab}");
    Click(window, "edtOptFile");
    // An ASSERT, because the next lines read asked[0], which does not exist if no request came.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, ImportMode::OptionsSelect);
    EXPECT_EQ(asked[0].caption, "Set Saved Options file");
    Leave();
    // The cancelled answer still carries Shop.OPT as its file name, so the window has to look at
    // the answer before it takes the name.
    EXPECT_EQ(ListDef("OptFile"), "first.OPT") << "a cancelled choice keeps the file";

    answer.answer = Answer::Ok;
    // This time the answer is a full path, and the box must keep just Shop.OPT.
    answer.fileNames = {"C:\\Opts\\Shop.OPT"};
    ShowActive(window);
    Click(window, "edtOptFile");
    EXPECT_EQ(TextOf(window, "edtOptFile"), "Shop.OPT");
    // A chosen file is stored at once, before the window is left, unlike a typed name. The
    // program's own copy is checked after the leave.
    EXPECT_EQ(ListDef("OptFile"), "Shop.OPT");
    Leave();
    EXPECT_EQ(db.Defaults().optFile, "Shop.OPT");
}

TEST_F(DefaultsWindowsTest, EachFractionBoxSetsItsOwnStep) {
    const struct {
        const char* box;
        FractionMode mode;
    } boxes[] = {{"chkAllowQuarterLengths", FractionMode::Quarter},
                 {"chkAllowSixteenthLengths", FractionMode::Sixteenth},
                 {"chkAllowEighthLengths", FractionMode::Eighth}};
    // Half is the step that has no box of its own, so all three boxes are clear before the first
    // click.
    context.fractionMode = FractionMode::Half;
    // Allowed and not expected: the warning may come up during these clicks, but this test does
    // not depend on it.
    prompts.Allow("force pipe lengths");
    ToolWindow& window = OpenListingDefaults();
    for (const auto& [box, mode] : boxes) {
        Click(window, box);
        EXPECT_EQ(context.fractionMode, mode) << box;
        // After each click all three boxes are looked at, so a box left checked from the round
        // before fails the test. The string_view makes the comparison go by text; two const char
        // pointers would be compared by address.
        for (const auto& other : boxes)
            EXPECT_EQ(Find<QCheckBox>(window, other.box).isChecked(), other.box == std::string_view(box)) << box;
    }
}

// A click on a second box clears the first, and a click on the box that is already checked clears
// that one too. With none left the step falls back to Half, and the user is warned.
TEST_F(DefaultsWindowsTest, OneFractionBoxAtATimeAndNoneIsWarnedOf) {
    context.fractionMode = FractionMode::Quarter;
    ToolWindow& window = OpenListingDefaults();
    EXPECT_TRUE(Find<QCheckBox>(window, "chkAllowQuarterLengths").isChecked());
    Click(window, "chkAllowEighthLengths");
    EXPECT_FALSE(Find<QCheckBox>(window, "chkAllowQuarterLengths").isChecked());
    EXPECT_EQ(context.fractionMode, FractionMode::Eighth);
    // Set before the click, because the warning comes up while the click is being handled.
    prompts.Expect("force pipe lengths to be whole or half inches only");
    Click(window, "chkAllowEighthLengths");
    EXPECT_EQ(context.fractionMode, FractionMode::Half);
}

TEST_F(DefaultsWindowsTest, EachActivationShowsTheProgramsOptionsAsTheyAreThen) {
    ToolWindow& window = OpenListingDefaults();
    EXPECT_FALSE(CanSee(window, "chkAbbr_CompanyAllowed")) << "a plain user without the alternate abbreviations";
    Leave();
    // The options change while the window is open but not active. The checks after ShowActive pass
    // only if activation reads them again.
    context.roles.branchUserMode = true;
    context.preferences.allowAbbrAlt = true;
    context.fractionMode = FractionMode::Sixteenth;
    context.output.outputSpanish = true;
    ShowActive(window);
    EXPECT_TRUE(CanSee(window, "chkAbbr_CompanyAllowed"));
    EXPECT_TRUE(Find<QCheckBox>(window, "chkAbbr_CompanyAllowed").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(window, "chkAllowSixteenthLengths").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(window, "chkAllowQuarterLengths").isChecked());
    EXPECT_TRUE(Find<QRadioButton>(window, "rdoSpanish").isChecked());
    // The Spanish button was checked by the window itself, not by the user. Closing must not treat
    // it as a change of language, so no message may be sent.
    window.close();
    Settle();
    EXPECT_THAT(MainMessages(), IsEmpty()) << "the language as it was";
}

// The update gives the rows of G the code of P, so rows such as P, P, G40 must give the two
// choices P and G40. The size is asserted because both entries are read by index.
TEST_F(DefaultsWindowsTest, TheWeldOutletListHasOneEntryForNeighboursOfOneCode) {
    EditCatalogue("UPDATE Outlets SET WeldOutlet = 'P' WHERE WeldOutlet = 'G'");
    const auto choices = WeldOutletChoices(db.Tables());
    ASSERT_GE(choices.size(), 2U);
    EXPECT_EQ(choices[0].code, "P");
    EXPECT_EQ(choices[1].code, "G40");
}

class SystemDefaultsTest : public DefaultsWindowsTest {
protected:
    /// Works the modal window while `work` runs, then closes it with "Exit".
    void WithSystemDefaults(const std::function<void(ToolWindow&)>& work) {
        // The dialog hook has to exist before Open, since Open does not return while the modal
        // window is up and the work runs inside that call. When this method returns the window is
        // closed, so tests can read what the close stored.
        const WhenModal dialog("frmSysDefaults", [&](QWidget& window) {
            auto& tool = dynamic_cast<ToolWindow&>(window);
            work(tool);
            Click(tool, "btnExit");
        });
        context.windows.Open(EditSystemDefaults{});
    }
    // Reads through the connection that db itself holds, where ListDef opens a new one.
    QString Stored(const QString& column) {
        return db.Files().matl->Scalar("SELECT " + column + " FROM System").ToText();
    }
    // VersionReSynch lives in the System row of the job template, not in the material file, so it
    // needs a connection of its own.
    Connection JobTemplate() const { return Connection(context.folders.dataFolder + kJobTemplateName); }

    /// Another window of the program takes the focus. This one is modal, so only a window that it opens can: its help.
    void Leave() {
        // Hides the Leave of the base class. The check that help is in front matters: if it had
        // not opened, the focus would still be in the box and the checks that follow would test
        // nothing.
        Type("{F1}");
        EXPECT_EQ(WindowInFront().objectName(), "frmHelp");
    }
};

TEST_F(SystemDefaultsTest, ANippleAbbreviationIsStoredTakenAndToldWhileAJobIsOpen) {
    // With a job open, leaving the window is enough to send the change; the test does not have to
    // close it first.
    openJobs.push_back({.index = 1, .fileName = "Mill.job"});
    WithSystemDefaults([&](ToolWindow& window) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "frmSysDefaults");
        EXPECT_EQ(window.findChild<QWidget*>("imgMinimize"), nullptr);
        EXPECT_EQ(window.findChild<QWidget*>("imgMaximize"), nullptr);
        TypeInto(window, "cboNippleAbbr", "{Ctrl+A}NIPI{Enter}");
        TypeInto(window, "edtPlainEndOp", "{Ctrl+A}{Delete}{Tab}");
        Leave();
        EXPECT_EQ(db.Material().nippleAbbr, "NIPI");
        // Exactly one message may have come. Reading the messages also takes them away, so the
        // empty list expected after the close means that the close did not tell the same change
        // again.
        EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::MaterialChanged));
        // The help window is still in front, and WithSystemDefaults clicks Exit in this window
        // next.
        ShowActive(window);
    });
    EXPECT_EQ(Stored("NippleAbbr"), "NIPI");
    EXPECT_EQ(Stored("PlainEndop"), "P") << "left empty";
    EXPECT_THAT(MainMessages(), IsEmpty()) << "told once";
    const Row group = FirstGroupOfNewJob();
    EXPECT_EQ(db.Material().NippleAbbrs().front(), "NIPI") << "the nipple filter follows";
    EXPECT_FALSE(group.Trimmed(PipeGroup::PipeCode).isEmpty());
}

// The typed 40 replaces 37 both in the row and in the running program. BumpMatlAdminVersion
// afterwards must leave the row at 40 instead of going to 41.
TEST_F(SystemDefaultsTest, ATypedAdminVersionIsInForceAndThisRunRaisesItNoFurther) {
    context.roles.adminMode = true;
    context.program.matlAdminVersion = 37;
    WithSystemDefaults([&](ToolWindow& window) { TypeInto(window, "edtAdminVersion", "{Ctrl+A}40{Tab}"); });
    EXPECT_EQ(Stored("AdminVersion"), "40");
    EXPECT_EQ(context.program.matlAdminVersion, 40);
    BumpMatlAdminVersion(db);
    EXPECT_EQ(Stored("AdminVersion"), "40");
    EXPECT_THAT(MainMessages(), IsEmpty()) << "leaving without an open job tells nobody, nor does the close";
}

TEST_F(SystemDefaultsTest, AVersionWithoutANumberKeepsTheStoredVersion) {
    context.roles.adminMode = true;
    // The three versions differ, so a box that put back the version of another box would be
    // noticed.
    db.Files().matl->Execute("UPDATE System SET AdminVersion = 37, LocationsVersion = 9");
    JobTemplate().Execute("UPDATE System SET VersionReSynch = 17000");
    context.program.matlAdminVersion = 37;
    // Each case brings its own way to read the stored version, because two of them are in the
    // material file and the third is in the job template. The function reads anew at each call.
    const struct {
        const char* box;
        std::function<QString()> stored;
        QString version;
    } boxes[] = {
        {"edtAdminVersion", [&] { return Stored("AdminVersion"); }, "37"},
        {"edtLocationsVersion", [&] { return Stored("LocationsVersion"); }, "9"},
        {"edtVersionReSynch", [&] { return JobTemplate().Scalar("SELECT VersionReSynch FROM System").ToText(); },
         "17000"},
    };
    for (const auto& [box, stored, version] : boxes) {
        SCOPED_TRACE(box);
        // An emptied box and a text without digits both count as no number. Each entry gets a
        // newly opened window, and the box must show the stored version again as soon as Tab
        // leaves it.
        for (const char* entry : {"{Delete}", "XYZ"}) {
            WithSystemDefaults([&](ToolWindow& window) {
                TypeInto(window, box, QString("{Ctrl+A}") + entry + "{Tab}");
                EXPECT_EQ(TextOf(window, box), version) << entry;
            });
            EXPECT_EQ(stored(), version) << entry;
        }
        // Cleared and left for another window, the box never gave up its focus.
        WithSystemDefaults([&](ToolWindow& window) {
            TypeInto(window, box, "{Ctrl+A}{Delete}");
            Leave();
            EXPECT_EQ(stored(), version) << "left for another window";
            ShowActive(window);
            EXPECT_EQ(TextOf(window, box), version);
            // Cleared once more and left like that, so that Exit finds the box empty with no Tab
            // before it.
            TypeInto(window, box, "{Ctrl+A}{Delete}");
        });
        EXPECT_EQ(stored(), version) << "closed with Exit";
    }
    // Three boxes with three windows each make nine openings, and none of them may have changed
    // the version the program holds.
    EXPECT_EQ(context.program.matlAdminVersion, 37);
}

// A data version of 0 would set every catalogue copy and job against a version that never was.
TEST_F(SystemDefaultsTest, AnAdminVersionTooLargeToBeOneKeepsTheStoredVersion) {
    context.roles.adminMode = true;
    db.Files().matl->Execute("UPDATE System SET AdminVersion = 37");
    context.program.matlAdminVersion = 37;
    WithSystemDefaults([&](ToolWindow& window) {
        // This number is larger than a 32-bit integer can hold. It must be treated like a text
        // without a number, not stored as 0 or as a cut-off value.
        TypeInto(window, "edtAdminVersion", "{Ctrl+A}99999999999{Tab}");
        EXPECT_EQ(TextOf(window, "edtAdminVersion"), "37");
    });
    EXPECT_EQ(Stored("AdminVersion"), "37");
    EXPECT_EQ(context.program.matlAdminVersion, 37);
}

// Both versions are stored, one in the template and one in the material file, but neither sends
// MaterialChanged, not even at the close. A changed nipple abbreviation does.
TEST_F(SystemDefaultsTest, TheVersionsOfTheTemplateAndTheLocationsTellNobody) {
    WithSystemDefaults([&](ToolWindow& window) {
        TypeInto(window, "edtVersionReSynch", "{Ctrl+A}17000{Tab}");
        TypeInto(window, "edtLocationsVersion", "{Ctrl+A}9{Tab}");
    });
    EXPECT_EQ(JobTemplate().Scalar("SELECT VersionReSynch FROM System").ToInt(), 17000);
    EXPECT_EQ(Stored("LocationsVersion"), "9");
    EXPECT_THAT(MainMessages(), IsEmpty());
}

TEST_F(SystemDefaultsTest, EnteringTheBranchLineEndOpTrimsItAndLeavingPlainEmptyGivesP) {
    db.Files().matl->Execute("UPDATE System SET LineEndop1 = ' T', PlainEndop = ''");
    WithSystemDefaults([&](ToolWindow& window) {
        // Entering the first box trims ' T' to 'T'. The second is entered and left without typing,
        // which fills in P. The third click is there to take the focus out of the second.
        for (const char* name : {"edtLineEndop1", "edtPlainEndOp", "edtLineEndopOther"})
            Click(window, name);
    });
    EXPECT_EQ(Stored("LineEndop1"), "T");
    EXPECT_EQ(Stored("PlainEndop"), "P") << "left empty, though not typed into";
}

TEST_F(SystemDefaultsTest, WhatCouldNotBeStoredIsToldToNobodyAndReadAgainOnReturning) {
    openJobs.push_back({.index = 1, .fileName = "Mill.job"});
    const QString before = Stored("NippleAbbr");
    QStringList errors;
    // The handler collects the errors that reach the application. The list is declared before it
    // and so outlives it.
    const Scoped told(Application::Instance().onException,
                      [&](const std::exception& error) { errors << QString::fromUtf8(error.what()); });
    WithSystemDefaults([&](ToolWindow& window) {
        TypeInto(window, "cboNippleAbbr", "{Ctrl+A}NIPI{Enter}");
        {
            // The block limits the failing writes to the leave. They must be over before the
            // window is shown again, or later steps would fail for the same reason.
            const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
            Leave();
        }
        EXPECT_EQ(errors.size(), 1);
        // A job is open, so a successful leave would have sent a message. None may be sent for a
        // value that is not in the file.
        EXPECT_THAT(MainMessages(), IsEmpty());
        // Coming back reads the row again and drops the typed NIPI. Nothing is left to store at
        // Exit, which is why the count of errors is still one at the end.
        ShowActive(window);
        EXPECT_EQ(TextOf(window, "cboNippleAbbr"), before) << "the row as stored";
    });
    EXPECT_EQ(Stored("NippleAbbr"), before);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(SystemDefaultsTest, TheKindsOfferedAreThoseOfTheMechanicalTeesGroupOrAllWhenItsKindIsGone) {
    Connection& file = *db.Files().matl;
    const QString mechTee = db.Material().mechTeeKind;
    const QString group = file.Scalar("SELECT GroupName FROM Kinds WHERE Kind = ?", {mechTee}).ToText();
    ASSERT_FALSE(group.isEmpty());
    // The condition is appended to the SQL as it stands, so it starts with a space. The count is
    // taken anew at each call and follows the deletion below.
    const auto kinds = [&](const QString& where, const Params& params = {}) {
        return file.Scalar("SELECT COUNT(*) FROM Kinds" + where, params).ToInt();
    };
    const auto offered = [](ToolWindow& window) { return Find<LookupEdit>(window, "cboMechTeeKind").List().Count(); };
    // The group must be smaller than the whole table; with equal counts the test could not tell
    // the two lists apart.
    ASSERT_LT(kinds(" WHERE GroupName = ?", {group}), kinds(""));
    WithSystemDefaults([&](ToolWindow& window) {
        EXPECT_EQ(offered(window), kinds(" WHERE GroupName = ?", {group}));
        EXPECT_EQ(Find<LookupEdit>(window, "cboSlipOnFlngKind").List().Count(), offered(window));
        // The kind goes while the window is open: a weld group chosen reads the kinds again.
        file.Execute("DELETE FROM Kinds WHERE Kind = ?", {mechTee});
        TypeInto(window, "cboDefaultOutletGroup1", "{Ctrl+A}Hanger{Enter}");
        EXPECT_EQ(offered(window), kinds(""));
    });
    EXPECT_EQ(Stored("DefaultOutletGroup1"), "Hanger");

    // A row without the kind takes the one in force.
    file.Execute("UPDATE System SET MechTeeKind = ''");
    WithSystemDefaults([&](ToolWindow& window) { EXPECT_EQ(offered(window), kinds("")); });
    // The kind was read at the start and has since gone from the Kinds table, but it is still the
    // one in force, so it is written into the emptied column.
    EXPECT_EQ(Stored("MechTeeKind"), mechTee);
}

TEST_F(SystemDefaultsTest, AnEditClosedByTheCloseBoxIsToldWithoutAnOpenJob) {
    // WithSystemDefaults would end with Exit, so this test sets up its own hook to close with the
    // close box. No job is open here, and the close itself has to send the change.
    const WhenModal dialog("frmSysDefaults", [&](QWidget& window) {
        TypeInto(window, "cboNippleAbbr", "{Ctrl+A}NIPI{Enter}");
        Click(window, "imgClose");
    });
    context.windows.Open(EditSystemDefaults{});
    Settle();
    EXPECT_EQ(Stored("NippleAbbr"), "NIPI");
    EXPECT_EQ(db.Material().nippleAbbr, "NIPI");
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::MaterialChanged));
}

TEST_F(SystemDefaultsTest, AVirtualSessionRefusesTheWindow) {
    context.folders.virtualInstall = true;
    // The refusal is a prompt in place of the window, so Open returns without a hook to close
    // anything.
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    context.windows.Open(EditSystemDefaults{});
    EXPECT_EQ(ShownWindow("frmSysDefaults"), nullptr);
}

}  // namespace
}  // namespace korvel
