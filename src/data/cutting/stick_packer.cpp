/*
 * Assigns pieces to stock lengths, first fit in the order given, and writes the cut numbers, stick
 * counts and groups into their rows. The constructor describes each row as a Piece and puts it on
 * a shelf with others of its kind; Pack then works through a pass over those rows. Each round
 * chooses a piece, places it and settles what is left of the stick, with left_, lastKind_ and
 * cursor_ carrying the state between rounds. The counters belong to the caller and run on from one
 * pass to the next. Labels, tallies and scrap share this path but differ in grouping and
 * numbering.
 */
#include "data/cutting/stick_packer.h"

#include <cmath>

#include "core/context.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/ordering/orderings.h"
#include "platform/system/progress.h"
#include "schema/job.h"

namespace korvel {
namespace {

// With short pipe on the racks, each rack has its own range of the cut order, the long pipe first.
constexpr int kRackSpacing = 200;
constexpr int kLongPipeLead = 100;

QString WholeLengthKey(const Row& row) {
    return row.Trimmed(Line::Finish) + row.Trimmed(Line::Abbr) + '\n' + row.Trimmed(Line::Size1);
}

}  // namespace

bool GroupsByColor(const TModDB& db, OrderingType type) {
    const OutputState& output = db.context.output;
    return db.Ordering().OrderingChecked(OrderingTypeName(type) + "OrderColor") &&
           !(output.tallyPrinting && output.tallyIgnoreColor);
}

bool ShortPipeFollowsRack(const ReportOptions& options) {
    return options.labelRack && options.labelRack4omit && options.rackShortPipeGrouped;
}

bool ShortPipeIsUnracked(const ReportOptions& options) {
    return options.labelRack && options.labelRack4omit && !options.rackShortPipeGrouped;
}

StickPacker::StickPacker(const TModDB& db, const RowView& rows, PackingRules rules, PackCounters& counters)
    : db_(db), options_(db.context.report), rules_(rules), counters_(counters), pieces_(rows.size()) {
    // The rows of a large job lie all over memory in the order of the pass, so they are read once, as they lie.
    const Piece* last = nullptr;
    // Places are those of `rows`, though the rows are visited as they lie in memory. pieces_ has
    // its full size from the start, so `last` stays valid. Rows are later found by their address
    // and must not move while the packer lives.
    for (const std::size_t place : PlacesInMemoryOrder(rows)) {
        pieces_[place] = Describe(*rows[place], last);
        last = &pieces_[place];
    }
    for (std::size_t place = 0; place < rows.size(); ++place)
        pieceOfRow_.insert(rows[place], static_cast<int>(place));
    FillShelves();
}

// The pieces of a line lie one after another, and share its texts: they are worked out once for them all.
bool StickPacker::LikeLastDescribed(const Row& row, const Row& last) const {
    // Must compare each column from which Describe works out a shared value. Labels can skip Abbr
    // because only scrap and the tally's whole lengths depend on it.
    const auto same = [&](ColumnName column) { return row.Get(column) == last.Get(column); };
    const bool scrap = rules_.packing == Packing::Scrap;
    return (rules_.packing == Packing::Labels || same(Line::Abbr)) && (!rules_.byColor || same(Line::ColorCode)) &&
           (scrap ? same(Line::ListNo) : same(Line::PipeCode) && same(Line::PipeFinish) && same(Line::SizeP));
}

StickPacker::Piece StickPacker::Describe(Row& row, const Piece* last) {
    const bool labels = rules_.packing == Packing::Labels;
    Piece piece{.row = &row,
                .kind = {},
                .inches = row[Line::Inches],
                .stock = 0,
                .stockLength = false,
                .combined = row[Line::AddFitToID] != 0,
                .wholeLength = false,
                .spare = labels && ShortPipeFollowsRack(options_) && row[Line::Inches] <= options_.rackShortPipeLen,
                .line = labels ? row[Line::OldID] : 0,
                .fittingLine = labels ? row[Line::AddFitFromID] : 0};
    // Only the kind and stock are shared. Length, fitting links and the short pipe mark were
    // already read from the row itself above.
    if (last && LikeLastDescribed(row, *last->row)) {
        piece.kind = last->kind;
        piece.stock = last->stock;
        piece.stockLength = last->stockLength;
        piece.wholeLength = last->wholeLength;
        return piece;
    }
    // Gives equal texts the same number, whatever their case, so that kinds compare as integers.
    // Numbers start at 1 because the new entry is already counted, which leaves 0 to mean not yet
    // numbered.
    const auto number = [&](const QString& text) {
        int& known = textNumbers_[text.toUpper()];
        if (known == 0)
            known = static_cast<int>(textNumbers_.size());
        return known;
    };
    const bool scrap = rules_.packing == Packing::Scrap;
    const QString code = row.Trimmed(scrap ? Line::Abbr : Line::PipeCode);
    const QString pipe =
        scrap ? row.Trimmed(Line::ListNo) : row.Trimmed(Line::PipeFinish) + code + '\n' + row.Trimmed(Line::SizeP);
    piece.kind = {number(pipe), rules_.byColor ? number(row.Trimmed(Line::ColorCode)) : -1};
    // The extra thousandth lets a piece of exactly the stock length fit: 21 feet gives 252.001"
    // before the tolerance, enough for a 252" piece.
    piece.stock = static_cast<float>(db_.Pipes().GetPipeMaxLenOrDefault(code) * 12 + 0.001 + options_.fabTolerance);
    piece.stockLength = db_.Pipes().GetPipeMaxLen(code) > 0;
    piece.wholeLength = rules_.packing == Packing::Tally && db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr));
    return piece;
}

// Scrap opens a new shelf when a kind returns after another, so shelfOfKind_ then names only its
// latest run.
void StickPacker::FillShelves() {
    for (int index = 0; index < std::ssize(pieces_); ++index) {
        Piece& piece = pieces_[index];
        // Scrap looks no further than the next change of item.
        const bool newRun = rules_.packing == Packing::Scrap && index > 0 && pieces_[index - 1].kind != piece.kind;
        if (newRun || !shelfOfKind_.contains(piece.kind)) {
            shelfOfKind_[piece.kind] = static_cast<int>(shelves_.size());
            shelves_.emplace_back();
        }
        piece.shelf = shelfOfKind_[piece.kind];
        piece.shelfPlace = static_cast<int>(shelves_[piece.shelf].pieces.size());
        shelves_[piece.shelf].pieces.push_back(index);
    }
    for (Shelf& shelf : shelves_)
        shelf.lengths = FirstFit(shelf.pieces.size());
    // Combined fittings and spare short pipe get a shelf place but no length there, so the search
    // for a fit does not offer them.
    for (const Piece& piece : pieces_) {
        if (!piece.combined && !piece.spare)
            shelves_[piece.shelf].lengths.Set(piece.shelfPlace, piece.inches);
    }
}

// Pieces of the last pass go back to -1, which marks them as outside the current one. Each row
// must be among those given to the constructor. Line copies are listed in pass order, so a copy's
// number is also its place in pass_.
void StickPacker::BeginPass(const RowView& pass) {
    for (Piece* piece : pass_)
        piece->passPlace = -1;
    pass_.clear();
    std::vector<int> lines;
    for (const Row* row : pass) {
        Piece& piece = pieces_[pieceOfRow_.value(row)];
        piece.passPlace = static_cast<int>(pass_.size());
        pass_.push_back(&piece);
        if (rules_.packing == Packing::Labels)
            lines.push_back(piece.line);
    }
    copiesOfLine_ = LineCopies(lines);
    waiting_ = static_cast<int>(pass_.size());
    open_ = RemainingPlaces(waiting_);
    cursor_ = 0;
    lastKind_ = {};
    lastRow_ = nullptr;
    left_ = 0;
    sticks_ = 0;
}

void StickPacker::Pack(const RowView& pass) {
    BeginPass(pass);
    const bool mayStop = rules_.packing == Packing::Tally;
    // Each round labels at least one piece, which is what brings the loop to its end. Only a tally
    // stops early when the program is ending.
    while (!AtEnd() && !(mayStop && db_.context.flags.exitRequested)) {
        db_.context.progress.SetStatus(QString::number(waiting_) + " to process", 3);
        if (rules_.packing == Packing::Labels && Current().combined) {
            PassOverFittings();
        } else {
            ChoosePiece();
            Place();
        }
        EndRound();
    }
}

// The next in line if it fits, else the first that does, else the first of all on a new stick.
void StickPacker::ChoosePiece() {
    if (Current().kind == lastKind_ && !Current().spare && Current().inches <= left_) {
        CountWholeLength();
        return;
    }
    GoToFirst();
    // Tallies and scrap start a new group when the pipe or colour changes. Labels go on to look
    // for a piece of the last kind that still fits the stick.
    if (rules_.packing != Packing::Labels && Current().kind != lastKind_) {
        ++counters_.group;
        sticks_ = 0;
    } else if (const Piece* fit = FindFit()) {
        // When the fit lies on another rack, the first in line takes its turn.
        if (fit->passPlace >= 0)
            cursor_ = fit->passPlace;
        return;
    }
    left_ = Current().stock;
    ++sticks_;
}

// Each whole length counts as a stick of its own, and a change of finish, abbreviation or size
// starts a new group. lastRow_ is set by now, since the kind can match only after a piece has been
// placed.
void StickPacker::CountWholeLength() {
    if (!Current().wholeLength)
        return;
    if (WholeLengthKey(*Current().row) != WholeLengthKey(*lastRow_)) {
        ++counters_.group;
        sticks_ = 0;
    }
    ++sticks_;
}

const StickPacker::Piece* StickPacker::FindFit() {
    const bool scrap = rules_.packing == Packing::Scrap;
    const auto known = shelfOfKind_.find(lastKind_);
    if (known == shelfOfKind_.end())
        return nullptr;
    // Scrap must look on the current piece's own shelf, because the one known for the kind may
    // belong to a later run.
    const Shelf& shelf = shelves_[scrap ? Current().shelf : known->second];
    // Rounding to hundredths takes out what repeated subtraction in floats leaves behind, so that
    // 41.9999 still takes a 42" piece.
    const double room = scrap ? left_ : std::round(left_ * 100.0) / 100;
    // With 50" left and pieces of 60" and 40", optimising finds the 40". Without it the limit is
    // lifted, the 60" comes up first and fails the test below, so no piece jumps ahead.
    const auto place = shelf.lengths.FirstUpTo(rules_.optimize ? room : std::numeric_limits<double>::max());
    const Piece* piece = place ? &pieces_[shelf.pieces[*place]] : nullptr;
    return piece && piece->inches <= room ? piece : nullptr;
}

// Keeps the row, its shelf, the open places and the waiting count in step; a piece must pass
// through here just once.
void StickPacker::Label(Piece& piece) {
    piece.row->Set(Line::Labeled, true);
    shelves_[piece.shelf].lengths.Remove(piece.shelfPlace);
    open_.Remove(piece.passPlace);
    --waiting_;
}

void StickPacker::Place() {
    Piece& piece = Current();
    Row& row = *piece.row;
    Label(piece);
    lastRow_ = &row;
    lastKind_.pipe = piece.kind.pipe;
    if (!piece.combined) {
        lastKind_.color = piece.kind.color;
        if (!piece.spare) {
            left_ = static_cast<float>(left_ - piece.inches - options_.fabCutWidth);
            // A piece longer than a stick uses up as many as it runs over; the next piece starts a new one. Special
            // pipe, and pipe whose stock length is not set, are counted a stick a piece as they always were.
            if (piece.stockLength && piece.inches > piece.stock)
                sticks_ += static_cast<int>(std::ceil(piece.inches / piece.stock)) - 1;
        }
        if (rules_.packing == Packing::Labels) {
            NumberLabel(piece);
            NumberFittings();
        } else {
            // Both orders get the same number, so OptSortOrder has to be set before SortOrder
            // advances the counter.
            if (rules_.packing == Packing::Tally) {
                row.Set(Line::OptSortOrder, counters_.cutOrder);
                row.Set(Line::LabelOptID, counters_.group);
            }
            row.Set(Line::SortOrder, counters_.cutOrder++);
            row.Set(Line::TallyPcs, sticks_);
            row.Set(Line::TempID, counters_.group);
        }
    }
    // The placed piece is no longer open, so this moves on to the next one. NumberFittings above
    // still needed the old place.
    cursor_ = open_.From(cursor_);
    if (rules_.packing != Packing::Labels)
        PassOverFittings();
}

// With rack ranges in use, cut number 7 on rack 2 becomes 307 for long pipe and 407 for spare
// short pipe, which sorts the long pipe first.
void StickPacker::NumberLabel(Piece& piece) {
    int offset = 0;
    if (ShortPipeFollowsRack(options_))
        offset = kRackSpacing * (*piece.row)[Line::LabelRackID] - (piece.spare && !piece.combined ? 0 : kLongPipeLead);
    piece.row->Set(Line::OptSortOrder, counters_.cutOrder++ + offset);
}

// A combined fitting follows its pipe.
void StickPacker::NumberFittings() {
    // Begins at the piece just placed, whose fittingLine names the line of its fitting. Only a
    // copy not yet labelled is taken, so pipes that share a fitting line each use up a different
    // copy.
    for (int place = cursor_; place < std::ssize(pass_); place = open_.From(place + 1)) {
        const int fittingLine = pass_[place]->fittingLine;
        if (fittingLine < 1)
            return;
        if (const auto copy =
                copiesOfLine_.First(fittingLine, [&](int copy) { return IsUnlabeled(*pass_[copy]->row); })) {
            Label(*pass_[*copy]);
            NumberLabel(*pass_[*copy]);
            place = *copy;
        }
    }
}

// Fittings reached here take no cut number and no length from the stick. Outside labels they join
// the group of the piece before them.
void StickPacker::PassOverFittings() {
    for (; !AtEnd() && Current().combined; cursor_ = open_.From(cursor_)) {
        Label(Current());
        if (rules_.packing != Packing::Labels)
            Current().row->Set(Line::TempID, counters_.group);
    }
}

void StickPacker::EndRound() {
    if (AtEnd()) {
        // Pieces that were skipped because they did not fit lie before the cursor, so the end of
        // the pass leads back to the first one open.
        GoToFirst();
    } else if (left_ < 1) {
        GoToFirst();
        left_ = Current().stock;
        if (!Current().wholeLength)
            ++sticks_;
    }
}

}  // namespace korvel
