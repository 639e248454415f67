/*
 * Chooses where a piece's fittings are named and writes the labels that are theirs alone.
 * FittingOf and LineFittingOf give the texts for the piece's own label, and give nothing for a
 * hand-tight fitting, which WriteHandTightLabel handles instead. Further fittings are reached
 * through CombinedFittings, which is built once from a selection of rows and then asked for each
 * piece's chain; WriteCombineLabels filters that chain and writes a label for each fitting left.
 */
#include "labels/zpl/fitting_labels.h"

#include <QSet>

#include "core/context.h"
#include "core/output_state.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/part_names.h"
#include "data/open/material_settings.h"
#include "labels/zpl/label_frame.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

bool IsPutOn(const Row& fitting) {
    return fitting[Line::FitMadeon] || fitting[Line::FitWelded];
}

// The material settings name one abbreviation that stands for having no fitting.
bool HasFitting(const LabelRun& run, const Row& line) {
    return line.Trimmed(Line::Abbr) != run.db.Material().noFittingAbbr;
}

QString Sizes(const Row& line) {
    return ItemDescription(line.Get(Line::Size1), line.Get(Line::Size2), line.Get(Line::Size3), line.Get(Line::Size4));
}

QString SizesWithBullHead(const LabelRun& run, const Row& line) {
    // The fourth size can hold the word BULL instead of a dimension; it adds the translated BH
    // after the sizes.
    return line.Trimmed(Line::Size4) == "BULL" ? Sizes(line) + "   " + run.Translate("BH") : Sizes(line);
}

QString Description(const LabelRun& run, const Row& line) {
    return run.db.Abbrs().GetAbbrDescSuffix(line.Trimmed(Line::Abbr), run.options.branch);
}

void WriteItemFields(LabelRun& run, const QString& sizes, const QString& description) {
    const bool lines = run.section == LabelSection::Lines;
    run.zpl.Text({25, lines ? 185 : 180}, sizes);
    run.zpl.Text({25, lines ? 222 : 225}, description);
}

void WriteCombineLabel(LabelRun& run, const Row& fitting, bool arrowPointsRight) {
    const bool nipple = run.section == LabelSection::Nipples;
    const bool spanish = run.db.context.output.outputSpanish;
    const QString orien = fitting.Trimmed(Line::Orien);
    // The language is a parameter because the label and the simple file can differ: on a Spanish
    // job a nipple's label has the Spanish wording, its simple line the other.
    const auto orientation = [&](bool inSpanish) {
        return run.words.CombinedOrientationPrintout(orien, arrowPointsRight, fitting.Trimmed(Line::Size1),
                                                     fitting.Trimmed(Line::Size2), inSpanish);
    };
    QString combine = run.Translate("Combine with");
    if (fitting[Line::HandTight])
        combine += "  " + run.Translate("HAND TIGHT");
    QString previous = run.Translate("Previous pipe");
    if (fitting[Line::CombineRatio] > 1)
        previous += "  " + run.Translate("Qty") + "=" + QString::number(fitting[Line::CombineRatio]);

    run.zpl.ZplStartLabel();
    ZplLabelHeader(run, HeaderTitle::Color);
    run.zpl.Text({50, 92}, combine);
    run.zpl.Text({50, 135}, previous);
    if (!orien.isEmpty()) {
        run.zpl.Text({525, 135}, orientation(spanish));
        // Appended only after the label's own text is written, since the label gives the
        // orientation a column of its own at 525 while the simple file keeps it on the same line.
        previous += "   " + orientation(spanish && !nipple);
    }
    run.WriteSimpleLine(combine);
    run.WriteSimpleLine(previous);
    // A nipple's label leaves out sizes and description for an assembly or hanger that is neither
    // made on nor welded.
    if (!nipple || IsPutOn(fitting)) {
        const QString description = Description(run, fitting);
        WriteItemFields(run, Sizes(fitting), description);
        run.WriteSimpleLine(Sizes(fitting) + "  " + description);
    }
    run.WriteSimpleLine();
    FinishLabel(run, {.page = fitting[Line::FabPage]});
}

}  // namespace

// The flag alone is not enough: the row must have a real fitting, a thread at end 1 and a length
// that counts as a close nipple. FittingOf and WriteHandTightLabel both ask here, which keeps a
// fitting from being named on both labels; change the test in this one place.
bool IsHandTight(const LabelRun& run, const Row& piece) {
    return piece[Line::HandTight] && HasFitting(run, piece) && piece.Trimmed(Line::EndOp1) == "T" &&
           CloseNippleLength(piece.Get(Line::Feet), piece.Get(Line::Inches), run.fractionMode) > 0;
}

bool FittingAllowed(const LabelRun& run, const Row& fitting, bool welded) {
    return MadeOnFittingAllowed(run.db.Groups().IsMadeOnGroup(fitting.Trimmed(Line::Abbr)), welded,
                                run.report.weldThrdFitLoose);
}

std::optional<FittingTexts> FittingOf(const LabelRun& run, const Row& piece, bool arrowRightChosen) {
    if (!IsPutOn(piece) || piece[Line::PhantomAbbr] || IsHandTight(run, piece))
        return std::nullopt;
    FittingTexts texts{SizesWithBullHead(run, piece), std::nullopt, Description(run, piece)};
    // An orientation that does not parse to a number above zero stays unset, and
    // SizesAndOrientation then gives the sizes alone.
    if (VarToIntParsed(piece.Get(Line::Orien)) > 0)
        texts.orientation = run.words.OrientationPrintout(piece.Trimmed(Line::Orien), arrowRightChosen);
    return texts;
}

std::optional<FittingTexts> LineFittingOf(const LabelRun& run, const Row& piece) {
    std::optional<FittingTexts> texts = FittingOf(run, piece, false);
    if (!texts)
        return texts;
    const QString finish = run.db.Parts().GetListNoFinish(piece.Trimmed(Line::ListNo), piece.Trimmed(Line::Finish));
    // The finish goes in front of the description, unless it is the one that the settings say not
    // to show.
    if (finish != run.db.Material().finishNoShow)
        texts->description.prepend(run.Translate(run.words.GetLabelFinish(finish)) + " ");
    return texts;
}

void WriteFittingText(LabelRun& run, const std::optional<FittingTexts>& fitting) {
    if (!fitting)
        return;
    run.WriteSimpleLine(fitting->SizesAndOrientation());
    run.WriteSimpleLine(fitting->description);
}

void WriteHandTightLabel(LabelRun& run, const Row& piece) {
    if (!run.options.allPiecesMode || !IsHandTight(run, piece))
        return;
    const QString title = run.Translate("HAND TIGHT");
    const QString description = Description(run, piece);
    run.zpl.ZplStartLabel();
    ZplLabelHeader(run, HeaderTitle::Color);
    run.zpl.Text({75, 92}, title);
    WriteItemFields(run, SizesWithBullHead(run, piece), description);
    FinishLabel(run);
    run.WriteSimpleLabel({title, Sizes(piece), description});
}

// Keeps pointers into the rows, so they must outlive this object and must not be moved or resized
// while it is used.
CombinedFittings::CombinedFittings(const Rows& rows, ColumnName jobId) : jobId_(jobId) {
    // Backwards, so that the first copy of a line stands for it.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        byJobId_.insert(row->Get(jobId_).ToInt(), &*row);
}

// The piece's own ID counts as visited from the start, so links that loop back end the walk. If
// piece 5 links to 8, 8 to 9 and 9 to 8 again, the result is 8, 9. A link of zero or less ends it
// too.
std::vector<const Row*> CombinedFittings::Of(const Row& piece) const {
    std::vector<const Row*> chain;
    QSet<int> visited{piece.Get(jobId_).ToInt()};
    for (int id = piece[Line::AddFitFromID]; id > 0 && !visited.contains(id);) {
        const Row* fitting = byJobId_.value(id);
        // The linked row is not in this selection; the chain keeps what was found before it.
        if (!fitting)
            break;
        visited.insert(id);
        chain.push_back(fitting);
        id = (*fitting)[Line::AddFitFromID];
    }
    return chain;
}

void WriteCombineLabels(LabelRun& run, const Row& piece, const CombinedFittings& links, bool arrowPointsRight) {
    // Welds on the piece matter only in a pipe section; elsewhere its fittings are judged as for
    // unwelded pipe.
    const bool welded = run.InPipeSection() && piece[Line::Welds];
    for (const Row* link : links.Of(piece)) {
        const Row& fitting = *link;
        // Assemblies and hangers get a label though they are not put on the pipe. A link that
        // fails the test is skipped, but those after it are still written.
        if ((IsPutOn(fitting) || fitting[Line::Assembly] || fitting[Line::Hanger]) && HasFitting(run, fitting) &&
            FittingAllowed(run, fitting, welded))
            WriteCombineLabel(run, fitting, arrowPointsRight);
    }
}

void WriteCombineLabels(LabelRun& run, const Row& piece, const CombinedFittings& links) {
    WriteCombineLabels(run, piece, links, run.options.leftToRight || run.options.reverseWeldDims);
}

}  // namespace korvel
