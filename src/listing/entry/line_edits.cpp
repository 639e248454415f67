/*
 * Checks, follows up and clears the cells of a line. ValidateCell works on the text and may
 * rewrite it, CellEdited reacts to the edit, and ClearCell empties a cell along with the columns
 * that belong to it. All three leave notes for later steps in the entry state, such as the name of
 * the edited field and jumpToDesc, and CellEdited and ClearCell also mark the line changed.
 * Lengths go through ShownLengthField, which settles the column to use.
 */
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "listing/checks/pending_runs.h"
#include "listing/entry/cell_edits.h"
#include "listing/entry/entry_lists.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using enum LineColumn;

/// 11 15/16
constexpr double kMostInches = 11.94;

void LengthChanged(JobSession& job) {
    NoteLengthEntered(job);
    // A welded line has its outlets worked out again; 0 is passed in place of a single outlet's
    // ID.
    if (job.lines[Line::Welds])
        QueuePendingOutlet(job, 0, job.lines[Line::ID]);
}

void EnterLength(JobSession& job, const char* field, const QString& text) {
    job.Entry().editedFieldName = field;
    // Compared with what the row still holds, so entering the same length again queues nothing.
    // The edited field is noted even then.
    if (text != job.lines.Current().Trimmed(ShownLengthField(job, field)))
        LengthChanged(job);
}

bool ValidateInches(JobSession& job, QString& text) {
    // 11 15/16 is 11.9375, just under the limit, so it passes while 12 is refused and wiped.
    if (TextToFloatParsed(text) > kMostInches) {
        text.clear();
        return Refuse(job);
    }
    // A trailing point is dropped and the rest accepted here, whereas a size that ends in one is
    // refused.
    if (text.endsWith('.'))
        text.chop(1);
    EnterLength(job, "sInch", text);
    return true;
}

QString KnownOrien(const JobSession& job, const QString& typed) {
    // "0" counts as no orientation and gives an empty text.
    if (typed.isEmpty() || typed == u"0")
        return {};
    return job.db.Tables().Find(LineOrienTable(job), cat::Orientation::Orien, typed) ? typed : kUnknownOrien;
}

void ClearFields(JobSession& job, std::initializer_list<ColumnName> fields) {
    for (const ColumnName& field : fields)
        job.lines.Set(field, "");
    // The first field listed names the edit, so callers put the inch column before its metric
    // twin. The list must not be empty.
    job.Entry().editedFieldName = fields.begin()->Name();
}

void ClearLength(JobSession& job, LineColumn column) {
    if (column == Inch)
        job.lines.Set(ShownLengthField(job, "sInch"), "");
    else
        job.lines.Set(ShownLengthField(job, "Feet"), {});
    // In a metric job the millimetres go as well as the feet or inches, or the old length would
    // still stand in its own column.
    if (job.Marks().metric)
        job.lines.Set(ShownLengthField(job, "MetLen"), "");
    job.Entry().editedFieldName = column == Inch ? "sInch" : "Feet";
    LengthChanged(job);
}

void ClearTakeoutSize(JobSession& job) {
    job.lines.Set(Line::TakeoutSize, "");
    job.lines.Set(Line::MetTakeoutSize, "");
    // The bad-size mark belongs to the size and goes with it.
    job.lines.Set(Line::BadTakeoutSize, false);
}

}  // namespace

bool ValidateCell(JobSession& job, LineColumn column, QString& text) {
    // The point is removed from the text even though the entry is refused.
    if (SizeNumber(column) > 0 && text.endsWith('.')) {
        text.chop(1);
        return Refuse(job);
    }
    // Inch is left out because it may hold a fraction; it has its own check.
    const bool whole = column == Qty || column == Length || (SizeNumber(column) > 0 && job.Marks().metric);
    if (whole && !TakeWholeNumber(text))
        return Refuse(job);
    switch (column) {
        // A lone "-" stands for a quantity of 1; otherwise the keypad's signs are stripped.
        case Qty: text = text == u"-" ? "1" : WithoutKeypadSigns(text); break;
        case Length:
            text = WithoutKeypadSigns(text);
            EnterLength(job, job.Marks().metric ? "MetLen" : "Feet", text);
            break;
        case Inch: return ValidateInches(job, text);
        // An unlisted orientation is not refused but replaced by kUnknownOrien.
        case Orien: text = KnownOrien(job, text.trimmed()); break;
        default: break;
    }
    return true;
}

void CellEdited(JobSession& job, LineColumn column) {
    EntryState& entry = job.Entry();
    // Another pipe is checked like another size of pipe.
    MarkLineChanged(job, column == PipeCode ? SizeP : column);
    if (SizeNumber(column) > 0) {
        // A fitting size leaves no field name behind, so that of an earlier edit does not linger.
        entry.editedFieldName.clear();
        entry.jumpToDesc = true;
        NoteSizeEntered(job);
    }
    switch (column) {
        case EndOp: entry.rollUp.abbr = entry.rollUp.other = true; break;
        case Label: entry.setFirstLast = true; break;
        case SizeP: NoteSizeEntered(job); break;
        case PipeCode: entry.editedFieldName = "PipeCode"; break;
        case Abbr: entry.abbrValidated = entry.jumpToDesc = true; break;
        case Finish:
        case Merrow:
        case BrennicPartName: entry.jumpToDesc = true; break;
        case TakeoutType:
            // An emptied type becomes kNoTakeout, the same value that ClearCell stores.
            if (job.lines[Line::TakeoutType].isEmpty())
                job.lines.Set(Line::TakeoutType, kNoTakeout);
            break;
        default: break;
    }
}

bool ClearCell(JobSession& job, LineColumn column) {
    switch (column) {
        case EndOp: ClearFields(job, {Line::EndOp}); break;
        case Label:
            ClearFields(job, {Line::Label});
            job.Entry().setFirstLast = true;
            break;
        case SizeP: ClearFields(job, {Line::SizeP, Line::MetSizeP}); break;
        case Length:
        case Inch: ClearLength(job, column); break;
        case Abbr:
            // A line without a fitting holds the material's own abbreviation for that, not a
            // blank, and in both columns.
            job.lines.Set(Line::Abbr, job.db.Material().noFittingAbbr);
            job.lines.Set(Line::Abbr0, job.db.Material().noFittingAbbr);
            job.Entry().editedFieldName = "Abbr";
            break;
        case Size1:
        case Size2:
        case Size3:
        case Size4: ClearFields(job, {SizeField(SizeNumber(column)), SizeField(SizeNumber(column), true)}); break;
        case Orien: job.lines.Set(Line::Orien, ""); break;
        // Without a takeout type its size means nothing, so both go. Clearing the size alone keeps
        // the type.
        case TakeoutType: job.lines.Set(Line::TakeoutType, kNoTakeout); [[fallthrough]];
        case TakeoutSize: ClearTakeoutSize(job); break;
        // Leaves before the mark below: a column that cannot be cleared changes nothing.
        default: return false;
    }
    MarkLineChanged(job, column);
    return true;
}

}  // namespace korvel
