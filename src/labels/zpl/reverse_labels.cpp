#include "labels/zpl/reverse_labels.h"

#include <algorithm>

#include "core/context.h"
#include "core/report_options.h"
#include "labels/zpl/zpl_writer.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

/// In the order of the reversed file. Each work station tears off its own part of the roll.
enum class RollPart { Closing, Lines, WeldsAndAfter, Cuts };

constexpr std::pair<QStringView, RollPart> kMarkers[] = {{u"End of labels", RollPart::Closing},
                                                         {u"BEGIN CUT LABELS", RollPart::Cuts},
                                                         {u"BEGIN WELD/MAIN", RollPart::WeldsAndAfter},
                                                         {u"BEGIN WELD LABELS", RollPart::WeldsAndAfter},
                                                         {u"BEGIN MAIN LABELS", RollPart::WeldsAndAfter},
                                                         {u"BEGIN HANGER LABELS", RollPart::WeldsAndAfter},
                                                         {u"BEGIN ASSEMBLY LABELS", RollPart::WeldsAndAfter},
                                                         {u"BEGIN WELDS w/Outlets", RollPart::WeldsAndAfter}};

struct Label {
    RollPart part;
    std::vector<QStringView> lines = {};
};

RollPart PartAfter(QStringView line, RollPart part) {
    for (const auto& [marker, marked] : kMarkers)
        if (line.size() >= marker.size() && line.contains(marker))
            return marked;
    return part;
}

/// Keeps the commands, and the empty line that ends each label.
std::vector<Label> SplitLabels(QStringView text) {
    std::vector<Label> labels{{RollPart::Lines}};
    for (const QStringView written : text.tokenize(u'\n')) {
        const QStringView line = TrimView(written);
        Label& label = labels.back();
        if (line.startsWith(u'^')) {
            label.part = PartAfter(line, label.part);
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

bool Reverse(const Context& context, const QString& labelFile, const QString& jobFileName) {
    const QString file = ReadTextFile(labelFile);
    const QStringView text = QStringView(file).chopped(file.endsWith(u'\n') ? 1 : 0);
    if (TrimView(text.left(text.indexOf(u'\n'))).isEmpty()) {
        ShowInfo(context.prompts, "There appears to be no data in this file", "Error reading file");
        return false;
    }
    WriteReversed(context, SplitLabels(text), ReverseFileName(labelFile), jobFileName);
    return true;
}

}  // namespace

QString ReverseFileName(const QString& labelFile) {
    return labelFile.chopped(4) + "_Reverse" + labelFile.last(4);
}

bool ReverseLabelFile(const Context& context, const QString& labelFile, const QString& jobFileName) {
    context.progress.SetStatus("Reversing Labels");
    bool reversed = false;
    try {
        reversed = Reverse(context, labelFile, jobFileName);
    } catch (const FileError& error) {
        ShowInfo(context.prompts, "There was a problem when reading the file.\r\n" + MessageOf(error),
                 "Reversal incomplete");
    }
    context.progress.SetStatus({}, 2);
    context.progress.SetStatus({});
    return reversed;
}

}  // namespace korvel
