/*
 * Deals rows out to numbered racks, each limited in its number of labels, and puts a combined
 * fitting on the rack of its pipe. There are two fillers. RackFiller works on place numbers, with
 * the rows read once beforehand, and writes the racks back at the end; TallyRacks works on a
 * shrinking list of pointers and writes each rack at once. Both leave the result in LabelRackID
 * and return the number of racks, and SplitByRack needs both to cut a list into racks afterwards.
 */
#include "data/cutting/racks.h"

#include <QHash>
#include <set>

#include "core/context.h"
#include "core/label_texts.h"
#include "core/report_options.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

/// The labels that a rack may take, as the options give them.
int RackLimit(const ReportOptions& options) {
    // An amount below 1 falls back to the default of a fresh ReportOptions, so a rack can take at
    // least the label that opens it whenever that default does.
    return options.labelRackAmt < 1 ? ReportOptions().labelRackAmt : options.labelRackAmt;
}

class RackFiller {
public:
    RackFiller(const Context& context, const RowView& rows, const RackRules& rules)
        : context_(context),
          rows_(rows),
          rules_(rules),
          end_(static_cast<int>(rows.size())),
          memoryOrder_(PlacesInMemoryOrder(rows)),
          pieces_(Describe()),
          copiesOfLine_(LinesOf(pieces_)),
          listed_(end_),
          racks_(rows.size()) {}

    // Walks the places in order and loads each onto the current rack. Loaded places stay listed
    // until a fitting is taken or the end is reached; DropLoaded then removes them, and the loop
    // ends once nothing is listed. Racks are gathered in `racks_` and written to the rows only
    // after that.
    int Fill() {
        StartRack();
        context_.progress.SetStatus(QString::number(end_) + " to go", 3);
        for (int place = 0; place < end_;) {
            ChooseRack(pieces_[place]);
            Load(place);
            place = LoadFittings(place);
            if (place < end_)
                place = listed_.From(place + 1);
            if (place == end_)
                place = DropLoaded();
        }
        // In the order in which the rows lie, as they were read.
        for (const std::size_t place : memoryOrder_)
            At(static_cast<int>(place)).Set(Line::LabelRackID, racks_[place]);
        return rack_;
    }

private:
    /// What the filling reads of every row. The label and the pipe are numbered, alike for the same texts.
    struct Piece {
        int line = 0;
        int fittingLine = 0;
        int label = 0;
        int pipe = 0;
    };

    static std::vector<int> LinesOf(const std::vector<Piece>& pieces) {
        std::vector<int> lines;
        lines.reserve(pieces.size());
        for (const Piece& piece : pieces)
            lines.push_back(piece.line);
        return lines;
    }

    // The rows of a large job lie all over memory in the order of the racks, so they are read once, as they lie.
    std::vector<Piece> Describe() {
        const ReportOptions& options = context_.report;
        // "~" has number 0, the starting value of `lastLabel_`, so real labels count from 1. The
        // labels A, B, A become 1, 2, 1. Pipes count from 0, which differs from the starting -1 of
        // `lastPipe_`.
        QHash<QString, int> labels{{kNoLabel, 0}};
        QHash<QStringList, int> pipes;
        const auto number = [](auto& numbers, const auto& text) {
            const auto known = numbers.constFind(text);
            return known != numbers.cend() ? *known : *numbers.insert(text, static_cast<int>(numbers.size()));
        };
        std::vector<Piece> pieces(rows_.size());
        for (const std::size_t place : memoryOrder_) {
            const Row& row = *rows_[place];
            const QString label = LabelGroupText(row.Trimmed(Line::Label), options.labelGroupingBeforePeriod);
            // Upper case makes colours match whatever their case. When colour does not matter the
            // entry is empty, so it cannot tell two pipes apart.
            const QStringList pipe{row.Trimmed(rules_.finish), row.Trimmed(rules_.pipeCode),
                                   rules_.byColor ? row.Trimmed(Line::ColorCode).toUpper() : QString()};
            pieces[place] = {.line = row[Line::OldID],
                             .fittingLine = row[Line::AddFitFromID],
                             .label = number(labels, label),
                             .pipe = number(pipes, pipe)};
        }
        return pieces;
    }

    Row& At(int place) const { return *rows_[place]; }

    void StartRack() {
        const QString text = "Grouping Rack " + QString::number(++rack_);
        context_.progress.SetStatus(text, 2);
        if (rules_.showStatus)
            rules_.showStatus("  " + text);
    }

    // Opens a rack when a new label would pass the limit: with a limit of 2, labels A, A, B, C of
    // the same pipe put A and B on one rack and C on the next. A change of pipe opens one only
    // after the first label, so a single label may mix pipes.
    void ChooseRack(const Piece& piece) {
        const int limit = RackLimit(context_.report);
        if (piece.label != lastLabel_ && ++labels_ > limit) {
            StartRack();
            labels_ = 1;
        }
        if (labels_ > 1 && piece.pipe != lastPipe_)
            StartRack();
        lastLabel_ = piece.label;
        lastPipe_ = piece.pipe;
    }

    // Only notes the place. It stays in `listed_` until DropLoaded, so the walk itself must step
    // past it.
    void Load(int place) {
        racks_[place] = rack_;
        loaded_.push_back(place);
    }

    /// Returns the first place that is left.
    int DropLoaded() {
        for (const int place : std::exchange(loaded_, {}))
            listed_.Remove(place);
        return listed_.From(0);
    }

    // A place is still listed exactly when the search from it returns the place itself, which is
    // how used copies are passed over.
    std::optional<int> FirstCopyOf(int line) {
        return copiesOfLine_.First(line, [&](int place) { return listed_.From(place) == place; });
    }

    /// Returns the place after which the filling goes on: the piece's own, so that the next piece of its label is
    /// not passed over onto a later rack, away from the fitting copies that its line left on this one.
    int LoadFittings(int piece) {
        const int line = pieces_[piece].fittingLine;
        const auto first = line == 0 ? std::nullopt : FirstCopyOf(line);
        if (!first)
            return piece;
        int place = *first;
        // One pipe piece takes CombineRatio copies of the fitting, and at least one: a ratio of 2
        // puts two on its rack.
        for (int count = std::max(At(place)[Line::CombineRatio], 1); count > 0; --count) {
            // Searches anew each time, because DropLoaded has just removed the copy taken in the
            // turn before.
            place = FirstCopyOf(line).value_or(place);
            while (place < end_ && At(place)[Line::Inches] > 0 && !At(place)[Line::Hanger])
                place = listed_.From(place + 1);
            // The loop above skips rows with a length that are not hangers and may run on into
            // another line, so the line is checked again before loading.
            if (place < end_ && pieces_[place].line == line) {
                Load(place);
                place = DropLoaded();
            }
        }
        return piece;
    }

    /// The label before the first row's: a first label of "~" starts no count.
    static constexpr char kNoLabel[] = "~";

    const Context& context_;
    const RowView& rows_;
    const RackRules& rules_;
    const int end_;
    // Members are initialised in this order, and it has to stay: Describe reads `memoryOrder_`,
    // and `copiesOfLine_` is built from `pieces_`.
    const std::vector<std::size_t> memoryOrder_;
    const std::vector<Piece> pieces_;
    LineCopies copiesOfLine_;
    RemainingPlaces listed_;
    std::vector<int> loaded_;
    std::vector<int> racks_;
    int rack_ = 0;
    int labels_ = 0;
    int lastLabel_ = 0;
    int lastPipe_ = -1;
};

// Compares the full texts of label, finish and code for each row, and rescans the list of
// remaining rows for each fitting.
class TallyRacks {
public:
    TallyRacks(const Context& context, const RowView& rows, const RackRules& rules)
        : context_(context), rules_(rules), limit_(RackLimit(context.report)), left_(rows) {}

    int Fill() {
        ShowRack();
        std::size_t place = 0;
        Restart();
        while (true) {
            if (place >= left_.size()) {
                // The rows are walked again while any is left, each time as a first rack's.
                DropMarked();
                if (left_.empty())
                    break;
                place = 0;
                Restart();
                continue;
            }
            Row& row = *left_[place];
            ChooseRack(row);
            Load(row);
            if (LoadFitting(row)) {
                DropMarked();
                // The rows up to this one are loaded and have just been dropped, so the next row
                // is now at 0. If the row at 3 takes a fitting at 6, rows 0 to 3 and 6 go, and the
                // former row 4 comes first.
                place = 0;
            } else {
                ++place;
            }
        }
        context_.progress.SetStatus({}, 3);
        return rack_;
    }

private:
    void ShowRack() const {
        if (rules_.showStatus)
            rules_.showStatus("  Grouping Rack " + QString::number(rack_));
    }

    // Counts 1 label at once, for the row that made the new rack necessary.
    void StartRack() {
        ++rack_;
        ShowRack();
        context_.progress.SetStatus("Grouping Rack " + QString::number(rack_), 3);
        labels_ = 1;
    }

    // Forgets the last row but keeps the rack number. The first label then counts as 1, and with a
    // single label the pipe is not compared, so "~" starts no rack.
    void Restart() {
        labels_ = 0;
        lastLabel_ = lastFinish_ = lastCode_ = lastColour_ = "~";
    }

    void ChooseRack(const Row& row) {
        const QString label = row.Trimmed(Line::Label);
        const QString finish = row.Trimmed(rules_.finish);
        const QString code = row.Trimmed(rules_.pipeCode);
        const QString colour = row.Trimmed(Line::ColorCode);
        if (label != lastLabel_)
            ++labels_;
        if (labels_ > limit_)
            StartRack();
        else if (labels_ > 1 && (finish != lastFinish_ || code != lastCode_ ||
                                 (rules_.byColor && colour.compare(lastColour_, Qt::CaseInsensitive) != 0)))
            StartRack();
        lastLabel_ = label;
        lastFinish_ = finish;
        lastCode_ = code;
        lastColour_ = colour;
    }

    void Load(Row& row) {
        row.Set(Line::LabelRackID, rack_);
        marked_.insert(&row);
    }

    /// The first copy left of the fitting added to the pipe goes onto the pipe's rack. True when one did.
    bool LoadFitting(const Row& pipe) {
        const int line = pipe[Line::AddFitFromID];
        if (line == 0)
            return false;
        auto place = std::ranges::find_if(left_, [line](const Row* row) { return (*row)[Line::OldID] == line; });
        // Passes over rows with a length to reach one of zero length, which may belong to another
        // line; hence the second test of OldID. A pipe row takes at most one copy here.
        while (place != left_.end() && (**place)[Line::Inches] > 0)
            ++place;
        if (place == left_.end() || (**place)[Line::OldID] != line)
            return false;
        Load(**place);
        return true;
    }

    void DropMarked() {
        std::erase_if(left_, [this](Row* row) { return marked_.contains(row); });
    }

    const Context& context_;
    const RackRules& rules_;
    const int limit_;
    // A list of its own, so dropping rows leaves the caller's untouched. The rows themselves are
    // shared.
    RowView left_;
    std::set<const Row*> marked_;
    int rack_ = 1;
    int labels_ = 0;
    QString lastLabel_;
    QString lastFinish_;
    QString lastCode_;
    QString lastColour_;
};

}  // namespace

int GroupRacks(const Context& context, const RowView& rows, const RackRules& rules) {
    // Without this test an empty list would count as one rack, as `rack_` starts at 1.
    return rows.empty() ? 0 : TallyRacks(context, rows, rules).Fill();
}

int TallyGroupByRack(const Context& context, const RowView& rows, const RackRules& rules) {
    // Fill opens its first rack before looking at any row, so an empty list has to be answered
    // here.
    return rows.empty() ? 0 : RackFiller(context, rows, rules).Fill();
}

// Returns rackCount + 1 lists, so that a rack's number is its index. Rows with a number outside 1
// to rackCount go to index 0: with 3 racks, a row marked 5 lands there. The numbers are read in
// memory order, but the rows are added in the order given, which each rack keeps.
std::vector<RowView> SplitByRack(const RowView& rows, int rackCount) {
    std::vector<int> rackOf(rows.size());
    for (const std::size_t place : PlacesInMemoryOrder(rows))
        rackOf[place] = (*rows[place])[Line::LabelRackID];
    std::vector<RowView> racks(rackCount + 1);
    for (std::size_t place = 0; place < rows.size(); ++place) {
        const int rack = rackOf[place];
        racks[rack > 0 && rack <= rackCount ? rack : 0].push_back(rows[place]);
    }
    return racks;
}

}  // namespace korvel
