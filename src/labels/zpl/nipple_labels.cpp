/*
 * Writes the labels of vorlets, nipples and GxG nipples, which differ only in the description and
 * in what follows each label. One shared loop picks the lines, puts a divider before the first and
 * repeats each line for its copies. `WritePiece` then fills the printer label and the matching
 * entry of the simple file. Nipples also carry their fitting and may be followed by hand-tight and
 * combine labels.
 */
#include "labels/zpl/nipple_labels.h"

#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/open/material_settings.h"
#include "data/worktable/work_rows.h"
#include "labels/zpl/divider_labels.h"
#include "labels/zpl/fitting_labels.h"
#include "labels/zpl/piece_fields.h"

namespace korvel {
namespace {

void ForEachCopy(LabelRun& run, const Rows& lines, const QString& title,
                 const std::function<void(const Row&)>& writeCopy) {
    for (const Row& line : lines) {
        // A line that is added to another one is passed over before it is counted or reached, so
        // it can't start the section or change the title colour.
        if (line[Line::AddFitToID] != 0)
            continue;
        // Tested before the count goes up, so the divider comes once, ahead of the first line that
        // qualifies, and an empty section prints none.
        if (run.sectionLabelCount == 0)
            ZplSectionLabel(run, title, {65, 135});
        run.SetStatus("Reporting: " + QString::number(++run.sectionLabelCount), 3);
        run.ReachPiece(line);
        // A quantity of zero or less writes nothing, though the line has been counted and its
        // colour stored.
        for (int copy = run.CopiesOf(line); copy > 0; --copy)
            writeCopy(line);
    }
}

/// The simple file keeps `description` in English.
void WritePiece(LabelRun& run, const Row& piece, const QString& description,
                const std::optional<FittingTexts>& fitting = {}) {
    const QString finish = FinishText(run, piece);
    StartPiece(run, piece, run.Translate(description), finish);
    if (fitting) {
        run.zpl.Text({25, 180}, fitting->sizes);
        if (fitting->orientation)
            run.zpl.Text({525, 180}, " " + *fitting->orientation);
        run.zpl.Text({25, 225}, fitting->description);
    }
    FinishLinePiece(run, piece);
    WritePieceText(run, piece, description, finish);
    WriteFittingText(run, fitting);
    // The empty line ends the entry, so it has to come after the fitting's text.
    run.WriteSimpleLine();
}

// Either test is enough: an abbreviation of a nipple kind passes at any length, even with welds.
// Otherwise the piece must be within the limit, without welds or main fabrication, and have one of
// the two nipple end preparations. With a limit of 12 inches, 12 passes and 12.5 does not.
bool IsPlainNipple(const LabelRun& run, const Row& piece) {
    const MaterialSettings& material = run.db.Material();
    const QString endOp = piece.Trimmed(Line::EndOp);
    const double longest = NippleLimitInches(run.report.nippleLen);
    const bool stocked = piece[Line::NippleInches] <= longest && !piece[Line::Welds] && !piece[Line::MainFab] &&
                         (endOp == material.nippleEndop || endOp == material.nippleEndopGrvd);
    return stocked || run.db.Nipples().IsNippleKindAbbr(piece.Trimmed(Line::Abbr));
}

// The pipe's own description stands unless it reads "NIPPLE" or the piece is a plain nipple; only
// then is the catalogue item looked up.
QString NippleText(const LabelRun& run, const Row& piece) {
    const QString pipe = PipeLabelDesc(run, piece);
    if (pipe != "NIPPLE" && !IsPlainNipple(run, piece))
        return pipe;
    const NippleLookups nipples = run.db.Nipples();
    NippleRequest request = nipples.RequestOf(piece);
    // Set before the lookup, which takes the branch from the request.
    request.branch = run.options.branch;
    return nipples.NippleShortDescription(nipples.FindMatlForLine(request).listNo);
}

}  // namespace

void WriteVorletLabels(LabelRun& run, const Rows& lines) {
    ForEachCopy(run, lines, "VORLETS", [&](const Row& piece) {
        WritePiece(run, piece, run.db.Parts().GetListNoDesc(piece.Trimmed(Line::VorletListno)));
    });
}

void WriteNippleLabels(LabelRun& run, const Rows& lines) {
    // Built from all lines, including the added ones that the loop skips, since those are the ones
    // to be linked to their piece.
    const CombinedFittings links(lines, Line::ID);
    ForEachCopy(run, lines, "NIPPLES", [&](const Row& piece) {
        WritePiece(run, piece, NippleText(run, piece), LineFittingOf(run, piece));
        WriteHandTightLabel(run, piece);
        WriteCombineLabels(run, piece, links);
    });
}

void WriteGxGNippleLabels(LabelRun& run, const Rows& lines) {
    ForEachCopy(run, lines, "GxG NIPPLES", [&](const Row& piece) { WritePiece(run, piece, "GxG NIPPLE"); });
}

}  // namespace korvel
