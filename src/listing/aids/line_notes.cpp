/*
 * Changes notes, marks and the waiver of charges through `job.Command`, then flags the job as
 * edited. A change to a note or mark also recounts the marks of the pipe group within the same
 * command, so that line and group change together.
 */
#include "listing/aids/line_notes.h"

#include "core/context.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/structure/group_summary.h"
#include "platform/system/prompts.h"
#include "schema/job.h"

namespace korvel {

namespace {

// Does nothing in a job without lines. The edited flag is set after the command, so a command that
// throws leaves it as it was.
void SetOnCurrentLine(JobSession& job, ColumnName column, const Value& value) {
    if (job.lines.IsEmpty())
        return;
    job.Command([&] {
        job.lines.Update(job.lines.CurrentId(), [&](Row& line) { line.Set(column, value); });
        RecountPipeGroupMarks(job, job.lines[Line::PipeID]);
    });
    job.Marks().jobEdited = true;
}

}  // namespace

QString LineCaption(const Row& line) {
    const std::pair<const char*, ColumnName> fields[] = {
        {"Label: ", Line::Label}, {"PipeSize: ", Line::SizeP}, {"Abbr: ", Line::Abbr}};
    QStringList parts;
    for (const auto& [caption, column] : fields) {
        // Empty fields are left out before joining, so no stray comma appears: without a size the
        // caption is "Label: A1, Abbr: EC".
        if (!line.Trimmed(column).isEmpty())
            parts << caption + line.Trimmed(column);
    }
    return parts.join(", ");
}

void SetLineNote(JobSession& job, const QString& note) {
    if (note != job.lines[Line::Note])
        SetOnCurrentLine(job, Line::Note, note);
}

void ToggleLineMark(JobSession& job) {
    SetOnCurrentLine(job, Line::Marked, !job.lines[Line::Marked]);
}

void RemoveAllNotes(JobSession& job) {
    if (!job.context.prompts.Confirm("Delete Note from every pipe?", "Confirmation"))
        return;
    job.Command([&] {
        for (int i = 0; i < job.lines.RecordCount(); ++i) {
            if (!job.lines.RowAt(i)[Line::Note].isEmpty())
                job.lines.Update(job.lines.IdAt(i), [](Row& line) { line.Set(Line::Note, ""); });
        }
        // Recounting waits until the notes are gone, and so runs once for each group, not once for
        // each line.
        for (int i = 0; i < job.groups.RecordCount(); ++i)
            RecountPipeGroupMarks(job, job.groups.RowAt(i)[PipeGroup::ID]);
    });
    job.Marks().jobEdited = true;
}

void SetExcludeCharges(JobSession& job, bool exclude) {
    if (job.groups.IsEmpty())
        return;
    // The same setter serves the group's row and the lines, so the column must have the same name
    // in both tables.
    const auto set = [exclude](Row& row) { row.Set(Line::ExcludeCharges, exclude); };
    job.Command([&] {
        job.groups.Update(job.groups.CurrentId(), set);
        for (const RowId line : job.LinesOf(job.groups[PipeGroup::ID]))
            job.lines.Update(line, set);
    });
    job.Marks().jobEdited = job.Marks().internalSetNeeded = true;
}

}  // namespace korvel
