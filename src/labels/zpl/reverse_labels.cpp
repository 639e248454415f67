#include "labels/zpl/reverse_labels.h"

#include <algorithm>

#include "core/context.h"
#include "core/report_options.h"
#include "data/catalogue/texts.h"
#include "labels/zpl/zpl_writer.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/text_file.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

/// In the order of the reversed file. Each work station tears off its own part of the roll.
enum class RollPart { Closing, Lines, WeldsAndAfter, Cuts };

/// The titles of the labels that begin each part, where those labels print them. A label's own text may read
/// the same, and must stay where it is.
struct Marker {
    const char* title;
    QPoint at;
    Font font;
    RollPart part;
};
constexpr Marker kMarkers[] = {{"End of labels", {50, 135}, kHugeFont, RollPart::Closing},
                               {"BEGIN CUT LABELS", {75, 135}, kTitleFont, RollPart::Cuts},
                               {"BEGIN WELD/MAIN", {75, 135}, kTitleFont, RollPart::WeldsAndAfter},
                               {"BEGIN WELD LABELS", {75, 191}, kTitleFont, RollPart::WeldsAndAfter},
                               {"BEGIN MAIN LABELS", {75, 191}, kTitleFont, RollPart::WeldsAndAfter},
                               {"BEGIN HANGER LABELS", {75, 191}, kTitleFont, RollPart::WeldsAndAfter},
                               {"BEGIN ASSEMBLY LABELS", {75, 191}, kTitleFont, RollPart::WeldsAndAfter},
                               {"BEGIN WELDS w/Outlets", {75, 135}, kTitleFont, RollPart::WeldsAndAfter}};

/// The lines of a label, as a stretch of the file: its commands, and the empty line that ends it. The file is
/// kept as it was read, a byte a letter, so that a roll of 100,000 labels is held once and not twice its size.
struct Label {
    RollPart part;
    qsizetype begin = 0;
    qsizetype end = 0;
    bool hasLines = false;
};

using MarkerLines = std::vector<std::pair<QString, RollPart>>;

/// As this installation writes them, with the user's adjustment of the label's position, in the labels' language.
MarkerLines LinesOfMarkers(const ZplWriter& zpl, const Texts& words) {
    MarkerLines lines;
    for (const Marker& marker : kMarkers)
        lines.emplace_back(zpl.TextLine(marker.at, words.Translate(marker.title), marker.font), marker.part);
    return lines;
}

/// Without the blanks and control characters at either end, as `TrimView` trims the text that the bytes are.
QByteArrayView TrimBytes(QByteArrayView line) {
    while (!line.isEmpty() && static_cast<unsigned char>(line.front()) <= ' ')
        line = line.sliced(1);
    while (!line.isEmpty() && static_cast<unsigned char>(line.back()) <= ' ')
        line.chop(1);
    return line;
}

RollPart PartAfter(QByteArrayView line, RollPart part, const MarkerLines& markers) {
    for (const auto& [marker, marked] : markers)
        if (line.size() == marker.size() && FromWindows1252(line) == marker)
            return marked;
    return part;
}

/// Calls `each` with every line of `text` from `begin` to `end`, trimmed, and the place where it ends.
template <class Each>
void ForEachLine(QByteArrayView text, qsizetype begin, qsizetype end, const Each& each) {
    for (qsizetype start = begin;;) {
        const qsizetype found = text.sliced(0, end).indexOf('\n', start);
        const qsizetype stop = found < 0 ? end : found;
        each(TrimBytes(text.sliced(start, stop - start)), stop);
        if (found < 0)
            return;
        start = found + 1;
    }
}

/// Keeps the commands, and the empty line that ends each label.
std::vector<Label> SplitLabels(QByteArrayView text, const MarkerLines& markers) {
    std::vector<Label> labels{{RollPart::Lines}};
    ForEachLine(text, 0, text.size(), [&](QByteArrayView line, qsizetype stop) {
        Label& label = labels.back();
        label.hasLines = true;
        label.end = stop;
        if (line.startsWith('^'))
            label.part = PartAfter(line, label.part, markers);
        else if (line.isEmpty())
            labels.push_back({label.part, stop + 1, stop + 1});
    });
    return labels;
}

void WriteReversed(const Context& context, QByteArrayView text, std::vector<Label> labels, const QString& path,
                   const QString& jobFileName) {
    std::ranges::reverse(labels);
    std::ranges::stable_sort(labels, {}, &Label::part);
    ZplWriter zpl(context.report);
    zpl.Open(path);
    zpl.Remark(FileHeading(context, "Reverse Label output") + "  Job: " + jobFileName + "  " + NowText(context));
    std::size_t left = labels.size();
    for (const Label& label : labels) {
        context.progress.SetStatus("Writing label " + QString::number(left--), 2);
        if (!label.hasLines)
            continue;
        ForEachLine(text, label.begin, label.end, [&](QByteArrayView line, qsizetype) {
            if (!line.startsWith('^') && !line.isEmpty())
                return;
            if (line.endsWith(kEndOfFormat))
                zpl.WriteLblLine("^POI");
            zpl.WriteLblLine(FromWindows1252(line));
        });
    }
    zpl.WriteLblLine("^XA^PON^XZ");
    zpl.Close();
}

bool Reverse(const TModDB& db, const QString& labelFile, const QString& jobFileName) {
    const Context& context = db.context;
    const QByteArray file = ReadFileBytes(labelFile);
    const QByteArrayView text = QByteArrayView(file).chopped(file.endsWith('\n') ? 1 : 0);
    const qsizetype firstEnd = text.indexOf('\n');
    if (TrimBytes(text.first(firstEnd < 0 ? text.size() : firstEnd)).isEmpty()) {
        ShowInfo(context.prompts, "There appears to be no data in this file", "Error reading file");
        return false;
    }
    const MarkerLines markers = LinesOfMarkers(ZplWriter(context.report), db.Words());
    WriteReversed(context, text, SplitLabels(text, markers), ReverseFileName(labelFile), jobFileName);
    return true;
}

}  // namespace

QString ReverseFileName(const QString& labelFile) {
    return labelFile.chopped(4) + "_Reverse" + labelFile.last(4);
}

bool ReverseLabelFile(const TModDB& db, const QString& labelFile, const QString& jobFileName) {
    const Context& context = db.context;
    context.progress.SetStatus("Reversing Labels");
    bool reversed = false;
    try {
        reversed = Reverse(db, labelFile, jobFileName);
    } catch (const FileError& error) {
        ShowInfo(context.prompts, "There was a problem when reading the file.\r\n" + MessageOf(error),
                 "Reversal incomplete");
    }
    context.progress.SetStatus({}, 2);
    context.progress.SetStatus({});
    return reversed;
}

}  // namespace korvel
