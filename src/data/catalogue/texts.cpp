/*
 * Looks up the wording that labels and reports print: translations, orientation phrases,
 * descriptions of items and weld marks. `Translate` and the combined orientations follow the
 * language in the context's output state, while the two plain orientation printouts each have
 * their language fixed by the method called. A failed lookup raises no error here but falls back
 * to the given text or to an empty one; for translations, an optional callback hears of the gap.
 */
#include "data/catalogue/texts.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/material_settings.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// The dictionary spells "Size" and "SIZE" apart, so the same letter case wins over another.
const Row* BestEntry(std::span<const Row* const> entries, const QString& english) {
    // If no entry has the same letter case, the first one found stands in, and with no entries at
    // all the answer is null.
    const auto exact = std::ranges::find(entries, Trim(english),
                                         [](const Row* entry) { return entry->Trimmed(cat::DictTrans::English); });
    if (exact != entries.end())
        return *exact;
    return entries.empty() ? nullptr : entries.front();
}

// Serves the table of combined orientations too, so both tables must give the code's column the
// same name. A blank code is not looked up, so it cannot match a row whose code is blank.
const Row* FindOrientation(const Catalogue& tables, const char* table, const QString& orien) {
    const QString code = Trim(orien);
    return code.isEmpty() ? nullptr : tables.Find(table, cat::Orientation::Orien, code);
}

/// The columns are named by text, side and language: "PrintoutDescRightSpanish".
QString OrientationText(const Row* orientation, const char* text, bool fromLeft, bool spanish) {
    const QString column = QString(text) + (fromLeft ? "" : "Right") + (spanish ? "Spanish" : "");
    return TrimmedOf(orientation, column);
}

QString SizesText(const Row& item, bool fracOver1) {
    using namespace cat::Matl;
    // A stored range replaces the single sizes altogether. Otherwise a lone size 4 gives 4", and
    // two or more sizes are left to `ItemDescriptionShort`.
    if (const QString range = item.Trimmed(RangeSizes); !range.isEmpty())
        return range + '"';
    if (item.Trimmed(Size1).isEmpty())
        return {};
    if (item.Trimmed(Size2).isEmpty())
        return item.Trimmed(Size1) + '"';
    return ItemDescriptionShort(item.Get(Size1), item.Get(Size2), item.Get(Size3), item.Get(Size4), fracOver1);
}

/// Raises the number that holds the lowest digit: "H21" gives "H22", "H9A" gives "H10A".
QString RaiseWeldMark(QString abbr) {
    // The lowest digit is sought by value and not by position. In "A9B2" the 2 is found before the
    // 9, so the second number is the one raised and the result is "A9B03".
    qsizetype start = -1;
    for (char digit = '0'; digit <= '9' && start < 0; ++digit)
        start = abbr.indexOf(QLatin1Char(digit));
    if (start < 0)
        return abbr;
    qsizetype end = start;
    // The digit found may lie inside a longer number, so both ends are widened: in "H21" the 1 is
    // found first, and the step back takes in the 2.
    while (start > 0 && IsDigit(abbr[start - 1]))
        --start;
    while (end < abbr.size() && IsDigit(abbr[end]))
        ++end;
    const qsizetype width = end - start;
    const QString raised = QString::number(abbr.mid(start, width).toLongLong() + 1);
    // The number keeps its width and has at least two digits, filled up with zeros: "H5" gives
    // "H06" and "H009" gives "H010". A carry may make it longer, as "H99" gives "H100".
    return abbr.replace(start, width, raised.rightJustified(std::max<qsizetype>(width, 2), '0'));
}

}  // namespace

bool IsMechTeeAbbr(const QString& abbr) {
    const QString ending = Trim(abbr);
    // The bar added to the text ties the match to the end of a listed name but not to its start,
    // which is how "RM" is found in "TRM|". Empty text is ruled out first, because a bar alone
    // would match.
    return !ending.isEmpty() && QStringLiteral("TRM|TM|EM|ERM|RCM|CAPM|CM|CCRSM|UM|").contains(ending + '|');
}

QString MechTeeAbbrWithI(const QString& abbr) {
    return Trim(abbr) + (IsMechTeeAbbr(abbr) ? "I" : "");
}

Texts TModDB::Words() const {
    return Texts(*this);
}

QString Texts::Translate(const QString& english) const {
    using namespace cat::DictTrans;
    const OutputState& output = db_.context.output;
    if (!output.outputSpanish)
        return Trim(english);
    const Row* entry =
        BestEntry(tables_.FindAll(kTable, {English, Reference}, {english, output.translationReference}), english);
    // The second search drops the reference, so a row kept for a different output can also serve.
    if (!entry)
        entry = BestEntry(tables_.FindAll(kTable, {English}, {english}), english);
    // A row whose Spanish is blank is reported just like a missing row; blank text is not
    // reported. Such a row also gives the English text back below.
    if (output.untranslated && !Trim(english).isEmpty() && (!entry || entry->Trimmed(Spanish).isEmpty()))
        output.untranslated(Trim(english));
    const QString answer = entry ? entry->Trimmed(Spanish) : Trim(english);
    return answer.isEmpty() ? english : answer;
}

bool Texts::OrientationExists(const QString& orien) const {
    return FindOrientation(tables_, cat::Orientation::kTable, orien);
}

QString Texts::OrientationPrintout(const QString& orien, bool fromLeft) const {
    return OrientationText(FindOrientation(tables_, cat::Orientation::kTable, orien), "PrintoutDesc", fromLeft, false);
}

QString Texts::OrientationPrintoutSpanish(const QString& orien, bool fromLeft) const {
    return OrientationText(FindOrientation(tables_, cat::Orientation::kTable, orien), "PrintoutDesc", fromLeft, true);
}

QString Texts::CombinedOrientationPrintout(const QString& orien, bool fromLeft, const QString& size1,
                                           const QString& size2, bool spanish) const {
    const Row* orientation = FindOrientation(tables_, cat::CombineOrien::kTable, orien);
    spanish = spanish || db_.context.output.outputSpanish;
    // Only a second size that is present and smaller counts as a reduction. Sizes 4 and 2 take
    // PrintoutDesc, while 4 and 4, or 4 and a blank, take Printout1Desc if the row has it.
    const bool reduces = !Trim(size2).isEmpty() && TextToFloatParsed(size1) > TextToFloatParsed(size2);
    const QString evenText = reduces ? QString() : OrientationText(orientation, "Printout1Desc", fromLeft, spanish);
    return evenText.isEmpty() ? OrientationText(orientation, "PrintoutDesc", fromLeft, spanish) : evenText;
}

QString Texts::GetRangeSizesDesc(const QString& listNo) const {
    const Row* item = db_.ListNos().ItemRow(listNo);
    if (!item)
        return {};
    const Row* family = db_.Abbrs().AbbrRow((*item)[cat::Matl::Abbr]);
    const QString finish = item->Trimmed(cat::Matl::Finish);

    QString text = SizesText(*item, db_.context.report.fracOver1);
    // The finish is left out when it is the one set up not to show, or when the family's
    // description already contains it and it would print twice.
    if (finish != db_.Material().finishNoShow && !(family && Contains((*family)[cat::Abbr::Desc], finish)))
        text += ' ' + GetLabelFinish(finish);
    return text + ' ' + (family ? db_.Abbrs().CurrentAbbrDesc(*family) : QString());
}

QString Texts::GetLabelFinish(const QString& finish) const {
    const Row* row = tables_.Find(cat::Finishes::kTable, cat::Finishes::Finish, Trim(finish));
    const QString label = TrimmedOf(row, cat::Finishes::LabelFinish);
    return label.isEmpty() ? Trim(finish) : label;
}

QString Texts::GetPipeLabelDesc(const QString& pipeCode) const {
    const Row* pipe = db_.Pipes().PipeRow(pipeCode);
    return TrimmedOf(pipe, cat::Pipe::LabelDesc);
}

QString Texts::WeldMarkOfAbbr(const QString& abbr) const {
    // The abbreviation is resolved for the branch first, so that the weld mark flag and the number
    // raised both belong to the branch's own family. An unknown one comes back without being
    // raised.
    const QString own = db_.Abbrs().NormalizeAbbr(abbr, db_.context.job.currentBranchIndex);
    const Row* family = db_.Abbrs().AbbrRow(own);
    return family && (*family)[cat::Abbr::WM1] ? RaiseWeldMark(own) : own;
}

int Texts::LeadingColorLength(const QString& text) const {
    // Table order decides: where one colour's name begins another's, the row that comes first
    // wins.
    for (const Row& row : tables_.Table(cat::Colors::kTable))
        if (const QString color = row.Trimmed(cat::Colors::Color); text.startsWith(color, Qt::CaseInsensitive))
            return static_cast<int>(color.size());
    return 0;
}

}  // namespace korvel
