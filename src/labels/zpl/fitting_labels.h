// The fittings that go with a piece: on its own label, on a "HAND TIGHT" label and on "Combine with" labels.
#pragma once

#include <QHash>

#include "labels/zpl/label_run.h"

namespace korvel {

/// The fitting that the shop puts on a piece, as its label names it.
struct FittingTexts {
    QString sizes;
    std::optional<QString> orientation;
    QString description;

    QString SizesAndOrientation() const { return orientation ? sizes + "   " + *orientation : sizes; }
};

bool IsHandTight(const LabelRun& run, const Row& piece);
/// False for a fitting that is to ship loose from welded pipe.
bool FittingAllowed(const LabelRun& run, const Row& fitting, bool welded);
/// Nothing for a hand-tight fitting, which has a label of its own.
std::optional<FittingTexts> FittingOf(const LabelRun& run, const Row& piece, bool arrowRightChosen);
/// For branch lines and nipples, whose labels also name the fitting's finish.
std::optional<FittingTexts> LineFittingOf(const LabelRun& run, const Row& piece);
/// The fitting as the simple file tells it, after the piece.
void WriteFittingText(LabelRun& run, const std::optional<FittingTexts>& fitting);
/// Written only for a hand-tight piece, and not in a reprint.
void WriteHandTightLabel(LabelRun& run, const Row& piece);

/// Follows the links from a piece to the fittings combined with it, among the rows of one selection.
class CombinedFittings {
public:
    /// `jobId` is the column that holds a row's ID in the job.
    CombinedFittings(const Rows& rows, ColumnName jobId);

    /// In the order of the links, each once.
    std::vector<const Row*> Of(const Row& piece) const;

private:
    ColumnName jobId_;
    QHash<int, const Row*> byJobId_;
};

void WriteCombineLabels(LabelRun& run, const Row& piece, const CombinedFittings& links, bool arrowPointsRight);
/// Branch lines and nipples go by the direction that the user chose for the job.
void WriteCombineLabels(LabelRun& run, const Row& piece, const CombinedFittings& links);

}  // namespace korvel
