#include "bundling/bundling_report.h"

#include <QApplication>
#include <QLineEdit>

#include "bundling/bundling_job.h"
#include "bundling/id_sheets.h"
#include "bundling/ui/bundling_window.h"
#include "bundling/ui/bundling_window_job.h"
#include "core/requests/header_pages.h"
#include "core/requests/open_bundling.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "kit/ui/driver.h"
#include "mainwindow/ui/header/header_report.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

class BundlingReportTest : public BundlingWindowJobTest {
protected:
    BundlingReportTest() {
        context.windows.Provide<PrintHeaderPages>(std::bind_front(PrintHeaderPagesOf, std::cref(db)));
    }
    QString PdfText(const QString& name) {
        return RunProcess({"pdftotext", {"-layout", folder.Local(name), "-"}}).output;
    }
};

TEST_F(BundlingReportTest, ThePdfHoldsTheCoverSheetAndThePiecesByKindAndBundleWithTheirTotals) {
    AddLine(SecType::LinePipe, "1", 2, "2:BDL1`JS|", {{"ColorCode", "RED"}, {"EndOp", "GRV"}});
    AddLine(SecType::LinePipe, "2", 1, "1:BDL2`JS|");
    AddLine(SecType::Hanger, "H", 2, "2:BAG1`AB|", {{"Hanger", true}, {"Abbr", "RH"}});
    QWidget& window = Open();
    Click(window, "chkCoverSheet");
    EXPECT_TRUE(Find<QCheckBox>(window, "chkSortByType").isChecked()) << "sorting by type is the first choice";
    Click(window, "btnPDF");
    Settle();
    EXPECT_EQ(TextOf(window, "edtPDFfile"), "Mill_Bundling.pdf");
    Click(window, "btnProceed");
    Settle();
    ASSERT_TRUE(FileExists(folder.Path("Mill_Bundling.pdf")));
    const QString text = PdfText("Mill_Bundling.pdf");
    const QStringList pages = text.split(u'\f');
    ASSERT_GE(pages.size(), 3) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("Bundle Totals")) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("Label")) << "the cover sheet has no column headings";
    EXPECT_TRUE(pages[1].contains("Line pipe")) << pages[1].toStdString();
    EXPECT_EQ(pages[1].count("BDL1"), 2);
    EXPECT_EQ(pages[1].count("BDL2"), 1);
    EXPECT_EQ(pages[1].count(QRegularExpression("BDL1 +PD4021 +1 +1.2 +10 +RED +GRV +JS")), 2)
        << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("Line pipe total bundles = 2")) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains("BAG1"));
    EXPECT_TRUE(pages[2].contains("Hanger Assemblies")) << pages[2].toStdString();
    EXPECT_EQ(pages[2].count("BAG1"), 2);
    EXPECT_TRUE(pages[2].contains("Hanger total bundles = 1"));
}

TEST_F(BundlingReportTest, ABundleFilterAndANameThatLeavesTheFolderOrIsNoPdfAreHandledSafely) {
    AddLine(SecType::LinePipe, "1", 2, "1:BDL3`JS|1:BDL\"4`JS|");
    QWidget& window = Open();
    TypeInto(window, "edtOutputTag", "  BDL3 ");
    Click(window, "btnPDF");
    Settle();
    EXPECT_EQ(TextOf(window, "edtOutputTag"), "BDL3");
    EXPECT_EQ(TextOf(window, "edtPDFfile"), "Mill_Bundling_BDL3.pdf");
    for (const QString name : {"..\\Mill.pdf", "../Mill.pdf", "Mill.job", "sub/x.pdf"}) {
        Find<QLineEdit>(window, "edtPDFfile").setText(name);
        prompts.Expect("Enter a file name ending in .pdf");
        Click(window, "btnProceed");
        Settle();
    }
    EXPECT_TRUE(FileExists(folder.Path("Mill.job")));
    Find<QLineEdit>(window, "edtPDFfile").setText("Mill_Bundling_BDL3.pdf");
    Click(window, "btnProceed");
    Settle();
    const QString text = PdfText("Mill_Bundling_BDL3.pdf");
    EXPECT_TRUE(text.contains("Bundle = BDL3")) << text.toStdString();
    EXPECT_EQ(text.count("BDL3"), 2);
    EXPECT_FALSE(text.contains("BDL\"4"));
}

TEST_F(BundlingReportTest, ShowAbbrAddsTheColumnAndALegendPageOfTheAbbreviationsListed) {
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|", {{"Abbr", "GRV"}});
    AddLine(SecType::LinePipe, "2", 1, {}, {{"Abbr", "TEE"}});
    QWidget& window = Open();
    Click(window, "chkShowAbbr");
    Click(window, "btnPDF");
    Settle();
    Click(window, "btnProceed");
    Settle();
    const QStringList pages = PdfText("Mill_Bundling.pdf").split(u'\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Abbr description legend")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("GRV"));
    EXPECT_FALSE(pages[0].contains("TEE")) << "an untagged piece is not listed";
    EXPECT_FALSE(pages[0].contains("Initials")) << "the legend has no column headings";
    EXPECT_TRUE(pages[1].contains("Abbr") && pages[1].contains("GRV")) << pages[1].toStdString();
}

TEST_F(BundlingReportTest, IdPagePrintsOneLandscapeSheetPerTickedBundle_ContinuedWhenItsLabelsDoNotFit) {
    AddLine(SecType::LinePipe, "A1", 2, "2:BDL1`JS|");
    AddLine(SecType::LinePipe, "A2", 1, "1:BDL1`JS|");
    for (int label = 1; label <= 45; ++label)
        AddLine(SecType::LinePipe, QString("L%1").arg(label, 2, 10, QChar('0')), 1, "1:BDL2`JS|");
    AddLine(SecType::LinePipe, "C1", 1, "1:BDL3`JS|");
    context.flags.developerMode = true;
    context.settings.WriteString("BundlingIDPrint", "HelpVideo", "https://videos.example/unbundle");
    QWidget& window = Open();
    QString caption;
    {
        const WhenModal sheets("frmBundlingIDPrint", [&](QWidget& dialog) {
            caption = TextOf(dialog, "ChkBDL1_0");
            TypeInto(dialog, "edtLabelColumns", "4{Tab}");
            Click(dialog, "btnSelectAll");
            Click(dialog, "ChkBDL3_2");
            Click(dialog, "btnPrint");
        });
        Click(window, "btnIDPage");
    }
    EXPECT_EQ(caption, "BDL1   PCS=3:  A1 (2), A2");
    const QString pdf = folder.Local("BundlingTag_1234.pdf");
    const QStringList pages = QString(RunProcess({"pdftotext", {"-layout", pdf, "-"}}).output).split(u'\f');
    ASSERT_EQ(pages.size(), 4) << "BDL1, and BDL2 on two sheets";
    EXPECT_TRUE(pages[0].contains("PCS = 3")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("(2)"));
    EXPECT_TRUE(pages[0].contains("1234"));
    EXPECT_TRUE(pages[1].contains("L01") && pages[1].contains("Mill"));
    EXPECT_FALSE(pages[1].contains("PCS =")) << "the lower part follows the last label";
    EXPECT_TRUE(pages[2].contains("L45") && pages[2].contains("PCS = 45")) << pages[2].toStdString();
    const QString info = RunProcess({"pdfinfo", {pdf}}).output;
    EXPECT_TRUE(info.contains("792 x 612")) << info.toStdString();
    RunProcess({"pdftoppm", {"-r", "150", "-png", "-f", "1", "-l", "1", pdf, folder.Local("sheet")}});
    EXPECT_EQ(RunProcess({"zbarimg", {"-q", "--raw", folder.Local("sheet-1.png")}}).output.trimmed(),
              "https://videos.example/unbundle");
}

TEST_F(BundlingReportTest, TheSheetKindsListHangerBundlesAloneAndNoneWithoutAKind) {
    const auto takes = [this](const SheetKinds& kinds, int secType, bool hanger) {
        Row row = job.NewRow("BundlingLine");
        row.Set(BundlingLine::SecType, secType);
        row.Set(BundlingLine::Hanger, hanger);
        row.Set(BundlingLine::SizeP, "1");
        return SheetKindFilter(kinds)(row);
    };
    const SheetKinds hangersOnly{false, false, false, false, true, false};
    EXPECT_TRUE(takes(hangersOnly, 6, true));
    EXPECT_FALSE(takes(hangersOnly, 1, false));
    EXPECT_FALSE(takes(hangersOnly, 11, false));
    const SheetKinds none{false, false, false, false, false, false};
    for (const int type : {1, 2, 3, 4, 6, 11})
        EXPECT_FALSE(takes(none, type, type == 6)) << type;
    EXPECT_TRUE(takes({}, 11, false));
    EXPECT_FALSE(takes({.assembly = false}, 11, false));
}

TEST(BundlingReportRules, CombinedKindsCountEachSharedBundleOnceAndProposedNamesHoldNoFolder) {
    EXPECT_EQ(ProposedPdfName("J100.2.job", "ALL", "All"), "J100_Bundling.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "ALL", "Welded"), "J100_Bundling_Welded.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "all", "All"), "J100_Bundling_all.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "", "All"), "J100_Bundling_NoTag.pdf");
    EXPECT_EQ(ProposedPdfName("J100.job", "A/B", "All"), "J100_Bundling_A_B.pdf");
    BundleCounts counts{.lines = 2, .nipples = 1, .linesOrNipples = 2};
    EXPECT_TRUE(counts.LinesNipplesShared());
    const BundleCounts combined = CombinedCounts(counts, true, false);
    EXPECT_EQ(combined.lines + combined.nipples, 2);
    EXPECT_EQ(KindOf("2", combined, true, false).totalsText + "2", "Line & Nipple pipe total bundles = 2");
    EXPECT_FALSE(KindEnds("1", "2", true, false));
    EXPECT_TRUE(KindEnds("1", "2", false, false));
}

}  // namespace
}  // namespace korvel
