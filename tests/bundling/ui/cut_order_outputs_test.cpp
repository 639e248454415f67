// The order in which the saw cuts the pieces, in every output that prints it, each as its user makes it: the labels
// of the labels window, the two cut lists of the fabrication report, and the bundling window's rows.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include "bundling/ui/bundling_window_job.h"
#include "core/options/report_settings.h"
#include "core/sec_type.h"
#include "kit/ui/grid_driver.h"
#include "kit/ui/label_picture.h"
#include "labels/ui/label_window_fixture.h"
#include "labels/ui/label_windows.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

/// "B3 D1 D1 ...": each piece by its label, in the order it is cut.
using CutOrder = QStringList;

class CutOrderOutputsTest : public LabelWindowTest {
protected:
    CutOrderOutputsTest() {
        prompts.Allow("Possible Windows Default setting problem");
        ProvideBundling(db);
        ProvideLabelWindows(db);
    }
    ~CutOrderOutputsTest() override { CloseBundlingWindows(); }

    /// As the options window stores them and puts them in force.
    void Choose(const std::function<void(ReportOptions&)>& change) {
        ReportOptions options = context.report;
        change(options);
        CommitReportOptions(context, options);
    }

    struct Sections {
        CutOrder lines, weldsAndMains;
    };

    /// The pieces of the labels, in the order the printer gives them out.
    Sections Labels() {
        Open();
        const QString zpl = Proceed();
        static const QRegularExpression piece(R"(\|\(([^)]+)\)\|[^|]*\|[^|]* X [^|]*\|)");
        Sections order;
        CutOrder* section = &order.lines;
        for (const PrintedLabel& label : ReadLabels(zpl)) {
            const QString texts = label.Texts();
            if (texts.contains("BEGIN WELD/MAIN"))
                section = &order.weldsAndMains;
            if (const QRegularExpressionMatch match = piece.match(texts); match.hasMatch())
                *section << match.captured(1);
        }
        return order;
    }

    /// The rows of the fabrication report's two cut lists, each as many times as its quantity.
    Sections CutLists() {
        ShowHub([&](QWidget& reports) {
            const WhenModal fab("frmFabReport", [&](QWidget& fabWindow) {
                for (QAbstractButton* box : fabWindow.findChildren<QAbstractButton*>(QRegularExpression("^chkRepFab"),
                                                                                     Qt::FindChildrenRecursively))
                    if (box->isChecked() != (box->objectName() == "chkRepFabLineCutList" ||
                                             box->objectName() == "chkRepFabMainCutList") &&
                        box->isEnabled())
                        Click(fabWindow, box->objectName());
                if (!Find<QAbstractButton>(fabWindow, "chkPDF").isChecked())
                    Click(fabWindow, "chkPDF");
                Click(fabWindow, "btnPreview");
            });
            Click(reports, "btnFabReports");
        });
        const QString text = RunProcess({"pdftotext", {"-raw", folder.Local("Mill.pdf"), "-"}}).output;
        static const QRegularExpression row(R"(^([A-Z]\d+)\s+(\d+)\s+[\d.]+\s+\d)");
        Sections order;
        CutOrder* section = &order.lines;
        for (const QString& line : text.split(u'\n')) {
            if (line.contains("Non-Weld Cut List"))
                section = &order.weldsAndMains;
            else if (line.contains("Branchline Cut List"))
                section = &order.lines;
            if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
                for (int piece = match.captured(2).toInt(); piece > 0; --piece)
                    *section << match.captured(1);
        }
        return order;
    }

    /// The bundling window's rows in the order it shows them: the branch lines first.
    CutOrder Bundled(const QString& sortCaption) {
        QWidget& window = OpenBundlingWindow(context, folder.Path());
        EXPECT_EQ(Find<QLabel>(window, "lblSort").text(), sortCaption);
        const CutOrder order = ColumnTexts(Find<Grid>(window, "grdLineLabel"), "colLabel");
        CloseBundlingWindows();
        return order;
    }

    void ExpectOneCutOrder(const QString& sortCaption = "Optimized Label") {
        const Sections labels = Labels();
        ASSERT_EQ(labels.lines.size(),
                  job.Scalar("SELECT SUM(Qty) FROM Line WHERE SecType=1 AND AddFitToID=0").ToInt());
        const Sections cutLists = CutLists();
        EXPECT_EQ(cutLists.lines.join(' '), labels.lines.join(' '));
        EXPECT_EQ(cutLists.weldsAndMains.join(' '), labels.weldsAndMains.join(' '));
        const CutOrder bundled = Bundled(sortCaption);
        EXPECT_EQ(bundled.mid(0, labels.lines.size()).join(' '), labels.lines.join(' '));
        // The window lists the welded pieces apart from the mains, each in the order they are cut.
        for (const SecType type : {SecType::WeldedPiece, SecType::MainPipe}) {
            QStringList kind;
            for (const Row& line : job.Query("SELECT Label FROM Line WHERE SecType=?", {type}))
                kind << line.Trimmed(Line::Label);
            const auto only = [&](CutOrder order) {
                order.removeIf([&](const QString& label) { return !kind.contains(label); });
                return order.join(' ');
            };
            EXPECT_EQ(only(bundled), only(labels.weldsAndMains)) << static_cast<int>(type);
        }
    }
};

TEST_F(CutOrderOutputsTest, TheLabelsTheCutListsAndTheBundlingWindowCutThePiecesInOneOrder) {
    // An elbow made on each of B2's four pieces in the shop.
    job.Execute(
        "INSERT INTO Line (PipeID, SortOrder, PipeSortOrder, LineID, Qty, Abbr, Abbr0, Size1, Finish, PipeCode, "
        "PipeFinish, ColorCode, Label, SortedLabel, SizeP, AddFitToID) SELECT PipeID, SortOrder, PipeSortOrder, "
        "'0F0F0F0F-1111-2222-3333-444455556666', Qty, 'EC', 'EC', '1.2', 'Black', PipeCode, PipeFinish, "
        "ColorCode, Label, SortedLabel, SizeP, ID FROM Line WHERE Label='B2'");
    job.Execute("UPDATE Line SET AddFitFromID = (SELECT MAX(ID) FROM Line) WHERE Label='B2'");
    // And a grooved elbow on each of M3's two.
    job.Execute(
        "INSERT INTO Line (PipeID, SortOrder, PipeSortOrder, LineID, Qty, Abbr, Abbr0, Size1, Finish, PipeCode, "
        "PipeFinish, ColorCode, Label, SortedLabel, SizeP, AddFitToID) SELECT PipeID, SortOrder, PipeSortOrder, "
        "'0F0F0F0F-1111-2222-3333-444455557777', Qty, 'GE', 'GE', '3', 'Black', PipeCode, PipeFinish, "
        "ColorCode, Label, SortedLabel, SizeP, ID FROM Line WHERE Label='M3'");
    job.Execute("UPDATE Line SET AddFitFromID = (SELECT MAX(ID) FROM Line) WHERE Label='M3'");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    const ReportOptions users = context.report;
    struct Case {
        const char* options;
        std::function<void(ReportOptions&)> choose;
    };
    for (const Case& test : {
             Case{"optimised", [](ReportOptions&) {}},
             Case{"on racks of three labels",
                  [](ReportOptions& options) {
                      options.labelRack = true;
                      options.labelRackAmtText = "3";
                  }},
             Case{"short pipe after its rack",
                  [](ReportOptions& options) {
                      options.labelRack = options.labelRack4omit = options.rackShortPipeGrouped = true;
                      options.labelRackAmtText = "3";
                  }},
             Case{"short pipe off the racks",
                  [](ReportOptions& options) {
                      options.labelRack = options.labelRack4omit = true;
                      options.rackShortPipeGrouped = false;
                      options.labelRackAmtText = "3";
                  }},
             Case{"short pipe after the rest",
                  [](ReportOptions& options) {
                      options.label4omit = options.label4omitMains = true;
                      options.labelShortPipeLenText = options.labelShortPipeLenMainsText = "7-0";
                  }},
             Case{"labels entered in cut order",
                  [](ReportOptions& options) {
                      options.labelRack = options.labelsOrdered = true;
                      options.labelRackAmtText = "3";
                  }},
             Case{"welds and mains optimised, the cut list in the labels' order",
                  [](ReportOptions& options) {
                      options.fabOptimizeWelds = options.fabReportOptimizeWelds = true;
                      options.cutListLabelOrdering = true;
                  }},
         }) {
        SCOPED_TRACE(test.options);
        // Each time a job that was never bundled.
        job.Execute("DELETE FROM BundlingLine");
        Choose([&](ReportOptions& options) {
            options = users;
            options.labelOptimize = options.reportOptimize = true;
            test.choose(options);
        });
        ExpectOneCutOrder();
    }
}

TEST_F(CutOrderOutputsTest, TheBundlingWindowCutsAsTheOptionsInForceSayWhateverTheStoredOnesSay) {
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    for (const bool optimised : {true, false}) {
        SCOPED_TRACE(optimised ? "optimised in force, stored as not" : "not optimised in force, stored as optimised");
        job.Execute("DELETE FROM BundlingLine");
        Choose([&](ReportOptions& options) {
            options.labelOptimize = options.reportOptimize = optimised;
            options.fabOptimizeWelds = options.fabReportOptimizeWelds = optimised;
        });
        // Another of the user's windows saves its options meanwhile; this run goes on with its own.
        settings.WriteBool("Settings", "LabelOptimize", !optimised);
        settings.WriteBool("Settings", "FabOptimizeWelds", !optimised);
        if (optimised)
            ExpectOneCutOrder();
        else  // Nor does the window claim the optimised order for pieces that the build did not optimise.
            Bundled("Sorted: Label output");
    }
}

// Whether a piece is a main or a branch line is the job's own main size, in the fabrication report's cut lists and
// in the bundling window's colours alike, whatever size the job opened before it gave.
TEST_F(CutOrderOutputsTest, TheBundlingColoursSortMainsByTheJobsOwnSizeAsTheCutListsDo) {
    // Two 2.5" pieces without outlets or welds: a main or a branch line as the job's main size says.
    job.Execute("DELETE FROM Outlets WHERE LineID IN (SELECT ID FROM Line WHERE Label IN ('M4', 'M5'))");
    job.Execute("UPDATE Line SET Welds=0 WHERE Label IN ('M4', 'M5')");
    const QColor branchLine(Qt::white), main(0x32, 0xFC, 0xDE), welded(0xB1, 0xD5, 0x97);
    for (const auto& [own, before] : {std::pair("3", "2.5"), std::pair("2.5", "3")}) {
        SCOPED_TRACE(QString("own main size %1, the job before %2").arg(own, before));
        job.Execute("UPDATE JobHeader SET WeldSize=?", {own});
        job.Execute("DELETE FROM BundlingLine");
        ReadHeaderFlags(context, job, true);
        ASSERT_TRUE(SetInternalValues(db, job).completed);
        Sections cutLists = CutLists();
        ASSERT_TRUE(cutLists.lines.contains("M4") != (QString(own) == "2.5"));

        // Another job, with the other size, bundled first.
        CopyDatabase(job, folder.Path("Other.job"));
        Connection(folder.Path("Other.job")).Execute("UPDATE JobHeader SET WeldSize=?", {before});
        OpenBundlingWindow(context, folder.Path(), true, "Other.job");
        CloseBundlingWindows();

        Grid& grid = Find<Grid>(OpenBundlingWindow(context, folder.Path()), "grdLineLabel");
        Sections coloured;
        for (const Row& piece : job.Query("SELECT ID, Label FROM BundlingLine WHERE AddFitToID=0 ORDER BY ID")) {
            // Nipples, hangers and loose material are on neither cut list.
            const QColor colour = StyleOf(grid, piece[BundlingLine::ID], "colSizeP").background;
            if (colour == branchLine)
                coloured.lines << piece.Trimmed(BundlingLine::Label);
            else if (colour == main || colour == welded)
                coloured.weldsAndMains << piece.Trimmed(BundlingLine::Label);
        }
        CloseBundlingWindows();
        for (CutOrder* order : {&cutLists.lines, &cutLists.weldsAndMains, &coloured.lines, &coloured.weldsAndMains})
            order->sort();
        EXPECT_EQ(coloured.lines.join(' '), cutLists.lines.join(' '));
        EXPECT_EQ(coloured.weldsAndMains.join(' '), cutLists.weldsAndMains.join(' '));
    }
}

}  // namespace
}  // namespace korvel
