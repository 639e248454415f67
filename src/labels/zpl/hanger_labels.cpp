/*
 * Writes one table label for each run of neighbouring items that share a line name, and the same
 * rows to the simple file. WriteHangerAssemblyLabels opens a table, has WriteItem add rows until
 * the name changes or the footer is near, then finishes the label and goes on from the next item.
 * Only neighbours are grouped, so the rows must arrive with equal names together. The colour
 * column shows run.lastColor, not a value from the item.
 */
#include "labels/zpl/hanger_labels.h"

#include "core/sizes.h"
#include "data/catalogue/takeouts.h"
#include "labels/zpl/font_fit.h"
#include "labels/zpl/label_frame.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr Font kItemFont{35, 27};
constexpr int kFirstRowY = 110;
// Two lines of the item font, 35 dots each: the measures and, beneath them, the description.
constexpr int kRowHeight = 70;

// The second size has no heading; it stands within the space between Size and Length.
enum ColumnX { kColorX = 25, kLabelX = 190, kQtyX = 360, kSizeX = 450, kSecondSizeX = 575, kLengthX = 680 };

struct ItemMeasures {
    QString size;
    QString secondSize;  ///< The cut length, when the length column holds a third size.
    QString length;
    QString simpleText;  ///< What follows the size in the simple file.
};

ItemMeasures MeasuresOf(const LabelRun& run, const Row& item) {
    const auto nominal = [&](const QString& size) { return DecimalSizeToNominal(size, run.report.fracOver1); };
    const QString size = FixedWidthField(nominal(item.Trimmed(Line::Size1)), 5);
    // As wide as what precedes a third size in the simple text: one blank, a field of four and the
    // four characters of " x  ".
    const QString gap = Blanks(9);
    if (!item[Line::IsOrderByFoot]) {
        QString length = DecimalSizeToFraction(VarIntWithSuffix(item.Get(Line::Feet), item.Get(Line::sInch)),
                                               run.options.showQuarter, run.fractionMode);
        // A length with no dash gets a zero second part, so 6 becomes 6-0.
        if (!length.contains(u'-'))
            length += "-0";
        return {size + " x", {}, length, gap + length};
    }
    const QString size2 = item.Trimmed(Line::Size2);
    const QString size3 = item.Trimmed(Line::Size3);
    const QString rodSize = size2.isEmpty() ? size : size + " x";
    // The lookup takes the sizes as the row holds them; the nominal forms are only for print.
    const QString cut =
        run.db.Takeouts().HangerTakeout(item.Trimmed(Line::Abbr), item.Trimmed(Line::Size1), size2, run.hangerTakeouts);
    if (size3.isEmpty())
        return {rodSize, {}, cut.rightJustified(3), gap + cut.rightJustified(3)};
    // With a third size, that size takes the length column and the cut moves to the second size
    // column in nominal form.
    const QString second = nominal(cut) + " x";
    return {rodSize, second, size3.rightJustified(3), " " + FixedWidthField(second, 4) + " x  " + size3};
}

void StartTable(LabelRun& run) {
    constexpr std::pair<ColumnX, const char*> kHeads[] = {
        {kColorX, "Color"}, {kLabelX, "Line #"}, {kQtyX, " Qty"}, {kSizeX, "Size"}, {kLengthX, "Length"}};
    run.zpl.StartPieceLabel();
    ZplLabelHeader(run, HeaderTitle::None);
    for (const auto& [x, head] : kHeads)
        run.zpl.Text({x, 90}, head, {16, 22});
    run.WriteSimpleLine(QStringList{FixedWidthField(run.Translate("Color"), 15),
                                    FixedWidthField(run.Translate("Line #"), 14), PadLeft(run.Translate("Qty"), 8),
                                    FixedWidthField(run.Translate("Size"), 14), run.Translate("Length")}
                            .join("  "));
}

void WriteItem(LabelRun& run, const Row& item, int y) {
    const QString color = run.Translate(run.lastColor.toUpper());
    const QString name = item.Trimmed(Line::Label);
    const QString quantity = QString::number(run.CopiesOf(item));
    const ItemMeasures measures = MeasuresOf(run, item);
    run.zpl.Text({kColorX, y}, color, kItemFont);
    // Names up to 36 pixels wide get the full 59 * 0.67, cut to 39. Eight digits are 48 pixels
    // wide: 36 * 59 / 48 gives 44, and 44 * 0.67 gives 29.
    run.zpl.Text({kLabelX, y}, name, {kItemFont.height, FitFontSize(name, 36, 0.67)});
    run.zpl.Text({kQtyX, y}, quantity.rightJustified(3), kItemFont);
    run.zpl.Text({kSizeX, y}, measures.size, kItemFont);
    if (!measures.secondSize.isEmpty())
        run.zpl.Text({kSecondSizeX, y}, measures.secondSize, kItemFont);
    run.zpl.Text({kLengthX, y}, measures.length, kItemFont);
    run.zpl.Text({kColorX, y + kItemFont.height}, item.Trimmed(Line::Desc), kItemFont);
    run.WriteSimpleLine(FixedWidthField(color, 15) + "  " + FixedWidthField(name, 14) + "  " + PadLeft(quantity, 14) +
                        "  " + measures.size + measures.simpleText);
}

}  // namespace

void WriteHangerAssemblyLabels(LabelRun& run, const Rows& items) {
    const int footerTop = FooterTop(run);
    // The inner loop moves the iterator; as it takes at least one item before testing for room,
    // the outer loop cannot stall.
    for (auto item = items.begin(); item != items.end();) {
        const QString name = item->Trimmed(Line::Label);
        run.SetStatus("Label: " + name, 3);
        StartTable(run);
        int y = kFirstRowY;
        // Rows start at 110 and 180. A third would end at 320, beyond the footer at 272 on the
        // small stock and 288 on the large, so a third item of the same name opens a new label.
        do {
            run.ReachPiece(*item);
            WriteItem(run, *item, y);
            y += kRowHeight;
        } while (++item != items.end() && item->Trimmed(Line::Label) == name && y + kRowHeight <= footerTop);
        // Marked as a piece's label so that a hybrid's maker goes into the header; its other
        // place, at 100, would run into the first row.
        FinishLabel(run, {.ofPiece = true});
        run.WriteSimpleLine();
    }
}

}  // namespace korvel
