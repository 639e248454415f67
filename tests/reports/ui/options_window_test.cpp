/*
 * Works the report options window in its full form and in the short form for users without a role,
 * and checks what it shows and what it leaves in force. A test sets the role in the context, and
 * whatever is already stored, before it opens the window, since both decide what appears. Most
 * results are checked after the window has closed, as closing is what stores them: in the
 * settings, in context.report, in the job's header and in the messages to the main window. The
 * order lists are kept apart, in the sorting database, and are written while the window is still
 * open.
 */
#include "reports/ui/options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "core/context.h"
#include "core/current_job.h"
#include "core/messages.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/requests/material_table.h"
#include "core/requests/report_options.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/rates.h"
#include "data/open/databases.h"
#include "data/options/job_options.h"
#include "data/ordering/orderings.h"
#include "data/transfer/scheduler_warehouse.h"
#include "kit/cups_server.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/database_file.h"
#include "platform/system/settings.h"
#include "reports/options/ordering_lists.h"
#include "schema/job.h"

namespace korvel {
namespace {

class OptionsWindowTest : public ShopTest {
protected:
    // Only registers the window. It is opened by the tests, because the role has to be set first.
    OptionsWindowTest() { ProvideReportOptions(db); }

    // Registers the script, opens the window and leaves it by btnAbort, the Exit button, which
    // stores the options. An ASSERT that fails in work returns from work alone, so the window is
    // closed all the same. Tests that leave by another way, such as the close image or F11,
    // register their own script. The last argument is needed for a user without a role, who gets
    // frmReportOptionsCust.
    void Show(const EditReportOptions& request, const std::function<void(QWidget&)>& work,
              const QString& window = "frmReportOptions") {
        const WhenModal options(window, [&](QWidget& shown) {
            work(shown);
            Click(shown, "btnAbort");
        });
        context.windows.Open(request);
    }
    QString CopySample() {
        // The shipped sample is opened for reading only; the tests change the copy, Mill.job, in
        // the test folder.
        Connection sample(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
        CopyDatabase(sample, folder.Path("Mill.job"));
        return folder.Path("Mill.job");
    }
    static QCheckBox& Box(QWidget& window, const QString& name) { return Find<QCheckBox>(window, name); }
    /// Drags a box of a list with the right button, by so many places.
    static void DragBy(QWidget& window, const QString& name, int places) {
        QCheckBox& box = Box(window, name);
        const QPoint start(4, box.height() / 2);
        // Qt tells the button that caused an event apart from the buttons held during it. The
        // press has the right button as both, the move has no causing button but the right one
        // held, and the release has the right one as cause and none held.
        QMouseEvent press(QEvent::MouseButtonPress, start, box.mapToGlobal(start), Qt::RightButton, Qt::RightButton,
                          {});
        QApplication::sendEvent(&box, &press);
        // The halves of the height cancel out, so the drag ends at places * (height + 2) - 1,
        // measured from the top of the box. For a box 14 high, 3 places end at 47 and -8 places at
        // -129. With 0 places the end is -1, just above the box: the drag still happens, but the
        // box drops where it was.
        const QPoint end = start + QPoint(0, places * (box.height() + 2) - box.height() / 2 - 1);
        QMouseEvent move(QEvent::MouseMove, end, box.mapToGlobal(end), Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(&box, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, box.mapToGlobal(end), Qt::RightButton, {}, {});
        QApplication::sendEvent(&box, &release);
    }
    Connection& Sorting() { return *db.Files().sorting; }
    static void OnPage(QWidget& window, const char* page) {
        auto& pages = Find<QTabWidget>(window, "PageControl1");
        // The page is found by its object name and not by a fixed index, so the tests do not
        // depend on the order of the tabs. Settle lets the page be laid out before anything on it
        // is clicked.
        pages.setCurrentIndex(pages.indexOf(&Find(window, page)));
        Settle();
    }
};

TEST_F(OptionsWindowTest, EveryPageIsWholeAndTheTabOrderFollowsTheEye) {
    context.roles.adminMode = true;
    Show({}, [&](QWidget& window) {
        auto& pages = Find<QTabWidget>(window, "PageControl1");
        // An administrator sees all twelve pages; the loop below would pass over a page that was
        // not there without a word.
        EXPECT_EQ(pages.count(), 12);
        for (int page = 0; page < pages.count(); ++page) {
            pages.setCurrentIndex(page);
            Settle();
            EXPECT_TRUE(IsWholeAndReadable(window)) << pages.tabText(page).toStdString();
            Screenshot(window, "report-options-" + QString::number(page + 1));
        }
        pages.setCurrentIndex(0);
        // The focus is set by hand, so the two Tabs check the order of these boxes and not where
        // the focus happens to start.
        Find(window, "edtTolerance").setFocus();
        Type("{Tab}");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "edtCutWidth");
        Type("{Tab}");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "edtScrap");
    });
}

// The boxes whose figures are easy to get wrong say what they take as the pointer rests on them.
TEST_F(OptionsWindowTest, TheFiguresToTypeAreExplainedAsThePointerRestsOnThem) {
    context.roles.adminMode = true;
    Show({}, [&](QWidget& window) {
        const std::pair<const char*, const char*> kHints[] = {
            {"edtTolerance", "If your pipe is half an inch longer than specified, enter 0.5"},
            {"edtCutWidth", "A normal cut takes 0.125 of an inch"},
            {"edtRack", "Maximum unique label identifiers per rack"},
            {"cboNipples", "Lengths up to this will be considered as Nipples rather than Line pipe"},
            {"chkBCLinePipeCodedFrac", "Pipe length of 2-3.5: Coded = :020302, Non-coded = :02.03.50D"},
            {"chkBCMainPipeCodedFrac", "Pipe length of 2-3.5: Coded = :020302, Non-coded = :02.03.50D"},
            {"edtMaxLabelChars", "8 to 12"},
            {"edtBCratio", "2.0-3.0"},
            {"edtBCbarwidth", "1 or 2"},
            {"edtBCReportVerticalRatio", "0.1 to 20"},
            {"edtBCReportHorizontalRatio", "0.1 to 20"},
            {"edtBCReportVerticalRatioPDF", "0.1 to 5"},
            {"edtBCReportHorizontalRatioPDF", "0.1 to 5"},
            {"edtBCAddDiaOutlets", "5 to 10"},
        };
        for (const auto& [control, hint] : kHints)
            EXPECT_EQ(Find(window, control).toolTip(), hint) << control;
    });
}

// Without a printer the caption says so, rather than naming none between its brackets.
TEST_F(OptionsWindowTest, SaysWhenThereIsNoLabelPrinter) {
    // Declared before the window opens and in force until the test ends, so the page finds no
    // printer when it fills its caption.
    const NoPrinters none;
    context.roles.adminMode = true;
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetLabelPrinter");
        EXPECT_EQ(TextOf(window, "lblPrinter"), "  Label Printer (no printer installed)  ");
    });
}

TEST_F(OptionsWindowTest, StoresWhatItShowsAndTellsTheListingsOfANewNippleLength) {
    context.roles.managerMode = true;
    Show({}, [&](QWidget& window) {
        // Without a job path there is no job to retrieve options from or to write a main size to,
        // and the controls for both stay hidden.
        EXPECT_FALSE(CanSee(window, "btnJobRetrieve"));
        EXPECT_FALSE(CanSee(window, "cboWeldSize"));
        Find<QComboBox>(window, "cboNipples").setCurrentText("7");
        OnPage(window, "TabSheetDisplay");
        Click(window, "chkNotes");
        Click(window, "chkLettersBeforeNumbers");
    });
    // The setting holds 10 for the choice shown as 7, so NippleLen is not the length itself. The
    // length is in context.report.maxNippleLengthText.
    EXPECT_EQ(settings.ReadInteger("Settings", "NippleLen"), 10);
    EXPECT_EQ(context.report.maxNippleLengthText, "7");
    EXPECT_FALSE(context.report.includeNotes);
    EXPECT_TRUE(context.report.sortAlphaFirst);
    // With no job open, the main size in force is the usual 2.5.
    EXPECT_EQ(context.job.jobWeldSize, "2.5");
    // Three options were changed, but the listings are told once.
    EXPECT_EQ(std::ranges::count(MainMessages(), MainMessage::ResynchListings), 1);
}

TEST_F(OptionsWindowTest, WritesTheJobsMainSizeOnlyWhenItChanged) {
    context.roles.branchUserMode = true;
    const QString path = CopySample();
    Connection job(path);
    // A known size to start from, so that choosing 3 below is a change for certain.
    job.Execute("UPDATE JobHeader SET WeldSize='4'");
    Show({.jobPath = path}, [&](QWidget& window) {
        EXPECT_TRUE(CanSee(window, "btnJobRetrieve"));
        EXPECT_EQ(TextOf(window, "cboWeldSize"), "4");
        EXPECT_EQ(TextOf(window, "cboWeldSizeGeneral"), "4");
        Find<QComboBox>(window, "cboWeldSize").setCurrentText("3");
        // The main size stands on two pages, and the second box follows the first at once, before
        // anything is stored.
        EXPECT_EQ(TextOf(window, "cboWeldSizeGeneral"), "3");
    });
    EXPECT_EQ(job.Scalar("SELECT WeldSize FROM JobHeader").ToText(), "3");
    EXPECT_EQ(context.job.jobWeldSize, "3");
    EXPECT_EQ(std::ranges::count(MainMessages(), MainMessage::ResynchListings), 1);

    // Closing without a change writes nothing into the job and checks no listing.
    const auto changes = job.ChangeCount();
    Show({.jobPath = path}, [&](QWidget&) {});
    EXPECT_EQ(job.ChangeCount(), changes);
    // The message counted above must be gone by now, so MainMessages() gives only what has come
    // since it was last read.
    EXPECT_TRUE(MainMessages().empty());
}

// A main size taken out leaves the job without one and the listings on the usual size; the close image stores too.
TEST_F(OptionsWindowTest, AnEmptiedMainSizeIsWrittenEmptyAndTheCloseImageStoresAsExitDoes) {
    context.roles.managerMode = true;
    const QString path = CopySample();
    Connection job(path);
    job.Execute("UPDATE JobHeader SET WeldSize='4'");
    // Starts away from the usual size, so that the 2.5 expected at the end can only come from the
    // emptied box.
    context.job.jobWeldSize = "4";
    const WhenModal options("frmReportOptions", [&](QWidget& window) {
        Find<QComboBox>(window, "cboWeldSizeGeneral").setCurrentText("");
        EXPECT_EQ(TextOf(window, "cboWeldSize"), "");
        OnPage(window, "TabSheetDisplay");
        Click(window, "chkNotes");
        Click(window, "imgClose");
    });
    context.windows.Open(EditReportOptions{.jobPath = path});
    EXPECT_EQ(job.Scalar("SELECT WeldSize FROM JobHeader").ToText(), "");
    // The two places differ on purpose: the job keeps an empty size, while the listings fall back
    // to the usual 2.5.
    EXPECT_EQ(context.job.jobWeldSize, "2.5");
    EXPECT_FALSE(context.report.includeNotes);
    // True is given as the fallback, so a setting that was not stored at all would fail the check.
    EXPECT_FALSE(settings.ReadBool("Settings", "IncludeNotes", true));
    EXPECT_EQ(std::ranges::count(MainMessages(), MainMessage::ResynchListings), 1);
}

// F1 opens the options' own help page from any page; F11 closes the window and stores as Exit does.
TEST_F(OptionsWindowTest, F1ShowsTheOptionsHelpAndF11ClosesAndStores) {
    context.roles.adminMode = true;
    bool closed = false;
    const WhenModal options("frmReportOptions", [&](QWidget& window) {
        OnPage(window, "TabSheetHanger");
        Type("{F1}");
        // The help window is looked for as a direct child of the options window, which also shows
        // that it was opened from there.
        QWidget* help = window.findChild<QWidget*>("frmHelp", Qt::FindDirectChildrenOnly);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(TextOf(*help, "helpText").startsWith("Report options"));
        // The help window has taken the focus; without this the F11 below would go to it and not
        // to the options.
        ShowActive(window);
        OnPage(window, "TabSheetDisplay");
        Click(window, "chkNotes");
        Type("{F11}");
        Settle();
        closed = !window.isVisible();
        // If F11 does not close the window, the script closes it, as Open would otherwise not
        // return. The failure is then reported by the check on closed.
        if (!closed)
            Click(window, "btnAbort");
    });
    // The value in force is read before the window opens and also serves as the fallback below, so
    // a setting that was not stored fails as surely as one left unchanged.
    const bool notes = context.report.includeNotes;
    context.windows.Open(EditReportOptions{});
    EXPECT_TRUE(closed);
    EXPECT_EQ(settings.ReadBool("Settings", "IncludeNotes", notes), !notes);
}

TEST_F(OptionsWindowTest, RetrievesTheOptionsSavedInTheJobAndShowsTheirOrder) {
    context.roles.adminMode = true;
    const QString path = CopySample();
    Connection job(path);
    // Two states are built one after the other. The first, without notes and with
    // chkLabelOrderSortOrder on top, is saved into the job. The settings and the sorting database
    // then get the opposite: notes on and chkLabelOrderColor on top. Retrieving has to bring back
    // both parts of the first state.
    context.report.includeNotes = false;
    std::vector<OrderingBox> boxes = LoadOrdering(Sorting(), {"LabelLine", "", true});
    MoveFirst(boxes, "chkLabelOrderSortOrder");
    SaveOrdering(Sorting(), {"LabelLine", "", true}, boxes);
    SaveReportOptions(context, job, Sorting());
    settings.WriteBool("Settings", "IncludeNotes", true);
    MoveFirst(boxes, "chkLabelOrderColor");
    SaveOrdering(Sorting(), {"LabelLine", "", true}, boxes);

    Show({.jobPath = path}, [&](QWidget& window) {
        OnPage(window, "TabSheetDisplay");
        // Shows that the window was filled from the stored setting, which is true, and so that the
        // click on btnJobRetrieve is what clears the box.
        EXPECT_TRUE(Box(window, "chkNotes").isChecked());
        prompts.Expect("Retrieved options have been set");
        Click(window, "btnJobRetrieve");
        EXPECT_FALSE(Box(window, "chkNotes").isChecked());
        // The box in the first place lies at the top edge of its list, so a height of 0 shows that
        // the list was drawn again in the retrieved order.
        EXPECT_EQ(Box(window, "chkLabelOrderSortOrder").y(), 0);
    });
    EXPECT_FALSE(context.report.includeNotes);
    EXPECT_EQ(LoadOrdering(Sorting(), {"LabelLine", "", true}).front().component, "chkLabelOrderSortOrder");
}

TEST_F(OptionsWindowTest, ARightDragPutsLabelFirstAndEveryPlaceStaysSixteenApart) {
    context.roles.adminMode = true;
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBranchlines");
        // Eight places up is far enough to bring the box to the top of the list.
        DragBy(window, "chkLabelOrderLabel", -8);
        const std::vector<OrderingBox> boxes = LoadOrdering(Sorting(), {"LabelLine", "", true});
        EXPECT_EQ(boxes.front().component, "chkLabelOrderLabel");
        // The stored tops count in steps from one, not from zero: the first place has
        // kOrderingStep, the second twice that. A drop therefore numbers the whole list anew and
        // leaves no gap where the box came from. On the screen the first box is at 0 all the same.
        for (int place = 0; place < int(boxes.size()); ++place)
            EXPECT_EQ(boxes[place].top, (place + 1) * kOrderingStep);
        EXPECT_EQ(Box(window, "chkLabelOrderLabel").y(), 0);
        // Checking one of a pair unchecks the other of the same list only.
        Click(window, "chkReportOrderPipeSizeLarge");
        EXPECT_FALSE(Box(window, "chkReportOrderPipeSizeSmall").isChecked());
        EXPECT_TRUE(Box(window, "chkLabelOrderPipeSizeSmall").isChecked());
        // ">>" makes the report list the label list.
        Click(window, "btnLabelToReport");
        // The same criterion has a name of its own in either list: chkLabelOrderLabel becomes
        // chkReportOrderLabel when the order is copied.
        EXPECT_EQ(LoadOrdering(Sorting(), {"ReportLine", "", true}).front().component, "chkReportOrderLabel");
        // Without size groups the size group box is greyed.
        EXPECT_FALSE(Box(window, "chkLabelOrderPipeSizeGroup").isEnabled());
    });
    // OrderingTop gives the place, counted from 1, and not the stored top, which is kOrderingStep
    // for the same box.
    EXPECT_EQ(db.Ordering().OrderingTop("LabelLineOrderLabel"), 1);
}

TEST_F(OptionsWindowTest, ABoxBeingDraggedShowsTheMoveCursorUntilItIsDropped) {
    context.roles.adminMode = true;
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBranchlines");
        QCheckBox& box = Box(window, "chkReportOrderLabel");
        const QPoint start(4, box.height() / 2);
        const QPoint end = start - QPoint(0, 3 * box.height());
        // The events are sent one by one and not by DragBy, which goes on to the release without a
        // stop; the cursor has to be looked at while the button is still held.
        QMouseEvent press(QEvent::MouseButtonPress, start, box.mapToGlobal(start), Qt::RightButton, Qt::RightButton,
                          {});
        QApplication::sendEvent(&box, &press);
        QMouseEvent move(QEvent::MouseMove, end, box.mapToGlobal(end), Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(&box, &move);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
        // Qt keeps override cursors on a stack. If a further move put another one on it, taking
        // one off at the release would leave the other, and the last check would find it.
        QApplication::sendEvent(&box, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, box.mapToGlobal(end), Qt::RightButton, {}, {});
        QApplication::sendEvent(&box, &release);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
}

// Without a size group to order by, a size group box that an older set left high up goes last, and off where it can
// be checked at all.
TEST_F(OptionsWindowTest, WithoutSizeGroupsThePipeSizeGroupGoesLastInEveryList) {
    context.roles.adminMode = true;
    Sorting().Execute("UPDATE SizeNewPages SET Checked = 0");
    // The worst case for the lists: the size group is put first and checked in all of them. Top is
    // a word of SQL as well as a column here, hence the brackets.
    Sorting().Execute("UPDATE Ordering SET [Top] = 1, Checked = 1 WHERE Component LIKE '%PipeSizeGroup'");
    // Nothing is done in the window; opening and closing it has to be enough to put the lists
    // right.
    Show({}, [&](QWidget&) {});
    for (const char* type : {"LabelLine", "ReportLine", "LabelNipple", "ReportNipple", "LabelWeld", "ReportWeld"}) {
        const std::vector<OrderingBox> boxes = LoadOrdering(Sorting(), {type, "", true});
        ASSERT_FALSE(boxes.empty()) << type;
        EXPECT_EQ(CriterionOf(boxes.back().component), "OrderPipeSizeGroup") << type;
        // In the two nipple lists the box has to stay checked, in the other four it has to be
        // cleared.
        EXPECT_EQ(boxes.back().checked, QString(type).endsWith("Nipple")) << type;
    }
}

// A sorting database from before some criteria came in has no rows for them: the window shows the others, and
// orders them as usual.
TEST_F(OptionsWindowTest, ASortingDatabaseWithoutSomeCriteriaOpensAndOrdersTheOthers) {
    context.roles.adminMode = true;
    // One criterion is taken from the label list of the branch lines and another from a report
    // list of the welds, so lists on two pages have to cope with a row that is not there.
    Sorting().Execute(
        "DELETE FROM Ordering WHERE Component IN ('chkLabelOrderLabel', 'chkWeldReportOrderPipeSizeGroup')");
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBranchlines");
        // No box is made for a criterion without a row, so code that looks a box up by name has to
        // allow for finding none.
        EXPECT_EQ(window.findChild<QCheckBox*>("chkLabelOrderLabel"), nullptr);
        Click(window, "chkOptimizeLineLabel");
        EXPECT_FALSE(Box(window, "chkLabelOrderSortOrder").isEnabled());
        DragBy(window, "chkLabelOrderPipeCode", -8);
    });
    const std::vector<OrderingBox> boxes = LoadOrdering(Sorting(), {"LabelLine", "", true});
    // Ten rows are left in this list, and after the drop the last one is at ten steps: the order
    // is numbered over the rows that exist, without keeping a place for the deleted one.
    ASSERT_EQ(boxes.size(), 10U);
    EXPECT_EQ(boxes.front().component, "chkLabelOrderPipeCode");
    EXPECT_EQ(boxes.back().top, 10 * kOrderingStep);
}

TEST_F(OptionsWindowTest, AListStoredWithBothOfAPairCheckedKeepsOnlyTheFirstOnceSaved) {
    context.roles.adminMode = true;
    // Checks both boxes of the size pair and of the length pair in two lists, which the window
    // itself does not allow. The size group and the size sort are left out, as they belong to
    // neither pair.
    Sorting().Execute(
        "UPDATE Ordering SET Checked = 1 WHERE Type IN ('LabelLine', 'ReportLine') AND (Component LIKE '%PipeSize%' "
        "OR Component LIKE '%PipeLength%') AND Component NOT LIKE '%SizeGroup%' AND Component NOT LIKE '%SizeSort%'");
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBranchlines");
        // A drop stores its list, as a click does.
        DragBy(window, "chkLabelOrderColor", 0);
        // The report list is stored by a click, the label list above by a drop in its own place,
        // so both ways of saving have to put the pairs right.
        Click(window, "chkReportOrderColor");
        for (const char* type : {"LabelLine", "ReportLine"}) {
            QStringList checked;
            for (const OrderingBox& box : LoadOrdering(Sorting(), {type, "", true})) {
                const QString criterion = CriterionOf(box.component);
                if (box.checked && (criterion.startsWith("OrderPipeSize") || criterion.startsWith("OrderPipeLength")))
                    checked << criterion;
            }
            // Sorted so that the places in the list do not matter, only which boxes are still
            // checked: one of the two lengths and one of the two sizes.
            checked.sort();
            EXPECT_EQ(checked, QStringList({"OrderPipeLengthLong", "OrderPipeSizeSmall"})) << type;
        }
        EXPECT_FALSE(Box(window, "chkLabelOrderPipeSizeLarge").isChecked());
        EXPECT_FALSE(Box(window, "chkReportOrderPipeLengthShort").isChecked());
    });
}

TEST_F(OptionsWindowTest, KeepsTheMainSizeDefinitionAndTheRulesOfThePages) {
    context.roles.adminMode = true;
    // Filled by the provider once the window asks for the material table, and empty until then.
    // The ASSERT below keeps an unasked request from being read.
    std::optional<OpenMaterialTable> mapping;
    context.windows.Provide<OpenMaterialTable>([&](const OpenMaterialTable& request) { mapping = request; });
    Show({}, [&](QWidget& window) {
        prompts.Expect("Unchecking not permissable");
        // The message is the refusal, and the box has to be checked again after it.
        Click(window, "chkSectionMainSize");
        EXPECT_TRUE(Box(window, "chkSectionMainSize").isChecked());

        OnPage(window, "TabSheetBarCode");
        Click(window, "chkChopSawReplacePipeLengthBC");
        EXPECT_FALSE(Box(window, "chkChopSawInclude").isEnabled());
        OnPage(window, "TabSheetLabelPrinter");
        prompts.Expect("The Dot settings must be within -25 to 100");
        // The Tab leaves the box, which is when the figure is checked. 150 is above 100, so the
        // message comes and the box goes back to 0.
        TypeInto(window, "edtHorAdjust", "150{Tab}");
        EXPECT_EQ(TextOf(window, "edtHorAdjust"), "0");
        OnPage(window, "TabSheetHanger");
        Click(window, "chkHangerRodLength");
        // The choice for rods under 72 is open only when the rod is longer than that: 120.5 and
        // 144 open it, and 72 itself does not.
        for (const auto& [rod, under72] : {std::pair{"120.5", true}, {"72", false}, {"144", true}}) {
            TypeInto(window, "cboRodLength", QString(rod) + "{Tab}");
            EXPECT_EQ(CanUse(window, "chkHangerRodLengthUnder72"), under72) << rod;
        }
        // The two ways to show a rod length exclude each other and one must hold, so clearing
        // inches checks feet and inches.
        Click(window, "chkRodDisplayInches");
        EXPECT_TRUE(Box(window, "chkRodDisplayFtIn").isChecked());
        OnPage(window, "TabSheetXML");
        EXPECT_FALSE(CanSee(window, "edtXMLURL"));
        Click(window, "rdoURLtest");
        EXPECT_TRUE(CanSee(window, "edtXMLURL") && CanSee(window, "edtXMLSupplierPartyName"));
        // Read while the window is still open: this choice is in force at once and does not wait
        // for the closing.
        EXPECT_FALSE(context.report.xmlUrlReal);
        TypeInto(window, "edtXMLURL", "https://test.example/ESB/DocumentInterface");
        EXPECT_EQ(TextOf(window, "lblURL"), "https://test.example/ESB/DocumentInterface");
        Click(window, "btnBranchAssign");
        ASSERT_TRUE(mapping);
        EXPECT_TRUE(mapping->pickMode);
    });
    EXPECT_TRUE(context.report.chopSawReplacePipeLengthBC);
    EXPECT_FALSE(context.report.rodDisplayInches);
    EXPECT_TRUE(context.report.rodDisplayFtIn);
}

// Looking changes nothing: every option is in force as before, the test quote's supplier among them.
TEST_F(OptionsWindowTest, AWindowThatOnlyLookedLeavesEveryOptionAsItWas) {
    context.roles.adminMode = true;
    // Brings the options in force into line with the stored ones first; otherwise the window could
    // change an option just by loading it.
    LoadListingOptions(context);
    const auto inForce = [&] {
        // The table is built over a copy, so that taking the texts cannot touch the options in
        // force.
        ReportOptions copy = context.report;
        std::map<QString, QString> texts;
        for (const Option& option : ReportOptionTable(copy).options)
            texts[option.name] = option.Text();
        return texts;
    };
    const auto before = inForce();
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetXML");
        // The choice goes to the test address and back, which shows other fields on the way; none
        // of them may be left changed.
        Click(window, "rdoURLtest");
        Click(window, "rdoURLreal");
    });
    for (const auto& [name, value] : inForce())
        EXPECT_EQ(value, before.at(name)) << name.toStdString();
}

// Stored options that break the pages' rules, as an older program or a hand-edited file left them, are shown put
// right, and stored so as the window closes.
TEST_F(OptionsWindowTest, StoredChoicesThatExcludeEachOtherAreShownAndStoredPutRight) {
    context.roles.adminMode = true;
    // Three rules are broken at once. Two chop saw choices that exclude each other are both on,
    // the actual scrap is exported for neither lines nor welds, and the rod length is overridden
    // by an empty one.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"ChopSawInclude", "1"},
                                                                    {"ChopSawReplacePipeLengthBC", "1"},
                                                                    {"ExportActualScrap", "1"},
                                                                    {"ExportActualScrapLines", "0"},
                                                                    {"ExportActualScrapWelds", "0"},
                                                                    {"HangerRodCutOverride", "1"},
                                                                    {"HangerRodCutLength", ""}})
        settings.WriteString("Settings", name, value);
    LoadListingOptions(context);
    Show({}, [&](QWidget& window) {
        // Of the two that exclude each other the inclusion wins, and the replacement is cleared
        // and greyed.
        EXPECT_TRUE(Box(window, "chkChopSawInclude").isChecked());
        EXPECT_FALSE(Box(window, "chkChopSawReplacePipeLengthBC").isChecked());
        EXPECT_FALSE(Box(window, "chkChopSawReplacePipeLengthBC").isEnabled());
        // With the scrap export on and neither part chosen, both parts are checked.
        EXPECT_TRUE(Box(window, "chkExportActualScrapLines").isChecked());
        EXPECT_TRUE(Box(window, "chkExportActualScrapWelds").isChecked());
        // The empty length becomes 72, and this is also what is stored below.
        EXPECT_EQ(TextOf(window, "cboRodLength"), "72");
    });
    EXPECT_FALSE(settings.ReadBool("Settings", "ChopSawReplacePipeLengthBC"));
    EXPECT_TRUE(settings.ReadBool("Settings", "ExportActualScrapLines"));
    EXPECT_TRUE(settings.ReadBool("Settings", "ExportActualScrapWelds"));
    EXPECT_EQ(settings.ReadString("Settings", "HangerRodCutLength"), "72");
    EXPECT_TRUE(context.report.chopSawInclude);
    EXPECT_FALSE(context.report.chopSawReplacePipeLengthBC);
}

TEST_F(OptionsWindowTest, LeavingTheSizeGroupsKeepsWhatWasChangedOnTheBarcodePage) {
    context.roles.adminMode = true;
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBarCode");
        Click(window, "chkBCinclude");
        TypeInto(window, "edtBCtop", "200{Tab}");
        // Leaving the size groups is the step under test: it must not fill the barcode page again
        // from the stored values, which do not yet have the changes made above.
        OnPage(window, "TabSheetSizeGroupings");
        OnPage(window, "TabSheetBarCode");
        EXPECT_TRUE(Box(window, "chkBCinclude").isChecked());
        EXPECT_EQ(TextOf(window, "edtBCtop"), "200");
    });
    EXPECT_TRUE(context.report.barcodeInclude);
    EXPECT_EQ(context.report.barcodetop, 200);
    EXPECT_EQ(settings.ReadInteger("Settings", "Barcodetop"), 200);
}

// The length barcodes of the labels are of the kind last chosen, and the window shows it again.
TEST_F(OptionsWindowTest, TheKindOfLengthBarcodeChosenIsStoredAndKeptInForce) {
    context.roles.adminMode = true;
    const struct {
        const char* radio;
        bool code128, code39;
    } kChoices[] = {{"rdoBCincludeCode39", false, true}, {"rdoBCincludeCode128", true, false}};
    // The rounds build on each other: the second opens with Code 39 stored by the first, so
    // choosing Code 128 also has to clear the other setting.
    for (const auto& [radio, code128, code39] : kChoices) {
        Show({}, [&](QWidget& window) {
            OnPage(window, "TabSheetBarCode");
            // The kinds can be chosen only while barcodes are included. The first round checks the
            // box if need be, and the second finds it stored.
            if (!Box(window, "chkBCinclude").isChecked())
                Click(window, "chkBCinclude");
            Click(window, radio);
        });
        EXPECT_EQ(settings.ReadBool("Settings", "BarcodeIncludeCode128"), code128) << radio;
        EXPECT_EQ(settings.ReadBool("Settings", "BarcodeIncludeCode39"), code39) << radio;
        EXPECT_EQ(context.report.barcodeIncludeCode128, code128) << radio;
        EXPECT_EQ(context.report.barcodeIncludeCode39, code39) << radio;
        // The window is opened once more, so the radio button shows what was stored and not what
        // was just clicked.
        Show({}, [&](QWidget& window) { EXPECT_TRUE(Find<QRadioButton>(window, radio).isChecked()) << radio; });
    }
}

// What is typed is put right as the user leaves the box, silently unless the dot offsets are out of range.
TEST_F(OptionsWindowTest, TypedFiguresArePutRightAsTheUserLeavesThem) {
    context.roles.adminMode = true;
    // The rows run in this order in one window, and rows for the same box replace each other's
    // text. Most figures go to the nearest limit: 5 label characters become 8, and 15 become 12.
    // Lengths are turned into feet and inches, so 3.5 becomes 3-6. The ratio is no plain limit: 25
    // gives 3.0, but 25.5 gives 2.0, and 2.55 loses its last digit.
    const struct {
        const char* page;
        const char* edit;
        const char* typed;
        const char* shown;
    } typed[] = {
        {"TabSheetLabelPrinter", "edtHorAdjust", "", "0"},
        {"TabSheetLabelPrinter", "edtHorAdjust", "-20", "-20"},
        {"TabSheetLabelPrinter", "edtVerAdjust", "-30", "-30"},
        {"TabSheetLabelPrinter", "edtVerAdjust", "100", "100"},
        {"TabSheetBarCode", "edtBCratio", "3", "3.0"},
        {"TabSheetBarCode", "edtBCratio", "1.5", "2.0"},
        {"TabSheetBarCode", "edtBCratio", "25", "3.0"},
        {"TabSheetBarCode", "edtBCratio", "2.55", "2.5"},
        {"TabSheetBarCode", "edtBCratio", "25.5", "2.0"},
        {"TabSheetBarCode", "edtBCbarwidth", "", "2"},
        {"TabSheetBarCode", "edtMaxLabelChars", "5", "8"},
        {"TabSheetBarCode", "edtMaxLabelChars", "15", "12"},
        {"TabSheetBarCode", "edtMaxLabelChars", "10", "10"},
        {"TabSheetBarCode", "edtBCReportVerticalRatio", "0", "1"},
        {"TabSheetBarCode", "edtBCReportHorizontalRatio", "35", "20"},
        {"TabSheetBarCode", "edtBCReportVerticalRatioPDF", "7", "5"},
        {"TabSheetBarCode", "edtBCReportHorizontalRatioPDF", "0", "1"},
        {"TabSheetDisplay", "edtShowThreadDepthCnt", "30", "25"},
        {"TabSheetDisplay", "edtShowGrooveDepthCnt", "0", "0"},
        {"TabSheetBranchlines", "edtLabelShortPipeMaxLength", "4", "4-0"},
        {"TabSheetBranchlines", "edtLabelShortPipeMaxLength", "3.5", "3-6"},
        {"TabSheetWelds", "edtLabelShortPipeMaxLengthMains", "2", "2-0"},
    };
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBarCode");
        // These boxes open the edits that the rows type into; a greyed edit would take no text.
        // They are clicked only if not yet checked, as a click on a checked box would close the
        // edits.
        for (const char* box : {"chkBCinclude", "chkBCincludePipe", "chkBCincludePipeDiaLabel", "chkBCNAPinclude"}) {
            if (!Box(window, box).isChecked())
                Click(window, box);
        }
        OnPage(window, "TabSheetBranchlines");
        if (!Box(window, "chkLabel4omit").isChecked())
            Click(window, "chkLabel4omit");
        OnPage(window, "TabSheetWelds");
        if (!Box(window, "chkLabel4omitMains").isChecked())
            Click(window, "chkLabel4omitMains");
        for (const auto& entry : typed) {
            OnPage(window, entry.page);
            // The Tab is what makes the box put the figure right. No prompt is laid out for these
            // rows, as they are to be corrected without a message.
            TypeInto(window, entry.edit, QString(entry.typed) + "{Tab}");
            EXPECT_EQ(TextOf(window, entry.edit), entry.shown) << entry.edit << " " << entry.typed;
        }
        // Only now is a message expected: -30 lies below the -25 that the text names, and the box
        // goes back to 0.
        prompts.Expect("The Dot settings must be within -25 to 100", Answer::Ok);
        OnPage(window, "TabSheetLabelPrinter");
        TypeInto(window, "edtHorAdjust", "-30{Tab}");
        EXPECT_EQ(TextOf(window, "edtHorAdjust"), "0");
    });
}

// Each box opens the choices that depend on it, and a choice shown on two pages reads the same on both.
TEST_F(OptionsWindowTest, EachBoxOpensWhatDependsOnItAndTwinBoxesAgree) {
    context.roles.adminMode = true;
    // A click toggles, so it is made only when the box differs from the state wanted. This lets
    // the rules below name states and not clicks.
    const auto Set = [](QWidget& window, const char* box, bool checked) {
        if (Box(window, box).isChecked() != checked)
            Click(window, box);
    };
    // The rules run in one window and carry their state on. The third, for instance, checks
    // chkRack4omit only, and its edit opens because the second left chkRackLines checked. A rule
    // moved or taken out can therefore change what the next ones find.
    const struct {
        const char* page;
        std::vector<std::pair<const char*, bool>> boxes;  ///< Set in this order.
        // What CanUse has to say of these controls once all the boxes of the rule are set.
        std::vector<std::pair<const char*, bool>> usable;
    } rules[] = {
        {"TabSheetBranchlines",
         {{"chkOptimizeLineLabel", false}, {"chkOptimizeLineReport", false}},
         {{"chkRackLines", false}, {"edtRack", false}}},
        {"TabSheetBranchlines",
         {{"chkOptimizeLineReport", true}, {"chkRackLines", true}, {"chkRack4omit", false}},
         {{"edtRack", true}, {"chkOrdered", true}, {"chkRack4omit", true}, {"edtRackShortPipeMaxLength", false}}},
        {"TabSheetBranchlines",
         {{"chkRack4omit", true}},
         {{"edtRackShortPipeMaxLength", true}, {"chkRackShortPipeGrouped", true}}},
        {"TabSheetBranchlines",
         {{"chkRackLines", false}},
         {{"chkRack4omit", false}, {"edtRackShortPipeMaxLength", false}}},
        {"TabSheetWelds",
         {{"chkEvenSpaceOutlets", false}, {"chkSpanishOrien", false}},
         {{"chkCrossesTogether", false}, {"chkSpanishAndEnglish", false}}},
        {"TabSheetWelds",
         {{"chkEvenSpaceOutlets", true}, {"chkSpanishOrien", true}},
         {{"chkCrossesTogether", true}, {"chkSpanishAndEnglish", true}}},
        {"TabSheetWelds",
         {{"chkMainCutListLabelOrdering", true}, {"chkOptimizeWeldLabels", true}, {"chkOptimizeWeldReports", false}},
         {{"chkCutlistNewPageNoWeld", false}, {"chkWeldLabelOrderLabel", false}, {"chkWeldReportOrderLabel", true}}},
        {"TabSheetWelds", {{"chkMainCutListLabelOrdering", false}}, {{"chkCutlistNewPageNoWeld", true}}},
        {"TabSheetSizeGroupings",
         {{"chkUseSizeNewPage", true}},
         {{"chkUseSizeNewPageHeader", true}, {"chkUseSizeNewPageOverride", true}}},
        {"TabSheetSizeGroupings",
         {{"chkUseSizeNewPage", false}},
         {{"chkUseSizeNewPageHeader", false}, {"chkUseSizeNewPageOverride", false}}},
        {"TabSheetBarCode",
         {{"chkBCInterpLine", false},
          {"chkBCinclude", false},
          {"chkChopSawInclude", false},
          {"chkChopSawReplacePipeLengthBC", false}},
         {{"rdoBCLineBelow", false},
          {"rdoBCLineAbove", false},
          {"chkBCLinePipeCodedFrac", false},
          {"rdoBCincludeCode39", false},
          {"chkChopSawInclude4orLess", false}}},
        {"TabSheetBarCode",
         {{"chkBCInterpLine", true}, {"chkBCinclude", true}, {"chkChopSawInclude", true}},
         {{"rdoBCLineAbove", true},
          {"chkBCMainPipeCodedFrac", true},
          {"rdoBCincludeCode39", true},
          {"chkChopSawInclude4orLess", true},
          {"chkChopSawReplacePipeLengthBC", false}}},
        {"TabSheetBarCode",
         {{"chkBCNAPinclude", false}, {"chkBCNAPincludeCutList", false}, {"chkBCNAPincludeWeldFab", false}},
         {{"chkReverse6inchOutlet", false}, {"edtBCratio", false}, {"edtBCbarwidth", false}}},
        {"TabSheetBarCode",
         {{"chkBCNAPincludeWeldFab", true}},
         {{"chkReverse6inchOutlet", true}, {"edtBCratio", true}, {"edtBCbarwidth", true}}},
    };
    Show({}, [&](QWidget& window) {
        for (const auto& rule : rules) {
            OnPage(window, rule.page);
            for (const auto& [box, checked] : rule.boxes)
                Set(window, box, checked);
            for (const auto& [control, usable] : rule.usable)
                EXPECT_EQ(CanUse(window, control), usable) << control << " after " << rule.boxes.front().first;
        }
        OnPage(window, "TabSheetLabelPrinter");
        // The barcode can be inverse only where the label is: its box opens and closes with the
        // other one.
        for (const bool inverse : {false, true}) {
            Set(window, "chkLabelInverse", inverse);
            EXPECT_EQ(Box(window, "chkLabelBarcodeInverse").isEnabled(), inverse);
        }
        OnPage(window, "TabSheetBarCode");
        // With the QR code the limit of 10 goes out of sight, the number of outlets comes into it,
        // and the length is added of itself. Taking the QR code back undoes all three.
        Set(window, "chkBCNAPQR", true);
        EXPECT_FALSE(CanSee(window, "chkBCNAPlimit10"));
        EXPECT_TRUE(CanUse(window, "edtBCAddDiaOutlets"));
        EXPECT_TRUE(Box(window, "chkBCNAPQRPlusLength").isChecked());
        Set(window, "chkBCNAPQR", false);
        EXPECT_TRUE(CanSee(window, "chkBCNAPlimit10"));
        EXPECT_FALSE(CanSee(window, "edtBCAddDiaOutlets"));
        EXPECT_FALSE(Box(window, "chkBCNAPQRPlusLength").isChecked());

        OnPage(window, "TabSheetGeneral");
        // The state is read and not assumed. One click on this page has to turn the twin on the
        // export page, and a click on the twin has to turn this one back, so both directions are
        // checked and the option ends as it began.
        const bool scrap = Box(window, "chkIncludeOptimizedScrap").isChecked();
        Click(window, "chkIncludeOptimizedScrap");
        OnPage(window, "TabSheetExport");
        EXPECT_EQ(Box(window, "chkIncludeOptimizedScrapExport").isChecked(), !scrap);
        Click(window, "chkIncludeOptimizedScrapExport");
        OnPage(window, "TabSheetGeneral");
        EXPECT_EQ(Box(window, "chkIncludeOptimizedScrap").isChecked(), scrap);

        OnPage(window, "TabSheetWelds");
        // The same there and back for the fittings, which are on the pages for the welds and for
        // the branch lines.
        const bool fittings = Box(window, "chkCutListIncludeFittings").isChecked();
        Click(window, "chkCutListIncludeFittings");
        OnPage(window, "TabSheetBranchlines");
        EXPECT_EQ(Box(window, "chkCutListIncludeFittingsLines").isChecked(), !fittings);
        Click(window, "chkCutListIncludeFittingsLines");
        OnPage(window, "TabSheetWelds");
        EXPECT_EQ(Box(window, "chkCutListIncludeFittings").isChecked(), fittings);
    });
}

// The barcode page shows the figures in force in the shop's short form, and an outlet count never set as 15.
TEST_F(OptionsWindowTest, TheBarcodePageShowsTheFiguresInForceInTheirShortForm) {
    context.roles.adminMode = true;
    // An outlet count of 0 stands for one never set and is shown as 15. The QR code is switched on
    // with it, because the box for the count is in sight only then.
    context.report.labelLBLNapAddDiaOutlets = 0;
    context.report.labelLBLNapQR = true;
    // The figures are kept as text and may carry zeros at the end: "9.000" is shown as "9" and
    // "2.50" as "2.5", while "0.5" stays as it is.
    context.report.bcReportVerticalRatioText = "9.000";
    context.report.bcReportHorizontalRatioText = "0.5";
    context.report.bcReportVerticalRatioPDFText = "1.5";
    context.report.bcReportHorizontalRatioPDFText = "2.50";
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBarCode");
        EXPECT_EQ(TextOf(window, "edtBCAddDiaOutlets"), "15");
        EXPECT_EQ(TextOf(window, "edtBCReportVerticalRatio"), "9");
        EXPECT_EQ(TextOf(window, "edtBCReportHorizontalRatio"), "0.5");
        EXPECT_EQ(TextOf(window, "edtBCReportVerticalRatioPDF"), "1.5");
        EXPECT_EQ(TextOf(window, "edtBCReportHorizontalRatioPDF"), "2.5");
    });
}

TEST_F(OptionsWindowTest, TheBarcodeInformationOpensOverThePageAndLeavesTheWindowItsSize) {
    context.roles.adminMode = true;
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetBarCode");
        // Taken before the panel opens, as the panel has to lie over the page and not make the
        // window grow.
        const QSize size = window.size();
        Click(window, "btnInfo");
        EXPECT_TRUE(CanSee(window, "pnlInfo"));
        EXPECT_EQ(window.size(), size);
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "report-options-barcode-information");
        Click(window, "btnCloseInfo");
        EXPECT_FALSE(CanSee(window, "pnlInfo"));
    });
}

TEST_F(OptionsWindowTest, TheCrewsOfTheUsersOwnFileAreEditedAndDecideTheCombinedSchedule) {
    context.roles.adminMode = true;
    // Opens the crew data before the window is shown, so that the grid has rows to edit.
    OpenMenPerArea(db);
    Show({}, [&](QWidget& window) {
        OnPage(window, "TabSheetZazAdizi");
        // The six edits share one object name, so they are told apart by their place in the list.
        // The second is the nipple crew, as the check on MenOfArea at the end shows.
        const auto men = Find(window, "grdMPA").findChildren<QLineEdit*>("colMPAMen");
        ASSERT_EQ(men.size(), 6);
        // The two crews differ at first, so combining them is refused and the box stays clear.
        // Once the nipple crew is 2 as well, the same click is accepted.
        prompts.Expect("\"Branchlines\" and \"Nipples\" must match");
        Click(window, "chkSchedCombineLinesNipples");
        EXPECT_FALSE(Box(window, "chkSchedCombineLinesNipples").isChecked());
        men[1]->setFocus();
        // The sign is dropped as the box is left: "+2" becomes "2".
        Type("{Ctrl+A}+2{Tab}");
        EXPECT_EQ(men[1]->text(), "2");
        Click(window, "chkSchedCombineLinesNipples");
        EXPECT_TRUE(Box(window, "chkSchedCombineLinesNipples").isChecked());
        men[3]->setFocus();
        // A crew has at least one man, so 0 is put up to 1.
        Type("{Ctrl+A}0{Tab}");
        EXPECT_EQ(men[3]->text(), "1");
    });
    EXPECT_TRUE(settings.ReadBool("Settings", "SchedCombineLinesNipples"));
    EXPECT_EQ(db.Labor().MenOfArea("Nipple"), 2);
}

TEST_F(OptionsWindowTest, SavesAndRetrievesAFileAndTheListsShowTheRetrievedOrder) {
    context.roles.adminMode = true;
    context.windows.Provide<SelectFile>([&](const SelectFile& request) {
        EXPECT_EQ(request.mode, ImportMode::OptionsSelect);
        return SelectFile::Result{Answer::Ok, folder.Path(), {"Acme.OPT"}};
    });
    Show({}, [&](QWidget& window) {
        // The state to be saved is a nipple length of 7 with the label criterion on top. After the
        // save, the length, the order and the first size group are all changed, so each has to
        // come back from the file.
        Find<QComboBox>(window, "cboNipples").setCurrentText("7");
        OnPage(window, "TabSheetBranchlines");
        DragBy(window, "chkLabelOrderLabel", -8);
        // The ending typed does not count: the name is cut at its full stop and the file is
        // Acme.OPT, the one that the provider above offers for retrieval.
        prompts.ExpectInput("Enter file name", "Acme.old").Expect("File Created");
        Click(window, "btnSave");
        Find<QComboBox>(window, "cboNipples").setCurrentText("3");
        DragBy(window, "chkLabelOrderLabel", 3);
        OnPage(window, "TabSheetSizeGroupings");
        // The rows of the grid share their object names, so their boxes and edits are reached by
        // place. This is also why the click below is given a box and a point and not a name.
        const auto groups = window.findChildren<QCheckBox*>("chkSizeBreak");
        const auto sizes = window.findChildren<QLineEdit*>("edtSizeBreak");
        ASSERT_GE(groups.size(), 2);
        ClickAt(*groups[0], {4, groups[0]->height() / 2});
        prompts.Expect("Retrieved options have been set");
        Click(window, "btnRetrieve");
        EXPECT_EQ(TextOf(window, "cboNipples"), "7");
        EXPECT_EQ(Box(window, "chkLabelOrderLabel").y(), 0);
        // The grid shows the file's groups, so that the next edit does not write the old ones back.
        EXPECT_FALSE(groups[0]->isChecked());
        sizes[1]->setFocus();
        // No Tab follows: going to another page has to store the size still being typed.
        Type("{Ctrl+A}0.75");
        OnPage(window, "TabSheetGeneral");
    });
    EXPECT_EQ(context.report.maxNippleLengthText, "7");
    EXPECT_EQ(db.Ordering().OrderingTop("LabelLineOrderLabel"), 1);
    // Sorted as the grid shows its rows, so the first two here match groups[0] and sizes[1] above.
    // The first must still have the state from the file after the second was edited.
    const Rows breaks = Sorting().Query("SELECT * FROM SizeNewPages ORDER BY SortOrder, ID");
    EXPECT_FALSE(breaks[0].Get("Checked").ToBool());
    EXPECT_EQ(breaks[1].Trimmed("SizeBreak"), "0.75");
}

// The file names the job as the reports hand it over, and the main size as the box shows it, before it is stored.
// A typed name ends at its first full stop; one that would reach another folder or hold a wildcard is refused.
TEST_F(OptionsWindowTest, SavesToTheNameTypedUpToItsFullStopAndRefusesAFolderOrAWildcard) {
    context.roles.adminMode = true;
    // The options are saved in this folder, so the files can be listed and read back below.
    context.folders.optFolder = folder.Path();
    Show({}, [&](QWidget& window) {
        for (const char* refused : {"sub/Acme", "sub\\Acme", "Acme?", "Ac*me"}) {
            prompts.ExpectInput("Enter file name", refused)
                .Expect("This file name is not allowed (illegal characters)");
            Click(window, "btnSave");
        }
        prompts.ExpectInput("Enter file name", "Acme Shop.v2.final").Expect("File Created");
        Click(window, "btnSave");
    });
    // One alert for each of the four refused names, and none for the file that was created.
    EXPECT_EQ(sounds.played, QStringList(4, "Alert.wav"));
    // The list holds a single file: the refused names left nothing behind, and "Acme
    // Shop.v2.final" was cut at its first full stop.
    EXPECT_EQ(QDir(folder.Local("")).entryList({"*.OPT"}), QStringList{"Acme Shop.OPT"});
    // Plain text for a Windows editor: every line ends in CR LF, the last one too, and no line carries blanks after it.
    const QByteArray bytes = folder.Read("Acme Shop.OPT");
    EXPECT_TRUE(bytes.startsWith("Korvel Option settings:\r\n\r\nFab Options:\r\n"));
    EXPECT_TRUE(bytes.endsWith("Admin user\r\n"));
    // Taken together, the two counts show that a carriage return and a line feed occur only as a
    // pair: there are as many of one as of the other, and as many pairs as line feeds.
    EXPECT_EQ(bytes.count("\r"), bytes.count("\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    EXPECT_FALSE(bytes.contains(" \r\n"));
}

TEST_F(OptionsWindowTest, AFileSavedForAJobNamesItAndTheMainSizeBeingEdited) {
    context.roles.branchUserMode = true;
    const QString path = CopySample();
    // The job is opened from the test folder but listed under another one. The file has to name it
    // by listedFolder, as J:\Jobs\Mill.job, and not by the path that was opened.
    Show({.jobPath = path, .listedFolder = "J:\\Jobs\\"}, [&](QWidget& window) {
        // Changed but not yet stored when the file is written, so the 3 in the file can only come
        // from the box.
        Find<QComboBox>(window, "cboWeldSize").setCurrentText("3");
        prompts.ExpectInput("Enter file name", "Mill").Expect("File Created");
        Click(window, "btnSave");
    });
    const QStringList lines = QString::fromLatin1(folder.Read("Mill.OPT")).split("\r\n");
    // The label with its indent takes 34 characters, and 25 blanks bring the value to 59
    // characters from the start of the line, where the other values of the file begin too.
    const int main = lines.indexOf("    Mains begin with pipe size of:" + QString(25, ' ') + "3");
    // A line that is not found gives -1, so this also guards the two lines read around it.
    ASSERT_GT(main, 0);
    EXPECT_EQ(lines[main - 1], "  Welds and Mains:");
    EXPECT_EQ(lines[main + 1], "      (For Job: J:\\Jobs\\Mill.job)");
}

TEST_F(OptionsWindowTest, ARetrievedValueTooLargeIsNamedAndTheRestOfTheFileIsSet) {
    context.roles.adminMode = true;
    // The value in the middle is larger than a 32-bit integer can hold. A line before it and one
    // after it are valid, so the test can tell whether reading stops at the bad one.
    folder.Write("Acme.OPT",
                 "Korvel Option settings:\r\n"
                 "    Order Label by Entry Order:                            True\r\n"
                 "    Racked Short pipe max length:                          99999999999\r\n"
                 "    Show Notes:                                            False\r\n");
    context.windows.Provide<SelectFile>([&](const SelectFile&) {
        return SelectFile::Result{Answer::Ok, folder.Path(), {"Acme.OPT"}};
    });
    Show({}, [&](QWidget& window) {
        // Noted before the retrieval, as the box has to keep this text when its value is refused.
        const QString length = TextOf(window, "edtRackShortPipeMaxLength");
        prompts.Expect("Retrieval NOT complete");
        Click(window, "btnRetrieve");
        ASSERT_FALSE(prompts.shown.empty());
        // The message ends with the line that was not taken, as it stands in the file but without
        // its indent.
        EXPECT_TRUE(
            prompts.shown.back().text.endsWith("Racked Short pipe max length:" + QString(26, ' ') + "99999999999"))
            << prompts.shown.back().text;
        EXPECT_EQ(TextOf(window, "edtRackShortPipeMaxLength"), length);
        EXPECT_FALSE(Box(window, "chkNotes").isChecked());
    });
    EXPECT_EQ(db.Ordering().OrderingTop("LabelLineOrderSortOrder"), 1);
    EXPECT_FALSE(context.report.includeNotes);
}

TEST_F(OptionsWindowTest, AFileGivesTheJobItsMainSizeOnlyWhenItIsANumber) {
    context.roles.adminMode = true;
    const QString path = CopySample();
    Connection job(path);
    job.Execute("UPDATE JobHeader SET WeldSize='4'");
    context.windows.Provide<SelectFile>([&](const SelectFile&) {
        return SelectFile::Result{Answer::Ok, folder.Path(), {"Acme.OPT"}};
    });
    // Writes a file with the main size alone, opens the window on the job and retrieves it; told
    // is the message that has to come. The window is closed again each time, so the job can be
    // read right after the call.
    const auto retrieve = [&](const char* size, const char* told) {
        folder.Write("Acme.OPT", QByteArray("Korvel Option settings:\r\n    Mains begin with pipe size of:") +
                                     QByteArray(25, ' ') + size + "\r\n");
        Show({.jobPath = path}, [&](QWidget& window) {
            prompts.Expect(told);
            Click(window, "btnRetrieve");
        });
    };
    retrieve("3", "Retrieval complete");
    EXPECT_EQ(job.Scalar("SELECT WeldSize FROM JobHeader").ToText(), "3");
    retrieve("abc", "Retrieval NOT complete");
    EXPECT_TRUE(prompts.shown.back().text.endsWith("abc")) << prompts.shown.back().text;
    // The refused text leaves the 3 of the first retrieval in place. The 4 set at the start would
    // mean that the first one had not been written.
    EXPECT_EQ(job.Scalar("SELECT WeldSize FROM JobHeader").ToText(), "3");
    EXPECT_EQ(context.job.jobWeldSize, "3");
}

TEST_F(OptionsWindowTest, AUserWithoutARoleGetsTheShortWindowWhereverItIsOpened) {
    Show(
        {},
        [&](QWidget& window) {
            EXPECT_TRUE(IsWholeAndReadable(window));
            Screenshot(window, "report-options-customer");
            Click(window, "chkShowFracSizes");
        },
        "frmReportOptionsCust");
    // The box called chkShowFracSizes sets fracOver1, both in the options in force and in the
    // settings.
    EXPECT_TRUE(context.report.fracOver1);
    EXPECT_TRUE(settings.ReadBool("Settings", "FracOver1"));

    // As the reports of a job ask for it.
    Show(
        {.jobPath = CopySample()}, [&](QWidget& window) { EXPECT_TRUE(CanSee(window, "chkShowFracLengths")); },
        "frmReportOptionsCust");
}

// The close image of the caption bar is the second way out, and stores as "Exit" does.
TEST_F(OptionsWindowTest, TheShortWindowSaysThatEitherWayOutSavesAndSaves) {
    // Stored and then loaded, so that the box starts checked and one click clears it.
    settings.WriteBool("Settings", "FracOver1", true);
    LoadListingOptions(context);
    // Has a script of its own because it leaves by the close image, where Show would use btnAbort.
    const WhenModal options("frmReportOptionsCust", [&](QWidget& window) {
        for (const char* way : {"btnAbort", "imgClose"})
            EXPECT_EQ(Find(window, way).toolTip(), "Exit options, saving current settings") << way;
        Click(window, "chkShowFracSizes");
        Click(window, "imgClose");
    });
    context.windows.Open(EditReportOptions{});
    EXPECT_FALSE(context.report.fracOver1);
    // Read with true as the fallback here and with false below, so neither check can pass on a
    // setting that was not stored.
    EXPECT_FALSE(settings.ReadBool("Settings", "FracOver1", true));
    EXPECT_TRUE(settings.ReadBool("Settings", "ShowQuarter", false));
}

}  // namespace
}  // namespace korvel
