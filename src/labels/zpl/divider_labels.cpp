/*
 * Writes the labels that separate, announce or close off the pieces, to the printer through
 * run.zpl and, except for the blank one at the end, as plain text to the simple file. Each label
 * is opened with ZplStartLabel and closed either by FinishLabel, which adds the job's footer, or
 * by a bare ZplEndLabel where no footer is wanted. The colour divider also sets run.lastColor,
 * which colour titles in later headers read.
 */
#include "labels/zpl/divider_labels.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/sizes.h"
#include "data/catalogue/pipe_lookups.h"
#include "labels/zpl/label_frame.h"
#include "labels/zpl/piece_fields.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr int kBandHeight = 52;

// The band starts 10 dots above the text, so a title at 191 has its band from 181 to 233.
void WriteBandedTitle(LabelRun& run, QPoint at, const QString& title) {
    run.zpl.ZplHorizontalRule(at.y() - 10, kBandHeight);
    run.zpl.Text(at, title);
}

void WriteNotice(LabelRun& run, const QString& text) {
    run.zpl.ZplStartLabel();
    WriteBandedTitle(run, {75, 191}, text);
    run.WriteSimpleLabel({text});
    FinishLabel(run);
}

}  // namespace

void ZplSectionLabel(LabelRun& run, const QString& title, QPoint at, const QString& subtitle) {
    if (!run.options.allPiecesMode)
        return;
    run.zpl.ZplStartLabel();
    ZplLabelHeader(run, HeaderTitle::None);
    WriteBandedTitle(run, at, run.Translate(title));
    if (!subtitle.isEmpty()) {
        // The second band begins where the first ends, but no lower than 10 dots above its own
        // text. A title at 135 has its band from 125 to 177, so this one starts at 177; a title at
        // 150 would give 192, which is held to 181.
        run.zpl.ZplHorizontalRule(std::min(at.y() + 42, 181), kBandHeight);
        run.zpl.Text({75, 191}, run.Translate(subtitle));
    }
    // The simple file translates title and subtitle as one joined phrase, while the label looks
    // them up separately, so the dictionary is asked for both forms.
    run.WriteSimpleLabel({run.Translate(subtitle.isEmpty() ? title : title + " " + subtitle)});
    FinishLabel(run);
}

void WriteColorDivider(LabelRun& run, const Row& piece) {
    // Stored before the notice is written, because the notice takes its text from it.
    run.lastColor = piece.Trimmed(Line::ColorCode);
    WriteNotice(run, run.Translate("COLOR") + ":  " + run.Translate(run.lastColor));
}

void WriteReminderLabel(LabelRun& run, const QString& english) {
    if (run.options.allPiecesMode)
        WriteNotice(run, run.Translate(english));
}

void WriteStockLabel(LabelRun& run, const Row& piece, const QString& warning, int page) {
    const PipeText wording = run.db.context.customer.custSimplePipeMode ? PipeText::Customer : PipeText::Shop;
    const QString pipe = DecimalSizeToNominalBlank(piece.Get(Line::SizeP)) + "\" " +
                         run.db.Pipes().GetPipeDesc(piece.Trimmed(Line::PipeCode), wording);
    const QString finish = FinishText(run, piece);
    const QString length = FloatToText(run.stock.lengthFeet) + " " + run.Translate("FT. LONG");

    run.zpl.ZplStartLabel();
    // A hybrid's maker line stands at the warning's height: the warning goes up into the empty top.
    if (!warning.isEmpty())
        run.zpl.Text({25, run.heading.hybridMaker.isEmpty() ? 92 : 40}, warning);
    // One tall band, from 125 to 233, lies behind both the pipe's row at 135 and the row of length
    // and finish at 191.
    run.zpl.ZplHorizontalRule(125, 108);
    run.zpl.Text({65, 135}, pipe);
    run.zpl.Text({585, 191}, finish);
    run.zpl.Text({75, 191}, length);
    run.WriteSimpleLabel({pipe, finish + "  " + length});
    // A page of 0, the default, prints no number.
    FinishLabel(run, {.page = page});
}

void WriteEndOfLabels(LabelRun& run) {
    const QString text = run.Translate("End of labels");
    run.zpl.ZplStartLabel();
    run.zpl.ZplHorizontalRule(125, 94);
    run.zpl.Text({50, 135}, text, kHugeFont);
    run.WriteSimpleLine(text);
    FinishLabel(run);

    // A blank one feeds the last label clear of the print head.
    run.zpl.ZplStartLabel();
    run.zpl.Text({50, 135}, "  ", kHugeFont);
    // Ended without FinishLabel, which would print the footer on the blank label.
    run.zpl.ZplEndLabel();
}

void WriteWeldCoupons(LabelRun& run, int count) {
    const JobHeading& job = run.heading;
    for (int coupon = 0; coupon < count; ++coupon) {
        run.zpl.ZplStartLabel();
        run.zpl.Text({55, 28}, job.jobNumber);
        run.zpl.ZplHorizontalRule(140, 73);
        run.zpl.Text({25, 150}, "WELD COUPONS", {63, 89});
        // The small stock ends at 309 dots: the name stands higher there to keep the tails of its letters.
        run.zpl.Text({55, run.report.barcode15 ? 262 : 270}, job.projectName);
        // The job number and project are already on the coupon, so the footer that would repeat
        // the project is left out.
        run.zpl.ZplEndLabel();
        run.WriteSimpleLabel({"   " + job.jobNumber, "WELD COUPONS", "   " + job.projectName});
    }
}

void WriteWelderRecordLabels(LabelRun& run) {
    if (!run.report.includeWelderInfo)
        return;
    constexpr Font kFormFont{36, 36};
    const QString blank = " ________";
    // The end date's blank is added later, because the label and the simple file write it
    // differently.
    const QString dates = run.Translate("Start Date") + blank + " " + run.Translate("End Date");
    const QString times = run.Translate("Start Time") + blank + " " + run.Translate("End Time") + blank;
    const QString welder = run.Translate("Welder") + " " + QString(32, u'_');
    const QString quantity = run.Translate("Weld Quantity") + blank;
    for (int form = 0; form < 2; ++form) {
        run.zpl.ZplStartLabel();
        ZplLabelHeader(run, HeaderTitle::None);
        // Beneath the customer's name, and 40 dots apart so that the last line clears the project on the small stock.
        run.zpl.Text({50, 98}, dates + "_________", kFormFont);
        run.zpl.Text({50, 138}, times, kFormFont);
        run.zpl.Text({50, 178}, welder, kFormFont);
        run.zpl.Text({50, 218}, quantity, kFormFont);
        // On the small stock this is 256, two dots below the quantity line, which starts at 218
        // and is 36 high.
        run.zpl.Text({50, (run.report.barcode15 ? 305 : 406) - 49}, run.heading.projectName, {33, 36});
        run.WriteSimpleLabel({dates + blank, times, welder, quantity});
        // No footer here: on the small stock it would start at 272, across the project name that
        // fills 256 to 289.
        run.zpl.ZplEndLabel();
    }
}

}  // namespace korvel
