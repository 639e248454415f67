// The bundle weights of a job weighed as the bundling window weighs it, read from the printed sheets.
#include <QApplication>
#include <QCheckBox>

#include "bundling/ui/bundling_window.h"
#include "bundling/ui/bundling_window_job.h"
#include "core/requests/header_pages.h"
#include "core/requests/open_bundling.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "labels/ui/label_windows.h"
#include "mainwindow/ui/header/header_report.h"
#include "platform/db/connection.h"
#include "platform/system/processes.h"

namespace korvel {
namespace {

class BundlingWeightsTest : public ShopTest {
protected:
    BundlingWeightsTest() {
        ProvideBundling(db);
        ProvideLabelWindows(db);
        context.windows.Provide<PrintHeaderPages>(std::bind_front(PrintHeaderPagesOf, std::cref(db)));
        context.flags.developerMode = true;
        CopySampleJob(folder);
    }
    ~BundlingWeightsTest() override { CloseBundlingWindows(); }

    QWidget& Open() { return OpenBundlingWindow(context, folder.Path()); }
    QString PdfText(const QString& name) {
        return RunProcess({"pdftotext", {"-layout", folder.Local(name), "-"}}).output;
    }
    // Prints the cover sheet of the pieces tagged BAG1 to PDF, with the bundle weights, and gives its first page.
    QString PrintWeighedCover(QWidget& window) {
        Click(window, "chkCoverSheet");
        TypeInto(window, "edtOutputTag", "BAG1{Tab}");
        Click(window, "btnPDF");
        Settle();
        if (!Find<QCheckBox>(window, "chkReportWeights").isChecked())
            Click(window, "chkReportWeights");
        Click(window, "btnProceed");
        Settle();
        return PdfText("Mill_Bundling_BAG1.pdf").split(u'\f').front();
    }
};

// A clevis hanger holds two nuts on its rod: its bag weighs both, as the job's weight does. The sample's 24 hangers
// of 1" pipe on 14" of 3/8" rod weigh 1.06 pounds each: the rod at 0.29 a foot, the beam clamp 0.33, the clevis 0.35
// and two nuts at 0.02.
TEST_F(BundlingWeightsTest, AHangerBagWeighsEachPartAsOftenAsTheHangerHasIt) {
    {
        Connection job(folder.Path("Mill.job"));
        job.Execute("UPDATE Line SET Abbr='HBCL', Abbr0='HBCL', ListNo=? WHERE Abbr='HBR' AND Size1='1'",
                    {db.ListNos().GetItemListNo(ItemKey{.abbr = "HBCL", .size1 = "1"})});
        ReadHeaderFlags(context, job, true);
        ASSERT_TRUE(SetInternalValues(db, job).completed);
        job.Execute("UPDATE Line SET BundlingInfo=Qty || ':BAG1`JS|' WHERE Abbr='HBCL'");
    }
    QWidget& window = Open();
    const QString cover = PrintWeighedCover(window);
    EXPECT_TRUE(cover.contains("Total weight of job = 25.4 lbs")) << cover.toStdString();
    {
        const WhenModal sheets("frmBundlingIDPrint", [](QWidget& dialog) {
            Click(dialog, "btnSelectAll");
            Click(dialog, "btnPrint");
        });
        Click(window, "btnIDPage");
    }
    const QString sheet = PdfText("BundlingTag_24117.pdf");
    EXPECT_TRUE(sheet.contains("PCS = 24") && sheet.contains("25.4 lbs")) << sheet.toStdString();
}

// Loose pipe ordered in whole lengths is bundled a length at a time: the sample's two 21-foot lengths of 1 1/4" pipe
// weigh 47.67 pounds each, at 2.27 a foot.
TEST_F(BundlingWeightsTest, AWholeLengthOfLoosePipeWeighsOneLength) {
    {
        Connection job(folder.Path("Mill.job"));
        job.Execute(
            "UPDATE Line SET Abbr='PD4021', Abbr0='PD4021', Size1='1.2', Qty=2, ListNo=? WHERE ID=(SELECT "
            "MIN(ID) FROM Line WHERE Abbr='GCR')",
            {db.ListNos().GetItemListNo(ItemKey{.abbr = "PD4021", .size1 = "1.2"})});
        ReadHeaderFlags(context, job, true);
        ASSERT_TRUE(SetInternalValues(db, job).completed);
        ASSERT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE IsAbbrPipe").ToInt(), 1);
        job.Execute("UPDATE Line SET BundlingInfo=Qty || ':BAG1`JS|' WHERE IsAbbrPipe");
    }
    QWidget& window = Open();
    const QString cover = PrintWeighedCover(window);
    EXPECT_TRUE(cover.contains("Total weight of job = 95.3 lbs")) << cover.toStdString();
}

// A job whose lines were never prepared for output (as it comes from its import) is weighed once its pieces are
// known for what they are: its cut pipe weighs, and its bundles can be printed with their weights.
TEST_F(BundlingWeightsTest, AJobOpenedBeforeItsLinesWerePreparedWeighsItsPipe) {
    {
        Connection job(folder.Path("Mill.job"));
        ASSERT_GT(job.Scalar("SELECT COUNT(*) FROM Line WHERE SecType=0 AND Inches>0").ToInt(), 0);
        job.Execute("UPDATE Line SET Weight=0");
    }
    QWidget& window = Open();
    Connection job(folder.Path("Mill.job"));
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE SecType=1 AND NOT Weight>0").ToInt(), 0);
    EXPECT_GT(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE SecType=1").ToInt(), 0);
    const double weighed = job.Scalar("SELECT SUM(Weight) FROM BundlingLine").ToDouble();
    prompts.Expect("Do you wish to also recalculate all weight values?", Answer::Yes);
    Click(window, "btnRefresh");
    EXPECT_NEAR(job.Scalar("SELECT SUM(Weight) FROM BundlingLine").ToDouble(), weighed, 0.01);
}

}  // namespace
}  // namespace korvel
