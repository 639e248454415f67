/*
 * Lists a pipe's outlets on labels and gathers them into barcodes, a limited number to each.
 * `WriteOutletLabels` walks the outlets once in inches and, if metric figures are wanted, again in
 * millimetres. For each group of outlets `OutletList` begins a label where one is needed, adds the
 * rows or codes, then writes the barcode block and ends the label. With `NapCodes` the first group
 * relies on the pipe's label still being open, so the inch walk has to come first.
 */
#include "labels/zpl/outlet_labels.h"

#include <algorithm>

#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/outlet_names.h"
#include "data/catalogue/part_names.h"
#include "labels/zpl/barcode_block.h"
#include "labels/zpl/font_fit.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// An outlet's place and size, in inches or in millimetres.
struct Measures {
    // What is printed, which may have braces or padding; `napPosition` is what goes into the
    // barcode.
    QString position;
    QString size;
    QString napPosition;
};

/// One walk along the outlets of a piece, in one unit.
class OutletList {
public:
    // Keeps references to the run, the piece and the direction, so the list must not outlive them.
    // One object serves one unit; a second unit takes a second object.
    OutletList(LabelRun& run, const Row& piece, const Direction& direction, OutletWalk walk, bool metric)
        : run_(run), piece_(piece), direction_(direction), detail_(walk == OutletWalk::Details), metric_(metric) {}

    // With three to a barcode, seven outlets make groups of 3, 3 and 1, numbered from 1. No
    // outlets means no groups, so nothing is written or ended.
    void Write(OutletRows outlets) {
        // Must be at least 1: it is both the loop's step and a divisor.
        const std::size_t perGroup = NapOutletsPerBarcode(run_);
        for (std::size_t first = 0; first < outlets.size(); first += perGroup) {
            const std::size_t count = std::min(perGroup, outlets.size() - first);
            // A fresh group each time, so that no codes carry over into the next barcode.
            group_ = {.number = static_cast<int>(first / perGroup) + 1, .metric = metric_, .hasOutlets = true};
            BeginGroup();
            for (std::size_t place = first; place < first + count; ++place)
                AddOutlet(*outlets[direction_.reverseDims ? outlets.size() - 1 - place : place],
                          static_cast<int>(place - first));
            EndGroup(first + count == outlets.size());
        }
    }

private:
    // The first inch group without details matches no branch: it goes on the pipe's label, and
    // opening another here would leave that one unended.
    void BeginGroup() {
        ZplWriter& zpl = run_.zpl;
        if (detail_) {
            zpl.StartPieceLabel();
            WriteDetailHead();
        } else if (metric_) {
            // On small stock every barcode starts its own label.
            if (!run_.report.barcode15)
                zpl.StartPieceLabel();
        } else if (group_.number > 1) {
            zpl.ZplStartLabel(run_.report.labelInverse && !direction_.reverseDims);
            WriteHead();
            zpl.Text({25, 135}, "Addnl NAP Barcode", kOutletFont);
        }
    }

    QString Title() const { return run_.heading.jobNumber + "  " + NameText(piece_); }

    void WriteHead() {
        run_.zpl.Text({25, 36}, "Outlets", {21, 30});
        run_.zpl.Text({150, 26}, Title(), {42, FitFontSize(piece_[Line::Label], 71)});
    }

    void WriteDetailHead() {
        WriteHead();
        QString title = Title();
        // Only the section of welds gets the arrow; a combined cut list does not.
        if (run_.options.weldArrow && run_.section == LabelSection::Welds) {
            WriteSmallArrow(run_, direction_);
            title += (direction_.arrowPointsRight ? "   " : "  ") + ArrowShape(direction_);
        }
        run_.WriteSimpleLine(title);
    }

    // Measured from the far end, a position is the piece's length less the entered one: on a piece
    // of 126 inches an outlet at 24 comes to 102, which is 8 feet 6.
    Measures ImperialMeasures(const Row& outlet) const {
        const FractionMode mode = run_.fractionMode;
        QString position = outlet.Trimmed(Outlets::Running);
        if (direction_.reverseDims) {
            const auto inches = static_cast<float>(piece_[Line::Inches] - FeetInchesTextToInches(position));
            position = DecimalSizeToFraction(InchesToFeetInchesText(inches, mode), run_.options.showQuarter, mode);
        }
        // A dash in second place means feet of one digit. The blank lines "8-6" up with "10-6",
        // and it goes into the barcode's position too.
        if (position.indexOf(u'-') == 1)
            position.prepend(u' ');
        return {position, InchTextNormalize(outlet.Trimmed(Outlets::Size), mode) + "\" ", position};
    }

    // The barcode gets the bare number; braces and padding are for print. Numbers under four
    // digits are padded, before the brace or, when mirrored, inside it: 950 gives " {950}" or "{
    // 950}".
    Measures MetricMeasures(const Row& outlet) const {
        const QString size = "[" + outlet.Trimmed(Outlets::MetSize) + "] ";
        const QString running = outlet.Trimmed(Outlets::MetRunning);
        if (!direction_.reverseDims)
            return {(running.size() < 4 ? " {" : "{") + running + "}", size, running};
        // Counts in whole numbers: a length of 3200 and an outlet at 1250 give 1950.
        const QString mirrored = QString::number(VarToIntParsed(piece_.Get(Line::MetLen)) - TextToIntParsed(running));
        return {(mirrored.size() < 4 ? "{ " : "{") + mirrored + "}", size, mirrored};
    }

    // The count goes up in both walks, so with metric figures an outlet is counted twice. `row` is
    // its place in the group and matters only for details.
    void AddOutlet(const Row& outlet, int row) {
        run_.SetStatus("Outlet: Label: " + QString::number(++run_.sectionLabelCount), 2);
        const Measures measures = metric_ ? MetricMeasures(outlet) : ImperialMeasures(outlet);
        if (detail_)
            WriteRow(outlet, measures, kOutletFirstRowY + row * kOutletRowStep);
        if (run_.report.labelLBLNap)
            AddToCode(outlet, measures.napPosition);
    }

    void WriteRow(const Row& outlet, const Measures& measures, int y) {
        const QString abbr = Trim(run_.db.OutletNames().GetWeldOutletReportAbbr(
            outlet.Trimmed(Outlets::Outlet), outlet.Trimmed(Outlets::SizeP), outlet.Trimmed(Outlets::Size),
            outlet.Trimmed(Outlets::OutletFinish)));
        // An outlet without an abbreviation is shown as "POL".
        const QString kind = abbr.isEmpty() ? "POL " : abbr + " ";
        const QString orientation =
            run_.words.OrientationPrintout(outlet.Trimmed(Outlets::Orien), direction_.arrowRightChosen);
        run_.zpl.Text({20, y}, measures.position, kOutletFont);
        run_.zpl.Text({230, y}, measures.size, kOutletFont);
        run_.zpl.Text({390, y}, kind, kOutletFont);
        run_.zpl.Text({550, y}, orientation, kOutletFont);
        // Positions are padded to 11 letters so that the sizes line up in the text file.
        run_.WriteSimpleLine(PadRight(measures.position, 11) + measures.size + kind + orientation);
    }

    void AddToCode(const Row& outlet, const QString& position) {
        CheckOutletSize(group_.code, run_.db.WeldOutlets().NapOutletOf(outlet, position, !direction_.arrowRightChosen),
                        run_.fractionMode);
    }

    void EndGroup(bool last) {
        const bool small = run_.report.barcode15;
        // Ends the entry in the text file, unless there is a code on larger stock.
        if (detail_ && (small || group_.code.outletCode.isEmpty()))
            run_.WriteSimpleLine();
        WriteBarcodeBlock(run_, piece_, group_);
        // A reversed metric walk on small stock leaves its label open between barcodes, as the
        // next one begins a label itself. The last group has no successor, so it is ended here.
        const bool endedByNextBarcode = small && metric_ && direction_.reverseDims && !detail_ && !last;
        if (!endedByNextBarcode)
            run_.zpl.ZplEndLabel();
    }

    LabelRun& run_;
    const Row& piece_;
    const Direction& direction_;
    const bool detail_;
    const bool metric_;
    NapGroup group_;
};

// An outlet with no abbreviation, with one for pipe, or with an item ordered by the foot needs
// none.
bool NeedsFitting(const TModDB& db, const Row& outlet) {
    const QString abbr = outlet.Trimmed(Outlets::Abbr);
    return !abbr.isEmpty() && !db.Parts().IsPipeAbbr(abbr) && !db.Assemblies().IsOrderByFoot(abbr);
}

void WriteFittingsRequiredLabel(LabelRun& run, const Row& piece) {
    const QString title = run.Translate("Fittings required on outlets for") + " " + NameText(piece);
    const QString advice = run.Translate("See Sketch");
    run.zpl.ZplStartLabel();
    // Across the whole label, narrowed where a long name would run off it.
    constexpr int kTitleWidth = 45;
    run.zpl.Text({25, 26}, title, {42, FitFontSize(title, 250, kTitleWidth / 59.0)});
    run.zpl.Text({50, 135}, advice, {84, 119});
    run.zpl.ZplEndLabel();
    run.WriteSimpleLabel({title, advice});
}

}  // namespace

// A piece without outlets still has duties: in QR mode its barcode block is written, and with
// `NapCodes` the pipe's open label is ended.
void WriteOutletLabels(LabelRun& run, const Row& piece, OutletRows outlets, const Direction& direction,
                       OutletWalk walk) {
    if (outlets.empty()) {
        if (run.qrMode)
            WriteBarcodeBlock(run, piece);
        if (walk == OutletWalk::NapCodes)
            run.zpl.ZplEndLabel();
        return;
    }
    // First, because its first barcode completes the pipe's open label; the metric walk expects
    // that label to be ended.
    OutletList(run, piece, direction, walk, false).Write(outlets);
    if (run.options.metricLengths || run.options.metricSizes)
        OutletList(run, piece, direction, walk, true).Write(outlets);
    // One notice for the piece, however many of its outlets need a fitting, after all the lists.
    if (std::ranges::any_of(outlets, [&](const Row* outlet) { return NeedsFitting(run.db, *outlet); }))
        WriteFittingsRequiredLabel(run, piece);
    run.SetStatus({}, 2);
}

}  // namespace korvel
