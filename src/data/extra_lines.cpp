/*
 * Cuts the customer's instructions into pieces of at most 120 characters and fills a run of empty
 * header lines from its top down; text left after the last line leads to the message.
 */
#include "data/extra_lines.h"

#include "platform/db/data_set.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr qsizetype kLineLength = 120;

QString TakeLine(QString& text) {
    qsizetype end = text.left(kLineLength).indexOf("\r\n");
    if (end < 0 && text.size() > kLineLength)
        end = text.lastIndexOf(' ', kLineLength - 2);
    // A text that fits whole comes here too: left and mid accept an end beyond the size, so the
    // rest becomes empty.
    if (end < 0)
        end = kLineLength;
    const QString line = text.left(end);
    text = Trim(text.mid(end));
    return line;
}

}  // namespace

void AddCustInstructions(Prompts& prompts, DataSet& header, const QString& instructions) {
    const auto isEmpty = [&](std::size_t line) { return header.Current().Trimmed(kExtraLines[line]).isEmpty(); };
    std::size_t end = kExtraLines.size();
    while (end > 0 && !isEmpty(end - 1))
        --end;
    std::size_t line = end;
    while (line > 0 && isEmpty(line - 1))
        --line;

    QString text = Trim(instructions);
    for (; line < end && !text.isEmpty(); ++line)
        header.Set(kExtraLines[line], TakeLine(text));
    if (!text.isEmpty())
        ShowInfo(prompts, "Not all of the instructions were able to be included.", "No lines left");
}

}  // namespace korvel
