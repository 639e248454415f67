#include "labels/zpl/reverse_labels.h"

#include <algorithm>

#include "core/context.h"
#include "core/report_options.h"
#include "data/catalogue/texts.h"
#include "labels/zpl/zpl_writer.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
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

struct Label {
    RollPart part;
    std::vector<QStringView> lines = {};
};

using MarkerLines = std::vector<std::pair<QString, RollPart>>;

/// As this installation writes them, with the user's adjustment of the label's position, in the labels' language.
MarkerLines LinesOfMarkers(const ZplWriter& zpl, const Texts& words) {
    MarkerLines lines;
    for (const Marker& marker : kMarkers)
        lines.emplace_back(zpl.TextLine(marker.at, words.Translate(marker.title), marker.font), marker.part);
    return lines;
}

RollPart PartAfter(QStringView line, RollPart part, const MarkerLines& markers) {
    for (const auto& [marker, marked] : markers)
        if (line == marker)
            return marked;
    return part;
}

/// Keeps the commands, and the empty line that ends each label.
std::vector<Label> SplitLabels(QStringView text, const MarkerLines& markers) {
    std::vector<Label> labels{{RollPart::Lines}};
    for (const QStringView written : text.tokenize(u'\n')) {
        const QStringView line = TrimView(written);
        Label& label = labels.back();
        if (line.startsWith(u'^')) {
            label.part = PartAfter(line, label.part, markers);
            label.lines.push_back(line);
        } else if (line.isEmpty()) {
            label.lines.push_back(line);
            labels.push_back({label.part});
        }
    }
    return labels;
}

void WriteReversed(const Context& context, std::vector<Label> labels, const QString& path, const QString& jobFileName) {
    std::ranges::reverse(labels);
    std::ranges::stable_sort(labels, {}, &Label::part);
    ZplWriter zpl(context.report);
    zpl.Open(path);
    zpl.Remark(FileHeading(context, "Reverse Label output") + "  Job: " + jobFileName + "  " + NowText(context));
    std::size_t left = labels.size();
    for (const Label& label : labels) {
        context.progress.SetStatus("Writing label " + QString::number(left--), 2);
        for (const QStringView line : label.lines) {
            if (line.endsWith(QLatin1String(kEndOfFormat)))
                zpl.WriteLblLine("^POI");
            zpl.WriteLblLine(line.toString());
        }
    }
    zpl.WriteLblLine("^XA^PON^XZ");
    zpl.Close();
}

bool Reverse(const TModDB& db, const QString& labelFile, const QString& jobFileName) {
    const Context& context = db.context;
    const QString file = ReadTextFile(labelFile);
    const QStringView text = QStringView(file).chopped(file.endsWith(u'\n') ? 1 : 0);
    if (TrimView(text.left(text.indexOf(u'\n'))).isEmpty()) {
        ShowInfo(context.prompts, "There appears to be no data in this file", "Error reading file");
        return false;
    }
    const MarkerLines markers = LinesOfMarkers(ZplWriter(context.report), db.Words());
    WriteReversed(context, SplitLabels(text, markers), ReverseFileName(labelFile), jobFileName);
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
