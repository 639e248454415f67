/*
 * Turns branch lines into comma-separated rows for the saw: neighbouring lines that are the same
 * piece are merged into one quantity, which is then split into rows of limited size.
 * WriteNapSawCsv clears the old file away, runs the pass and reports the result; a FileError from
 * the pass becomes a message and goes no further.
 */
#include "labels/zpl/saw_csv.h"

#include "core/context.h"
#include "core/label_codes.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kMostInRow = 99;
constexpr int kLabelDigits = 9;

bool IsSamePiece(const LabelRun& run, const Row& a, const Row& b) {
    return run.PipeOf(a) == run.PipeOf(b) && a[Line::Inches] == b[Line::Inches] &&
           a.Trimmed(Line::ColorCode) == b.Trimmed(Line::ColorCode) && a.Trimmed(Line::Label) == b.Trimmed(Line::Label);
}

void WriteSawRows(TextWriter& file, const Row& piece, int quantity) {
    const QString cut = QStringList{QString::number(piece[Line::Feet]),
                                    QString::number(static_cast<int>(VarToFloatParsed(piece.Get(Line::sInch)))),
                                    QuarterSizeText(piece.Get(Line::Inches)), ThreadSizeForPipe(piece.Get(Line::SizeP))}
                            .join(u',');
    // Keeps the last nine digits of the label and fills shorter ones up with "#", so this column
    // has a fixed width.
    const QString label = PadRight(StrRight(DigitsOnly(piece[Line::Label]), kLabelDigits), kLabelDigits, "#");
    // A quantity of 250 becomes rows of 99, 99 and 52; a quantity of zero writes no row.
    for (; quantity > 0; quantity -= kMostInRow)
        file.WriteLine(cut + "," + QString::number(std::min(quantity, kMostInRow)) + ",#" + label);
}

void WriteSawFile(const LabelRun& run, const Rows& lines, const QString& path) {
    TextWriter file(path);
    const Row* pending = nullptr;
    int quantity = 0;
    // Only neighbours are compared, so the same piece further down the list starts a new group and
    // a new row.
    for (const Row& line : lines) {
        if (line[Line::AddFitToID] != 0 || line[Line::IsAbbrPipe])
            continue;
        run.SetStatus("Label " + line.Trimmed(Line::Label), 3);
        // The finished group is written before this line's copies are added, and the exchange
        // restarts the count at zero.
        if (pending && !IsSamePiece(run, *pending, line))
            WriteSawRows(file, *pending, std::exchange(quantity, 0));
        pending = &line;
        quantity += run.CopiesOf(line);
    }
    if (pending && (*pending)[Line::Inches] > 0)
        WriteSawRows(file, *pending, quantity);
    file.Close();
}

}  // namespace

void WriteNapSawCsv(const LabelRun& run, const Rows& lines, const QString& path) {
    const Context& context = run.db.context;
    // A true result from DeleteFileChecked ends the job here, with nothing written.
    if (FileExists(path) && DeleteFileChecked(context.prompts, path))
        return;
    context.progress.SetCaption("NAP saw CSV");
    context.progress.SetStatus("Creating spreadsheet");
    try {
        WriteSawFile(run, lines, path);
        TimedInfo(context.prompts, ShownPath(path), "CSV NAP saw file created");
    } catch (const FileError&) {
        ShowInfo(context.prompts,
                 "There was a problem trying to create CSV file\r\n"
                 "Make sure it is not open by another application.\r\n" +
                     ShownPath(path),
                 "CSV FILE NOT CREATED");
    }
}

}  // namespace korvel
