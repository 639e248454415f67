#include "data/cutting/racks.h"

#include <deque>
#include <map>

#include "core/context.h"
#include "core/report_options.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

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
        const int limit = options.labelRackAmt < 1 ? ReportOptions().labelRackAmt : options.labelRackAmt;
        QString label = row.Trimmed(Line::Label);
        if (options.labelGroupingBeforePeriod)
            label = StrBefore(label, ".");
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

    /// Returns the place after which the filling goes on. Once a fitting is loaded that is the first one left,
    /// which so waits for the next time round: the racks on the shop's floor have always been made up this way.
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
        return listed_.From(piece) == piece ? piece : place;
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

}  // namespace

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
