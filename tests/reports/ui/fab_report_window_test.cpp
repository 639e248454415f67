/*
 * Drives the fab report window the way a user reaches it, from the hub, and judges each run by
 * what it leaves behind: the PDF text, the job's tables, the settings and the shared context. A
 * test passes Open a callback that works on the window once it is shown; Open returns after both
 * windows are gone, and the lasting effects are checked then. The job, folder, prompts and context
 * outlive a window, so a test can open it again and see which choices were remembered. A prompt
 * has to be announced before the click that raises it.
 */
#include "reports/ui/fab_report_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "core/program_info.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "kit/cups_server.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "labels/ui/label_windows.h"
#include "platform/db/data_set.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"
#include "reports/fab/fab_choices.h"
#include "reports/ui/hub_test.h"
#include "reports/ui/options_window.h"
#include "reports/ui/report_window.h"
#include "schema/job.h"

namespace korvel {
namespace {

bool IsChecked(QWidget& window, const QString& name) {
    return Find<QCheckBox>(window, name).isChecked();
}

// GoogleTest builds a new fixture for every TEST_F, so a test relies only on choices made by its
// own earlier openings.
class FabReportWindowTest : public HubTest {
protected:
    FabReportWindowTest() { context.roles.branchUserMode = true; }

    /// Through the hub, as the user comes to it.
    void Open(const std::function<void(QWidget&)>& work, const OpenJobReports& request) {
        // The watcher must exist before btnFabReports is clicked, because that click brings up the
        // modal window and work runs inside it. The work has to end the window: a finished run
        // does so by itself, while a refused run or a mere look needs btnAbort. The last click
        // here closes the hub, not the fab window.
        ShowHub(
            [&](QWidget& window) {
                const WhenModal fab("frmFabReport", work);
                Click(window, "btnFabReports");
                Click(window, "btnAbort");
            },
            request);
    }
    void Open(const std::function<void(QWidget&)>& work) { Open(work, HubRequest()); }

    /// Every other section unticked, the outlet list is previewed to PDF.
    static void PreviewOnlyTheOutletList(QWidget& window) {
        // A click toggles, so only ticked boxes are clicked; one that cannot be used shows no tick
        // and is passed over. chkRepFabOutlet is left out on purpose of the result.
        // chkRepFabAssembly and chkRepFab25Nip are not listed either, so the job must hold neither
        // assemblies nor large nipples.
        for (const char* box : {"chkRepFabHeader", "chkRepFabLines", "chkRepFabLineCutList", "chkRepFabNipple",
                                "chkRepFabWelded", "chkRepFabOutletDetail", "chkRepFabMainNonWelded",
                                "chkRepFabMainCutList", "chkRepFabLoose", "chkRepFabHanger", "chkRepFabNonStock"})
            if (IsChecked(window, box))
                Click(window, box);
        // Toggled without looking, so the window must open with chkPDF unticked.
        Click(window, "chkPDF");
        Click(window, "btnPreview");
    }
};

TEST_F(FabReportWindowTest, OffersOnlyWhatTheJobHoldsAndRemembersTheChoicesOfARun) {
    // Must come before the opening, where the window settles which boxes can be used.
    job.Execute("UPDATE JobHeader SET NonStock=''");
    Open([&](QWidget& window) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "fab-report-window");
        // The job has no assemblies or large nipples, and names no non-stock items.
        EXPECT_FALSE(CanUse(window, "chkRepFabAssembly"));
        EXPECT_FALSE(CanUse(window, "chkRepFab25Nip"));
        EXPECT_FALSE(CanUse(window, "chkRepFabNonStock"));
        EXPECT_TRUE(CanUse(window, "chkRepFabWelded"));
        EXPECT_FALSE(CanSee(window, "chkPaperwork"));
        // Everything but the large nipples starts checked.
        EXPECT_TRUE(IsChecked(window, "chkRepFabLines"));
        EXPECT_FALSE(IsChecked(window, "chkRepFab25Nip"));
        // Unticks the hanger section, which is looked for again in the PDF, in the saved row and
        // at the second opening.
        Click(window, "chkRepFabHanger");
        Click(window, "chkPDF");
        EXPECT_FALSE(CanUse(window, "btnPrint"));
        Click(window, "chkTrackPages");
        Click(window, "rdoFabLenImpMet");
        Click(window, "btnPreview");
    });
    ASSERT_TRUE(FileExists(folder.Path("Mill.pdf")));
    // As the shop floor reads it: the sections in their order, the welded mains sketched, and the end marked.
    const QString text = RunProcess({"pdftotext", {folder.Local("Mill.pdf"), "-"}}).output;
    // Each search starts at the last title found, so a title that comes too early counts as
    // missing. indexOf then gives -1: with at at 120, -1 >= 120 fails, and std::max keeps 120 so
    // that the remaining titles are still searched from a valid place.
    qsizetype at = 0;
    for (const char* title : {"Branchline Fab Report", "Welded Main Fab Report", "Between", "Run", "Outlet Fab Report",
                              "Loose Fab Report"}) {
        const qsizetype found = text.indexOf(title, at);
        EXPECT_GE(found, at) << title;
        at = std::max(at, found);
    }
    EXPECT_EQ(text.count("End of printout"), 1);
    EXPECT_FALSE(text.contains("Hanger Report"));
    EXPECT_TRUE(job.Scalar("SELECT Tracked FROM FabReport").ToBool());
    // The minimum covers all the lines of the section: a single one left at page 0 would fail
    // this.
    EXPECT_GT(job.Scalar("SELECT MIN(FabPage) FROM Line WHERE SecType=3").ToInt(), 0);
    const Row saved = job.QueryFirst("SELECT * FROM FabReport").value();
    EXPECT_TRUE(saved[FabReport::TrackPages]);
    EXPECT_FALSE(saved[FabReport::RepFabHanger]);
    // The one radio button is kept in two places: FabLenImp goes off in the FabReport row and
    // LenImpMet is on in JobHeader.
    EXPECT_FALSE(saved[FabReport::FabLenImp]);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM FabReport").ToInt(), 1);
    EXPECT_TRUE(job.Scalar("SELECT LenImpMet FROM JobHeader").ToBool());
    // The rod hanger as an assembly of its own, so that the assembly list can be chosen.
    job.Execute("UPDATE Line SET Hanger=False WHERE Abbr='HRR'");
    // The request says that nothing changed, although a line was just updated. The assembly box
    // must become usable all the same, so its state has to follow the job's lines and not this
    // flag.
    OpenJobReports unchanged = HubRequest();
    unchanged.dataChanged = false;
    Open(
        [&](QWidget& window) {
            EXPECT_FALSE(IsChecked(window, "chkRepFabHanger"));
            EXPECT_TRUE(IsChecked(window, "chkPDF"));
            EXPECT_TRUE(IsChecked(window, "chkTrackPages"));
            EXPECT_TRUE(Find<QRadioButton>(window, "rdoFabLenImpMet").isChecked());
            // Kept nowhere, so checked at every opening.
            ASSERT_TRUE(CanUse(window, "chkRepFabAssembly"));
            EXPECT_TRUE(IsChecked(window, "chkRepFabAssembly"));
            // Unticked before the entry order is chosen, since the two exclude each other and
            // would raise a prompt that is not expected here.
            Click(window, "chkRepFabOutletDetail");
            Click(window, "chkEntryOrder");
            ASSERT_TRUE(CanUse(window, "chkCombineWeldMain"));
            Click(window, "chkCombineWeldMain");
            Click(window, "btnAbort");
        },
        unchanged);
    // The entry order stays in force after the window, and the combine box starts again from the program's option.
    EXPECT_TRUE(context.report.entryOrderOverride);
    // Both values are tried, so a box that merely kept its last tick would fail one of the two
    // rounds.
    for (const bool combine : {true, false}) {
        context.report.combineFabWeldsMains = combine;
        Open([&](QWidget& window) {
            EXPECT_TRUE(IsChecked(window, "chkEntryOrder"));
            EXPECT_EQ(IsChecked(window, "chkCombineWeldMain"), combine);
            Click(window, "btnAbort");
        });
    }
}

TEST_F(FabReportWindowTest, AnEarlierPdfThatAViewerHoldsStopsTheRunUntilItIsClosed) {
    // The known content tells an untouched file from one written anew.
    const QString pdf = folder.Write("Mill.pdf", "earlier");
    // Lives to the end of the test, so the file is held during the whole run.
    const FileHold viewer(pdf);
    prompts.Expect("Please close application using: " + folder.Local("Mill.pdf"));
    Open([&](QWidget& window) {
        Click(window, "chkPDF");
        Click(window, "btnPreview");
        // The refused run must give the window back in a usable state; it does not close it, hence
        // the btnAbort below.
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(CanUse(window, "btnPreview"));
        Click(window, "btnAbort");
    });
    EXPECT_EQ(folder.Read("Mill.pdf"), "earlier");
}

TEST_F(FabReportWindowTest, PrintingWithoutAPrinterSaysSoAndLeavesTheWindowForAnotherChoice) {
    // Page 7 is a mark that the later PDF run must replace on every line. The check works as long
    // as no line truly falls on page 7 of the sample's report.
    job.Execute("UPDATE Line SET FabPage=7");
    prompts.Expect("Check that you have at least one printer installed");
    Open([&](QWidget& window) {
        // The failed print must enable all three buttons again, because the same window then goes
        // on to make the PDF.
        Click(window, "btnPrint");
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(CanUse(window, "btnPreview"));
        EXPECT_TRUE(CanUse(window, "btnPrint"));
        EXPECT_TRUE(CanUse(window, "btnAbort"));
        Click(window, "chkPDF");
        Click(window, "btnPreview");
    });
    EXPECT_TRUE(FileExists(folder.Path("Mill.pdf")));
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE FabPage=7").ToInt(), 0);
}

TEST_F(FabReportWindowTest, AnOutletWithoutAPipeSizeIsToldOfAndLeftOutOfTheOutletList) {
    Open([&](QWidget& window) {
        // The riser's one-inch outlet loses its pipe's size after the listing has worked it out.
        job.Execute("UPDATE Outlets SET SizeP='' WHERE ID=15");
        // The size is gone only after the window has opened, so the run itself has to notice the
        // gap.
        prompts.Expect("Some weld lines have no pipe size and will not be included in the Outlet Report.");
        PreviewOnlyTheOutletList(window);
    });
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill.pdf"), "-"}}).output;
    EXPECT_TRUE(text.contains("Outlet Fab Report"));
    // The outlet that stays shows that the list was not simply emptied; only the one without a
    // size may be missing.
    EXPECT_TRUE(text.contains("POL-6020B")) << text.toStdString();
    EXPECT_FALSE(text.contains("POL-6010B")) << text.toStdString();
}

TEST_F(FabReportWindowTest, ABoxThatCannotBeUsedShowsNoTickAndKeepsItsChoiceForWhenItCan) {
    job.Execute("UPDATE JobHeader SET NonStock=''");
    // Passes without checking a thing when every box is enabled, so the callers first make sure
    // that at least one is not.
    const auto noTickWhereUnusable = [](QWidget& window) {
        for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
            if (!box->isEnabled()) {
                EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
            }
        }
    };
    Open([&](QWidget& window) {
        EXPECT_FALSE(CanUse(window, "chkRepFabNonStock"));
        noTickWhereUnusable(window);
        // Without the cut list, its barcodes and its combining cannot be chosen, and come back with it.
        Click(window, "chkRepFabMainCutList");
        EXPECT_FALSE(CanUse(window, "chkCutlistCombineWeldMain"));
        noTickWhereUnusable(window);
        // Ticking the cut list again must bring the combining back by itself, which shows that the
        // hidden tick was set aside and not lost.
        Click(window, "chkRepFabMainCutList");
        EXPECT_TRUE(IsChecked(window, "chkCutlistCombineWeldMain"));
        Click(window, "btnAbort");
    });
    // The non-stock choice of the last job stays for the next one that names non-stock items.
    EXPECT_TRUE(context.settings.ReadBool("FabReport", "NonStock"));
    job.Execute("UPDATE JobHeader SET NonStock='Special valve'");
    Open([&](QWidget& window) {
        ASSERT_TRUE(CanUse(window, "chkRepFabNonStock"));
        EXPECT_TRUE(IsChecked(window, "chkRepFabNonStock"));
        Click(window, "btnAbort");
    });
}

TEST_F(FabReportWindowTest, TheEntryOrderTakesTheCutListAwayAndCannotGoWithWeldsAndOutletDetail) {
    Open([&](QWidget& window) {
        // Without this the missing tick after chkEntryOrder would prove nothing.
        ASSERT_TRUE(IsChecked(window, "chkRepFabMainCutList"));
        Click(window, "chkRepFabOutletDetail");
        Click(window, "chkEntryOrder");
        EXPECT_FALSE(IsChecked(window, "chkRepFabMainCutList"));
        EXPECT_FALSE(CanUse(window, "chkRepFabLineCutList"));
        EXPECT_FALSE(CanUse(window, "chkRepFabOutlet"));
        // The context changes at the click itself, before any run and before the window closes.
        EXPECT_TRUE(context.report.entryOrderOverride);
        // The later choice wins: ticking the outlet detail raises the prompt, then the entry order
        // is unticked, its override cleared and the cut list offered again.
        prompts.Expect("you can not have both");
        Click(window, "chkRepFabOutletDetail");
        EXPECT_FALSE(IsChecked(window, "chkEntryOrder"));
        EXPECT_FALSE(context.report.entryOrderOverride);
        EXPECT_TRUE(CanUse(window, "chkRepFabLineCutList"));
        Click(window, "btnAbort");
    });
    EXPECT_FALSE(context.settings.ReadBool("Settings", "EntryOrderOverride"));
    EXPECT_FALSE(context.report.entryOrderOverride);
}

// The entry order is the fab report's choice, which no options window takes back, and the job keeps it.
TEST_F(FabReportWindowTest, TheEntryOrderChosenOutlastsTheReportOptionsAndIsSavedWithTheJob) {
    ProvideReportOptions(db);
    // Uses ShowHub directly, since both windows have to be opened from one and the same hub. The
    // inner block ends the fab window's watcher before the one for the options is set up.
    ShowHub([&](QWidget& hub) {
        {
            const WhenModal fab("frmFabReport", [&](QWidget& window) {
                Click(window, "chkRepFabOutletDetail");
                Click(window, "chkEntryOrder");
                Click(window, "btnAbort");
            });
            Click(hub, "btnFabReports");
        }
        const WhenModal options("frmReportOptions", [&](QWidget& window) { Click(window, "btnAbort"); });
        Click(hub, "btnOptions");
        Drain();
        Click(hub, "btnAbort");
    });
    EXPECT_TRUE(context.report.entryOrderOverride);
    // Both windows were left through btnAbort, so the entry order reaches the job without a run or
    // a confirmed options window.
    EXPECT_TRUE(job.Scalar("SELECT EntryOrderOverride FROM ReportOptions").ToBool());
}

TEST_F(FabReportWindowTest, ThePreviewOpensNoSmallerThanItsFirstSizeAndKeepsTheSizeItIsLeftAt) {
    // Smaller than the first size in both directions, so width and height must each be raised, 600
    // to 729 and 400 to 550.
    context.settings.WriteInteger("Settings", "PreviewWidth", 600);
    context.settings.WriteInteger("Settings", "PreviewHeight", 400);
    Open([&](QWidget& window) {
        // With chkPDF unticked, btnPreview opens a window in place of writing a file. Closing it
        // also finishes the fab window, so no btnAbort follows.
        const WhenModal preview("frmPreview", [](QWidget& shown) {
            EXPECT_EQ(shown.size(), QSize(729, 550));
            // Larger than the first size both ways, so the values read back can only come from
            // this resize.
            shown.resize(760, 580);
            shown.close();
        });
        Click(window, "btnPreview");
    });
    EXPECT_EQ(context.settings.ReadInteger("Settings", "PreviewWidth"), 760);
    EXPECT_EQ(context.settings.ReadInteger("Settings", "PreviewHeight"), 580);
}

TEST_F(FabReportWindowTest, ThePreviewIsTitledWithTheProgramsVersionAndNameAndShowsThePagesAtFullSize) {
    // The suffix is joined straight to the version and brings its own leading space: "1.0.0" and "
    // beta" give "1.0.0 beta".
    context.program.versionSuffix = " beta";
    Open([&](QWidget& window) {
        const WhenModal preview("frmPreview", [](QWidget& shown) {
            EXPECT_EQ(shown.windowTitle(), "Vers. 1.0.0 beta   Korvel Report");
            EXPECT_EQ(Find<QComboBox>(shown, "cboZoom").currentText(), "100%");
            shown.close();
        });
        Click(window, "btnPreview");
    });
}

TEST_F(FabReportWindowTest, PrintingGivesThePrinterThePagesOfThePdfAndKeepsTheirMarks) {
    CupsServer cups;
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    // The boxes are compared before they are clicked, because the second run may open with the
    // choices of the first; a blind click would then turn page tracking off. chkPDF must be
    // unticked for printing, as btnPrint cannot be used with it.
    const auto run = [&](bool pdf) {
        Open([&](QWidget& window) {
            if (IsChecked(window, "chkPDF") != pdf)
                Click(window, "chkPDF");
            if (!IsChecked(window, "chkTrackPages"))
                Click(window, "chkTrackPages");
            Click(window, pdf ? "btnPreview" : "btnPrint");
        });
        return job.Query("SELECT ID, FabPage FROM Line ORDER BY ID");
    };
    // The pages are read into pdfPages before the print run, which writes FabPage again.
    const Rows pdfPages = run(true);
    const Rows printedPages = run(false);
    WriteFileBytes(folder.Path("Printed.pdf"), cups.Printed());
    const auto titles = [&](const QString& file) {
        QStringList found;
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local(file), "-"}}).output;
        // pdftotext ends each page with a form feed, so a split there gives one piece per page,
        // and the empty rest is skipped. Section 1 is the second line: "a\n  Title\nb" gives
        // "Title". Comparing the lists therefore compares the number and order of pages too.
        for (const QString& page : text.split(u'\f', Qt::SkipEmptyParts))
            found << page.section(u'\n', 1, 1).trimmed();
        return found;
    };
    const QStringList printed = titles("Printed.pdf");
    // Two empty lists would be equal and hide a failed print.
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed, titles("Mill.pdf"));
    // The loop indexes both results by the same i; ORDER BY ID makes equal places mean the same
    // line.
    ASSERT_EQ(printedPages.size(), pdfPages.size());
    for (std::size_t i = 0; i < pdfPages.size(); ++i)
        EXPECT_EQ(printedPages[i][Line::FabPage], pdfPages[i][Line::FabPage]) << int(printedPages[i][Line::ID]);
}

// A mechanical tee needs a hole larger than its outlet. The outlet list counts the holes of each size as the weld
// outlet tally does: a tee whose hole matches the next tee's outlet size is not counted with that tee.
TEST_F(FabReportWindowTest, TheOutletListCountsEachHoleSizeAsTheWeldOutletTallyDoes) {
    ProvideLabelWindows(db);
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    settings.WriteBool("Settings", "LabelPrinterOutput", false);
    settings.WriteBool("Settings", "LabelLBLNotepad", false);
    prompts.Allow("FILE CREATED").Allow("did not have a weight").Allow("location not found");
    prompts.Allow("Check that you have at least one printer installed");
    // Two 2" mains: tees of 1" (a 1 1/2 hole), one of 1 1/2 (a 1.7 hole), one of 2" (a hole of its own size), and
    // a plain 1 1/2 hole.
    job.Execute("UPDATE Line SET SizeP='2' WHERE Label IN ('M4', 'M5')");
    // The mains' own outlets go, so that the counts come from the table below alone.
    job.Execute("DELETE FROM Outlets WHERE LineID IN (SELECT ID FROM Line WHERE Label IN ('M4', 'M5'))");
    // The order within a main matters. On M4 a plain 1.5 hole follows tees whose hole has that
    // size, and on M5 the 1" tee stands before a tee whose outlet has the size of its hole;
    // neither neighbour may be added to the tees' count.
    const struct {
        const char* main;
        const char* outlet;
        const char* size;
    } outlets[] = {{"M4", "MT", "1"}, {"M4", "MT", "1"},   {"M4", "MT", "1"}, {"M4", "H", "1.5"},
                   {"M5", "MT", "1"}, {"M5", "MT", "1.5"}, {"M5", "MT", "2"}};
    int at = 0;
    for (const auto& o : outlets) {
        // The line's ID is looked up by its label; a label not found would insert nothing and
        // raise no error. SortOrder runs from 1 to 4 on M4 and 5 to 7 on M5, which keeps the order
        // of the table.
        job.Execute(
            "INSERT INTO Outlets (LineID, Outlet, Size, Feet, sInch, Orien, SortOrder) "
            "SELECT ID, ?, ?, 2, '0', '1', ? FROM Line WHERE Label = ?",
            {o.outlet, o.size, ++at, o.main});
    }
    // The two printouts go to different files, Mill.pdf here and Mill_Tally.pdf from the labels
    // window, so both can be read afterwards.
    Open([&](QWidget& window) { PreviewOnlyTheOutletList(window); });
    ShowHub([&](QWidget& hub) {
        const WhenModal labels("frmLabel", [](QWidget& window) { Click(window, "btnPrint"); });
        Click(hub, "btnLabelsTallys");
        Click(hub, "btnAbort");
    });
    // The tees' holes by size, from the lines of each printout: quantity first, size after the " x".
    const auto holes = [&](const char* pdf) {
        std::map<QString, int> counts;
        // A line such as "4 ... x 1 1/2  Blk  Hole for Mech Tee" gives 4 and "1 1/2"; the optional
        // group takes the fraction after the space, and "1.7" matches without it. MultilineOption
        // lets ^ match at every line start. Plain holes lack the closing words and stay out.
        static const QRegularExpression tee(R"(^\s*(\d+)\s.*\sx\s*(\S+(?: \d/\d)?)\s+Blk\s+Hole for Mech Tee)",
                                            QRegularExpression::MultilineOption);
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local(pdf), "-"}}).output;
        // Quantities are added up, since one size may stand on several lines.
        for (const QRegularExpressionMatch& line : tee.globalMatch(text))
            counts[line.captured(2)] += line.captured(1).toInt();
        return counts;
    };
    const std::map<QString, int> tally = holes("Mill_Tally.pdf");
    // Checked against fixed numbers first, so that two equally wrong or empty printouts cannot
    // pass. Three 1" tees on M4 and one on M5 make 4 holes of 1 1/2; the 1 1/2 tee gives the 1.7
    // and the 2" tee the 2.
    EXPECT_EQ(tally, (std::map<QString, int>{{"1 1/2", 4}, {"1.7", 1}, {"2", 1}}));
    EXPECT_EQ(holes("Mill.pdf"), tally);
}

}  // namespace
}  // namespace korvel
