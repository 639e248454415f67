/*
 * Writes the short texts shown beside the grid: which keypad keys do what at the current level,
 * how many sizes the item has, and the cut length while lengths are entered centre to centre. All
 * of it is derived from the current rows and the options, and nothing is stored. An empty text
 * means there is nothing to show.
 */
#include "listing/entry/entry_texts.h"

#include "core/context.h"
#include "core/listing_options.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/entry/entry_terms.h"
#include "listing/entry/item_picks.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/structure/add_line.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

using Action = KeypadAction;

const KeypadHint kAddMatlLine{"+ : Add Matl Line", Action::AddLine};

HotKeyHints ShowHotKeyHintsPG(const JobSession& job) {
    // A group without lines is filled before another is added.
    if (!job.groups.IsEmpty() && PipeGroupIsEmpty(job, job.groups[PipeGroup::ID]))
        return {.plus = kAddMatlLine};
    const bool standardized = job.context.listing.optionsStandardizedHotkeys;
    // The fields name places in the display, not the key printed in them. With standardized keys
    // `.plus` holds the "-" hint and `.asterisk` the "+" hint, so text and action must be changed
    // as a pair.
    return {.plus = {standardized ? "- : Add Pipe Group" : "+ : Add Pipe Group", Action::AddPipeGroup},
            .slash = {"/ : Matl", Action::OpenDetails},
            .asterisk = standardized ? kAddMatlLine : KeypadHint{}};
}

HotKeyHints LineHints(const JobSession& job) {
    HotKeyHints hints{.plus = kAddMatlLine, .esc = {"Esc : Pipe", Action::BackToParent}};
    // An outlet needs a pipe to sit on, so it is offered only above 0.1 inch or where zero length
    // is allowed. The way into the outlets is offered only if the line also has welds.
    if (job.lines[Line::Inches] > 0.1 || job.context.listing.allowOutletsZeroLength) {
        hints.asterisk = {"* : Add Outlet", Action::AppendOutlet};
        if (job.lines[Line::Welds])
            hints.slash = {"/ : Outlets", Action::OpenDetails};
    }
    return hints;
}

HotKeyHints OutletHints(bool standardized) {
    return {.plus = {standardized ? "* : Add Outlet" : "+ : Add Outlet", Action::InsertOutlet},
            .slash = standardized ? KeypadHint{"- : Add PG", Action::AddPipeGroup} : KeypadHint{},
            .esc = {"Esc : Matl", Action::BackToParent},
            .asterisk = {standardized ? "+ : Add Matl" : "- : Add Matl", Action::AddLine}};
}

QString OutletCutLength(const Row& outlet, bool metric) {
    // The first outlet has none before it, so its running dimension is also its cut length. Later
    // ones use the length stored for their own piece.
    if (outlet[Outlets::SortOrder] == 1)
        return outlet.Trimmed(metric ? Outlets::MetRunning : Outlets::Running);
    return metric ? QString::number(outlet.Get(Outlets::MetLen).ToInt())
                  : VarIntWithSuffix(outlet.Get(Outlets::Feet), outlet.Get(Outlets::sInch));
}

}  // namespace

HotKeyHints ShowHotKeyHints(const JobSession& job, GridLevel level) {
    HotKeyHints hints;
    switch (level) {
        case GridLevel::PipeGroup: hints = ShowHotKeyHintsPG(job); break;
        case GridLevel::Line: hints = LineHints(job); break;
        default: hints = OutletHints(job.context.listing.optionsStandardizedHotkeys); break;
    }
    // A digit typed on the wrong level would become a group's colour or an outlet's place.
    constexpr const char* kLevels[] = {"Pipe Defaults", "Matl Lines", "Outlets"};
    // The enum value is the index, so the names must stay in the order of `GridLevel`.
    hints.level = kLevels[static_cast<int>(level)];
    return hints;
}

QString NumberOfSizesText(const JobSession& job, GridLevel level) {
    const Row& line = job.lines.Current();
    if (level == GridLevel::PipeGroup)
        return {};
    // A typed length or a third size that belongs to a part settles the count, whatever `NoSizes`
    // holds: with only the first size typed as a length the text is "Sizes: 1". An extra item
    // shows a count only in these cases.
    const int fixed = ThirdSizeIsOfAPart(line) ? 3 : SizeIsLength(line, 2) ? 2 : SizeIsLength(line, 1) ? 1 : 0;
    if (fixed == 0 && IsExtraItem(line))
        return {};
    return "Sizes: " + QString::number(fixed > 0 ? fixed : line[Line::NoSizes]);
}

QString CutLengthText(const JobSession& job, GridLevel level) {
    const bool metric = job.Marks().metric;
    // Otherwise the length columns already show the cut length.
    if (!job.Marks().lengthsCC || level == GridLevel::PipeGroup)
        return {};
    if (level == GridLevel::Outlets)
        return "Cut: " + OutletCutLength(job.outlets.Current(), metric);
    const auto inches = static_cast<float>(job.lines[Line::Inches]);
    constexpr float kAbsurdInches = 1e7F;
    // Zero, a value beyond ten million inches either way, and material sold by length give no
    // text.
    if (inches == 0 || std::abs(inches) > kAbsurdInches || IsSoldByLength(job.lines.Current()))
        return {};
    const FractionMode mode = job.context.fractionMode;
    if (!metric)
        return "Cut: " + InchesToFeetInchesText(inches, mode);
    // Typed millimetres are kept as typed, and that is what the piece's label prints.
    const QString millimetres = job.lines.Current().Trimmed(Line::MetLen);
    // Converting from inches is the fallback for a line without stored millimetres.
    return "Cut: " + (millimetres.isEmpty() ? InchesToMmText(inches, mode) : millimetres);
}

QString TakeoutLengthText(const QString& number) {
    QString text = number;
    if (const qsizetype point = text.indexOf('.'); point >= 0) {
        // Four decimals are kept. "1.2499999" is cut to "1.2499", ends in 99 and gets 0.0001
        // added, giving "1.25"; a "1.2499" that was not cut stays as it is. The number format also
        // drops trailing zeros, so "3.5000" becomes "3.5".
        const bool cut = text.size() > point + 5;
        text.truncate(point + 5);
        // Single precision stores 1.25 as 1.2499999.
        text = QString::number(text.toDouble() + (cut && text.endsWith("99") ? 0.0001 : 0), 'g', 12);
    }
    // The test comes after rounding, so "0.00001" also ends up empty.
    return text == u"0" ? QString() : text;
}

}  // namespace korvel
