
/*
 * Turns sorted job rows into the group lines of the pipe and nipple tallies. Each row is compared
 * with the keys saved from the group before it; while they agree, its pieces are added to the
 * running counters. When they differ, the finished group's line is printed from the saved keys and
 * counters, then any heading for the new group, and then the keys are replaced, an order that the
 * row methods depend on. Since a group is printed when a later row breaks it, the last one needs a
 * call of its own. Pipe and nipples share the group members but do not use them alike.
 */
#include "core/context.h"
#include "core/job_numbers.h"
#include "core/options/report_settings.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/cutting/stick_packer.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "labels/ui/tally_pages.h"
#include "platform/system/progress.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {

using namespace tally_pages;

// The percentage travels as text, and ApproximateLengths parses it back into a number.
QString TallyReport::Pages::ScrapFactorPercent() const {
    return QString::number(ScrapPercent(context_));
}

// The stock length belongs to the group's pipe code, not to the row being read, so RefreshPipeKeys
// must have run for a new group before its pieces are counted. A stock length of 21 feet gives 252
// inches.
double TallyReport::Pages::StockInches() const {
    return db_.Pipes().GetPipeMaxLenOrDefault(groupPipeCodeText_) * 12;
}

// Pipe gives its length in Line::Inches; other rows have it worked out from their feet and inch
// columns.
float TallyReport::Pages::PieceLength(const Row& row) const {
    if (db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr)))
        return row[Line::Inches];
    return FeetAndInches(row);
}

float TallyReport::Pages::FeetAndInches(const Row& row) const {
    return CloseNippleLength(row.Get(Line::Feet), VarToQuarterText(row.Get(Line::sInch), context_.fractionMode),
                             context_.fractionMode);
}

// Cuts the pieces from stock in the order they come, without going back to an earlier stick. On
// 252-inch stock, pieces of 100 inches reach 100, then 200; the third would make 300, so it opens
// a second length and the stick starts again at 100. A piece that fills the stick exactly still
// fits. With a stock length of 0 every piece with a length opens another stick. Saw cuts are not
// counted here.
void TallyReport::Pages::CountPieces(const Row& row) {
    const double stock = StockInches();
    for (int unit = 0; unit < row[Line::Qty]; ++unit) {
        const float length = PieceLength(row);
        ++groupPieces_;
        groupInches_ += length;
        stickInches_ += length;
        if (stock < stickInches_) {
            ++groupLengths_;
            stickInches_ = FeetAndInches(row);
        }
        // The stock length is cast to float because the piece length is one; compared as a double,
        // a length that float cannot hold exactly would not match. ApproximateLengths keeps these
        // full sticks out of the scrap factor.
        if (report_.fullLengthPipeNoScrap && FeetAndInches(row) == static_cast<float>(stock))
            ++groupFullLengths_;
    }
}

// groupKey_ must be put together just as ContinuesPipeGroup does it, or each row would start a
// group. Call this after the old group's line and the new heading are printed, since both still
// read the old keys. CodeText may read another column than Line::PipeCode, so both codes are kept.
void TallyReport::Pages::RefreshPipeKeys(const Row& row) {
    groupKey_ = row.Trimmed(Line::PipeFinish) + CodeText(row);
    groupFinishAbbr_ = row.Trimmed(Line::Finish) + row.Trimmed(Line::Abbr);
    groupPipeCode_ = row.Trimmed(Line::PipeCode);
    groupSize_ = row.Trimmed(Line::SizeP);
    groupPipeFinish_ = row.Trimmed(Line::PipeFinish);
    groupPipeCodeText_ = CodeText(row);
    groupColor_ = row.Trimmed(Line::ColorCode);
    groupEndOp_ = row.Trimmed(Line::EndOp);
}

// The exact comparison is meant: y matches only while nothing has moved it since the heads. After
// one new line it no longer does, so a second call on the way to the same line adds nothing.
void TallyReport::Pages::BelowPipeHeads(Report& report) const {
    if (report.PageNumber() == pipeHeadsPage_ && report.y == pipeHeadsY_)
        report.NewLine();
}

// The colour is the row's, because groupColor_ still holds that of the group before.
void TallyReport::Pages::ColorLine(Report& report, const Row& row, bool leadingTab) {
    BelowPipeHeads(report);
    report.Print((leadingTab ? "\t" : "") + Word("Color") + ": " + Word(row.Trimmed(Line::ColorCode)));
    report.NewLine();
}

// The texts come from the row, while the saved keys tell whether this is the first group and
// whether the colour changed. The first group names its colour at once; a later one is set off by
// an empty line and names it only when it differs.
void TallyReport::Pages::PipeGroupHeader(Report& report, const Row& row) {
    const bool byColor = ColorGrouping();
    if (groupKey_ != "FIRST") {
        report.NewLine();
        if (byColor && !SameColor(row.Trimmed(Line::ColorCode), groupColor_))
            ColorLine(report, row, true);
    } else if (byColor) {
        ColorLine(report, row, true);
    }
    BelowPipeHeads(report);
    report.ResetTabs();
    Cell(report, Word(row.Trimmed(Line::PipeFinish)));
    Cell(report, db_.Abbrs().GetAbbrDescSuffix(row.Trimmed(Line::PipeCode).left(8), settings_.branch));
}

// Finish with code, size and, when grouping by colour, the colour must agree. The row's own finish
// and abbreviation are compared for pipe only, so other rows do not break a group by them.
bool TallyReport::Pages::ContinuesPipeGroup(const Row& row) const {
    if (row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_ || row.Trimmed(Line::SizeP) != groupSize_)
        return false;
    if (ColorGrouping() && !SameColor(row.Trimmed(Line::ColorCode), groupColor_))
        return false;
    return !db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr)) ||
           row.Trimmed(Line::Finish) + row.Trimmed(Line::Abbr) == groupFinishAbbr_;
}

// A new finish, pipe code or colour ends the group and brings a new heading; a new size ends the
// line but stays under the same heading. For pipe, a change of its own finish or abbreviation
// brings a heading too. The first row has a heading and no line, as nothing is counted yet.
void TallyReport::Pages::BranchlineRow(Report& report, const Row& row) {
    bool line = false;
    bool header = false;
    const bool added = row[Line::AddFitToID] != 0;
    if (!ContinuesPipeGroup(row)) {
        if (groupKey_ == "FIRST") {
            header = true;
            report.NewLine();
        } else if (db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr)) &&
                   row.Trimmed(Line::Finish) + row.Trimmed(Line::Abbr) != groupFinishAbbr_) {
            header = line = true;
        } else if ((row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_ ||
                    (ColorGrouping() && !SameColor(row.Trimmed(Line::ColorCode), groupColor_))) &&
                   !added) {
            header = line = true;
        } else if (row.Trimmed(Line::SizeP) != groupSize_ && !added) {
            line = true;
        }
        // A fitting added onto a piece neither ends a group nor opens one, and the saved keys stay
        // those of the piece.
        if (added)
            header = line = false;
        if (header)
            tallyRackId_ = row[Line::LabelRackID];
        // The finished group goes first, while its keys and counters stand. The heading then
        // compares the row's colour with the old one, and only after that may the keys be
        // replaced.
        if (line)
            PipeGroupLine(report, PipeLine::Branchline);
        if (header)
            PipeGroupHeader(report, row);
        if (!added)
            RefreshPipeKeys(row);
    }
    // Rows without a length or a size add no pieces, though they may already have changed the
    // group above. A group left with no pieces prints no line.
    if (row[Line::Inches] > 0.01 && !row.Trimmed(Line::SizeP).isEmpty()) {
        if (!added) {
            tallyPieces_ = row[Line::TallyPcs];
            currentLabelOptId_ = row[Line::LabelOptID];
            CountRackSticks(row);
        }
        CountPieces(row);
    }
}

// Each rack numbers its sticks' groups from 1, and its rows of a group follow each other.
void TallyReport::Pages::CountRackSticks(const Row& row) {
    // Rows of one rack and stick group carry the same TallyPcs, so it is added once. Two rows of
    // rack 1, group 1 with 3 sticks and one row of rack 2, group 1 with 2 sticks make 5. Only the
    // last pair is remembered.
    const std::pair stickGroup{row[Line::LabelRackID], row[Line::LabelOptID]};
    if (stickGroup == rackStickGroup_)
        return;
    rackStickGroup_ = stickGroup;
    rackSticks_ += row[Line::TallyPcs];
}

// Rows without a length or size are dropped before the comparison, so unlike in BranchlineRow they
// cannot break a group. A row at the top of a page goes through the block even when its group
// continues, for the heading to be repeated.
void TallyReport::Pages::WeldMainRow(Report& report, const Row& row) {
    if (row[Line::Inches] <= 0.01 || row.Trimmed(Line::SizeP).isEmpty())
        return;
    const bool added = row[Line::AddFitToID] != 0;
    if (!ContinuesPipeGroup(row) || report.y < kPageTop) {
        bool line = false;
        bool header = false;
        if (groupKey_ == "FIRST") {
            header = true;
            report.NewLine();
        } else if (row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_) {
            header = line = true;
        } else if (ColorGrouping() && !SameColor(row.Trimmed(Line::ColorCode), groupColor_)) {
            header = line = true;
        } else if (row.Trimmed(Line::SizeP) != groupSize_) {
            line = true;
        }
        if (added)
            header = line = false;
        // A group that goes on over the page says again what it is.
        if (!header && report.y < kPageTop)
            PipeGroupHeader(report, row);
        // When only the size changed at the top of a page, the heading just printed from the new
        // row also fits this line, since both groups have the same finish, code and colour.
        if (line)
            PipeGroupLine(report, PipeLine::WeldMain);
        if (header)
            PipeGroupHeader(report, row);
        // A row that differs just in its own finish or abbreviation sets neither flag: its pieces
        // join the running group and the keys alone move on.
        RefreshPipeKeys(row);
    }
    if (added)
        return;
    // The optimiser's stick count is taken from the first row of a LabelOptID, and further rows of
    // it leave the count alone.
    if (settings_.fabOptimizeWelds && row[Line::LabelOptID] != currentLabelOptId_) {
        tallyPieces_ = row[Line::TallyPcs];
        currentLabelOptId_ = row[Line::LabelOptID];
    }
    CountPieces(row);
}

// Prints the counted group and clears the counters for the next. Branchlines follow labelOptimize,
// the other lines fabOptimizeWelds. It returns at once when no pieces were counted, so callers
// need not check.
void TallyReport::Pages::PipeGroupLine(Report& report, PipeLine which) {
    const bool optimized = which == PipeLine::Branchline ? settings_.labelOptimize : settings_.fabOptimizeWelds;
    const bool withScrap = optimized && settings_.withScrap;
    if (groupPieces_ == 0)
        return;
    // A group that the optimiser gave no sticks is counted as it was cut, rather than added to the next.
    if (withScrap && tallyPieces_ == 0)
        tallyPieces_ = groupLengths_;
    if (which == PipeLine::Branchline || which == PipeLine::WeldMain) {
        context_.progress.SetStatus((which == PipeLine::Branchline ? "Branchline tally reporting, item "
                                                                   : "Welds and Mains tally reporting, item ") +
                                        QString::number(++itemCount_),
                                    3);
    }
    BelowPipeHeads(report);
    report.ResetTabs();
    // Two empty cells pass over the columns in which PipeGroupHeader writes the finish and the
    // description.
    Cell(report, {});
    Cell(report, {});
    Cell(report, DecimalSizeToNominalBlank(groupSize_));
    Cell(report, QString::number(groupPieces_));
    Cell(report, LengthText(groupInches_));
    const double stockFeet = db_.Pipes().GetPipeMaxLenOrDefault(groupPipeCodeText_);
    // An optimised group shows the sticks it was given; any other shows an estimate from its total
    // length.
    if (optimized) {
        // Where short pipe follows its rack, each rack's sticks are worked out for its short pipe alone, so the
        // group is counted as it comes.
        if (which == PipeLine::Branchline && settings_.rackDividers)
            tallyPieces_ = ShortPipeFollowsRack(report_) ? groupLengths_ : rackSticks_;
        Cell(report, QString::number(tallyPieces_));
        if (withScrap) {
            const ScrapFigures scrap = ScrapOf(stockFeet, tallyPieces_, groupInches_);
            Cell(report, QString::number(scrap.feet));
            Cell(report, QString::number(scrap.percent));
            // scrap_ refers to a list owned outside this class, so the figures outlast the group.
            // They are the ones just printed, stored before the counters are cleared.
            scrap_.push_back({.kind = which == PipeLine::Branchline ? ScrapKind::Line : ScrapKind::MainWeld,
                              .pipeCode = groupPipeCode_,
                              .pipeCodeText = groupPipeCodeText_,
                              .sizeP = groupSize_,
                              .finish = groupPipeFinish_,
                              .pieces = groupPieces_,
                              .inches = groupInches_,
                              .lengths = tallyPieces_,
                              .scrapFeet = scrap.feet,
                              .scrapPercent = scrap.percent});
        }
        tallyPieces_ = 0;
    } else {
        Cell(report, QString::number(ApproximateLengths(stockFeet, which)));
    }
    report.NewLine();
    groupPieces_ = 0;
    // Starts at 1 because the first stick is open before any piece is cut; CountPieces adds only
    // the sticks after it.
    groupLengths_ = 1;
    groupFullLengths_ = 0;
    groupInches_ = 0;
    stickInches_ = 0;
    rackSticks_ = 0;
    // No row is expected to carry this pair, so the next group's first row adds its sticks even if
    // it has the same rack and stick group as the last one.
    rackStickGroup_ = {-1, -1};
}

// Weighs the sticks counted piece by piece against an estimate from the total length and the scrap
// factor. With 21-foot stock, 20 pieces of 126 inches are counted as 10 sticks; at 10 percent the
// estimate is 210 * 1.099 / 21, or 10.99 before rounding. The counted figure, no higher than the
// number of pieces, stands unless the group spans more than one stick and the estimate is larger.
int TallyReport::Pages::ApproximateLengths(double stockFeet, PipeLine which) const {
    const int fewest = std::min(groupPieces_, groupLengths_);
    // Special pipe without a stock length is counted by its pieces.
    if (stockFeet <= 0)
        return fewest;
    // 5 percent gives 1.049. At 0 percent the sum would be 0.999, which the lower bound lifts to
    // 1, so the factor cannot shrink the length.
    const float factor = std::max(1.0f, static_cast<float>(TextToFloatParsed(ScrapFactorPercent()) / 100 + 1 - 0.001f));
    // Cuts fall between pieces, hence one fewer than the pieces. This span only decides whether
    // one stick is enough; the estimates below use the length without cuts.
    const float span = (groupPieces_ - 1) * report_.fabCutWidth + groupInches_;
    const bool noScrap = db_.Pipes().IsPipeNoScrap(groupPipeCodeText_);
    const bool spans = span / 12 > stockFeet && !noScrap;
    if (which == PipeLine::LastWeld) {
        if (!spans)
            return fewest;
        const int whole =
            static_cast<int>(CeilToTenth(static_cast<float>(groupInches_ / 12 * factor / stockFeet + 0.001)));
        return std::max(whole, groupLengths_);
    }
    // Full sticks are taken out before the factor and added back whole. With 3 full sticks of 21
    // feet and 42 feet of shorter pieces, the factor applies to the 42 feet alone.
    const int approximate =
        static_cast<int>(CeilToTenth(static_cast<float>((groupInches_ - stockFeet * groupFullLengths_ * 12) / 12 *
                                                        factor / stockFeet)) +
                         0.001) +
        groupFullLengths_;
    // The last main group takes the estimate only while it is below the number of pieces; the
    // others cap it there. With 4 pieces, 3 counted sticks and an estimate of 4, LastMain gives 3
    // and WeldMain 4.
    const bool more =
        spans && approximate > groupLengths_ && (which != PipeLine::LastMain || approximate < groupPieces_);
    return more ? std::min(approximate, groupPieces_) : fewest;
}

// Nipples group by finish tally, size, length and, when asked, colour. Here groupInches_ is the
// length of one nipple and not a running sum as for pipe, and prevListNoFinish_ holds the finish
// tally.
void TallyReport::Pages::NippleRow(Report& report, const Row& row) {
    const QString color = row.Trimmed(Line::ColorCode);
    const bool byColor = ColorGrouping();
    const bool continues = row.Trimmed(Line::NippleFinishTally) == prevListNoFinish_ &&
                           row.Trimmed(Line::SizeN) == groupSize_ && row[Line::NippleInches] == groupInches_ &&
                           (!byColor || SameColor(color, groupColor_)) && groupKey_ != "FIRST" && report.y >= kPageTop;
    if (!continues) {
        bool line = false;
        bool header = false;
        if (groupKey_ == "FIRST")
            header = true;
        else if (!SameColor(color, groupColor_))
            header = line = true;
        else if (row.Trimmed(Line::SizeN) != groupSize_ || row.Trimmed(Line::NippleFinishTally) != prevListNoFinish_ ||
                 FeetAndInches(row) != groupInches_)
            line = true;
        if (row[Line::AddFitToID] != 0)
            header = line = false;
        if (!header && report.y < kPageTop && byColor) {
            if (groupKey_ == "FIRST") {
                ColorLine(report, row, false);
            } else if (!SameColor(color, groupColor_)) {
                report.NewLine();
                ColorLine(report, row, false);
            }
        }
        // NippleLine reads the saved abbreviation, list number, size and length, so it must come
        // before they are replaced below.
        if (line)
            NippleLine(report);
        if (header && byColor) {
            if (groupKey_ == "FIRST") {
                ColorLine(report, row, false);
            } else if (!SameColor(color, groupColor_)) {
                report.NewLine();
                ColorLine(report, row, false);
            }
        }
        if (row[Line::IsGrvNip] != groupGrooved_) {
            report.NewLine();
            report.PrintAt(report.margins.left, Word("Grooved Nipples"));
            report.NewLine();
            RestoreRowSet(report);
        }
        // An added fitting leaves the keys alone, so the next nipple is compared with the last
        // nipple and not with the fitting. groupKey_ serves here just to tell that the first group
        // has begun.
        if (row[Line::AddFitToID] == 0) {
            prevListNoFinish_ = row.Trimmed(Line::NippleFinishTally);
            groupInches_ = row[Line::NippleInches];
            groupKey_ = row.Trimmed(Line::PipeFinish);
            groupPipeCode_ = row.Trimmed(Line::PipeCode);
            groupSize_ = row.Trimmed(Line::SizeN);
            groupPipeFinish_ = row.Trimmed(Line::PipeFinish);
            groupPipeCodeText_ = CodeText(row);
            groupColor_ = color;
            groupEndOp_ = row.Trimmed(Line::EndOp);
            groupGrooved_ = row[Line::IsGrvNip];
            nippleAbbr_ = row.Trimmed(Line::Abbr);
            nippleListNo_ = row.Trimmed(Line::ListNo);
        }
    }
    if (row[Line::AddFitToID] == 0 && row[Line::Qty] > 0)
        groupPieces_ += row[Line::Qty];
}

/// A nipple or vorlet group's line opens with its count and the blank for the picker; a group of none prints nothing.
bool TallyReport::Pages::StartNippleCount(Report& report) {
    if (groupPieces_ == 0)
        return false;
    context_.progress.SetStatus("Nipple tally reporting, item " + QString::number(++itemCount_), 3);
    report.ResetTabs();
    Cell(report, QString::number(groupPieces_));
    Cell(report, "_____");
    return true;
}

QString TallyReport::Pages::NippleLengthText(double inches) const {
    return IsCloseNippleLength(inches) ? Word("CLO") : InchesToFeetInchesText(inches, context_.fractionMode);
}

// Looks up the material for the finished group and prints its cells from left to right, in the
// order of the column stops. A group of none returns before anything is looked up.
void TallyReport::Pages::NippleLine(Report& report) {
    if (!StartNippleCount(report))
        return;
    // The finished group's own nipple, not the one of the row that ended it.
    NippleRequest request{.abbr = nippleAbbr_,
                          .listNo = nippleListNo_,
                          .finish = prevListNoFinish_,
                          .size = groupSize_,
                          .inches = groupInches_,
                          .pipeCode = groupPipeCodeText_,
                          .importNip = header_[JobHeader::ImportNip],
                          .useSch80Nip = header_[JobHeader::UseSch80Nip],
                          .branch = settings_.branch,
                          .endOp = groupEndOp_};
    // The number found replaces prevListNo_, so availability, part name and description below all
    // speak of the same material.
    prevListNo_ = db_.Nipples().FindMatlForLine(request).listNo;
    const bool stocked = db_.Available().ListNoAvailableAtBranch(prevListNo_, settings_.branch);
    if (stocked) {
        Cell(report, db_.Parts().GetBrennicPartName(prevListNo_, settings_.branch));
    } else {
        report.font.color = kBlue;
        Cell(report, "Fabbed" + QString(db_.Pipes().IsPipeSch80(groupPipeCodeText_) ? " Sch 80" : ""));
    }
    // Back to black, so that for a nipple not stocked at the branch just the part and description
    // cells are blue.
    report.font.color = Qt::black;
    QString size = DecimalSizeToNominalBlank(groupSize_);
    // Short sizes are padded to three characters, so "1" takes as much text as "1/2" before the
    // "x".
    if (size.size() < 4)
        size = size.leftJustified(3);
    Cell(report, size + " x");
    Cell(report, NippleLengthText(groupInches_));
    Cell(report, Word(db_.Words().GetLabelFinish(prevListNoFinish_)));
    QString description = db_.Nipples().NippleDescription(prevListNo_);
    if (!stocked) {
        report.font.color = kBlue;
        description = Word("Fabricated");
    }
    // A plain nipple says no more than its size and length do, in whichever language the report is in.
    const bool plain = description == "NIPPLE" || description == Word("NIPPLE");
    DescriptionFont(report, true);
    Cell(report, plain ? QString() : description);
    // Ends the description font before the bin cells, which would otherwise be printed in it.
    DescriptionFont(report, false);
    report.font.color = Qt::black;
    BinCells(report);
    report.NewLine();
    // Clearing the count is enough: the length and the other keys are overwritten when NippleRow
    // takes up the next nipple.
    groupPieces_ = 0;
}

}  // namespace korvel
