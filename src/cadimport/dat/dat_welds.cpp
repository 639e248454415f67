#include <QRegularExpression>

#include "cadimport/dat/dat_reader.h"
#include "cadimport/import_lengths.h"
#include "core/context.h"
#include "data/mod_db.h"
#include "platform/db/data_set.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kAcceptedSizes = 16;

QString TrailingRun(QString& part) {
    qsizetype start = part.size();
    while (start > 0 && IsSizeChar(part[start - 1]))
        --start;
    const QString run = part.mid(start);
    part.truncate(start);
    return run;
}

/// The sizes that the lister's outlets come in.
const QStringList& AcceptedSizes() {
    static const QStringList sizes{"3/8", "1/2", "3/4", "1", "1.2", "1.5", "2",  "2.5",
                                   "3",   "3.5", "4",   "5", "6",   "8",   "10", "12"};
    return sizes;
}

/// A weld outlet of a pipe, at its distance from the start of the pipe: inches, or millimetres in a metric job.
struct DatOutlet {
    QString size, orien, outlet;
    double at = 0;
};

}  // namespace

void DatReader::WeldFlagAndSketch(QString& token) {
    const qsizetype plus = token.indexOf('+');
    weld_ = false;
    if (plus < 0)
        return;
    const QString after = token.mid(plus + 1);
    // An outlet of half an inch may lead with its point: ".5T2-0". A sketch or an end operation may come first, and
    // the outlets after it are the pipe's all the same.
    const auto outletLike = [](const QString& part) {
        return !part.isEmpty() && (part[0].isDigit() || part[0] == '.');
    };
    weld_ = after.contains('W') || after.contains("OD") || std::ranges::any_of(after.split('+'), outletLike);
    const qsizetype sketch = token.indexOf("+SKETCH");
    if (!weld_ || sketch < 0)
        return;
    qsizetype end = sketch + 7;
    while (end < token.size() && token[end] != ' ' && token[end] != '+' && token[end] != ')')
        ++end;
    const QString name = token.mid(sketch + 7, end - sketch - 7);
    information_.Write("Weld label " + label_ + " has Sketch " + name);
    sketchNote_ = "Sketch " + name;
    token.remove(sketch, end - sketch);
}

QString DatReader::AttachedFitting(QString rest) {
    if (fitting_.found || rest.isEmpty())
        return rest;
    qsizetype letter = -1;
    bool rejectedW = false;
    if (const qsizetype w = rest.indexOf('W'); w >= 0) {
        const QString next = rest.mid(w + 1, 2);
        if ((next.startsWith('F') || next.startsWith('N')) && !next.contains(QRegularExpression("[ABCD]")))
            letter = w;
        else
            rejectedW = true;
    } else {
        letter = rest.indexOf('C');
    }
    if (const qsizetype m = rest.indexOf('M'); m >= 0 && ((letter < 0 && !rejectedW) || (letter >= 0 && m < letter)))
        letter = m;
    if (letter <= 0 || !(rest[letter - 1].isDigit() || rest[letter - 1] == '*'))
        return rest;
    const qsizetype plus = rest.lastIndexOf('+', letter);
    QString part = plus < 0 ? rest : rest.mid(plus + 1);
    bool bull = part.startsWith('*');
    if (bull)
        part.remove(0, 1);
    DatItem item;
    bool nothingLeft = false;
    const QString after = SplitSizes(part, item, nothingLeft);
    // "2*CT": the mark stands between the size and the code, as on an item of its own.
    if (item.code.startsWith('*')) {
        bull = true;
        item.code.remove(0, 1);
    }
    const auto unit = [this](const QString& size) { return metric_ ? VarMetricSizeToInch(size, fractions_) : size; };
    if (plus < 0 && after.contains('F') && !item.code.contains('W')) {
        const Row* group = job_.groups.Find({PipeGroup::ID}, {groupId_});
        fitting_.abbr = (group ? group->Trimmed(PipeGroup::Fittype) : QString()) + item.code;
        fitting_.sizes = {unit(item.sizes[0]), unit(item.sizes[1]), {}, {}};
    } else {
        fitting_.abbr = TranslateAbbr(item.code.left(8), item);
        for (int size = 0; size < 4; ++size)
            fitting_.sizes[size] = unit(item.sizes[size]);
        if (bull)
            fitting_.sizes[3] = "BULL";
        // A fitting named after a "+" leaves its third and fourth sizes on the pipe as well, where the lister put them.
        // Only the pipe's own token holds a "+" before the fitting, and the pipe's line is then still being written.
        if (plus >= 0 && !metric_) {
            Row& pipe = job_.lines.Edit();
            pipe.Set(Line::Size23, item.sizes[2]);
            pipe.Set(Line::Size24, item.sizes[3]);
        }
    }
    fitting_.found = true;
    return plus < 0 ? QString() : rest.left(plus);
}

QString DatReader::WeldOutlets(const QString& rest, std::optional<QString>& unnamed) {
    if (!weld_ || rest.isEmpty())
        return rest;
    std::vector<DatOutlet> welds;
    bool sketchSkipped = false, endOpSkipped = false;
    const QStringList parts = rest.split('+');
    QString last;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        QString part = last = parts[index];
        if (part.isEmpty())
            break;
        if (!sketchSkipped && part.startsWith("SKETCH")) {
            sketchSkipped = true;
            continue;
        }
        if (!endOpSkipped && part.startsWith('O') && !part.startsWith("OD")) {
            endOpSkipped = true;
            continue;
        }
        QString size = TakeSizeRun(part);
        // The inch mark of 1/2" belongs to the size, not to the outlet's code.
        if (!size.isEmpty() && part.startsWith('"')) {
            size += '"';
            part.remove(0, 1);
        }
        // The section's own, which a metric section gives in millimetres.
        if (size.isEmpty())
            size = job_.groups.Find({PipeGroup::ID}, {groupId_})->Trimmed(Col("OutletSize"));
        QString distance = "2";
        if (!(part.size() > 2 && part.endsWith("CLO")))
            distance = TrailingRun(part);
        QString code = part, orien;
        if (part.startsWith("OD")) {
            code = "OD";
            orien = part.mid(2);
        } else {
            while (!code.isEmpty() && QString("ABCD").contains(code.back())) {
                orien.prepend(code.back());
                code.chop(1);
            }
        }
        if (size.endsWith('"'))
            size.chop(1);
        if (!metric_ && !AcceptedSizes().mid(0, kAcceptedSizes).contains(size)) {
            if (size == ".2")
                size = "1/4";
            else if (size == ".5")
                size = "1/2";
            else if (size == ".7")
                size = "3/4";
            else if (size != "1/4" && size != "1.7" && size != "2.7")
                host_.Tell(size + " not an acceptable size", "InValid");
        }
        const QString outlet = dtj_.Outlet(code);
        if (outlet.startsWith('?')) {
            // A weld that cannot be named would be lost without a word, unless it is the fitting at the pipe's end.
            if (index + 1 < parts.size())
                Problem("Could not convert " + code + (label_.isEmpty() ? QString() : " on line # " + label_));
            else
                unnamed = code;
            continue;
        }
        DatOutlet& weld = welds.emplace_back(DatOutlet{.size = size, .orien = dtj_.Orien(orien), .outlet = outlet});
        weld.at = DistanceOf(distance);
    }
    // The lister measures each outlet from the start of the pipe, the job from the outlet before it.
    std::ranges::stable_sort(welds, {}, &DatOutlet::at);
    double previous = 0;
    for (const DatOutlet& weld : welds) {
        const double spacing = weld.at - std::exchange(previous, weld.at);
        DataSet& outlets = job_.outlets;
        outlets.Append();
        outlets.Set(Outlets::LineID, lineId_);
        outlets.Set(Outlets::SortOrder, ++outletSort_);
        if (metric_) {
            const int mm = TruncToInt(spacing);
            outlets.Set(Outlets::MetLen, mm);
            SetFeetInchesOfMm(outlets, mm, fractions_);
        } else {
            const auto inches = static_cast<float>(spacing);
            outlets.Set(Outlets::Feet, InchesToWholeFeet(inches));
            outlets.Set(Outlets::sInch, InchesToQuarterText(InchesRemainder(inches), fractions_));
        }
        outlets.Set(Outlets::Orien, weld.orien);
        if (metric_) {
            // A millimetre size is put right by way of its inch size, as every metric size of the job is.
            const QString inches = VarMetricSizeToInch(weld.size, fractions_);
            outlets.Set(Outlets::MetSize, VarInchSizeToMetric(inches, fractions_));
            outlets.Set(Outlets::Size, inches);
        } else {
            outlets.Set(Outlets::Size, FractionToDecimalText(weld.size));
            outlets.Set(Outlets::MetSize, VarInchSizeToMetric(FractionToDecimalText(weld.size), fractions_));
        }
        outlets.Set(Outlets::Outlet, weld.outlet);
        outlets.Post();
        outlets.Forget(outlets.CurrentId());
    }
    if (!welds.empty())
        job_.lines.Update(job_.lines.CurrentId(), [](Row& line) { line.Set(Line::Welds, true); });
    return last;
}

/// An outlet's distance from the start of the pipe: feet and inches, or feet alone, with any decimals they are given
/// (a whole-number reading put an outlet at 7.25 feet at the pipe's start); millimetres in a metric job. Each place
/// is put to the quarter inch, so that the distances taken between them add up to it.
double DatReader::DistanceOf(const QString& distance) const {
    const qsizetype dash = distance.indexOf('-');
    const QString before = distance.left(dash < 0 ? distance.size() : dash);
    if (metric_)
        return RoundToInt(TextToFloatParsed(before));
    float inches = static_cast<float>(TextToFloatParsed(before) * 12);
    if (dash >= 0)
        inches += static_cast<float>(TextToFloatParsed(distance.mid(dash + 1)));
    // Where the tape reads it: the distances between outlets are then taken between such readings.
    return TapeReading(inches, fractions_);
}

void DatReader::AddFittingLine(int pipeLineId, int qty) {
    DataSet& lines = job_.lines;
    const Row pipe = lines.Current();
    const RowId pipeRow = lines.CurrentId();
    lines.Append();
    lines.Set(Line::AddFitToID, pipeLineId);
    lines.Set(Line::PipeID, groupId_);
    lines.Set(Line::SortOrder, ++lineSortCount_);
    lines.Set(Line::Qty, qty);
    lines.Set(Line::EndOp, pipe.Get(Line::EndOp));
    lines.Set(Line::ColorCode, pipe.Get(Line::ColorCode));
    lines.Set(Line::PipeCode, pipe.Get(Line::PipeCode));
    lines.Set(Line::Finish, pipe.Get(Line::Finish));
    lines.Set(Line::Label, label_);
    lines.Set(Line::Abbr, fitting_.abbr);
    lines.Set(Line::Abbr0, fitting_.abbr);
    const char* columns[] = {"Size1", "Size2", "Size3", "Size4"};
    for (int size = 0; size < 4; ++size)
        lines.Set(QString(columns[size]), fitting_.sizes[size]);
    const bool wasMetric = std::exchange(metric_, false);
    FillOtherUnit(lines, {"Size1", "Size2", "Size3", "Size4"});
    metric_ = wasMetric;
    lines.Post();
    heldLines_.push_back(lines.CurrentId());
    const int fittingId = lines.Current()[Line::ID];
    // Linked by the IDs that the file gave, not by a count.
    lines.Update(pipeRow, [&](Row& line) { line.Set(Line::AddFitFromID, fittingId); });
    fitting_ = {};
}

}  // namespace korvel
