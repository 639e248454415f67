// What the printed labels look like: no text of a label may stand on another, nor run off the stock.
#include "kit/ui/label_picture.h"
#include "labels/ui/label_window_fixture.h"

namespace korvel {
namespace {

class LabelLayoutTest : public LabelWindowTest {
protected:
    /// The label file, which names its stock when the labels carry barcodes.
    QString RunLabels(bool small) {
        const ReportOptions& report = context.report;
        const QString stock = small ? "_1&Half_Inch_Label_Stock" : "_2_Inch_Label_Stock";
        prompts.Expect("FILE CREATED");
        Press({"btnPrint"});
        return ReadTextFile(folder.Path("Mill" + (report.barcodeInclude || report.labelLBLNap ? stock : "") + ".LBL"));
    }
    /// Proceeds on each stock, and keeps a picture of every label for whoever looks.
    /// `choices` are pressed in the window before each run: ticks are given as the box should be, radios as names.
    void ExpectClearOnBothStocks(const QString& name, const std::vector<std::pair<const char*, bool>>& ticks,
                                 std::initializer_list<const char*> radios = {}) {
        for (const bool small : {true, false}) {
            context.report.barcode15 = small;
            Open();
            for (const auto& [box, ticked] : ticks)
                if (Checked(box) != ticked)
                    Press({box});
            Press(radios);
            const std::vector<PrintedLabel> labels = ReadLabels(RunLabels(small));
            const int height = small ? kSmallStockHeight : kLargeStockHeight;
            SaveLabelSheet(labels, height, name + (small ? "_small" : "_large"));
            const QStringList found = Collisions(labels, height);
            EXPECT_TRUE(found.isEmpty()) << (small ? "1.5 inch:\n" : "2 inch:\n") << found.join('\n').toStdString();
        }
    }
};

TEST_F(LabelLayoutTest, AHybridJobsMakerStandsClearOfTheFittingsAndTheWelderFillsInClearOfTheCustomer) {
    job.Execute("UPDATE JobOther SET Hybrid=True, HybridType=0");
    context.report.includeWelderInfo = true;
    // The welder's record comes with weld labels apart from the mains'.
    ExpectClearOnBothStocks("hybrid_labels", {{"chkCombineWeldMain", false}, {"chkNipple", true}, {"chkHanger", true}});
}

TEST_F(LabelLayoutTest, AHybridsStockLabelWarnsOfAPipeTooLongClearOfTheMaker) {
    job.Execute("UPDATE JobOther SET Hybrid=True, HybridType=0");
    // Longer than the 21 foot stock of its pipe, and each cut length gets its stock label.
    job.Execute("UPDATE Line SET Feet=25, Inches=300 WHERE Label='M1'");
    context.report.fabOptimizeWelds = context.report.extraLabelAfterCut = true;
    ExpectClearOnBothStocks("pipe_too_long", {{"chkCombineWeldMain", false}});
    EXPECT_TRUE(ReadTextFile(folder.Path("Mill.LBL")).contains("^FO25,40^FDWARNING: Reqd Pipe too long^FS"));
}

TEST_F(LabelLayoutTest, MetricLengthsStandClearOfTheWeldArrow) {
    const std::vector<std::pair<const char*, bool>> arrows = {{"chkCombineWeldMain", false}, {"chkWeldArrow", true}};
    ExpectClearOnBothStocks("metric_lengths", arrows, {"rdoLabelLenImpMet", "rdoLabelSizImp"});
    ExpectClearOnBothStocks("metric_sizes", arrows, {"rdoLabelLenImp", "rdoLabelSizImpMet"});
    ExpectClearOnBothStocks("metric_sizes_and_lengths", arrows, {"rdoLabelLenImpMet", "rdoLabelSizImpMet"});
}

TEST_F(LabelLayoutTest, TheNoWeldStarStaysOnItsLabelBesideTheLengthBarcode) {
    job.Execute("UPDATE JobOther SET LabelNoWeldsSymbolUnCk=False");
    context.report.barcodeInclude = context.report.bcShowCodeEnglish = true;
    ExpectClearOnBothStocks("no_weld_star", {{"chkCombineWeldMain", false}});
}

TEST_F(LabelLayoutTest, TheNoticeInPlaceOfAWeldsThirdBarcodeStaysOnItsLabel) {
    // Eleven outlets on the sample's first main: the eleventh needs a third barcode, which the welders cannot take.
    for (int outlet = 0; outlet < 8; ++outlet)
        job.Execute(
            "INSERT INTO Outlets (LineID, SortOrder, Outlet, [Size], Orien, Feet, sInch, Running, MetRunning) "
            "VALUES (18, ?, 'P', '1', '1', 0, 2, ?, ?)",
            {10 + outlet, QString("19-%1").arg(8 + outlet / 2), 6000 + outlet});
    context.report.labelLBLNap = context.report.labelLBLNaplimit10 = true;
    ExpectClearOnBothStocks("nap_limit", {{"chkCombineWeldMain", false}, {"chkWeldOutletDetail", true}});
}

TEST_F(LabelLayoutTest, TheWarningsOfAWeldsCodeLeaveItsBarcodeReadable) {
    // Three outlets of a size that the welders cannot make, each with its warning.
    job.Execute("UPDATE Outlets SET [Size]='6' WHERE LineID=18");
    context.report.labelLBLNap = true;
    ExpectClearOnBothStocks("nap_warnings", {{"chkCombineWeldMain", false}});
}

TEST_F(LabelLayoutTest, AWeldCouponKeepsTheProjectsNameOnTheStock) {
    settings.WriteString("Settings", "LabelCoupon", "2");
    ExpectClearOnBothStocks("weld_coupons", {{"chkCombineWeldMain", false}});
}

TEST_F(LabelLayoutTest, ABranchLinesOtherEndsStandWhollyOnEitherStock) {
    // A grooved end on a threaded line: the shop's end-op label, in letters as high as the small stock allows.
    job.Execute("UPDATE Line SET EndOp='GT', EndOp1='G' WHERE Label='B4'");
    context.report.labelShowLineEndop = true;
    ExpectClearOnBothStocks("end_op", {{"chkBranchline", true}});
}

TEST_F(LabelLayoutTest, OnBlackStockEverySawCodeStandsWhollyOnItsWhiteBox) {
    // Bars printed past the white box vanish into the black, and the saw cannot read the cut. The codes come on
    // cut labels of their own, or in place of the length code on the pieces' labels.
    context.report.labelInverse = context.report.chopSawInclude = true;
    for (const bool onPieces : {false, true}) {
        context.report.chopSawReplacePipeLengthBC = onPieces;
        for (const bool small : {true, false}) {
            context.report.barcode15 = small;
            Open();
            int codes = 0;
            for (const PrintedLabel& label : ReadLabels(RunLabels(small))) {
                if (!label.Texts().contains(" from this pipe)"))
                    continue;
                for (const LabelField& code : label.fields) {
                    if (code.kind != LabelField::Kind::Barcode)
                        continue;
                    ++codes;
                    const bool onWhite = std::ranges::any_of(label.fields, [&](const LabelField& ground) {
                        return ground.kind == LabelField::Kind::Ground && ground.white && ground.box.contains(code.box);
                    });
                    EXPECT_TRUE(onWhite) << "label " << label.number << ": " << code.data.toStdString();
                }
            }
            EXPECT_EQ(codes, onPieces ? 8 : 4) << "the sample's cuts of the saw's pipe";
        }
    }
}

TEST_F(LabelLayoutTest, AFittingMadeOnAWeldKeepsItsSizesClearOfItsOrientationWithOrWithoutTheLengthBarcode) {
    job.Execute(
        "UPDATE Line SET Abbr='TC', Size1='4', Size2='4', Size3='2.5', Orien='2', FitMadeOn=True WHERE Label='M1'");
    ExpectClearOnBothStocks("weld_fitting", {{"chkCombineWeldMain", false}});
    EXPECT_THAT(ReadTextFile(folder.Path("Mill.LBL")), HasText("4 x 4 x 2 1/2"));
    context.report.barcodeInclude = true;
    ExpectClearOnBothStocks("weld_fitting_and_length_code", {{"chkCombineWeldMain", false}});
}

TEST_F(LabelLayoutTest, AWeldWhoseOutletsNeedFittingsIsNamedInFull) {
    job.Execute("UPDATE Outlets SET Abbr='EC' WHERE LineID=18");
    job.Execute("UPDATE Line SET Label='ABCDEFGHIJKL-123' WHERE ID=18");
    context.report.labelLBLNap = true;
    ExpectClearOnBothStocks("fittings_required", {{"chkCombineWeldMain", false}});
}

}  // namespace
}  // namespace korvel
