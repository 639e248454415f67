/*
 * Puts a job made by a design program in order in three passes: over its lines, its outlets, and
 * its lines again for their pipe groups. Each pass goes through `RunPass`, which makes it one
 * command, so a pass that fails leaves nothing half done. What a row needs to know of earlier rows
 * is carried from row to row: the previous pipe code, an `OutletRun` or a `GroupRun`. The results
 * therefore depend on the order in which the dataset is read.
 */
#include "listing/job/open/cad_checks.h"

#include <optional>

#include "core/context.h"
#include "core/sizes.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// In a design program's note, this ends the description of the pipe.
const QString kNoteMarker = " :\n";
constexpr int kPastMarker = 4;
constexpr char kUnlistedAbbr[] = "????";

/// One command over all of `rows`. Each warning is shown once, when the file is free again.
template <class Rule>
void RunPass(JobSession& job, const char* status, DataSet& rows, Rule rule) {
    Progress& progress = job.context.progress;
    // Outlives the command below, so the follow-ups that the command runs at its end see the mark
    // as well.
    const Scoped unchecked(job.Marks().suspendRecordChecks, true);
    QStringList warnings;
    progress.SetStatus(status);
    job.Command([&] {
        for (int position = 0; position < rows.RecordCount(); ++position) {
            progress.SetStatus(QString("Verifying %1 out of %2").arg(position + 1).arg(rows.RecordCount()), 2);
            rule(rows.IdAt(position), warnings);
        }
    });
    // Rules add a warning for each row that deserves it; the same text from fifty rows is shown
    // once.
    warnings.removeDuplicates();
    for (const QString& warning : warnings)
        ShowInfo(job.context.prompts, warning, "Warning");
    progress.SetStatus("");
    progress.SetStatus("", 2);
}

bool IsDesignCode(const Row& line) {
    return line.Trimmed(Line::PipeCode).startsWith(u"AS");
}

// Settles the link of an added fitting to its base line. The link is dropped if the line just
// before has another pipe code, if the base does not exist or if the line names itself. Otherwise
// the base gets the link back, in `AddFitFromID`.
void LinkToBase(JobSession& job, RowId id, const QString& previousPipe) {
    const Row& line = *job.lines.RowById(id);
    if (line[Line::AddFitToID] == 0)
        return;
    const std::vector<RowId> base = job.lines.FindAll({Line::ID}, {line[Line::AddFitToID]});
    if (line.Trimmed(Line::PipeCode) != previousPipe || base.empty() || base.front() == id)
        job.lines.Update(id, [](Row& row) { row.Set(Line::AddFitToID, 0); });
    else
        job.lines.Update(base.front(), [&](Row& row) { row.Set(Line::AddFitFromID, line[Line::ID]); });
}

// Blank sizes and `kBull` stay as they are; the others are replaced by the catalogue's covering
// size. "1.25" is looked up as "1.2".
void StandardizeSizes(const TModDB& db, Row& line) {
    for (const auto& column : {Line::SizeP, Line::Size1, Line::Size2, Line::Size3, Line::Size4}) {
        const QString size = line.Trimmed(column);
        if (size != kBull && !size.isEmpty())
            line.Set(column, db.Available().CoveringStdSize(size == u"1.25" ? "1.2" : size));
    }
}

/// The note of an item that the catalogue lacks holds its description, and on the next line its finish.
void DescribeFromNote(Row& line, QString note) {
    if (const auto marker = note.indexOf(kNoteMarker); marker >= 0 && note.contains(u"Pipe, "))
        note = note.mid(marker + kPastMarker);
    // With "Tee\r\nFinish, Black" the line feed is at 4 and the break moves back to 3, so the
    // description is "Tee". The search for a comma starts at 5 and finds it at 11, and the finish
    // is the text from 13, "Black".
    auto lineBreak = note.indexOf(u'\n');
    if (lineBreak > 0 && note[lineBreak - 1] == u'\r')
        --lineBreak;
    // A note of one line has no break, and `left(-1)` gives the whole of it as the description.
    // The finish is then left alone.
    line.Set(Line::Desc, note.left(lineBreak));
    const auto comma = lineBreak < 0 ? -1 : note.indexOf(u',', lineBreak + 2);
    if (comma < 0)
        return;
    const QString finish = note.mid(comma + 2);
    const bool unnamed = finish.isEmpty() || finish == u"None";
    // Read again from the line, because `note` may have lost its beginning above. A note that ends
    // in "None" gets the default finish in its place, so that note and `Finish` agree.
    if (const QString kept = line[Line::Note]; unnamed && kept.endsWith(finish))
        line.Set(Line::Note, kept.chopped(finish.size()) + kDefaultFinish);
    line.Set(Line::Finish, unnamed ? kDefaultFinish : finish);
}

void TidyItem(const TModDB& db, Row& line) {
    if (line.Trimmed(Line::Finish).isEmpty())
        line.Set(Line::Finish, line.Get(Line::PipeFinish));
    if (!line.Trimmed(Line::Merrow).isEmpty())
        line.SetNull(Line::Merrow);
    // Copied before the branches below change the line, so that `DescribeFromNote` still gets the
    // full text.
    const QString note = line[Line::Note];
    const QString listNo = line.Trimmed(Line::ListNo);
    if (listNo.isEmpty() || db.ListNos().ItemRow(listNo)) {
        // An item that is in the catalogue, or has no list number, needs no note. On a line with a
        // design code the part before the marker is kept, since `TakeDesignPipeDescription` looks
        // for the pipe's description there.
        const auto marker = IsDesignCode(line) ? note.indexOf(kNoteMarker) : -1;
        line.Set(Line::Note, marker >= 0 ? Value(note.left(marker)) : Value());
    } else if (CompareText(listNo, u"unlisted") == 0) {
        line.Set(Line::Abbr, kUnlistedAbbr);
        // Stands only if the note is empty. The abbreviation now starts with "?", so a note that
        // has text replaces this description below.
        line.Set(Line::Desc, "Unlisted in AS KVDB file");
        line.SetNull(Line::ListNo);
    } else {
        // The list number stays readable in the abbreviation: "123" becomes "?123". The "?" also
        // leads to the description being taken from the note.
        line.Set(Line::Abbr, "?" + listNo);
    }
    if (line[Line::Abbr].startsWith(u'?') && !note.isEmpty())
        DescribeFromNote(line, note);
    if (QString kept = line[Line::Note]; kept.contains(u" \n "))
        line.Set(Line::Note, kept.replace(" \n ", "\r\n"));
}

/// The outlets of one line, so far.
struct OutletRun {
    int lineId = -1;
    int count = 0;
    double total = 0;
    bool byRunningDimensions = true;

    // Returns the distance in inches from the previous outlet, or from the start for the first
    // one. Running dimensions of "2-0" and "5-6" are positions 24 and 66, which give 24 and 42.
    // The first outlet that has a length, or no usable position, ends this for the rest of the
    // line: from there on lengths are added up and `Running` is written from the total.
    double LengthOf(Row& outlet, FractionMode mode) {
        const double length = outlet[Outlets::Inch];
        if (length < 0.1 && byRunningDimensions) {
            const QString running = outlet.Trimmed(Outlets::Running);
            // With a dash the text is feet and inches, without one it is feet: "5-6" and "5.5"
            // both give 66.
            const double position =
                running.contains(u'-') ? FeetInchesTextToInches(running) : TextToFloatParsed(running) * 12;
            // `total` moves on to this position, so the next outlet is measured from here, also if
            // that one brings a length.
            if (position > 0)
                return position - std::exchange(total, position);
        }
        byRunningDimensions = false;
        total += length;
        outlet.Set(Outlets::Running, InchesToFeetInchesText(static_cast<float>(total), mode));
        return length;
    }
};

void TidyOutlet(const JobSession& job, Row& outlet) {
    const TModDB& db = job.db;
    // So small a size is in feet. Its inches keep three decimals: one would make 3/4 (0.0625 feet) a 1.
    const double size = VarToFloatParsed(outlet.Get(Outlets::Size));
    const QString inches =
        size > 0.01 && size < 0.5 ? FloatToTextDecimals(3, size * 12) : outlet.Trimmed(Outlets::Size);
    // Must come before the lookup of a mechanical tee, which takes its second size from this
    // column.
    outlet.Set(Outlets::Size, db.Available().CoveringStdSize(inches));
    outlet.Set(Outlets::Outlet, db.WeldOutlets().OutletNameAtBranch(outlet[Outlets::Outlet], job.Marks().branchIndex));
    const QString listNo = outlet.Trimmed(Outlets::ListNo);
    const Row* line = job.FindLine(outlet[Outlets::LineID]);
    if (listNo.isEmpty())
        return;
    // A mechanical tee is matched anew by its abbreviation, the line's pipe size and finish, and
    // the outlet's size, and its list number is replaced by the match. Without its line there is
    // nothing to match by, and the number is only looked up below.
    if (line && db.ListNos().IsMechTeeListNo(listNo)) {
        outlet.Set(Outlets::Outlet, "MT");
        outlet.Set(Outlets::ListNo, db.Materials().GetMatlListNoOf({.abbr = db.Parts().GetAbbrOfListNo(listNo),
                                                                    .size1 = line->Trimmed(Line::SizeP),
                                                                    .size2 = outlet[Outlets::Size],
                                                                    .finish = line->Trimmed(Line::Finish)}));
    } else if (!db.ListNos().ItemRow(listNo)) {
        outlet.Set(Outlets::Abbr, "?" + listNo);
    }
}

void TakePipeOfLine(Row& group, const Row& line) {
    group.Set(PipeGroup::PipeCode, line.Get(Line::PipeCode));
    group.Set(PipeGroup::Finish, line.Get(Line::PipeFinish));
    group.Set(PipeGroup::Color, line.Get(Line::ColorCode));
    group.Set(PipeGroup::EndOp, line.Get(Line::EndOp));
}

/// A design program's line of its own pipe code may begin its note with the pipe's description, which goes to the
/// group: the description, and the line keeps the rest of its note.
QString TakeDesignPipeDescription(Row& line) {
    // The pipe code serves as the description when the note does not mention a pipe.
    QString description = line.Trimmed(Line::PipeCode);
    if (const QString note = line[Line::Note]; note.contains(u"Pipe,")) {
        const auto marker = note.indexOf(kNoteMarker);
        // Without a marker this is `left(-1)`, the whole note, and the line's note is then
        // emptied.
        description = note.left(marker);
        const bool keepsRest = marker >= 0 && line.Trimmed(Line::Abbr) != kUnlistedAbbr;
        line.Set(Line::Note, keepsRest ? Value(note.mid(marker + kPastMarker)) : Value());
        // Whatever stands before the word goes too: in "Std Pipe, Black 10" it is found at 4, and
        // the text from 10 is "Black 10".
        if (const auto pipe = description.indexOf(u"Pipe,"); pipe >= 0)
            description = description.mid(pipe + 6);
    }
    return description;
}

/// False when the new group could not have the `ID` that the line names.
bool MakeNamedGroup(JobSession& job, const Row& line) {
    // Numbered as the line names it: the next free number would leave the line, and any after a gap, in no group.
    Row& group = job.groups.Append();
    group.Set(PipeGroup::ID, line[Line::PipeID]);
    group.Set(PipeGroup::SortOrder, line[Line::PipeID]);
    job.groups.Post();
    // The group is posted with its numbers alone and read back, because the `ID` it ends up with
    // decides whether the line belongs to it. Only then does it take over the line's pipe.
    if (job.groups[PipeGroup::ID] != line[Line::PipeID])
        return false;
    TakePipeOfLine(job.groups.Edit(), line);
    job.groups.Post();
    return true;
}

/// Lines without a group, as far as they share pipe, finish and colour.
struct GroupRun {
    QStringList key;
    int count = 0;
    int pipeId = 0;

    // Puts a line into the group of the line before, or into a new one when pipe, finish or colour
    // differ. Only neighbours are compared: lines with pipes A, A, B, A give three groups, with
    // `SortOrder` 1, 2 and 3.
    void Take(JobSession& job, Row& line) {
        const QStringList own{line.Trimmed(Line::PipeCode), line.Trimmed(Line::PipeFinish),
                              line.Trimmed(Line::ColorCode)};
        // Every line of the run gives up the description, so that the lines of one group keep alike notes.
        const std::optional<QString> designPipe =
            IsDesignCode(line) ? std::optional(TakeDesignPipeDescription(line)) : std::nullopt;
        // The key starts out empty while `own` has three entries, so the first line always opens a
        // group.
        if (std::exchange(key, own) != own) {
            Row& group = job.groups.Append();
            group.Set(PipeGroup::SortOrder, ++count);
            TakePipeOfLine(group, line);
            if (designPipe) {
                // The design program's own pipe code is marked as unknown.
                group.Set(PipeGroup::PipeCode, "?" + line.Trimmed(Line::PipeCode));
                group.Set(PipeGroup::PipeDesc, *designPipe);
            }
            job.groups.Post();
            // Read after the post, when the group has its final `ID`. The following lines of the
            // run reuse it.
            pipeId = job.groups[PipeGroup::ID];
        }
        line.Set(Line::PipeID, pipeId);
        if (const QString note = line[Line::Note]; note.endsWith(u"Hangers"))
            line.Set(Line::Note, note.chopped(1) + " Assembly");
    }
};

}  // namespace

void CheckCombinedItems(JobSession& job) {
    // A value meant to match no pipe code, so that the first line, which has none before it, does
    // not keep a link.
    QString previousPipe = "xx";
    RunPass(job, "Checking Combined items", job.lines, [&](RowId id, QStringList&) {
        // Runs before the update, while `previousPipe` still belongs to the line before; the
        // update then stores this line's own code for the next one.
        LinkToBase(job, id, previousPipe);
        job.lines.Update(id, [&](Row& line) {
            StandardizeSizes(job.db, line);
            TidyItem(job.db, line);
            previousPipe = line.Trimmed(Line::PipeCode);
        });
    });
}

void CheckOutletAssignment(JobSession& job) {
    const FractionMode mode = job.context.fractionMode;
    const QString usualOrder = job.outlets.CommandText();
    // `OutletRun` needs the outlets of a line next to each other. `SortOrder` is left out of the
    // order because this pass numbers it anew, by `ID`.
    job.outlets.Reopen("SELECT * FROM Outlets ORDER BY LineID, ID");
    OutletRun run;
    const auto assign = [&](Row& outlet, QStringList& warnings) {
        if (outlet[Outlets::LineID] != run.lineId)
            run = {outlet[Outlets::LineID]};
        outlet.Set(Outlets::SortOrder, ++run.count);
        const auto length = static_cast<float>(run.LengthOf(outlet, mode));
        // Tested on the first outlet of each line only; later ones may be closer together than 1.5
        // inches without a warning.
        if (run.count == 1 && length < 1.5)
            warnings << "Some outlet lengths appear too small.";
        if (outlet.Trimmed(Outlets::Orien) == u"0")
            warnings << "Some outlets have a Zero Orien value.";
        // A length of 42 inches is split into 3 feet and 6 inches. The metric length is worked out
        // from these two columns and so has to follow them.
        outlet.Set(Outlets::Feet, InchesToWholeFeet(length));
        outlet.Set(Outlets::sInch, InchesToText(InchesRemainder(length), mode));
        outlet.Set(Outlets::MetLen, VarFeetInchesToMmText(outlet[Outlets::Feet], outlet[Outlets::sInch], mode));
        TidyOutlet(job, outlet);
    };
    try {
        RunPass(job, "Checking Outlets assignment", job.outlets, [&](RowId id, QStringList& warnings) {
            job.outlets.Update(id, [&](Row& outlet) { assign(outlet, warnings); });
        });
    } catch (...) {
        job.outlets.Reopen(usualOrder);
        throw;
    }
    job.outlets.Reopen(usualOrder);
}

void CheckPipeGroupAssignment(JobSession& job) {
    GroupRun run;
    RunPass(job, "Checking PipeGroup assignment", job.lines, [&](RowId id, QStringList& warnings) {
        const Row& line = *job.lines.RowById(id);
        // A line with no group joins the run. A line that names a missing group has it made, and
        // later lines with the same number then find it. Lines whose group exists are not touched.
        if (line[Line::PipeID] == 0)
            job.lines.Update(id, [&](Row& row) { run.Take(job, row); });
        else if (!job.FindGroup(line[Line::PipeID]) && !MakeNamedGroup(job, line))
            warnings << "Incorrect assignment to PipeID in CAD created JOB.\r\nData will be missing";
    });
}

}  // namespace korvel
