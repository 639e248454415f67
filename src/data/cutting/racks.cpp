#include "data/cutting/racks.h"

#include <deque>
#include <map>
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
    return options.labelRackAmt < 1 ? ReportOptions().labelRackAmt : options.labelRackAmt;
}

class RackFiller {
public:
    RackFiller(const Context& context, const RowView& rows, const RackRules& rules)
        : context_(context), rows_(rows), rules_(rules), end_(static_cast<int>(rows.size())), listed_(end_) {
        for (int place = 0; place < end_; ++place)
            copiesOfLine_[At(place)[Line::OldID]].push_back(place);
    }

    int Fill() {
        StartRack();
        context_.progress.SetStatus(QString::number(end_) + " to go", 3);
        for (int place = 0; place < end_;) {
            ChooseRack(At(place));
            Load(place);
            place = LoadFittings(place);
            if (place < end_)
                place = listed_.From(place + 1);
            if (place == end_)
                place = DropLoaded();
        }
        return rack_;
    }

private:
    Row& At(int place) const { return *rows_[place]; }

    void StartRack() {
        const QString text = "Grouping Rack " + QString::number(++rack_);
        context_.progress.SetStatus(text, 2);
        if (rules_.showStatus)
            rules_.showStatus("  " + text);
    }

    void ChooseRack(const Row& row) {
        const ReportOptions& options = context_.report;
        const int limit = RackLimit(options);
        const QString label = LabelGroupText(row.Trimmed(Line::Label), options.labelGroupingBeforePeriod);
        const QStringList pipe{row.Trimmed(rules_.finish), row.Trimmed(rules_.pipeCode),
                               rules_.byColor ? row.Trimmed(Line::ColorCode).toUpper() : QString()};
        if (label != lastLabel_ && ++labels_ > limit) {
            StartRack();
            labels_ = 1;
        }
        if (labels_ > 1 && pipe != lastPipe_)
            StartRack();
        lastLabel_ = label;
        lastPipe_ = pipe;
    }

    void Load(int place) {
        At(place).Set(Line::LabelRackID, rack_);
        loaded_.push_back(place);
    }

    /// Returns the first place that is left.
    int DropLoaded() {
        for (const int place : std::exchange(loaded_, {}))
            listed_.Remove(place);
        return listed_.From(0);
    }

    std::optional<int> FirstCopyOf(int line) {
        std::deque<int>& copies = copiesOfLine_[line];
        while (!copies.empty() && listed_.From(copies.front()) != copies.front())
            copies.pop_front();
        return copies.empty() ? std::nullopt : std::optional(copies.front());
    }

    /// Returns the place after which the filling goes on: the piece's own, so that the next piece of its label is
    /// not passed over onto a later rack, away from the fitting copies that its line left on this one.
    int LoadFittings(int piece) {
        const int line = At(piece)[Line::AddFitFromID];
        const auto first = line == 0 ? std::nullopt : FirstCopyOf(line);
        if (!first)
            return piece;
        int place = *first;
        for (int count = std::max(At(place)[Line::CombineRatio], 1); count > 0; --count) {
            place = FirstCopyOf(line).value_or(place);
            while (place < end_ && At(place)[Line::Inches] > 0 && !At(place)[Line::Hanger])
                place = listed_.From(place + 1);
            if (place < end_ && At(place)[Line::OldID] == line) {
                Load(place);
                place = DropLoaded();
            }
        }
        return piece;
    }

    const Context& context_;
    const RowView& rows_;
    const RackRules& rules_;
    const int end_;
    RemainingPlaces listed_;
    std::vector<int> loaded_;
    std::map<int, std::deque<int>> copiesOfLine_;
    int rack_ = 0;
    int labels_ = 0;
    QString lastLabel_ = "~";
    QStringList lastPipe_;
};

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

    void StartRack() {
        ++rack_;
        ShowRack();
        context_.progress.SetStatus("Grouping Rack " + QString::number(rack_), 3);
        labels_ = 1;
    }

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
    return rows.empty() ? 0 : TallyRacks(context, rows, rules).Fill();
}

int TallyGroupByRack(const Context& context, const RowView& rows, const RackRules& rules) {
    return rows.empty() ? 0 : RackFiller(context, rows, rules).Fill();
}

std::vector<RowView> SplitByRack(const RowView& rows, int rackCount) {
    std::vector<RowView> racks(rackCount + 1);
    for (Row* row : rows) {
        const int rack = (*row)[Line::LabelRackID];
        racks[rack > 0 && rack <= rackCount ? rack : 0].push_back(row);
    }
    return racks;
}

}  // namespace korvel
