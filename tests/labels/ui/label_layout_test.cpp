// What the printed labels look like: no text of a label may stand on another, nor run off the stock.
#include "kit/ui/label_picture.h"
#include "labels/ui/label_window_fixture.h"

namespace korvel {
namespace {

class LabelLayoutTest : public LabelWindowTest {
protected:
    /// Proceeds on each stock, and keeps a picture of every label for whoever looks.
    void ExpectClearOnBothStocks(const QString& name, std::initializer_list<const char*> ticks = {}) {
        for (const bool small : {true, false}) {
            context.report.barcode15 = small;
            Open();
            Press(ticks);
            const std::vector<PrintedLabel> labels = ReadLabels(Proceed());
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
    ExpectClearOnBothStocks("hybrid_labels", {"chkCombineWeldMain"});
}

}  // namespace
}  // namespace korvel
